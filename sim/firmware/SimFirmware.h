// The simulated controller firmware: a dispatch from opcode to handler over
// the controller's model. To answer a new opcode, write a handler in the file
// of its command family under sim/firmware/, register it there with a
// FwRegistration object, and add the opcode's row (what its frame carries) to
// sim/firmware/SimFrameRules.cpp. The built-in handlers are registered while
// the program starts and never change afterwards. A test that wants another
// answer replaces the handler on the host (SimHost::firmwareOverrides()): the
// replacement lives and ends with that host, and every test starts on a fresh
// one. Pass-through requests have their own registry and overrides
// (sim/passthrough/SimPassThrough.h).
#pragma once

#include <cstdint>
#include <map>

#include "sim/model/SimState.h"

namespace sim {

// Firmware statuses the simulated firmware gives on its own.
constexpr uint8_t kFwOk = 0x00;
constexpr uint8_t kFwUnknownOpcode = 0x01;     // command not supported
constexpr uint8_t kFwInvalidCommand = 0x02;    // not a command this firmware answers in this form
constexpr uint8_t kFwInvalidArgs = 0x03;       // bad length, direction or data
constexpr uint8_t kFwNoSuchArray = 0x09;       // the array named does not exist
constexpr uint8_t kFwNoDevice = 0x0C;          // the addressed device does not exist
constexpr uint8_t kFwDriveTooSmall = 0x0D;     // a drive holds less than the command needs
constexpr uint8_t kFwHardwareAbsent = 0x22;    // the hardware the command needs is not present
constexpr uint8_t kFwWrongState = 0x32;        // the device's state does not allow the command
constexpr uint8_t kFwSequenceMismatch = 0x67;  // the reference names a configuration that has changed
constexpr uint8_t kFwCacheHoldsData = 0x66;    // an SSD cache volume holds data of drives it caches

struct FwRequest {
    ControllerModel& controller;
    uint32_t opcode;
    uint32_t mbox[3];  // the handler may change them; they go back to the host
    uint8_t* data;     // the request's data area
    uint32_t length;   // its length, already checked against the frame rules
    bool changed;      // set by a handler that changed the model
    // The host the controller belongs to (what waits for its reboot; a
    // handler may add to that) and the controller's index there; null and -1
    // when a test runs a handler alone.
    HostState* host = nullptr;
    int index = -1;
};

using FwHandler = uint8_t (*)(FwRequest& request);

// What a handler needs of the host's state besides the controller's model.
// The event log is large and read only when a command needs it: a handler
// that reads events says so when it registers, and one that only logs them
// (FwEventLog::log) says that, so that the log on file is appended to
// without being read.
enum class FwNeeds : uint8_t {
    Model,
    ModelAndEventLog,
    ModelAndNewEvents,
    // Reads only the log's newest and oldest sequence numbers
    // (FwEventLog::newest and oldest): the log on file stays unread but for
    // its first and last records.
    ModelAndLogEnds,
};

struct FwHandlerEntry {
    FwHandler handler;
    FwNeeds needs;
};

// A host's own handlers, consulted before the built-in ones: a test replaces
// an opcode's handler here, and the replacement ends with the host that holds
// it. A null handler makes the host answer the opcode as unknown.
class FwOverrides {
public:
    void set(uint32_t opcode, FwHandler handler, FwNeeds needs = FwNeeds::Model) {
        entries_[opcode] = FwHandlerEntry{handler, needs};
    }
    void remove(uint32_t opcode) { entries_.erase(opcode); }
    const FwHandlerEntry* find(uint32_t opcode) const {
        auto it = entries_.find(opcode);
        return it == entries_.end() ? nullptr : &it->second;
    }

private:
    std::map<uint32_t, FwHandlerEntry> entries_;
};

class SimFirmware {
public:
    // The handler that answers an opcode: the host's override when it has
    // one, else the built-in handler. `overrides` is null for a request run
    // without a host, which the built-in handlers answer.
    static FwHandler findHandler(uint32_t opcode, const FwOverrides* overrides);
    // The built-in handler of an opcode, whatever a host put over it (a test's
    // replacement hands on to it).
    static FwHandler builtIn(uint32_t opcode);
    // Whether the handler that answers the opcode reads events.
    static bool needsEventLog(uint32_t opcode, const FwOverrides* overrides);
    // Whether it logs events without reading them.
    static bool logsEvents(uint32_t opcode, const FwOverrides* overrides);
    // Whether it reads only the log's newest and oldest sequence numbers.
    static bool readsLogEnds(uint32_t opcode, const FwOverrides* overrides);

    // Runs a controller command with the handler `overrides` and the built-in
    // table give it. `frameFlags` is the direction word of the frame as
    // received. Unknown opcodes give 0x01; a length or direction that the
    // firmware's frame rules do not allow gives 0x03 without running the
    // handler (as does an opcode with a handler but no rule).
    static uint8_t execute(FwRequest& request, uint16_t frameFlags, const FwOverrides* overrides);

    // Whether a frame's length and direction fit the firmware's rule for the
    // opcode (sim/firmware/SimFrameRules.h).
    static bool frameFits(uint32_t opcode, uint32_t length, uint16_t frameFlags);

private:
    friend struct FwRegistration;
    // Adds a built-in handler; only a registration object does, while the
    // program starts. An opcode registered twice stops the program: which of
    // the two would answer depends on the order files start in.
    static void registerBuiltIn(uint32_t opcode, FwHandler handler, FwNeeds needs);
    static const FwHandlerEntry* find(uint32_t opcode, const FwOverrides* overrides);
    static std::map<uint32_t, FwHandlerEntry>& builtIns();
};

// Registers a built-in handler during static initialization.
struct FwRegistration {
    FwRegistration(uint32_t opcode, FwHandler handler, FwNeeds needs = FwNeeds::Model) {
        SimFirmware::registerBuiltIn(opcode, handler, needs);
    }
};

}  // namespace sim
