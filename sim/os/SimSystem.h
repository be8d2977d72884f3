// The event log, module names, environment and host facts (operating-system
// version, memory, processor) of the simulated host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/os/SimHandleTable.h"

namespace sim {

struct LoggedEvent {
    std::string source;
    uint16_t type = 0;
    uint32_t eventId = 0;
    std::vector<std::string> strings;
};

class SimSystem {
public:
    // Where the simulated host says the program and the storage library lie.
    static constexpr const char* kProgramPath = "C:\\Program Files\\vexaro\\vexaro.exe";
    static constexpr const char* kSystemDirectory = "C:\\Windows\\System32";

    // The system of the current host (SimHost::instance().system()).
    static SimSystem& instance();

    // The host's name and the address it resolves to (network byte order);
    // an empty name cannot be read, a zero address does not resolve.
    std::string hostName = "vxsim-host";
    uint32_t hostAddress = 0x0A00A8C0;  // 192.168.0.10

    // What the host says of its operating system, memory and processor:
    // fixed values, so that reports that print them are the same on every
    // machine. Tests change them in-process.
    uint32_t osMajor = 6;
    uint32_t osMinor = 1;
    uint32_t osBuild = 7601;
    std::string osServicePack = "Service Pack 1";
    uint64_t memoryBytes = 8ull << 30;      // physical memory
    uint64_t memoryFreeBytes = 5ull << 30;  // of which free
    uint16_t processorLevel = 6;            // family
    uint16_t processorRevision = 0x3A09;    // model 58, stepping 9
    uint32_t processorCount = 4;
    const std::vector<LoggedEvent>& events() const { return events_; }
    void logEvent(LoggedEvent event) { events_.push_back(std::move(event)); }
    void reset() { *this = SimSystem(); }

    // Open event sources and the source name each one was registered under.
    SimHandleTable<std::string> eventSources{0x7B000000};

private:
    std::vector<LoggedEvent> events_;
};

}  // namespace sim
