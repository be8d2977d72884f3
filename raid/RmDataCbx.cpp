/*
 * Answers questions about a controller's drives, enclosures and virtual drives by walking the raw
 * firmware lists that data_ supplies and turning their entries into objects or counts. Drive
 * lookups go through pdCache_ and its index pdById_, which must change together because the index
 * holds bare pointers into the cache. The lists of unconfigured and JBOD drives share those cached
 * objects, while getDeviceList and getPdList make new ones for the caller. Virtual-drive queries
 * read the logical-drive list or the configuration image, and send a command where the lists lack
 * the detail.
 */
#include "raid/RmDataCbx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/EnclSlotId.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidElementFactory.h"
#include "raid/RaidManager.h"
#include "raid/VdDataCbx.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// What a list of drives made from the firmware fails with when a drive
// object cannot be made.
constexpr uint32_t kNoDriveObject = 3;

// Firmware states that keep a drive out of the unconfigured list.
constexpr uint16_t kStateJbod = 0x40;
// getUnconfiguredPdList drops a drive in any of these four states. getJbodPdList uses kStateJbod
// the other way round, as the one state it keeps.
constexpr uint16_t kStateUnconfiguredShielded = 0x80;
constexpr uint16_t kStateHotSpareShielded = 0x82;
constexpr uint16_t kStateConfiguredShielded = 0x90;

// One flag for each value a 16-bit device id can take, 0 to 0xFFFF, so an id read from a record
// can index the table without a range check.
constexpr uint32_t kDeviceIds = 0x10000;

// A cached drive's device id is the one its object was made for: known
// without asking the drive, so a drive that does not answer (one the
// firmware does not know) is still found and never made twice.
bool idOf(PhysicalDevice* pd, uint16_t& id) {
    // A drive with another kind of id gives false and is left out of pdById_, though it still sits
    // in pdCache_ and is deleted with it.
    auto* pdId = dynamic_cast<PdIdCbx*>(pd->getId());
    if (pdId == nullptr) return false;
    id = pdId->getDeviceId();
    return true;
}

}  // namespace

// The getInstance here is paired with one release: in the destructor once the object exists, or
// right here when the object could not be made.
RmData* RmDataCbx::create(Controller* controller) {
    CbxData* data = CbxData::getInstance(controller);
    if (data == nullptr) return nullptr;
    RmDataCbx* made = vxNew<RmDataCbx>(controller, data);
    if (made == nullptr) CbxData::release(controller);
    return made;
}

// The cached drives belong to this object, so pointers handed out by getPd, getPdByEnclSlot or the
// shared lists end with it, as they do at clearCache.
RmDataCbx::~RmDataCbx() {
    CbxData::release(getController());
    deleteListAndMembers(pdCache_);
    vxFree(enclosureList_);
}

// Ownership moves step by step: the id is deleted here only while no data object holds it, and
// from makeElement on a failure is cleaned up there, so nothing must be deleted after that call.
PhysicalDevice* RmDataCbx::makePd(uint8_t enclIndex, uint8_t slot, uint16_t deviceId, uint16_t enclDeviceId) {
    auto* id = vxNew<PdIdCbx>(enclIndex, slot, deviceId, enclDeviceId);
    if (id == nullptr) return nullptr;
    auto* data = vxNew<PdDataCbx>(getController(), id);
    if (data == nullptr) {
        delete id;
        return nullptr;
    }
    return makeElement<PhysicalDevice>(RaidElementFactory::kPhysicalDevice, data);
}

// A cache that cannot keep a drive hands out nothing: what it hands out must
// live until the next clearCache.
PhysicalDevice* RmDataCbx::keep(PhysicalDevice* pd) {
    // Null passes straight through, so callers can nest keep(makePd(...)) without checking in
    // between.
    if (pd == nullptr) return nullptr;
    if (pdCache_ == nullptr) pdCache_ = vxNew<ArrayList<PhysicalDevice*>>(4);
    if (pdCache_ == nullptr || !pdCache_->add(pd)) {
        delete pd;
        return nullptr;
    }
    uint16_t id = 0;
    // emplace leaves an existing entry alone, so when a second object for the same device id is
    // kept, lookups go on returning the first.
    if (idOf(pd, id)) pdById_.emplace(id, pd);
    return pd;
}

