// The simulated controller firmware: a dispatch from opcode to handler over
// the controller's model. To answer a new opcode, write a handler in the file
// of its command family under sim/firmware/, register it there with a
// FwRegistration object, and add the opcode's row (what its frame carries) to
// sim/firmware/SimFrameRules.cpp. Pass-through requests have their own registry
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
// that reads or logs events says so when it registers.
enum class FwNeeds : uint8_t {
    Model,
    ModelAndEventLog,
};

class SimFirmware {
public:
    // Adds or replaces the handler of an opcode; returns the one it replaced.
    static FwHandler registerHandler(uint32_t opcode, FwHandler handler, FwNeeds needs = FwNeeds::Model);
    static FwHandler findHandler(uint32_t opcode);
    // Whether the opcode's handler reads or logs events.
    static bool needsEventLog(uint32_t opcode);

    // Runs a controller command. `frameFlags` is the direction word of the
    // frame as received. Unknown opcodes give 0x01; a length or direction that
    // the firmware's frame rules do not allow gives 0x03 without running the
    // handler (as does an opcode with a handler but no rule).
    static uint8_t execute(FwRequest& request, uint16_t frameFlags);

    // Whether a frame's length and direction fit the firmware's rule for the
    // opcode (sim/firmware/SimFrameRules.h).
    static bool frameFits(uint32_t opcode, uint32_t length, uint16_t frameFlags);

private:
    struct Entry {
        FwHandler handler;
        FwNeeds needs;
    };
    static std::map<uint32_t, Entry>& handlers();
};

// Registers a handler during static initialization.
struct FwRegistration {
    FwRegistration(uint32_t opcode, FwHandler handler, FwNeeds needs = FwNeeds::Model) {
        SimFirmware::registerHandler(opcode, handler, needs);
    }
};

// Replaces an opcode's handler for a scope (tests).
class ScopedFwHandler {
public:
    ScopedFwHandler(uint32_t opcode, FwHandler handler, FwNeeds needs = FwNeeds::Model)
        : opcode_(opcode),
          previousNeeds_(SimFirmware::needsEventLog(opcode) ? FwNeeds::ModelAndEventLog : FwNeeds::Model),
          previous_(SimFirmware::registerHandler(opcode, handler, needs)) {}
    ~ScopedFwHandler() { SimFirmware::registerHandler(opcode_, previous_, previousNeeds_); }
    ScopedFwHandler(const ScopedFwHandler&) = delete;
    ScopedFwHandler& operator=(const ScopedFwHandler&) = delete;

private:
    uint32_t opcode_;
    FwNeeds previousNeeds_;
    FwHandler previous_;
};

}  // namespace sim
