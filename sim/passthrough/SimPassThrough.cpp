/*
 * Turns a pass-through request into an answer. keyOf reduces the frame command, target id and
 * command bytes to a PtKey; dispatch looks that key up by its page and then under kPtAnyPage, in
 * the host's overrides before the built-in table, and turns a miss into a firmware status or sense
 * data. The built-in table has one writer, registerBuiltIn, which runs during static
 * initialization. Handlers find their device through the lookups here, which apply the same frame
 * and id rules as the key.
 */
#include "sim/passthrough/SimPassThrough.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "sim/os/SimDriver.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"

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
// INQUIRY with bytes 12 01 83 has the flag bit set, so its page is 0x83; with byte 1 zero it stays
// kPtNoPage. The 0x3F masks drop the two high bits: 0x5C gives page 0x1C.
constexpr PageField kPageFields[] = {
    {PtProtocol::Scsi, ptcmd::kInquiry, 2, 0xFF, 1, 0x01},
    {PtProtocol::Scsi, ptcmd::kModeSense6, 2, 0x3F, 0, 0},
    {PtProtocol::Scsi, ptcmd::kReceiveDiagnosticResults, 2, 0xFF, 1, 0x01},
    {PtProtocol::Scsi, ptcmd::kLogSense, 2, 0x3F, 0, 0},
    {PtProtocol::Scsi, ptcmd::kModeSense10, 2, 0x3F, 0, 0},
    {PtProtocol::Scsi, ptcmd::kAtaPassThrough12, 9, 0xFF, 0, 0},
    {PtProtocol::Ata, ptcmd::kAtaSmart, 3, 0xFF, 0, 0},
};

// A function-local static is built on first use, so registrations in other files can run before
// this file's own statics exist.
std::map<PtKey, FwPassThroughHandler>& builtIns() {
    static std::map<PtKey, FwPassThroughHandler> table;
    return table;
}

// Enclosures are addressed like drives, by device id: a physical target that
// names an enclosure goes to the enclosure's handlers.
PtTarget physicalTarget(const ControllerModel& c, uint8_t targetId) {
    // An enclosure wins over a drive with the same id. An id that names nothing also counts as a
    // drive; whether it exists is checked later.
    for (const EnclosureModel& e : c.enclosures)
        if (e.id == targetId) return PtTarget::Enclosure;
    return PtTarget::Drive;
}

template <typename T, typename Key>
const T* byKey(const std::vector<T>& list, Key T::*key, uint8_t id) {
    // The first match wins. The pointer leads into the vector and holds only until the list
    // changes.
    for (const T& e : list)
        if (e.*key == id) return &e;
    return nullptr;
}

// Asked only after no handler was found, so a handler that does run must check for its device
// itself.
bool deviceExists(const FwPassThrough& r, PtTarget target) {
    switch (target) {
        case PtTarget::Drive: return SimPassThrough::drive(r) != nullptr;
        case PtTarget::Enclosure: return SimPassThrough::enclosure(r) != nullptr;
        case PtTarget::VirtualDrive: return SimPassThrough::virtualDrive(r) != nullptr;
    }
    return false;
}

bool sameCommand(const PtKey& a, const PtKey& b) {
    return a.target == b.target && a.protocol == b.protocol && a.opcode == b.opcode;
}

// Whether any handler answers some page of the key's command on the host.
bool commandKnown(const PtKey& key, const PtOverrides* overrides) {
    // Keys order by their members as declared, page last, so a command's pages are adjacent and
    // page 0 is the lowest place to start.
    const PtKey first{key.target, key.protocol, key.opcode, 0};
    if (overrides != nullptr) {
        for (auto it = overrides->entries().lower_bound(first);
             it != overrides->entries().end() && sameCommand(it->first, key); ++it)
            if (it->second != nullptr) return true;
    }
    // Goes through findHandler so that a built-in handler removed by a null override doesn't make
    // its command known.
    for (auto it = builtIns().lower_bound(first); it != builtIns().end() && sameCommand(it->first, key); ++it)
        if (SimPassThrough::findHandler(it->first, overrides) != nullptr) return true;
    return false;
}

}  // namespace

void SimPassThrough::registerBuiltIn(const PtKey& key, FwPassThroughHandler handler) {
    // emplace keeps an existing entry and reports false, which is how a duplicate key is noticed.
    if (handler == nullptr || !builtIns().emplace(key, handler).second) {
        std::fprintf(
            stderr,
            "simulated pass-through: command 0x%02X page 0x%03X registered twice or without a handler\n",
            key.opcode, key.page);
        std::abort();
    }
}

