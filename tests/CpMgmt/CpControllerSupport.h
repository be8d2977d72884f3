// Shared pieces of the command-processor controller tests: a record that
// copies itself, a console capture, and a host with N controllers.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cli/ParsedObject.h"
#include "core/VxPrint.h"
#include "sim/os/SimAdapters.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"

namespace cptest {

class TestRecord : public ParsedObject {
public:
    TestRecord(uint16_t cmd, uint8_t adapter) : ParsedObject(cmd, adapter) {}
    ParsedObject* clone() override { return new TestRecord(commandId, adapterNumber); }
};

inline std::string& console() {
    static std::string text;
    return text;
}

inline void captureConsole() {
    console().clear();
    OsVxPrint::getInstance()->reset();
    OsVxPrint::getInstance()->setOutputMode(VxPrint::kConsoleOn);
    OsVxPrint::getInstance()->setConsoleSink(
        [](const char* data, size_t size, void*) { console().append(data, size); }, nullptr);
}

inline void releaseConsole() { OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr); }

// Controllers at the given PCI buses, enumerated in this order.
inline sim::HostState hostWith(std::initializer_list<uint8_t> buses) {
    sim::HostState s;
    unsigned index = 0;
    for (uint8_t bus : buses) {
        s.controllers.push_back(sim::SimPresets::makeController(index++, bus, 0, 0));
        s.adapters.push_back(sim::SimAdapters::forController(s.controllers.back()));
    }
    s.adapters.push_back(sim::SimAdapters::plain(0, 2));
    return s;
}

}  // namespace cptest
