// Every per-command usage printer, so that the help-word table can name each
// one. All have the UsagePrinterFn shape (OEM id, program name).
#pragma once

#include "help/UsagePrinter.h"

// ---- controller texts (help/ControllerUsage.cpp) -----------------------------
void printAdpAllInfoUsage(uint8_t oemId, const char* programName);
// The parameter types must stay exactly those of UsagePrinterFn, because a function converts to
// that pointer type only when its parameters match. Changing a type in one declaration alone
// declares a separate overload in C++, so callers would refer to a function that the old
// definition does not supply, and the build would fail at link time.
void printAdpCountUsage(uint8_t oemId, const char* programName);
void printAdpGetTimeUsage(uint8_t oemId, const char* programName);
void printAdpSetTimeUsage(uint8_t oemId, const char* programName);
void printAdpSetVerifyUsage(uint8_t oemId, const char* programName);
void printAdpBiosUsage(uint8_t oemId, const char* programName);
void printAdpBootDriveUsage(uint8_t oemId, const char* programName);
void printAdpAutoRbldUsage(uint8_t oemId, const char* programName);
void printAdpCacheFlushUsage(uint8_t oemId, const char* programName);
// oemId is eight bits wide, so a wider value handed in is reduced modulo 256: 258 arrives as 2,
// the id for which usageIsOem2 is true, and 264 arrives as 8, the id for which usageProgramName
// gives "Vexaro2".
void printAdpPrUsage(uint8_t oemId, const char* programName);
void printAdpCcSchedUsage(uint8_t oemId, const char* programName);
void printAdpDiagUsage(uint8_t oemId, const char* programName);
void printAdpShutDownUsage(uint8_t oemId, const char* programName);
void printAdpRestartUsage(uint8_t oemId, const char* programName);
void printAdpFacDefSetUsage(uint8_t oemId, const char* programName);
void printAdpM0FlashUsage(uint8_t oemId, const char* programName);
void printAdpGetConnectorModeUsage(uint8_t oemId, const char* programName);
void printAdpSetConnectorModeUsage(uint8_t oemId, const char* programName);
void printAdpInfoCompareUsage(uint8_t oemId, const char* programName);
void printAdpFwDumpUsage(uint8_t oemId, const char* programName);
// This printer and the one for "-Version" are separate functions, so a table entry must name the
// right one; their identical signatures mean that the compiler accepts either in the other's
// place.
void printVUsage(uint8_t oemId, const char* programName);  // "-v"
void printHelpUsage(uint8_t oemId, const char* programName);
void printAdpFwFlashUsage(uint8_t oemId, const char* programName);
void printAdpGetPciInfoUsage(uint8_t oemId, const char* programName);
void printDirectPdMappingUsage(uint8_t oemId, const char* programName);
void printPhyInfoUsage(uint8_t oemId, const char* programName);
void printPhySetLinkSpeedUsage(uint8_t oemId, const char* programName);
void printPhyErrorCountersUsage(uint8_t oemId, const char* programName);
void printShowSummaryUsage(uint8_t oemId, const char* programName);
void printVersionUsage(uint8_t oemId, const char* programName);  // "-Version"
void printPreventPiImportUsage(uint8_t oemId, const char* programName);
// UsageTextFamilies.h names a family for the property texts that follow, but none for this
// controller group. When printUsageTextForOem returns false for a printer it has printed nothing,
// so calling that printer directly afterwards does not print a text twice.
void printAdpDowngradeUsage(uint8_t oemId, const char* programName);

// ---- controller property texts -------------------------------------------------
void printAdpSetPropUsage(uint8_t oemId, const char* programName);
// The controller property family is the first that printUsageTextForOem searches, so a printer
// entered there is found before the other families are asked for their lists.
void printAdpGetPropUsage(uint8_t oemId, const char* programName);

