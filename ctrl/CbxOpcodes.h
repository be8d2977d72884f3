// The opcodes of the controller firmware and of the controller driver, by
// name. The product's opcode tables, every caller, the simulated firmware and
// driver and the tests all use these names, so an opcode is written as a
// number exactly once. Constants only: both sides of the device seam include
// this header.
//
// The high byte of a firmware opcode names its area: 0x01 controller, 0x02
// physical drive, 0x03 virtual drive, 0x04 configuration, 0x05 battery, 0x07
// PHYs and connectors, 0x09 enclosures, 0x0A drive statistics. 0xF0 opcodes are
// answered by the driver itself. A name ending in "Op" and the opcode's low
// digits marks an opcode that the tables list but that no command of ours sends
// yet, so nothing tells what it does beyond its data length and direction.
#pragma once

#include <cstdint>

// Controller (0x01).
inline constexpr uint32_t kDcmdCtrlGetInfo = 0x01010000;        // controller information, 2048 bytes
inline constexpr uint32_t kDcmdCtrlGetProperties = 0x01020100;  // the 64-byte property block
inline constexpr uint32_t kDcmdCtrlSetProperties = 0x01020200;
inline constexpr uint32_t kDcmdCtrlGetAlarm = 0x01030100;
inline constexpr uint32_t kDcmdCtrlEnableAlarm = 0x01030200;
inline constexpr uint32_t kDcmdCtrlDisableAlarm = 0x01030300;
inline constexpr uint32_t kDcmdCtrlSilenceAlarm = 0x01030400;
inline constexpr uint32_t kDcmdCtrlAlarmOp0500 = 0x01030500;
inline constexpr uint32_t kDcmdCtrlGetEventLogInfo = 0x01040100;  // five sequence numbers
inline constexpr uint32_t kDcmdCtrlClearEventLog = 0x01040200;
inline constexpr uint32_t kDcmdCtrlGetEvents = 0x01040300;
inline constexpr uint32_t kDcmdCtrlCountEvents = 0x01040400;
inline constexpr uint32_t kDcmdCtrlEventOp0500 = 0x01040500;
inline constexpr uint32_t kDcmdCtrlShutdownOrRestart = 0x01050000;  // the mailbox says which
inline constexpr uint32_t kDcmdCtrlGetPatrolReadStatus = 0x01070100;
inline constexpr uint32_t kDcmdCtrlGetPatrolReadProps = 0x01070200;
inline constexpr uint32_t kDcmdCtrlSetPatrolReadProps = 0x01070300;
inline constexpr uint32_t kDcmdCtrlStartPatrolRead = 0x01070400;
inline constexpr uint32_t kDcmdCtrlStopPatrolRead = 0x01070500;
inline constexpr uint32_t kDcmdCtrlPausePatrolRead = 0x01070600;  // suspend or resume
inline constexpr uint32_t kDcmdCtrlGetDateTime = 0x01080101;
inline constexpr uint32_t kDcmdCtrlSetDateTime = 0x01080102;
inline constexpr uint32_t kDcmdCtrlGetClockSeconds = 0x01080201;  // seconds since 2000
inline constexpr uint32_t kDcmdCtrlClockOp0202 = 0x01080202;
inline constexpr uint32_t kDcmdCtrlClearTerminalLog = 0x01090100;
inline constexpr uint32_t kDcmdCtrlReadTerminalLog = 0x01090200;
inline constexpr uint32_t kDcmdCtrlGetTerminalLogBattery = 0x010A0100;
inline constexpr uint32_t kDcmdCtrlTerminalLogBatteryOff = 0x010A0200;
inline constexpr uint32_t kDcmdCtrlTerminalLogBatteryOn = 0x010A0300;
inline constexpr uint32_t kDcmdCtrlTerminalLogBatteryOffThisBoot = 0x010A0400;
inline constexpr uint32_t kDcmdCtrlGetFirmwareVariables = 0x010B0100;
inline constexpr uint32_t kDcmdCtrlGetBootDrive = 0x010C0100;  // the 64-byte boot-drive block
inline constexpr uint32_t kDcmdCtrlSetBootDrive = 0x010C0200;
inline constexpr uint32_t kDcmdCtrlBootOp0300 = 0x010C0300;
inline constexpr uint32_t kDcmdCtrlBootOp0400 = 0x010C0400;
inline constexpr uint32_t kDcmdCtrlRestoreFactoryDefaults = 0x010D0000;
inline constexpr uint32_t kPrvCtrlDefaultsOpE100 = 0x010DE100;
inline constexpr uint32_t kDcmdCtrlGetMfgPciData = 0x010E0100;
inline constexpr uint32_t kDcmdCtrlSetHostLinkSpeed = 0x010E0103;
inline constexpr uint32_t kPrvCtrlMfgOp0182 = 0x010E0182;
inline constexpr uint32_t kDcmdCtrlGetMfgDefaults = 0x010E0201;
inline constexpr uint32_t kDcmdCtrlSetMfgDefaults = 0x010E0202;
inline constexpr uint32_t kDcmdCtrlMfgDefaultsOp0203 = 0x010E0203;
inline constexpr uint32_t kDcmdCtrlMfgDefaultsOp0204 = 0x010E0204;
inline constexpr uint32_t kDcmdCtrlGetMfgData = 0x010E0301;
inline constexpr uint32_t kDcmdCtrlGetBatteryFru = 0x010E0302;
inline constexpr uint32_t kPrvCtrlMfgOp0382 = 0x010E0382;
inline constexpr uint32_t kPrvCtrlMfgOp0383 = 0x010E0383;
inline constexpr uint32_t kDcmdCtrlMfgOp0384 = 0x010E0384;
inline constexpr uint32_t kDcmdCtrlMfgOp0385 = 0x010E0385;
inline constexpr uint32_t kPrvCtrlMfgOp0482 = 0x010E0482;
inline constexpr uint32_t kDcmdCtrlGetOemInfo = 0x010E8481;  // 24 bytes, the OEM id first
inline constexpr uint32_t kPrvCtrlOemInfoOp8482 = 0x010E8482;
inline constexpr uint32_t kPrvCtrlOemInfoOp8483 = 0x010E8483;
inline constexpr uint32_t kDcmdCtrlReadGasGauge = 0x010EE100;  // battery gas gauge
inline constexpr uint32_t kDcmdCtrlGasGaugeOpE101 = 0x010EE101;
inline constexpr uint32_t kDcmdCtrlOpenFlash = 0x010F0100;  // a firmware image transfer
inline constexpr uint32_t kDcmdCtrlSendFlashChunk = 0x010F0200;
inline constexpr uint32_t kDcmdCtrlWriteFlash = 0x010F0300;
inline constexpr uint32_t kDcmdCtrlCloseFlash = 0x010F0400;
inline constexpr uint32_t kDcmdCtrlFlushCache = 0x01101000;
inline constexpr uint32_t kDcmdCtrlRunDiagnostic = 0x01120100;
inline constexpr uint32_t kDcmdCtrlStopDiagnostic = 0x01120200;
inline constexpr uint32_t kDcmdCtrlPrepareDriveFirmware = 0x01130200;
inline constexpr uint32_t kDcmdCtrlGetCcScheduleStatus = 0x01140100;
inline constexpr uint32_t kDcmdCtrlGetCcSchedule = 0x01140200;
inline constexpr uint32_t kDcmdCtrlSetCcSchedule = 0x01140300;
inline constexpr uint32_t kDcmdCtrlSetSecurityKey = 0x01150100;  // create or change
inline constexpr uint32_t kDcmdCtrlGetSecurityKeyId = 0x01150200;
inline constexpr uint32_t kDcmdCtrlGetDeviceSecurityKeyId = 0x01150301;
inline constexpr uint32_t kDcmdCtrlSetSecurityKeyId = 0x01150302;
inline constexpr uint32_t kDcmdCtrlVerifySecurityKey = 0x01150500;
inline constexpr uint32_t kDcmdCtrlConfirmSecurityKeyChange = 0x01150700;
inline constexpr uint32_t kDcmdCtrlSetEscrowKey = 0x01150800;
inline constexpr uint32_t kDcmdCtrlDestroySecurityKey = 0x01150900;
inline constexpr uint32_t kDcmdCtrlStartStopPerfMon = 0x01170100;
inline constexpr uint32_t kDcmdCtrlGetPerfMonResults = 0x01170200;
inline constexpr uint32_t kDcmdCtrlEventCapture = 0x01180100;  // the mailbox picks the action
inline constexpr uint32_t kDcmdCtrlReadEventCapture = 0x01180200;
inline constexpr uint32_t kDcmdCtrlGetEventCaptureSettings = 0x01180300;
inline constexpr uint32_t kDcmdCtrlAllowDowngrade = 0x01190000;

