/*
 * Converts numbers and KiB sizes to text, and size texts to block counts, in integer arithmetic
 * that cuts fractions and never rounds. Text goes to the caller's buffer, which must have room for
 * it and its NUL. sizeToBlocks takes the whole part and thousandths in the form parseDecimal
 * produces.
 */
#include "core/NumberFormat.h"

#include <cstring>

namespace {

const char* const kSizeUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};

// Appends the decimal digits of value at out; returns the end.
char* putDigits(uint64_t value, char* out) {
    // Digits come out lowest first and are reversed on output. A 64-bit value has at most 20, and
    // the do loop gives "0" for zero.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) *out++ = digits[--n];
    *out = '\0';
    return out;
}

// Value of the leading decimal digits (after blanks), saturating.
uint64_t leadingValue(const char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    uint64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        unsigned digit = static_cast<unsigned>(*s - '0');
        // Tests v * 10 + digit against the maximum without computing it, since the product itself
        // could wrap.
        if (v > (UINT64_MAX - digit) / 10) return UINT64_MAX;
        v = v * 10 + digit;
    }
    return v;
}

}  // namespace

int uintToString(uint32_t value, char* out) {
    putDigits(value, out);
    return 0;
}

int formatWithFraction(uint32_t value, char* out) {
    char* p = putDigits(value >> 10, out);
    *p++ = '.';
    uint32_t r = value % 1024;
    // Long division, one digit a round: 1536 leaves r = 512, 5120 gives digit 5 and remainder 0,
    // and the loop ends with "1.5 ".
    for (int i = 0; i < 3; ++i) {
        r *= 10;
        *p++ = static_cast<char>('0' + (r >> 10));
        r %= 1024;
        if (r == 0) break;
    }
    *p++ = ' ';
    *p = '\0';
    return 0;
}

int formatSize(uint64_t sizeKiB, char* out) {
    if (sizeKiB < 1024) {
        char* p = putDigits(sizeKiB, out);
        std::memcpy(p, " KB", 4);
        return 0;
    }
    uint64_t v = sizeKiB;
    int unit = 0;
    for (;;) {
        ++unit;
        // Stops while v is still one step smaller than the unit, because formatWithFraction does
        // the last division. 1572864 KiB becomes 1536 with unit 2, giving "1.5 GB". Here v is
        // below 1048576, so the cast loses nothing.
        if (v / 1024 < 1024) {
            formatWithFraction(static_cast<uint32_t>(v), out);
            break;
        }
        v /= 1024;
    }
    std::strcat(out, kSizeUnits[unit]);
    return 0;
}

int parseDecimal(const char* text, uint64_t* whole, uint32_t* thousandths) {
    *whole = leadingValue(text);
    const char* dot = std::strchr(text, '.');
    if (!dot) return 0;
    // At most three fraction characters count.
    char fraction[4] = {};
    std::strncpy(fraction, dot + 1, 3);
    uint32_t f = static_cast<uint32_t>(leadingValue(fraction));
    *thousandths = f;
    if (f == 0) return 0;
    // n counts the characters kept and d the digits of their value, so they differ when there are
    // leading zeros: "050" has n = 3, d = 2 and stays 50.
    size_t n = std::strlen(fraction);
    size_t d = f >= 100 ? 3 : f >= 10 ? 2 : 1;
    if (n == d && f >= 10 && f <= 99) *thousandths = f * 10;  // "25" -> 250
    else if (n == 2 && f < 10) *thousandths = f * 10;         // "05" -> 50
    else if (n == d && f < 10) *thousandths = f * 100;        // "5" -> 500
    return 0;
}

int sizeToBlocks(uint16_t unit, uint64_t whole, uint32_t thousandths, uint8_t hasFraction, uint64_t* blocks) {
    // A MB is 2048 blocks, a shift of 11, and each larger unit adds 10.
    unsigned shift;
    switch (unit) {
        case kSizeUnitMB: shift = 11; break;
        case kSizeUnitGB: shift = 21; break;
        case kSizeUnitTB: shift = 31; break;
        default: return 0;
    }
    uint64_t result = whole << shift;
    // Multiplied before dividing to keep precision: 10.5 GB is 20971520 + 1048576 = 22020096
    // blocks.
    if (hasFraction == 1) result += (static_cast<uint64_t>(thousandths) << shift) / 1000;
    *blocks = result;
    return 0;
}
