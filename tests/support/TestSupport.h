// Shared helpers for the tests: a fresh working directory per test (the tool
// writes its logs into the current directory) and a runner for the real
// programs, capturing standard output, standard error and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vxtest {

// Whether the system has the POSIX special files some refusals are tested
// with (/dev/zero, /dev/full, FIFOs, symbolic links): Windows has none.
#if defined(_WIN32)
inline constexpr bool kPosixSpecialFiles = false;
#else
inline constexpr bool kPosixSpecialFiles = true;
#endif

// Skips the rest of a test that needs them, saying why.
#define VX_SKIP_WITHOUT_POSIX_FILES(what)                                             \
    do {                                                                              \
        if (!::vxtest::kPosixSpecialFiles) GTEST_SKIP() << "Windows has no " << what; \
    } while (false)

// Creates a fresh directory under the system temp dir and makes it the
// current directory for the life of the object.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string oldCwd_;
};

// A test fixture that runs each test in its own temporary directory.
class TempDirTest : public ::testing::Test {
protected:
    ScopedTempDir dir_;
};

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;  // exit code, or 128 + signal when killed by one
};

// Runs `program` with `args` in the current directory. `input` is fed to its
// standard input (which is then closed); `env` adds or overrides variables.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "", const std::map<std::string, std::string>& env = {});

// The tool and the simulator tool built beside the tests.
inline ProcessResult runTool(const std::vector<std::string>& args, const std::string& input = "",
                             const std::map<std::string, std::string>& env = {}) {
    return runProcess(VX_TOOL_PATH, args, input, env);
}
inline ProcessResult runSim(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env = {}) {
    return runProcess(VX_SIM_PATH, args, "", env);
}

std::string readFile(const std::string& path);
// A file the program writes in text mode (its logs, reports and results):
// the Windows runtime ends its lines with CR LF, the documentation with LF.
// Lines are given back ended by LF there; elsewhere the text is as read.
std::string readTextFile(const std::string& path);
// The same for text at hand: CR LF becomes LF on Windows.
std::string textLines(const std::string& text);
bool fileExists(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

}  // namespace vxtest
