// The composers of CbxData: a virtual drive on drives named by enclosure and
// slot, and a spanned virtual drive on lists of drives. Each builds a whole
// configuration image of its own (the arrays it uses and one logical drive)
// and sends it; the firmware checks the image against what it has, so a
// composer only refuses what it cannot build.
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/EnclSlotId.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxData.h"
#include "raid/CbxLevelRules.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

using namespace cbxlevel;

// Blocks come from vxAlloc, so the smart pointer must give them back through vxFree rather than
// its default delete.
struct FreeBlock {
    void operator()(uint8_t* p) const { vxFree(p); }
};
using Block = std::unique_ptr<uint8_t, FreeBlock>;

// Answers null when the allocation fails, without touching memory. The raw pointer belongs to the
// caller, who wraps it in a Block or hands it on.
uint8_t* allocZeroed(uint32_t length) {
    auto* block = static_cast<uint8_t*>(vxAlloc(length));
    if (block != nullptr) std::memset(block, 0, length);
    return block;
}

// The cache byte of a drive made on given drives: what the request asks,
// whatever cache memory the controller has.
uint8_t requestedCache(const ConfigFromDrivesRequest& r) {
    // Policies outside the tested values add no bits. For example, write 0, read 1, I/O 0 and
    // bad-battery 1 give 0x01 | 0x0C | 0x60 | 0x10 = 0x7D.
    uint8_t p = 0;
    if (r.writePolicy == 0) p |= cbxcache::kWriteBack;
    if (r.readPolicy == 0) p |= cbxcache::kReadAhead;
    else if (r.readPolicy == 1) p |= cbxcache::kReadAhead | cbxcache::kAdaptiveReadAhead;
    if (r.ioPolicy == 0) p |= cbxcache::kCachedIo;
    if (r.badBbuPolicy == 1) p |= cbxcache::kWriteBackWithBadBattery;
    return p;
}

// ANDing with this mask rounds a block count down to a whole stripe: exponent 7 clears the low
// seven bits, so 1000 becomes 896. Shifting a 64-bit value by 64 or more is undefined, so such
// exponents give a zero mask and hence a zero extent.
uint64_t stripeMask(uint8_t exponent) { return exponent < 64 ? ~uint64_t{0} << exponent : 0; }

// References for `count` new arrays: from the image's array count on, past
// any reference an array of `config` already has.
bool newArrayRefs(uint8_t* config, uint32_t length, uint32_t count, uint16_t* refs) {
    const cbxcfg::Counts counts = cbxcfg::counts(config, length);
    // One flag for each possible 16-bit reference, so a reference read from the image can index it
    // without a range check.
    std::vector<bool> used(0x10000, false);
    for (uint32_t a = 0; a < counts.arrays; ++a)
        used[getLe16(cbxcfg::arrayRecord(config, a) + cbxarray::kArrayRef)] = true;
    // Starting at the array count means gaps below it are not reused. With three arrays holding
    // references 0, 1 and 3, the search starts at 3, finds it taken and hands out 4, then 5.
    uint32_t next = length >= cbxcfg::kHeaderSize ? getLe16(config + cbxcfg::kArrayCount) : 0;
    for (uint32_t k = 0; k < count; ++k, ++next) {
        while (next < used.size() && used[next]) ++next;
        // References are 16 bits wide, and the search does not wrap round to lower ones. On this
        // failure, refs may already be partly filled, so callers must not use it.
        if (next >= used.size()) return false;
        refs[k] = static_cast<uint16_t>(next);
    }
    return true;
}

}  // namespace

// Lays out a zeroed image for the given arrays, one logical drive and no spares: one array takes
// 32 + 288 + 256 = 576 bytes. Fields the composers leave alone therefore stay 0, such as the
// access byte, where 0 is read-write. Null means the allocation failed.
uint8_t* CbxData::newImage(uint32_t arrays) {
    const uint32_t size = cbxcfg::kHeaderSize + cbxcfg::kArraySize * arrays + cbxcfg::kLdSize;
    uint8_t* image = allocZeroed(size);
    if (image == nullptr) return nullptr;
    putLe32(image + cbxcfg::kSize, size);
    // The array count must be in the header before ldRecord is used, because that helper finds the
    // logical-drive record by skipping this many array records.
    putLe16(image + cbxcfg::kArrayCount, static_cast<uint16_t>(arrays));
    putLe16(image + cbxcfg::kArrayRecordSize, cbxcfg::kArraySize);
    putLe16(image + cbxcfg::kLdCount, 1);
    putLe16(image + cbxcfg::kLdRecordSize, cbxcfg::kLdSize);
    putLe16(image + cbxcfg::kSpareCount, 0);
    putLe16(image + cbxcfg::kSpareRecordSize, cbxcfg::kSpareSize);
    return image;
}

