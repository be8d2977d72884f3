/*
 * Three constant row arrays, one per command family, are each wrapped in a table object that is
 * built on first use and shared from then on. Lookups of length and flags go through find, a
 * binary search, so the ascending opcode order of the rows is what keeps the answers right. An
 * opcode that find misses gets the defaults of the table it was asked of, so asking the wrong
 * table yields a plausible answer instead of an error. lengthFits works the other way round: given
 * a row already found, it tells whether dataLength could have produced a length.
 */
#include "ctrl/CbxOpcodeTable.h"

#include <algorithm>
#include <iterator>

#include "ctrl/CbxOpcodes.h"

namespace {

// Flags: 0x07 no data, 0x0F host to firmware, 0x17 firmware to host, 0x1F both.
const CbxOpcodeEntry kDcmdRows[] = {
    {kDcmdCtrlGetInfo, LengthRule::Fixed, 2048, 0x17},
    {kDcmdCtrlGetProperties, LengthRule::Fixed, 64, 0x17},
    {kDcmdCtrlSetProperties, LengthRule::Fixed, 64, 0x0F},
    {kDcmdCtrlGetAlarm, LengthRule::Fixed, 1, 0x17},
    {kDcmdCtrlEnableAlarm, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlDisableAlarm, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlSilenceAlarm, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlAlarmOp0500, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetEventLogInfo, LengthRule::Fixed, 20, 0x17},
    {kDcmdCtrlClearEventLog, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetEvents, LengthRule::GivenOr, 20, 0x17},
    {kDcmdCtrlCountEvents, LengthRule::Fixed, 4, 0x17},
    {kDcmdCtrlEventOp0500, LengthRule::Fixed, 256, 0x17},
    {kDcmdCtrlShutdownOrRestart, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetPatrolReadStatus, LengthRule::Fixed, 16, 0x17},
    {kDcmdCtrlGetPatrolReadProps, LengthRule::Fixed, 208, 0x17},
    {kDcmdCtrlSetPatrolReadProps, LengthRule::Fixed, 208, 0x0F},
    {kDcmdCtrlStartPatrolRead, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlStopPatrolRead, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlPausePatrolRead, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetDateTime, LengthRule::Fixed, 8, 0x17},
    {kDcmdCtrlSetDateTime, LengthRule::Fixed, 8, 0x0F},
    {kDcmdCtrlGetClockSeconds, LengthRule::Fixed, 4, 0x17},
    {kDcmdCtrlClockOp0202, LengthRule::Fixed, 4, 0x0F},
    {kDcmdCtrlClearTerminalLog, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlReadTerminalLog, LengthRule::GivenOr, 1024, 0x17},
    {kDcmdCtrlGetTerminalLogBattery, LengthRule::Fixed, 1, 0x17},
    {kDcmdCtrlTerminalLogBatteryOff, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlTerminalLogBatteryOn, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlTerminalLogBatteryOffThisBoot, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetFirmwareVariables, LengthRule::GivenOr, 1024, 0x17},
    {kDcmdCtrlGetBootDrive, LengthRule::Fixed, 64, 0x17},
    {kDcmdCtrlSetBootDrive, LengthRule::Fixed, 64, 0x0F},
    {kDcmdCtrlBootOp0300, LengthRule::Fixed, 1032, 0x17},
    {kDcmdCtrlBootOp0400, LengthRule::Fixed, 4, 0x0F},
    {kDcmdCtrlRestoreFactoryDefaults, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetMfgPciData, LengthRule::Fixed, 8, 0x17},
    {kDcmdCtrlSetHostLinkSpeed, LengthRule::Fixed, 0, 0x0F},
    {kDcmdCtrlGetMfgDefaults, LengthRule::Fixed, 72, 0x17},
    {kDcmdCtrlSetMfgDefaults, LengthRule::Fixed, 72, 0x0F},
    {kDcmdCtrlMfgDefaultsOp0203, LengthRule::Fixed, 72, 0x17},
    {kDcmdCtrlMfgDefaultsOp0204, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetMfgData, LengthRule::Fixed, 32, 0x17},
    {kDcmdCtrlGetBatteryFru, LengthRule::Fixed, 32, 0x17},
    {kDcmdCtrlMfgOp0384, LengthRule::Given, 0, 0x17},
    {kDcmdCtrlMfgOp0385, LengthRule::Given, 0, 0x0F},
    {kDcmdCtrlGetOemInfo, LengthRule::Fixed, 24, 0x17},
    {kDcmdCtrlReadGasGauge, LengthRule::Given, 0, 0x17},
    {kDcmdCtrlGasGaugeOpE101, LengthRule::Given, 0, 0x0F},
    {kDcmdCtrlOpenFlash, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlSendFlashChunk, LengthRule::Given, 0, 0x0F},
    {kDcmdCtrlWriteFlash, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlCloseFlash, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlFlushCache, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlRunDiagnostic, LengthRule::Fixed, 204800, 0x07},
    {kDcmdCtrlStopDiagnostic, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlPrepareDriveFirmware, LengthRule::Fixed, 40, 0x0F},
    {kDcmdCtrlGetCcScheduleStatus, LengthRule::Fixed, 16, 0x17},
    {kDcmdCtrlGetCcSchedule, LengthRule::Fixed, 168, 0x17},
    {kDcmdCtrlSetCcSchedule, LengthRule::Fixed, 168, 0x0F},
    {kDcmdCtrlSetSecurityKey, LengthRule::Fixed, 364, 0x0F},
    {kDcmdCtrlGetSecurityKeyId, LengthRule::Fixed, 256, 0x17},
    {kDcmdCtrlGetDeviceSecurityKeyId, LengthRule::Fixed, 256, 0x17},
    {kDcmdCtrlSetSecurityKeyId, LengthRule::Fixed, 256, 0x0F},
    {kDcmdCtrlVerifySecurityKey, LengthRule::Fixed, 104, 0x0F},
    {kDcmdCtrlConfirmSecurityKeyChange, LengthRule::Fixed, 104, 0x0F},
    {kDcmdCtrlSetEscrowKey, LengthRule::Fixed, 104, 0x0F},
    {kDcmdCtrlDestroySecurityKey, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlStartStopPerfMon, LengthRule::Fixed, 0, 0x07},
    {kDcmdCtrlGetPerfMonResults, LengthRule::Given, 0, 0x17},
    {kDcmdCtrlEventCapture, LengthRule::Fixed, 65535, 0x07},
    {kDcmdCtrlReadEventCapture, LengthRule::GivenOr, 4, 0x17},
    {kDcmdCtrlGetEventCaptureSettings, LengthRule::GivenOr, 40, 0x17},
    {kDcmdCtrlAllowDowngrade, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdGetList, LengthRule::GivenOr, 32, 0x17},
    {kDcmdPdQueryList, LengthRule::GivenOr, 32, 0x17},
    {kDcmdPdGetInfo, LengthRule::Fixed, 512, 0x17},
    {kDcmdPdSetState, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStartRebuild, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStopRebuild, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStartClear, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStopClear, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdGetProgress, LengthRule::Fixed, 32, 0x17},
    {kDcmdPdStartLocate, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStopLocate, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdMarkMissing, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdReplaceMissing, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdPrepareForRemoval, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdUndoPrepareForRemoval, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdGetAllowedOps, LengthRule::Fixed, 4, 0x17},
    {kDcmdPdStartCopyback, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStopCopyback, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdInstantSecureErase, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdReprovision, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdPowerOp0100, LengthRule::GivenOr, 32, 0x17},
    {kDcmdPdSpinUp, LengthRule::GivenOr, 32, 0x1F},
    {kDcmdPdPauseRebuild, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdPauseCopyback, LengthRule::Fixed, 0, 0x07},
    {kDcmdPdStartErase, LengthRule::Fixed, 0, 0x0F},
    {kDcmdPdStopErase, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdGetList, LengthRule::Fixed, 1032, 0x17},
    {kDcmdLdQueryTargetIds, LengthRule::GivenOr, 12, 0x17},
    {kDcmdLdGetInfo, LengthRule::Fixed, 384, 0x17},
    {kDcmdLdGetProperties, LengthRule::Fixed, 32, 0x17},
    {kDcmdLdSetProperties, LengthRule::Fixed, 32, 0x0F},
    {kDcmdLdRemoveBlockedAccess, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdStartConsistencyCheck, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdStopConsistencyCheck, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdStartInit, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdStopInit, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdReconstruct, LengthRule::Fixed, 136, 0x0F},
    {kDcmdLdReconstructOp0200, LengthRule::Fixed, 136, 0x17},
    {kDcmdLdGetProgress, LengthRule::Fixed, 36, 0x17},
    {kDcmdLdDelete, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdOp0A01, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdOp0A02, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdGetAllowedOps, LengthRule::Fixed, 4, 0x17},
    {kDcmdLdMakeSecure, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdGetPreservedCacheList, LengthRule::Fixed, 8, 0x17},
    {kDcmdLdDiscardPreservedCache, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdClearBadBlockTable, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdGetBadBlockLog, LengthRule::GivenOr, 32, 0x17},
    {kDcmdLdGetAllBadBlockLogs, LengthRule::GivenOr, 2056, 0x17},
    {kDcmdLdEnableSnapshot, LengthRule::GivenOr, 16, 0x0F},
    {kDcmdLdDisableSnapshot, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdTakeSnapshot, LengthRule::GivenOr, 72, 0x1F},
    {kDcmdLdDeleteSnapshot, LengthRule::GivenOr, 8, 0x0F},
    {kDcmdLdCreateView, LengthRule::GivenOr, 72, 0x0F},
    {kDcmdLdDeleteView, LengthRule::GivenOr, 8, 0x0F},
    {kDcmdLdSnapshotOp0700, LengthRule::GivenOr, 8, 0x0F},
    {kDcmdLdGetSnapshotMapping, LengthRule::GivenOr, 288, 0x17},
    {kDcmdLdGetViewInfo, LengthRule::GivenOr, 144, 0x17},
    {kDcmdLdGetRepositoryInfo, LengthRule::GivenOr, 152, 0x17},
    {kDcmdLdGetRepositoryMapping, LengthRule::GivenOr, 12, 0x17},
    {kDcmdLdGetRepositorySpace, LengthRule::GivenOr, 40, 0x17},
    {kDcmdLdCleanRepository, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdSetCacheAssociation, LengthRule::GivenOr, 12, 0x0F},
    {kDcmdLdGetCacheAssociations, LengthRule::GivenOr, 12, 0x17},
    {kDcmdLdMirrorOp0100, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdGetMirrorConfig, LengthRule::GivenOr, 616, 0x17},
    {kDcmdLdJoinMirror, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdPauseReconstruction, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdPauseOperation, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdStartSecureErase, LengthRule::Fixed, 0, 0x0F},
    {kDcmdLdStopSecureErase, LengthRule::Fixed, 0, 0x07},
    {kDcmdLdDisableProtectionInfo, LengthRule::Fixed, 0, 0x07},
    {kDcmdCfgRead, LengthRule::GivenOr, 616, 0x17},
    {kDcmdCfgAdd, LengthRule::GivenOr, 616, 0x0F},
    {kDcmdCfgClear, LengthRule::Fixed, 0, 0x07},
    {kDcmdCfgMakeHotSpare, LengthRule::Fixed, 40, 0x0F},
    {kDcmdCfgRemoveHotSpare, LengthRule::Fixed, 0, 0x07},
    {kDcmdCfgSetArraySize, LengthRule::GivenOr, 288, 0x0F},
    {kDcmdCfgScanForeign, LengthRule::Fixed, 196, 0x17},
    {kDcmdCfgGetForeign, LengthRule::GivenOr, 616, 0x17},
    {kDcmdCfgPreviewForeign, LengthRule::GivenOr, 616, 0x17},
    {kDcmdCfgImportForeign, LengthRule::Fixed, 0, 0x07},
    {kDcmdCfgClearForeign, LengthRule::Fixed, 0, 0x07},
    {kDcmdCfgGetAllowedOps, LengthRule::Fixed, 4, 0x17},
    {kDcmdBbuGetStatus, LengthRule::Fixed, 64, 0x17},
    {kDcmdBbuGetCapacityInfo, LengthRule::Fixed, 48, 0x17},
    {kDcmdBbuGetDesignInfo, LengthRule::Fixed, 64, 0x17},
    {kDcmdBbuStartLearn, LengthRule::Fixed, 0, 0x07},
    {kDcmdBbuGetProperties, LengthRule::Fixed, 32, 0x17},
    {kDcmdBbuSetProperties, LengthRule::Fixed, 32, 0x0F},
    {kDcmdBbuMfgSleep, LengthRule::Fixed, 0, 0x07},
    {kDcmdBbuMfgSeal, LengthRule::Fixed, 0, 0x07},
    {kDcmdBbuGetModes, LengthRule::GivenOr, 12, 0x17},
    {kDcmdPhyGetTable, LengthRule::Fixed, 264, 0x17},
    {kDcmdConnectorGetModes, LengthRule::Fixed, 5, 0x17},
    {kDcmdConnectorSetModes, LengthRule::Fixed, 5, 0x0F},
    {kDcmdConnectorGetNames, LengthRule::Fixed, 168, 0x17},
    {kDcmdSasPassThrough, LengthRule::GivenOr, 32, 0x1F},
    {kDcmdPhySetLinkSpeed, LengthRule::Fixed, 0, 0x0F},
    {kDcmdEnclGetList, LengthRule::Fixed, 4616, 0x17},
    {kDcmdEnclOp0200, LengthRule::Fixed, 0, 0x07},
    {kDcmdDpmGetConfig, LengthRule::Fixed, 16, 0x17},
    {kDcmdDpmGetStatistics, LengthRule::GivenOr, 96, 0x17},
    {kDcmdDpmSetConfig, LengthRule::Fixed, 0, 0x07},
};

// Flags: 0x01 no data, 0x09 host to firmware, 0x11 firmware to host.
const CbxOpcodeEntry kPrivateRows[] = {
    {kPrvCtrlDefaultsOpE100, LengthRule::Fixed, 0, 0x01},
    {kPrvCtrlMfgOp0182, LengthRule::Fixed, 8, 0x09},
    {kPrvCtrlMfgOp0382, LengthRule::Fixed, 32, 0x09},
    {kPrvCtrlMfgOp0383, LengthRule::Fixed, 32, 0x09},
    {kPrvCtrlMfgOp0482, LengthRule::Given, 0, 0x09},
    {kDcmdCtrlGetOemInfo, LengthRule::Fixed, 24, 0x11},
    {kPrvCtrlOemInfoOp8482, LengthRule::Fixed, 24, 0x09},
    {kPrvCtrlOemInfoOp8483, LengthRule::Fixed, 24, 0x11},
    {kDcmdCtrlReadGasGauge, LengthRule::Given, 0, 0x11},
    {kDcmdCtrlGasGaugeOpE101, LengthRule::Given, 0, 0x09},
    {kPrvLdSetConsistent, LengthRule::Fixed, 0, 0x01},
};

// Sorted when read left to right, then down, since two rows share most lines. Each row here is
// Fixed, so a length given by the caller has no effect on a listed driver opcode. Length and flags
// are independent columns and neither can be derived from the other: kDriverOp020100 pairs length
// 0 with 0x17, while kDriverOp020200 pairs length 4 with 0x07.
const CbxOpcodeEntry kDriverRows[] = {
    {kDriverGetInfo, LengthRule::Fixed, 112, 0x17},     {kDriverGetPciInfo, LengthRule::Fixed, 112, 0x17},
    {kDriverInfoOp0300, LengthRule::Fixed, 1536, 0x17}, {kDriverOp020100, LengthRule::Fixed, 0, 0x17},
    {kDriverOp020200, LengthRule::Fixed, 4, 0x07},      {kDriverOp020300, LengthRule::Fixed, 4, 0x17},
    {kDriverOp040200, LengthRule::Fixed, 64, 0x07},
};

}  // namespace