// Physical drive (0x02).
inline constexpr uint32_t kDcmdPdGetList = 0x02010000;
inline constexpr uint32_t kDcmdPdQueryList = 0x02010100;  // the list for a query type
inline constexpr uint32_t kDcmdPdGetInfo = 0x02020000;
inline constexpr uint32_t kDcmdPdSetState = 0x02030100;
inline constexpr uint32_t kDcmdPdStartRebuild = 0x02040100;
inline constexpr uint32_t kDcmdPdStopRebuild = 0x02040200;
inline constexpr uint32_t kDcmdPdStartClear = 0x02050100;
inline constexpr uint32_t kDcmdPdStopClear = 0x02050200;
inline constexpr uint32_t kDcmdPdGetProgress = 0x02060000;
inline constexpr uint32_t kDcmdPdStartLocate = 0x02070100;
inline constexpr uint32_t kDcmdPdStopLocate = 0x02070200;
inline constexpr uint32_t kDcmdPdMarkMissing = 0x02080100;
inline constexpr uint32_t kDcmdPdReplaceMissing = 0x02080200;
inline constexpr uint32_t kDcmdPdPrepareForRemoval = 0x02090100;
inline constexpr uint32_t kDcmdPdUndoPrepareForRemoval = 0x02090200;
inline constexpr uint32_t kDcmdPdGetAllowedOps = 0x020A0000;
inline constexpr uint32_t kDcmdPdStartCopyback = 0x020B0100;
inline constexpr uint32_t kDcmdPdStopCopyback = 0x020B0200;
inline constexpr uint32_t kDcmdPdInstantSecureErase = 0x020C0100;
inline constexpr uint32_t kDcmdPdReprovision = 0x020C0300;
inline constexpr uint32_t kDcmdPdPowerOp0100 = 0x020D0100;
inline constexpr uint32_t kDcmdPdSpinUp = 0x020D0200;
inline constexpr uint32_t kDcmdPdPauseRebuild = 0x020E0100;   // suspend or resume
inline constexpr uint32_t kDcmdPdPauseCopyback = 0x020E0200;  // suspend or resume
inline constexpr uint32_t kDcmdPdStartErase = 0x020F0100;
inline constexpr uint32_t kDcmdPdStopErase = 0x020F0200;

