/*
 * Reads the firmware's drive, logical-drive, enclosure, target-id and configuration lists, and
 * keeps some of them per controller. A caller gets its instance from the process-wide table; the
 * cached getters then send a command only when their list is not held yet, or when a configuration
 * refresh is asked for. Lists of variable length are read by a short probe that announces the
 * counts, then by a full read checked against its buffer. Every command goes through send, and
 * buffers sit in Block so that early returns free them.
 */
#include "raid/CbxData.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/FrameMemo.h"
#include "platform/VxPlatform.h"
#include "raid/CbxListFormats.h"

namespace {

// The table is process-wide: one instance per controller, in the first free
// place. A released place is taken again, so controllers that come and go
// never run the table out.
CbxData* g_instances[CbxData::kInstanceCapacity] = {};

// Returns the address of the table place rather than the instance, so that release can empty the
// place as well as delete what it holds.
CbxData** findPlace(Controller* controller) {
    for (CbxData*& place : g_instances)
        if (place != nullptr && place->controller() == controller) return &place;
    return nullptr;
}

constexpr uint32_t kJbodQuery = 5;
constexpr uint32_t kTargetIdQuery = 1;

uint8_t* allocZeroed(uint64_t length) {
    // Lengths are computed in 64 bits and later narrowed to uint32_t for the command; refusing
    // larger ones here keeps that narrowing exact.
    if (length > UINT32_MAX) return nullptr;
    auto* block = static_cast<uint8_t*>(vxAlloc(static_cast<size_t>(length)));
    if (block != nullptr) std::memset(block, 0, static_cast<size_t>(length));
    return block;
}

}  // namespace

void CbxData::FreeBlock::operator()(uint8_t* block) const { vxFree(block); }

CbxData* CbxData::getInstance(Controller* controller) {
    // The whole table is searched before a free place is taken. With controllers A and B in places
    // 0 and 1 and A released, a request for B must find place 1; stopping at the empty place 0
    // would create a second instance with its own caches.
    if (CbxData** place = findPlace(controller)) return *place;
    for (CbxData*& place : g_instances) {
        if (place != nullptr) continue;
        place = vxNew<CbxData>(controller);
        // When the allocation fails the place stays null, so it remains free and the next request
        // tries again.
        return place;
    }
    return nullptr;
}

uint32_t CbxData::release(Controller* controller) {
    CbxData** place = findPlace(controller);
    if (place == nullptr) return kFailed;
    delete *place;
    *place = nullptr;
    return 0;
}

void CbxData::releaseAll() {
    for (CbxData*& place : g_instances) {
        delete place;
        place = nullptr;
    }
}

CbxData::~CbxData() = default;

// The scratch values in composition_ are not reset here; only the composed image is dropped.
uint32_t CbxData::clear() {
    pdList_ = Cached{};
    ldList_ = Cached{};
    pdQueryList_ = Cached{};
    config_ = Cached{};
    retiredConfigs_.clear();
    composedConfig_.reset();
    return 0;
}

uint32_t CbxData::send(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length) {
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer, length, 0, 0);
    return controller_->execute(&params);
}

// Two passes: a probe of one entry gives the count, the second read gets the
// whole list. A count beyond every possible device, or a list that grew
// between the two reads, is refused rather than allocated for or cached with
// a count its buffer does not hold.
uint32_t CbxData::readDriveList(uint32_t opcode, uint32_t queryType, Cached& cache, uint8_t** out,
                                uint32_t* length) {
    if (!cache.data) {
        uint8_t probe[cbxpdlist::kProbeLength] = {};
        uint32_t status = send(opcode, queryType, probe, 0);
        if (status != 0) return status;
        const uint32_t announced = getLe32(probe + cbxpdlist::kCount);
        // This check must come before the length is computed, because the announced count decides
        // how much is allocated.
        if (!cbxpdlist::announcedFits(probe)) return kFailed;
        const uint64_t bytes = cbxpdlist::lengthFor(announced);
        Block list(allocZeroed(bytes));
        if (!list) return kFailed;
        status = send(opcode, queryType, list.get(), static_cast<uint32_t>(bytes));
        if (status != 0) return status;
        if (!cbxpdlist::fits(list.get(), static_cast<uint32_t>(bytes))) return kFailed;
        // The cache is filled only after the status and the counts have passed. Any failure above
        // leaves it empty, so the next call asks the firmware again.
        cache.data = std::move(list);
        cache.length = static_cast<uint32_t>(bytes);
    }
    *out = cache.data.get();
    if (length != nullptr) *length = cache.length;
    return 0;
}

