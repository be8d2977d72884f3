// Configuration changes: drives spun up, the configuration cleared, one
// virtual drive deleted, and a new virtual drive added on fresh drives or in
// the free space of a disk group. An addition composes a configuration image
// of its own (the arrays it uses and one logical drive) from the planner and
// sends it whole; the firmware checks it against what it has.
//
// The operating system hears of virtual drives that come and go: before a
// clear or a delete, after an addition. When it cannot be told, the change
// stands and the caller learns it from kOsUpdateFailed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/WinExpLd.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/CbxData.h"
#include "raid/CbxLevelRules.h"
#include "raid/CbxListFormats.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RmDataCbx.h"
#include "raid/RaidElementFactory.h"
#include "raid/UnConfiguredVd.h"
#include "raid/VdDataCbx.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// Bit number, not a mask: the word is shifted right by 9 and the lowest bit tested, so a word of
// 0x200 passes and 0x100 does not.
constexpr uint32_t kPdSpinUpBit = 9;      // of the drive operations word
constexpr uint8_t kMemoryPresent = 0x10;  // of the hardware-present byte
constexpr uint8_t kForce = 1;
constexpr uint8_t kSpannedSecondary = 3;

// What the OS is told around a change.
constexpr uint32_t kOsAdded = 0;
constexpr uint32_t kOsDeleting = 1;
constexpr uint32_t kOsClearing = 3;

using namespace cbxlevel;

// Images and lists released through vxFree need this deleter, since the default one of unique_ptr
// would call delete on them.
struct FreeBlock {
    void operator()(uint8_t* p) const { vxFree(p); }
};
using Block = std::unique_ptr<uint8_t, FreeBlock>;

// Returns nonzero when the operating system could not be told. Callers turn that into
// kOsUpdateFailed only after the firmware command itself has succeeded.
uint32_t tellOs(Controller* controller, uint32_t targetId, uint32_t mode) {
    return WinExpLd::getInstance(0)->exposeLds(controller, targetId, mode);
}

}  // namespace

// Works in two stages: collect the ids of the drives to spin up, then send them. A batch the
// firmware did not accept stays in pendingSpinUpIds_, and the next call sends that same batch
// again without looking at lists or writing count. A controller without the spin-up operation
// returns 0 with nothing sent and count untouched.
uint32_t RmDataCbx::spinUpDrives(ArrayList<ArrayList<PhysicalDevice*>*>* lists, uint32_t* result,
                                 uint32_t* count) {
    if (pendingSpinUps_ == 0) {
        uint8_t* info = nullptr;
        uint32_t status = readAllocated(kDcmdCtrlGetInfo, 0, cbxctrlinfo::kLength, &info);
        if (status != 0) return status;
        const uint32_t pdOps = getLe32(info + cbxctrlinfo::kPdOperations);
        vxFree(info);
        if ((pdOps >> kPdSpinUpBit & 1) == 0) return 0;
        if (lists == nullptr) return kFailed;
        // Collected aside: a drive that cannot be asked leaves nothing pending.
        uint16_t ids[kSpinUpCapacity];
        uint32_t n = 0;
        for (uint8_t l = 0; l < lists->getCount(); ++l) {
            ArrayList<PhysicalDevice*>* list = lists->get(l);
            if (list == nullptr) return kFailed;
            // The capacity test guards ids, which is filled across all the lists together. Once it
            // is full the remaining drives are passed over without an error, so one call handles
            // at most kSpinUpCapacity drives.
            for (uint8_t d = 0; d < list->getCount() && n < kSpinUpCapacity; ++d) {
                PhysicalDevice* pd = list->get(d);
                if (pd == nullptr) return kFailed;
                uint16_t power = 0;
                status = pd->getPowerState(&power);
                if (status != 0) return status;
                // A power state of 0 means the drive needs no spin-up here; every other value puts
                // it in the batch.
                if (power == 0) continue;
                status = pd->getDeviceId(&ids[n]);
                if (status != 0) return status;
                ++n;
            }
        }
        // Reported before the send, so the caller gets the number collected even if the command
        // then fails. It is 0 when no drive qualified, and in that case no command goes out.
        if (count != nullptr) *count = n;
        if (n == 0) return 0;
        std::copy(ids, ids + n, pendingSpinUpIds_);
        pendingSpinUps_ = n;
    }
    // Takes the firmware's answer when the caller passed no result pointer, so the call below has
    // somewhere to write.
    uint32_t answered = 0;
    const uint32_t status =
        data_->spinUpDrives(pendingSpinUps_, pendingSpinUpIds_, result != nullptr ? result : &answered);
    // The batch is forgotten only on success. Clearing it on failure as well would lose the ids
    // that the next call is meant to send again.
    if (status == 0) {
        std::fill(pendingSpinUpIds_, pendingSpinUpIds_ + kSpinUpCapacity, 0);
        pendingSpinUps_ = 0;
    }
    return status;
}

