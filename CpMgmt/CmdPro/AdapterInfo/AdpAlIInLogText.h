// The printing blocks the three parts of the all-in-one report share: a
// literal, a number, a line end, and a value formatted into a fixed-size
// text before it is printed through a message row, as every report line is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "core/MessageIds.h"
#include "core/PrintableText.h"
#include "core/VxMessage.h"

namespace alilog {

inline void literal(const char* text) { printMessage(msg::kLiteral, text); }
inline void literal(const std::string& text) { printMessage(msg::kLiteral, text.c_str()); }
inline void newLine() { printMessage(msg::kNewLine); }
inline void number(int value) { printMessage(msg::kNumber, value); }

// `format` and its arguments in a text of `Size` bytes (cut, like every
// line of this report, where a value would run past it).
template <size_t Size, typename... A>
std::string formatted(const char* format, A... args) {
    char text[Size] = {};
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// A block count as KB and MB: 512-byte blocks unless the drive says
// otherwise.
inline uint64_t blocksToMb(uint64_t blocks, uint16_t blockSize) {
    const uint64_t size = blockSize == 0 ? 512 : blockSize;
    const uint64_t kb = blocks / 1024 * size + blocks % 1024 * size / 1024;
    return kb / 1024;
}

// A firmware progress value (0-65535) as a percentage.
inline int percent(uint16_t progress) { return static_cast<int>(uint32_t{progress} * 100 / 65535); }

}  // namespace alilog