uint32_t CbxData::getPdList(uint8_t** out, uint32_t* length) {
    return readDriveList(kDcmdPdGetList, 0, pdList_, out, length);
}

uint32_t CbxData::getPdQueryList(uint8_t** out, uint32_t* length) {
    return readDriveList(kDcmdPdQueryList, kJbodQuery, pdQueryList_, out, length);
}

uint32_t CbxData::getLdList(uint8_t** out) {
    if (!ldList_.data) {
        Block list(allocZeroed(cbxldlist::kLength));
        if (!list) return kFailed;
        // Unlike the other cached lists, the buffer is stored before the command is sent. That is
        // why a failed read is not repeated by the next call, which returns 0 with the zeroed
        // list.
        ldList_.data = std::move(list);
        ldList_.length = cbxldlist::kLength;
        uint32_t status = send(kDcmdLdGetList, 0, ldList_.data.get(), 0);
        if (status == 0 && !cbxldlist::fits(ldList_.data.get())) status = kFailed;
        if (status != 0) {
            // A failed read leaves an empty list behind: later readers see no
            // logical drives until the next clear.
            std::memset(ldList_.data.get(), 0, cbxldlist::kLength);
            return status;
        }
    }
    *out = ldList_.data.get();
    return 0;
}

uint32_t CbxData::getEnclosureList(uint8_t** out) {
    *out = allocZeroed(cbxencllist::kLength);
    if (*out == nullptr) return kFailed;
    const uint32_t status = send(kDcmdEnclGetList, 0, *out, 0);
    if (status != 0) return status;
    // The buffer is already in the caller's hands on every path from here, so a failing status
    // does not free it.
    return cbxencllist::fits(*out) ? 0 : kFailed;
}

// The probe reads an image with room for one record of each kind; when the
// header announces more, the image is read again at its full length.
uint32_t CbxData::readConfig(Cached& into) {
    Block probe(allocZeroed(cbxcfg::kProbeLength));
    if (!probe) return kFailed;
    uint32_t status = send(kDcmdCfgRead, 0, probe.get(), 0);
    if (status != 0) return status;
    if (!cbxcfg::announcedFits(probe.get())) return kFailed;
    const uint32_t arrays = getLe16(probe.get() + cbxcfg::kArrayCount);
    const uint32_t lds = getLe16(probe.get() + cbxcfg::kLdCount);
    const uint32_t spares = getLe16(probe.get() + cbxcfg::kSpareCount);
    const uint64_t bytes = cbxcfg::readLength(arrays, lds, spares);
    // The probe is kept as the final image only when the full length equals the probe's and there
    // are no logical drives. With even one logical drive the image is read a second time.
    if (bytes == cbxcfg::kProbeLength && lds == 0) {
        into.data = std::move(probe);
        into.length = cbxcfg::kProbeLength;
        return 0;
    }
    // The counts are already copied out, so the probe can be freed before the larger image is
    // allocated.
    probe.reset();
    Block image(allocZeroed(bytes));
    if (!image) return kFailed;
    status = send(kDcmdCfgRead, 0, image.get(), static_cast<uint32_t>(bytes));
    if (status != 0) return status;
    // The configuration may change between the two reads. Fewer records still fit the buffer, but
    // more do not: after 3 announced arrays, a second read with 2 can pass and one with 4 is
    // refused.
    if (getLe16(image.get() + cbxcfg::kArrayCount) > arrays ||
        getLe16(image.get() + cbxcfg::kLdCount) > lds ||
        getLe16(image.get() + cbxcfg::kSpareCount) > spares ||
        !cbxcfg::fits(image.get(), static_cast<uint32_t>(bytes)))
        return kFailed;
    into.data = std::move(image);
    into.length = static_cast<uint32_t>(bytes);
    return 0;
}