// ---- physical-drive, enclosure and drive-security texts --------------------------
void printPdListUsage(uint8_t oemId, const char* programName);
// A printer returns nothing, so its caller gets no report when a piece was cut to the 511 bytes
// that printUsagePiece can hold. Long texts therefore have to be split into several pieces.
void printPdGetNumUsage(uint8_t oemId, const char* programName);
void printPdInfoUsage(uint8_t oemId, const char* programName);
void printPdOnlineUsage(uint8_t oemId, const char* programName);
void printPdOfflineUsage(uint8_t oemId, const char* programName);
void printPdMakeGoodUsage(uint8_t oemId, const char* programName);
void printPdMakeJbodUsage(uint8_t oemId, const char* programName);
void printPdHspUsage(uint8_t oemId, const char* programName);
void printPdRbldUsage(uint8_t oemId, const char* programName);
void printPdClearUsage(uint8_t oemId, const char* programName);
void printPdLocateUsage(uint8_t oemId, const char* programName);
void printPdMarkMissingUsage(uint8_t oemId, const char* programName);
void printPdGetMissingUsage(uint8_t oemId, const char* programName);
void printPdReplaceMissingUsage(uint8_t oemId, const char* programName);
void printPdPrpRmvUsage(uint8_t oemId, const char* programName);
void printEncInfoUsage(uint8_t oemId, const char* programName);
void printEncStatusUsage(uint8_t oemId, const char* programName);
void printShowEnclListUsage(uint8_t oemId, const char* programName);
void printEnclLocateUsage(uint8_t oemId, const char* programName);
void printPdFwDownloadUsage(uint8_t oemId, const char* programName);
void printPdCpyBkUsage(uint8_t oemId, const char* programName);
void printPdInstantSecureEraseUsage(uint8_t oemId, const char* programName);
void printCreateSecurityKeyUsage(uint8_t oemId, const char* programName);
void printChangeSecurityKeyUsage(uint8_t oemId, const char* programName);
// DestroySecurityKey, or DeleteSecurityKey with OEM id 2: one printer.
void printDestroySecurityKeyUsage(uint8_t oemId, const char* programName);
// The printer's address says nothing about which help word led to it. Where one printer serves two
// words, as the one above does, the wording can follow only from oemId.
void printGetKeyIdUsage(uint8_t oemId, const char* programName);
void printSetKeyIdUsage(uint8_t oemId, const char* programName);
void printVerifySecurityKeyUsage(uint8_t oemId, const char* programName);
void printSecureEraseUsage(uint8_t oemId, const char* programName);

// ---- configuration texts ----------------------------------------------------------
void printCfgLdAddUsage(uint8_t oemId, const char* programName);
// The configuration family comes third in the search of printUsageTextForOem. A new printer needs
// an entry in one of the families' lists to be found there; declaring and defining it is not
// enough, and the search would return false.
void printCfgQuickstackAddUsage(uint8_t oemId, const char* programName);
void printCfgEachDskRaid0Usage(uint8_t oemId, const char* programName);
void printCfgClrUsage(uint8_t oemId, const char* programName);
void printCfgDsplyUsage(uint8_t oemId, const char* programName);
void printCfgQuickstackDsplyUsage(uint8_t oemId, const char* programName);
void printCfgLdDelUsage(uint8_t oemId, const char* programName);
void printCfgQuickstackDelUsage(uint8_t oemId, const char* programName);
void printCfgFreeSpaceInfoUsage(uint8_t oemId, const char* programName);
void printCfgSpanAddUsage(uint8_t oemId, const char* programName);
void printCfgAllFreeDrvUsage(uint8_t oemId, const char* programName);
void printCfgSaveUsage(uint8_t oemId, const char* programName);
void printCfgRestoreUsage(uint8_t oemId, const char* programName);
void printCfgForeignUsage(uint8_t oemId, const char* programName);
void printGetPreservedCacheListUsage(uint8_t oemId, const char* programName);
void printDiscardPreservedCacheUsage(uint8_t oemId, const char* programName);
void printQuickstackUsage(uint8_t oemId, const char* programName);

