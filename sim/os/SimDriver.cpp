/*
 * Plays the controller's driver: it checks a request laid out in one flat buffer, carries it out
 * and writes the reply over it. DCMD frames go to the firmware model, or are answered here when
 * the control code names a driver family; SCSI and STP frames go to the pass-through code. Before
 * that, partsFor peeks at the same bytes to tell the caller how much of the event log the state
 * must hold, so it has to run before the state is read. Malformed requests come back as an error
 * code, while a command's own failure is reported in the frame's status.
 */
#include "sim/os/SimDriver.h"

#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/SimFrameRules.h"
#include "sim/passthrough/SimPassThrough.h"

namespace sim {

namespace {

// Clearing the field and copying at most one byte less than its width keeps the text
// null-terminated: a field of 8 holds 7 characters, and longer text is cut. The width must be at
// least 1.
void putText(uint8_t* out, size_t field, const std::string& text) {
    std::memset(out, 0, field);
    std::memcpy(out, text.data(), std::min(text.size(), field - 1));
}

bool isDriverFamily(uint32_t controlCode) {
    return controlCode == kDriverInfoFamily || controlCode == kDriverFamily02 ||
           controlCode == kDriverFamily04;
}

// Commands the driver answers without the firmware.
uint8_t driverCommand(const ControllerModel& c, uint32_t opcode, uint8_t* data, uint32_t length,
                      uint16_t frameFlags) {
    const FwFrameRule* rule = SimFrameRules::driver(opcode);
    if (rule == nullptr) return kFwUnknownOpcode;
    // This check has to precede the fill functions, which write their full fixed size without
    // looking at the length.
    if (!SimFrameRules::fits(*rule, length, frameFlags)) return kFwInvalidArgs;
    if (opcode == kDriverGetInfo) SimDriver::fillDriverInfo(c, data);
    else if (opcode == kDriverGetPciInfo) SimDriver::fillPciInfo(c, data);
    else if ((frameFlags & 0x10) != 0) std::memset(data, 0, length);
    return kFwOk;
}

}  // namespace

// Each field's width is the distance to the next field's offset, and the last one runs to kSize,
// so the offsets must stay in ascending order.
void SimDriver::fillDriverInfo(const ControllerModel& c, uint8_t* out) {
    using namespace driverinfo;
    std::memset(out, 0, kSize);
    putText(out + kOsName, kOsVersion - kOsName, c.osName);
    putText(out + kOsVersion, kDriverName - kOsVersion, c.osVersion);
    putText(out + kDriverName, kDriverVersion - kDriverName, c.driverName);
    putText(out + kDriverVersion, kSize - kDriverVersion, c.driverVersion);
}

void SimDriver::fillPciInfo(const ControllerModel& c, uint8_t* out) {
    using namespace driverinfo;
    std::memset(out, 0, kSize);
    // Written byte order is fixed by the request layout and does not depend on the machine running
    // the simulation.
    putLe32(out + kPciBus, c.bus);
    out[kPciDevice] = c.device;
    out[kPciFunction] = c.function;
}

// True only when the full log is needed; a request that reads just the log's ends or merely adds
// events gives false.
bool SimDriver::reachesEventLog(const SimHost& host, const uint8_t* request, DWORD size) {
    return partsFor(host, request, size) == StateParts::All;
}

// This is a forecast, not a validation: a request that is too short or of another kind gets
// WithoutEvents, and handle judges it later.
StateParts SimDriver::partsFor(const SimHost& host, const uint8_t* request, DWORD size) {
    using namespace request;
    if (request == nullptr || size < kFrame + frame::kOpcode + 4) return StateParts::WithoutEvents;
    if (getLe32(request + kControlCode) != 0) return StateParts::WithoutEvents;
    const uint8_t* f = request + kFrame;
    if (f[frame::kCommand] != kFrameDcmd) return StateParts::WithoutEvents;
    const uint32_t opcode = getLe32(f + frame::kOpcode);
    // The greatest need is tested first, so an opcode that both reads and logs events gets the
    // whole log. The host's overrides are passed along because they can take part in the answer.
    if (SimFirmware::needsEventLog(opcode, &host.firmwareOverrides())) return StateParts::All;
    if (SimFirmware::readsLogEnds(opcode, &host.firmwareOverrides())) return StateParts::LogEnds;
    return SimFirmware::logsEvents(opcode, &host.firmwareOverrides()) ? StateParts::NewEvents
                                                                      : StateParts::WithoutEvents;
}

DWORD SimDriver::handle(const SimHost& host, HostState& state, int controller, uint8_t* buf, DWORD size,
                        bool& changed, TraceRecord& trace) {
    using namespace request;
    // The size test comes first, as the signature comparison and the frame reads below rely on the
    // buffer reaching kData.
    if (size < kData || getLe32(buf) != kHeaderLength ||
        std::memcmp(buf + kSignature, kSentSignature, sizeof kSentSignature) != 0)
        return ERROR_INVALID_PARAMETER;

    uint8_t* f = buf + kFrame;
    const uint8_t command = f[frame::kCommand];
    const uint32_t controlCode = getLe32(buf + kControlCode);
    const uint32_t length = getLe32(buf + kLength);
    const uint32_t transfer = getLe32(f + frame::kTransferLength);
    const uint16_t flags = getLe16(f + frame::kFlags);
    // Recorded before the remaining checks, so that a request rejected below still shows in the
    // trace what it asked for.
    trace.controlCode = controlCode;
    trace.frameCommand = command;
    trace.dataLength = transfer;

    // The request's sizes must agree with the frame's data length.
    uint32_t firstArea = 0;  // the SATA response area before the data
    switch (command) {
        case kFrameDcmd:
            if (getLe32(f + frame::kDcmdSgLength) != transfer) return ERROR_INVALID_PARAMETER;
            break;
        case kFrameLdScsi:
        case kFramePdScsi:
            if (getLe32(f + frame::kScsiSgLength) != transfer) return ERROR_INVALID_PARAMETER;
            break;
        case kFrameStp:
            // An STP frame has two areas, the response first and the data after it, so the
            // transfer length is compared with the second one.
            firstArea = getLe32(f + frame::kFirstSgLength);
            if (firstArea > frame::kFisSize || getLe32(f + frame::kSecondSgLength) != transfer)
                return ERROR_INVALID_PARAMETER;
            break;
        default: return ERROR_INVALID_PARAMETER;
    }
    // Added in 64 bits so that a huge transfer length cannot wrap to a small sum: in 32 bits,
    // 0xFFFFFFF0 plus 0x20 would give 0x10 and could pass as a short request.
    const uint64_t expected = uint64_t{kFrameArea} + kSenseArea + firstArea + transfer;
    if (length != expected || uint64_t{kHeaderLength} + length > size) return ERROR_INVALID_PARAMETER;

    // The index is not checked here; the caller must have compared it with the number of
    // controllers.
    ControllerModel& c = state.controllers[static_cast<size_t>(controller)];
    uint8_t* data = buf + kData + firstArea;
    uint8_t status = kFwOk;

    if (command == kFrameDcmd) {
        const uint32_t opcode = getLe32(f + frame::kOpcode);
        uint32_t mbox[3];
        for (int w = 0; w < 3; ++w) mbox[w] = getLe32(f + frame::kMailbox + 4 * w);
        trace.opcode = opcode;
        std::copy(mbox, mbox + 3, trace.mbox);
        // Code 0 addresses the firmware. Any other code must be a known driver family and equal
        // the opcode's family bits, so a driver opcode sent under another family's code is
        // refused.
        if (controlCode != 0 && !(isDriverFamily(controlCode) && (opcode & kDriverFamilyMask) == controlCode))
            return ERROR_INVALID_PARAMETER;
        Fault fault;
        // A fault taken here replaces the command: neither driver nor firmware runs, and the data
        // area stays as it was sent.
        if (state.takeFault({FaultKind::FirmwareStatus, controller, opcode, mbox}, fault, changed)) {
            status = fault.status;
        } else if (controlCode != 0) {
            status = driverCommand(c, opcode, data, transfer, flags);
        } else {
            FwRequest r{c, opcode, {mbox[0], mbox[1], mbox[2]}, data, transfer, false, &state, controller};
            status = SimFirmware::execute(r, flags, &host.firmwareOverrides());
            // The firmware works on a copy of the mailbox, so its words are put back into the
            // frame for the caller to see. The trace keeps the words as sent.
            for (int w = 0; w < 3; ++w) putLe32(f + frame::kMailbox + 4 * w, r.mbox[w]);
            changed = changed || r.changed;
        }
        // A reply whose count claims more than its buffer holds; a reply too
        // short for the count word is left as it is.
        if (status == kFwOk &&
            state.takeFault({FaultKind::Overcount, controller, opcode, mbox}, fault, changed) &&
            fault.offset <= transfer && transfer - fault.offset >= 4)
            putLe32(data + fault.offset, fault.value);
    } else {
        if (controlCode != 0) return ERROR_INVALID_PARAMETER;
        const bool stp = command == kFrameStp;
        // The length comes from the request, so it is capped at the frame's CDB field; a larger
        // value would reach into the bytes that follow.
        const uint8_t cdbLength = std::min<uint8_t>(f[frame::kCdbLength], frame::kCdbSize);
        FwPassThrough p{c,
                        command,
                        f[frame::kTargetId],
                        f[frame::kLun],
                        f + (stp ? frame::kFis : frame::kCdb),
                        static_cast<uint8_t>(stp ? firstArea : cdbLength),
                        data,
                        transfer,
                        buf + kSense,
                        false};
        trace.opcode = p.cdb[0];
        status = SimPassThrough::dispatch(p, &host.passThroughOverrides());
        f[frame::kScsiStatus] = p.scsiStatus;
        changed = changed || p.changed;
    }

    // The status and the handled signature are written last, so a request rejected above keeps the
    // signature it was sent with, and a caller can tell the two apart.
    f[frame::kStatus] = status;
    std::memcpy(buf + kSignature, kHandledSignature, sizeof kHandledSignature);
    trace.status = status;
    // Zero means the driver handled the request, even when the status just stored reports a failed
    // command.
    return 0;
}

}  // namespace sim
