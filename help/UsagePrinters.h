// Every per-command usage printer, so that the help-word table can name each
// one. All have the UsagePrinterFn shape (processor, program name).
#pragma once

#include "help/UsagePrinter.h"

// ---- controller texts (help/ControllerUsage.cpp) -----------------------------
void printAdpAllInfoUsage(AppVersionCp* processor, const char* programName);
void printAdpCountUsage(AppVersionCp* processor, const char* programName);
void printAdpGetTimeUsage(AppVersionCp* processor, const char* programName);
void printAdpSetTimeUsage(AppVersionCp* processor, const char* programName);
void printAdpSetVerifyUsage(AppVersionCp* processor, const char* programName);
void printAdpBiosUsage(AppVersionCp* processor, const char* programName);
void printAdpBootDriveUsage(AppVersionCp* processor, const char* programName);
void printAdpAutoRbldUsage(AppVersionCp* processor, const char* programName);
void printAdpCacheFlushUsage(AppVersionCp* processor, const char* programName);
void printAdpPrUsage(AppVersionCp* processor, const char* programName);
void printAdpCcSchedUsage(AppVersionCp* processor, const char* programName);
void printAdpDiagUsage(AppVersionCp* processor, const char* programName);
void printAdpShutDownUsage(AppVersionCp* processor, const char* programName);
void printAdpRestartUsage(AppVersionCp* processor, const char* programName);
void printAdpFacDefSetUsage(AppVersionCp* processor, const char* programName);
void printAdpM0FlashUsage(AppVersionCp* processor, const char* programName);
void printAdpGetConnectorModeUsage(AppVersionCp* processor, const char* programName);
void printAdpSetConnectorModeUsage(AppVersionCp* processor, const char* programName);
void printAdpInfoCompareUsage(AppVersionCp* processor, const char* programName);
void printAdpFwDumpUsage(AppVersionCp* processor, const char* programName);
void printVUsage(AppVersionCp* processor, const char* programName);  // "-v"
void printHelpUsage(AppVersionCp* processor, const char* programName);
void printAdpFwFlashUsage(AppVersionCp* processor, const char* programName);
void printAdpGetPciInfoUsage(AppVersionCp* processor, const char* programName);
void printDirectPdMappingUsage(AppVersionCp* processor, const char* programName);
void printPhyInfoUsage(AppVersionCp* processor, const char* programName);
void printPhySetLinkSpeedUsage(AppVersionCp* processor, const char* programName);
void printPhyErrorCountersUsage(AppVersionCp* processor, const char* programName);
void printShowSummaryUsage(AppVersionCp* processor, const char* programName);
void printVersionUsage(AppVersionCp* processor, const char* programName);  // "-Version"
void printPreventPiImportUsage(AppVersionCp* processor, const char* programName);
void printAdpDowngradeUsage(AppVersionCp* processor, const char* programName);

// ---- controller property texts -------------------------------------------------
void printAdpSetPropUsage(AppVersionCp* processor, const char* programName);
void printAdpGetPropUsage(AppVersionCp* processor, const char* programName);

// ---- physical-drive, enclosure and drive-security texts --------------------------
void printPdListUsage(AppVersionCp* processor, const char* programName);
void printPdGetNumUsage(AppVersionCp* processor, const char* programName);
void printPdInfoUsage(AppVersionCp* processor, const char* programName);
void printPdOnlineUsage(AppVersionCp* processor, const char* programName);
void printPdOfflineUsage(AppVersionCp* processor, const char* programName);
void printPdMakeGoodUsage(AppVersionCp* processor, const char* programName);
void printPdMakeJbodUsage(AppVersionCp* processor, const char* programName);
void printPdHspUsage(AppVersionCp* processor, const char* programName);
void printPdRbldUsage(AppVersionCp* processor, const char* programName);
void printPdClearUsage(AppVersionCp* processor, const char* programName);
void printPdLocateUsage(AppVersionCp* processor, const char* programName);
void printPdMarkMissingUsage(AppVersionCp* processor, const char* programName);
void printPdGetMissingUsage(AppVersionCp* processor, const char* programName);
void printPdReplaceMissingUsage(AppVersionCp* processor, const char* programName);
void printPdPrpRmvUsage(AppVersionCp* processor, const char* programName);
void printEncInfoUsage(AppVersionCp* processor, const char* programName);
void printEncStatusUsage(AppVersionCp* processor, const char* programName);
void printShowEnclListUsage(AppVersionCp* processor, const char* programName);
void printEnclLocateUsage(AppVersionCp* processor, const char* programName);
void printPdFwDownloadUsage(AppVersionCp* processor, const char* programName);
void printPdCpyBkUsage(AppVersionCp* processor, const char* programName);
void printPdInstantSecureEraseUsage(AppVersionCp* processor, const char* programName);
void printCreateSecurityKeyUsage(AppVersionCp* processor, const char* programName);
void printChangeSecurityKeyUsage(AppVersionCp* processor, const char* programName);
// DestroySecurityKey, or DeleteSecurityKey with OEM id 2: one printer.
void printDestroySecurityKeyUsage(AppVersionCp* processor, const char* programName);
void printGetKeyIdUsage(AppVersionCp* processor, const char* programName);
void printSetKeyIdUsage(AppVersionCp* processor, const char* programName);
void printVerifySecurityKeyUsage(AppVersionCp* processor, const char* programName);
void printSecureEraseUsage(AppVersionCp* processor, const char* programName);

