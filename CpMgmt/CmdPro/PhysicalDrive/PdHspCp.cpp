/*
 * Makes or removes hot spares by sending configuration commands directly to the controller. run
 * loads the device list and the configuration into one PdListAndConfig, then takes each named
 * drive through the same steps: resolve the enclosure, find the device, refuse array members, read
 * its information block, send the command and print the result. For a new spare, makeSpareRecord
 * fills the record between the read and the send. The first failure ends the list, and spares
 * already made or removed stay that way.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdHspCp.h"

#include <cstring>

#include "CpMgmt/CmdPro/PhysicalDrive/PdListAndConfig.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/PdSpareMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "parsers/PhysicalDrive/PdHspParser.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr const char* kOperation = "PD hotspare";
constexpr const char* kSectorSizeMismatch =
    "Failed to assign Ded. HS to one or more arrays due to sector size mismatch . \n";

// The firmware's own numbers for these refusals, given as the result
// without a firmware command having failed.
constexpr uint32_t kNoSuchDevice = 12;
constexpr uint32_t kInUse = 11;
constexpr uint32_t kBadArrayIndex = 9;

// Drive information: the drive reference (device id, sequence number).
constexpr uint32_t kDriveInfoLength = 512;
// These two adjacent fields form the drive reference. They are copied singly into a spare record,
// or read together as one 32-bit value for a removal.
constexpr uint32_t kInfoDeviceId = 0;  // u16
constexpr uint32_t kInfoSequence = 2;  // u16

// Controller information: revertible hot spares supported.
constexpr unsigned kRevertibleSparesBit = 10;

// Spare record.
constexpr uint32_t kSpareLength = 40;
constexpr uint32_t kSpareDeviceId = 0;  // u16
constexpr uint32_t kSpareSequence = 2;  // u16
constexpr uint32_t kSpareType = 4;
constexpr uint32_t kSpareArrayCount = 7;
constexpr uint32_t kSpareArrays = 8;  // u16 each
// Ties the parser's limit to the record: 8 bytes of header plus 16 array references of 2 bytes
// make 40. Changing either side alone stops the build.
static_assert(kSpareArrays + 2 * PdHspParsedObject::kMaxArrays == kSpareLength);
// Type bits are combined, so a dedicated spare with enclosure affinity is 0x05.
constexpr uint8_t kTypeDedicated = 0x01;
constexpr uint8_t kTypeRevertible = 0x02;
constexpr uint8_t kTypeEnclAffinity = 0x04;

// The block size of a drive; false when its information cannot be read.
bool blockSizeOf(RaidManager* manager, uint16_t deviceId, uint16_t* out) {
    PhysicalDevice* pd = manager != nullptr ? manager->getPd(deviceId) : nullptr;
    return pd != nullptr && pd->getBlockSize(out) == 0;
}

// The block size an array's drives share: that of its first row that holds
// a drive whose size can be read (a row may have lost its drive); false
// when no row offers one.
bool arrayBlockSize(RaidManager* manager, const PdListAndConfig& tables, uint32_t index, uint16_t* out) {
    for (uint32_t row = 0; row < tables.rowCount(index); ++row) {
        const uint16_t id = tables.rowDevice(index, row);
        if (id != PdListAndConfig::kNoDevice && blockSizeOf(manager, id, out)) return true;
    }
    return false;
}

}  // namespace

uint32_t PdHspCp::run(const CpContext& cp, PdHspParsedObject& record) {
    Controller* controller = cp.controller;
    const int adapter = cp.adapterNumber;

    // Read once: a spare made for an earlier drive of the list does not
    // change what the later ones are checked against.
    PdListAndConfig tables(controller);
    uint32_t status = tables.readPdList();
    // The full configuration is needed, since the membership check walks every array; passing true
    // could leave only the probe in place.
    if (status == 0) status = tables.readConfig(false);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, kOperation);
        return status;
    }

    ArrayList<PdIdListObject*>* drives = record.getPdList();
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        uint16_t enclosure = drives->get(i)->getEnclId();
        const uint8_t slot = drives->get(i)->getSlot();
        if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
            return resolved;
        // Looks for a device of any type first, so that an empty slot is reported as not found.
        // The second lookup accepts disks only, and a device of another type there is reported as
        // a failed operation.
        if (tables.findDevice(enclosure, slot, false) == PdListAndConfig::kNoDevice) {
            printMessage(msg::kPdNotFound, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
            return kNoSuchDevice;
        }
        const uint16_t deviceId = tables.findDevice(enclosure, slot, true);
        if (deviceId == PdListAndConfig::kNoDevice) {
            printMessage(msg::kOperationFailed, adapter, kOperation);
            return kNoSuchDevice;
        }
        // Applies to removal as well as to making a spare.
        if (tables.isArrayMember(deviceId)) {
            printMessage(msg::kOperationFailed, adapter, kOperation);
            return kInUse;
        }
        uint8_t info[kDriveInfoLength] = {};
        // Read afresh for each drive, because the device id and sequence number sent to the
        // firmware come from this block and not from the list.
        status = tables.readPdInfo(deviceId, info, sizeof info);
        if (status != 0) {
            printMessage(msg::kPdInfoReadFailed, adapter, formatEnclosureId(enclosure),
                         static_cast<int>(slot));
            return status;
        }

        const bool make = record.getAction() == PdHspParsedObject::kMake;
        if (make) {
            uint8_t spare[kSpareLength] = {};
            status = makeSpareRecord(controller, tables, &record, info, spare, adapter);
            if (status != 0) return status;
            status = tables.sendDcmd(kDcmdCfgMakeHotSpare, 0, 0, spare, sizeof spare);
        } else {
            // One little-endian read packs the whole reference: device id 0x0012 with sequence 3
            // becomes 0x00030012, the id in the low half.
            status = tables.sendDcmd(kDcmdCfgRemoveHotSpare, getLe32(info + kInfoDeviceId), 0, nullptr, 0);
        }
        // Reports the command's outcome either way. Failures inside makeSpareRecord have returned
        // before this point with a message of their own.
        printMessage(msg::kHotSpareResult, adapter, make ? "Set" : "Remove", formatEnclosureId(enclosure),
                     static_cast<int>(slot), status == 0 ? "Success" : "Failed");
        if (status != 0) return status;
    }
    return 0;
}

// Expects spare to be zeroed by the caller: a spare that is not dedicated returns early and leaves
// the array count and references untouched at 0.
uint32_t PdHspCp::makeSpareRecord(Controller* controller, PdListAndConfig& tables, PdHspParsedObject* request,
                                  const uint8_t* info, uint8_t* spare, int adapter) {
    putLe16(spare + kSpareDeviceId, getLe16(info + kInfoDeviceId));
    putLe16(spare + kSpareSequence, getLe16(info + kInfoSequence));

    uint8_t controllerInfo[cbxctrlinfo::kLength] = {};
    uint32_t status = tables.sendDcmd(kDcmdCtrlGetInfo, 0, 0, controllerInfo, sizeof controllerInfo);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, kOperation);
        return status;
    }
    const bool revertibleSupported =
        ((getLe32(controllerInfo + cbxctrlinfo::kAdapterOperations) >> kRevertibleSparesBit) & 1u) != 0;
    uint8_t type = 0;
    // A revertible request on a controller without support is not an error; the bit is left out
    // and the spare is made without it.
    if (revertibleSupported && request->getRevertible() != 0) type |= kTypeRevertible;
    if (request->getDedicated() != 0) type |= kTypeDedicated;
    if (request->getEnclAffinity() != 0) type |= kTypeEnclAffinity;
    spare[kSpareType] = type;
    if (request->getDedicated() == 0) return 0;

    // A dedicated spare must have the block size of every array it serves.
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    uint16_t spareBlockSize = 0;
    const bool spareKnown = blockSizeOf(manager, getLe16(info + kInfoDeviceId), &spareBlockSize);
    ArrayList<unsigned char>* arrays = request->getArrayList();
    spare[kSpareArrayCount] = arrays->getCount();
    for (uint8_t i = 0; i < arrays->getCount(); ++i) {
        const uint32_t index = arrays->get(i);
        // Must come before arrayBlockSize and arrayRef, which index the configuration image
        // without a bounds check of their own.
        if (index >= tables.arrayCount()) {
            printMessage(msg::kOperationFailed, adapter, kOperation);
            return kBadArrayIndex;
        }
        uint16_t arraySize = 0;
        // A size that cannot be read counts as a mismatch, for the spare as well as for the array.
        if (!spareKnown || !arrayBlockSize(manager, tables, index, &arraySize) ||
            arraySize != spareBlockSize) {
            printMessage(msg::kLiteral, kSectorSizeMismatch);
            return kFailed;
        }
        // The record holds the array's reference, not its index in the configuration. The second
        // entry (i = 1) lands at bytes 10 and 11.
        putLe16(spare + kSpareArrays + 2 * i, tables.arrayRef(index));
    }
    return 0;
}