// The first cached drive of each device id, as a walk of the cache finds it.
void RmDataCbx::indexPdCache() {
    // Must run after each replacement of pdCache_, or the index would point at deleted drives.
    // With no cache the loop does not run and the index is simply left empty.
    pdById_.clear();
    for (uint8_t i = 0; pdCache_ != nullptr && i < pdCache_->getCount(); ++i) {
        uint16_t id = 0;
        // With device id 12 at positions 0 and 3, the first emplace wins and a lookup of 12 gives
        // the drive at position 0.
        if (idOf(pdCache_->get(i), id)) pdById_.emplace(id, pdCache_->get(i));
    }
}

// Makes one new object per list entry. The caller owns the list and its members, and *out is
// written only on success, which clearCache relies on to keep pdCache_ null after a failure.
uint32_t RmDataCbx::makeDeviceList(bool drivesOnly, ArrayList<PhysicalDevice*>** out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    // The list stays with data_: it is read in place and not freed here. The same holds for the
    // other lists and the image obtained from data_, except the enclosure list.
    const uint32_t status = data_->getPdList(&list, &length);
    if (status != 0) return status;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    auto* made = vxNew<ArrayList<PhysicalDevice*>>(listCapacityFor(count));
    if (made == nullptr) return kFailed;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        if (drivesOnly && !cbxpdlist::isDrive(e)) continue;
        PhysicalDevice* pd = makePd(e[cbxpdlist::kEnclIndex], e[cbxpdlist::kSlot],
                                    getLe16(e + cbxpdlist::kDeviceId), getLe16(e + cbxpdlist::kEnclDeviceId));
        // A drive that could not be added is not yet a member of the list, so it needs its own
        // delete before the list and its members go. Deleting null does nothing when it was makePd
        // that failed.
        if (pd == nullptr || !made->add(pd)) {
            delete pd;
            deleteListAndMembers(made);
            return kFailed;
        }
    }
    *out = made;
    return 0;
}

// The objects are new and separate from the drive cache, so the caller must delete the members as
// well as the list, as countSecuredPds does.
uint32_t RmDataCbx::getDeviceList(ArrayList<PhysicalDevice*>** out) { return makeDeviceList(false, out); }

uint32_t RmDataCbx::getPdList(ArrayList<PhysicalDevice*>** out) { return makeDeviceList(true, out); }

// The firmware data is cleared first, so that the new objects are built from a fresh read. Each
// drive pointer handed out from the cache earlier is invalid afterwards. The result is 0 even when
// the list cannot be read; the cache then stays null and the next ensurePdCache tries again.
uint32_t RmDataCbx::clearCache() {
    data_->clear();
    deleteListAndMembers(pdCache_);
    pdCache_ = nullptr;
    pdById_.clear();
    makeDeviceList(false, &pdCache_);  // a controller whose list cannot be read has no cached drives
    indexPdCache();
    return 0;
}

uint32_t RmDataCbx::ensurePdCache() {
    if (pdCache_ != nullptr) return 0;
    const uint32_t status = makeDeviceList(false, &pdCache_);
    if (status != 0) pdCache_ = nullptr;
    // Runs after a failure too, where it only empties the index. The status still goes to the
    // caller: getVdPdList gives up on it, while getPd carries on.
    indexPdCache();
    return status;
}

// Looked up before the first clearCache too: the cache is made first.
PhysicalDevice* RmDataCbx::getPd(uint16_t deviceId) {
    // The status is ignored on purpose: without a list the lookup below misses and the drive is
    // made from its device id alone.
    ensurePdCache();
    if (auto found = pdById_.find(deviceId); found != pdById_.end()) return found->second;
    // Only the device id is known here, so the location fields get their "none" values. Once kept,
    // the same object answers the next request for this id.
    return keep(makePd(PdIdCbx::kNoEnclIndex, PdIdCbx::kNoSlot, deviceId, PdIdCbx::kNoEnclDeviceId));
}

