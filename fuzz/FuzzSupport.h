// What every fuzz target shares: a private temporary working directory (the
// tool writes its logs and any file a command names into the current
// directory), console capture from both the printer's sink and standard
// output, and a trap that names the property that failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {
struct HostState;
}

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

// A whole run of the tool in this process, as a fresh process would make it
// (registries, printer, logs, console, the files of the temporary directory
// and the captured console all start anew) on `host`, installed in-process:
// the run reads and changes that topology and no state file. Returns the
// tool's result; consoleText() and writtenFiles() then tell what it showed.
// Call restoreSupportedIds() once from LLVMFuzzerInitialize first.
uint32_t runTool(const sim::HostState& host, const std::vector<std::string>& words);
// The same run on the host freshProcessState() installed, with whatever a
// target set on it since (handler overrides).
uint32_t runOnInstalledHost(const std::vector<std::string>& words);
// The tool runs once per process: its start registers the supported PCI ids
// and its end forgets them. Every input is a fresh run, so they come back.
void restoreSupportedIds();
// Everything a run leaves behind in the process, as before the first run,
// with `host` installed (runTool starts with it; a target that only parses
// calls it alone).
void freshProcessState(const sim::HostState& host);

// Reports `what` (and `detail`) on standard error and aborts, back in the
// starting directory, which libFuzzer records as a crash with the input.
[[noreturn]] void violated(const char* what, const std::string& detail = std::string());

}  // namespace vxfuzz

#define VX_FUZZ_CHECK(cond, detail)                       \
    do {                                                  \
        if (!(cond)) ::vxfuzz::violated(#cond, (detail)); \
    } while (0)
