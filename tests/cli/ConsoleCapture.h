// Captures what the console printer writes, in-process, for the duration of
// a test; the printer is reset before and after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/VxPrint.h"
#include "support/TestSupport.h"

namespace vxtest {

class ConsoleCaptureTest : public TempDirTest {
protected:
    void SetUp() override {
        OsVxPrint::getInstance()->reset();
        OsVxPrint::getInstance()->setConsoleSink(
            [](const char* data, size_t size, void* self) {
                static_cast<ConsoleCaptureTest*>(self)->captured.append(data, size);
            },
            this);
    }
    void TearDown() override {
        OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr);
        OsVxPrint::getInstance()->reset();
    }

    std::string captured;
};

}  // namespace vxtest