// Looks twice: first among the cached drives, asking each for its type and location, then in the
// firmware list, from which a matching entry becomes a new cached drive. Null means no match, an
// unreadable list or a drive that could not be made or kept.
PhysicalDevice* RmDataCbx::getPdByEnclSlot(EnclSlotId* id) {
    if (id == nullptr) return nullptr;
    ensurePdCache();
    if (pdCache_ != nullptr) {
        for (uint8_t i = 0; i < pdCache_->getCount(); ++i) {
            PhysicalDevice* pd = pdCache_->get(i);
            uint8_t type = 0xFF;
            // Only SCSI type 0 counts, the same test the list walk below makes on the raw entry. A
            // device whose type cannot be read is passed over.
            if (pd->getScsiDeviceType(&type) != 0 || type != 0) continue;
            uint16_t encl = 0;
            uint8_t slot = 0;
            if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0) return nullptr;
            if (encl == id->getEnclId() && slot == id->getSlot()) return pd;
        }
    }
    uint8_t* list = nullptr;
    uint32_t length = 0;
    if (data_->getPdList(&list, &length) != 0) return nullptr;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        if (getLe16(e + cbxpdlist::kEnclDeviceId) != id->getEnclId() ||
            e[cbxpdlist::kSlot] != id->getSlot() || e[cbxpdlist::kScsiType] != 0)
            continue;
        return keep(makePd(e[cbxpdlist::kEnclIndex], e[cbxpdlist::kSlot], getLe16(e + cbxpdlist::kDeviceId),
                           getLe16(e + cbxpdlist::kEnclDeviceId)));
    }
    return nullptr;
}

// Keeps the drives that no array names and whose state is not one of the four excluded ones. With
// devices 8, 9 and 10, where an array holds 8 and drive 9 reports 0x40, only 10 is listed if its
// state is, say, 0. The members belong to the drive cache, so the caller deletes the list but not
// the drives.
uint32_t RmDataCbx::getUnconfiguredPdList(ArrayList<PhysicalDevice*>** out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    uint32_t status = data_->getPdList(&list, &length);
    if (status != 0) return status;
    uint8_t* image = nullptr;
    uint32_t imageLength = 0;
    status = data_->getConfig(&image, 0, &imageLength);
    if (status != 0) return status;

    // Every member of every array, marked once: a drive is then checked in
    // constant time whatever the size of the configuration.
    std::vector<bool> member(kDeviceIds, false);
    const cbxcfg::Counts counts = cbxcfg::counts(image, imageLength);
    for (uint32_t a = 0; a < counts.arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image, a);
        for (uint32_t m = 0; m < cbxarray::memberCount(record); ++m)
            member[getLe16(cbxarray::member(record, m) + cbxarray::kMemberDeviceId)] = true;
    }

    const uint32_t count = cbxpdlist::entryCount(list, length);
    auto* made = vxNew<ArrayList<PhysicalDevice*>>(listCapacityFor(count));
    if (made == nullptr) return kFailed;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(list, i);
        const uint16_t deviceId = getLe16(e + cbxpdlist::kDeviceId);
        // Enclosures and other non-drives go first, then array members, so a drive object is
        // looked up only for the candidates that remain.
        if (!cbxpdlist::isDrive(e) || member[deviceId]) continue;
        PhysicalDevice* pd = getPd(deviceId);
        if (pd == nullptr) {
            // Only the list is deleted, because its members are the cache's drives and stay in use
            // there.
            delete made;
            return kNoDriveObject;
        }
        uint16_t state = 0;
        pd->getFwState(&state);
        if (state == kStateJbod || state == kStateUnconfiguredShielded || state == kStateHotSpareShielded ||
            state == kStateConfiguredShielded)
            continue;
        made->add(pd);
    }
    *out = made;
    return 0;
}

// Starts from the query list rather than the full device list, then checks each drive's state
// itself and keeps only those at kStateJbod. When none qualifies the result is an empty list with
// status 0. The members are the cache's, as in getUnconfiguredPdList.
uint32_t RmDataCbx::getJbodPdList(ArrayList<PhysicalDevice*>** out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    const uint32_t status = data_->getPdQueryList(&list, &length);
    if (status != 0) return status;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    auto* made = vxNew<ArrayList<PhysicalDevice*>>(listCapacityFor(count));
    if (made == nullptr) return kFailed;
    for (uint32_t i = 0; i < count; ++i) {
        PhysicalDevice* pd = getPd(getLe16(cbxpdlist::entry(list, i) + cbxpdlist::kDeviceId));
        if (pd == nullptr) {
            delete made;
            return kNoDriveObject;
        }
        uint16_t state = 0;
        pd->getFwState(&state);
        if (state == kStateJbod) made->add(pd);
    }
    *out = made;
    return 0;
}

