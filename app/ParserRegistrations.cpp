/*
 * Ties command tokens to the parser classes that serve them and hands those classes to the factory
 * before main runs. One macro table is expanded twice: first into forward declarations, so that a
 * class without a header can still be named, then into kRows, which pairs the public description
 * of a row with a function that registers its class. A static object walks kRows through
 * registerParserClasses, where a row whose class is only declared does nothing.
 * parserRegistrationTable gives out the same rows, unbuilt ones included, as a plain array. The
 * order is fixed: headers, declarations, rows, then the static object.
 */
#include "app/ParserRegistrations.h"

#include <type_traits>

#include "cli/ParserFactory.h"
#include "cli/TokenCodes.h"

// The header of each parser class, where its family has built it.
#if __has_include("parsers/AdapterSettings/PhySetLinkSpeedParser.h")
#include "parsers/AdapterSettings/PhySetLinkSpeedParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/LdBbtEntriesParser.h")
#include "parsers/EventsAndMonitoring/LdBbtEntriesParser.h"
#endif
#if __has_include("parsers/AdapterInfo/AdpAllInfoParser.h")
#include "parsers/AdapterInfo/AdpAllInfoParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpFacDefSetParser.h")
#include "parsers/AdapterSettings/AdpFacDefSetParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/AdpEventLogParser.h")
#include "parsers/EventsAndMonitoring/AdpEventLogParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/AdpBbuParser.h")
#include "parsers/EventsAndMonitoring/AdpBbuParser.h"
#endif
#if __has_include("parsers/Configuration/CfgAddParser.h")
#include "parsers/Configuration/CfgAddParser.h"
#endif
#if __has_include("parsers/Configuration/CfgFreeAllDrvParser.h")
#include "parsers/Configuration/CfgFreeAllDrvParser.h"
#endif
#if __has_include("parsers/Configuration/CfgDsplyParser.h")
#include "parsers/Configuration/CfgDsplyParser.h"
#endif
#if __has_include("parsers/Configuration/CfgClrParser.h")
#include "parsers/Configuration/CfgClrParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdInfoParser.h")
#include "parsers/PhysicalDrive/PdInfoParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdOnLnParser.h")
#include "parsers/PhysicalDrive/PdOnLnParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdOffLnParser.h")
#include "parsers/PhysicalDrive/PdOffLnParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdMakeGoodParser.h")
#include "parsers/PhysicalDrive/PdMakeGoodParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdMakeSystemParser.h")
#include "parsers/PhysicalDrive/PdMakeSystemParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdHspParser.h")
#include "parsers/PhysicalDrive/PdHspParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdListParser.h")
#include "parsers/PhysicalDrive/PdListParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdPrpRmvParser.h")
#include "parsers/PhysicalDrive/PdPrpRmvParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdClearParser.h")
#include "parsers/PhysicalDrive/PdClearParser.h"
#endif
#if __has_include("parsers/Configuration/LdDelParser.h")
#include "parsers/Configuration/LdDelParser.h"
#endif
#if __has_include("parsers/Configuration/FreeSpaceInfoParser.h")
#include "parsers/Configuration/FreeSpaceInfoParser.h"
#endif
#if __has_include("parsers/Configuration/CfgSpanAddParser.h")
#include "parsers/Configuration/CfgSpanAddParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdPdInfoParser.h")
#include "parsers/VirtualDrive/LdPdInfoParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpPropertyParser.h")
#include "parsers/AdapterSettings/AdpPropertyParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdInfoParser.h")
#include "parsers/VirtualDrive/LdInfoParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdPropParser.h")
#include "parsers/VirtualDrive/LdPropParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdOperationParser.h")
#include "parsers/VirtualDrive/LdOperationParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpFlashParser.h")
#include "parsers/AdapterSettings/AdpFlashParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdRbldParser.h")
#include "parsers/PhysicalDrive/PdRbldParser.h"
#endif
#if __has_include("parsers/AdapterInfo/ObjNumberParser.h")
#include "parsers/AdapterInfo/ObjNumberParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpBiosParser.h")
#include "parsers/AdapterSettings/AdpBiosParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpBootDriveParser.h")
#include "parsers/AdapterSettings/AdpBootDriveParser.h"
#endif
#if __has_include("parsers/AdapterInfo/AppVersionParser.h")
#include "parsers/AdapterInfo/AppVersionParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdReconstructParser.h")
#include "parsers/VirtualDrive/LdReconstructParser.h"
#endif
#if __has_include("parsers/AdapterInfo/PhyInfoParser.h")
#include "parsers/AdapterInfo/PhyInfoParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpTimeParser.h")
#include "parsers/AdapterSettings/AdpTimeParser.h"
#endif
#if __has_include("parsers/Configuration/CfgSaveRestoreParser.h")
#include "parsers/Configuration/CfgSaveRestoreParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdReplaceMissingParser.h")
#include "parsers/PhysicalDrive/PdReplaceMissingParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpPrParser.h")
#include "parsers/AdapterSettings/AdpPrParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/AdpTTYLogParser.h")
#include "parsers/EventsAndMonitoring/AdpTTYLogParser.h"
#endif
#if __has_include("parsers/Configuration/ForeignCfgParser.h")
#include "parsers/Configuration/ForeignCfgParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpVerifyParser.h")
#include "parsers/AdapterSettings/AdpVerifyParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpShutDownParser.h")
#include "parsers/AdapterSettings/AdpShutDownParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpRestartParser.h")
#include "parsers/AdapterSettings/AdpRestartParser.h"
#endif
#if __has_include("parsers/AdapterSettings/MuxModeParser.h")
#include "parsers/AdapterSettings/MuxModeParser.h"
#endif
#if __has_include("parsers/AdapterInfo/PhyErrorCtParser.h")
#include "parsers/AdapterInfo/PhyErrorCtParser.h"
#endif
#if __has_include("parsers/AdapterSettings/PdMappingParser.h")
#include "parsers/AdapterSettings/PdMappingParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpCCSchedParser.h")
#include "parsers/AdapterSettings/AdpCCSchedParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdCopyBackParser.h")
#include "parsers/PhysicalDrive/PdCopyBackParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpCacheFlushParser.h")
#include "parsers/AdapterSettings/AdpCacheFlushParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpAutoRbldParser.h")
#include "parsers/AdapterSettings/AdpAutoRbldParser.h"
#endif
#if __has_include("parsers/AdapterInfo/AdpCountParser.h")
#include "parsers/AdapterInfo/AdpCountParser.h"
#endif
#if __has_include("parsers/AdapterInfo/EncInfoParser.h")
#include "parsers/AdapterInfo/EncInfoParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/LdMakeSecureParser.h")
#include "parsers/PhysicalDrive/LdMakeSecureParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdReprovisionParser.h")
#include "parsers/PhysicalDrive/PdReprovisionParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/DestroyLockKeyParser.h")
#include "parsers/PhysicalDrive/DestroyLockKeyParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/ReKeyParser.h")
#include "parsers/PhysicalDrive/ReKeyParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/CreateLockKeyParser.h")
#include "parsers/PhysicalDrive/CreateLockKeyParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/AdPdKeyIDGetSetParser.h")
#include "parsers/PhysicalDrive/AdPdKeyIDGetSetParser.h"
#endif
#if __has_include("parsers/AdapterInfo/CliVersionParser.h")
#include "parsers/AdapterInfo/CliVersionParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpDiagParser.h")
#include "parsers/AdapterSettings/AdpDiagParser.h"
#endif
#if __has_include("parsers/AdapterInfo/AdpGetPciInfoParser.h")
#include "parsers/AdapterInfo/AdpGetPciInfoParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/PdFwDownloadParser.h")
#include "parsers/PhysicalDrive/PdFwDownloadParser.h"
#endif
#if __has_include("parsers/AdapterInfo/AdpAllInOneLogParser.h")
#include "parsers/AdapterInfo/AdpAllInOneLogParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdBBMClearParser.h")
#include "parsers/VirtualDrive/LdBBMClearParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdExpansionInfoParser.h")
#include "parsers/VirtualDrive/LdExpansionInfoParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdExpansionParser.h")
#include "parsers/VirtualDrive/LdExpansionParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpSettingsParser.h")
#include "parsers/AdapterSettings/AdpSettingsParser.h"
#endif
#if __has_include("parsers/VirtualDrive/SnapShotParser.h")
#include "parsers/VirtualDrive/SnapShotParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/FullStrSeekParser.h")
#include "parsers/EventsAndMonitoring/FullStrSeekParser.h"
#endif
#if __has_include("parsers/Configuration/CfgSSCDParser.h")
#include "parsers/Configuration/CfgSSCDParser.h"
#endif
#if __has_include("parsers/AdapterInfo/ShowSummaryParser.h")
#include "parsers/AdapterInfo/ShowSummaryParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/PerfMonParser.h")
#include "parsers/EventsAndMonitoring/PerfMonParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdMirrorParser.h")
#include "parsers/VirtualDrive/LdMirrorParser.h"
#endif
#if __has_include("parsers/VirtualDrive/LdPowerPolicyParser.h")
#include "parsers/VirtualDrive/LdPowerPolicyParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/DpmStatParser.h")
#include "parsers/EventsAndMonitoring/DpmStatParser.h"
#endif
#if __has_include("parsers/EventsAndMonitoring/AdAECParser.h")
#include "parsers/EventsAndMonitoring/AdAECParser.h"
#endif
#if __has_include("parsers/PhysicalDrive/SecureEraseParser.h")
#include "parsers/PhysicalDrive/SecureEraseParser.h"
#endif
#if __has_include("parsers/VirtualDrive/QsxCmdParser.h")
#include "parsers/VirtualDrive/QsxCmdParser.h"
#endif
#if __has_include("parsers/AdapterSettings/PciLinkSpeedParser.h")
#include "parsers/AdapterSettings/PciLinkSpeedParser.h"
#endif
#if __has_include("parsers/AdapterSettings/AdpDowngradeParser.h")
#include "parsers/AdapterSettings/AdpDowngradeParser.h"
#endif

