// Helpers for the usage-text tests: capture what the console printer prints,
// and read the golden files and the table of quoted pieces.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace helptest {

// Captures the console printer's output for its lifetime: no paging, the
// given output mode (console only unless told), only fed keys (none unless a
// test feeds them).
class ConsoleCapture {
public:
    explicit ConsoleCapture(uint8_t outputMode = 1);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& text() const { return text_; }
    std::string take();

private:
    static void sink(const char* data, size_t size, void* context);
    std::string text_;
};

// The bytes of tests/help/golden/<name>.
std::string readGolden(const std::string& name);

// Decodes the C escapes \n \t \\ \" \xNN of a piece as the golden tables write it.
std::string decodeEscapes(const std::string& text);

// The pieces of tests/help/golden/<name>: (help word, decoded piece) in file order.
std::vector<std::pair<std::string, std::string>> readPieces(const std::string& name);

// Replaces "%s" by `name` and "%%" by '%', as the usage printers do.
std::string withProgramName(const std::string& piece, const std::string& name);

// Where `needle` occurs in `hay` at or after `from`; std::string::npos when not.
size_t findFrom(const std::string& hay, const std::string& needle, size_t from);

}  // namespace helptest
