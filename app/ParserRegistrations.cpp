#include "app/ParserRegistrations.h"

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"

// The header of each parser class, where its family has built it.
#if __has_include("parsers/PhySetLinkSpeedParser.h")
#include "parsers/PhySetLinkSpeedParser.h"
#endif
#if __has_include("parsers/LdBbtEntriesParser.h")
#include "parsers/LdBbtEntriesParser.h"
#endif
#if __has_include("parsers/AdpAllInfoParser.h")
#include "parsers/AdpAllInfoParser.h"
#endif
#if __has_include("parsers/AdpFacDefSetParser.h")
#include "parsers/AdpFacDefSetParser.h"
#endif
#if __has_include("parsers/AdpEventLogParser.h")
#include "parsers/AdpEventLogParser.h"
#endif
#if __has_include("parsers/AdpBbuParser.h")
#include "parsers/AdpBbuParser.h"
#endif
#if __has_include("parsers/CfgAddParser.h")
#include "parsers/CfgAddParser.h"
#endif
#if __has_include("parsers/CfgFreeAllDrvParser.h")
#include "parsers/CfgFreeAllDrvParser.h"
#endif
#if __has_include("parsers/CfgDsplyParser.h")
#include "parsers/CfgDsplyParser.h"
#endif
#if __has_include("parsers/CfgClrParser.h")
#include "parsers/CfgClrParser.h"
#endif
#if __has_include("parsers/PdInfoParser.h")
#include "parsers/PdInfoParser.h"
#endif
#if __has_include("parsers/PdOnLnParser.h")
#include "parsers/PdOnLnParser.h"
#endif
#if __has_include("parsers/PdOffLnParser.h")
#include "parsers/PdOffLnParser.h"
#endif
#if __has_include("parsers/PdMakeGoodParser.h")
#include "parsers/PdMakeGoodParser.h"
#endif
#if __has_include("parsers/PdMakeSystemParser.h")
#include "parsers/PdMakeSystemParser.h"
#endif
#if __has_include("parsers/PdHspParser.h")
#include "parsers/PdHspParser.h"
#endif
#if __has_include("parsers/PdListParser.h")
#include "parsers/PdListParser.h"
#endif
#if __has_include("parsers/PdPrpRmvParser.h")
#include "parsers/PdPrpRmvParser.h"
#endif
#if __has_include("parsers/PdClearParser.h")
#include "parsers/PdClearParser.h"
#endif
#if __has_include("parsers/LdDelParser.h")
#include "parsers/LdDelParser.h"
#endif
#if __has_include("parsers/FreeSpaceInfoParser.h")
#include "parsers/FreeSpaceInfoParser.h"
#endif
#if __has_include("parsers/CfgSpanAddParser.h")
#include "parsers/CfgSpanAddParser.h"
#endif
#if __has_include("parsers/LdPdInfoParser.h")
#include "parsers/LdPdInfoParser.h"
#endif
#if __has_include("parsers/AdpPropertyParser.h")
#include "parsers/AdpPropertyParser.h"
#endif
#if __has_include("parsers/LdInfoParser.h")
#include "parsers/LdInfoParser.h"
#endif
#if __has_include("parsers/LdPropParser.h")
#include "parsers/LdPropParser.h"
#endif
#if __has_include("parsers/LdOperationParser.h")
#include "parsers/LdOperationParser.h"
#endif
#if __has_include("parsers/AdpFlashParser.h")
#include "parsers/AdpFlashParser.h"
#endif
#if __has_include("parsers/PdRbldParser.h")
#include "parsers/PdRbldParser.h"
#endif
#if __has_include("parsers/ObjNumberParser.h")
#include "parsers/ObjNumberParser.h"
#endif
#if __has_include("parsers/AdpBiosParser.h")
#include "parsers/AdpBiosParser.h"
#endif
#if __has_include("parsers/AdpBootDriveParser.h")
#include "parsers/AdpBootDriveParser.h"
#endif
#if __has_include("parsers/AppVersionParser.h")
#include "parsers/AppVersionParser.h"
#endif
#if __has_include("parsers/LdReconstructParser.h")
#include "parsers/LdReconstructParser.h"
#endif
#if __has_include("parsers/PhyInfoParser.h")
#include "parsers/PhyInfoParser.h"
#endif
#if __has_include("parsers/AdpTimeParser.h")
#include "parsers/AdpTimeParser.h"
#endif
#if __has_include("parsers/CfgSaveRestoreParser.h")
#include "parsers/CfgSaveRestoreParser.h"
#endif
#if __has_include("parsers/PdReplaceMissingParser.h")
#include "parsers/PdReplaceMissingParser.h"
#endif
#if __has_include("parsers/AdpPrParser.h")
#include "parsers/AdpPrParser.h"
#endif
#if __has_include("parsers/AdpTTYLogParser.h")
#include "parsers/AdpTTYLogParser.h"
#endif
#if __has_include("parsers/ForeignCfgParser.h")
#include "parsers/ForeignCfgParser.h"
#endif
#if __has_include("parsers/AdpVerifyParser.h")
#include "parsers/AdpVerifyParser.h"
#endif
#if __has_include("parsers/AdpShutDownParser.h")
#include "parsers/AdpShutDownParser.h"
#endif
#if __has_include("parsers/AdpRestartParser.h")
#include "parsers/AdpRestartParser.h"
#endif
#if __has_include("parsers/MuxModeParser.h")
#include "parsers/MuxModeParser.h"
#endif
#if __has_include("parsers/PhyErrorCtParser.h")
#include "parsers/PhyErrorCtParser.h"
#endif
#if __has_include("parsers/PdMappingParser.h")
#include "parsers/PdMappingParser.h"
#endif
#if __has_include("parsers/AdpCCSchedParser.h")
#include "parsers/AdpCCSchedParser.h"
#endif
#if __has_include("parsers/PdCopyBackParser.h")
#include "parsers/PdCopyBackParser.h"
#endif
#if __has_include("parsers/AdpCacheFlushParser.h")
#include "parsers/AdpCacheFlushParser.h"
#endif
#if __has_include("parsers/AdpAutoRbldParser.h")
#include "parsers/AdpAutoRbldParser.h"
#endif
#if __has_include("parsers/AdpCountParser.h")
#include "parsers/AdpCountParser.h"
#endif
#if __has_include("parsers/EncInfoParser.h")
#include "parsers/EncInfoParser.h"
#endif
#if __has_include("parsers/LdMakeSecureParser.h")
#include "parsers/LdMakeSecureParser.h"
#endif
#if __has_include("parsers/PdReprovisionParser.h")
#include "parsers/PdReprovisionParser.h"
#endif
#if __has_include("parsers/DestroyLockKeyParser.h")
#include "parsers/DestroyLockKeyParser.h"
#endif
#if __has_include("parsers/ReKeyParser.h")
#include "parsers/ReKeyParser.h"
#endif
#if __has_include("parsers/CreateLockKeyParser.h")
#include "parsers/CreateLockKeyParser.h"
#endif
#if __has_include("parsers/AdPdKeyIDGetSetParser.h")
#include "parsers/AdPdKeyIDGetSetParser.h"
#endif
#if __has_include("parsers/CliVersionParser.h")
#include "parsers/CliVersionParser.h"
#endif
#if __has_include("parsers/AdpDiagParser.h")
#include "parsers/AdpDiagParser.h"
#endif
#if __has_include("parsers/AdpGetPciInfoParser.h")
#include "parsers/AdpGetPciInfoParser.h"
#endif
#if __has_include("parsers/PdFwDownloadParser.h")
#include "parsers/PdFwDownloadParser.h"
#endif
#if __has_include("parsers/AdpAllInOneLogParser.h")
#include "parsers/AdpAllInOneLogParser.h"
#endif
#if __has_include("parsers/LdBBMClearParser.h")
#include "parsers/LdBBMClearParser.h"
#endif
#if __has_include("parsers/LdExpansionInfoParser.h")
#include "parsers/LdExpansionInfoParser.h"
#endif
#if __has_include("parsers/LdExpansionParser.h")
#include "parsers/LdExpansionParser.h"
#endif
#if __has_include("parsers/AdpSettingsParser.h")
#include "parsers/AdpSettingsParser.h"
#endif
#if __has_include("parsers/SnapShotParser.h")
#include "parsers/SnapShotParser.h"
#endif
#if __has_include("parsers/FullStrSeekParser.h")
#include "parsers/FullStrSeekParser.h"
#endif
#if __has_include("parsers/CfgSSCDParser.h")
#include "parsers/CfgSSCDParser.h"
#endif
#if __has_include("parsers/ShowSummaryParser.h")
#include "parsers/ShowSummaryParser.h"
#endif
#if __has_include("parsers/PerfMonParser.h")
#include "parsers/PerfMonParser.h"
#endif
#if __has_include("parsers/LdMirrorParser.h")
#include "parsers/LdMirrorParser.h"
#endif
#if __has_include("parsers/LdPowerPolicyParser.h")
#include "parsers/LdPowerPolicyParser.h"
#endif
#if __has_include("parsers/DpmStatParser.h")
#include "parsers/DpmStatParser.h"
#endif
#if __has_include("parsers/AdAECParser.h")
#include "parsers/AdAECParser.h"
#endif
#if __has_include("parsers/SecureEraseParser.h")
#include "parsers/SecureEraseParser.h"
#endif
#if __has_include("parsers/QsxCmdParser.h")
#include "parsers/QsxCmdParser.h"
#endif
#if __has_include("parsers/PciLinkSpeedParser.h")
#include "parsers/PciLinkSpeedParser.h"
#endif
#if __has_include("parsers/AdpDowngradeParser.h")
#include "parsers/AdpDowngradeParser.h"
#endif

