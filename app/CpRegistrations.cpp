#include "app/CpRegistrations.h"

#include "CpMgmt/CpFactory.h"
#include "cli/TokenCodes.h"

// The header of each command-processor class, where its family has built it.
#if __has_include("CpMgmt/CmdPro/AdpAllInfoCp.h")
#include "CpMgmt/CmdPro/AdpAllInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/ObjNumberCp.h")
#include "CpMgmt/CmdPro/ObjNumberCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AppVersionCp.h")
#include "CpMgmt/CmdPro/AppVersionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpPhyInfoCp.h")
#include "CpMgmt/CmdPro/AdpPhyInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpPhyErrorCtsCp.h")
#include "CpMgmt/CmdPro/AdpPhyErrorCtsCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EncInfoCp.h")
#include "CpMgmt/CmdPro/EncInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/CliVersionCp.h")
#include "CpMgmt/CmdPro/CliVersionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpAlIInLogCp.h")
#include "CpMgmt/CmdPro/AdpAlIInLogCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpGetPciInfoCp.h")
#include "CpMgmt/CmdPro/AdpGetPciInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/ShowSummaryCp.h")
#include "CpMgmt/CmdPro/ShowSummaryCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpFacDefSetCp.h")
#include "CpMgmt/CmdPro/AdpFacDefSetCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpPropertyCp.h")
#include "CpMgmt/CmdPro/AdpPropertyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpFwFlashCp.h")
#include "CpMgmt/CmdPro/AdpFwFlashCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpBiosCp.h")
#include "CpMgmt/CmdPro/AdpBiosCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpBootDriveCp.h")
#include "CpMgmt/CmdPro/AdpBootDriveCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpSetGetTimeCp.h")
#include "CpMgmt/CmdPro/AdpSetGetTimeCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpPatrolReadCp.h")
#include "CpMgmt/CmdPro/AdpPatrolReadCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpSetVerifyCp.h")
#include "CpMgmt/CmdPro/AdpSetVerifyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpShutDownCp.h")
#include "CpMgmt/CmdPro/AdpShutDownCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/MuxModeCp.h")
#include "CpMgmt/CmdPro/MuxModeCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdMappingCp.h")
#include "CpMgmt/CmdPro/PdMappingCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpCCSchedulingCp.h")
#include "CpMgmt/CmdPro/AdpCCSchedulingCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpCacheFlushCp.h")
#include "CpMgmt/CmdPro/AdpCacheFlushCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpAutoRbldCp.h")
#include "CpMgmt/CmdPro/AdpAutoRbldCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpDiagCp.h")
#include "CpMgmt/CmdPro/AdpDiagCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpSettingsCldCp.h")
#include "CpMgmt/CmdPro/AdpSettingsCldCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpPhySetLinkSpeedCp.h")
#include "CpMgmt/CmdPro/AdpPhySetLinkSpeedCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PciLinkSpeedCp.h")
#include "CpMgmt/CmdPro/PciLinkSpeedCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpDowngradeCp.h")
#include "CpMgmt/CmdPro/AdpDowngradeCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpRestartCp.h")
#include "CpMgmt/CmdPro/AdpRestartCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/CfgDsplyCp.h")
#include "CpMgmt/CmdPro/CfgDsplyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdAddCp.h")
#include "CpMgmt/CmdPro/LdAddCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdAutoCp.h")
#include "CpMgmt/CmdPro/LdAutoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/CfgEachDiskCp.h")
#include "CpMgmt/CmdPro/CfgEachDiskCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpCfgClrCp.h")
#include "CpMgmt/CmdPro/AdpCfgClrCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdDelCp.h")
#include "CpMgmt/CmdPro/LdDelCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/FreeSpaceInfoCp.h")
#include "CpMgmt/CmdPro/FreeSpaceInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/CfgSaveRestoreCp.h")
#include "CpMgmt/CmdPro/CfgSaveRestoreCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/ForeignCfgCp.h")
#include "CpMgmt/CmdPro/ForeignCfgCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/DiscardPreservedCacheCp.h")
#include "CpMgmt/CmdPro/DiscardPreservedCacheCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PreservedCacheListCp.h")
#include "CpMgmt/CmdPro/PreservedCacheListCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/SSCDAddCp.h")
#include "CpMgmt/CmdPro/SSCDAddCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdPdInfoCp.h")
#include "CpMgmt/CmdPro/LdPdInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdInfoCp.h")
#include "CpMgmt/CmdPro/LdInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdPropertyCp.h")
#include "CpMgmt/CmdPro/LdPropertyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdOperationCp.h")
#include "CpMgmt/CmdPro/LdOperationCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdReconstructCp.h")
#include "CpMgmt/CmdPro/LdReconstructCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdBBMClearCp.h")
#include "CpMgmt/CmdPro/LdBBMClearCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdExpansionInfoCp.h")
#include "CpMgmt/CmdPro/LdExpansionInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdExpansionCp.h")
#include "CpMgmt/CmdPro/LdExpansionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/SnapShotCp.h")
#include "CpMgmt/CmdPro/SnapShotCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdMirrorCp.h")
#include "CpMgmt/CmdPro/LdMirrorCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdPowerPolicyCp.h")
#include "CpMgmt/CmdPro/LdPowerPolicyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/QsxCmdCp.h")
#include "CpMgmt/CmdPro/QsxCmdCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdInfoCp.h")
#include "CpMgmt/CmdPro/PdInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdOnLnCp.h")
#include "CpMgmt/CmdPro/PdOnLnCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdOfLnCp.h")
#include "CpMgmt/CmdPro/PdOfLnCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdHspCp.h")
#include "CpMgmt/CmdPro/PdHspCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdListCp.h")
#include "CpMgmt/CmdPro/PdListCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdPrpForRmvCp.h")
#include "CpMgmt/CmdPro/PdPrpForRmvCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdClrCp.h")
#include "CpMgmt/CmdPro/PdClrCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdRbldCp.h")
#include "CpMgmt/CmdPro/PdRbldCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdReplaceMissingCp.h")
#include "CpMgmt/CmdPro/PdReplaceMissingCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdMakeGoodCp.h")
#include "CpMgmt/CmdPro/PdMakeGoodCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdMakeSystemCp.h")
#include "CpMgmt/CmdPro/PdMakeSystemCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdCopyBackCp.h")
#include "CpMgmt/CmdPro/PdCopyBackCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdMakeSecureCp.h")
#include "CpMgmt/CmdPro/LdMakeSecureCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/DestroyLockKeyCp.h")
#include "CpMgmt/CmdPro/DestroyLockKeyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LockKeyCp.h")
#include "CpMgmt/CmdPro/LockKeyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdReprovisionCp.h")
#include "CpMgmt/CmdPro/PdReprovisionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpPdKeyIDSetGetCp.h")
#include "CpMgmt/CmdPro/AdpPdKeyIDSetGetCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PdRawFwDwnLdCp.h")
#include "CpMgmt/CmdPro/PdRawFwDwnLdCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/SecureEraseCp.h")
#include "CpMgmt/CmdPro/SecureEraseCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/LdBbtEntriesCp.h")
#include "CpMgmt/CmdPro/LdBbtEntriesCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpEventLogCp.h")
#include "CpMgmt/CmdPro/AdpEventLogCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpBbuCp.h")
#include "CpMgmt/CmdPro/AdpBbuCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdpTTYLogCp.h")
#include "CpMgmt/CmdPro/AdpTTYLogCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/DpmStatCp.h")
#include "CpMgmt/CmdPro/DpmStatCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdAECCp.h")
#include "CpMgmt/CmdPro/AdAECCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PerfMonCp.h")
#include "CpMgmt/CmdPro/PerfMonCp.h"
#endif