// The buffer must hold cbxpdinfo::kSize bytes. It is cleared first because callers reuse one
// buffer for several drives, and nothing of the previous drive may remain. A successful read that
// describes another device is turned into kFailed.
uint32_t CbxData::readPdInfo(uint16_t deviceId, uint8_t* info) {
    std::memset(info, 0, cbxpdinfo::kSize);
    const uint32_t status = send(kDcmdPdGetInfo, deviceId, info, cbxpdinfo::kSize);
    if (status == 0 && !cbxpdinfo::describes(info, deviceId)) return kFailed;
    return status;
}

// Takes the lowest id that neither the configuration's logical drives nor isTargetIdListed claims,
// below the controller's limit. With 0, 1 and 3 taken, the answer is 2. When none is free the
// result is kFailed and *out is left unchanged.
uint32_t CbxData::firstFreeTargetId(uint8_t* config, uint32_t length, uint8_t* out) {
    Block info(allocZeroed(cbxctrlinfo::kLength));
    if (!info) return kFailed;
    const uint32_t status = send(kDcmdCtrlGetInfo, 0, info.get(), 0);
    if (status != 0) return status;
    bool used[256] = {};
    const cbxcfg::Counts counts = cbxcfg::counts(config, length);
    for (uint32_t i = 0; i < counts.lds; ++i) used[cbxcfg::ldRecord(config, i)[cbxldrec::kTargetId]] = true;
    // The limit is a single byte, so t stays at 254 or below and cannot run past the 256 flags.
    const uint32_t limit = info.get()[cbxctrlinfo::kMaxLds];
    for (uint32_t t = 0; t < limit; ++t) {
        if (used[t] || isTargetIdListed(static_cast<uint8_t>(t))) continue;
        *out = static_cast<uint8_t>(t);
        return 0;
    }
    return kFailed;
}

// Moves the image out of composedConfig_ before sending, so it is freed on return whatever the
// status, and a second call without a new composition fails. The length sent is the one newImage
// wrote into the header.
uint32_t CbxData::sendComposed() {
    Block image(composedConfig_.release());
    if (!image) return kFailed;
    return send(kDcmdCfgAdd, 0, image.get(), getLe32(image.get() + cbxcfg::kSize));
}

// Resolves the named drives to device ids, settles composition_, has composeConfigFromDrives build
// the image and then sends it. Nothing is sent unless every earlier step succeeded.
uint32_t CbxData::addConfigFromDrives(ConfigFromDrivesRequest* request) {
    if (request == nullptr || request->drives == nullptr) return kFailed;
    const uint32_t count = request->drives->getCount();
    // The upper bound of 32 protects the fixed ids array below and the member slots of the single
    // array record.
    if (count == 0 || count > cbxarray::kMaxMembers) return kFailed;
    uint8_t* pdList = nullptr;
    uint32_t pdLength = 0;
    uint32_t status = getPdList(&pdList, &pdLength);
    if (status != 0) return status;
    uint8_t* config = nullptr;
    uint32_t configLength = 0;
    status = getConfig(&config, 0, &configLength);
    if (status != 0) return status;

    // Each named drive by its device id; a drive the controller does not
    // list fails the whole request.
    uint16_t ids[cbxarray::kMaxMembers] = {};
    const uint32_t entries = cbxpdlist::entryCount(pdList, pdLength);
    for (uint32_t d = 0; d < count; ++d) {
        const EnclSlotId* want = request->drives->get(d);
        if (want == nullptr) return kFailed;
        const uint8_t* found = nullptr;
        for (uint32_t i = 0; i < entries && found == nullptr; ++i) {
            const uint8_t* e = cbxpdlist::entry(pdList, i);
            // Enclosure, slot and type must all match. Only type 0 entries qualify, so another
            // kind of device reported at the same position is passed over.
            if (getLe16(e + cbxpdlist::kEnclDeviceId) == want->getEnclId() &&
                e[cbxpdlist::kSlot] == want->getSlot() && e[cbxpdlist::kScsiType] == 0)
                found = e;
        }
        if (found == nullptr) return kFailed;
        ids[d] = getLe16(found + cbxpdlist::kDeviceId);
    }

    // The first named drive that already belongs to an array puts the new
    // drive on that array; otherwise the smallest of the drives sizes it.
    composition_ = Composition{};
    const cbxcfg::Counts counts = cbxcfg::counts(config, configLength);
    // Starting from the largest value lets the first drive's size replace it.
    uint64_t smallest = UINT64_MAX;
    uint8_t info[cbxpdinfo::kSize];
    for (uint32_t d = 0; d < count && composition_.usesExistingArray == 0; ++d) {
        for (uint32_t a = 0; a < counts.arrays && composition_.usesExistingArray == 0; ++a) {
            uint8_t* record = cbxcfg::arrayRecord(config, a);
            for (uint32_t m = 0; m < cbxarray::memberCount(record); ++m) {
                // Drives are tried in request order, and the first match decides. If drive 12 is
                // free and drive 13 belongs to array 2, the size read for 12 is discarded and
                // array 2's own block count is used instead.
                if (getLe16(cbxarray::member(record, m) + cbxarray::kMemberDeviceId) != ids[d]) continue;
                composition_.existingArrayIndex = static_cast<uint16_t>(a);
                composition_.usesExistingArray = 1;
                smallest = getLe64(record + cbxarray::kBlocks);
                break;
            }
        }
        // The break above leaves only the member loop. This one ends the search before the drive's
        // own size could lower the value taken from the array record.
        if (composition_.usesExistingArray != 0) break;
        status = readPdInfo(ids[d], info);
        if (status != 0) return status;
        smallest = std::min(smallest, getLe64(info + cbxpdinfo::kCoercedBlocks));
    }
    composition_.smallestDriveSize = smallest;
    // The composer reads the array choice and the size from composition_, so both must be settled
    // before this call.
    status = composeConfigFromDrives(request, ids, count);
    if (status != 0) {
        // The composer may fail after it has stored a partly filled image. Dropping it here keeps
        // that image from being sent later.
        composedConfig_.reset();
        return status;
    }
    return sendComposed();
}

