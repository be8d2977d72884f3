/*
 * Decides whether write back can take effect by looking at the battery first and at running
 * reconstructions second. The battery status is read from the firmware into a raw buffer, and
 * batteryReason turns it into a message id or 0; then the progress of the listed virtual drives is
 * read one by one. The first obstacle found is printed and ends the check with kFailed, so at most
 * one reason is shown.
 */
#include "CpMgmt/WriteBackReadiness.h"

#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/AdpPropertyMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/RaidManager.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr uint8_t kLogLevel = 3;

// The battery status and a virtual drive's progress, as far as read here.
constexpr uint32_t kBbuStatusLength = 64;
constexpr uint32_t kBatteryType = 0;
constexpr uint32_t kBatteryStatus = 8;  // u32 of bits
// Keeps the four-byte read at offset 8, bytes 8 to 11, inside the buffer.
static_assert(kBatteryStatus + 4 <= kBbuStatusLength);
constexpr uint8_t kBatteryTypeNone = 0;
constexpr uint8_t kBatteryTypeBbu = 2;  // no learn cycles to wait for
constexpr unsigned kBatteryVoltageLow = 1;
constexpr unsigned kBatteryDischarging = 4;
constexpr unsigned kBatteryLearnRequested = 5;
constexpr unsigned kBatteryLearnActive = 6;
constexpr unsigned kBatteryReplace = 10;
constexpr unsigned kBatteryCapacityLow = 11;
constexpr unsigned kBatteryPeriodicLearn = 12;
constexpr uint32_t kProgressActiveOperations = 0;  // u32 of bits
constexpr unsigned kReconstructionBit = 3;
static_assert(kProgressActiveOperations + 4 <= VdData::kProgressSize);

bool bitOf(uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }

// The message that says why the battery cannot hold the cache, or 0.
uint32_t batteryReason(const uint8_t battery[kBbuStatusLength]) {
    const uint8_t type = battery[kBatteryType];
    const uint32_t bits = getLe32(battery + kBatteryStatus);
    if (type == kBatteryTypeNone) return msg::kWriteBackNoBattery;
    // The order of the tests decides which reason wins: a battery marked for replacement that is
    // also low on capacity is reported for replacement.
    if (bitOf(bits, kBatteryReplace)) return msg::kWriteBackReplaceBattery;
    if (bitOf(bits, kBatteryCapacityLow)) return msg::kWriteBackCapacityLow;
    // A requested learn counts only while the periodic-learn bit is clear; an active learn,
    // discharging or low voltage counts by itself. With only bits 5 and 12 set the result is
    // false, while bit 5 alone makes it true.
    const bool learning = bitOf(bits, kBatteryLearnActive) ||
                          (bitOf(bits, kBatteryLearnRequested) && !bitOf(bits, kBatteryPeriodicLearn)) ||
                          bitOf(bits, kBatteryDischarging) || bitOf(bits, kBatteryVoltageLow);
    // A type 2 battery passes here even while discharging or low on voltage, but the replacement
    // and capacity tests above still apply to it.
    if (type != kBatteryTypeBbu && learning) return msg::kWriteBackLearnActive;
    return 0;
}

}  // namespace

uint32_t checkWriteBackReady(CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapterNumber = controller->getControllerId()->getAdapterNumber();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, adapterNumber);
        return kFailed;
    }
    // Zeroed so that bytes the firmware does not write read as 0.
    uint8_t battery[kBbuStatusLength] = {};
    DcmdCbxDpParams params(kDcmdBbuGetStatus, 0, 0, 0, battery, kBbuStatusLength, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status != 0) {
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevel, logid::kOpcodeFailed,
                        kDcmdBbuGetStatus, status);
        printMessage(msg::kAdapterText, adapterNumber, "Get BBU Status Failed.");
        return kFailed;
    }
    if (const uint32_t reason = batteryReason(battery); reason != 0) {
        printMessage(reason, adapterNumber);
        return kFailed;
    }
    // The configuration's own list bounds the walk, whatever the controller's count says.
    ArrayList<VirtualDisk*>* vds = nullptr;
    // A drive list that cannot be had does not block write back, unlike a missing manager or a
    // failed battery read.
    if (manager->getVdList(&vds) != 0 || vds == nullptr) return 0;
    manager->sortVdList(vds);
    for (uint8_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        uint8_t progress[VdData::kProgressSize] = {};
        // A drive whose progress cannot be read is skipped and not taken as an obstacle.
        if (vd == nullptr || vd->getProgress(progress) != 0) continue;
        if (bitOf(getLe32(progress + kProgressActiveOperations), kReconstructionBit)) {
            printMessage(msg::kWriteBackReconstructing, adapterNumber);
            return kFailed;
        }
    }
    return 0;
}