// The two uses of force differ: any nonzero value lets the operating system be told despite cached
// drives, while the command carries the force flag only for exactly 1. With force 2 and associated
// drives, the system is told and the command goes out with 0.
uint32_t RmDataCbx::clearConfig(uint8_t force) {
    uint8_t* list = nullptr;
    getCacheAssociationList(&list, 0);
    const bool associated = list != nullptr && getLe32(list + cbxtargetids::kCount) != 0;
    vxFree(list);
    // Cached drives stay with the operating system unless the clear is forced.
    uint32_t os = 0;
    // The answer is only remembered, because a system that cannot be told does not stop the clear.
    // When this step is skipped os stays 0, so the caller gets plain success and is not warned
    // that the system was left out.
    if (!associated || force != 0) os = tellOs(getController(), 0, kOsClearing);
    const uint32_t status = sendDcmd(kDcmdCfgClear, force == kForce ? kForce : 0, nullptr, 0);
    if (status != 0) return status;
    return os != 0 ? kOsUpdateFailed : 0;
}

// Finds the drive by target id in the firmware's own list, tells the operating system unless asked
// not to, then sends the delete with the reference from that list entry. A target id that is not
// in the list gives kFailed before anything has been told or sent.
uint32_t RmDataCbx::deleteVirtualDisk(VdId* vdId, uint8_t skipOsUpdate, uint8_t option) {
    if (vdId == nullptr || getController() == nullptr) return kFailed;
    const uint16_t target = vdId->getTargetId();
    uint8_t* list = nullptr;
    uint32_t status = data_->getLdList(&list);
    if (status != 0) return status;
    const uint8_t* entry = nullptr;
    for (uint32_t i = 0; i < cbxldlist::entryCount(list) && entry == nullptr; ++i)
        if (cbxldlist::entry(list, i)[cbxldlist::kTargetId] == target) entry = cbxldlist::entry(list, i);
    if (entry == nullptr) return kFailed;
    uint32_t os = 0;
    // Told only after the entry has been found, so an unknown id never makes the system drop a
    // disk. A failure here is kept in os and does not hold back the delete.
    if (skipOsUpdate == 0) os = tellOs(getController(), target, kOsDeleting);
    // The reference carries the sequence number: the firmware refuses a
    // drive that has changed since the list was read.
    DcmdCbxDpParams params(kDcmdLdDelete, getLe32(entry), option, 0, nullptr, 0, 0, 0);
    status = getController()->execute(&params);
    // A firmware error takes precedence over a failed notification; kOsUpdateFailed therefore
    // means that the drive is gone and only the operating system is behind.
    if (status != 0) return status;
    return os != 0 ? kOsUpdateFailed : 0;
}