// The columns are the family, the class, the owns-flag and then one to four token codes. The
// family must be an enumerator of CommandFamily, and the class name is used both as a type and,
// turned into a string, as the name in the row. A new class needs its include block above as well
// as a row here: with the row alone the code still compiles, but the class stays merely declared
// and its tokens are not registered. No token is listed in two rows, so the order of the rows does
// not decide which class gets a command.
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

// Takes just the class name from a row; the variadic part swallows the flag and the codes. The
// PdRbldParser row, for example, becomes "class PdRbldParser;". For a class whose header was
// included above this is a harmless redeclaration, and for the others it is the sole declaration,
// which is enough to use the name as a template argument.
#define VX_DECLARE(family, cls, ...) class cls;
// Must stay outside the unnamed namespace below. Declared in there, the names would be new classes
// local to this file, distinct from the global ones that the headers define. It must also come
// before kRows, whose rows name each class as a type.
VX_PARSER_TABLE(VX_DECLARE)
#undef VX_DECLARE

namespace {

// Registers T under the codes of its row once its family has built it. The
// row's owns-flag says T is made without a code; the class must agree.
template <class T, bool ownsCommandWords>
void registerIfBuilt(const uint16_t* codes, uint8_t count) {
    // The test has to be a compile-time branch. For a class that is only declared, the first
    // branch is discarded and never instantiated, so nothing in it needs the size or the
    // constructors of T. With an ordinary if, both branches would be compiled and a row without a
    // header would break the build. The headers must be included before this point, since T has to
    // be complete here to count as built.
    if constexpr (DefinedClass<T>) {
        // Stands inside the branch because is_constructible needs a complete type. A row flagged
        // true passes only if T cannot be made from a uint16_t, and a row flagged false only if it
        // can. The trait accepts whatever a uint16_t converts to, so a constructor taking an int,
        // or one whose code parameter has a default value, also calls for false. Changing the
        // constructor of a parser therefore means checking the flag in its row, and a mismatch
        // stops the build instead of showing up at run time.
        static_assert(ownsCommandWords == !std::is_constructible_v<T, uint16_t>,
                      "the owns-flag of a row must match whether its class takes a command id");
        // All codes of the row go to the one class T in a single call. The pointer leads into
        // kRows, which has static storage, so the codes stay readable for the whole run of the
        // program.
        registerParserClass<T>(codes, count);
    } else {
        (void)codes;
        (void)count;
    }
}

// Couples the part of a row that callers may see with the function that acts on it. The two are
// kept apart so that parserRegistrationTable can give out the description without exposing the
// registration hook.
struct Row {
    ParserRegistrationRow row;
    // The rows name different classes, yet an array needs one element type. Each instance of
    // registerIfBuilt has this same signature, so the pointer hides the class and a plain loop can
    // register them all. The codes are passed in because the function itself knows only the class
    // and the flag.
    void (*registerClass)(const uint16_t* codes, uint8_t count);
};

// Builds one Row from one table line. The codes are expanded twice, once to be counted and once to
// fill the array, so the count cannot drift from the list: LdOperationParser gives a count of 3
// and the three codes LDCC, LDINIT and LDBI. The flag is also used twice, as data in the row and
// as the template argument that the static_assert checks. Both function templates are instantiated
// for unbuilt classes too, so they must compile with a bare declaration. The closing comma
// separates the array elements, which is why the table has none between its lines.
#define VX_ROW(family, cls, owns, ...) \
    {{CommandFamily::family,           \
      #cls,                            \
      owns,                            \
      countCodes(__VA_ARGS__),         \
      {__VA_ARGS__},                   \
      DefinedClass<cls>,               \
      &isInstanceOf<cls, Parser>},     \
     &registerIfBuilt<cls, owns>},
// Must be defined before registerAllParsers. Objects of one file are initialized in the order of
// their definitions, and the constructor of that object reads these rows. Unbuilt classes keep
// their place here, marked as not present, so the array has the same length whichever headers
// exist.
const Row kRows[] = {VX_PARSER_TABLE(VX_ROW)};
#undef VX_ROW

// Worked out from the array itself, so adding or removing a table line needs no change here. It
// also sizes gRows, which keeps the copy loop below within both arrays.
constexpr uint16_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Runs during static initialization, before main and before the first lookup;
// the factory is built on first use, so file order does not matter.
struct RegisterAllParsers {
    // Goes through the public function, so start-up and a later explicit call take the same path.
    // It runs before main, where an exception that escapes would end the program, as nothing can
    // catch it there.
    RegisterAllParsers() { registerParserClasses(); }
} registerAllParsers;

// Holds the copies that parserRegistrationTable returns. The rows inside kRows cannot be given out
// as an array directly, because a function pointer lies between one description and the next. It
// may stand after registerAllParsers since registration reads kRows and does not touch this array;
// it holds no usable rows until the first call fills it.
ParserRegistrationRow gRows[kRowCount];

}  // namespace

// Keeps no record of earlier runs: each call offers the whole table to the factory again, from the
// first row to the last. What happens to a code that is already registered is up to
// registerParserClass.
void registerParserClasses() {
    // Calls the hook of unbuilt rows as well. Their instance of registerIfBuilt has an empty
    // effect, so the loop needs no test of its own. Only the first codeCount entries are meant to
    // be read, as shorter rows leave the rest of the code array at zero.
    for (const Row& r : kRows) r.registerClass(r.row.codes, r.row.codeCount);
}

// Returns a pointer to static storage that the caller must not free and that stays valid until the
// program ends. The array has no end marker, so the count is the only way to know its length.
const ParserRegistrationRow* parserRegistrationTable(uint16_t* count) {
    // Copies the description and leaves the registration pointer behind. The copy is repeated on
    // each call, but kRows is constant, so a pointer from an earlier call still sees the same
    // values afterwards.
    for (uint16_t i = 0; i < kRowCount; ++i) gRows[i] = kRows[i].row;
    // The count is optional: with a null pointer the rows are still copied and returned. It covers
    // the whole table, not just the built classes, so a caller interested in those has to look at
    // the presence mark of each row.
    if (count != nullptr) *count = kRowCount;
    return gRows;
}
