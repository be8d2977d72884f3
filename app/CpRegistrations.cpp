/*
 * Binds command ids to the classes that serve them, from one macro table that the preprocessor
 * expands twice. The first expansion declares the classes; the second builds kRows, where each row
 * carries its class's name and codes next to a function that knows the class type. During static
 * initialization registerCpClasses walks kRows and hands the codes to the CpFactory, which later
 * creates processors from them. cpRegistrationTable gives other code a plain copy of the same
 * rows. A class whose header is not found still keeps its row.
 */
#include "app/CpRegistrations.h"

#include "CpMgmt/CpFactory.h"
#include "cli/TokenCodes.h"

// The header of each command-processor class, where its family has built it.
#if __has_include("CpMgmt/CmdPro/AdapterInfo/AdpAllInfoCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/AdpAllInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/ObjNumberCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/ObjNumberCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/AdpPhyInfoCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/AdpPhyInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/AdpPhyErrorCtsCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/AdpPhyErrorCtsCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/EncInfoCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/EncInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/CliVersionCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/CliVersionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/AdpGetPciInfoCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/AdpGetPciInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterInfo/ShowSummaryCp.h")
#include "CpMgmt/CmdPro/AdapterInfo/ShowSummaryCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpFacDefSetCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpFacDefSetCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpPropertyCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpPropertyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpFwFlashCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpFwFlashCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpBiosCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpBiosCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpBootDriveCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpBootDriveCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpSetGetTimeCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpSetGetTimeCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpPatrolReadCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpPatrolReadCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpSetVerifyCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpSetVerifyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpShutDownCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpShutDownCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/MuxModeCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/MuxModeCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/PdMappingCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/PdMappingCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpCCSchedulingCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpCCSchedulingCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpCacheFlushCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpCacheFlushCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpAutoRbldCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpAutoRbldCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpDiagCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpDiagCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpSettingsCldCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpSettingsCldCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpPhySetLinkSpeedCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpPhySetLinkSpeedCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/PciLinkSpeedCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/PciLinkSpeedCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpDowngradeCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpDowngradeCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/AdapterSettings/AdpRestartCp.h")
#include "CpMgmt/CmdPro/AdapterSettings/AdpRestartCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/CfgDsplyCp.h")
#include "CpMgmt/CmdPro/Configuration/CfgDsplyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/LdAddCp.h")
#include "CpMgmt/CmdPro/Configuration/LdAddCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/LdAutoCp.h")
#include "CpMgmt/CmdPro/Configuration/LdAutoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/CfgEachDiskCp.h")
#include "CpMgmt/CmdPro/Configuration/CfgEachDiskCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/AdpCfgClrCp.h")
#include "CpMgmt/CmdPro/Configuration/AdpCfgClrCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/LdDelCp.h")
#include "CpMgmt/CmdPro/Configuration/LdDelCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/FreeSpaceInfoCp.h")
#include "CpMgmt/CmdPro/Configuration/FreeSpaceInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/CfgSaveRestoreCp.h")
#include "CpMgmt/CmdPro/Configuration/CfgSaveRestoreCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/ForeignCfgCp.h")
#include "CpMgmt/CmdPro/Configuration/ForeignCfgCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/DiscardPreservedCacheCp.h")
#include "CpMgmt/CmdPro/Configuration/DiscardPreservedCacheCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/PreservedCacheListCp.h")
#include "CpMgmt/CmdPro/Configuration/PreservedCacheListCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/Configuration/SSCDAddCp.h")
#include "CpMgmt/CmdPro/Configuration/SSCDAddCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdPdInfoCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdPdInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdInfoCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdPropertyCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdPropertyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdOperationCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdOperationCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdReconstructCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdReconstructCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdBBMClearCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdBBMClearCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdExpansionInfoCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdExpansionCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdExpansionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/SnapShotCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/SnapShotCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdMirrorCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdMirrorCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/LdPowerPolicyCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/LdPowerPolicyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/VirtualDrive/QsxCmdCp.h")
#include "CpMgmt/CmdPro/VirtualDrive/QsxCmdCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdOnLnCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdOnLnCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdOfLnCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdOfLnCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdHspCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdHspCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdListCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdListCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdPrpForRmvCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdPrpForRmvCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdClrCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdClrCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdRbldCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdRbldCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdReplaceMissingCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdReplaceMissingCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdMakeGoodCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdMakeGoodCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdMakeSystemCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdMakeSystemCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdCopyBackCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdCopyBackCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/LdMakeSecureCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/LdMakeSecureCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/DestroyLockKeyCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/DestroyLockKeyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/LockKeyCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/LockKeyCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdReprovisionCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdReprovisionCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/AdpPdKeyIDSetGetCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/AdpPdKeyIDSetGetCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/PdRawFwDwnLdCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/PdRawFwDwnLdCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/PhysicalDrive/SecureEraseCp.h")
#include "CpMgmt/CmdPro/PhysicalDrive/SecureEraseCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/LdBbtEntriesCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/LdBbtEntriesCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/AdpEventLogCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpEventLogCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/AdpTTYLogCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpTTYLogCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/DpmStatCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/DpmStatCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/AdAECCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdAECCp.h"
#endif
#if __has_include("CpMgmt/CmdPro/EventsAndMonitoring/PerfMonCp.h")
#include "CpMgmt/CmdPro/EventsAndMonitoring/PerfMonCp.h"
#endif

