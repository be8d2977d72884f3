// A fixed table of 8 groups of 32 texts addressed by a u16 id (group = high
// byte, row = low byte), as the tool messages and the log texts use. Rows and
// groups without a text hold the empty text.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/apstring.h"

class TextTable {
public:
    static constexpr int kGroups = 8;
    static constexpr int kRows = 32;

    struct Entry {
        uint16_t id;
        const char* text;
    };

    explicit TextTable(std::initializer_list<Entry> entries);

    // The text of the id; the empty text when the group is 8 or more, the row
    // 32 or more, or nothing was given for it.
    const string& get(uint16_t id) const;

private:
    string texts_[kGroups][kRows];
    string empty_;
};
