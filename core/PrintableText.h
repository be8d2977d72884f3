// Text that came from outside the program (a device's name, serial number or
// inquiry strings, the keys of a settings file) is untrusted: a byte that is
// not printable ASCII would reach the terminal or a report file as it is, and
// may move the cursor, clear the screen or break the file's encoding. It is
// shown as "\xHH" instead; printable ASCII, blanks included, stays byte for
// byte what it was, so every well-formed field prints as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text up to its first NUL or `size` bytes, escaped.
std::string printableText(const char* text, size_t size);
inline std::string printableText(const uint8_t* field, size_t size) {
    return printableText(reinterpret_cast<const char*>(field), size);
}
// A NUL-terminated text, escaped; null gives the empty text.
std::string printableText(const char* text);
inline std::string printableText(const std::string& text) { return printableText(text.data(), text.size()); }
