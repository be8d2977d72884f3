// The controller's event log, its alarm, and the commands that maintain the
// controller itself: cache flush, shutdown and restart, diagnostics, factory
// defaults and the preserved cache of virtual drives that went offline.
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "raid/AdapterDataCbx.h"

namespace {

// The event-log information: five u32 sequence numbers.
constexpr uint32_t kLogInfoWords = 5;
constexpr uint32_t kLogInfoSize = 4 * kLogInfoWords;
constexpr uint32_t kEventCountSize = 4;

// The firmware's answer to an alarm query on a controller without an alarm,
// and what the query gives for it.
constexpr uint32_t kStatusNoAlarm = 34;
constexpr uint8_t kNoAlarm = 3;
// Where the property block keeps the alarm setting.
constexpr uint32_t kPropAlarm = 18;
enum AlarmAction : int8_t { kDisable = 0, kEnable = 1, kSilence = 2 };

// Mailbox word 0 of the flush: the controller's cache and the drives'.
constexpr uint32_t kFlushBothCaches = 3;
// Mailbox bytes of shutdown-or-restart and of the discard.
constexpr unsigned kMbByte1Shift = 8;
constexpr uint32_t kDiscardConfirmed = 1;

// The scratch space a diagnostic run needs.
constexpr uint32_t kDiagnosticBufferSize = 204800;
constexpr uint32_t kPreservedMaskSize = 8;

}  // namespace

// ---- Event log ----

uint32_t AdapterDataCbx::clearEventLog() { return sendDcmd(kDcmdCtrlClearEventLog, 0, 0, 0, nullptr, 0); }

// The block is the object's: it is read anew on every call and gone after a
// failed one, so the caller never keeps a pointer to numbers that were not
// read.
uint32_t AdapterDataCbx::getEventLogInfo(uint32_t** info) {
    if (info == nullptr) return kFailed;
    if (!eventLogInfo_) eventLogInfo_.reset(vxNewArray<uint32_t>(kLogInfoWords));
    if (!eventLogInfo_) {
        *info = nullptr;
        return kFailed;
    }
    uint8_t raw[kLogInfoSize] = {};
    const uint32_t status = sendDcmd(kDcmdCtrlGetEventLogInfo, 0, 0, 0, raw, sizeof raw);
    if (status != 0) {
        eventLogInfo_.reset();
        *info = nullptr;
        return status;
    }
    for (uint32_t i = 0; i < kLogInfoWords; ++i) eventLogInfo_[i] = getLe32(raw + 4 * i);
    *info = eventLogInfo_.get();
    return 0;
}

uint32_t AdapterDataCbx::getEventCount(void* buffer, uint32_t seqNum, uint32_t classLocale) {
    if (buffer == nullptr) return kFailed;
    return sendDcmd(kDcmdCtrlCountEvents, seqNum, classLocale, 0, buffer, kEventCountSize);
}

uint32_t AdapterDataCbx::getEventList(uint32_t seqNum, void* buffer, uint32_t size, uint32_t classLocale) {
    if (buffer == nullptr) return kFailed;
    return sendDcmd(kDcmdCtrlGetEvents, seqNum, classLocale, 0, buffer, size);
}

// ---- Alarm ----

uint32_t AdapterDataCbx::getAlarmStatus(uint8_t* status) {
    if (status == nullptr) return kFailed;
    uint8_t reply = 0;
    const uint32_t result = sendDcmd(kDcmdCtrlGetAlarm, 0, 0, 0, &reply, sizeof reply);
    if (result == kStatusNoAlarm) {
        *status = kNoAlarm;
        return 0;
    }
    if (result == 0) *status = reply != 0 ? 1 : 0;
    return result;
}

// Enabling or disabling also shows in a held property block, which stays
// unchanged for its own commit: the controller already has the setting.
uint32_t AdapterDataCbx::setAlarm(int8_t action) {
    uint32_t opcode = 0;
    switch (action) {
        case kDisable: opcode = kDcmdCtrlDisableAlarm; break;
        case kEnable: opcode = kDcmdCtrlEnableAlarm; break;
        case kSilence: opcode = kDcmdCtrlSilenceAlarm; break;
        default: return kFailed;
    }
    const uint32_t status = sendDcmd(opcode, 0, 0, 0, nullptr, 0);
    uint8_t* properties = held(Block::Properties);
    if (status == 0 && action != kSilence && properties != nullptr)
        properties[kPropAlarm] = static_cast<uint8_t>(action);
    return status;
}

// ---- Maintenance ----

uint32_t AdapterDataCbx::flushCache() {
    return sendDcmd(kDcmdCtrlFlushCache, kFlushBothCaches, 0, 0, nullptr, 0);
}

uint32_t AdapterDataCbx::shutdown(uint8_t value) {
    return sendDcmd(kDcmdCtrlShutdownOrRestart, value, 0, 0, nullptr, 0);
}

uint32_t AdapterDataCbx::restart(uint8_t value) {
    return sendDcmd(kDcmdCtrlShutdownOrRestart, uint32_t{value} << kMbByte1Shift, 0, 0, nullptr, 0);
}

uint32_t AdapterDataCbx::runDiagnostic(uint32_t seconds) {
    void* scratch = vxAlloc(kDiagnosticBufferSize);
    if (scratch == nullptr) return kFailed;
    std::memset(scratch, 0, kDiagnosticBufferSize);
    const uint32_t status = sendDcmd(kDcmdCtrlRunDiagnostic, seconds, 0, 0, scratch, kDiagnosticBufferSize);
    vxFree(scratch);
    return status;
}

uint32_t AdapterDataCbx::stopDiagnostic() {
    if (WindowsCbxDataProvider::getInstance(0) == nullptr) return kFailed;
    return sendDcmd(kDcmdCtrlStopDiagnostic, 0, 0, 0, nullptr, 0);
}

uint32_t AdapterDataCbx::restoreFactoryDefaults() {
    return sendDcmd(kDcmdCtrlRestoreFactoryDefaults, 0, 0, 0, nullptr, 0);
}

// ---- Preserved cache ----

uint32_t AdapterDataCbx::getPreservedCacheList(uint64_t* mask) {
    if (mask == nullptr) return kFailed;
    uint8_t reply[kPreservedMaskSize] = {};
    const uint32_t status = sendDcmd(kDcmdLdGetPreservedCacheList, 0, 0, 0, reply, sizeof reply);
    if (status == 0) *mask = getLe64(reply);
    return status;
}

// Mailbox byte 0 names the drive, byte 1 confirms the discard.
uint32_t AdapterDataCbx::discardPreservedCache(uint8_t targetId) {
    return sendDcmd(kDcmdLdDiscardPreservedCache, targetId | kDiscardConfirmed << kMbByte1Shift, 0, 0,
                    nullptr, 0);
}