// Keeps the pointer without copying the rows, so the array must outlive the table; the arrays
// above last for the whole run. The order is not checked here. A row out of place can be missed by
// the search, and its opcode would then quietly get the default length and flags. A count of 0 is
// fine and makes every opcode unlisted.
CbxOpcodeTable::CbxOpcodeTable(const CbxOpcodeEntry* rows, size_t count, uint32_t defaultLength,
                               uint16_t defaultFlags)
    : rows_(rows), count_(count), defaultLength_(defaultLength), defaultFlags_(defaultFlags) {}

const CbxOpcodeTable& CbxOpcodeTable::dcmd() {
    // A function-local static is initialised once, even when several threads make the first call
    // together. std::size takes the count from the array itself, so adding a row needs no other
    // edit as long as it goes in at its sorted place.
    static const CbxOpcodeTable table(kDcmdRows, std::size(kDcmdRows), 0xFFFF, 0x17);
    return table;
}

// Three opcodes, kDcmdCtrlGetOemInfo, kDcmdCtrlReadGasGauge and kDcmdCtrlGasGaugeOpE101, are
// listed both here and in dcmd() with the same lengths but different flags, for example 0x11 here
// against 0x17 there for the gas gauge read. The opcode alone therefore does not settle the flags,
// and the caller has to pick the table that matches how the command is sent.
const CbxOpcodeTable& CbxOpcodeTable::priv() {
    static const CbxOpcodeTable table(kPrivateRows, std::size(kPrivateRows), 0xFFFF, 0x11);
    return table;
}