// ---- virtual-drive texts -----------------------------------------------------------
void printLdInfoUsage(uint8_t oemId, const char* programName);
// The program name is passed in rather than looked up by each text, so the caller chooses it.
// usageProgramName gives the usual one for an OEM id, and printUsagePiece shows a null name as
// empty text.
void printGetLdExpansionInfoUsage(uint8_t oemId, const char* programName);
void printLdExpansionUsage(uint8_t oemId, const char* programName);
void printLdSetPropUsage(uint8_t oemId, const char* programName);
void printLdGetPropUsage(uint8_t oemId, const char* programName);
void printLdInitUsage(uint8_t oemId, const char* programName);
void printLdCcUsage(uint8_t oemId, const char* programName);
void printLdBiUsage(uint8_t oemId, const char* programName);
void printLdReconUsage(uint8_t oemId, const char* programName);
void printLdPdInfoUsage(uint8_t oemId, const char* programName);
void printLdGetNumUsage(uint8_t oemId, const char* programName);
void printLdBbmClrUsage(uint8_t oemId, const char* programName);
void printLdMakeSecureUsage(uint8_t oemId, const char* programName);
void printLdViewMirrorUsage(uint8_t oemId, const char* programName);
void printLdJoinMirrorUsage(uint8_t oemId, const char* programName);
void printLdSetPowerPolicyUsage(uint8_t oemId, const char* programName);
void printGetBbtEntriesUsage(uint8_t oemId, const char* programName);

// ---- snapshot texts, printed together for the help word SNAPSHOT ----------------------
void printSnapshotEnblUsage(uint8_t oemId, const char* programName);
// Each snapshot text keeps its own printer although the help word prints them as a group. The
// virtual-drive family includes these texts, and a search there by one printer yields only that
// printer's pieces, not the whole group.
void printSnapshotDsblUsage(uint8_t oemId, const char* programName);
void printTakeSnapshotUsage(uint8_t oemId, const char* programName);
void printSnapshotSetPropUsage(uint8_t oemId, const char* programName);
void printDeleteSnapshotUsage(uint8_t oemId, const char* programName);
void printCreateViewUsage(uint8_t oemId, const char* programName);
void printDeleteViewUsage(uint8_t oemId, const char* programName);
void printRollbackUsage(uint8_t oemId, const char* programName);
void printSnapshotInfoUsage(uint8_t oemId, const char* programName);
void printCleanSnapshotUsage(uint8_t oemId, const char* programName);
void printGetViewInfoUsage(uint8_t oemId, const char* programName);

// ---- host-cache texts (reached through the host-cache group printer) -------------------
void printAddVdUsage(uint8_t oemId, const char* programName);
// These texts share one family, hostCacheAndEventUsageTexts, with the event texts below, even
// though the two groups stand under separate headings here.
void printRemVdUsage(uint8_t oemId, const char* programName);
void printAddCdevUsage(uint8_t oemId, const char* programName);
void printRemCdevUsage(uint8_t oemId, const char* programName);
void printVdListUsage(uint8_t oemId, const char* programName);
void printCdevListUsage(uint8_t oemId, const char* programName);
void printConfigInfoUsage(uint8_t oemId, const char* programName);
void printPerfStatsUsage(uint8_t oemId, const char* programName);
void printOnlineVdUsage(uint8_t oemId, const char* programName);
void printZephcardInfoUsage(uint8_t oemId, const char* programName);

// ---- event, battery and monitoring texts ------------------------------------------------
void printFwTermLogUsage(uint8_t oemId, const char* programName);
// The family holding the event texts is searched last, so a lookup that ends here has already gone
// through the four other lists without a match.
void printAdpBatTestUsage(uint8_t oemId, const char* programName);
void printAdpEventLogUsage(uint8_t oemId, const char* programName);
void printAdpBbuCmdUsage(uint8_t oemId, const char* programName);
void printAdpAliLogUsage(uint8_t oemId, const char* programName);
void printPerfmonUsage(uint8_t oemId, const char* programName);
void printDpmStatUsage(uint8_t oemId, const char* programName);
