/*
 * Holds the settings of a virtual drive still to be made and works out whether its size fits. The
 * setters mostly store what they are given, and the size logic combines level, strip exponent and
 * the drive or segment sizes later. In both planners validate asks getMaxSize, which cuts the
 * space per drive to whole strips and applies the level's capacity formula. The level and the
 * spans or free segment therefore have to be set before a maximum can be had.
 */
#include "raid/UnConfiguredVd.h"

#include <algorithm>
#include <cstring>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Array.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/VdId.h"

namespace {

// What `drives` drives of `blocks` each hold at a level; false for a level
// without a formula.
bool capacity(uint8_t level, uint64_t drives, uint64_t blocks, uint64_t* out) {
    // With 4 drives of 1000 blocks, levels 0, 1, 5 and 6 hold 4000, 2000, 3000 and 2000; 32, 33
    // and 34 share the formulas of 1, 5 and 6. The guards at 5 and 6 keep the unsigned subtraction
    // from wrapping when there are too few drives.
    switch (level) {
        case 0: *out = drives * blocks; return true;
        case 1:
        case 32: *out = drives * blocks / 2; return true;
        case 5:
        case 33: *out = drives >= 1 ? (drives - 1) * blocks : 0; return true;
        case 6:
        case 34: *out = drives >= 2 ? (drives - 2) * blocks : 0; return true;
        default: return false;
    }
}

}  // namespace

UnCfgdVdOnFreshPd* UnConfiguredVd::createOnFreshPds(Controller* controller) {
    return controller != nullptr ? vxNew<UnCfgdVdOnFreshPd>(controller) : nullptr;
}

UnCfgdVdOnFreeSpOnPd* UnConfiguredVd::createOnFreeSpace(Controller* controller, DiskGroup* diskGroup) {
    if (controller == nullptr || diskGroup == nullptr) return nullptr;
    return vxNew<UnCfgdVdOnFreeSpOnPd>(controller, diskGroup);
}

UnConfiguredVd::~UnConfiguredVd() { delete vdId_; }

// The stored strip size is an exponent: 7 clears the low 7 bits, which turns 1000 blocks into 896,
// or 7 strips of 128. Shifting a 64-bit value by 64 or more is undefined, so such exponents yield
// a mask of 0, and a size ANDed with it becomes 0.
uint32_t UnConfiguredVd::getStripeMask(uint64_t* out) const {
    if (out == nullptr) return kFailed;
    *out = stripeSize_ < 64 ? ~uint64_t{0} << stripeSize_ : 0;
    return 0;
}

uint32_t UnConfiguredVd::getName(const char** out) const { return give<const char*>(name_, out); }
uint32_t UnConfiguredVd::getVdId(VdIdCbx** out) const { return give(vdId_, out); }

