#include "sim/SimPassThrough.h"

#include <map>

#include "sim/SimDriver.h"
#include "sim/SimFirmware.h"

namespace sim {

namespace {

// Where a command with pages carries its page: `byte` under `mask`, present
// only when `flagByte` has `flag` set (flag 0: always present).
struct PageField {
    PtProtocol protocol;
    uint8_t opcode;
    uint8_t byte;
    uint8_t mask;
    uint8_t flagByte;
    uint8_t flag;
};
constexpr PageField kPageFields[] = {
    {PtProtocol::Scsi, ptcmd::kInquiry, 2, 0xFF, 1, 0x01},
    {PtProtocol::Scsi, ptcmd::kModeSense6, 2, 0x3F, 0, 0},
    {PtProtocol::Scsi, ptcmd::kReceiveDiagnosticResults, 2, 0xFF, 1, 0x01},
    {PtProtocol::Scsi, ptcmd::kLogSense, 2, 0x3F, 0, 0},
    {PtProtocol::Scsi, ptcmd::kModeSense10, 2, 0x3F, 0, 0},
    {PtProtocol::Ata, ptcmd::kAtaSmart, 3, 0xFF, 0, 0},
};

std::map<PtKey, FwPassThroughHandler>& handlers() {
    static std::map<PtKey, FwPassThroughHandler> table;
    return table;
}

FwPassThroughHandler find(const PtKey& key) {
    auto it = handlers().find(key);
    return it == handlers().end() ? nullptr : it->second;
}

// Enclosures are addressed like drives, by device id. Until the controller
// model lists enclosures, every physical device is a drive.
PtTarget physicalTarget(const ControllerModel&, uint8_t) { return PtTarget::Drive; }

}  // namespace

FwPassThroughHandler SimPassThrough::registerHandler(const PtKey& key, FwPassThroughHandler handler) {
    FwPassThroughHandler previous = find(key);
    if (handler == nullptr) handlers().erase(key);
    else handlers()[key] = handler;
    return previous;
}

PtKey SimPassThrough::keyOf(const FwPassThrough& r) {
    const bool ata = r.frameCommand == kFrameStp;
    PtKey key{PtTarget::Drive, ata ? PtProtocol::Ata : PtProtocol::Scsi, 0, kPtNoPage};
    if (r.frameCommand == kFrameLdScsi) key.target = PtTarget::VirtualDrive;
    else if (!ata) key.target = physicalTarget(r.controller, r.targetId);
    // The FIS is always whole; a CDB is as long as the frame says.
    const uint8_t length = ata ? static_cast<uint8_t>(frame::kFisSize) : r.cdbLength;
    const uint8_t opcodeByte = ata ? 2 : 0;
    if (length <= opcodeByte) return key;
    key.opcode = r.cdb[opcodeByte];
    for (const PageField& p : kPageFields) {
        if (p.protocol != key.protocol || p.opcode != key.opcode || length <= p.byte) continue;
        if (p.flag == 0 || (r.cdb[p.flagByte] & p.flag) != 0) key.page = r.cdb[p.byte] & p.mask;
    }
    return key;
}

uint8_t SimPassThrough::dispatch(FwPassThrough& r) {
    PtKey key = keyOf(r);
    FwPassThroughHandler handler = find(key);
    if (handler == nullptr) {
        key.page = kPtAnyPage;
        handler = find(key);
    }
    return handler != nullptr ? handler(r) : kFwNoDevice;
}

}  // namespace sim
