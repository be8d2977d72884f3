// In-process capture of the console printer for the core tests: every test
// runs in its own temp directory, the printer starts as at program start, its
// console text goes to `out`, and keys come only from what the test feeds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/LogFiles.h"
#include "core/VxFormat.h"
#include "core/VxPrint.h"
#include "sim/os/SimConsole.h"
#include "support/TestSupport.h"

namespace vxtest {

class ConsoleTest : public TempDirTest {
protected:
    void SetUp() override {
        OsVxPrint::getInstance()->reset();
        OsVxPrint::getInstance()->setConsoleSink(&ConsoleTest::capture, &out);
        sim::SimConsole::instance().reset();
        sim::SimConsole::instance().setFeedOnly(true);
        resetLogFiles();
        PackedFormatArgs::resetMismatches();
    }
    void TearDown() override {
        EXPECT_EQ(PackedFormatArgs::mismatches(), 0u)
            << "a message call passed arguments its text does not take";
        OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr);
        OsVxPrint::getInstance()->reset();
        sim::SimConsole::instance().reset();
    }

    std::string out;

private:
    static void capture(const char* data, size_t size, void* context) {
        static_cast<std::string*>(context)->append(data, size);
    }
};

}  // namespace vxtest