uint32_t CbxData::getConfig(uint8_t** out, uint8_t refresh, uint32_t* length) {
    if (!config_.data || refresh != 0) {
        // Reading into a separate object keeps the present image cached and valid when a refresh
        // fails.
        Cached fresh;
        const uint32_t status = readConfig(fresh);
        if (status != 0) return status;
        // Moving the block hands over the pointer without moving the bytes, so addresses inside
        // the old image stay good.
        if (config_.data) retiredConfigs_.push_back(std::move(config_.data));
        config_ = std::move(fresh);
    }
    *out = config_.data.get();
    if (length != nullptr) *length = config_.length;
    return 0;
}

uint32_t CbxData::getTargetIdList(uint8_t** out, uint32_t* length) {
    uint8_t probe[cbxtargetids::kProbeLength] = {};
    uint32_t status = send(kDcmdLdQueryTargetIds, kTargetIdQuery, probe, 0);
    if (status != 0) return status;
    const uint32_t announced = getLe32(probe + cbxtargetids::kCount);
    if (announced > cbxtargetids::kMaxIds) return kFailed;
    uint64_t bytes = cbxtargetids::lengthFor(announced);
    Block list(allocZeroed(announced == 0 ? cbxtargetids::kProbeLength : bytes));
    if (!list) return kFailed;
    // An empty answer needs no second command. The probe is on the stack, so it is copied into an
    // allocated block that the caller can free like any other list.
    if (announced == 0) {
        std::memcpy(list.get(), probe, sizeof probe);
        bytes = sizeof probe;
    } else {
        status = send(kDcmdLdQueryTargetIds, kTargetIdQuery, list.get(), static_cast<uint32_t>(bytes));
        if (status != 0) return status;
        // The list may shrink between the reads but not grow, since the buffer holds only the
        // announced number of ids.
        if (getLe32(list.get() + cbxtargetids::kCount) > announced) return kFailed;
    }
    *out = list.release();
    if (length != nullptr) *length = static_cast<uint32_t>(bytes);
    return 0;
}

bool CbxData::isTargetIdListed(uint8_t targetId) {
    Block info(allocZeroed(cbxctrlinfo::kLength));
    if (!info) return true;
    send(kDcmdCtrlGetInfo, 0, info.get(), 0);  // an unreadable block reads as zeros
    // The shift binds tighter than the mask, so this tests the single bit at kSnapshotsBit. When
    // it is clear, no target-id query is sent.
    if ((getLe32(info.get() + cbxctrlinfo::kAdapterOperations) >> cbxctrlinfo::kSnapshotsBit & 1) == 0)
        return false;
    uint8_t* list = nullptr;
    uint32_t length = 0;
    if (getTargetIdList(&list, &length) != 0) return true;
    // Takes over the list so that both returns below free it.
    Block owned(list);
    const uint32_t count = cbxtargetids::idCount(list, length);
    for (uint32_t i = 0; i < count; ++i)
        if (list[cbxtargetids::kIds + i] == targetId) return true;
    return false;
}

uint32_t CbxData::spinUpDrives(uint32_t count, const uint16_t* deviceIds, uint32_t* result) {
    if (count == 0) return 0;
    const uint64_t bytes = cbxspinup::lengthFor(count);
    Block request(allocZeroed(bytes));
    if (!request) return kFailed;
    putLe32(request.get() + cbxspinup::kSize, static_cast<uint32_t>(bytes));
    putLe32(request.get() + cbxspinup::kCount, count);
    // Each id takes two bytes, little-endian: the third one (i = 2) lands at kIds + 4.
    for (uint32_t i = 0; i < count; ++i) putLe16(request.get() + cbxspinup::kIds + 2 * i, deviceIds[i]);
    const uint32_t status = send(kDcmdPdSpinUp, 0, request.get(), static_cast<uint32_t>(bytes));
    FrameMemo::waitMs(kSpinUpWaitMs);
    *result = getLe32(request.get() + cbxspinup::kCount);
    return status;
}