// Virtual drive (0x03).
inline constexpr uint32_t kDcmdLdGetList = 0x03010000;
inline constexpr uint32_t kDcmdLdQueryTargetIds = 0x03010100;  // target ids for a query type
inline constexpr uint32_t kDcmdLdGetInfo = 0x03020000;
inline constexpr uint32_t kDcmdLdGetProperties = 0x03030000;
inline constexpr uint32_t kDcmdLdSetProperties = 0x03040000;
inline constexpr uint32_t kDcmdLdRemoveBlockedAccess = 0x03040010;
inline constexpr uint32_t kDcmdLdStartConsistencyCheck = 0x03050100;
inline constexpr uint32_t kDcmdLdStopConsistencyCheck = 0x03050200;
inline constexpr uint32_t kPrvLdSetConsistent = 0x0305E100;
inline constexpr uint32_t kDcmdLdStartInit = 0x03060100;
inline constexpr uint32_t kDcmdLdStopInit = 0x03060200;
inline constexpr uint32_t kDcmdLdReconstruct = 0x03070100;
inline constexpr uint32_t kDcmdLdReconstructOp0200 = 0x03070200;
inline constexpr uint32_t kDcmdLdGetProgress = 0x03080000;
inline constexpr uint32_t kDcmdLdDelete = 0x03090000;
inline constexpr uint32_t kDcmdLdOp0A01 = 0x030A0100;
inline constexpr uint32_t kDcmdLdOp0A02 = 0x030A0200;
inline constexpr uint32_t kDcmdLdGetAllowedOps = 0x030B0000;
inline constexpr uint32_t kDcmdLdMakeSecure = 0x030C0000;
inline constexpr uint32_t kDcmdLdGetPreservedCacheList = 0x030D0000;
inline constexpr uint32_t kDcmdLdDiscardPreservedCache = 0x030D0100;
inline constexpr uint32_t kDcmdLdClearBadBlockTable = 0x030E0000;
inline constexpr uint32_t kDcmdLdGetBadBlockLog = 0x030E0100;
inline constexpr uint32_t kDcmdLdGetAllBadBlockLogs = 0x030E0200;
inline constexpr uint32_t kDcmdLdEnableSnapshot = 0x030F0100;
inline constexpr uint32_t kDcmdLdDisableSnapshot = 0x030F0200;
inline constexpr uint32_t kDcmdLdTakeSnapshot = 0x030F0300;
inline constexpr uint32_t kDcmdLdDeleteSnapshot = 0x030F0400;
inline constexpr uint32_t kDcmdLdCreateView = 0x030F0500;
inline constexpr uint32_t kDcmdLdDeleteView = 0x030F0600;
inline constexpr uint32_t kDcmdLdSnapshotOp0700 = 0x030F0700;
inline constexpr uint32_t kDcmdLdGetSnapshotMapping = 0x030F0800;
inline constexpr uint32_t kDcmdLdGetViewInfo = 0x030F0900;
inline constexpr uint32_t kDcmdLdGetRepositoryInfo = 0x030F0A00;
inline constexpr uint32_t kDcmdLdGetRepositoryMapping = 0x030F0B00;
inline constexpr uint32_t kDcmdLdGetRepositorySpace = 0x030F0C00;
inline constexpr uint32_t kDcmdLdCleanRepository = 0x030F0D00;
inline constexpr uint32_t kDcmdLdSetCacheAssociation = 0x03100100;
inline constexpr uint32_t kDcmdLdGetCacheAssociations = 0x03100200;
inline constexpr uint32_t kDcmdLdMirrorOp0100 = 0x03110100;
inline constexpr uint32_t kDcmdLdGetMirrorConfig = 0x03110200;
inline constexpr uint32_t kDcmdLdJoinMirror = 0x03110300;
inline constexpr uint32_t kDcmdLdPauseReconstruction = 0x03120100;  // suspend or resume
inline constexpr uint32_t kDcmdLdPauseOperation = 0x03120200;       // check or background init
inline constexpr uint32_t kDcmdLdStartSecureErase = 0x03130100;
inline constexpr uint32_t kDcmdLdStopSecureErase = 0x03130200;
inline constexpr uint32_t kDcmdLdDisableProtectionInfo = 0x03140100;