// One X(family, class, codes...) per processor class, the single list behind both the declarations
// and kRows. The family has to be an enumerator of CommandFamily, and it is also the folder in the
// class's include path. Several codes mean that one class serves them all, as LdOperationCp does
// for TOKEN_LDCC, TOKEN_LDINIT and TOKEN_LDBI. No token is named in two rows; a second class for
// an id would stand behind the first in the registry and be shadowed by it. A new processor takes
// a row here and an include block above.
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

// Declares the class at global scope, so that the row macro can name it as a type even when its
// header was not included. For a class already defined by its header the extra declaration changes
// nothing. It has to stay outside the unnamed namespace below, where it would declare a different
// class of the same name and the rows would refer to that one. A misspelled path in an include
// block raises no error at that point: the class then stays declared but undefined.
#define VX_DECLARE(family, cls, ...) class cls;
// Expands to class AdpAllInfoCp; class ObjNumberCp; and so on down the table. The table has no
// separators of its own, so the macro passed in supplies them: the semicolon here, the comma in
// VX_ROW.
VX_CP_TABLE(VX_DECLARE)
#undef VX_DECLARE

namespace {

// Gives each class a registration function of one common signature, so that functions for
// unrelated types fit in the same table column. The type is fixed in the instantiation, and
// callers pass just the codes and their count.
template <class T>
void registerCpClass(const uint16_t* ids, uint8_t count) {
    // The choice is made at compile time and, inside a template, the branch not taken is not
    // instantiated. That matters because registerProcessor<T> leads to createProcessor<T>, which
    // makes a T and returns it as a CommandProcessor, and this cannot compile for a class that is
    // only declared. An ordinary if would build both branches and fail for a processor without its
    // header. When DefinedClass<T> is false the call does nothing and prints nothing.
    if constexpr (DefinedClass<T>) registerProcessor<T>(ids, count);
    else {
        (void)ids;
        (void)count;
    }
}

// Couples the published description of a class with the function that registers it. The class is
// known as a type only where the macro is expanded; the loop over kRows has just this data, so the
// type has to live on inside the function pointer.
struct Row {
    // The part that cpRegistrationTable copies out; registration uses its ids and idCount.
    CpRegistrationRow row;
    // The instance of registerCpClass for this row's class. It is set even for a class that is
    // only declared, so the loop can call it without a null test.
    void (*registerClass)(const uint16_t* ids, uint8_t count);
};

// Fills one Row by position, so the values have to follow the member order of CpRegistrationRow.
// The code list is expanded twice, for the count and for the array, which keeps the two in step
// when a code is added. For X(AdapterInfo, ObjNumberCp, TOKEN_LDNUMBER, TOKEN_PDNUMBER) the row
// holds CommandFamily::AdapterInfo, the text "ObjNumberCp", the count, the two codes and
// &registerCpClass<ObjNumberCp>. More codes than the array has room for are a compile error, as is
// a constant code too large for its element type.
#define VX_ROW(family, cls, ...)             \
    {{CommandFamily::family,                 \
      #cls,                                  \
      countCodes(__VA_ARGS__),               \
      {__VA_ARGS__},                         \
      DefinedClass<cls>,                     \
      &isInstanceOf<cls, CommandProcessor>}, \
     &registerCpClass<cls>},
// Has to stay above registerAllProcessors: variables of one file that are initialized at run time
// are initialized in the order of their definitions, and that object's constructor already reads
// these rows. Below it, the loop could meet rows that are still zero. The comma that VX_ROW leaves
// after the last row is allowed in an initializer list.
const Row kRows[] = {VX_CP_TABLE(VX_ROW)};
#undef VX_ROW

// Worked out by the compiler, 80 for the present table, so a new row lengthens gRows and the copy
// loop without another edit.
constexpr uint16_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// Runs during static initialization; the registry is built on first use, so
// file order does not matter.
struct RegisterAllProcessors {
    // Reads kRows, defined above, and leaves gRows alone, which is defined below and may not be
    // initialized yet when this constructor runs.
    RegisterAllProcessors() { registerCpClasses(); }
} registerAllProcessors;

// The table in the form callers get. Elements of kRows also hold the function pointer, so a
// pointer into it could not be stepped through as an array of CpRegistrationRow; the descriptions
// are copied here side by side instead. The array lives for the whole run and is filled only when
// cpRegistrationTable is called.
CpRegistrationRow gRows[kRowCount];

}  // namespace

// Offers the rows to the registry in table order. Besides the start-up run, it can be called again
// after CpFactory::clear has emptied the registry. With the registry still filled a repeat changes
// nothing, because registerProcessor asks holds for each code first: LdMirrorCp, once defined, has
// three codes, and after two calls each of them still has one LdMirrorCp creator.
void registerCpClasses() {
    // idCount has to bound the codes. The array is as long in a one-code row as in AppVersionCp's
    // row of four, and its unused places are zero, so walking it to the end would register the
    // class for id 0 as well.
    for (const Row& r : kRows) r.registerClass(r.row.ids, r.row.idCount);
}

// Copies the descriptions out of kRows and returns them as one contiguous array. Each call returns
// the same array and writes the same values into it, so an earlier pointer stays valid, and the
// caller must not free it. The rows come from the table and not from the registry: a class appears
// here even when it was not registered, and CpFactory::clear does not change the result.
const CpRegistrationRow* cpRegistrationTable(uint16_t* count) {
    // The assignment copies the codes along with the rest, since they are an array inside the row
    // and not a pointer to one.
    for (uint16_t i = 0; i < kRowCount; ++i) gRows[i] = kRows[i].row;
    // A caller that passes null gets the rows but not their number, and the array has no end
    // marker.
    if (count != nullptr) *count = kRowCount;
    return gRows;
}