#define VX_PARSER_TABLE(X)                                                                              \
    X(AdapterSettings, PhySetLinkSpeedParser, false, TOKEN_PHYSETLINKSPEED)                             \
    X(EventsAndMonitoring, LdBbtEntriesParser, false, TOKEN_LDGETBBTENTRIES)                            \
    X(AdapterInfo, AdpAllInfoParser, false, TOKEN_ADPALLINFO)                                           \
    X(AdapterSettings, AdpFacDefSetParser, false, TOKEN_ADPFACDEFSET)                                   \
    X(EventsAndMonitoring, AdpEventLogParser, false, TOKEN_ADPEVENTLOG)                                 \
    X(EventsAndMonitoring, AdpBbuParser, false, TOKEN_ADPBBUCMD)                                        \
    X(Configuration, CfgAddParser, false, TOKEN_ADPCFGADD, TOKEN_ADPCFGEACHDSKRAID0)                    \
    X(Configuration, CfgFreeAllDrvParser, false, TOKEN_ADPCFGALLFREEDRV)                                \
    X(Configuration, CfgDsplyParser, false, TOKEN_ADPCFGDISP, TOKEN_QUICKSTACKDSPLY)                    \
    X(Configuration, CfgClrParser, false, TOKEN_ADPCFGCLR)                                              \
    X(PhysicalDrive, PdInfoParser, false, TOKEN_PDINFO)                                                 \
    X(PhysicalDrive, PdOnLnParser, true, TOKEN_PDONLINE, TOKEN_PDMARKMISSING, TOKEN_PDGETMISSING,       \
      TOKEN_PDLOCATE)                                                                                   \
    X(PhysicalDrive, PdOffLnParser, true, TOKEN_PDOFFLINE)                                              \
    X(PhysicalDrive, PdMakeGoodParser, false, TOKEN_PDMAKEGOOD)                                         \
    X(PhysicalDrive, PdMakeSystemParser, false, TOKEN_PDMAKESYSTEM)                                     \
    X(PhysicalDrive, PdHspParser, false, TOKEN_PDHSP)                                                   \
    X(PhysicalDrive, PdListParser, false, TOKEN_PDLIST, TOKEN_PRESERVEDCACHELIST)                       \
    X(PhysicalDrive, PdPrpRmvParser, false, TOKEN_PDPRPRMV)                                             \
    X(PhysicalDrive, PdClearParser, false, TOKEN_PDCLEAR)                                               \
    X(Configuration, LdDelParser, false, TOKEN_LDDEL, TOKEN_CFGQUICKSTACKDEL)                           \
    X(Configuration, FreeSpaceInfoParser, false, TOKEN_ADPFREESPACEINFO)                                \
    X(Configuration, CfgSpanAddParser, false, TOKEN_ADPCFGSPANADD)                                      \
    X(VirtualDrive, LdPdInfoParser, false, TOKEN_LDPDINFO)                                              \
    X(AdapterSettings, AdpPropertyParser, false, TOKEN_SET_ADPPROPERTY, TOKEN_GET_ADPPROPERTY)          \
    X(VirtualDrive, LdInfoParser, false, TOKEN_LDINFO, TOKEN_DISCARDPRESERVEDCACHE)                     \
    X(VirtualDrive, LdPropParser, false, TOKEN_GET_LDPROPERTY, TOKEN_SET_LDPROPERTY)                    \
    X(VirtualDrive, LdOperationParser, false, TOKEN_LDCC, TOKEN_LDINIT, TOKEN_LDBI)                     \
    X(AdapterSettings, AdpFlashParser, false, TOKEN_ADPFWFLASH)                                         \
    X(PhysicalDrive, PdRbldParser, true, TOKEN_PDRBLD)                                                  \
    X(AdapterInfo, ObjNumberParser, false, TOKEN_LDNUMBER, TOKEN_PDNUMBER)                              \
    X(AdapterSettings, AdpBiosParser, false, TOKEN_ADPBIOS)                                             \
    X(AdapterSettings, AdpBootDriveParser, false, TOKEN_ADPBOOTDRV)                                     \
    X(AdapterInfo, AppVersionParser, false, TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK) \
    X(VirtualDrive, LdReconstructParser, false, TOKEN_LDRECON)                                          \
    X(AdapterInfo, PhyInfoParser, false, TOKEN_PHYINFO)                                                 \
    X(AdapterSettings, AdpTimeParser, false, TOKEN_SETTIME, TOKEN_GETTIME)                              \
    X(Configuration, CfgSaveRestoreParser, false, TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE)                \
    X(PhysicalDrive, PdReplaceMissingParser, false, TOKEN_PDREPLACEMISSING)                             \
    X(AdapterSettings, AdpPrParser, false, TOKEN_ADPPR)                                                 \
    X(EventsAndMonitoring, AdpTTYLogParser, false, TOKEN_ADPTERMLOG)                                    \
    X(Configuration, ForeignCfgParser, false, TOKEN_ADPFRNCFG)                                          \
    X(AdapterSettings, AdpVerifyParser, false, TOKEN_ADPSETVERIFY)                                      \
    X(AdapterSettings, AdpShutDownParser, false, TOKEN_ADPSHUTDOWN)                                     \
    X(AdapterSettings, AdpRestartParser, false, TOKEN_ADPRESTART)                                       \
    X(AdapterSettings, MuxModeParser, false, TOKEN_MUXSETMODE, TOKEN_MUXGETMODE)                        \
    X(AdapterInfo, PhyErrorCtParser, false, TOKEN_PHYERRORCOUNTERS)                                     \
    X(AdapterSettings, PdMappingParser, false, TOKEN_DIRECTPDMAPPING)                                   \
    X(AdapterSettings, AdpCCSchedParser, false, TOKEN_CC_SCHEDULING)                                    \
    X(PhysicalDrive, PdCopyBackParser, true, TOKEN_PDCPYBK)                                             \
    X(AdapterSettings, AdpCacheFlushParser, false, TOKEN_ADPCACHEFLUSH)                                 \
    X(AdapterSettings, AdpAutoRbldParser, false, TOKEN_ADPAUTORBLD)                                     \
    X(AdapterInfo, AdpCountParser, false, TOKEN_ADPCOUNT)                                               \
    X(AdapterInfo, EncInfoParser, false, TOKEN_ENCINFO, TOKEN_ENCSTATUS)                                \
    X(PhysicalDrive, LdMakeSecureParser, false, TOKEN_LDMAKESECURE)                                     \
    X(PhysicalDrive, PdReprovisionParser, false, TOKEN_PDINSTANTSECUREERASE, TOKEN_PDREPROVISION)       \
    X(PhysicalDrive, DestroyLockKeyParser, true, TOKEN_DESTROYSECURITYKEY, TOKEN_DELETESECURITYKEY)     \
    X(PhysicalDrive, ReKeyParser, true, TOKEN_CHANGESECURITYKEY)                                        \
    X(PhysicalDrive, CreateLockKeyParser, true, TOKEN_CREATESECURITYKEY, TOKEN_VERIFYSECURITYKEY)       \
    X(PhysicalDrive, AdPdKeyIDGetSetParser, false, TOKEN_GET_KEYID, TOKEN_SET_KEYID)                    \
    X(AdapterInfo, CliVersionParser, false, TOKEN_CLIVERSION)                                           \
    X(AdapterSettings, AdpDiagParser, false, TOKEN_ADPDIAG)                                             \
    X(AdapterInfo, AdpGetPciInfoParser, false, TOKEN_ADPGETPCIINFO)                                     \
    X(PhysicalDrive, PdFwDownloadParser, false, TOKEN_PDFWDOWNLOAD)                                     \
    X(AdapterInfo, AdpAllInOneLogParser, false, TOKEN_ADPALILOG)                                        \
    X(VirtualDrive, LdBBMClearParser, false, TOKEN_LDBBMCLR)                                            \
    X(VirtualDrive, LdExpansionInfoParser, false, TOKEN_GETLDEXPANSIONINFO)                             \
    X(VirtualDrive, LdExpansionParser, false, TOKEN_LDEXPANSION)                                        \
    X(AdapterSettings, AdpSettingsParser, false, TOKEN_ADPSETTINGS)                                     \
    X(VirtualDrive, SnapShotParser, false, TOKEN_SNAPSHOT)                                              \
    X(EventsAndMonitoring, FullStrSeekParser, false, TOKEN_FULLSTRSEEKTEST)                             \
    X(Configuration, CfgSSCDParser, false, TOKEN_CFGQUICKSTACKADD, TOKEN_QUICKSTACK)                    \
    X(AdapterInfo, ShowSummaryParser, false, TOKEN_SHOWSUMMARY)                                         \
    X(EventsAndMonitoring, PerfMonParser, false, TOKEN_PERFMON)                                         \
    X(VirtualDrive, LdMirrorParser, false, TOKEN_LDBREAKMIRROR, TOKEN_LDVIEWMIRROR, TOKEN_LDJOINMIRROR) \
    X(VirtualDrive, LdPowerPolicyParser, false, TOKEN_LDSETPOWERPOLICY)                                 \
    X(EventsAndMonitoring, DpmStatParser, false, TOKEN_DPMSTAT)                                         \
    X(EventsAndMonitoring, AdAECParser, false, TOKEN_ADPAEC)                                            \
    X(PhysicalDrive, SecureEraseParser, false, TOKEN_SECUREERASE)                                       \
    X(VirtualDrive, QsxCmdParser, false, TOKEN_QSX)                                                     \
    X(AdapterSettings, PciLinkSpeedParser, false, TOKEN_PCISETLINKSPEED)                                \
    X(AdapterSettings, AdpDowngradeParser, false, TOKEN_ADPDOWNGRADE)

