/*
 * Writes one power-saving policy value into the default policy of the selected virtual drives. run
 * first goes through the checks that concern the whole adapter: the controller's operation bits,
 * the manufacturing defaults, the requested level, then the drive count and list. Only after these
 * does it turn the command word into a policy byte and visit the drives, each with its own
 * beginUpdate, set and endUpdate. A refusal or failed lookup ends the command at once, while a
 * failed endUpdate is remembered and the walk goes on.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdPowerPolicyCp.h"

#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/LdPropMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// Bits of the controller's virtual-drive operations.
constexpr uint32_t kPowerSaveBit = 1u << 12;
constexpr uint32_t kMaxNoCacheBit = 1u << 13;  // "maximum without caching" is a level of its own
// The manufacturing defaults' power-saving options (0xFF: none set).
constexpr uint8_t kOptionsUnset = 0xFF;
// Tested only when the options byte is not 0xFF. An unset byte has this bit on as well, so without
// that test it would be taken for a refusal.
constexpr uint8_t kNotPerDrive = 0x08;
constexpr uint8_t kNoMaximum = 0x10;
// Policy values of the drive's properties.
constexpr uint8_t kPolicyDefault = 0;
constexpr uint8_t kPolicyAutomatic = 1;
constexpr uint8_t kPolicyMaximum = 2;
constexpr uint8_t kPolicyMaxNoCache = 6;
constexpr uint8_t kPolicyNone = 254;

// The value for TOKEN_MAX depends on the controller: 2 where "maximum without caching" is a
// separate level, 6 where it is not. TOKEN_DONOTCACHE gives 6 in both cases, but run has already
// refused that word on a controller without the separate level. A word that is not listed gives 0,
// the default policy.
uint8_t policyValue(uint16_t word, bool maxNoCacheLevel) {
    switch (word) {
        case TOKEN_AUTO: return kPolicyAutomatic;
        case TOKEN_MAX: return maxNoCacheLevel ? kPolicyMaximum : kPolicyMaxNoCache;
        case TOKEN_DONOTCACHE: return kPolicyMaxNoCache;
        case TOKEN_NONE: return kPolicyNone;
        default: return kPolicyDefault;
    }
}

}  // namespace

uint32_t LdPowerPolicyCp::run(const CpContext& cp, LdPowerPolicyParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    // A controller information that cannot be read offers nothing.
    uint8_t info[cbxctrlinfo::kLength] = {};
    DcmdCbxDpParams readInfo(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    // A failed read leaves 0 here, so no operation bit is set and the power-saving test below
    // refuses the command.
    const uint32_t vdOps =
        cp.controller->execute(&readInfo) == 0 ? getLe32(info + cbxctrlinfo::kVdOperations) : 0;
    if ((vdOps & kPowerSaveBit) == 0) {
        printMessage(msg::kLiteral, "Adapter does not support Power savings on logical drives.\n");
        return kFailed;
    }
    uint8_t defaults[cbxmfgdefaults::kLength] = {};
    DcmdCbxDpParams readDefaults(kDcmdCtrlGetMfgDefaults, 0, 0, 0, defaults, sizeof defaults, 0, 0);
    if (cp.controller->execute(&readDefaults) != 0) {
        printMessage(msg::kLiteral, "\nFailed to read MFC default data from adapter\n");
        return kFailed;
    }
    const uint8_t options = defaults[cbxmfgdefaults::kPowerSavingOptions];
    if (options != kOptionsUnset && (options & kNotPerDrive) != 0) {
        printMessage(msg::kLiteral, "Power savings level cannot be set on per logical drive basis.\n");
        return kFailed;
    }
    const bool maxNoCacheLevel = (vdOps & kMaxNoCacheBit) != 0;
    // Refused before the drive list is read, so no drive has been changed when this level is not
    // available.
    if (record.getPolicy() == TOKEN_DONOTCACHE && !maxNoCacheLevel) {
        printMessage(msg::kLiteral, "Invalid power savings level input.\n");
        return kFailed;
    }
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        printMessage(msg::kOperationFailed, adapter, "LD");
        return kFailed;
    }
    if (vdCount == 0) {
        printMessage(msg::kLdInfoNoVd, adapter);
        return kFailed;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    // The list the refresh read: without it the drives cannot be found.
    if (manager->getVdList(&vds) != 0 || vds == nullptr) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    // The order matters for "all", where the loop takes drives by their position in this list.
    // Drives named in the record are visited in the record's order instead.
    manager->sortVdList(vds);

    const uint8_t value = policyValue(record.getPolicy(), maxNoCacheLevel);
    // "All" walks the configuration's own list, whatever the count says.
    const bool all = record.getLd(0) == LdParsedObject::kAllLds;
    const uint8_t count = all ? vds->getCount() : record.getLdCount();
    uint32_t result = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t number = 0;
        if (all) {
            auto* id = vds->get(i) != nullptr ? dynamic_cast<VdId*>(vds->get(i)->getId()) : nullptr;
            // An entry without a usable id has no number to look up or print, so it is passed over
            // silently.
            if (id == nullptr) continue;
            number = id->getVdNumber();
        } else {
            number = record.getLd(i);
            // Only numbers from the record need this test, since those of "all" come from the list
            // itself. An unknown number is reported and skipped, and result stays as it was.
            if (!manager->isVdInConfig(number, 0)) {
                printMessage(msg::kNoSuchVd, adapter, static_cast<int>(number));
                continue;
            }
        }
        VdIdCbx id(number, number, VdIdCbx::kNoSeqNum);
        VirtualDisk* vd = nullptr;
        if (manager->getVirtualDisk(&id, &vd) != 0 || vd == nullptr) {
            printMessage(msg::kFailedToGet, "VD object");
            return kFailed;
        }
        if (vd->beginUpdate() != 0) {
            printMessage(msg::kLiteral, "\nbeginUpdate() failed on Vd object\n");
            return kFailed;
        }
        if ((options & kNoMaximum) != 0 && (value == kPolicyMaximum || value == kPolicyMaxNoCache)) {
            printMessage(msg::kLiteral, "Maximum power saving on logical drives is not allowed\n");
            return kFailed;
        }
        if (vd->setDefaultPowerSavingPolicy(value) != 0) {
            printMessage(msg::kVdSetPropertyFailed, adapter);
            return kFailed;
        }
        // A failed write does not stop the walk, and a later success does not clear it: if drive 0
        // fails with 3 and drive 1 succeeds, the command returns 3. If two drives fail, the later
        // status replaces the earlier one.
        if (const uint32_t status = vd->endUpdate(); status != 0) {
            printMessage(msg::kVdSetFailed, "LdPowerPolicy", adapter, static_cast<int>(number));
            result = status;
            continue;
        }
        auto* vdId = dynamic_cast<VdId*>(vd->getId());
        printMessage(msg::kVdSetSuccess, "LdPowerPolicy", adapter, static_cast<int>(number),
                     static_cast<int>(vdId != nullptr ? vdId->getTargetId() : number));
    }
    return result;
}
