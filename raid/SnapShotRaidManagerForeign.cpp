// The manager's side of foreign configurations: the count, kept between
// calls, and the support check before all of them are read or imported at
// once.
#include "core/Result.h"
#include "raid/Adapter.h"
#include "raid/RmData.h"
#include "raid/SnapShotRaidManager.h"

namespace {
constexpr uint8_t kAllForeign = 0xFF;
constexpr uint32_t kNotRead = 0xFFFFFFFF;
}  // namespace

uint32_t SnapShotRaidManager::getForeignConfigCount() {
    if (foreignConfigCount_ == kNotRead) foreignConfigCount_ = rmData()->getForeignConfigCount();
    return foreignConfigCount_;
}

uint32_t SnapShotRaidManager::checkImportAll(uint8_t index) {
    Adapter* adapter = nullptr;
    uint32_t status = getAdapter(&adapter);
    if (status != 0) return status;
    uint8_t supported = 0;
    status = adapter->getImportAllForeignSupported(&supported);
    if (status != 0) return status;
    return supported == 0 && index == kAllForeign ? kFailed : 0;
}

uint32_t SnapShotRaidManager::getForeignConfig(RmCfg** out, uint8_t index, uint8_t preview) {
    if (preview == 1) {
        const uint32_t status = checkImportAll(index);
        if (status != 0) return status;
    }
    return rmData()->getForeignConfig(out, index, preview);
}

// A configuration imported or cleared changes the count: the next call
// reads it again.
uint32_t SnapShotRaidManager::importForeignConfig(uint8_t index) {
    uint32_t status = checkImportAll(index);
    if (status != 0) return status;
    status = rmData()->importForeignConfig(index);
    if (status == 0) foreignConfigCount_ = kNotRead;
    return status;
}

uint32_t SnapShotRaidManager::clearForeignConfig(uint8_t index) {
    const uint32_t status = rmData()->clearForeignConfig(index);
    if (status == 0) foreignConfigCount_ = kNotRead;
    return status;
}