// Builds the image for one span on one array. The checks and lookups that can refuse the request
// mostly run before the image is allocated; after that, an error simply returns and the caller
// drops the stored image.
uint32_t CbxData::composeConfigFromDrives(ConfigFromDrivesRequest* request, const uint16_t* ids,
                                          uint32_t count) {
    uint64_t extent = 0;
    uint8_t primary = 0;
    uint8_t qualifier = 0;
    const uint8_t level = request->raidLevel;
    // Spanned levels are refused here. perDriveExtent also refuses too few drives, such as one for
    // RAID 5 or two for RAID 6. For RAID 5 on four drives, a size of 3000 blocks gives 3000 / 3 =
    // 1000 per drive.
    if ((level != kRaid0 && level != kRaid1 && level != kRaid5 && level != kRaid6) ||
        !levelBytes(level, count, &primary, &qualifier) ||
        !perDriveExtent(level, request->size, count, &extent))
        return kFailed;
    // Rounding down keeps the extent on a stripe boundary, so the drive can come out smaller than
    // requested: with exponent 7, 1000 blocks per drive become 896.
    extent &= stripeMask(request->stripeExponent);

    uint8_t* config = nullptr;
    uint32_t configLength = 0;
    uint32_t status = getConfig(&config, 0, &configLength);
    if (status != 0) return status;
    // An existing array keeps its reference, which is how the new span points at it. The index was
    // found in the caller's configuration, so this one must list its arrays in the same order.
    uint16_t ref = 0;
    if (composition_.usesExistingArray != 0)
        ref = getLe16(cbxcfg::arrayRecord(config, composition_.existingArrayIndex) + cbxarray::kArrayRef);
    else if (!newArrayRefs(config, configLength, 1, &ref)) return kFailed;
    uint8_t target = 0;
    status = firstFreeTargetId(config, configLength, &target);
    if (status != 0) return status;

    uint8_t* image = newImage(1);
    if (image == nullptr) return kFailed;
    setComposedConfig(image);
    uint8_t* array = cbxcfg::arrayRecord(image, 0);
    putLe64(array + cbxarray::kBlocks, composition_.smallestDriveSize);
    array[cbxarray::kDriveCount] = static_cast<uint8_t>(count);
    putLe16(array + cbxarray::kArrayRef, ref);
    uint8_t info[cbxpdinfo::kSize];
    for (uint32_t m = 0; m < count; ++m) {
        status = readPdInfo(ids[m], info);
        if (status != 0) return status;
        uint8_t* slot = cbxarray::member(array, m);
        putLe16(slot + cbxarray::kMemberDeviceId, ids[m]);
        putLe16(slot + cbxarray::kMemberSequence, getLe16(info + cbxpdinfo::kSequence));
        // Members of an existing array keep the state the firmware reports for them, while members
        // of a new array are declared online.
        putLe16(slot + cbxarray::kMemberState, composition_.usesExistingArray != 0
                                                   ? getLe16(info + cbxpdinfo::kFwState)
                                                   : cbxpdinfo::kStateOnline);
    }

    uint8_t* ld = cbxcfg::ldRecord(image, 0);
    const uint8_t cache = requestedCache(*request);
    ld[cbxldrec::kTargetId] = target;
    putLe16(ld + cbxldrec::kSequence, 0);
    ld[cbxldrec::kDefaultCache] = cache;
    ld[cbxldrec::kCurrentCache] = cache;
    ld[cbxldrec::kPrimaryLevel] = primary;
    ld[cbxldrec::kLevelQualifier] = qualifier;
    ld[cbxldrec::kStripeExponent] = request->stripeExponent;
    ld[cbxldrec::kDrivesPerSpan] = static_cast<uint8_t>(count);
    ld[cbxldrec::kSpanDepth] = 1;
    ld[cbxldrec::kState] = cbxldrec::kStateOptimal;
    ld[cbxldrec::kEncryption] = request->encryption;
    ld[cbxldrec::kSsdCacheVolume] = request->ssdCacheVolume;
    ld[cbxldrec::kCreateFlags] = request->createFlags;
    uint8_t* span = cbxldrec::span(ld, 0);
    putLe64(span + cbxspan::kStartBlock, request->startBlock);
    putLe64(span + cbxspan::kBlocks, extent);
    putLe16(span + cbxspan::kArrayRef, ref);

    // The request owns this id, so an earlier one is deleted before it is replaced. It is set
    // before the image is sent, so its presence alone does not show that the firmware accepted the
    // drive.
    delete request->newVdId;
    request->newVdId = vxNew<VdIdCbx>(VdIdCbx::kPlannedVdNumber, target, VdIdCbx::kNoSeqNum);
    return request->newVdId != nullptr ? 0 : kFailed;
}