// Folds four separate planner policies into the single cache byte of the logical-drive record. For
// example, with cache memory, read 1, write 0, io 1 and badBbu 0 give read-ahead, adaptive
// read-ahead and write-back. The same choices without memory give only the two read-ahead bits.
// Nothing is written to out on failure.
uint32_t RmDataCbx::composeCachePolicy(UnConfiguredVd* planner, uint8_t* out) {
    if (planner == nullptr || out == nullptr) return kFailed;
    uint8_t* info = nullptr;
    bool memory = false;
    // A controller that cannot be asked is treated as having no cache memory; the composition goes
    // on with the more careful policy instead of failing.
    if (readAllocated(kDcmdCtrlGetInfo, 0, cbxctrlinfo::kLength, &info) == 0)
        memory = (info[cbxctrlinfo::kHardwarePresent] & kMemoryPresent) != 0;
    vxFree(info);
    uint8_t read = 0;
    uint8_t write = 0;
    uint8_t io = 0;
    uint8_t badBbu = 0;
    uint32_t status = planner->getReadPolicy(&read);
    if (status == 0) status = planner->getWritePolicy(&write);
    if (status == 0) status = planner->getIoPolicy(&io);
    // The bad-battery policy matters only with cache memory, so it is not asked for otherwise and
    // cannot fail the call then.
    if (status == 0 && memory) status = planner->getBadBbuPolicy(&badBbu);
    if (status != 0) return status;
    uint8_t p = read == 0   ? cbxcache::kReadAhead
                : read == 1 ? cbxcache::kReadAhead | cbxcache::kAdaptiveReadAhead
                            : 0;
    // Without cache memory there is nothing to cache in, unless the user
    // asked for write back whatever the controller has.
    if (write == 0) p = memory ? p | cbxcache::kWriteBack : p & ~cbxcache::kWriteBack;
    else if (write == 1) p &= ~cbxcache::kWriteBack;
    else if (write == 3) p |= cbxcache::kWriteBack | cbxcache::kWriteBackWithBadBattery;
    // Cached io follows the same pattern as write policy 0 and 1: value 0 leaves it to the
    // presence of memory, value 1 turns it off, and other values leave the bit clear.
    if (io == 0) p = memory ? p | cbxcache::kCachedIo : p & ~cbxcache::kCachedIo;
    else if (io == 1) p &= ~cbxcache::kCachedIo;
    if (memory) {
        // Runs after the write policy because it can override the bit set there. An explicit 1
        // sets it, a 0 combined with write policy 3 keeps it set, and a 0 with another write
        // policy clears it. Other values leave the byte as it is.
        if (badBbu == 1 || (badBbu == 0 && write == 3)) p |= cbxcache::kWriteBackWithBadBattery;
        else if (badBbu == 0) p &= ~cbxcache::kWriteBackWithBadBattery;
    }
    *out = p;
    return 0;
}

// An id that cannot be cleared of other uses counts as taken.
bool RmDataCbx::isTargetIdTaken(uint8_t targetId) {
    // Every failed query in this method answers true. Skipping a free id costs little, while
    // handing out one in use would clash with another volume.
    RaidManager* manager = RaidManager::getInstance(getController());
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) return true;
    uint8_t snapshots = 0;
    uint8_t quickstack = 0;
    if (adapter->getSnapshotSupported(&snapshots) != 0 || adapter->getQuickstackSupported(&quickstack) != 0)
        return true;
    // Without snapshots or quickstack the ids in the configuration are the whole story, and
    // chooseTargetId has already checked those, so the list query is spared.
    if (snapshots == 0 && quickstack == 0) return false;
    uint8_t* list = nullptr;
    if (getLdListQuery(&list) != 0 || list == nullptr) return true;
    Block owned(list);
    // The count comes from the controller's answer; the clamp to kMaxIds keeps the loop within the
    // id table of the list.
    const uint32_t count = std::min(getLe32(list + cbxtargetids::kCount), cbxtargetids::kMaxIds);
    for (uint32_t i = 0; i < count; ++i)
        if (list[cbxtargetids::kIds + i] == targetId) return true;
    return false;
}

