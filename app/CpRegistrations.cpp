#include "app/CpRegistrations.h"

#include "CpMgmt/CpFactory.h"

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

#define VX_CP_TABLE(X) \
    X(AdapterInfo, AdpAllInfoCp, 5) \
    X(AdapterInfo, ObjNumberCp, 26, 35) \
    X(AdapterInfo, AppVersionCp, 1, 2, 3, 4) \
    X(AdapterInfo, AdpPhyInfoCp, 62) \
    X(AdapterInfo, AdpPhyErrorCtsCp, 77) \
    X(AdapterInfo, EncInfoCp, 63, 113) \
    X(AdapterInfo, CliVersionCp, 126) \
    X(AdapterInfo, AdpAlIInLogCp, 105) \
    X(AdapterInfo, AdpGetPciInfoCp, 120) \
    X(AdapterInfo, ShowSummaryCp, 10) \
    X(AdapterSettings, AdpFacDefSetCp, 8) \
    X(AdapterSettings, AdpPropertyCp, 11, 12) \
    X(AdapterSettings, AdpFwFlashCp, 60) \
    X(AdapterSettings, AdpBiosCp, 13) \
    X(AdapterSettings, AdpBootDriveCp, 14) \
    X(AdapterSettings, AdpSetGetTimeCp, 15, 16) \
    X(AdapterSettings, AdpPatrolReadCp, 24) \
    X(AdapterSettings, AdpSetVerifyCp, 65) \
    X(AdapterSettings, AdpShutDownCp, 67) \
    X(AdapterSettings, MuxModeCp, 75, 76) \
    X(AdapterSettings, PdMappingCp, 79) \
    X(AdapterSettings, AdpCCSchedulingCp, 80) \
    X(AdapterSettings, AdpCacheFlushCp, 9) \
    X(AdapterSettings, AdpAutoRbldCp, 7) \
    X(AdapterSettings, AdpDiagCp, 22) \
    X(AdapterSettings, AdpSettingsCldCp, 18) \
    X(AdapterSettings, AdpPhySetLinkSpeedCp, 121) \
    X(AdapterSettings, PciLinkSpeedCp, 138) \
    X(AdapterSettings, AdpDowngradeCp, 139) \
    X(AdapterSettings, AdpRestartCp, 140) \
    X(Configuration, CfgDsplyCp, 51, 131) \
    X(Configuration, LdAddCp, 49, 50) \
    X(Configuration, LdAutoCp, 82) \
    X(Configuration, CfgEachDiskCp, 48) \
    X(Configuration, AdpCfgClrCp, 55) \
    X(Configuration, LdDelCp, 57, 112) \
    X(Configuration, FreeSpaceInfoCp, 56) \
    X(Configuration, CfgSaveRestoreCp, 52, 53) \
    X(Configuration, ForeignCfgCp, 59) \
    X(Configuration, DiscardPreservedCacheCp, 95) \
    X(Configuration, PreservedCacheListCp, 94) \
    X(Configuration, SSCDAddCp, 111, 130) \
    X(VirtualDrive, LdPdInfoCp, 31) \
    X(VirtualDrive, LdInfoCp, 27) \
    X(VirtualDrive, LdPropertyCp, 33, 34) \
    X(VirtualDrive, LdOperationCp, 28, 29, 30) \
    X(VirtualDrive, LdReconstructCp, 32) \
    X(VirtualDrive, LdBBMClearCp, 99) \
    X(VirtualDrive, LdExpansionInfoCp, 106) \
    X(VirtualDrive, LdExpansionCp, 107) \
    X(VirtualDrive, SnapShotCp, 109) \
    X(VirtualDrive, LdMirrorCp, 116, 117, 118) \
    X(VirtualDrive, LdPowerPolicyCp, 119) \
    X(VirtualDrive, QsxCmdCp, 137) \
    X(PhysicalDrive, PdInfoCp, 37) \
    X(PhysicalDrive, PdOnLnCp, 39) \
    X(PhysicalDrive, PdOfLnCp, 38) \
    X(PhysicalDrive, PdHspCp, 47) \
    X(PhysicalDrive, PdListCp, 36) \
    X(PhysicalDrive, PdPrpForRmvCp, 46) \
    X(PhysicalDrive, PdClrCp, 41) \
    X(PhysicalDrive, PdRbldCp, 40) \
    X(PhysicalDrive, PdReplaceMissingCp, 44) \
    X(PhysicalDrive, PdMakeGoodCp, 66) \
    X(PhysicalDrive, PdMakeSystemCp, 104) \
    X(PhysicalDrive, PdCopyBackCp, 81) \
    X(PhysicalDrive, LdMakeSecureCp, 92) \
    X(PhysicalDrive, DestroyLockKeyCp, 87) \
    X(PhysicalDrive, LockKeyCp, 88, 89, 93) \
    X(PhysicalDrive, PdReprovisionCp, 86, 110) \
    X(PhysicalDrive, AdpPdKeyIDSetGetCp, 90, 91) \
    X(PhysicalDrive, PdRawFwDwnLdCp, 73) \
    X(PhysicalDrive, SecureEraseCp, 124) \
    X(EventsAndMonitoring, LdBbtEntriesCp, 127) \
    X(EventsAndMonitoring, AdpEventLogCp, 20) \
    X(EventsAndMonitoring, AdpBbuCp, 64) \
    X(EventsAndMonitoring, AdpTTYLogCp, 21) \
    X(EventsAndMonitoring, DpmStatCp, 122) \
    X(EventsAndMonitoring, AdAECCp, 123) \
    X(EventsAndMonitoring, PerfMonCp, 115)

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

#define VX_ROW(family, cls, ...)                                                        \
    {{CommandFamily::family, #cls, countCodes(__VA_ARGS__), {__VA_ARGS__},               \
      DefinedClass<cls>, &isInstanceOf<cls, CommandProcessor>, &supportedCommandsOf<cls>},                \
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
