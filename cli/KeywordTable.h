// The keyword table of the command line: every command word, option word and
// alias with its token code, searched in table order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/TokenCodes.h"

struct KeywordRow {
    // requiredState 0 marks a command word, matched only as the first word of
    // a line; kAnyState rows match in every state.
    static constexpr uint16_t kAnyState = 0xFFFF;
    // The keyword state a command word leaves behind (any nonzero value
    // keeps the command words from matching again).
    static constexpr uint16_t kCommandState = 1;
    // stateAfter of an option whose value is read as one raw word.
    static constexpr uint16_t kRawNext = 2;

    uint16_t requiredState;
    const char* keyword;  // upper case, without the leading minus
    uint16_t code;
    uint16_t stateAfter;
};

extern const KeywordRow keywordTable[];
extern const size_t keywordTableRows;

// The first row that matches `word` (compared without regard to case) and is
// allowed in `keywordState`; null when none does. `word` carries no minus and
// no blanks.
const KeywordRow* findKeyword(std::string_view word, uint16_t keywordState);

// Token names without their TOKEN_ prefix, as the grammar refers to them.
struct TokenName {
    const char* name;
    uint16_t code;
};
extern const TokenName tokenNames[];
extern const size_t tokenNameCount;

// The code of a token name (without TOKEN_), or TOKEN_UNKNOWN.
uint16_t tokenCodeByName(std::string_view name);