// Picks the lowest id below the adapter's limit that neither the configuration nor isTargetIdTaken
// claims. With a limit of 64 and ids 0, 1 and 3 in use, it picks 2. As a side effect the planner
// receives a new VdId, and nothing here takes that back if a later step of the composition fails.
uint32_t RmDataCbx::chooseTargetId(UnConfiguredVd* planner, uint8_t* out) {
    RaidManager* manager = RaidManager::getInstance(getController());
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    uint8_t maxVds = 0;
    uint32_t status = adapter->getMaxVdCount(&maxVds);
    if (status != 0) return status;
    uint8_t* config = nullptr;
    uint32_t length = 0;
    status = data_->getConfig(&config, 0, &length);
    if (status != 0) return status;
    // Sized for every value of a one-byte target id, so the id of a record can index it directly.
    // The search stays inside it too, because maxVds is at most 255.
    bool used[256] = {};
    const cbxcfg::Counts counts = cbxcfg::counts(config, length);
    for (uint32_t i = 0; i < counts.lds; ++i) used[cbxcfg::ldRecord(config, i)[cbxldrec::kTargetId]] = true;
    uint32_t target = 0;
    while (target < maxVds && (used[target] || isTargetIdTaken(static_cast<uint8_t>(target)))) ++target;
    // The search stops at the limit when all ids are taken, and the addition fails before the
    // planner has been changed.
    if (target >= maxVds) return kFailed;
    uint8_t vdCount = 0;
    status = getVdCount(&vdCount);
    if (status != 0) return status;
    VdIdCbx* id = vxNew<VdIdCbx>(vdCount, static_cast<uint16_t>(target), VdIdCbx::kNoSeqNum);
    if (id == nullptr) return kFailed;
    // The planner owns the id once setVdId succeeds; after a failure it still belongs to this
    // method and is deleted here.
    if (planner->setVdId(id) != 0) {
        delete id;
        return kFailed;
    }
    *out = static_cast<uint8_t>(target);
    return 0;
}

// Fills the part of the logical-drive record that both compositions share. The secondary level,
// the create flags and the span records are left to the caller. perSpan is needed for the level
// bytes as well as for the drive count, so it must be the final number of drives in a span.
uint32_t RmDataCbx::putCommonLdFields(UnConfiguredVd* planner, uint8_t* ld, uint8_t targetId, uint8_t perSpan,
                                      uint8_t spans) {
    uint8_t code = 0;
    uint8_t cache = 0;
    uint8_t diskCache = 0;
    uint8_t encryption = 0;
    uint8_t stripe = 0;
    const char* name = nullptr;
    uint32_t status = planner->getRaidLevel(&code);
    if (status == 0) status = composeCachePolicy(planner, &cache);
    if (status == 0) status = planner->getDiskCachePolicy(&diskCache);
    if (status == 0) status = planner->getEncryptionType(&encryption);
    if (status == 0) status = planner->getStripeSize(&stripe);
    if (status == 0) status = planner->getName(&name);
    if (status != 0) return status;
    if (name == nullptr ||
        !levelBytes(code, perSpan, &ld[cbxldrec::kPrimaryLevel], &ld[cbxldrec::kLevelQualifier]))
        return kFailed;
    ld[cbxldrec::kTargetId] = targetId;
    putLe16(ld + cbxldrec::kSequence, 0);
    ld[cbxldrec::kAccess] = 0;
    ld[cbxldrec::kDefaultCache] = cache;
    ld[cbxldrec::kCurrentCache] = cache;
    ld[cbxldrec::kDiskCache] = diskCache;
    // Copies at most kNameSize - 1 characters and cuts a longer name, leaving the last byte of the
    // field alone. The loop writes no terminator itself.
    for (uint32_t i = 0; i + 1 < cbxldrec::kNameSize && name[i] != '\0'; ++i)
        ld[cbxldrec::kName + i] = name[i];
    ld[cbxldrec::kState] = cbxldrec::kStateOptimal;
    ld[cbxldrec::kInitState] = 0;
    ld[cbxldrec::kDrivesPerSpan] = perSpan;
    ld[cbxldrec::kSpanDepth] = spans;
    ld[cbxldrec::kEncryption] = encryption;
    ld[cbxldrec::kStripeExponent] = stripe;
    return 0;
}