// Counts on the raw entries, so no drive objects are made and the drive cache is neither needed
// nor filled.
uint32_t RmDataCbx::getPdCount(uint16_t* out) {
    uint8_t* list = nullptr;
    uint32_t length = 0;
    const uint32_t status = data_->getPdList(&list, &length);
    if (status != 0) return status;
    const uint32_t count = cbxpdlist::entryCount(list, length);
    uint16_t drives = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (cbxpdlist::isDrive(cbxpdlist::entry(list, i))) ++drives;
    *out = drives;
    return 0;
}

// Follows the image from the target id to its logical-drive record, from each span to the array
// with the same reference, and from each member to the cached drive. Two spans over two arrays of
// two members each append four drives. The caller's list is added to, not emptied first, and an
// unknown target id adds nothing but still returns 0.
uint32_t RmDataCbx::getVdPdList(ArrayList<PhysicalDevice*>* list, uint8_t targetId) {
    if (list == nullptr) return kFailed;
    if (ensurePdCache() != 0 || pdCache_ == nullptr) return kFailed;
    uint8_t* image = nullptr;
    uint32_t imageLength = 0;
    const uint32_t status = data_->getConfig(&image, 0, &imageLength);
    if (status != 0) return status;

    const cbxcfg::Counts counts = cbxcfg::counts(image, imageLength);
    for (uint32_t l = 0; l < counts.lds; ++l) {
        uint8_t* ld = cbxcfg::ldRecord(image, l);
        if (ld[cbxldrec::kTargetId] != targetId) continue;
        for (uint32_t s = 0; s < cbxldrec::spanDepth(ld); ++s) {
            const uint16_t ref = getLe16(cbxldrec::span(ld, s) + cbxspan::kArrayRef);
            for (uint32_t a = 0; a < counts.arrays; ++a) {
                uint8_t* array = cbxcfg::arrayRecord(image, a);
                // A span names its array by reference value and not by position in the image,
                // hence the search through the array records.
                if (getLe16(array + cbxarray::kArrayRef) != ref) continue;
                for (uint32_t m = 0; m < cbxarray::memberCount(array); ++m) {
                    auto found =
                        pdById_.find(getLe16(cbxarray::member(array, m) + cbxarray::kMemberDeviceId));
                    // A member whose device id is not in the index is skipped; unlike getPd, this
                    // makes no object for it, so the list can be shorter than the array's member
                    // count.
                    if (found != pdById_.end()) list->add(found->second);
                }
            }
        }
    }
    return 0;
}

// Carries one mailbox word and one buffer; the remaining parameters are zero. The controller's own
// status is handed back unchanged.
uint32_t RmDataCbx::sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length) {
    if (getController() == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer, length, 0, 0);
    return getController()->execute(&params);
}

uint32_t RmDataCbx::loadEnclosureList() {
    // Read once and then kept until the destructor frees it; clearCache does not touch it. Unlike
    // the lists data_ keeps, this buffer is owned here, which is why a failed read frees it.
    if (enclosureList_ != nullptr) return 0;
    uint8_t* list = nullptr;
    const uint32_t status = data_->getEnclosureList(&list);
    if (status != 0) {
        vxFree(list);
        return status;
    }
    enclosureList_ = list;
    return 0;
}

uint32_t RmDataCbx::getEnclosureCount(uint32_t* out) {
    const uint32_t status = loadEnclosureList();
    // On failure *out is left as the caller set it.
    if (status == 0) *out = cbxencllist::entryCount(enclosureList_);
    return status;
}

// An index beyond the list is refused rather than read past the entries.
uint32_t RmDataCbx::getEnclosureDeviceId(int32_t index, uint16_t* out) {
    const uint32_t status = loadEnclosureList();
    if (status != 0) return status;
    // With two entries, indexes 0 and 1 are accepted while 2 and -1 give kFailed.
    if (index < 0 || static_cast<uint32_t>(index) >= cbxencllist::entryCount(enclosureList_)) return kFailed;
    *out = getLe16(cbxencllist::entry(enclosureList_, static_cast<uint32_t>(index)) + cbxencllist::kDeviceId);
    return 0;
}

