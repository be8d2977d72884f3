// Foreign configurations: configurations found on drives that come from
// another controller, counted, read as configuration objects, imported or
// cleared; and the foreign drives that belong to none of them.
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/WinExpLd.h"
#include "raid/Array.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/RmDataCbx.h"

namespace {

constexpr uint32_t kScanLength = 196;
constexpr uint32_t kScanCount = 0;  // u32

// Whether `deviceId` is a member of an array of the configuration. An array
// whose member list, or a member whose device id, cannot be read matches
// nothing.
bool heldByArray(RmCfg* cfg, uint16_t deviceId) {
    ArrayList<Array*>* arrays = cfg->getArrayList();
    for (uint8_t a = 0; a < arrays->getCount(); ++a) {
        ArrayList<PhysicalDevice*>* members = nullptr;
        if (arrays->get(a)->getPdList(&members) != 0 || members == nullptr) continue;
        for (uint8_t m = 0; m < members->getCount(); ++m) {
            uint16_t id = 0;
            if (members->get(m)->getDeviceId(&id) == 0 && id == deviceId) return true;
        }
    }
    return false;
}

}  // namespace

uint32_t RmDataCbx::getForeignConfigCount() {
    uint8_t reply[kScanLength] = {};
    if (sendDcmd(kDcmdCfgScanForeign, 0, reply, kScanLength) != 0) return 0xFFFFFFFF;
    return getLe32(reply + kScanCount);
}

uint32_t RmDataCbx::getForeignConfig(RmCfg** out, uint8_t index, uint8_t preview) {
    if (out == nullptr) return kFailed;
    const uint32_t opcode = preview != 0 ? kDcmdCfgPreviewForeign : kDcmdCfgGetForeign;
    uint8_t probe[cbxcfg::kProbeLength] = {};
    uint32_t status = sendDcmd(opcode, index, probe, cbxcfg::kProbeLength);
    if (status != 0) return status;
    const uint32_t arrays = getLe16(probe + cbxcfg::kArrayCount);
    const uint32_t lds = getLe16(probe + cbxcfg::kLdCount);
    const uint32_t spares = getLe16(probe + cbxcfg::kSpareCount);
    if (lds == 0 && spares == 0) return 0;
    const uint64_t wanted = cbxcfg::readLength(arrays, lds, spares);
    if (wanted > UINT32_MAX) return kFailed;
    const auto length = static_cast<uint32_t>(wanted);
    auto* image = static_cast<uint8_t*>(vxAlloc(length));
    if (image == nullptr) return kFailed;
    std::memset(image, 0, length);
    status = sendDcmd(opcode, index, image, length);
    if (status == 0) status = buildConfigObjects(image, length, out, 1);
    if (status != 0) {
        vxFree(image);
        return status;
    }
    (*out)->setIsForeign(1);
    (*out)->setConfigBuffer(image);
    return 0;
}

// The firmware imports; the operating system's view of the new virtual
// drives is refreshed by whoever shows them.
// The imported virtual drives are new to the operating system too.
uint32_t RmDataCbx::importForeignConfig(uint8_t index) {
    const uint32_t status = sendDcmd(kDcmdCfgImportForeign, index, nullptr, 0);
    if (status != 0) return status;
    return WinExpLd::getInstance(0)->exposeLds(getController(), 0, 0) != 0 ? kOsUpdateFailed : 0;
}

// An index is checked against the scan first (a failed scan counts as -1,
// refusing every index), so that "all" (0xFF) is never cleared through here.
uint32_t RmDataCbx::clearForeignConfig(uint8_t index) {
    const int32_t count = static_cast<int32_t>(getForeignConfigCount());
    if (int32_t{index} >= count) return kFailed;
    return sendDcmd(kDcmdCfgClearForeign, index, nullptr, 0);
}

uint32_t RmDataCbx::getForeignPdsOutsideConfig(ArrayList<PhysicalDevice*>* list) {
    if (list == nullptr) return kFailed;
    if (ensurePdCache() != 0 || pdCache_ == nullptr) return kFailed;
    RmCfg* cfg = nullptr;
    const uint32_t status = getForeignConfig(&cfg, 0xFF, 1);
    if (status != 0) return status;
    if (cfg == nullptr) return 0;
    if (cfg->getArrayList() != nullptr) {
        for (uint8_t i = 0; i < pdCache_->getCount(); ++i) {
            PhysicalDevice* pd = pdCache_->get(i);
            if (!pd->isForeign() || !pd->isForeignImportable()) continue;
            uint16_t id = 0;
            if (pd->getDeviceId(&id) == 0 && heldByArray(cfg, id)) continue;
            list->add(pd);
        }
    }
    delete cfg;
    return 0;
}