// Builds an image with every array of the planner's disk group and one logical drive that has a
// span on each of them. Once the image is allocated it belongs to the caller even when a later
// step fails, so the caller must free it whatever the status; addComposed does.
uint32_t RmDataCbx::composeVdOnFreeSpace(UnConfiguredVd* planner, uint8_t** image) {
    auto* plan = dynamic_cast<UnCfgdVdOnFreeSpOnPd*>(planner);
    if (plan == nullptr || image == nullptr || plan->getDiskGroup() == nullptr) return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = plan->getDiskGroup()->getArrayList(&arrays);
    if (status != 0) return status;
    if (arrays == nullptr || arrays->getCount() == 0) return kFailed;
    const uint32_t count = arrays->getCount();
    // A logical drive spans at most kMaxSpans arrays of kMaxMembers drives.
    if (count > cbxldrec::kMaxSpans) return kFailed;
    // All arrays are checked before the image is allocated, so the loops below can write member
    // slots without testing the bounds again.
    for (uint32_t k = 0; k < count; ++k) {
        ArrayList<PhysicalDevice*>* members = nullptr;
        if (arrays->get(k) == nullptr) return kFailed;
        status = arrays->get(k)->getPdList(&members);
        if (status != 0) return status;
        if (members == nullptr || members->getCount() == 0 || members->getCount() > cbxarray::kMaxMembers)
            return kFailed;
    }
    *image = CbxData::newImage(count);
    if (*image == nullptr) return kFailed;
    uint8_t* config = nullptr;
    uint32_t configLength = 0;
    for (uint32_t k = 0; k < count; ++k) {
        Array* array = arrays->get(k);
        uint8_t* record = cbxcfg::arrayRecord(*image, k);
        uint16_t ref = 0;
        status = array->getArrayRef(&ref);
        if (status != 0) return status;
        ArrayList<VirtualDisk*>* vds = nullptr;
        uint8_t state = 0;
        // The first virtual drive stands for the whole array: its state decides which of the two
        // sources below fills the record. A failed or empty drive list is no error and leaves
        // state at 0.
        if (array->getVdList(&vds) == 0 && vds != nullptr && vds->getCount() != 0 && vds->get(0) != nullptr)
            status = vds->get(0)->getState(&state);
        if (status != 0) return status;
        if (state == cbxldrec::kStateOptimal) {
            // The array as the objects know it: its members' current state.
            ArrayList<PhysicalDevice*>* members = nullptr;
            uint64_t size = 0;
            status = array->getSize(&size);
            if (status == 0) status = array->getPdList(&members);
            if (status != 0) return status;
            putLe64(record + cbxarray::kBlocks, size);
            record[cbxarray::kDriveCount] = members->getCount();
            putLe16(record + cbxarray::kArrayRef, ref);
            for (uint8_t m = 0; m < members->getCount(); ++m) {
                uint16_t id = 0;
                uint16_t sequence = 0;
                uint16_t fwState = 0;
                PhysicalDevice* pd = members->get(m);
                if (pd == nullptr) return kFailed;
                status = pd->getDeviceId(&id);
                if (status == 0) status = pd->getSequenceNumber(&sequence);
                if (status == 0) status = pd->getFwState(&fwState);
                if (status != 0) return status;
                uint8_t* slot = cbxarray::member(record, m);
                putLe16(slot + cbxarray::kMemberDeviceId, id);
                putLe16(slot + cbxarray::kMemberSequence, sequence);
                putLe16(slot + cbxarray::kMemberState, fwState);
            }
            continue;
        }
        // Otherwise the firmware's own record of the array, as it was read.
        if (config == nullptr) {
            // Read at most once, and only if some array needs it; later arrays reuse the same
            // configuration.
            status = data_->getConfig(&config, 0, &configLength);
            if (status != 0) return status;
        }
        const cbxcfg::Counts counts = cbxcfg::counts(config, configLength);
        const uint8_t* found = nullptr;
        for (uint32_t a = 0; a < counts.arrays && found == nullptr; ++a)
            if (getLe16(cbxcfg::arrayRecord(config, a) + cbxarray::kArrayRef) == ref)
                found = cbxcfg::arrayRecord(config, a);
        if (found == nullptr) return kFailed;
        // Copies the whole record, including drive count, reference and member slots, so the code
        // below can read those fields whichever way the record was filled.
        std::memcpy(record, found, cbxcfg::kArraySize);
    }
    uint8_t target = 0;
    status = chooseTargetId(planner, &target);
    if (status != 0) return status;
    uint8_t* ld = cbxcfg::ldRecord(*image, 0);
    // Read back from the finished record of the first array, which is why the arrays must be
    // composed before the logical drive.
    const uint8_t perSpan = cbxcfg::arrayRecord(*image, 0)[cbxarray::kDriveCount];
    status = putCommonLdFields(planner, ld, target, perSpan, static_cast<uint8_t>(count));
    uint8_t code = 0;
    uint8_t byte26 = 0;
    uint8_t flags = 0;
    uint64_t size = 0;
    if (status == 0) status = planner->getRaidLevel(&code);
    if (status == 0) status = planner->getRecordByte26(&byte26);
    if (status == 0) status = planner->getCreateFlags(&flags);
    if (status == 0) status = planner->getSize(&size);
    if (status != 0) return status;
    ld[cbxldrec::kSecondaryLevel] = 0;
    ld[cbxldrec::kRecordByte26] = byte26;
    ld[cbxldrec::kCreateFlags] = flags;
    const ArraySpaceInfo* segment = plan->getFreeSpace();
    if (segment == nullptr) return kFailed;
    // Each array carries an equal part, and integer division drops the remainder: 1001 blocks over
    // 2 arrays give 500 each. perDriveExtent then turns the part into blocks per drive.
    const uint64_t share = size / count;
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* record = cbxcfg::arrayRecord(*image, k);
        uint64_t extent = 0;
        if (!perDriveExtent(code, share, record[cbxarray::kDriveCount], &extent)) return kFailed;
        uint8_t* span = cbxldrec::span(ld, k);
        // One free segment describes the whole disk group, so each span starts at the same block
        // of its own array.
        putLe64(span + cbxspan::kStartBlock, segment->getStartBlock());
        putLe64(span + cbxspan::kBlocks, extent);
        putLe16(span + cbxspan::kArrayRef, getLe16(record + cbxarray::kArrayRef));
    }
    return 0;
}

