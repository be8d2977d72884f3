/*
 * Resolves a help word typed by the user to the usage text it stands for. The raw word has to pass
 * through normaliseHelpWord first, because the lookups compare byte for byte with upper-case
 * words. findHelpTopic then yields an entry whose kind says how to print: through the entry's own
 * printer, or through a group printer or the full text when that pointer is null. The two group
 * printers read their own smaller tables, which must stay in step with the main one. All tables
 * are constant, so no call leaves state behind for the next.
 */
#include "help/HelpTopicTable.h"

#include <cstring>

#include "help/UsagePrinters.h"

namespace {

// Words must be upper case, without a leading '-', and at most 55 characters long, or no
// normalised input can equal them. Snapshot, HostCache and FullUsage entries carry a null printer,
// so check the kind before calling through the pointer. DELETESECURITYKEY is an alias that shares
// the printer of DESTROYSECURITYKEY and is visible to OEM id 2 alone.
const HelpTopic kHelpTopics[] = {
    {"ADPALLINFO", HelpTopicKind::Printer, printAdpAllInfoUsage},
    {"ADPCOUNT", HelpTopicKind::Printer, printAdpCountUsage},
    {"ADPSETPROP", HelpTopicKind::Printer, printAdpSetPropUsage},
    {"ADPGETPROP", HelpTopicKind::Printer, printAdpGetPropUsage},
    {"ADPGETTIME", HelpTopicKind::Printer, printAdpGetTimeUsage},
    {"ADPSETTIME", HelpTopicKind::Printer, printAdpSetTimeUsage},
    {"ADPSETVERIFY", HelpTopicKind::Printer, printAdpSetVerifyUsage},
    {"ADPBIOS", HelpTopicKind::Printer, printAdpBiosUsage},
    {"ADPBOOTDRIVE", HelpTopicKind::Printer, printAdpBootDriveUsage},
    {"ADPAUTORBLD", HelpTopicKind::Printer, printAdpAutoRbldUsage},
    {"ADPCACHEFLUSH", HelpTopicKind::Printer, printAdpCacheFlushUsage},
    {"ADPPR", HelpTopicKind::Printer, printAdpPrUsage},
    {"ADPCCSCHED", HelpTopicKind::Printer, printAdpCcSchedUsage},
    {"FWTERMLOG", HelpTopicKind::Printer, printFwTermLogUsage},
    {"ADPDIAG", HelpTopicKind::Printer, printAdpDiagUsage},
    {"ADPBATTEST", HelpTopicKind::Printer, printAdpBatTestUsage},
    {"ADPSHUTDOWN", HelpTopicKind::Printer, printAdpShutDownUsage},
    {"ADPRESTART", HelpTopicKind::Printer, printAdpRestartUsage},
    {"PDLIST", HelpTopicKind::Printer, printPdListUsage},
    {"PDGETNUM", HelpTopicKind::Printer, printPdGetNumUsage},
    {"PDINFO", HelpTopicKind::Printer, printPdInfoUsage},
    {"PDONLINE", HelpTopicKind::Printer, printPdOnlineUsage},
    {"PDOFFLINE", HelpTopicKind::Printer, printPdOfflineUsage},
    {"PDMAKEGOOD", HelpTopicKind::Printer, printPdMakeGoodUsage},
    {"PDMAKEJBOD", HelpTopicKind::Printer, printPdMakeJbodUsage},
    {"PDHSP", HelpTopicKind::Printer, printPdHspUsage},
    {"PDRBLD", HelpTopicKind::Printer, printPdRbldUsage},
    {"PDCLEAR", HelpTopicKind::Printer, printPdClearUsage},
    {"PDLOCATE", HelpTopicKind::Printer, printPdLocateUsage},
    {"PDMARKMISSING", HelpTopicKind::Printer, printPdMarkMissingUsage},
    {"PDGETMISSING", HelpTopicKind::Printer, printPdGetMissingUsage},
    {"PDREPLACEMISSING", HelpTopicKind::Printer, printPdReplaceMissingUsage},
    {"PDPRPRMV", HelpTopicKind::Printer, printPdPrpRmvUsage},
    {"ENCINFO", HelpTopicKind::Printer, printEncInfoUsage},
    {"ENCSTATUS", HelpTopicKind::Printer, printEncStatusUsage},
    {"PHYINFO", HelpTopicKind::Printer, printPhyInfoUsage},
    {"PHYSETLINKSPEED", HelpTopicKind::Printer, printPhySetLinkSpeedUsage},
    {"LDINFO", HelpTopicKind::Printer, printLdInfoUsage},
    {"GETLDEXPANSIONINFO", HelpTopicKind::Printer, printGetLdExpansionInfoUsage},
    {"LDEXPANSION", HelpTopicKind::Printer, printLdExpansionUsage},
    {"LDSETPROP", HelpTopicKind::Printer, printLdSetPropUsage},
    {"LDGETPROP", HelpTopicKind::Printer, printLdGetPropUsage},
    {"LDINIT", HelpTopicKind::Printer, printLdInitUsage},
    {"LDCC", HelpTopicKind::Printer, printLdCcUsage},
    {"LDBI", HelpTopicKind::Printer, printLdBiUsage},
    {"LDRECON", HelpTopicKind::Printer, printLdReconUsage},
    {"LDPDINFO", HelpTopicKind::Printer, printLdPdInfoUsage},
    {"LDGETNUM", HelpTopicKind::Printer, printLdGetNumUsage},
    {"LDBBMCLR", HelpTopicKind::Printer, printLdBbmClrUsage},
    {"CFGLDADD", HelpTopicKind::Printer, printCfgLdAddUsage},
    {"CFGQUICKSTACKADD", HelpTopicKind::Printer, printCfgQuickstackAddUsage},
    {"CFGEACHDSKRAID0", HelpTopicKind::Printer, printCfgEachDskRaid0Usage},
    {"CFGCLR", HelpTopicKind::Printer, printCfgClrUsage},
    {"CFGDSPLY", HelpTopicKind::Printer, printCfgDsplyUsage},
    {"CFGQUICKSTACKDSPLY", HelpTopicKind::Printer, printCfgQuickstackDsplyUsage},
    {"CFGLDDEL", HelpTopicKind::Printer, printCfgLdDelUsage},
    {"CFGQUICKSTACKDEL", HelpTopicKind::Printer, printCfgQuickstackDelUsage},
    {"CFGFREESPACEINFO", HelpTopicKind::Printer, printCfgFreeSpaceInfoUsage},
    {"CFGSPANADD", HelpTopicKind::Printer, printCfgSpanAddUsage},
    {"CFGALLFREEDRV", HelpTopicKind::Printer, printCfgAllFreeDrvUsage},
    {"CFGSAVE", HelpTopicKind::Printer, printCfgSaveUsage},
    {"CFGRESTORE", HelpTopicKind::Printer, printCfgRestoreUsage},
    {"CFGFOREIGN", HelpTopicKind::Printer, printCfgForeignUsage},
    {"ADPEVENTLOG", HelpTopicKind::Printer, printAdpEventLogUsage},
    {"ADPBBUCMD", HelpTopicKind::Printer, printAdpBbuCmdUsage},
    {"ADPFACDEFSET", HelpTopicKind::Printer, printAdpFacDefSetUsage},
    {"ADPM0FLASH", HelpTopicKind::Printer, printAdpM0FlashUsage},
    {"ADPGETCONNECTORMODE", HelpTopicKind::Printer, printAdpGetConnectorModeUsage},
    {"ADPSETCONNECTORMODE", HelpTopicKind::Printer, printAdpSetConnectorModeUsage},
    {"SHOWENCLLIST", HelpTopicKind::Printer, printShowEnclListUsage},
    {"ENCLLOCATE", HelpTopicKind::Printer, printEnclLocateUsage},
    {"PDFWDOWNLOAD", HelpTopicKind::Printer, printPdFwDownloadUsage},
    {"PDCPYBK", HelpTopicKind::Printer, printPdCpyBkUsage},
    {"PDINSTANTSECUREERASE", HelpTopicKind::Printer, printPdInstantSecureEraseUsage},
    {"CREATESECURITYKEY", HelpTopicKind::Printer, printCreateSecurityKeyUsage},
    {"CHANGESECURITYKEY", HelpTopicKind::Printer, printChangeSecurityKeyUsage},
    {"DESTROYSECURITYKEY", HelpTopicKind::Printer, printDestroySecurityKeyUsage},
    {"DELETESECURITYKEY", HelpTopicKind::Oem2Printer, printDestroySecurityKeyUsage},
    {"GETKEYID", HelpTopicKind::Printer, printGetKeyIdUsage},
    {"SETKEYID", HelpTopicKind::Printer, printSetKeyIdUsage},
    {"VERIFYSECURITYKEY", HelpTopicKind::Printer, printVerifySecurityKeyUsage},
    {"ADPINFOCOMPARE", HelpTopicKind::Printer, printAdpInfoCompareUsage},
    {"ADPFWDUMP", HelpTopicKind::Printer, printAdpFwDumpUsage},
    {"V", HelpTopicKind::Printer, printVUsage},
    {"HELP", HelpTopicKind::Printer, printHelpUsage},
    {"ADPFWFLASH", HelpTopicKind::Printer, printAdpFwFlashUsage},
    {"ADPALILOG", HelpTopicKind::Printer, printAdpAliLogUsage},
    {"DIRECTPDMAPPING", HelpTopicKind::Printer, printDirectPdMappingUsage},
    {"GETPRESERVEDCACHELIST", HelpTopicKind::Printer, printGetPreservedCacheListUsage},
    {"DISCARDPRESERVEDCACHE", HelpTopicKind::Printer, printDiscardPreservedCacheUsage},
    {"PHYERRORCOUNTERS", HelpTopicKind::Printer, printPhyErrorCountersUsage},
    {"LDMAKESECURE", HelpTopicKind::Printer, printLdMakeSecureUsage},
    {"VERSION", HelpTopicKind::Printer, printVersionUsage},
    {"PREVENTPIIMPORT", HelpTopicKind::Printer, printPreventPiImportUsage},
    {"ADPDOWNGRADE", HelpTopicKind::Printer, printAdpDowngradeUsage},
    {"SNAPSHOT", HelpTopicKind::Snapshot, nullptr},
    {"SHOWSUMMARY", HelpTopicKind::Printer, printShowSummaryUsage},
    {"ADPGETPCIINFO", HelpTopicKind::Printer, printAdpGetPciInfoUsage},
    {"LDVIEWMIRROR", HelpTopicKind::Printer, printLdViewMirrorUsage},
    {"LDJOINMIRROR", HelpTopicKind::Printer, printLdJoinMirrorUsage},
    {"LDSETPOWERPOLICY", HelpTopicKind::Printer, printLdSetPowerPolicyUsage},
    {"SECUREERASE", HelpTopicKind::Printer, printSecureEraseUsage},
    {"GETBBTENTRIES", HelpTopicKind::Printer, printGetBbtEntriesUsage},
    {"QUICKSTACK", HelpTopicKind::Printer, printQuickstackUsage},
    {"PERFMON", HelpTopicKind::Printer, printPerfmonUsage},
    {"DPMSTAT", HelpTopicKind::Printer, printDpmStatUsage},
    {"ADDVD", HelpTopicKind::HostCache, nullptr},
    {"REMVD", HelpTopicKind::HostCache, nullptr},
    {"ADDCDEV", HelpTopicKind::HostCache, nullptr},
    {"REMCDEV", HelpTopicKind::HostCache, nullptr},
    {"VDLIST", HelpTopicKind::HostCache, nullptr},
    {"CDEVLIST", HelpTopicKind::HostCache, nullptr},
    {"CONFIGINFO", HelpTopicKind::HostCache, nullptr},
    {"PERFSTATS", HelpTopicKind::HostCache, nullptr},
    {"ONLINEVD", HelpTopicKind::HostCache, nullptr},
    {"ZEPHCARDINFO", HelpTopicKind::HostCache, nullptr},
    {"DEFAULT", HelpTopicKind::FullUsage, nullptr},
};

// Pairs a host-cache word with its printer; the main table holds only the word and the HostCache
// kind for these.
struct HostCacheText {
    const char* word;
    UsagePrinterFn printer;
};

// Holds the same ten words as the HostCache entries of kHelpTopics. A word added there but not
// here would be found by findHelpTopic and then print nothing, so change both tables together.
const HostCacheText kHostCacheTexts[] = {
    {"ADDVD", printAddVdUsage},           {"REMVD", printRemVdUsage},
    {"ADDCDEV", printAddCdevUsage},       {"REMCDEV", printRemCdevUsage},
    {"VDLIST", printVdListUsage},         {"CDEVLIST", printCdevListUsage},
    {"CONFIGINFO", printConfigInfoUsage}, {"PERFSTATS", printPerfStatsUsage},
    {"ONLINEVD", printOnlineVdUsage},     {"ZEPHCARDINFO", printZephcardInfoUsage},
};

// Array order is print order. The single SNAPSHOT topic stands for all of these texts, so they
// need no words of their own.
const UsagePrinterFn kSnapshotTexts[] = {
    printSnapshotEnblUsage,   printSnapshotDsblUsage,  printTakeSnapshotUsage, printSnapshotSetPropUsage,
    printDeleteSnapshotUsage, printCreateViewUsage,    printDeleteViewUsage,   printRollbackUsage,
    printSnapshotInfoUsage,   printCleanSnapshotUsage, printGetViewInfoUsage,
};

}  // namespace

