#include "raid/UnConfiguredVd.h"

#include <cstring>

#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// The OEM whose controllers plan every new drive write back.
constexpr uint32_t kOemWriteBackDefault = 2;

// The encryption type of the first virtual drive on the group's first
// array, when that array is homogeneous; 0 when there is none to ask.
uint8_t encryptionOfGroup(DiskGroup* diskGroup) {
    ArrayList<Array*>* arrays = nullptr;
    if (diskGroup->getArrayList(&arrays) != 0 || arrays == nullptr || arrays->getCount() == 0) return 0;
    Array* first = arrays->get(0);
    if (first == nullptr || !first->isHomogeneous()) return 0;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (first->getVdList(&vds) != 0 || vds == nullptr || vds->getCount() == 0 || vds->get(0) == nullptr)
        return 0;
    uint8_t type = 0;
    return vds->get(0)->getParam10(&type) == 0 ? type : 0;
}

}  // namespace

UnCfgdVdOnFreshPd* UnConfiguredVd::createOnFreshPds(Controller* controller) {
    if (controller == nullptr) return nullptr;
    auto* planner = vxNew<UnCfgdVdOnFreshPd>(controller);
    if (planner != nullptr && planner->loadDefaults() != 0) {
        delete planner;
        return nullptr;
    }
    return planner;
}

UnCfgdVdOnFreeSpOnPd* UnConfiguredVd::createOnFreeSpace(Controller* controller, DiskGroup* diskGroup) {
    if (controller == nullptr || diskGroup == nullptr) return nullptr;
    auto* planner = vxNew<UnCfgdVdOnFreeSpOnPd>(controller, diskGroup);
    if (planner != nullptr && planner->loadDefaults() != 0) {
        delete planner;
        return nullptr;
    }
    if (planner != nullptr) planner->setEncryptionType(encryptionOfGroup(diskGroup));
    return planner;
}

UnConfiguredVd::~UnConfiguredVd() { delete vdId_; }

RaidManager* UnConfiguredVd::manager() const { return RaidManager::getInstance(controller_); }

uint32_t UnConfiguredVd::getAdapter(Adapter** out) const {
    RaidManager* rm = manager();
    if (rm == nullptr) return kFailed;
    Adapter* adapter = nullptr;
    const uint32_t status = rm->getAdapter(&adapter);
    if (status != 0) return status;
    if (adapter == nullptr) return kFailed;
    *out = adapter;
    return 0;
}

// The queries go in the order the controller's defaults are documented in;
// the first that fails refuses the planner.
uint32_t UnConfiguredVd::loadDefaults() {
    Adapter* adapter = nullptr;
    if (getAdapter(&adapter) != 0) return kFailed;
    uint8_t slicing = 0;
    uint8_t srl3 = 0;
    if (adapter->getDefaultStripeSize(&stripeSize_) != 0 || adapter->getDefaultIoPolicy(&ioPolicy_) != 0 ||
        adapter->getDefaultReadPolicy(&readPolicy_) != 0 ||
        adapter->getDefaultWritePolicy(&writePolicy_) != 0 ||
        adapter->getDefaultCacheWhenBbuBad(&badBbuPolicy_) != 0 ||
        adapter->getSpanSlicingSupported(&slicing) != 0 || adapter->getSrl3Supported(&srl3) != 0)
        return kFailed;
    // The composers know no layout for both at once.
    if (slicing != 0 && srl3 != 0) return kFailed;
    uint8_t diskCache = 0;
    diskCachePolicy_ = adapter->getDefaultDiskCachePolicy(&diskCache) == 0 ? diskCache : 0;
    return 0;
}

uint32_t UnConfiguredVd::getName(const char** out) const {
    if (out == nullptr) return kFailed;
    *out = name_;
    return 0;
}

uint32_t UnConfiguredVd::getStripeMask(uint64_t* out) const {
    if (out == nullptr) return kFailed;
    *out = stripeSize_ < 64 ? ~uint64_t{0} << stripeSize_ : 0;
    return 0;
}

uint32_t UnConfiguredVd::setRaidLevel(uint8_t level) {
    raidLevel_ = level;
    Adapter* adapter = nullptr;
    uint32_t oemId = 0;
    if (getAdapter(&adapter) == 0 && adapter->getOemId(&oemId) == 0 && oemId == kOemWriteBackDefault)
        writePolicy_ = 0;
    return 0;
}

uint32_t UnConfiguredVd::setVdId(VdIdCbx* id) {
    if (id == nullptr) return kFailed;
    if (id != vdId_) delete vdId_;
    vdId_ = id;
    return 0;
}

uint32_t UnConfiguredVd::setName(const char* name) {
    if (name == nullptr || std::strlen(name) >= kNameSize) return kFailed;
    std::memset(name_, 0, sizeof name_);
    std::memcpy(name_, name, std::strlen(name));
    return 0;
}

uint64_t UnConfiguredVd::formulaMinDrives(uint8_t level) {
    switch (level) {
        case kRaid1:
        case kRaid10:
        case kRaid5:
        case kRaid50: return 2;
        case kRaid6:
        case kRaid60: return 3;
        default: return 1;
    }
}

uint32_t UnConfiguredVd::dataBlocks(uint8_t level, uint64_t drives, uint64_t blocks, bool prl11Halves,
                                    uint64_t* out) {
    if (drives < formulaMinDrives(level)) return kFailed;
    switch (level) {
        case kRaid0: *out = drives * blocks; return 0;
        case kRaid1:
        case kRaid10: *out = drives * blocks / 2; return 0;
        case kRaid5:
        case kRaid50: *out = (drives - 1) * blocks; return 0;
        case kRaid6:
        case kRaid60: *out = (drives - 2) * blocks; return 0;
        case kPrl11:
            if (!prl11Halves) return kFailed;
            *out = drives * blocks / 2;
            return 0;
        default: return kFailed;
    }
}

uint32_t UnConfiguredVd::extentFor(uint64_t share, uint64_t drives, uint64_t* out) const {
    if (drives < formulaMinDrives(raidLevel_)) return kFailed;
    uint64_t mask = 0;
    getStripeMask(&mask);
    switch (raidLevel_) {
        case kRaid0: *out = (share / drives & mask) * drives; return 0;
        case kRaid1:
        case kRaid10:
            // Twice the share is what the mirrored drives hold together.
            if (share > UINT64_MAX / 2) return kFailed;
            *out = ((share * 2 / drives) & mask) * drives / 2;
            return 0;
        case kRaid5:
        case kRaid50: *out = (share / (drives - 1) & mask) * (drives - 1); return 0;
        case kRaid6:
        case kRaid60: *out = (share / (drives - 2) & mask) * (drives - 2); return 0;
        default: return kFailed;
    }
}
