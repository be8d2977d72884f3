/*
 * Parses and formats short pieces of command text, each function working alone with no lasting
 * state but the buffer of formatEnclosureId.
 */
#include "CpMgmt/CpTextUtils.h"

#include <cstdio>
#include <cstring>

uint64_t parseHex(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ') ++text;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
    uint64_t value = 0;
    for (;; ++text) {
        const char c = *text;
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        // "1F" gives 1, then 1 * 16 + 15 = 31; past sixteen digits the highest ones are shifted
        // out.
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

void stripComment(char* line) {
    if (line == nullptr) return;
    char* hash = std::strchr(line, '#');
    if (hash != nullptr) *hash = '\0';
}

char* formatEnclosureId(uint16_t id) {
    // The longest number, 65534, takes six bytes with its terminator.
    static char buffer[8];
    if (id == 0xFFFF) std::snprintf(buffer, sizeof buffer, "N/A");
    else std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(id));
    return buffer;
}
