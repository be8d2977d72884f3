/*
 * Checks how a run's result and the recorded last status become an exit code, which text is
 * printed at the end, and how the code is narrowed for the process. The first two tests pass plain
 * arguments. The last goes through finishRun(), which also depends on global state: the recorded
 * status and the wording flag are set before each call, and the printed text is read from out.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/ExitCode.h"
#include "cli/FwErrorTable.h"
#include "core/LastStatus.h"
#include "core/VxPrint.h"
#include "tests/core/ConsoleTest.h"

namespace {

TEST(ExitCode, ChoiceFromResultAndStatus) {
    struct Case {
        uint32_t result;
        uint32_t status;
        uint32_t exitCode;
        bool describe;
    };
    // A status counts as firmware when bits 16-23 hold 1 and the low half is not 0. The exit code
    // then comes from the status, so 0x02010004 beats result 0x0C and gives 4.
    const Case cases[] = {
        {3, 0, 3, false},                     // a count, nothing recorded
        {0xFFFFFFFF, 0, 1, false},            // plain failure
        {0x0C, 0x0201000C, 0x0C, true},       // firmware status
        {0x0C, 0x02010004, 0x04, true},       // the status decides the code
        {0x70, 0x02010070, 0x70, true},       // no row: still described
        {0xFFFFFFFF, 0x0201000C, 1, false},   // failure hides the status
        {0x0C, 0x00000005 | 2, 0x0C, false},  // driver request error: not firmware
        {0x0C, 0x02010000, 0x0C, false},      // low half 0: not firmware
        {0x0C, 0x02020004, 0x0C, false},      // bits 16-23 not 1
        {256, 0, 256, false},
    };
    for (const auto& c : cases) {
        ExitChoice choice = chooseExitCode(c.result, c.status);
        EXPECT_EQ(choice.exitCode, c.exitCode) << std::hex << c.result << " " << c.status;
        EXPECT_EQ(choice.describe, c.describe) << std::hex << c.result << " " << c.status;
    }
}

// A POSIX exit status keeps only eight bits, so 256 would arrive as 0 and look like success. 0x12C
// is 300 and gives 255, not 44.
TEST(ExitCode, ProcessStatusNeverWrapsToSuccess) {
    EXPECT_EQ(processExitStatus(0), 0);
    EXPECT_EQ(processExitStatus(1), 1);
    EXPECT_EQ(processExitStatus(255), 255);
    EXPECT_EQ(processExitStatus(256), 255);
    EXPECT_EQ(processExitStatus(0x12C), 255);
    EXPECT_EQ(processExitStatus(0xFFFFFFFF), 255);
}

class FinishRunTest : public vxtest::ConsoleTest {};

TEST_F(FinishRunTest, PrintsDescriptionAndExitLine) {
    struct Case {
        uint32_t result;
        uint32_t status;
        bool alt;
        uint32_t exitCode;
        const char* printed;
    };
    // The text is chosen by the result but the exit code by the status: result 0x70 has no text,
    // although 0x11 has one. Codes are not clamped here, so 300 comes back whole.
    const Case cases[] = {
        {0, 0x0201000C, false, 0, "\nExit Code: 0x00\n"},
        {3, 0, false, 3, "\nExit Code: 0x03\n"},
        {0x0C, 0x0201000C, false, 12,
         "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n"
         "\nExit Code: 0x0c\n"},
        {0x0C, 0x0201000C, true, 12,
         "\nFW error description: \n  The requested command cannot be completed, as the specified device does not exist.  \n"
         "\nExit Code: 0x0c\n"},
        {0x0C, 0x02010004, false, 4,
         "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n"
         "\nExit Code: 0x04\n"},
        {0x70, 0x02010011, false, 0x11, "\nFW error description: \n  Unknown error \n\nExit Code: 0x11\n"},
        {0xFFFFFFFF, 0x0201000C, false, 1, "\nExit Code: 0x01\n"},
        {300, 0, false, 300, "\nExit Code: 0x12c\n"},
    };
    for (const auto& c : cases) {
        out.clear();
        setLastStatus(c.status);
        fwErrorAltWording = c.alt;
        EXPECT_EQ(finishRun(c.result), c.exitCode) << c.result;
        EXPECT_EQ(out, c.printed) << c.result;
        // Read and cleared on every path but success.
        EXPECT_EQ(takeLastStatus(), c.result == 0 ? c.status : 0u) << c.result;
    }
    // The flag is global, so it is put back for later tests in the same process.
    fwErrorAltWording = false;
}

}  // namespace