const CbxOpcodeTable& CbxOpcodeTable::driver() {
    // The default flags differ per table: an unlisted driver opcode counts as no data (0x07),
    // while the other two tables assume firmware to host. The default length is 0xFFFF in all
    // three.
    static const CbxOpcodeTable table(kDriverRows, std::size(kDriverRows), 0xFFFF, 0x07);
    return table;
}

const CbxOpcodeEntry* CbxOpcodeTable::find(uint32_t opcode) const {
    const CbxOpcodeEntry* end = rows_ + count_;
    // Finds the first row whose opcode is not below the wanted one, which is only a candidate. In
    // the private table 0x010E0200 stops at the row of 0x010E0382. If an opcode were listed twice,
    // the first row would win and the second would never be returned.
    const CbxOpcodeEntry* it = std::lower_bound(
        rows_, end, opcode, [](const CbxOpcodeEntry& row, uint32_t op) { return row.opcode < op; });
    // The end test must come first: an opcode above the last row, or an empty table, leaves
    // nothing to dereference. The equality test then rejects a candidate that is merely the next
    // higher opcode.
    return (it != end && it->opcode == opcode) ? it : nullptr;
}

// The result may differ from givenLength in either direction, so the frame's length has to come
// from the result. kDcmdCtrlGetInfo yields 2048 even when the caller gave 100, and
// kDcmdCtrlSendFlashChunk yields just what was given.
uint32_t CbxOpcodeTable::dataLength(uint32_t opcode, uint32_t givenLength) const {
    const CbxOpcodeEntry* row = find(opcode);
    // An unlisted opcode ignores givenLength too: a caller that gives 512 still gets 65535 from
    // any of the three shared tables.
    if (row == nullptr) return defaultLength_;
    switch (row->rule) {
        case LengthRule::Given: return givenLength;
        // Zero means that the caller stated no length. For kDcmdCtrlGetEvents, 0 becomes 20 while
        // 4096 stays 4096.
        case LengthRule::GivenOr: return givenLength != 0 ? givenLength : row->length;
        // Leaves the switch for the shared return below. With no default label, a compiler that
        // checks enum switches can point out a newly added rule that has no case here.
        case LengthRule::Fixed: break;
    }
    return row->length;
}

// Uses the same search as dataLength, so both agree on whether an opcode is listed, and a frame
// never mixes a row's length with default flags when both are asked of one table.
uint16_t CbxOpcodeTable::flags(uint32_t opcode) const {
    const CbxOpcodeEntry* row = find(opcode);
    return row != nullptr ? row->flags : defaultFlags_;
}

// Must stay in step with dataLength: a rule changed in one needs the matching change in the other.
// It takes a row, not an opcode, so the caller looks the row up first and deals with an unlisted
// opcode itself.
bool CbxOpcodeTable::lengthFits(const CbxOpcodeEntry& row, uint32_t length) {
    switch (row.rule) {
        case LengthRule::Given: return true;
        // dataLength replaces a 0 with the row's length, so a 0 can only come out when that length
        // is itself 0. A row with length 20 therefore refuses 0 and accepts any other value, even
        // one below 20.
        case LengthRule::GivenOr: return length != 0 || row.length == 0;
        case LengthRule::Fixed: break;
    }
    // A Fixed row accepts one value only: kDcmdCtrlGetAlarm takes 1, and a row with length 0
    // refuses any data at all.
    return length == row.length;
}
