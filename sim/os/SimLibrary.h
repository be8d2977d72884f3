// The built-in stand-in for the storage library of integrated-RAID
// controllers, reached through the library-loading calls by its file name.
// It answers the 40-byte command packets: initialization, the controller
// list, a controller's information and flash-card status, and the host SSD
// cache's commands (type 11) addressed to one of its controllers
// (sim/os/SimHostCache.h). A scripted fault of kind `library` answers a
// packet with its status instead.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/model/SimState.h"

namespace sim {

// One packet as the library received it.
struct LibraryPacket {
    uint8_t type = 0;
    uint8_t command = 0;
    uint32_t controllerId = 0;
    uint32_t dataSize = 0;
    uint32_t status = 0;
};

class SimLibrary {
public:
    static constexpr const char* kFileName = "brinvexut-2.dll";
    static constexpr const char* kEntryPoint = "ProcessLibCommandUT2";
    // Statuses of the stand-in besides 0.
    static constexpr uint32_t kNotInitialized = 3;
    static constexpr uint32_t kUnknownController = 4;
    static constexpr uint32_t kUnknownCommand = 5;
    static constexpr uint32_t kBadBuffer = 6;

    // The library of the current host (SimHost::instance().library()).
    static SimLibrary& instance();

    // The entry point: one packet in, its status out.
    static uint32_t processPacket(void* packet);

    const std::vector<LibraryPacket>& packets() const { return packets_; }
    // Sees, and may change, the data area of every packet answered with
    // status 0 before the program reads it (`opcode` is type << 8 |
    // command): a fuzz target lays its bytes over the answers this way. It
    // belongs to this library, so it ends with the host.
    using AnswerHook = void (*)(uint32_t opcode, uint8_t* data, uint32_t dataSize);
    void setAnswerHook(AnswerHook hook) { answerHook_ = hook; }
    int socketsStarted() const { return sockets_; }
    void socketsUp(int delta) { sockets_ += delta; }
    // A fresh process: not initialized, no packets seen.
    void reset() { *this = SimLibrary(); }

private:
    uint32_t process(uint8_t* packet);
    // The status of one packet after initialization, from the host's state.
    static uint32_t answer(HostState& state, const LibraryPacket& rec, uint8_t* data, bool& changed);

    bool initialized_ = false;
    int sockets_ = 0;
    AnswerHook answerHook_ = nullptr;
    std::vector<LibraryPacket> packets_;
};

}  // namespace sim
