/*
 * Copies text byte by byte, replacing each byte outside printable ASCII with its two-digit hex
 * escape.
 */
#include "core/PrintableText.h"

#include <cstring>

std::string printableText(const char* text, size_t size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    if (text == nullptr) return out;
    // strnlen keeps the read inside a fixed-size field that is filled to its end without a NUL.
    const size_t length = strnlen(text, size);
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // Unsigned, so 0xE9 gives the hex indexes 14 and 9, not a negative one.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte <= 0x7E) {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string printableText(const char* text) {
    return text == nullptr ? std::string() : printableText(text, std::strlen(text));
}