// Copies character by character into `out`, which the caller must supply with room for
// kHelpWordBufferSize bytes. For example, "-CfgLdAdd" becomes "CFGLDADD". The output is terminated
// on both return paths, so it is a valid string even after a false result.
bool normaliseHelpWord(const char* word, char* out) {
    // A null word is handled as an empty one: the result is "" with a return of true, and since no
    // table word is empty, the lookup then finds nothing.
    if (word == nullptr) word = "";
    // One dash at most is dropped, so "--help" becomes "-HELP" and matches no entry.
    if (*word == '-') ++word;
    size_t n = 0;
    for (; word[n] != '\0'; ++n) {
        // Tested before the store, so the last byte stays free for the terminator. A word of 55
        // characters leaves the loop with n at 55 and fits; a 56th character brings n to 55 with
        // input left over and gives false.
        if (n == kHelpWordBufferSize - 1) {
            out[n] = '\0';
            return false;
        }
        char c = word[n];
        // The explicit range keeps the conversion independent of the locale, and bytes outside a
        // to z, such as digits, pass through unchanged: the '0' in "adpm0flash" survives to match
        // ADPM0FLASH.
        out[n] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out[n] = '\0';
    return true;
}

// Scans the table from the top and stops at the first usable match. The pointer returned refers to
// the constant table, so it stays valid for the whole run and must not be freed.
const HelpTopic* findHelpTopic(const char* normalisedWord, uint8_t oemId) {
    if (normalisedWord == nullptr) return nullptr;
    for (const HelpTopic& topic : kHelpTopics) {
        if (std::strcmp(topic.word, normalisedWord) != 0) continue;
        // Skips the entry rather than ending the search, so a later entry with the same word could
        // still serve the other ids. With oemId 1, DELETESECURITYKEY runs on to the end of the
        // table and yields null, as an unknown word does.
        if (topic.kind == HelpTopicKind::Oem2Printer && oemId != 2) continue;
        return &topic;
    }
    return nullptr;
}

// Gives the table unfiltered: the Oem2Printer entry is included whatever the edition, so a caller
// that lists the words has to apply that condition itself. `count` may be null when only the
// pointer is wanted.
const HelpTopic* helpTopics(size_t* count) {
    // Works because kHelpTopics is a real array here; the count follows by itself when entries are
    // added.
    if (count != nullptr) *count = sizeof kHelpTopics / sizeof kHelpTopics[0];
    return kHelpTopics;
}

// Runs through the whole group, handing the same OEM id and program name to each printer; any
// difference between editions is left to the printers.
void printSnapshotGroupUsage(uint8_t oemId, const char* programName) {
    for (UsagePrinterFn printer : kSnapshotTexts) {
        if (printer != nullptr) printer(oemId, programName);
    }
}

// Expects a word already normalised, since the comparison is case-sensitive: "VDLIST" prints its
// text, "vdlist" prints nothing. A null or unknown word is silently ignored, so the caller gets no
// sign that nothing was printed.
void printHostCacheGroupUsage(uint8_t oemId, const char* programName, const char* normalisedWord) {
    if (normalisedWord == nullptr) return;
    for (const HostCacheText& text : kHostCacheTexts) {
        if (std::strcmp(text.word, normalisedWord) == 0) {
            if (text.printer != nullptr) text.printer(oemId, programName);
            // Ends the search at the match, so one call prints at most one text.
            return;
        }
    }
}
