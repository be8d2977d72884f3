#include "app/ParserRegistrations.h"

#include "cli/ParserFactory.h"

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

#define VX_PARSER_TABLE(X) \
    X(AdapterSettings, PhySetLinkSpeedParser, false, 121) \
    X(EventsAndMonitoring, LdBbtEntriesParser, false, 127) \
    X(AdapterInfo, AdpAllInfoParser, false, 5) \
    X(AdapterSettings, AdpFacDefSetParser, false, 8) \
    X(EventsAndMonitoring, AdpEventLogParser, false, 20) \
    X(EventsAndMonitoring, AdpBbuParser, false, 64) \
    X(Configuration, CfgAddParser, false, 49, 48) \
    X(Configuration, CfgFreeAllDrvParser, false, 82) \
    X(Configuration, CfgDsplyParser, false, 51, 131) \
    X(Configuration, CfgClrParser, false, 55) \
    X(PhysicalDrive, PdInfoParser, false, 37) \
    X(PhysicalDrive, PdOnLnParser, true, 39, 42, 43, 45) \
    X(PhysicalDrive, PdOffLnParser, true, 38) \
    X(PhysicalDrive, PdMakeGoodParser, false, 66) \
    X(PhysicalDrive, PdMakeSystemParser, false, 104) \
    X(PhysicalDrive, PdHspParser, false, 47) \
    X(PhysicalDrive, PdListParser, false, 36, 94) \
    X(PhysicalDrive, PdPrpRmvParser, false, 46) \
    X(PhysicalDrive, PdClearParser, false, 41) \
    X(Configuration, LdDelParser, false, 57, 112) \
    X(Configuration, FreeSpaceInfoParser, false, 56) \
    X(Configuration, CfgSpanAddParser, false, 50) \
    X(VirtualDrive, LdPdInfoParser, false, 31) \
    X(AdapterSettings, AdpPropertyParser, false, 11, 12) \
    X(VirtualDrive, LdInfoParser, false, 27, 95) \
    X(VirtualDrive, LdPropParser, false, 33, 34) \
    X(VirtualDrive, LdOperationParser, false, 28, 29, 30) \
    X(AdapterSettings, AdpFlashParser, false, 60) \
    X(PhysicalDrive, PdRbldParser, true, 40) \
    X(AdapterInfo, ObjNumberParser, false, 26, 35) \
    X(AdapterSettings, AdpBiosParser, false, 13) \
    X(AdapterSettings, AdpBootDriveParser, false, 14) \
    X(AdapterInfo, AppVersionParser, false, 1, 2, 3, 4) \
    X(VirtualDrive, LdReconstructParser, false, 32) \
    X(AdapterInfo, PhyInfoParser, false, 62) \
    X(AdapterSettings, AdpTimeParser, false, 15, 16) \
    X(Configuration, CfgSaveRestoreParser, false, 52, 53) \
    X(PhysicalDrive, PdReplaceMissingParser, false, 44) \
    X(AdapterSettings, AdpPrParser, false, 24) \
    X(EventsAndMonitoring, AdpTTYLogParser, false, 21) \
    X(Configuration, ForeignCfgParser, false, 59) \
    X(AdapterSettings, AdpVerifyParser, false, 65) \
    X(AdapterSettings, AdpShutDownParser, false, 67) \
    X(AdapterSettings, AdpRestartParser, false, 140) \
    X(AdapterSettings, MuxModeParser, false, 76, 75) \
    X(AdapterInfo, PhyErrorCtParser, false, 77) \
    X(AdapterSettings, PdMappingParser, false, 79) \
    X(AdapterSettings, AdpCCSchedParser, false, 80) \
    X(PhysicalDrive, PdCopyBackParser, true, 81) \
    X(AdapterSettings, AdpCacheFlushParser, false, 9) \
    X(AdapterSettings, AdpAutoRbldParser, false, 7) \
    X(AdapterInfo, AdpCountParser, false, 6) \
    X(AdapterInfo, EncInfoParser, false, 63, 113) \
    X(PhysicalDrive, LdMakeSecureParser, false, 92) \
    X(PhysicalDrive, PdReprovisionParser, false, 110, 86) \
    X(PhysicalDrive, DestroyLockKeyParser, true, 87, 108) \
    X(PhysicalDrive, ReKeyParser, true, 88) \
    X(PhysicalDrive, CreateLockKeyParser, true, 89, 93) \
    X(PhysicalDrive, AdPdKeyIDGetSetParser, false, 90, 91) \
    X(AdapterInfo, CliVersionParser, false, 126) \
    X(AdapterSettings, AdpDiagParser, false, 22) \
    X(AdapterInfo, AdpGetPciInfoParser, false, 120) \
    X(PhysicalDrive, PdFwDownloadParser, false, 73) \
    X(AdapterInfo, AdpAllInOneLogParser, false, 105) \
    X(VirtualDrive, LdBBMClearParser, false, 99) \
    X(VirtualDrive, LdExpansionInfoParser, false, 106) \
    X(VirtualDrive, LdExpansionParser, false, 107) \
    X(AdapterSettings, AdpSettingsParser, false, 18) \
    X(VirtualDrive, SnapShotParser, false, 109) \
    X(EventsAndMonitoring, FullStrSeekParser, false, 125) \
    X(Configuration, CfgSSCDParser, false, 111, 130) \
    X(AdapterInfo, ShowSummaryParser, false, 10) \
    X(EventsAndMonitoring, PerfMonParser, false, 115) \
    X(VirtualDrive, LdMirrorParser, false, 116, 117, 118) \
    X(VirtualDrive, LdPowerPolicyParser, false, 119) \
    X(EventsAndMonitoring, DpmStatParser, false, 122) \
    X(EventsAndMonitoring, AdAECParser, false, 123) \
    X(PhysicalDrive, SecureEraseParser, false, 124) \
    X(VirtualDrive, QsxCmdParser, false, 137) \
    X(AdapterSettings, PciLinkSpeedParser, false, 138) \
    X(AdapterSettings, AdpDowngradeParser, false, 139)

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

#define VX_ROW(family, cls, owns, ...)                                                     \
    {{CommandFamily::family, #cls, owns, countCodes(__VA_ARGS__), {__VA_ARGS__},            \
      DefinedClass<cls>, &isInstanceOf<cls, Parser>, &supportedCommandsOf<cls>},                      \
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