// Makes one new array for each span list of the planner and one logical drive across them. As with
// the free-space composition, the allocated image is the caller's to free even after a failure.
uint32_t RmDataCbx::composeVdOnFreshPds(UnConfiguredVd* planner, uint8_t** image) {
    auto* plan = dynamic_cast<UnCfgdVdOnFreshPd*>(planner);
    if (plan == nullptr || image == nullptr) return kFailed;
    RaidManager* manager = RaidManager::getInstance(getController());
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    uint8_t srl3 = 0;
    uint8_t slicing = 0;
    uint32_t status = adapter->getSrl3Supported(&srl3);
    if (status == 0) status = adapter->getSpanSlicingSupported(&slicing);
    if (status != 0) return status;
    // An adapter that reports both features is refused before anything is allocated or read.
    if (srl3 != 0 && slicing != 0) return kFailed;
    ArrayList<ArrayList<PhysicalDevice*>*>* spans = *plan->getSpanListRef();
    if (spans == nullptr || spans->getCount() == 0) return kFailed;
    const uint32_t count = spans->getCount();
    // A logical drive has at most kMaxSpans spans of kMaxMembers drives.
    if (count > cbxldrec::kMaxSpans) return kFailed;
    for (uint32_t k = 0; k < count; ++k)
        if (spans->get(k) == nullptr || spans->get(k)->getCount() == 0 ||
            spans->get(k)->getCount() > cbxarray::kMaxMembers)
            return kFailed;
    *image = CbxData::newImage(count);
    if (*image == nullptr) return kFailed;
    uint8_t* config = nullptr;
    uint32_t configLength = 0;
    status = data_->getConfig(&config, 0, &configLength);
    if (status != 0) return status;
    // New arrays are numbered after the existing ones, past any number that
    // one of them already has.
    const cbxcfg::Counts counts = cbxcfg::counts(config, configLength);
    // One flag for each possible 16-bit reference, so a reference read from the image is always a
    // valid index.
    std::vector<bool> refUsed(0x10000, false);
    for (uint32_t a = 0; a < counts.arrays; ++a)
        refUsed[getLe16(cbxcfg::arrayRecord(config, a) + cbxarray::kArrayRef)] = true;
    uint16_t refs[cbxldrec::kMaxSpans] = {};
    // Starting at the array count usually hits a free number at once. With existing references 0,
    // 1 and 3 the count is 3; 3 is taken, so two new arrays get 4 and 5. The step after each
    // assignment keeps new arrays from sharing a number, and running past 0xFFFF fails the
    // composition.
    uint32_t next = getLe16(config + cbxcfg::kArrayCount);
    for (uint32_t k = 0; k < count; ++k, ++next) {
        while (next < refUsed.size() && refUsed[next]) ++next;
        if (next >= refUsed.size()) return kFailed;
        refs[k] = static_cast<uint16_t>(next);
    }
    uint64_t spanMin[cbxldrec::kMaxSpans] = {};
    uint64_t smallest = UINT64_MAX;
    for (uint32_t k = 0; k < count; ++k) {
        status = plan->getSpanMinSize(spans->get(k), &spanMin[k]);
        if (status != 0) return status;
        smallest = std::min(smallest, spanMin[k]);
    }
    uint8_t* info = nullptr;
    status = readAllocated(kDcmdCtrlGetInfo, 0, cbxctrlinfo::kLength, &info);
    vxFree(info);
    if (status != 0) return status;
    uint64_t mask = 0;
    status = planner->getStripeMask(&mask);
    if (status != 0) return status;
    for (uint32_t k = 0; k < count; ++k) {
        ArrayList<PhysicalDevice*>* drives = spans->get(k);
        uint8_t* record = cbxcfg::arrayRecord(*image, k);
        // With srl3 each array keeps the size its own drives allow; otherwise all are cut to the
        // smallest. If the mask clears the low 7 bits, minimum sizes of 1000 and 800 become 896
        // and 768 with srl3, and 768 for both without it.
        putLe64(record + cbxarray::kBlocks, (srl3 != 0 ? spanMin[k] : smallest) & mask);
        record[cbxarray::kDriveCount] = drives->getCount();
        putLe16(record + cbxarray::kArrayRef, refs[k]);
        for (uint8_t m = 0; m < drives->getCount(); ++m) {
            uint16_t id = 0;
            uint16_t sequence = 0;
            PhysicalDevice* pd = drives->get(m);
            if (pd == nullptr) return kFailed;
            status = pd->getDeviceId(&id);
            if (status == 0) status = pd->getSequenceNumber(&sequence);
            if (status != 0) return status;
            uint8_t* slot = cbxarray::member(record, m);
            putLe16(slot + cbxarray::kMemberDeviceId, id);
            putLe16(slot + cbxarray::kMemberSequence, sequence);
            // Fresh drives are written as online whatever state they report now, since this record
            // describes them as members of the new array.
            putLe16(slot + cbxarray::kMemberState, cbxpdinfo::kStateOnline);
        }
    }
    uint8_t target = 0;
    status = chooseTargetId(planner, &target);
    if (status != 0) return status;
    uint8_t* ld = cbxcfg::ldRecord(*image, 0);
    status = putCommonLdFields(planner, ld, target, spans->get(0)->getCount(), static_cast<uint8_t>(count));
    uint8_t code = 0;
    uint8_t ssd = 0;
    uint64_t size = 0;
    uint64_t max = 0;
    if (status == 0) status = planner->getRaidLevel(&code);
    if (status == 0) status = planner->getSsdCacheVolume(&ssd);
    if (status == 0) status = planner->getSize(&size);
    if (status == 0) status = plan->getMaxSize(&max);
    if (status != 0) return status;
    ld[cbxldrec::kSsdCacheVolume] = ssd;
    // The two planner fields are fetched straight into the record, and only for an ordinary
    // volume; for an SSD cache volume they keep what the new image holds.
    if (ssd == 0) {
        status = planner->getRecordByte26(&ld[cbxldrec::kRecordByte26]);
        if (status == 0) status = planner->getCreateFlags(&ld[cbxldrec::kCreateFlags]);
        if (status != 0) return status;
    }
    ld[cbxldrec::kSecondaryLevel] = isSpanned(code) && srl3 != 0 ? kSpannedSecondary : 0;
    // True when the request reaches the maximum, for example 5000 blocks asked with a maximum of
    // 5000. A spanned drive then takes the full array size instead of a share of the request.
    const bool whole = max <= size;
    for (uint32_t k = 0; k < count; ++k) {
        uint64_t extent = 0;
        // This must be the same expression as the array size written above, so that the span
        // covers its array exactly. In the other branch a spanned level divides the size among the
        // spans, while an unspanned one passes it whole.
        if (isSpanned(code) && whole) extent = (srl3 != 0 ? spanMin[k] : smallest) & mask;
        else if (!perDriveExtent(code, isSpanned(code) ? size / count : size, spans->get(k)->getCount(),
                                 &extent))
            return kFailed;
        uint8_t* span = cbxldrec::span(ld, k);
        putLe64(span + cbxspan::kStartBlock, 0);
        putLe64(span + cbxspan::kBlocks, extent);
        // Ties the span to its array record: refs[k] is also the reference stored in array record
        // k.
        putLe16(span + cbxspan::kArrayRef, refs[k]);
    }
    return 0;
}