#define VX_DECLARE(family, cls, ...) class cls;
VX_PARSER_TABLE(VX_DECLARE)
#undef VX_DECLARE

namespace {

template <class T>
void registerParserClass() {
    if constexpr (DefinedClass<T>) {
        ParserFactoryRegistration<T> registration;
        (void)registration;
    }
}

struct Row {
    ParserRegistrationRow row;
    void (*registerClass)();
};

#define VX_ROW(family, cls, owns, ...) \
    {{CommandFamily::family,           \
      #cls,                            \
      owns,                            \
      countCodes(__VA_ARGS__),         \
      {__VA_ARGS__},                   \
      DefinedClass<cls>,               \
      &isInstanceOf<cls, Parser>,      \
      &supportedCommandsOf<cls>},      \
     &registerParserClass<cls>},
const Row kRows[] = {VX_PARSER_TABLE(VX_ROW)};
#undef VX_ROW

constexpr uint16_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Runs during static initialization, before main and before the first lookup;
// the factory is built on first use, so file order does not matter.
struct RegisterAllParsers {
    RegisterAllParsers() { registerParserClasses(); }
} registerAllParsers;

ParserRegistrationRow gRows[kRowCount];

}  // namespace

void registerParserClasses() {
    for (const Row& r : kRows) r.registerClass();
}

const ParserRegistrationRow* parserRegistrationTable(uint16_t* count) {
    for (uint16_t i = 0; i < kRowCount; ++i) gRows[i] = kRows[i].row;
    if (count != nullptr) *count = kRowCount;
    return gRows;
}