#define VX_CP_TABLE(X)                                                                                     \
    X(AdapterInfo, AdpAllInfoCp, TOKEN_ADPALLINFO)                                                         \
    X(AdapterInfo, ObjNumberCp, TOKEN_LDNUMBER, TOKEN_PDNUMBER)                                            \
    X(AdapterInfo, AppVersionCp, TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT, TOKEN_Q_MARK)               \
    X(AdapterInfo, AdpPhyInfoCp, TOKEN_PHYINFO)                                                            \
    X(AdapterInfo, AdpPhyErrorCtsCp, TOKEN_PHYERRORCOUNTERS)                                               \
    X(AdapterInfo, EncInfoCp, TOKEN_ENCINFO, TOKEN_ENCSTATUS)                                              \
    X(AdapterInfo, CliVersionCp, TOKEN_CLIVERSION)                                                         \
    X(AdapterInfo, AdpAlIInLogCp, TOKEN_ADPALILOG)                                                         \
    X(AdapterInfo, AdpGetPciInfoCp, TOKEN_ADPGETPCIINFO)                                                   \
    X(AdapterInfo, ShowSummaryCp, TOKEN_SHOWSUMMARY)                                                       \
    X(AdapterSettings, AdpFacDefSetCp, TOKEN_ADPFACDEFSET)                                                 \
    X(AdapterSettings, AdpPropertyCp, TOKEN_SET_ADPPROPERTY, TOKEN_GET_ADPPROPERTY)                        \
    X(AdapterSettings, AdpFwFlashCp, TOKEN_ADPFWFLASH)                                                     \
    X(AdapterSettings, AdpBiosCp, TOKEN_ADPBIOS)                                                           \
    X(AdapterSettings, AdpBootDriveCp, TOKEN_ADPBOOTDRV)                                                   \
    X(AdapterSettings, AdpSetGetTimeCp, TOKEN_SETTIME, TOKEN_GETTIME)                                      \
    X(AdapterSettings, AdpPatrolReadCp, TOKEN_ADPPR)                                                       \
    X(AdapterSettings, AdpSetVerifyCp, TOKEN_ADPSETVERIFY)                                                 \
    X(AdapterSettings, AdpShutDownCp, TOKEN_ADPSHUTDOWN)                                                   \
    X(AdapterSettings, MuxModeCp, TOKEN_MUXGETMODE, TOKEN_MUXSETMODE)                                      \
    X(AdapterSettings, PdMappingCp, TOKEN_DIRECTPDMAPPING)                                                 \
    X(AdapterSettings, AdpCCSchedulingCp, TOKEN_CC_SCHEDULING)                                             \
    X(AdapterSettings, AdpCacheFlushCp, TOKEN_ADPCACHEFLUSH)                                               \
    X(AdapterSettings, AdpAutoRbldCp, TOKEN_ADPAUTORBLD)                                                   \
    X(AdapterSettings, AdpDiagCp, TOKEN_ADPDIAG)                                                           \
    X(AdapterSettings, AdpSettingsCldCp, TOKEN_ADPSETTINGS)                                                \
    X(AdapterSettings, AdpPhySetLinkSpeedCp, TOKEN_PHYSETLINKSPEED)                                        \
    X(AdapterSettings, PciLinkSpeedCp, TOKEN_PCISETLINKSPEED)                                              \
    X(AdapterSettings, AdpDowngradeCp, TOKEN_ADPDOWNGRADE)                                                 \
    X(AdapterSettings, AdpRestartCp, TOKEN_ADPRESTART)                                                     \
    X(Configuration, CfgDsplyCp, TOKEN_ADPCFGDISP, TOKEN_QUICKSTACKDSPLY)                                  \
    X(Configuration, LdAddCp, TOKEN_ADPCFGADD, TOKEN_ADPCFGSPANADD)                                        \
    X(Configuration, LdAutoCp, TOKEN_ADPCFGALLFREEDRV)                                                     \
    X(Configuration, CfgEachDiskCp, TOKEN_ADPCFGEACHDSKRAID0)                                              \
    X(Configuration, AdpCfgClrCp, TOKEN_ADPCFGCLR)                                                         \
    X(Configuration, LdDelCp, TOKEN_LDDEL, TOKEN_CFGQUICKSTACKDEL)                                         \
    X(Configuration, FreeSpaceInfoCp, TOKEN_ADPFREESPACEINFO)                                              \
    X(Configuration, CfgSaveRestoreCp, TOKEN_ADPCFGSAVE, TOKEN_ADPCFGRESTORE)                              \
    X(Configuration, ForeignCfgCp, TOKEN_ADPFRNCFG)                                                        \
    X(Configuration, DiscardPreservedCacheCp, TOKEN_DISCARDPRESERVEDCACHE)                                 \
    X(Configuration, PreservedCacheListCp, TOKEN_PRESERVEDCACHELIST)                                       \
    X(Configuration, SSCDAddCp, TOKEN_CFGQUICKSTACKADD, TOKEN_QUICKSTACK)                                  \
    X(VirtualDrive, LdPdInfoCp, TOKEN_LDPDINFO)                                                            \
    X(VirtualDrive, LdInfoCp, TOKEN_LDINFO)                                                                \
    X(VirtualDrive, LdPropertyCp, TOKEN_GET_LDPROPERTY, TOKEN_SET_LDPROPERTY)                              \
    X(VirtualDrive, LdOperationCp, TOKEN_LDCC, TOKEN_LDINIT, TOKEN_LDBI)                                   \
    X(VirtualDrive, LdReconstructCp, TOKEN_LDRECON)                                                        \
    X(VirtualDrive, LdBBMClearCp, TOKEN_LDBBMCLR)                                                          \
    X(VirtualDrive, LdExpansionInfoCp, TOKEN_GETLDEXPANSIONINFO)                                           \
    X(VirtualDrive, LdExpansionCp, TOKEN_LDEXPANSION)                                                      \
    X(VirtualDrive, SnapShotCp, TOKEN_SNAPSHOT)                                                            \
    X(VirtualDrive, LdMirrorCp, TOKEN_LDBREAKMIRROR, TOKEN_LDVIEWMIRROR, TOKEN_LDJOINMIRROR)               \
    X(VirtualDrive, LdPowerPolicyCp, TOKEN_LDSETPOWERPOLICY)                                               \
    X(VirtualDrive, QsxCmdCp, TOKEN_QSX)                                                                   \
    X(PhysicalDrive, PdInfoCp, TOKEN_PDINFO)                                                               \
    X(PhysicalDrive, PdOnLnCp, TOKEN_PDONLINE)                                                             \
    X(PhysicalDrive, PdOfLnCp, TOKEN_PDOFFLINE)                                                            \
    X(PhysicalDrive, PdHspCp, TOKEN_PDHSP)                                                                 \
    X(PhysicalDrive, PdListCp, TOKEN_PDLIST)                                                               \
    X(PhysicalDrive, PdPrpForRmvCp, TOKEN_PDPRPRMV)                                                        \
    X(PhysicalDrive, PdClrCp, TOKEN_PDCLEAR)                                                               \
    X(PhysicalDrive, PdRbldCp, TOKEN_PDRBLD)                                                               \
    X(PhysicalDrive, PdReplaceMissingCp, TOKEN_PDREPLACEMISSING)                                           \
    X(PhysicalDrive, PdMakeGoodCp, TOKEN_PDMAKEGOOD)                                                       \
    X(PhysicalDrive, PdMakeSystemCp, TOKEN_PDMAKESYSTEM)                                                   \
    X(PhysicalDrive, PdCopyBackCp, TOKEN_PDCPYBK)                                                          \
    X(PhysicalDrive, LdMakeSecureCp, TOKEN_LDMAKESECURE)                                                   \
    X(PhysicalDrive, DestroyLockKeyCp, TOKEN_DESTROYSECURITYKEY)                                           \
    X(PhysicalDrive, LockKeyCp, TOKEN_CHANGESECURITYKEY, TOKEN_CREATESECURITYKEY, TOKEN_VERIFYSECURITYKEY) \
    X(PhysicalDrive, PdReprovisionCp, TOKEN_PDREPROVISION, TOKEN_PDINSTANTSECUREERASE)                     \
    X(PhysicalDrive, AdpPdKeyIDSetGetCp, TOKEN_GET_KEYID, TOKEN_SET_KEYID)                                 \
    X(PhysicalDrive, PdRawFwDwnLdCp, TOKEN_PDFWDOWNLOAD)                                                   \
    X(PhysicalDrive, SecureEraseCp, TOKEN_SECUREERASE)                                                     \
    X(EventsAndMonitoring, LdBbtEntriesCp, TOKEN_LDGETBBTENTRIES)                                          \
    X(EventsAndMonitoring, AdpEventLogCp, TOKEN_ADPEVENTLOG)                                               \
    X(EventsAndMonitoring, AdpBbuCp, TOKEN_ADPBBUCMD)                                                      \
    X(EventsAndMonitoring, AdpTTYLogCp, TOKEN_ADPTERMLOG)                                                  \
    X(EventsAndMonitoring, DpmStatCp, TOKEN_DPMSTAT)                                                       \
    X(EventsAndMonitoring, AdAECCp, TOKEN_ADPAEC)                                                          \
    X(EventsAndMonitoring, PerfMonCp, TOKEN_PERFMON)