// Common path of both additions: validate the plan, compose the image, send it, then tell the
// operating system. Nothing reaches the firmware until the composition is complete, and
// kOsUpdateFailed means that the new drive exists all the same.
uint32_t RmDataCbx::addComposed(UnConfiguredVd* planner, bool onFreshPds) {
    if (planner == nullptr) return kFailed;
    uint8_t ssd = 0;
    // Only a plan on fresh drives is asked; for free space ssd stays 0, so the operating system is
    // always told of that drive.
    uint32_t status = onFreshPds ? planner->getSsdCacheVolume(&ssd) : 0;
    if (status != 0) return status;
    uint8_t ok = 0;
    status = planner->validate(&ok);
    if (status != 0) return status;
    if (ok == 0) return kFailed;
    uint8_t* composed = nullptr;
    status = onFreshPds ? composeVdOnFreshPds(planner, &composed) : composeVdOnFreeSpace(planner, &composed);
    Block image(composed);
    if (status != 0) return status;
    // The length comes from the size field of the image itself, so that field must cover
    // everything the composition wrote.
    status = sendDcmd(kDcmdCfgAdd, 0, image.get(), getLe32(image.get() + cbxcfg::kSize));
    if (status != 0) return status;
    // An SSD cache volume is no disk of the operating system.
    if (ssd == 0 && tellOs(getController(), 0, kOsAdded) != 0) return kOsUpdateFailed;
    return 0;
}