// Configuration (0x04).
inline constexpr uint32_t kDcmdCfgRead = 0x04010000;  // the configuration image
inline constexpr uint32_t kDcmdCfgAdd = 0x04020000;
inline constexpr uint32_t kDcmdCfgClear = 0x04030000;
inline constexpr uint32_t kDcmdCfgMakeHotSpare = 0x04040000;
inline constexpr uint32_t kDcmdCfgRemoveHotSpare = 0x04050000;
inline constexpr uint32_t kDcmdCfgSetArraySize = 0x04060000;
inline constexpr uint32_t kDcmdCfgScanForeign = 0x04060100;
inline constexpr uint32_t kDcmdCfgGetForeign = 0x04060200;
inline constexpr uint32_t kDcmdCfgPreviewForeign = 0x04060300;
inline constexpr uint32_t kDcmdCfgImportForeign = 0x04060400;
inline constexpr uint32_t kDcmdCfgClearForeign = 0x04060500;
inline constexpr uint32_t kDcmdCfgGetAllowedOps = 0x04070000;

// Battery (0x05).
inline constexpr uint32_t kDcmdBbuGetStatus = 0x05010000;
inline constexpr uint32_t kDcmdBbuGetCapacityInfo = 0x05020000;
inline constexpr uint32_t kDcmdBbuGetDesignInfo = 0x05030000;
inline constexpr uint32_t kDcmdBbuStartLearn = 0x05040000;
inline constexpr uint32_t kDcmdBbuGetProperties = 0x05050100;
inline constexpr uint32_t kDcmdBbuSetProperties = 0x05050200;
inline constexpr uint32_t kDcmdBbuMfgSleep = 0x05060100;
inline constexpr uint32_t kDcmdBbuMfgSeal = 0x05060200;
inline constexpr uint32_t kDcmdBbuGetModes = 0x05070100;