uint32_t CbxData::addSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                                   const SpannedSizeRequest* sizeRequest) {
    if (planned == nullptr || lists == nullptr || sizeRequest == nullptr) return kFailed;
    const uint32_t spans = lists->getCount();
    // A logical drive has at most eight spans of 32 drives.
    if (spans == 0 || spans > cbxldrec::kMaxSpans) return kFailed;
    // Every list is checked before any is used, so the composer can read the lists and their first
    // entries without testing them again.
    for (uint32_t k = 0; k < spans; ++k)
        if (lists->get(k) == nullptr || lists->get(k)->getCount() == 0 ||
            lists->get(k)->getCount() > cbxarray::kMaxMembers)
            return kFailed;
    composition_ = Composition{};
    for (uint32_t k = 0; k < spans; ++k) {
        uint64_t smallest = UINT64_MAX;
        ArrayList<PhysicalDevice*>* drives = lists->get(k);
        for (uint32_t d = 0; d < drives->getCount(); ++d) {
            uint64_t size = 0;
            if (drives->get(d) == nullptr) return kFailed;
            const uint32_t status = drives->get(d)->getCoercedSize(&size);
            if (status != 0) return status;
            smallest = std::min(smallest, size);
        }
        // Kept per span; the composer later reduces these to one size for all arrays.
        composition_.spanSmallestSize[k] = smallest;
    }
    const uint32_t status = composeSpannedConfig(planned, lists, sizeRequest);
    if (status != 0) {
        composedConfig_.reset();
        return status;
    }
    return sendComposed();
}

