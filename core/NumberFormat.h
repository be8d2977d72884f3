// Numbers to text and size texts to numbers.
#pragma once

#include <cstdint>

// Decimal digits of value, NUL-terminated (at most 11 bytes). Returns 0.
int uintToString(uint32_t value, char* out);

// value / 1024 with up to three truncated fraction digits and a blank:
// 1024 -> "1.0 ", 1536 -> "1.5 ", 2047 -> "1.999 ". Returns 0.
int formatWithFraction(uint32_t value, char* out);

// A size in KiB as text with its unit in steps of 1024: "1023 KB",
// "1.000 MB", "1.5 GB". The longest result fits a 12-byte buffer. Returns 0.
int formatSize(uint64_t sizeKiB, char* out);

// Splits a decimal text such as "10.5" into its whole part and the fraction
// in thousandths (500). Without a "." the thousandths are not written.
// Fraction digits beyond the third are cut. Returns 0.
int parseDecimal(const char* text, uint64_t* whole, uint32_t* thousandths);

// Size units of sizeToBlocks.
constexpr uint16_t kSizeUnitMB = 0;
constexpr uint16_t kSizeUnitGB = 1;
constexpr uint16_t kSizeUnitTB = 2;

// whole.thousandths MB, GB or TB as 512-byte blocks (the fraction only when
// hasFraction is 1, truncated). Another unit writes nothing. Returns 0.
int sizeToBlocks(uint16_t unit, uint64_t whole, uint32_t thousandths, uint8_t hasFraction, uint64_t* blocks);