uint32_t UnConfiguredVd::setRaidLevel(uint8_t level) {
    raidLevel_ = level;
    return 0;
}
uint32_t UnConfiguredVd::setStripeSize(uint8_t exponent) {
    stripeSize_ = exponent;
    return 0;
}
uint32_t UnConfiguredVd::setIoPolicy(uint8_t value) {
    ioPolicy_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setReadPolicy(uint8_t value) {
    readPolicy_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setWritePolicy(uint8_t value) {
    writePolicy_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setBadBbuPolicy(uint8_t value) {
    badBbuPolicy_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setDiskCachePolicy(uint8_t value) {
    diskCachePolicy_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setEncryptionType(uint8_t value) {
    encryptionType_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setRecordByte26(uint8_t value) {
    recordByte26_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setSsdCacheVolume(uint8_t value) {
    ssdCacheVolume_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setCreateFlags(uint8_t value) {
    createFlags_ = value;
    return 0;
}
uint32_t UnConfiguredVd::setSize(uint64_t blocks) {
    size_ = blocks;
    return 0;
}

uint32_t UnConfiguredVd::setName(const char* name) {
    if (name == nullptr || std::strlen(name) >= kNameSize) return kFailed;
    // Clearing the whole buffer first removes the tail of a longer earlier name and leaves the new
    // one terminated. A rejected name returns before this, so the old one stays.
    std::memset(name_, 0, sizeof name_);
    std::memcpy(name_, name, std::strlen(name));
    return 0;
}

uint32_t UnConfiguredVd::setVdId(VdIdCbx* id) {
    if (id == nullptr) return kFailed;
    delete vdId_;
    vdId_ = id;
    return 0;
}

uint32_t UnCfgdVdOnFreshPd::getSpanMinSize(ArrayList<PhysicalDevice*>* span, uint64_t* out) {
    if (span == nullptr || out == nullptr || span->getCount() == 0) return kFailed;
    // Starting at the top value lets the first drive's size replace it; the output is written only
    // once the whole list has answered.
    uint64_t smallest = UINT64_MAX;
    for (uint8_t i = 0; i < span->getCount(); ++i) {
        PhysicalDevice* pd = span->get(i);
        if (pd == nullptr) return kFailed;
        uint64_t size = 0;
        const uint32_t status = pd->getCoercedSize(&size);
        if (status != 0) return status;
        smallest = std::min(smallest, size);
    }
    *out = smallest;
    return 0;
}

uint32_t UnCfgdVdOnFreshPd::getMaxSize(uint64_t* out) {
    uint8_t level = kNoLevel;
    getRaidLevel(&level);
    if (out == nullptr || spans_ == nullptr || spans_->getCount() == 0) return kFailed;
    uint64_t smallest = UINT64_MAX;
    for (uint8_t s = 0; s < spans_->getCount(); ++s) {
        uint64_t size = 0;
        const uint32_t status = getSpanMinSize(spans_->get(s), &size);
        if (status != 0) return status;
        smallest = std::min(smallest, size);
    }
    uint64_t mask = 0;
    getStripeMask(&mask);
    uint64_t total = 0;
    // Two spans of 3 drives at level 33, with smallest drives of 1000 and 900 blocks and a strip
    // exponent of 7, both count 900 cut to 896. Each holds 2 * 896 = 1792 blocks, together 3584.
    for (uint8_t s = 0; s < spans_->getCount(); ++s) {
        uint64_t held = 0;
        if (!capacity(level, spans_->get(s)->getCount(), smallest & mask, &held)) return kFailed;
        total += held;
    }
    *out = total;
    return 0;
}

// The flag is cleared before a query can fail, so it is 1 only together with a result of 0. A size
// equal to the maximum passes.
uint32_t UnCfgdVdOnFreshPd::validate(uint8_t* ok) {
    if (ok == nullptr) return kFailed;
    *ok = 0;
    uint64_t max = 0;
    uint64_t size = 0;
    getSize(&size);
    const uint32_t status = getMaxSize(&max);
    if (status != 0) return status;
    if (size == 0 || size > max) return kFailed;
    *ok = 1;
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::setFreeSpace(ArraySpaceInfo* segment) {
    if (segment == nullptr) return kFailed;
    freeSpace_ = segment;
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::getMaxSize(uint64_t* out) {
    uint8_t level = kNoLevel;
    getRaidLevel(&level);
    if (out == nullptr || freeSpace_ == nullptr || diskGroup_ == nullptr || level == kNoLevel) return kFailed;
    ArrayList<Array*>* arrays = nullptr;
    uint32_t status = diskGroup_->getArrayList(&arrays);
    if (status != 0) return status;
    if (arrays == nullptr || arrays->getCount() == 0 || arrays->get(0) == nullptr) return kFailed;
    ArrayList<PhysicalDevice*>* members = nullptr;
    // The first array's drive count and the one free segment stand for the whole group: with 2
    // arrays of 4 drives, level 5 and 896 whole-strip blocks, the result is 2 * 2688 = 5376.
    status = arrays->get(0)->getPdList(&members);
    if (status != 0) return status;
    if (members == nullptr) return kFailed;
    uint64_t mask = 0;
    getStripeMask(&mask);
    uint64_t perArray = 0;
    if (!capacity(level, members->getCount(), freeSpace_->getBlockCount() & mask, &perArray)) return kFailed;
    *out = perArray * arrays->getCount();
    return 0;
}

uint32_t UnCfgdVdOnFreeSpOnPd::validate(uint8_t* ok) {
    if (ok == nullptr) return kFailed;
    *ok = 0;
    uint64_t max = 0;
    uint64_t size = 0;
    getSize(&size);
    const uint32_t status = getMaxSize(&max);
    if (status != 0) return status;
    if (size == 0 || size > max) return kFailed;
    *ok = 1;
    return 0;
}