uint32_t RmDataCbx::addVdOnFreeSpace(UnConfiguredVd* planner) { return addComposed(planner, false); }
uint32_t RmDataCbx::addVdOnFreshPds(UnConfiguredVd* planner) { return addComposed(planner, true); }

// Makes a virtual drive object for planning only: it carries placeholder number and target id, and
// no command is sent. out is written only on success.
uint32_t RmDataCbx::createNewVirtualDisk(VirtualDisk** out, uint8_t raidLevel, uint8_t stripSize,
                                         uint8_t currentCachePolicy, uint8_t defaultCachePolicy,
                                         uint8_t encryptionType) {
    if (out == nullptr) return kFailed;
    auto* id = vxNew<VdIdCbx>(VdIdCbx::kPlannedVdNumber, VdIdCbx::kPlannedTargetId, VdIdCbx::kNoSeqNum);
    if (id == nullptr) return kFailed;
    auto* data = vxNew<VdDataCbx>(getController(), id, raidLevel, stripSize, currentCachePolicy,
                                  defaultCachePolicy, encryptionType, 0);
    // Until the data object exists the id has no other owner, so it has to be deleted here.
    if (data == nullptr) {
        delete id;
        return kFailed;
    }
    auto* vd = makeElement<VirtualDisk>(RaidElementFactory::kVirtualDisk, data);
    if (vd == nullptr) return kFailed;
    *out = vd;
    return 0;
}

// Passed straight to the data layer; unlike addComposed, this method does not tell the operating
// system itself, and the same holds for addSpannedConfig.
uint32_t RmDataCbx::addConfigFromDrives(ConfigFromDrivesRequest* request) {
    return data_->addConfigFromDrives(request);
}

uint32_t RmDataCbx::addSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                                     const SpannedSizeRequest* sizeRequest) {
    return data_->addSpannedConfig(planned, lists, sizeRequest);
}
