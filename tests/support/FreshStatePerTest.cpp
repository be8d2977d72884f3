// Every test starts from the program as a new process has it and from a fresh
// simulated host, whatever ran before it in this process and in whatever
// order; no test file has to remember to ask for it.
#include <gtest/gtest.h>

#include "app/ProgramState.h"
#include "sim/SimHost.h"

namespace {

class FreshStatePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        resetProgramState();  // through the old host: it releases what it opened there
        sim::SimHost::instance().reset();
    }
    // A test's waits never reach a state file when the process exits.
    void OnTestProgramEnd(const ::testing::UnitTest&) override { sim::SimHost::instance().reset(); }
};

// Registered while the program starts, before the framework runs any test.
struct Registration {
    Registration() { ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest); }
} registration;

}  // namespace
