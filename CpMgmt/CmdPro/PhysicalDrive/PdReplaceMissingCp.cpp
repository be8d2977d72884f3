/*
 * Puts one named drive into an empty row of an array. The drive's place is resolved to a device
 * id, its information block supplies the reference the controller command needs, and the
 * configuration is then read to check the target row. Block sizes are compared last, and only then
 * is the single changing command sent, so every earlier exit leaves the configuration untouched.
 * The table object holds both the device list and the configuration, so each has to be read before
 * it is queried.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdReplaceMissingCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdListAndConfig.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/PdSpareMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/PhysicalDrive/PdReplaceMissingParser.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr const char* kSectorSizeMismatch =
    "Cannot perform replace operation with drives having different Sector size . \n";

// Drive information: the drive reference (device id, sequence number) at 0.
constexpr uint32_t kDriveInfoLength = 512;
constexpr uint32_t kInfoReference = 0;  // u32

// False for an unknown device as well as for a failed reading; the null test must come first, as
// the size is read through the pointer. The output counts only when this returns true.
bool blockSizeOf(RaidManager* manager, uint16_t deviceId, uint16_t* out) {
    PhysicalDevice* pd = manager->getPd(deviceId);
    return pd != nullptr && pd->getBlockSize(out) == 0;
}

// The block size of the array's own drives: that of its first row that
// holds a drive whose size can be read; false when none does.
bool arrayBlockSize(RaidManager* manager, const PdListAndConfig& tables, uint32_t index, uint16_t* out) {
    // Empty rows and drives that cannot be read are passed over, so one bad drive does not decide
    // for the array.
    for (uint32_t row = 0; row < tables.rowCount(index); ++row) {
        const uint16_t id = tables.rowDevice(index, row);
        if (id != PdListAndConfig::kNoDevice && blockSizeOf(manager, id, out)) return true;
    }
    return false;
}

}  // namespace

// run() uses the list without a null test and relies on this check.
uint32_t PdReplaceMissingCp::precheck(const CpContext& cp, PdReplaceMissingParsedObject& record) {
    if (record.getPdList() != nullptr) return 0;
    printMessage(msg::kCastFailed, cp.adapterNumber, kStartup.recordClass);
    return kFailed;
}

uint32_t PdReplaceMissingCp::run(const CpContext& cp, PdReplaceMissingParsedObject& record) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    PdListAndConfig tables(cp.controller);
    if (tables.readPdList() != 0) {
        printMessage(msg::kOperationFailed, adapter, "read PD list");
        return kFailed;
    }
    ArrayList<EnclSlotId*>* drives = record.getPdList();
    if (drives->getCount() == 0) return kFailed;  // the parser lets no empty list through
    // Only the first entry is used; further drives in the list are ignored.
    uint16_t enclosure = drives->get(0)->getEnclId();
    const uint8_t slot = drives->get(0)->getSlot();
    if (const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure); resolved != 0)
        return resolved;
    const uint16_t deviceId = tables.findDevice(enclosure, slot, false);
    if (deviceId == PdListAndConfig::kNoDevice) {
        printMessage(msg::kPdNotFound, adapter, formatEnclosureId(enclosure), static_cast<int>(slot));
        return kFailed;
    }
    uint8_t info[kDriveInfoLength] = {};
    uint32_t status = tables.readPdInfo(deviceId, info, sizeof info);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, "get PD info");
        return status;
    }
    status = tables.readConfig(true);
    if (status != 0) {
        printMessage(msg::kOperationFailed, adapter, "read configuration");
        return status;
    }

    const uint8_t array = record.getArray();
    const uint8_t row = record.getRow();
    // Indexes count from zero, so with 4 arrays 0 to 3 pass. This test must precede the row test,
    // which uses the array number as an index.
    if (array >= tables.arrayCount()) {
        printMessage(msg::kArrayOutOfRange);
        return kFailed;
    }
    if (row >= tables.rowCount(array)) {
        printMessage(msg::kRowOutOfRange, adapter);
        return kFailed;
    }
    // Only a row without a device may be filled; this keeps the command from being sent for a row
    // that still has its drive.
    if (tables.rowDevice(array, row) != PdListAndConfig::kNoDevice) {
        printMessage(msg::kRowNotMissing, adapter, static_cast<int>(array), static_cast<int>(row));
        return kFailed;
    }
    // The new drive must match the array it joins; an array none of whose
    // drives can tell its block size cannot be matched at all.
    uint16_t newSize = 0;
    uint16_t arraySize = 0;
    // The tests run left to right, so the sizes are compared only once both have been read. A
    // 4096-byte drive is refused for an array of 512-byte drives.
    if (!blockSizeOf(manager, deviceId, &newSize) || !arrayBlockSize(manager, tables, array, &arraySize) ||
        newSize != arraySize) {
        printMessage(msg::kLiteral, kSectorSizeMismatch);
        return kFailed;
    }

    // Packs the target into one word with the row from bit 16 up: array reference 5 and row 2 give
    // 0x00020005. The row is widened to 32 bits before the shift.
    const uint32_t where = tables.arrayRef(array) | uint32_t{row} << 16;
    // The first four bytes of the information block go out as one value, exactly as the controller
    // returned them for this drive.
    status = tables.sendDcmd(kDcmdPdReplaceMissing, getLe32(info + kInfoReference), where, nullptr, 0);
    printMessage(status == 0 ? msg::kMissingPdReplaced : msg::kReplaceMissingFailed, adapter,
                 static_cast<int>(array), static_cast<int>(row));
    return status;
}
