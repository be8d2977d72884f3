// Two runs of the tool that change settings of one controller at once, as
// separate processes on one state file: each reads a whole block, changes
// one field and writes the block back, and neither may undo the other.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Starts the tool without waiting for it; everything is built before the
// fork, so the child only redirects and executes.
pid_t start(const std::vector<std::string>& args, const std::string& stateEnv) {
    std::vector<char*> argv{const_cast<char*>(VX_TOOL_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char* envp[] = {const_cast<char*>(stateEnv.c_str()), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execve(VX_TOOL_PATH, argv.data(), envp);
        _exit(127);
    }
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ConcurrentChangesRun : public vxtest::TempDirTest {};

}  // namespace

TEST_F(ConcurrentChangesRun, BothChangesOfTwoRunsAtOnceStay) {
    struct Case {
        std::vector<std::string> first, second;
        std::vector<std::string> shown;  // lines of `vxsim show controller` afterwards
    } const cases[] = {
        {{"-AdpSetProp", "RebuildRate", "60", "-a0"},
         {"-AdpSetProp", "CCRate", "50", "-a0"},
         {"  prop.rebuild-rate: 60\n", "  prop.cc-rate: 50\n"}},
        {{"-AdpBIOS", "-Dsbl", "-a0"},
         {"-AdpBootDrive", "-Set", "-L1", "-a0"},
         {"  bios.disabled: on\n", "  boot.drive: 1\n"}},
        {{"-AdpPR", "-SetDelay", "5", "-a0"},
         {"-AdpPR", "-MaxConcurrentPd", "7", "-a0"},
         {"  patrol.delay: 18000\n", "  patrol.max-concurrent: 7\n"}},
        {{"-AdpAutoRbld", "-Dsbl", "-a0"},
         {"-AdpSetProp", "RebuildRate", "60", "-a0"},
         {"  prop.auto-rebuild-disabled: 1\n", "  prop.rebuild-rate: 60\n"}},
    };
    const std::string state = dir_.file("host.state");
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", state}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first[0] + " with " + c.second[0]);
        for (int round = 0; round < 4; ++round) {
            ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
            const pid_t a = start(c.first, "VXSIM_STATE=" + state);
            const pid_t b = start(c.second, "VXSIM_STATE=" + state);
            EXPECT_EQ(finish(a), 0);
            EXPECT_EQ(finish(b), 0);
            const std::string shown = vxtest::runSim({"show", "controller"}, env).out;
            for (const std::string& line : c.shown) EXPECT_NE(shown.find(line), std::string::npos) << line;
        }
    }
}
