/*
 * Decides whether a controller-command frame has the length and direction its opcode calls for.
 * Two constant tables hold one row per opcode, one for the firmware and one for the driver; both
 * are searched by halving, which is why their order is checked while compiling. A caller first
 * asks firmware or driver for the row, handles a null answer itself, and then passes the row to
 * fits together with the frame's length and flags word. Nothing here is changed at run time, so
 * calls need no order or locking among themselves.
 */
#include "sim/firmware/SimFrameRules.h"

#include <algorithm>
#include <iterator>

#include "ctrl/CbxOpcodes.h"

namespace sim {

namespace {

// Covers the two direction bits, 0x08 to the firmware and 0x10 to the host, whose sum is the value
// of FwDirection::Both. The rest of the flags word is masked away before the comparison, so a
// frame may carry other flags without being refused for them.
constexpr uint16_t kDirectionBits = 0x18;

// Sorted by opcode. An opcode gets a row here together with its handler.
constexpr FwFrameRule kFirmwareRules[] = {
    {kDcmdCtrlGetInfo, FwLength::Exactly, 2048, FwDirection::ToHost},
    {kDcmdCtrlGetProperties, FwLength::Exactly, 64, FwDirection::ToHost},
    {kDcmdCtrlSetProperties, FwLength::Exactly, 64, FwDirection::ToFirmware},
    {kDcmdCtrlGetAlarm, FwLength::Exactly, 1, FwDirection::ToHost},
    {kDcmdCtrlEnableAlarm, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlDisableAlarm, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlSilenceAlarm, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlGetEventLogInfo, FwLength::Exactly, 20, FwDirection::ToHost},
    {kDcmdCtrlClearEventLog, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlGetEvents, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCtrlCountEvents, FwLength::Exactly, 4, FwDirection::ToHost},
    {kDcmdCtrlShutdownOrRestart, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlGetPatrolReadStatus, FwLength::Exactly, 16, FwDirection::ToHost},
    {kDcmdCtrlGetPatrolReadProps, FwLength::Exactly, 208, FwDirection::ToHost},
    {kDcmdCtrlSetPatrolReadProps, FwLength::Exactly, 208, FwDirection::ToFirmware},
    {kDcmdCtrlStartPatrolRead, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlStopPatrolRead, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlPausePatrolRead, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlGetDateTime, FwLength::Exactly, 8, FwDirection::ToHost},
    // Date and time: setting it.
    {kDcmdCtrlSetDateTime, FwLength::Exactly, 8, FwDirection::ToFirmware},
    // The clock as seconds since 2000 (the battery's learn schedule).
    {kDcmdCtrlGetClockSeconds, FwLength::Exactly, 4, FwDirection::ToHost},
    {kDcmdCtrlClearTerminalLog, FwLength::Exactly, 0, FwDirection::None},
    // The terminal log: a chunk as long as the caller asks for.
    {kDcmdCtrlReadTerminalLog, FwLength::NonZero, 0, FwDirection::ToHost},
    // Whether the battery keeps the terminal log: one byte, and its three settings.
    {kDcmdCtrlGetTerminalLogBattery, FwLength::Exactly, 1, FwDirection::ToHost},
    {kDcmdCtrlTerminalLogBatteryOff, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlTerminalLogBatteryOn, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlTerminalLogBatteryOffThisBoot, FwLength::Exactly, 0, FwDirection::None},
    // The variable list: 1024 bytes unless the caller asks for another length.
    {kDcmdCtrlGetFirmwareVariables, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCtrlGetBootDrive, FwLength::Exactly, 64, FwDirection::ToHost},
    {kDcmdCtrlSetBootDrive, FwLength::Exactly, 64, FwDirection::ToFirmware},
    {kDcmdCtrlRestoreFactoryDefaults, FwLength::Exactly, 0, FwDirection::None},
    // Settings file: the PCI identity it is checked against, and the defaults' write.
    {kDcmdCtrlGetMfgPciData, FwLength::Exactly, 8, FwDirection::ToHost},
    {kDcmdCtrlSetHostLinkSpeed, FwLength::Exactly, 0, FwDirection::ToFirmware},  // link speeds
    {kDcmdCtrlGetMfgDefaults, FwLength::Exactly, 72, FwDirection::ToHost},
    {kDcmdCtrlSetMfgDefaults, FwLength::Exactly, 72, FwDirection::ToFirmware},
    {kDcmdCtrlGetMfgData, FwLength::Exactly, 32, FwDirection::ToHost},
    {kDcmdCtrlGetBatteryFru, FwLength::Exactly, 32, FwDirection::ToHost},
    // A private command that the controller-command listing does not name
    // arrives with the default flags word (to the host) whichever way its
    // data moves; the host copies by the private direction.
    {kPrvCtrlMfgOp0382, FwLength::Exactly, 32, FwDirection::ToHost},
    {kDcmdCtrlGetOemInfo, FwLength::Exactly, 24, FwDirection::ToHost},
    // The battery's gas-gauge memory: a reply as long as the caller asks for.
    {kDcmdCtrlReadGasGauge, FwLength::NonZero, 0, FwDirection::ToHost},
    // Firmware flash: a chunk is as long as the sender's buffer holds.
    {kDcmdCtrlOpenFlash, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlSendFlashChunk, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdCtrlWriteFlash, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlCloseFlash, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlFlushCache, FwLength::Exactly, 0, FwDirection::None},
    // The diagnostic's data area is the firmware's scratch space: it moves
    // neither way.
    {kDcmdCtrlRunDiagnostic, FwLength::Exactly, 204800, FwDirection::None},
    {kDcmdCtrlStopDiagnostic, FwLength::Exactly, 0, FwDirection::None},
    // A drive firmware download announced: the image's size and its transfer count.
    {kDcmdCtrlPrepareDriveFirmware, FwLength::Exactly, 40, FwDirection::ToFirmware},
    {kDcmdCtrlGetCcScheduleStatus, FwLength::Exactly, 16, FwDirection::ToHost},
    {kDcmdCtrlGetCcSchedule, FwLength::Exactly, 168, FwDirection::ToHost},
    {kDcmdCtrlSetCcSchedule, FwLength::Exactly, 168, FwDirection::ToFirmware},
    {kDcmdCtrlSetSecurityKey, FwLength::Exactly, 364, FwDirection::ToFirmware},
    {kDcmdCtrlGetSecurityKeyId, FwLength::Exactly, 256, FwDirection::ToHost},
    {kDcmdCtrlGetDeviceSecurityKeyId, FwLength::Exactly, 256, FwDirection::ToHost},
    {kDcmdCtrlSetSecurityKeyId, FwLength::Exactly, 256, FwDirection::ToFirmware},
    {kDcmdCtrlVerifySecurityKey, FwLength::Exactly, 104, FwDirection::ToFirmware},
    {kDcmdCtrlConfirmSecurityKeyChange, FwLength::Exactly, 104, FwDirection::ToFirmware},
    {kDcmdCtrlSetEscrowKey, FwLength::Exactly, 104, FwDirection::ToFirmware},
    {kDcmdCtrlDestroySecurityKey, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlStartStopPerfMon, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCtrlGetPerfMonResults, FwLength::NonZero, 0, FwDirection::ToHost},
    // The capture's actions carry no data, yet their frames give the
    // listing's default length.
    {kDcmdCtrlEventCapture, FwLength::Exactly, 65535, FwDirection::None},
    {kDcmdCtrlReadEventCapture, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCtrlGetEventCaptureSettings, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCtrlAllowDowngrade, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdGetList, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdPdQueryList, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdPdGetInfo, FwLength::Exactly, 512, FwDirection::ToHost},
    {kDcmdPdSetState, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdStartRebuild, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdStopRebuild, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdStartClear, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdStopClear, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdGetProgress, FwLength::Exactly, 32, FwDirection::ToHost},
    {kDcmdPdStartLocate, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdStopLocate, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdMarkMissing, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdReplaceMissing, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdPrepareForRemoval, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdUndoPrepareForRemoval, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdGetAllowedOps, FwLength::Exactly, 4, FwDirection::ToHost},
    {kDcmdPdStartCopyback, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdStopCopyback, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdInstantSecureErase, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdReprovision, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdSpinUp, FwLength::NonZero, 0, FwDirection::Both},
    {kDcmdPdPauseRebuild, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdPdPauseCopyback, FwLength::Exactly, 0, FwDirection::None},
    // The erase carries everything in its mailbox, yet its frame says the
    // data goes to the firmware.
    {kDcmdPdStartErase, FwLength::Exactly, 0, FwDirection::ToFirmware},
    {kDcmdPdStopErase, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdGetList, FwLength::Exactly, 1032, FwDirection::ToHost},
    {kDcmdLdQueryTargetIds, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdGetInfo, FwLength::Exactly, 384, FwDirection::ToHost},
    {kDcmdLdSetProperties, FwLength::Exactly, 32, FwDirection::ToFirmware},
    {kDcmdLdRemoveBlockedAccess, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdStartConsistencyCheck, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdStopConsistencyCheck, FwLength::Exactly, 0, FwDirection::None},
    {kPrvLdSetConsistent, FwLength::Exactly, 0, FwDirection::ToHost},
    {kDcmdLdStartInit, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdStopInit, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdReconstruct, FwLength::Exactly, 136, FwDirection::ToFirmware},
    {kDcmdLdGetProgress, FwLength::Exactly, 36, FwDirection::ToHost},
    {kDcmdLdDelete, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdGetAllowedOps, FwLength::Exactly, 4, FwDirection::ToHost},
    {kDcmdLdMakeSecure, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdGetPreservedCacheList, FwLength::Exactly, 8, FwDirection::ToHost},
    {kDcmdLdDiscardPreservedCache, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdClearBadBlockTable, FwLength::Exactly, 0, FwDirection::None},
    // The bad-block log: one virtual drive's two counts, or every target id's.
    {kDcmdLdGetBadBlockLog, FwLength::Exactly, 32, FwDirection::ToHost},
    {kDcmdLdGetAllBadBlockLogs, FwLength::Exactly, 2056, FwDirection::ToHost},
    {kDcmdLdEnableSnapshot, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdLdDisableSnapshot, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdTakeSnapshot, FwLength::NonZero, 0, FwDirection::Both},
    {kDcmdLdDeleteSnapshot, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdLdCreateView, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdLdDeleteView, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdLdSnapshotOp0700, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdLdGetSnapshotMapping, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdGetViewInfo, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdGetRepositoryInfo, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdGetRepositoryMapping, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdGetRepositorySpace, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdCleanRepository, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdSetCacheAssociation, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdLdGetCacheAssociations, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdMirrorOp0100, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdGetMirrorConfig, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdLdJoinMirror, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdPauseReconstruction, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdPauseOperation, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdStartSecureErase, FwLength::Exactly, 0, FwDirection::ToFirmware},
    {kDcmdLdStopSecureErase, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdLdDisableProtectionInfo, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCfgRead, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCfgAdd, FwLength::NonZero, 0, FwDirection::ToFirmware},
    {kDcmdCfgClear, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCfgMakeHotSpare, FwLength::Exactly, 40, FwDirection::ToFirmware},
    {kDcmdCfgRemoveHotSpare, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCfgSetArraySize, FwLength::Exactly, 288, FwDirection::ToFirmware},
    {kDcmdCfgScanForeign, FwLength::Exactly, 196, FwDirection::ToHost},
    {kDcmdCfgGetForeign, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCfgPreviewForeign, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdCfgImportForeign, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCfgClearForeign, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdCfgGetAllowedOps, FwLength::Exactly, 4, FwDirection::ToHost},
    // Controller properties commands: the battery status they test
    {kDcmdBbuGetStatus, FwLength::Exactly, 64, FwDirection::ToHost},
    // The battery command: its capacity.
    {kDcmdBbuGetCapacityInfo, FwLength::Exactly, 48, FwDirection::ToHost},
    // Firmware flash: the cache module's version for the image check.
    {kDcmdBbuGetDesignInfo, FwLength::Exactly, 64, FwDirection::ToHost},
    // The battery's learn cycle, properties, manufacturing states and modes.
    {kDcmdBbuStartLearn, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdBbuGetProperties, FwLength::Exactly, 32, FwDirection::ToHost},
    {kDcmdBbuSetProperties, FwLength::Exactly, 32, FwDirection::ToFirmware},
    {kDcmdBbuMfgSleep, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdBbuMfgSeal, FwLength::Exactly, 0, FwDirection::None},
    {kDcmdBbuGetModes, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdPhyGetTable, FwLength::Exactly, 264, FwDirection::ToHost},
    {kDcmdConnectorGetModes, FwLength::Exactly, 5, FwDirection::ToHost},
    {kDcmdConnectorSetModes, FwLength::Exactly, 5, FwDirection::ToFirmware},
    {kDcmdConnectorGetNames, FwLength::Exactly, 168, FwDirection::ToHost},
    {kDcmdSasPassThrough, FwLength::NonZero, 0, FwDirection::Both},
    {kDcmdPhySetLinkSpeed, FwLength::Exactly, 0, FwDirection::ToFirmware},  // link speeds
    {kDcmdEnclGetList, FwLength::Exactly, 4616, FwDirection::ToHost},
    {kDcmdDpmGetConfig, FwLength::Exactly, 16, FwDirection::ToHost},
    {kDcmdDpmGetStatistics, FwLength::NonZero, 0, FwDirection::ToHost},
    {kDcmdDpmSetConfig, FwLength::Exactly, 0, FwDirection::None},
};

// Kept apart from the firmware's rows because the two tables answer different callers: an opcode
// listed here is not found through firmware(), nor the other way round, unless it has a row in
// both. The same ascending order is required here as in the larger table.
constexpr FwFrameRule kDriverRules[] = {
    {kDriverGetInfo, FwLength::Exactly, 112, FwDirection::ToHost},
    {kDriverGetPciInfo, FwLength::Exactly, 112, FwDirection::ToHost},
    {kDriverInfoOp0300, FwLength::Exactly, 1536, FwDirection::ToHost},
};

// Compares each row with the one before it. The test is >= and not >, so two rows with the same
// opcode count as unsorted too; otherwise a lookup would return the first of them and the second
// would be dead. The loop starts at 1, which lets a table of one row pass without reading before
// its start.
constexpr bool sorted(const FwFrameRule* rules, size_t count) {
    for (size_t i = 1; i < count; ++i)
        if (rules[i - 1].opcode >= rules[i].opcode) return false;
    return true;
}
// The order is proved while compiling, since the opcodes are constants from a header and their
// values can't be seen in the rows. A row put in the wrong place stops the build here; without
// this check the halving search could miss an opcode that has a row, and its command would be
// refused.
static_assert(sorted(kFirmwareRules, std::size(kFirmwareRules)));
// The driver's rows go through the same search and need the same proof. A table added later has to
// get its own line like this one, because findRule takes the order for granted and does not look
// at it.
static_assert(sorted(kDriverRules, std::size(kDriverRules)));

// Takes the table by reference to an array so that N comes from the table itself and cannot drift
// from the number of rows. The result points into the constant table: it stays valid for the whole
// run and must not be freed.
template <size_t N>
const FwFrameRule* findRule(const FwFrameRule (&rules)[N], uint32_t opcode) {
    // Finds the first row whose opcode is not smaller than the one asked for. With rows 10, 20 and
    // 30, asking for 20 lands on the row 20, asking for 25 lands on 30, and asking for 40 lands
    // one past the end. The lambda compares a row with a bare number, so no dummy row has to be
    // built for the search.
    const FwFrameRule* it = std::lower_bound(rules, rules + N, opcode,
                                             [](const FwFrameRule& r, uint32_t op) { return r.opcode < op; });
    // Landing on a row does not mean the opcode was found: 25 in the example above lands on 30,
    // which the second test turns into null. The test against the end has to come first, because
    // the position one past the last row must not be read.
    return (it != rules + N && it->opcode == opcode) ? it : nullptr;
}

}  // namespace

// Null means that the opcode has no row. SimFirmware::frameFits treats that as a frame that does
// not fit, so a handler registered without a row here gets its requests answered with
// kFwInvalidArgs and is not run.
const FwFrameRule* SimFrameRules::firmware(uint32_t opcode) { return findRule(kFirmwareRules, opcode); }

// Same lookup over the driver's rows, with the same null for an opcode that has none. The caller
// has to know beforehand which side a command is meant for, as no fallback leads from one table to
// the other.
const FwFrameRule* SimFrameRules::driver(uint32_t opcode) { return findRule(kDriverRules, opcode); }

// Needs a rule that exists: callers test the pointer from the lookup before they dereference it
// for this call. For a rule of exactly 2048 bytes to the host, length 2048 with flags 0x0010 fits,
// length 2047 does not, and flags 0x0008 do not whatever the length is.
bool SimFrameRules::fits(const FwFrameRule& rule, uint32_t length, uint16_t frameFlags) {
    // The direction must match exactly and is not a minimum. Flags 0x0012 give 0x10 after masking
    // and fit a ToHost rule; flags 0x18 do not fit it, because the bit for the other direction is
    // set as well. A rule with FwDirection::None asks for both bits to be clear, so a frame
    // without data still has to say so.
    if ((frameFlags & kDirectionBits) != static_cast<uint16_t>(rule.direction)) return false;
    switch (rule.lengthKind) {
        // The row's own length is not looked at for this kind, which is why such rows carry 0
        // there. A length of 1 passes as well as 65536; whether the amount makes sense for the
        // command is left to its handler, which has to respect the request's length.
        case FwLength::NonZero: return length != 0;
        case FwLength::Exactly: break;
    }
    // Reached for FwLength::Exactly, and also for a kind that gets no case in the switch above, so
    // a new kind has to return from its own case or it is compared like an exact one. A rule of
    // exactly 0 bytes passes only a frame that announces no data.
    return length == rule.length;
}

}  // namespace sim