// ---- configuration texts ----------------------------------------------------------
void printCfgLdAddUsage(AppVersionCp* processor, const char* programName);
void printCfgQuickstackAddUsage(AppVersionCp* processor, const char* programName);
void printCfgEachDskRaid0Usage(AppVersionCp* processor, const char* programName);
void printCfgClrUsage(AppVersionCp* processor, const char* programName);
void printCfgDsplyUsage(AppVersionCp* processor, const char* programName);
void printCfgQuickstackDsplyUsage(AppVersionCp* processor, const char* programName);
void printCfgLdDelUsage(AppVersionCp* processor, const char* programName);
void printCfgQuickstackDelUsage(AppVersionCp* processor, const char* programName);
void printCfgFreeSpaceInfoUsage(AppVersionCp* processor, const char* programName);
void printCfgSpanAddUsage(AppVersionCp* processor, const char* programName);
void printCfgAllFreeDrvUsage(AppVersionCp* processor, const char* programName);
void printCfgSaveUsage(AppVersionCp* processor, const char* programName);
void printCfgRestoreUsage(AppVersionCp* processor, const char* programName);
void printCfgForeignUsage(AppVersionCp* processor, const char* programName);
void printGetPreservedCacheListUsage(AppVersionCp* processor, const char* programName);
void printDiscardPreservedCacheUsage(AppVersionCp* processor, const char* programName);
void printQuickstackUsage(AppVersionCp* processor, const char* programName);

// ---- virtual-drive texts -----------------------------------------------------------
void printLdInfoUsage(AppVersionCp* processor, const char* programName);
void printGetLdExpansionInfoUsage(AppVersionCp* processor, const char* programName);
void printLdExpansionUsage(AppVersionCp* processor, const char* programName);
void printLdSetPropUsage(AppVersionCp* processor, const char* programName);
void printLdGetPropUsage(AppVersionCp* processor, const char* programName);
void printLdInitUsage(AppVersionCp* processor, const char* programName);
void printLdCcUsage(AppVersionCp* processor, const char* programName);
void printLdBiUsage(AppVersionCp* processor, const char* programName);
void printLdReconUsage(AppVersionCp* processor, const char* programName);
void printLdPdInfoUsage(AppVersionCp* processor, const char* programName);
void printLdGetNumUsage(AppVersionCp* processor, const char* programName);
void printLdBbmClrUsage(AppVersionCp* processor, const char* programName);
void printLdMakeSecureUsage(AppVersionCp* processor, const char* programName);
void printLdViewMirrorUsage(AppVersionCp* processor, const char* programName);
void printLdJoinMirrorUsage(AppVersionCp* processor, const char* programName);
void printLdSetPowerPolicyUsage(AppVersionCp* processor, const char* programName);
void printGetBbtEntriesUsage(AppVersionCp* processor, const char* programName);

// ---- snapshot texts, printed together for the help word SNAPSHOT ----------------------
void printSnapshotEnblUsage(AppVersionCp* processor, const char* programName);
void printSnapshotDsblUsage(AppVersionCp* processor, const char* programName);
void printTakeSnapshotUsage(AppVersionCp* processor, const char* programName);
void printSnapshotSetPropUsage(AppVersionCp* processor, const char* programName);
void printDeleteSnapshotUsage(AppVersionCp* processor, const char* programName);
void printCreateViewUsage(AppVersionCp* processor, const char* programName);
void printDeleteViewUsage(AppVersionCp* processor, const char* programName);
void printRollbackUsage(AppVersionCp* processor, const char* programName);
void printSnapshotInfoUsage(AppVersionCp* processor, const char* programName);
void printCleanSnapshotUsage(AppVersionCp* processor, const char* programName);
void printGetViewInfoUsage(AppVersionCp* processor, const char* programName);

// ---- host-cache texts (reached through the host-cache group printer) -------------------
void printAddVdUsage(AppVersionCp* processor, const char* programName);
void printRemVdUsage(AppVersionCp* processor, const char* programName);
void printAddCdevUsage(AppVersionCp* processor, const char* programName);
void printRemCdevUsage(AppVersionCp* processor, const char* programName);
void printVdListUsage(AppVersionCp* processor, const char* programName);
void printCdevListUsage(AppVersionCp* processor, const char* programName);
void printConfigInfoUsage(AppVersionCp* processor, const char* programName);
void printPerfStatsUsage(AppVersionCp* processor, const char* programName);
void printOnlineVdUsage(AppVersionCp* processor, const char* programName);
void printZephcardInfoUsage(AppVersionCp* processor, const char* programName);

// ---- event, battery and monitoring texts ------------------------------------------------
void printFwTermLogUsage(AppVersionCp* processor, const char* programName);
void printAdpBatTestUsage(AppVersionCp* processor, const char* programName);
void printAdpEventLogUsage(AppVersionCp* processor, const char* programName);
void printAdpBbuCmdUsage(AppVersionCp* processor, const char* programName);
void printAdpAliLogUsage(AppVersionCp* processor, const char* programName);
void printPerfmonUsage(AppVersionCp* processor, const char* programName);
void printDpmStatUsage(AppVersionCp* processor, const char* programName);
