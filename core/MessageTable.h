// The message table: every user-visible text of the program, looked up by its
// numeric id. Each family of messages keeps its rows in its own file under
// core/messages/ and is named once in core/messages/MessageFamilyList.inc; the
// table joins them in that order and ends with the row 0xFFFFFFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MessageRow {
    uint32_t id;
    uint32_t reserved;  // 0
    const char* text;   // printf-style format, Windows conversions
};

struct MessageFamily {
    const char* name;
    const MessageRow* rows;
    size_t count;
};

// Defines the family object for a file's row array:
//   static const MessageRow kRows[] = {...};
//   VX_DEFINE_MESSAGE_FAMILY(GeneralMessages, kRows)
#define VX_DEFINE_MESSAGE_FAMILY(name, rows) \
    extern const MessageFamily name;         \
    const MessageFamily name = {#name, rows, sizeof(rows) / sizeof((rows)[0])};

class MessageTable {
public:
    static constexpr uint32_t kEndId = 0xFFFFFFFF;

    static const MessageTable& instance();

    // The text of the first row with the id, or null when no row has it.
    const char* find(uint32_t id) const;

    // Every row in table order (families in list order, then the end row).
    size_t rowCount() const { return rowCount_; }
    const MessageRow& row(size_t index) const;
    // The family a row comes from (for diagnostics).
    const char* familyOf(size_t index) const;

private:
    MessageTable();
    struct IndexEntry {
        uint32_t id;
        const char* text;
    };
    size_t rowCount_ = 0;
    std::vector<IndexEntry> index_;  // sorted by id, first occurrence kept
};