FwPassThroughHandler SimPassThrough::findHandler(const PtKey& key, const PtOverrides* overrides) {
    if (overrides != nullptr) {
        auto it = overrides->entries().find(key);
        // A null entry ends the search too, which hides the built-in handler of that key. dispatch
        // may still find one under kPtAnyPage.
        if (it != overrides->entries().end()) return it->second;
    }
    auto it = builtIns().find(key);
    return it == builtIns().end() ? nullptr : it->second;
}

PtKey SimPassThrough::keyOf(const FwPassThrough& r) {
    const bool ata = r.frameCommand == kFrameStp;
    PtKey key{PtTarget::Drive, ata ? PtProtocol::Ata : PtProtocol::Scsi, 0, kPtNoPage};
    if (r.frameCommand == kFrameLdScsi) key.target = PtTarget::VirtualDrive;
    else if (!ata) key.target = physicalTarget(r.controller, r.targetId);
    // The FIS is always whole; a CDB is as long as the frame says.
    const uint8_t length = ata ? static_cast<uint8_t>(frame::kFisSize) : r.cdbLength;
    const uint8_t opcodeByte = ata ? 2 : 0;
    // Too short to hold an opcode: the key keeps opcode 0 and no page.
    if (length <= opcodeByte) return key;
    key.opcode = r.cdb[opcodeByte];
    for (const PageField& p : kPageFields) {
        // A page byte beyond the CDB's end is not read. Flag bytes precede their page bytes, so
        // this check covers them as well.
        if (p.protocol != key.protocol || p.opcode != key.opcode || length <= p.byte) continue;
        if (p.flag == 0 || (r.cdb[p.flagByte] & p.flag) != 0) key.page = r.cdb[p.byte] & p.mask;
    }
    return key;
}

uint8_t SimPassThrough::dispatch(FwPassThrough& r, const PtOverrides* overrides) {
    const PtKey key = keyOf(r);
    FwPassThroughHandler handler = findHandler(key, overrides);
    if (handler == nullptr)
        handler = findHandler(PtKey{key.target, key.protocol, key.opcode, kPtAnyPage}, overrides);
    if (handler != nullptr) return handler(r);
    if (!deviceExists(r, key.target)) return kFwNoDevice;
    using namespace ptsense;
    return checkCondition(r, kIllegalRequest,
                          commandKnown(key, overrides) ? kInvalidFieldInCdb : kInvalidOpcode);
}

const DriveModel* SimPassThrough::drive(const FwPassThrough& r) {
    // keyOf files every SATA frame under Drive, even when its id names an enclosure; such a
    // request finds no drive here.
    if (r.frameCommand == kFrameLdScsi || physicalTarget(r.controller, r.targetId) != PtTarget::Drive)
        return nullptr;
    const DriveModel* d = byKey(r.controller.drives, &DriveModel::id, r.targetId);
    return d != nullptr && FwDevices::present(*d) ? d : nullptr;
}

const EnclosureModel* SimPassThrough::enclosure(const FwPassThrough& r) {
    if (r.frameCommand != kFramePdScsi) return nullptr;
    return byKey(r.controller.enclosures, &EnclosureModel::id, r.targetId);
}

const VirtualDriveModel* SimPassThrough::virtualDrive(const FwPassThrough& r) {
    if (r.frameCommand != kFrameLdScsi) return nullptr;
    return byKey(r.controller.virtualDrives, &VirtualDriveModel::target, r.targetId);
}

uint8_t SimPassThrough::checkCondition(FwPassThrough& r, uint8_t senseKey, uint8_t asc, uint8_t ascq) {
    using namespace ptsense;
    // Clears just the 18 bytes of fixed-format sense, not the whole 32-byte area.
    std::memset(r.sense, 0, kLength);
    r.sense[0] = 0x70;  // current error, fixed format
    r.sense[2] = senseKey;
    // Counts the bytes after byte 7: 18 - 8 = 10.
    r.sense[7] = kLength - 8;  // additional sense length
    r.sense[12] = asc;
    r.sense[13] = ascq;
    // The caller needs both: the SCSI status in the request and kFwScsiError as the firmware's
    // status.
    r.scsiStatus = kScsiCheckCondition;
    return kFwScsiError;
}

}  // namespace sim