// An enclosure that is not in the list leaves *out untouched and still returns 0, so a caller that
// must tell the two apart has to preset *out.
uint32_t RmDataCbx::getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) {
    const uint32_t status = loadEnclosureList();
    if (status != 0) return status;
    const uint32_t count = cbxencllist::entryCount(enclosureList_);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxencllist::entry(enclosureList_, i);
        if (getLe16(e + cbxencllist::kDeviceId) == enclosureDeviceId) {
            *out = e[cbxencllist::kField13];
            break;
        }
    }
    return 0;
}

// Each call makes a new adapter object and hands it to the caller; nothing is kept here.
uint32_t RmDataCbx::getAdapter(Adapter** out) {
    auto* data = vxNew<AdapterDataCbx>(getController());
    if (data == nullptr) return kFailed;
    RaidElement* element =
        RaidElementFactory::getInstance()->create(RaidElementFactory::kAdapter, data, getController());
    auto* adapter = dynamic_cast<Adapter*>(element);
    if (adapter == nullptr) {
        delete element;
        // Without an element the factory has not taken the data over, so it is deleted here. An
        // element of another type already owns it, and deleting both would free it twice.
        if (element == nullptr) delete data;
        return kFailed;
    }
    *out = adapter;
    return 0;
}

// ---- Secured drives ----

// The drives are made anew (not from the drive cache) and deleted here. The
// two bool queries answer true when the drive's information cannot be read.
uint32_t RmDataCbx::countSecuredPds(bool needsEkm, uint16_t* out) {
    if (out == nullptr) return kFailed;
    *out = 0;
    ArrayList<PhysicalDevice*>* devices = nullptr;
    // This list covers every device, not only drives; a device counts only if it answers the
    // security queries below with the wanted values.
    const uint32_t status = getDeviceList(&devices);
    if (status != 0) return status;
    uint16_t count = 0;
    for (uint8_t i = 0; i < devices->getCount(); ++i) {
        PhysicalDevice* pd = devices->get(i);
        uint8_t foreignKey = 0;
        uint8_t locked = 0;
        if (pd->getSecurityForeign(&foreignKey) || pd->getLocked(&locked)) continue;
        // Both must hold: secured by a foreign key and locked at the moment. A foreign drive that
        // is already unlocked is not counted.
        if (foreignKey == 0 || locked == 0) continue;
        uint8_t ekm = 0;
        // The key-manager query runs only when needsEkm is set. This getter returns a status, so
        // here a nonzero result is the failure, and such a drive is left out.
        if (needsEkm && (pd->getNeedsEkmAttention(&ekm) != 0 || ekm == 0)) continue;
        ++count;
    }
    deleteListAndMembers(devices);
    *out = count;
    return 0;
}

uint32_t RmDataCbx::getForeignLockedPdCount(uint16_t* out) { return countSecuredPds(false, out); }

uint32_t RmDataCbx::getEkmAttentionPdCount(uint16_t* out) { return countSecuredPds(true, out); }

// ---- Virtual drives ----

namespace {

// Number 255 is refused by completeVdId and getVirtualDisk, so 0 to 254 are the numbers they
// accept.
constexpr uint8_t kMaxVdNumber = 254;
constexpr uint16_t kMaxTargetId = 254;

// The logical-drive information opens with the same bytes as the drive's
// record in the configuration image: its cache policy and whether it is an
// SSD cache volume are read there.
constexpr uint32_t kLdInfoLength = VdDataCbx::kInfoSize;

// The target-id list of the snapshot views.
constexpr uint8_t kQueryViewTargets = 2;

// The entry of the logical-drive list with `targetId`, or null.
const uint8_t* ldEntryOf(const uint8_t* list, uint16_t targetId) {
    // The returned pointer lies inside the list and is good only as long as the list is. The
    // entry's target id is a single byte, so a targetId above 255 matches nothing.
    const uint32_t count = cbxldlist::entryCount(list);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxldlist::entry(list, i);
        if (e[cbxldlist::kTargetId] == targetId) return e;
    }
    return nullptr;
}

