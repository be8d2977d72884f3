// The event log, module names and environment of the simulated host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    static SimSystem& instance();

    // The host's name and the address it resolves to (network byte order);
    // an empty name cannot be read, a zero address does not resolve.
    std::string hostName = "vxsim-host";
    uint32_t hostAddress = 0x0A00A8C0;  // 192.168.0.10
    const std::vector<LoggedEvent>& events() const { return events_; }
    void logEvent(LoggedEvent event) { events_.push_back(std::move(event)); }
    void reset() {
        events_.clear();
        hostName = "vxsim-host";
        hostAddress = 0x0A00A8C0;
    }

private:
    SimSystem() = default;
    std::vector<LoggedEvent> events_;
};

}  // namespace sim
