/*
 * Takes one request buffer through its checks, runs it and writes the result back in place. Sizes
 * and signature are checked before anything is executed. A framed command 5 then goes to an
 * injected fault, the driver's own table or the firmware, and commands 3, 4 and 8 go to the
 * firmware's pass-through. The trace record is filled along the way, so a refused request may
 * leave it partly set.
 */
#include "sim/SimDriver.h"

#include <algorithm>
#include <cstring>

#include "ctrl/CbxOpcodeTable.h"
#include "sim/SimFirmware.h"

namespace sim {

namespace {

uint32_t getU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Cuts the text to field - 1 bytes so that a zero always ends it: a 16-byte field takes 15
// characters. The field size must not be 0.
void putText(uint8_t* out, size_t field, const std::string& text) {
    std::memset(out, 0, field);
    std::memcpy(out, text.data(), std::min(text.size(), field - 1));
}

constexpr uint32_t kDriverInfo = 0xF0010100;
constexpr uint32_t kPciInfo = 0xF0010200;
constexpr uint32_t kDriverInfoSize = 112;

bool isDriverFamily(uint32_t controlCode) {
    return controlCode == 0xF0010000 || controlCode == 0xF0020000 || controlCode == 0xF0040000;
}

// Commands the driver answers without the firmware.
uint8_t driverCommand(const ControllerModel& c, uint32_t opcode, uint8_t* data, uint32_t length,
                      uint16_t frameFlags) {
    const CbxOpcodeEntry* row = CbxOpcodeTable::driver().find(opcode);
    if (row == nullptr) return kFwUnknownOpcode;
    // The flags are compared with bit 0x01 set, so a frame matches its row whether or not it
    // carries that bit.
    if (length != row->length || (frameFlags | 0x01) != row->flags) return kFwInvalidArgs;
    // Both fill functions write 112 bytes whatever the length is, so their rows must be at least
    // that long.
    if (opcode == kDriverInfo) SimDriver::fillDriverInfo(c, data);
    else if (opcode == kPciInfo) SimDriver::fillPciInfo(c, data);
    else if ((frameFlags & 0x10) != 0) std::memset(data, 0, length);
    return kFwOk;
}

}  // namespace

void SimDriver::fillDriverInfo(const ControllerModel& c, uint8_t* out) {
    std::memset(out, 0, kDriverInfoSize);
    putText(out + 12, 16, c.osName);
    putText(out + 28, 12, c.osVersion);
    putText(out + 40, 20, c.driverName);
    // The last text takes the rest of the block, 112 - 60 = 52 bytes.
    putText(out + 60, kDriverInfoSize - 60, c.driverVersion);
}

void SimDriver::fillPciInfo(const ControllerModel& c, uint8_t* out) {
    std::memset(out, 0, kDriverInfoSize);
    putU32(out, c.bus);  // a u32 whose upper two bytes stay zero
    out[4] = c.device;
    out[5] = c.function;
}

// An error return leaves the buffer untouched. A status other than kFwOk is no such error: it goes
// into the frame and the call still returns 0. The controller index must be valid, as it isn't
// checked here.
DWORD SimDriver::handle(HostState& state, int controller, uint8_t* buf, DWORD size,
                        bool& changed, TraceRecord& trace) {
    using namespace request;
    // The size test comes first because the reads up to the data area rely on it.
    if (size < kData || getU32(buf) != kHeaderLength ||
        std::memcmp(buf + kSignature, kSentSignature, sizeof kSentSignature) != 0)
        return ERROR_INVALID_PARAMETER;

    uint8_t* frame = buf + kFrame;
    const uint8_t command = frame[0];
    const uint32_t controlCode = getU32(buf + kControlCode);
    const uint32_t length = getU32(buf + kLength);
    const uint32_t transfer = getU32(frame + 20);
    const uint16_t flags = static_cast<uint16_t>(frame[16] | frame[17] << 8);
    trace.controlCode = controlCode;
    trace.frameCommand = command;
    trace.dataLength = transfer;

    // The request's sizes must agree with the frame's data length.
    uint32_t firstArea = 0;  // the SATA response area before the data
    // Each command keeps a second copy of the data length at its own offset, and it must equal the
    // one at frame offset 20.
    switch (command) {
        case 5:
            if (getU32(frame + 48) != transfer) return ERROR_INVALID_PARAMETER;
            break;
        case 3:
        case 4:
            if (getU32(frame + 56) != transfer) return ERROR_INVALID_PARAMETER;
            break;
        case 8:
            firstArea = getU32(frame + 56);
            if (firstArea > 20 || getU32(frame + 68) != transfer) return ERROR_INVALID_PARAMETER;
            break;
        default:
            return ERROR_INVALID_PARAMETER;
    }
    // The sum is 64-bit so that a transfer near the 32-bit limit can't wrap to a small value. For
    // 112 data bytes, length must be 128 + 32 + 112 = 272 and the buffer at least 300 bytes.
    const uint64_t expected = uint64_t{kFrameArea} + kSenseArea + firstArea + transfer;
    if (length != expected || uint64_t{kHeaderLength} + length > size)
        return ERROR_INVALID_PARAMETER;

    ControllerModel& c = state.controllers[static_cast<size_t>(controller)];
    uint8_t* data = buf + kData + firstArea;
    uint8_t status = kFwOk;

    if (command == 5) {
        const uint32_t opcode = getU32(frame + 24);
        uint32_t mbox[3] = {getU32(frame + 28), getU32(frame + 32), getU32(frame + 36)};
        trace.opcode = opcode;
        std::copy(mbox, mbox + 3, trace.mbox);
        // A control code of 0 means a firmware command. Otherwise it must be the opcode's upper
        // half: 0xF0010100 is accepted only under 0xF0010000.
        if (controlCode != 0 && !(isDriverFamily(controlCode) &&
                                  (opcode & 0xFFFF0000u) == controlCode))
            return ERROR_INVALID_PARAMETER;
        Fault fault;
        // A fault replaces the command: neither driver nor firmware runs, and only the status is
        // reported.
        if (state.takeFault(FaultKind::FirmwareStatus, controller, opcode, fault, changed)) {
            status = fault.status;
        } else if (controlCode != 0) {
            status = driverCommand(c, opcode, data, transfer, flags);
        } else {
            FwRequest r{c, opcode, {mbox[0], mbox[1], mbox[2]}, data, transfer, false};
            status = SimFirmware::execute(r, flags);
            // The handler may have altered the mailbox words, and the caller reads them from the
            // frame.
            for (int w = 0; w < 3; ++w) putU32(frame + 28 + 4 * w, r.mbox[w]);
            changed = changed || r.changed;
        }
    } else {
        if (controlCode != 0) return ERROR_INVALID_PARAMETER;
        const bool stp = command == 8;
        // Command 8 takes its command bytes from offset 24 and passes the response area's size; 3
        // and 4 take them from offset 32 and pass frame[6], capped at 16.
        FwPassThrough p{c,
                        command,
                        frame[4],
                        frame[5],
                        frame + (stp ? 24 : 32),
                        static_cast<uint8_t>(stp ? firstArea : std::min<uint8_t>(frame[6], 16)),
                        data,
                        transfer,
                        buf + kSense,
                        false};
        trace.opcode = p.cdb[0];
        status = SimFirmware::passThrough(p);
        changed = changed || p.changed;
    }

    frame[2] = status;
    std::memcpy(buf + kSignature, kHandledSignature, sizeof kHandledSignature);
    trace.status = status;
    return 0;
}

}  // namespace sim
