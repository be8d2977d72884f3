/*
 * Decides which replies of one controller may be given again from memory. look() classifies a
 * frame; the resulting Frame is meant for replay() before sending and for record() once the
 * controller has answered. Replies are kept in answers_, and two things end their use: a changing
 * frame, which clears the map at once, and a wait, which raises a process-wide counter that
 * replay() and record() compare with the count the map was begun under.
 */
#include "ctrl/FrameMemo.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/ByteOrder.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "platform/VxPlatform.h"

namespace {

// Controller and driver commands that only read. Anything not listed here
// counts as a change, so that a new opcode is safe before anyone thinks
// about it.
const uint32_t kReadOnlyOpcodes[] = {
    kDcmdCtrlGetInfo,
    kDcmdCtrlGetProperties,
    kDcmdCtrlGetAlarm,
    kDcmdCtrlGetEventLogInfo,
    kDcmdCtrlGetEvents,
    kDcmdCtrlCountEvents,
    kDcmdCtrlGetPatrolReadStatus,
    kDcmdCtrlGetPatrolReadProps,
    kDcmdCtrlGetDateTime,
    kDcmdCtrlGetClockSeconds,
    kDcmdCtrlReadTerminalLog,
    kDcmdCtrlGetTerminalLogBattery,
    kDcmdCtrlGetFirmwareVariables,
    kDcmdCtrlGetBootDrive,
    kDcmdCtrlGetMfgPciData,
    kDcmdCtrlGetMfgDefaults,
    kDcmdCtrlGetMfgData,
    kDcmdCtrlGetBatteryFru,
    kDcmdCtrlGetOemInfo,
    kDcmdCtrlReadGasGauge,
    kDcmdCtrlGetCcScheduleStatus,
    kDcmdCtrlGetCcSchedule,
    kDcmdCtrlGetSecurityKeyId,
    kDcmdCtrlGetDeviceSecurityKeyId,
    kDcmdCtrlGetPerfMonResults,
    kDcmdCtrlReadEventCapture,
    kDcmdCtrlGetEventCaptureSettings,
    kDcmdPdGetList,
    kDcmdPdQueryList,
    kDcmdPdGetInfo,
    kDcmdPdGetProgress,
    kDcmdPdGetAllowedOps,
    kDcmdLdGetList,
    kDcmdLdQueryTargetIds,
    kDcmdLdGetInfo,
    kDcmdLdGetProperties,
    kDcmdLdGetProgress,
    kDcmdLdGetAllowedOps,
    kDcmdLdGetPreservedCacheList,
    kDcmdLdGetBadBlockLog,
    kDcmdLdGetAllBadBlockLogs,
    kDcmdLdGetSnapshotMapping,
    kDcmdLdGetViewInfo,
    kDcmdLdGetRepositoryInfo,
    kDcmdLdGetRepositoryMapping,
    kDcmdLdGetRepositorySpace,
    kDcmdLdGetCacheAssociations,
    kDcmdLdGetMirrorConfig,
    kDcmdCfgRead,
    kDcmdCfgGetForeign,
    kDcmdCfgPreviewForeign,
    kDcmdCfgGetAllowedOps,
    kDcmdBbuGetStatus,
    kDcmdBbuGetCapacityInfo,
    kDcmdBbuGetDesignInfo,
    kDcmdBbuGetProperties,
    kDcmdBbuGetModes,
    kDcmdPhyGetTable,
    kDcmdConnectorGetModes,
    kDcmdConnectorGetNames,
    kDcmdEnclGetList,
    kDcmdDpmGetConfig,
    kDcmdDpmGetStatistics,
    kDriverGetInfo,
    kDriverGetPciInfo,
};

// The reads whose replies describe the controller: what it is, what it
// holds and how that is laid out. Progress, clocks, events and counters are
// left out: their answers move on their own, and a report that asks twice
// wants to see that.
const uint32_t kDescriptionOpcodes[] = {
    kDcmdCtrlGetInfo,       kDcmdCtrlGetOemInfo, kDcmdPdGetList, kDcmdPdQueryList, kDcmdPdGetInfo,
    kDcmdLdGetList,         kDcmdLdGetInfo,      kDcmdCfgRead,   kDcmdEnclGetList, kDcmdPhyGetTable,
    kDcmdConnectorGetNames, kDriverGetPciInfo,   kDriverGetInfo,
};

// SCSI commands to a drive that only read (the first CDB byte).
constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kRequestSense = 0x03;
constexpr uint8_t kInquiry = 0x12;
constexpr uint8_t kModeSense6 = 0x1A;
constexpr uint8_t kReceiveDiagnosticResults = 0x1C;
constexpr uint8_t kReadCapacity10 = 0x25;
constexpr uint8_t kRead10 = 0x28;
constexpr uint8_t kReadDefectData10 = 0x37;
constexpr uint8_t kLogSense = 0x4D;
constexpr uint8_t kModeSense10 = 0x5A;
constexpr uint8_t kServiceActionIn16 = 0x9E;
constexpr uint8_t kReportLuns = 0xA0;
constexpr uint8_t kReadDefectData12 = 0xB7;
const uint8_t kReadOnlyCdbs[] = {
    kTestUnitReady,     kRequestSense, kInquiry,          kModeSense6, kReceiveDiagnosticResults,
    kReadCapacity10,    kRead10,       kReadDefectData10, kLogSense,   kModeSense10,
    kServiceActionIn16, kReportLuns,   kReadDefectData12};
// An ATA command wrapped in SCSI: only IDENTIFY DEVICE counts as a read.
constexpr uint8_t kAtaPassThrough12 = 0xA1;
constexpr uint8_t kAtaPassThrough16 = 0x85;
// The ATA command code sits at byte 9 of the 12-byte wrapper and at byte 14 of the 16-byte one.
// The first CDB byte names only the wrapper, so it cannot tell a read from a write.
constexpr uint8_t kAta12CommandByte = 9;
constexpr uint8_t kAta16CommandByte = 14;
constexpr uint8_t kAtaIdentifyDevice = 0xEC;

// T is deduced from both arguments, so the value must have the list's exact element type: uint32_t
// for opcodes, uint8_t for CDB bytes.
template <class T, size_t N>
bool listed(const T (&list)[N], T value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// The opcode of a controller or driver command; false for other frames.
bool opcodeOf(const DpParams& params, uint32_t& opcode) {
    // Also matches DcmdCbxDpPrvParams, which derives from this class, so private opcodes are
    // checked against the same lists.
    if (const auto* dcmd = dynamic_cast<const DcmdCbxDpParams*>(&params)) {
        opcode = dcmd->getOpcode();
        return true;
    }
    if (const auto* driver = dynamic_cast<const DriverCbxDPParams*>(&params)) {
        opcode = driver->getOpcode();
        return true;
    }
    return false;
}

// Judges the CDB as it stands in the built frame. A missing frame gives false, which look() turns
// into a change.
bool isReadOnlyScsi(const DpParams& params) {
    const auto* cbx = dynamic_cast<const CbxDpParams*>(&params);
    if (cbx == nullptr || cbx->getFrame() == nullptr || cbx->getFrame()->getFrame() == nullptr) return false;
    const uint8_t* cdb = cbx->getFrame()->getFrame() + cbxframe::kCdb;
    if (cdb[0] == kAtaPassThrough12) return cdb[kAta12CommandByte] == kAtaIdentifyDevice;
    if (cdb[0] == kAtaPassThrough16) return cdb[kAta16CommandByte] == kAtaIdentifyDevice;
    return listed(kReadOnlyCdbs, cdb[0]);
}

}  // namespace

FrameMemo::Frame FrameMemo::look(const DpParams& params) {
    Frame frame;
    uint32_t opcode = 0;
    if (!opcodeOf(params, opcode)) {
        // The kind is tested first so that no other sort of frame is read as a CDB. READ(10),
        // 0x28, is listed and gives change = false; WRITE(10), 0x2A, is not and gives true.
        frame.change = params.getKind() != kDpKindDcdb || !isReadOnlyScsi(params);
        return frame;
    }
    frame.change = !listed(kReadOnlyOpcodes, opcode);
    const auto* cbx = dynamic_cast<const CbxDpParams*>(&params);
    // An opcode in kDescriptionOpcodes must stand in kReadOnlyOpcodes too: otherwise record()
    // would take the frame for a change and never store its reply.
    if (cbx == nullptr || !listed(kDescriptionOpcodes, opcode)) return frame;
    uint32_t mbox[3] = {0, 0, 0};
    if (const auto* dcmd = dynamic_cast<const DcmdCbxDpParams*>(&params)) {
        mbox[0] = dcmd->getMbox0();
        mbox[1] = dcmd->getMbox1();
        mbox[2] = dcmd->getMbox2();
    } else if (const auto* driver = dynamic_cast<const DriverCbxDPParams*>(&params)) {
        mbox[0] = driver->getMbox0();
        mbox[1] = driver->getMbox1();
        mbox[2] = driver->getMbox2();
    }
    frame.description = true;
    // The mailbox words keep the same opcode with different arguments apart. The length is in the
    // key because replay() copies the whole stored reply: equal keys mean the caller's command has
    // the length that was recorded.
    frame.key = Key(params.getKind(), opcode, mbox[0], mbox[1], mbox[2], cbx->getDataLength());
    return frame;
}

void FrameMemo::waitMs(uint32_t ms) {
    // The counter is shared by all memos, so one wait makes the replies of every controller stale
    // without touching their maps.
    ++waits_;
    Sleep(ms);
}

bool FrameMemo::replay(const Frame& frame, DpParams& params, uint32_t& result) const {
    // This method is const, so stale answers are only refused here; the next record() drops them.
    if (!open_ || waitsAtAnswers_ != waits_ || !frame.description) return false;
    const auto found = answers_.find(frame.key);
    if (found == answers_.end()) return false;
    const Answer& answer = found->second;
    if (!answer.data.empty()) {
        // Checked before anything is written, so a false return leaves params and result
        // untouched.
        if (params.getBuffer() == nullptr) return false;
        std::memcpy(params.getBuffer(), answer.data.data(), answer.data.size());
    }
    uint8_t mbox[cbxframe::kMailboxSize];
    for (int w = 0; w < 3; ++w) putLe32(mbox + 4 * w, answer.returnedMbox[w]);
    // The cast relies on look(), which sets description only for a CbxDpParams; frame must
    // therefore come from these same params.
    static_cast<CbxDpParams&>(params).setReturnedMbox(mbox);
    // record() keeps only replies whose result was 0, so no result is stored with them.
    result = 0;
    return true;
}

void FrameMemo::record(const Frame& frame, const DpParams& params, uint32_t result) {
    // Comes first so that a reply taken after a wait starts a new map. With waits_ at 3 and
    // waitsAtAnswers_ at 2, the old replies go, the mark becomes 3, and this reply can be stored
    // and replayed.
    if (waitsAtAnswers_ != waits_) {
        answers_.clear();
        waitsAtAnswers_ = waits_;
    }
    // The result is not looked at: a change that failed also clears the map. It is counted even
    // while no run is open.
    if (frame.change) {
        ++changes_;
        answers_.clear();
        return;
    }
    if (!open_ || result != 0 || !frame.description) return;
    const auto& cbx = static_cast<const CbxDpParams&>(params);
    const auto* data = static_cast<const uint8_t*>(params.getBuffer());
    const uint32_t length = cbx.getDataLength();
    // A reply with a length but no buffer cannot be copied, so it is not kept.
    if (data == nullptr && length != 0) return;
    Answer answer;
    if (length != 0) answer.data.assign(data, data + length);
    answer.returnedMbox[0] = cbx.getReturnedMbox0();
    answer.returnedMbox[1] = cbx.getReturnedMbox1();
    answer.returnedMbox[2] = cbx.getReturnedMbox2();
    answers_[frame.key] = std::move(answer);
}
