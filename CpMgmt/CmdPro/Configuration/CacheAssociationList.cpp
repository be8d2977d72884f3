#include "CpMgmt/CmdPro/Configuration/CacheAssociationList.h"

#include <cstring>
#include <memory>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace cacheassoc {
namespace {

// The list is a size word, a count word and one id a byte from byte 11;
// the request is sized in whole 12-byte records, one per id.
constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kSizeAt = 0;
constexpr uint32_t kCountAt = cbxtargetids::kCount;
constexpr uint32_t kIdsAt = cbxtargetids::kIds;
constexpr uint32_t kMaxIds = 255;
constexpr uint32_t kLongestList = kIdsAt + cbxtargetids::kMaxIds;

}  // namespace

VirtualDisk* firstCacheVolume(RaidManager* manager) {
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager == nullptr || manager->getVdList(&vds) != 0 || vds == nullptr) return nullptr;
    manager->sortVdList(vds);
    for (uint8_t i = 0; i < vds->getCount(); ++i)
        if (vds->get(i) != nullptr && vds->get(i)->isSsdCacheVd()) return vds->get(i);
    return nullptr;
}

uint32_t readCurrentSizeGb(Controller* controller, uint16_t* gb) {
    if (controller == nullptr || gb == nullptr) return kFailed;
    uint8_t info[cbxctrlinfo::kLength] = {};
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status != 0) return status;
    *gb = getLe16(info + cbxctrlinfo::kCurrentSscdSizeGb);
    return 0;
}

uint32_t read(Adapter* adp, uint8_t cacheTargetId, ArrayList<unsigned char>* ids) {
    if (adp == nullptr || ids == nullptr) return kFailed;
    uint32_t* listBuffer = nullptr;
    const uint32_t status = adp->getCacheAssociationList(&listBuffer, cacheTargetId);
    if (status != 0) return status;
    std::unique_ptr<uint32_t, decltype(&vxFree)> held(listBuffer, &vxFree);
    if (listBuffer == nullptr) return 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(listBuffer);
    // The buffer holds a record per id (one when there is none), so every
    // id the count names lies inside it.
    const uint32_t count = getLe32(bytes + kCountAt);
    for (uint32_t i = 0; i < count && i < kMaxIds; ++i) ids->add(bytes[kIdsAt + i]);
    return 0;
}

uint32_t write(Adapter* adp, ArrayList<unsigned char>* ids) {
    if (adp == nullptr || ids == nullptr) return kFailed;
    const uint32_t n = ids->getCount();
    const uint32_t records = kEntrySize * (n > 0 ? n : 1);
    // Past 21 ids the whole records outgrow the firmware's longest list (its
    // head and one byte an id), which the request may not exceed: it is
    // then sent as long as the list it carries.
    const uint32_t length = records <= kLongestList ? records : kIdsAt + n;
    auto* request = static_cast<uint32_t*>(vxAlloc(records));
    if (request == nullptr) return kFailed;
    std::unique_ptr<uint32_t, decltype(&vxFree)> held(request, &vxFree);
    std::memset(request, 0, records);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(request);
    putLe32(bytes + kSizeAt, length);
    putLe32(bytes + kCountAt, n);
    for (uint32_t i = 0; i < n; ++i) bytes[kIdsAt + i] = ids->get(static_cast<uint8_t>(i));
    return adp->setCacheAssociationList(request);
}

}  // namespace cacheassoc
