// The logical-drive list (always its whole 1032 bytes: a header and room for
// 64 entries) and the target-id list of a query type.
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kLdListLength = 1032;
constexpr uint32_t kLdCount = 0;
constexpr uint32_t kLdEntries = 8;
constexpr uint32_t kLdEntrySize = 16;
constexpr uint32_t kLdRoom = 64;
static_assert(kLdEntries + kLdEntrySize * kLdRoom == kLdListLength);
constexpr uint32_t kLdTargetId = 0;
constexpr uint32_t kLdSequence = 2;  // u16
constexpr uint32_t kLdState = 4;
constexpr uint32_t kLdBlocks = 8;  // u64

// Virtual-drive state codes, in the order of VdState.
constexpr uint8_t kVdStateCodes[] = {3, 1, 2, 0};

constexpr uint32_t kIdsSize = 0;
constexpr uint32_t kIdsCount = 4;
constexpr uint32_t kIds = 11;

// Query type 1: the target ids the controller's virtual drives hold; type 2:
// those its snapshot views hold. The firmware knows no other type.
constexpr uint8_t kQueryTargetsInUse = 1;
constexpr uint8_t kQueryViewTargets = 2;

uint8_t readLdList(FwRequest& r) {
    const auto& vds = r.controller.virtualDrives;
    std::vector<uint8_t> list(kLdListLength);
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(vds.size(), kLdRoom));
    putLe32(list.data() + kLdCount, count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* e = list.data() + kLdEntries + kLdEntrySize * i;
        e[kLdTargetId] = static_cast<uint8_t>(vds[i].target);
        putLe16(e + kLdSequence, vds[i].sequence);
        e[kLdState] = vds[i].state < std::size(kVdStateCodes) ? kVdStateCodes[vds[i].state] : 0;
        putLe64(e + kLdBlocks, vds[i].blocks);
    }
    return answerWith(r, list);
}

uint8_t readTargetIds(FwRequest& r) {
    const uint8_t query = static_cast<uint8_t>(r.mbox[0]);
    if (query != kQueryTargetsInUse && query != kQueryViewTargets) return kFwInvalidArgs;
    std::vector<uint8_t> targets;
    if (query == kQueryTargetsInUse)
        for (const VirtualDriveModel& v : r.controller.virtualDrives)
            targets.push_back(static_cast<uint8_t>(v.target));
    else
        for (const SnapshotViewModel& v : r.controller.views)
            targets.push_back(static_cast<uint8_t>(v.target));
    std::vector<uint8_t> list(kIds + targets.size());
    putLe32(list.data() + kIdsSize, static_cast<uint32_t>(list.size()));
    putLe32(list.data() + kIdsCount, static_cast<uint32_t>(targets.size()));
    std::copy(targets.begin(), targets.end(), list.begin() + kIds);
    return answerWith(r, list);
}

const FwRegistration registrations[] = {
    {kDcmdLdGetList, readLdList},
    {kDcmdLdQueryTargetIds, readTargetIds},
};

}  // namespace
}  // namespace sim