uint32_t CbxData::composeSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                                       const SpannedSizeRequest* sizeRequest) {
    uint8_t level = 0;
    uint8_t strip = 0;
    uint8_t current = 0;
    uint8_t defaults = 0;
    uint8_t encryption = 0;
    uint32_t status = planned->getRaidLevel(&level);
    // Each read runs only if the ones before it succeeded, so the first error is the status
    // returned.
    if (status == 0) status = planned->getStripSize(&strip);
    if (status == 0) status = planned->getCurrentCachePolicy(&current);
    if (status == 0) status = planned->getDefaultCachePolicy(&defaults);
    if (status == 0) status = planned->getParam10(&encryption);
    if (status != 0) return status;
    // The level helpers do not accept code 17 as input. levelBytes puts 17 back into the record
    // when the widest span has three or more drives.
    if (level == kRaid1ManyDrives) level = kRaid1;
    if (level != kRaid1 && level != kRaid5 && level != kRaid6 && !isSpanned(level)) {
        OsVxPrint::getInstance()->print("\nRaid level not of span type\n");
        return kFailed;
    }
    const uint32_t spans = lists->getCount();
    // The record has one primary level for all spans, so the widest decides it: mirrors of two and
    // four drives are recorded as 17.
    uint32_t widest = 0;
    for (uint32_t k = 0; k < spans; ++k) widest = std::max<uint32_t>(widest, lists->get(k)->getCount());
    uint8_t primary = 0;
    uint8_t qualifier = 0;
    if (!levelBytes(level, widest, &primary, &qualifier)) return kFailed;

    uint8_t* config = nullptr;
    uint32_t configLength = 0;
    status = getConfig(&config, 0, &configLength);
    if (status != 0) return status;
    uint16_t refs[cbxldrec::kMaxSpans] = {};
    if (!newArrayRefs(config, configLength, spans, refs)) return kFailed;
    uint8_t target = 0;
    status = firstFreeTargetId(config, configLength, &target);
    if (status != 0) return status;

    const uint64_t mask = stripeMask(strip);
    uint64_t smallest = UINT64_MAX;
    for (uint32_t k = 0; k < spans; ++k) smallest = std::min(smallest, composition_.spanSmallestSize[k]);
    // All arrays get the size of the smallest drive in any span, cut to a whole strip. Spans with
    // smallest drives of 10000 and 9000 blocks and strip exponent 7 both get 8960.
    const uint64_t arraySize = smallest & mask;

    uint8_t* image = newImage(spans);
    if (image == nullptr) return kFailed;
    setComposedConfig(image);
    for (uint32_t k = 0; k < spans; ++k) {
        ArrayList<PhysicalDevice*>* drives = lists->get(k);
        uint8_t* record = cbxcfg::arrayRecord(image, k);
        putLe64(record + cbxarray::kBlocks, arraySize);
        record[cbxarray::kDriveCount] = static_cast<uint8_t>(drives->getCount());
        putLe16(record + cbxarray::kArrayRef, refs[k]);
        for (uint32_t m = 0; m < drives->getCount(); ++m) {
            uint16_t id = 0;
            uint16_t sequence = 0;
            status = drives->get(m)->getDeviceId(&id);
            if (status == 0) status = drives->get(m)->getSequenceNumber(&sequence);
            if (status != 0) return status;
            uint8_t* slot = cbxarray::member(record, m);
            putLe16(slot + cbxarray::kMemberDeviceId, id);
            putLe16(slot + cbxarray::kMemberSequence, sequence);
            putLe16(slot + cbxarray::kMemberState, cbxpdinfo::kStateOnline);
        }
    }

    uint8_t* ld = cbxcfg::ldRecord(image, 0);
    ld[cbxldrec::kTargetId] = target;
    ld[cbxldrec::kDefaultCache] = defaults;
    ld[cbxldrec::kCurrentCache] = current;
    ld[cbxldrec::kPrimaryLevel] = primary;
    ld[cbxldrec::kLevelQualifier] = qualifier;
    ld[cbxldrec::kStripeExponent] = strip;
    ld[cbxldrec::kDrivesPerSpan] = static_cast<uint8_t>(lists->get(0)->getCount());
    ld[cbxldrec::kSpanDepth] = static_cast<uint8_t>(spans);
    ld[cbxldrec::kState] = cbxldrec::kStateOptimal;
    ld[cbxldrec::kEncryption] = encryption;
    ld[cbxldrec::kSsdCacheVolume] = sizeRequest->ssdCacheVolume;
    ld[cbxldrec::kCreateFlags] = sizeRequest->createFlags;
    // A size of 0, or one that reaches maxSize, means the whole of each array.
    const bool partial = sizeRequest->size != 0 && sizeRequest->size < sizeRequest->maxSize;
    for (uint32_t k = 0; k < spans; ++k) {
        uint64_t extent = arraySize;
        if (partial) {
            // The requested size is shared equally among the spans, then among each span's data
            // drives. For RAID 50 with 6000 blocks on two spans of four drives, each span takes
            // 3000 and each drive 1000, which exponent 7 cuts to 896.
            if (!perDriveExtent(level, sizeRequest->size / spans, lists->get(k)->getCount(), &extent))
                return kFailed;
            extent &= mask;
        }
        uint8_t* span = cbxldrec::span(ld, k);
        putLe64(span + cbxspan::kStartBlock, 0);
        putLe64(span + cbxspan::kBlocks, extent);
        // Span k must carry the same reference as array record k above, since this is what ties
        // the two together.
        putLe16(span + cbxspan::kArrayRef, refs[k]);
    }
    return 0;
}