int compareVdNumbers(const void* a, const void* b) {
    auto number = [](const void* p) {
        // The sort passes pointers to the list's slots, and each slot holds a VirtualDisk pointer,
        // hence the extra level of indirection.
        auto* vd = *static_cast<VirtualDisk* const*>(p);
        auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
        return id != nullptr ? int{id->getVdNumber()} : 256;  // drives without an id go last
    };
    // Numbers 3, none and 1 become 3, 256 and 1, and so sort as 1, 3, none.
    const int x = number(a);
    const int y = number(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

uint32_t RmDataCbx::getVdCount(uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint8_t* list = nullptr;
    const uint32_t status = data_->getLdList(&list);
    if (status != 0) return status;
    *out = static_cast<uint8_t>(getLe32(list + cbxldlist::kCount) & 0xFF);
    return 0;
}

uint32_t RmDataCbx::completeVdId(VdId* id, VirtualDisk**, uint8_t enable) {
    auto* vdId = dynamic_cast<VdIdCbx*>(id);
    // An enable of 0 is refused just like a foreign kind of id or a number above 254, before the
    // list is read.
    if (enable == 0 || vdId == nullptr || vdId->getVdNumber() > kMaxVdNumber) return kFailed;
    uint8_t* list = nullptr;
    const uint32_t status = data_->getLdList(&list);
    if (status != 0) return status;
    // A sequence number already present is kept. The check comes after the list read, so an
    // unreadable list is reported even for a complete id.
    if (vdId->getSeqNum() != VdIdCbx::kNoSeqNum) return 0;
    // The drive's number is matched against the entries' target ids. Without a match the id stays
    // incomplete and the result is still 0.
    if (const uint8_t* e = ldEntryOf(list, vdId->getVdNumber()))
        vdId->setSeqNum(getLe16(e + cbxldlist::kSequence));
    return 0;
}

// An id that knows its target id is completed from that drive's entry; one
// that does not (a target above 254) names the drive by its place in the
// list. Taking the entry at the place of a known target id would give the
// id another drive's sequence number once the targets have a gap.
uint32_t RmDataCbx::getVirtualDisk(VdId* id, VirtualDisk** out) {
    auto* vdId = dynamic_cast<VdIdCbx*>(id);
    if (vdId == nullptr || out == nullptr || vdId->getVdNumber() > kMaxVdNumber) return kFailed;
    uint8_t* list = nullptr;
    const uint32_t status = data_->getLdList(&list);
    if (status != 0) return status;
    const uint32_t count = cbxldlist::entryCount(list);
    const uint8_t* e = nullptr;
    // With targets 0, 2 and 3 in the list, an id with number 1 and no target takes the entry at
    // place 1 and so gets target 2. An id that already has target 3 is searched for by that value,
    // whatever its number.
    if (vdId->getTargetId() > kMaxTargetId) {
        if (vdId->getVdNumber() >= count) return kFailed;
        e = cbxldlist::entry(list, vdId->getVdNumber());
        vdId->setTargetId(e[cbxldlist::kTargetId]);
    } else {
        e = ldEntryOf(list, vdId->getTargetId());
        if (e == nullptr) return kFailed;
    }
    // Only a missing sequence number is filled in; one the caller brought along goes into the new
    // drive's id as it is.
    if (vdId->getSeqNum() == VdIdCbx::kNoSeqNum) vdId->setSeqNum(getLe16(e + cbxldlist::kSequence));

    // The new drive gets its own id, since the caller keeps and may delete the one passed in.
    auto* own = vxNew<VdIdCbx>(vdId->getVdNumber(), vdId->getTargetId(), vdId->getSeqNum());
    if (own == nullptr) return kFailed;
    auto* data = vxNew<VdDataCbx>(getController(), own);
    if (data == nullptr) {
        delete own;
        return kFailed;
    }
    auto* vd = makeElement<VirtualDisk>(RaidElementFactory::kVirtualDisk, data);
    // No cleanup here: makeElement has already deleted the data when it returns null.
    if (vd == nullptr) return kFailed;
    *out = vd;
    return 0;
}

// A configuration that cannot be read gives false, the same answer as a target id that is not in
// it.
bool RmDataCbx::isVdInConfig(uint8_t targetId, uint8_t refresh) {
    uint8_t* image = nullptr;
    uint32_t length = 0;
    if (data_->getConfig(&image, refresh, &length) != 0) return false;
    const cbxcfg::Counts counts = cbxcfg::counts(image, length);
    for (uint32_t l = 0; l < counts.lds; ++l)
        if (cbxcfg::ldRecord(image, l)[cbxldrec::kTargetId] == targetId) return true;
    return false;
}

// Equal numbers compare equal: the sort needs a consistent order.
uint32_t RmDataCbx::sortVdList(ArrayList<VirtualDisk*>* list) {
    if (list == nullptr) return kFailed;
    // Sorts the caller's list in place; drives that share a number may end up in either order.
    list->sort(compareVdNumbers);
    return 0;
}

uint32_t RmDataCbx::getLdListQuery(uint8_t** out) {
    // readList works out the buffers and lengths; the lambda only supplies the command that fills
    // whatever buffer it is given.
    return cbxtargetids::readList(
        [this](uint8_t* buffer, uint32_t length) {
            return sendDcmd(kDcmdLdQueryTargetIds, kQueryViewTargets, buffer, length);
        },
        true, out);
}

// Sends one information command per virtual drive. With stopAtWriteBack the walk ends at the first
// volume that caches writes, so the count is then only a partial one.
uint32_t RmDataCbx::scanSsdCacheVds(bool stopAtWriteBack, uint8_t* count, bool* writeBack) {
    uint8_t* list = nullptr;
    uint32_t status = data_->getLdList(&list);
    if (status != 0) return status;
    *count = 0;
    *writeBack = false;
    std::vector<uint8_t> info(kLdInfoLength);
    const uint32_t entries = cbxldlist::entryCount(list);
    for (uint32_t i = 0; i < entries; ++i) {
        // One buffer serves all drives, so it is cleared before each command to keep the last
        // drive's bytes from being taken for this one's.
        std::fill(info.begin(), info.end(), 0);
        status = sendDcmd(kDcmdLdGetInfo, cbxldlist::entry(list, i)[cbxldlist::kTargetId], info.data(),
                          kLdInfoLength);
        // One drive that cannot be read ends the scan, leaving partial results behind. Both
        // callers therefore write their own output only when the status is 0.
        if (status != 0) return status;
        if (info[cbxldrec::kSsdCacheVolume] == 0) continue;
        ++*count;
        if ((info[cbxldrec::kDefaultCache] & cbxcache::kWriteBack) != 0) {
            *writeBack = true;
            if (stopAtWriteBack) return 0;
        }
    }
    return 0;
}

uint32_t RmDataCbx::getSsdCacheVdCount(uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint8_t count = 0;
    bool writeBack = false;
    // Passes false because the full count needs every drive looked at.
    const uint32_t status = scanSsdCacheVds(false, &count, &writeBack);
    if (status == 0) *out = count;
    return status;
}

// 0 without an SSD cache volume, 1 with only write-through ones, 2 as soon
// as one caches writes.
uint32_t RmDataCbx::getSsdCacheVdState(uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint8_t count = 0;
    bool writeBack = false;
    // Stopping early is enough here: one write-back volume already decides the answer 2, and
    // otherwise the walk is complete and count tells 1 from 0.
    const uint32_t status = scanSsdCacheVds(true, &count, &writeBack);
    if (status == 0) *out = writeBack ? 2 : (count != 0 ? 1 : 0);
    return status;
}

// The manager's list is its configuration's: it is sorted as a copy, so that
// the configuration keeps its own order. Without a configuration nothing can
// be read, which is told as a drive that could not be.
bool RmDataCbx::touchAllVds() {
    // True means failure throughout this method, including a missing manager, an unreadable list
    // or a failed copy or sort.
    RaidManager* manager = RaidManager::getInstance(getController());
    if (manager == nullptr) return true;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return true;
    ArrayList<VirtualDisk*> sorted(vds->getCount());
    for (uint8_t i = 0; i < vds->getCount(); ++i)
        if (!sorted.add(vds->get(i))) return true;
    if (manager->sortVdList(&sorted) != 0) return true;
    // Reads in order of drive number and stops at the first drive that fails, leaving the later
    // ones unread. With no virtual drives the loop does nothing and the answer is false.
    for (uint8_t i = 0; i < sorted.getCount(); ++i) {
        VirtualDisk* vd = sorted.get(i);
        if (vd == nullptr || vd->readFirstSector()) return true;
    }
    return false;
}