#define VX_DECLARE(family, cls, ...) class cls;
VX_CP_TABLE(VX_DECLARE)
#undef VX_DECLARE

namespace {

template <class T>
void registerCpClass() {
    if constexpr (DefinedClass<T>) {
        CpRegistration<T> registration;
        (void)registration;
    }
}

struct Row {
    CpRegistrationRow row;
    void (*registerClass)();
};

#define VX_ROW(family, cls, ...)            \
    {{CommandFamily::family,                \
      #cls,                                 \
      countCodes(__VA_ARGS__),              \
      {__VA_ARGS__},                        \
      DefinedClass<cls>,                    \
      &isInstanceOf<cls, CommandProcessor>, \
      &supportedCommandsOf<cls>},           \
     &registerCpClass<cls>},
const Row kRows[] = {VX_CP_TABLE(VX_ROW)};
#undef VX_ROW

constexpr uint16_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Runs during static initialization; the registry is built on first use, so
// file order does not matter.
struct RegisterAllProcessors {
    RegisterAllProcessors() { registerCpClasses(); }
} registerAllProcessors;

CpRegistrationRow gRows[kRowCount];

}  // namespace

void registerCpClasses() {
    for (const Row& r : kRows) r.registerClass();
}

const CpRegistrationRow* cpRegistrationTable(uint16_t* count) {
    for (uint16_t i = 0; i < kRowCount; ++i) gRows[i] = kRows[i].row;
    if (count != nullptr) *count = kRowCount;
    return gRows;
}
