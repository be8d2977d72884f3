#include "CpMgmt/CmdPro/Configuration/LdDelCp.h"

#include <algorithm>
#include <cstdio>

#include "cli/TokenCodes.h"
#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "core/messages/CfgClearDeleteMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/Adapter.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr char kSsdCacheNotSupported[] = "Quickstack is not supported \n";
constexpr char kNotSsdCache[] = "VD is not Quickstack\n";
constexpr char kIsSsdCache[] =
    " Virtual Disk is an Quickstack. Please Use Quickstack Command for Deleting the VD \n";
constexpr char kServedBySsdCache[] =
    " Virtual Disk is associate with Quickstack. Please Use force option to delete \n";

// What a pass decided: go on with the next drive, or end the command.
enum class Pass : uint8_t { Next, Stop };

// Whether an SSD cache serves the drive: its association answer names its
// own target id. No answer counts as not served.
bool isServedBySsdCache(VirtualDisk* vd, uint16_t targetId) {
    uint8_t* list = nullptr;
    if (vd->getAssociatedLdList(&list) != 0 || list == nullptr) return false;
    // The buffer holds twelve bytes per counted id (at least the probe's
    // twelve), so every counted id byte lies inside it.
    const uint32_t length = static_cast<uint32_t>(
        cbxtargetids::lengthFor(std::max<uint32_t>(getLe32(list + cbxtargetids::kCount), 1)));
    const uint32_t count = cbxtargetids::idCount(list, length);
    bool served = false;
    for (uint32_t i = 0; i < count && !served; ++i) served = list[cbxtargetids::kIds + i] == targetId;
    vxFree(list);
    return served;
}

class Deletion {
public:
    Deletion(const CpContext& cp, LdDelParsedObject& record, Adapter* adapter)
        : cp_(cp),
          record_(record),
          controllerNumber_(cp.controller->getControllerId()->getAdapterNumber()),
          ssdCacheCommand_(record.getCommandId() == TOKEN_CFGQUICKSTACKDEL),
          force_(record.getForce() == 1) {
        uint8_t supported = 0;
        if (adapter->getQuickstackSupported(&supported) == 0) ssdCacheSupported_ = supported != 0;
    }

    // One drive: v is its number, as the user or the configuration gave it.
    Pass remove(uint8_t v) {
        VdIdCbx id(0, v, VdIdCbx::kNoSeqNum);
        const uint16_t t = id.getTargetId();
        VirtualDisk* vd = nullptr;
        if (cp_.manager->getVirtualDisk(&id, &vd) != 0 || vd == nullptr) {
            // Listed a moment ago, yet not to be had: nothing is deleted.
            printMessage(msg::kNoSuchVd, controllerNumber_, static_cast<int>(v));
            result_ = kFailed;
            return Pass::Next;
        }
        if (vd->hasInfoByte45() != 0) {
            // Straight to the console, past the message table and its log copy.
            std::printf("Snapshot is enabled on the Virtual Disk %d. Cannot delete Virtual Disk %d\n",
                        static_cast<int>(v), static_cast<int>(v));
            std::fflush(stdout);
            result_ = kFailed;
            return Pass::Next;
        }
        const bool ssdCache = vd->isSsdCacheVd();
        if (ssdCacheCommand_) {
            if (!ssdCacheSupported_) return refuse(kSsdCacheNotSupported);
            if (!ssdCache) return record_.getAll() != 0 ? Pass::Next : refuse(kNotSsdCache);
        } else if (ssdCacheSupported_) {
            if (ssdCache) return record_.getAll() != 0 ? Pass::Next : refuse(kIsSsdCache);
            if (!force_ && isServedBySsdCache(vd, t)) return refuse(kServedBySsdCache);
        }
        // Without -Force the operating system hears of an ordinary drive
        // going; with it, never, and the firmware's force byte marks a cache
        // volume.
        const uint32_t status = force_ ? cp_.manager->deleteVirtualDisk(&id, 1, ssdCache ? 1 : 0)
                                       : cp_.manager->deleteVirtualDisk(&id, ssdCache ? 1 : 0, 0);
        if (status == 0 || status == kOsUpdateFailed) {
            printMessage(msg::kVdDeleted, cp_.adapterNumber, static_cast<int>(v), static_cast<int>(t));
            if (status == kOsUpdateFailed) printMessage(msg::kAddToOsFailed);
            return Pass::Next;
        }
        printMessage(msg::kVdDeleteFailed, cp_.adapterNumber, static_cast<int>(v));
        result_ = status;
        return Pass::Stop;
    }

    uint8_t controllerNumber() const { return controllerNumber_; }
    uint32_t result() const { return result_; }

private:
    Pass refuse(const char* text) {
        printMessage(msg::kLiteral, text);
        result_ = kFailed;
        return Pass::Stop;
    }

    const CpContext& cp_;
    LdDelParsedObject& record_;
    uint8_t controllerNumber_;
    bool ssdCacheCommand_;
    bool force_;
    bool ssdCacheSupported_ = false;
    uint32_t result_ = 0;
};

}  // namespace

uint32_t LdDelCp::run(const CpContext& cp, LdDelParsedObject& record) {
    Adapter* adapter = nullptr;
    if (cp.manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    uint8_t vdCount = 0;
    if (cp.manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kVdCountFailed, cp.adapterNumber);
        return kFailed;
    }
    // The drives of the configuration as they are before the first
    // deletion, in ascending number, in a list of our own: the manager's
    // stays as it is.
    ArrayList<VirtualDisk*> sorted(4);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (cp.manager->getVdList(&vds) == 0 && vds != nullptr)
        for (uint8_t i = 0; i < vds->getCount(); ++i) sorted.add(vds->get(i));
    else if (record.getAll() != 0 && vdCount != 0) {
        // The controller lists virtual drives its configuration does not
        // show: which to delete cannot be told.
        printMessage(msg::kVdCountFailed, cp.adapterNumber);
        return kFailed;
    }
    cp.manager->sortVdList(&sorted);

    Deletion deletion(cp, record, adapter);
    // -LALL walks the configuration's own list, however many drives the
    // controller's list counted.
    const uint8_t passes = record.getAll() != 0 ? sorted.getCount() : record.getLdCount();
    for (uint8_t i = 0; i < passes; ++i) {
        uint8_t v = 0;
        if (record.getAll() != 0) {
            auto* id = sorted.get(i) != nullptr ? dynamic_cast<VdId*>(sorted.get(i)->getId()) : nullptr;
            if (id == nullptr) continue;
            v = id->getVdNumber();
        } else {
            v = record.getLd(i);
            if (!cp.manager->isVdInConfig(v, 0)) {
                printMessage(msg::kNoSuchVd, static_cast<int>(deletion.controllerNumber()),
                             static_cast<int>(v));
                continue;
            }
        }
        if (deletion.remove(v) == Pass::Stop) break;
    }
    return deletion.result();
}
