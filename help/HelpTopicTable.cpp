#include "help/HelpTopicTable.h"

#include <cstring>

#include "help/UsagePrinters.h"

namespace {

const HelpTopic kHelpTopics[] = {
    {"ADPALLINFO", HelpTopicKind::Printer, printAdpAllInfoUsage},
    {"ADPCOUNT", HelpTopicKind::Printer, printAdpCountUsage},
    {"ADPSETPROP", HelpTopicKind::Printer, nullptr /* printAdpSetPropUsage */},
    {"ADPGETPROP", HelpTopicKind::Printer, nullptr /* printAdpGetPropUsage */},
    {"ADPGETTIME", HelpTopicKind::Printer, printAdpGetTimeUsage},
    {"ADPSETTIME", HelpTopicKind::Printer, printAdpSetTimeUsage},
    {"ADPSETVERIFY", HelpTopicKind::Printer, printAdpSetVerifyUsage},
    {"ADPBIOS", HelpTopicKind::Printer, printAdpBiosUsage},
    {"ADPBOOTDRIVE", HelpTopicKind::Printer, printAdpBootDriveUsage},
    {"ADPAUTORBLD", HelpTopicKind::Printer, printAdpAutoRbldUsage},
    {"ADPCACHEFLUSH", HelpTopicKind::Printer, printAdpCacheFlushUsage},
    {"ADPPR", HelpTopicKind::Printer, printAdpPrUsage},
    {"ADPCCSCHED", HelpTopicKind::Printer, printAdpCcSchedUsage},
    {"FWTERMLOG", HelpTopicKind::Printer, nullptr /* printFwTermLogUsage */},
    {"ADPDIAG", HelpTopicKind::Printer, printAdpDiagUsage},
    {"ADPBATTEST", HelpTopicKind::Printer, nullptr /* printAdpBatTestUsage */},
    {"ADPSHUTDOWN", HelpTopicKind::Printer, printAdpShutDownUsage},
    {"ADPRESTART", HelpTopicKind::Printer, printAdpRestartUsage},
    {"PDLIST", HelpTopicKind::Printer, nullptr /* printPdListUsage */},
    {"PDGETNUM", HelpTopicKind::Printer, nullptr /* printPdGetNumUsage */},
    {"PDINFO", HelpTopicKind::Printer, nullptr /* printPdInfoUsage */},
    {"PDONLINE", HelpTopicKind::Printer, nullptr /* printPdOnlineUsage */},
    {"PDOFFLINE", HelpTopicKind::Printer, nullptr /* printPdOfflineUsage */},
    {"PDMAKEGOOD", HelpTopicKind::Printer, nullptr /* printPdMakeGoodUsage */},
    {"PDMAKEJBOD", HelpTopicKind::Printer, nullptr /* printPdMakeJbodUsage */},
    {"PDHSP", HelpTopicKind::Printer, nullptr /* printPdHspUsage */},
    {"PDRBLD", HelpTopicKind::Printer, nullptr /* printPdRbldUsage */},
    {"PDCLEAR", HelpTopicKind::Printer, nullptr /* printPdClearUsage */},
    {"PDLOCATE", HelpTopicKind::Printer, nullptr /* printPdLocateUsage */},
    {"PDMARKMISSING", HelpTopicKind::Printer, nullptr /* printPdMarkMissingUsage */},
    {"PDGETMISSING", HelpTopicKind::Printer, nullptr /* printPdGetMissingUsage */},
    {"PDREPLACEMISSING", HelpTopicKind::Printer, nullptr /* printPdReplaceMissingUsage */},
    {"PDPRPRMV", HelpTopicKind::Printer, nullptr /* printPdPrpRmvUsage */},
    {"ENCINFO", HelpTopicKind::Printer, nullptr /* printEncInfoUsage */},
    {"ENCSTATUS", HelpTopicKind::Printer, nullptr /* printEncStatusUsage */},
    {"PHYINFO", HelpTopicKind::Printer, printPhyInfoUsage},
    {"PHYSETLINKSPEED", HelpTopicKind::Printer, printPhySetLinkSpeedUsage},
    {"LDINFO", HelpTopicKind::Printer, nullptr /* printLdInfoUsage */},
    {"GETLDEXPANSIONINFO", HelpTopicKind::Printer, nullptr /* printGetLdExpansionInfoUsage */},
    {"LDEXPANSION", HelpTopicKind::Printer, nullptr /* printLdExpansionUsage */},
    {"LDSETPROP", HelpTopicKind::Printer, nullptr /* printLdSetPropUsage */},
    {"LDGETPROP", HelpTopicKind::Printer, nullptr /* printLdGetPropUsage */},
    {"LDINIT", HelpTopicKind::Printer, nullptr /* printLdInitUsage */},
    {"LDCC", HelpTopicKind::Printer, nullptr /* printLdCcUsage */},
    {"LDBI", HelpTopicKind::Printer, nullptr /* printLdBiUsage */},
    {"LDRECON", HelpTopicKind::Printer, nullptr /* printLdReconUsage */},
    {"LDPDINFO", HelpTopicKind::Printer, nullptr /* printLdPdInfoUsage */},
    {"LDGETNUM", HelpTopicKind::Printer, nullptr /* printLdGetNumUsage */},
    {"LDBBMCLR", HelpTopicKind::Printer, nullptr /* printLdBbmClrUsage */},
    {"CFGLDADD", HelpTopicKind::Printer, nullptr /* printCfgLdAddUsage */},
    {"CFGQUICKSTACKADD", HelpTopicKind::Printer, nullptr /* printCfgQuickstackAddUsage */},
    {"CFGEACHDSKRAID0", HelpTopicKind::Printer, nullptr /* printCfgEachDskRaid0Usage */},
    {"CFGCLR", HelpTopicKind::Printer, nullptr /* printCfgClrUsage */},
    {"CFGDSPLY", HelpTopicKind::Printer, nullptr /* printCfgDsplyUsage */},
    {"CFGQUICKSTACKDSPLY", HelpTopicKind::Printer, nullptr /* printCfgQuickstackDsplyUsage */},
    {"CFGLDDEL", HelpTopicKind::Printer, nullptr /* printCfgLdDelUsage */},
    {"CFGQUICKSTACKDEL", HelpTopicKind::Printer, nullptr /* printCfgQuickstackDelUsage */},
    {"CFGFREESPACEINFO", HelpTopicKind::Printer, nullptr /* printCfgFreeSpaceInfoUsage */},
    {"CFGSPANADD", HelpTopicKind::Printer, nullptr /* printCfgSpanAddUsage */},
    {"CFGALLFREEDRV", HelpTopicKind::Printer, nullptr /* printCfgAllFreeDrvUsage */},
    {"CFGSAVE", HelpTopicKind::Printer, nullptr /* printCfgSaveUsage */},
    {"CFGRESTORE", HelpTopicKind::Printer, nullptr /* printCfgRestoreUsage */},
    {"CFGFOREIGN", HelpTopicKind::Printer, nullptr /* printCfgForeignUsage */},
    {"ADPEVENTLOG", HelpTopicKind::Printer, nullptr /* printAdpEventLogUsage */},
    {"ADPBBUCMD", HelpTopicKind::Printer, nullptr /* printAdpBbuCmdUsage */},
    {"ADPFACDEFSET", HelpTopicKind::Printer, printAdpFacDefSetUsage},
    {"ADPM0FLASH", HelpTopicKind::Printer, printAdpM0FlashUsage},
    {"ADPGETCONNECTORMODE", HelpTopicKind::Printer, printAdpGetConnectorModeUsage},
    {"ADPSETCONNECTORMODE", HelpTopicKind::Printer, printAdpSetConnectorModeUsage},
    {"SHOWENCLLIST", HelpTopicKind::Printer, nullptr /* printShowEnclListUsage */},
    {"ENCLLOCATE", HelpTopicKind::Printer, nullptr /* printEnclLocateUsage */},
    {"PDFWDOWNLOAD", HelpTopicKind::Printer, nullptr /* printPdFwDownloadUsage */},
    {"PDCPYBK", HelpTopicKind::Printer, nullptr /* printPdCpyBkUsage */},
    {"PDINSTANTSECUREERASE", HelpTopicKind::Printer, nullptr /* printPdInstantSecureEraseUsage */},
    {"CREATESECURITYKEY", HelpTopicKind::Printer, nullptr /* printCreateSecurityKeyUsage */},
    {"CHANGESECURITYKEY", HelpTopicKind::Printer, nullptr /* printChangeSecurityKeyUsage */},
    {"DESTROYSECURITYKEY", HelpTopicKind::Printer, nullptr /* printDestroySecurityKeyUsage */},
    {"DELETESECURITYKEY", HelpTopicKind::Oem2Printer, nullptr /* printDestroySecurityKeyUsage */},
    {"GETKEYID", HelpTopicKind::Printer, nullptr /* printGetKeyIdUsage */},
    {"SETKEYID", HelpTopicKind::Printer, nullptr /* printSetKeyIdUsage */},
    {"VERIFYSECURITYKEY", HelpTopicKind::Printer, nullptr /* printVerifySecurityKeyUsage */},
    {"ADPINFOCOMPARE", HelpTopicKind::Printer, printAdpInfoCompareUsage},
    {"ADPFWDUMP", HelpTopicKind::Printer, printAdpFwDumpUsage},
    {"V", HelpTopicKind::Printer, printVUsage},
    {"HELP", HelpTopicKind::Printer, printHelpUsage},
    {"ADPFWFLASH", HelpTopicKind::Printer, printAdpFwFlashUsage},
    {"ADPALILOG", HelpTopicKind::Printer, nullptr /* printAdpAliLogUsage */},
    {"DIRECTPDMAPPING", HelpTopicKind::Printer, printDirectPdMappingUsage},
    {"GETPRESERVEDCACHELIST", HelpTopicKind::Printer, nullptr /* printGetPreservedCacheListUsage */},
    {"DISCARDPRESERVEDCACHE", HelpTopicKind::Printer, nullptr /* printDiscardPreservedCacheUsage */},
    {"PHYERRORCOUNTERS", HelpTopicKind::Printer, printPhyErrorCountersUsage},
    {"LDMAKESECURE", HelpTopicKind::Printer, nullptr /* printLdMakeSecureUsage */},
    {"VERSION", HelpTopicKind::Printer, printVersionUsage},
    {"PREVENTPIIMPORT", HelpTopicKind::Printer, printPreventPiImportUsage},
    {"ADPDOWNGRADE", HelpTopicKind::Printer, printAdpDowngradeUsage},
    {"SNAPSHOT", HelpTopicKind::Snapshot, nullptr},
    {"SHOWSUMMARY", HelpTopicKind::Printer, printShowSummaryUsage},
    {"ADPGETPCIINFO", HelpTopicKind::Printer, printAdpGetPciInfoUsage},
    {"LDVIEWMIRROR", HelpTopicKind::Printer, nullptr /* printLdViewMirrorUsage */},
    {"LDJOINMIRROR", HelpTopicKind::Printer, nullptr /* printLdJoinMirrorUsage */},
    {"LDSETPOWERPOLICY", HelpTopicKind::Printer, nullptr /* printLdSetPowerPolicyUsage */},
    {"SECUREERASE", HelpTopicKind::Printer, nullptr /* printSecureEraseUsage */},
    {"GETBBTENTRIES", HelpTopicKind::Printer, nullptr /* printGetBbtEntriesUsage */},
    {"QUICKSTACK", HelpTopicKind::Printer, nullptr /* printQuickstackUsage */},
    {"PERFMON", HelpTopicKind::Printer, nullptr /* printPerfmonUsage */},
    {"DPMSTAT", HelpTopicKind::Printer, nullptr /* printDpmStatUsage */},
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

struct HostCacheText {
    const char* word;
    UsagePrinterFn printer;
};

const HostCacheText kHostCacheTexts[] = {
    {"ADDVD", nullptr /* printAddVdUsage */},
    {"REMVD", nullptr /* printRemVdUsage */},
    {"ADDCDEV", nullptr /* printAddCdevUsage */},
    {"REMCDEV", nullptr /* printRemCdevUsage */},
    {"VDLIST", nullptr /* printVdListUsage */},
    {"CDEVLIST", nullptr /* printCdevListUsage */},
    {"CONFIGINFO", nullptr /* printConfigInfoUsage */},
    {"PERFSTATS", nullptr /* printPerfStatsUsage */},
    {"ONLINEVD", nullptr /* printOnlineVdUsage */},
    {"ZEPHCARDINFO", nullptr /* printZephcardInfoUsage */},
};

const UsagePrinterFn kSnapshotTexts[] = {
    nullptr /* printSnapshotEnblUsage */,
    nullptr /* printSnapshotDsblUsage */,
    nullptr /* printTakeSnapshotUsage */,
    nullptr /* printSnapshotSetPropUsage */,
    nullptr /* printDeleteSnapshotUsage */,
    nullptr /* printCreateViewUsage */,
    nullptr /* printDeleteViewUsage */,
    nullptr /* printRollbackUsage */,
    nullptr /* printSnapshotInfoUsage */,
    nullptr /* printCleanSnapshotUsage */,
    nullptr /* printGetViewInfoUsage */,
};

}  // namespace

bool normaliseHelpWord(const char* word, char* out) {
    if (word == nullptr) word = "";
    if (*word == '-') ++word;
    size_t n = 0;
    for (; word[n] != '\0'; ++n) {
        if (n == kHelpWordBufferSize - 1) {
            out[n] = '\0';
            return false;
        }
        char c = word[n];
        out[n] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    out[n] = '\0';
    return true;
}

const HelpTopic* findHelpTopic(const char* normalisedWord, uint8_t oemId) {
    if (normalisedWord == nullptr) return nullptr;
    for (const HelpTopic& topic : kHelpTopics) {
        if (std::strcmp(topic.word, normalisedWord) != 0) continue;
        if (topic.kind == HelpTopicKind::Oem2Printer && oemId != 2) continue;
        return &topic;
    }
    return nullptr;
}

const HelpTopic* helpTopics(size_t* count) {
    if (count != nullptr) *count = sizeof kHelpTopics / sizeof kHelpTopics[0];
    return kHelpTopics;
}

void printSnapshotGroupUsage(AppVersionCp* processor, const char* programName) {
    for (UsagePrinterFn printer : kSnapshotTexts) {
        if (printer != nullptr) printer(processor, programName);
    }
}

void printHostCacheGroupUsage(AppVersionCp* processor, const char* programName, const char* normalisedWord) {
    if (normalisedWord == nullptr) return;
    for (const HostCacheText& text : kHostCacheTexts) {
        if (std::strcmp(text.word, normalisedWord) == 0) {
            if (text.printer != nullptr) text.printer(processor, programName);
            return;
        }
    }
}