// PHYs and connectors (0x07).
inline constexpr uint32_t kDcmdPhyGetTable = 0x07010000;
inline constexpr uint32_t kDcmdConnectorGetModes = 0x07020100;
inline constexpr uint32_t kDcmdConnectorSetModes = 0x07020200;
inline constexpr uint32_t kDcmdConnectorGetNames = 0x07030000;
inline constexpr uint32_t kDcmdSasPassThrough = 0x07040000;
inline constexpr uint32_t kDcmdPhySetLinkSpeed = 0x07050000;

// Enclosures (0x09).
inline constexpr uint32_t kDcmdEnclGetList = 0x09010000;
inline constexpr uint32_t kDcmdEnclOp0200 = 0x09020000;

// Drive statistics (0x0A).
inline constexpr uint32_t kDcmdDpmGetConfig = 0x0A010000;
inline constexpr uint32_t kDcmdDpmGetStatistics = 0x0A020000;
inline constexpr uint32_t kDcmdDpmSetConfig = 0x0A030000;

// Driver commands (0xF0). The request's control code is the opcode's family:
// its high half.
inline constexpr uint32_t kDriverFamilyMask = 0xFFFF0000u;
inline constexpr uint32_t kDriverInfoFamily = 0xF0010000;
inline constexpr uint32_t kDriverFamily02 = 0xF0020000;
inline constexpr uint32_t kDriverFamily04 = 0xF0040000;
inline constexpr uint32_t kDriverGetInfo = 0xF0010100;     // driver name and version, 112 bytes
inline constexpr uint32_t kDriverGetPciInfo = 0xF0010200;  // the controller's PCI location, 112 bytes
inline constexpr uint32_t kDriverInfoOp0300 = 0xF0010300;
inline constexpr uint32_t kDriverOp020100 = 0xF0020100;
inline constexpr uint32_t kDriverOp020200 = 0xF0020200;
inline constexpr uint32_t kDriverOp020300 = 0xF0020300;
inline constexpr uint32_t kDriverOp040200 = 0xF0040200;

// Drive firmware download through the pass-through (frame command 4): the
// commands that carry the image, their WRITE BUFFER modes and the layout of
// the prepare command's block.
namespace fwdownload {
inline constexpr uint8_t kWriteBuffer = 0x3B;           // SCSI WRITE BUFFER
inline constexpr uint8_t kAtaPassThrough12 = 0xA1;      // SCSI ATA PASS-THROUGH (12)
inline constexpr uint8_t kAtaDownloadMicrocode = 0x92;  // its ATA command
inline constexpr uint8_t kAtaDownloadAndSave = 0x07;    // DOWNLOAD MICROCODE subcommand (features)
inline constexpr uint8_t kModeWhole = 0x05;             // download and save, one command
inline constexpr uint8_t kModeSegment = 0x07;           // download and save, with offsets
inline constexpr uint8_t kModeSegmentDeferred = 0x0E;   // download with offsets, activate later
inline constexpr uint8_t kModeActivate = 0x0F;          // activate the deferred image
inline constexpr uint32_t kPrepareSize = 40;            // the prepare command's block
inline constexpr uint32_t kPrepareCommands = 0;         // u8: transfer commands that follow
inline constexpr uint32_t kPrepareImageSize = 4;        // u32: bytes of the image
inline constexpr uint32_t kAtaSectorSize = 512;         // DOWNLOAD MICROCODE counts in these
}  // namespace fwdownload
