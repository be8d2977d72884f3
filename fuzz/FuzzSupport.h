// What every fuzz target shares: a private temporary working directory (the
// tool writes its logs and any file a command names into the current
// directory), console capture from both the printer's sink and standard
// output, and a trap that names the property that failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vxfuzz {

// A fresh directory under $TMPDIR (or /tmp), made once and removed at exit,
// is the current directory for the life of the object; then the directory the
// fuzzer started in is current again (its corpus and artifact paths may be
// relative).
class InTempDir {
public:
    InTempDir();
    ~InTempDir();
    InTempDir(const InTempDir&) = delete;
    InTempDir& operator=(const InTempDir&) = delete;
};
const std::string& tempDir();

// Sends standard output to a file in the temporary directory (so the
// scanner's echo and anything printed with stdio can be read back) and
// console text of the printer to a string. Call once.
void captureConsole();
// Forgets what was captured so far.
void clearConsole();
// Everything written to the console since clearConsole: printer text, then
// standard output.
std::string consoleText();

// Contents of every regular file in the temporary directory except the
// standard-output capture, name by name (inside an InTempDir).
std::vector<std::pair<std::string, std::string>> writtenFiles();
// Removes every such file (inside an InTempDir).
void removeWrittenFiles();

// Reports `what` (and `detail`) on standard error and aborts, back in the
// starting directory, which libFuzzer records as a crash with the input.
[[noreturn]] void violated(const char* what, const std::string& detail = std::string());

}  // namespace vxfuzz

#define VX_FUZZ_CHECK(cond, detail)                       \
    do {                                                  \
        if (!(cond)) ::vxfuzz::violated(#cond, (detail)); \
    } while (0)
