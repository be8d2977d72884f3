// What the simulated virtual drives answer through the SCSI pass-through:
// INQUIRY with the list of VPD pages and the device identification page, and
// READ (10), which finds every block as it was after initialization: zeros.
#include "core/ByteOrder.h"
#include "sim/passthrough/PtCommon.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {

namespace {

using pt::onVirtualDrive;

constexpr uint32_t kBlockSize = 512;

uint8_t inquiry(FwPassThrough& r, const VirtualDriveModel&) {
    return pt::standardInquiry(r, ptid::virtualDriveInquiry(r.controller));
}

uint8_t vpdPages(FwPassThrough& r, const VirtualDriveModel&) {
    return pt::supportedVpdPages(r, pt::kDiskDevice, {0x00, 0x83});
}

uint8_t vpdIdentification(FwPassThrough& r, const VirtualDriveModel& v) {
    return pt::reply(r, ptid::virtualDriveIdentification(r.controller, v), pt::allocation6(r));
}

uint8_t read10(FwPassThrough& r, const VirtualDriveModel& v) {
    const uint64_t lba = getBe32(r.cdb + 2);
    const uint64_t blocks = getBe16(r.cdb + 7);
    if (lba + blocks > v.blocks)
        return SimPassThrough::checkCondition(r, ptsense::kIllegalRequest, ptsense::kLbaOutOfRange);
    return pt::reply(r, {}, static_cast<uint32_t>(blocks * kBlockSize));
}

using namespace ptcmd;
constexpr PtTarget kVd = PtTarget::VirtualDrive;
constexpr PtProtocol kScsi = PtProtocol::Scsi;
const PtRegistration kRegistrations[] = {
    {{kVd, kScsi, kInquiry}, onVirtualDrive<inquiry>},
    {{kVd, kScsi, kInquiry, 0x00}, onVirtualDrive<vpdPages>},
    {{kVd, kScsi, kInquiry, 0x83}, onVirtualDrive<vpdIdentification>},
    {{kVd, kScsi, kRead10}, onVirtualDrive<read10>},
};

}  // namespace

}  // namespace sim
