// Exact wording of the usage texts, independent of the golden files: the title
// and the first syntax line of every text, the pieces that change with the
// OEM id, the layout quirks that the texts are known for, and the number of
// description lines of every text written from a summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "help/UsagePrinters.h"
#include "help/UsageTestSupport.h"

namespace {

using vxtest::captureUsage;

// Tells how often a piece stands in a text, without overlap: "%%" in "%%%%" is found at 0 and 2
// and gives 2, not 3. The result is 0 for an absent piece, so the same helper serves checks for
// presence, for absence and for an exact number. Matching is byte for byte and case-sensitive, and
// a short piece also matches inside a longer word. The piece must not be empty, because the search
// would then find the same position again and the loop would not end.
size_t countOf(const std::string& text, const std::string& piece) {
    size_t count = 0;
    // Resuming after the whole match is what prevents overlap. When a match ends at the end of the
    // text, the next search starts at text.size(), which find accepts and answers with npos, so
    // the loop needs no extra bounds check.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// One row per text. Rows are filled by position, so a new or moved member means changing the whole
// table; three of the four members are strings, and the compiler would not notice if two of them
// changed places.
struct OpeningCase {
    // Labels a failure and is not compared with the text. It may differ from the command as typed:
    // the LDExpansion row expects -LdExpansion in its syntax line.
    const char* name;
    // The printers share one signature, so the table can hold them as plain function pointers. The
    // OEM id and the program name are not part of the row; the test supplies them.
    UsagePrinterFn printer;
    // Expected at the very start of the text, with the leading line feed, the indent and any
    // trailing blanks. The indent is not uniform: some titles use spaces, many use eight spaces
    // and a tab, and CfgQuickstackAdd uses three tabs.
    const char* title;
    // Has to occur exactly once, so it must be long enough to differ from the other syntax lines
    // of the same text. The AdpEventLog row runs on to -GetEventLogInfo for that reason, as that
    // text has eight lines with the same beginning. It may stop before the line does: the CfgLdAdd
    // row ends after [-AfterLdX], where the wording starts to depend on the OEM id.
    const char* firstSyntax;
};

// The strings hold the wording for OEM id 1 and the default program name. Odd spacing and spelling
// are part of what is compared: the syntax of PDInstantSecureErase has a blank after the dash,
// PDOnline has two blanks after its title, and DPMStat starts its syntax with the program name
// instead of "Syntax: ". Tidying a row without changing the printer makes the test fail, and the
// other way round. A new usage text is covered here once it has a row.
const OpeningCase kOpenings[] = {
    {"AdpSetProp", printAdpSetPropUsage, "\n            AdpSetProp\n",
     "Syntax: TorvaCli -AdpSetProp {CacheFlushInterval -val} | { RebuildRate -val} \n"},
    {"AdpGetProp", printAdpGetPropUsage, "\n            AdpGetProp\n",
     "Syntax: TorvaCli -AdpGetProp  CacheFlushInterval | ForceSGPIO | RebuildRate \n"},
    {"PDList", printPdListUsage, "\n        \tPDList\n", "Syntax: TorvaCli -PDList -aN|-a0,1,2|-aALL\n"},
    {"PDGetNum", printPdGetNumUsage, "\n        \tPDGetNum\n",
     "Syntax: TorvaCli -PDGetNum -aN|-a0,1,2|-aALL\n"},
    {"pdInfo", printPdInfoUsage, "\n        \tpdInfo\n",
     "Syntax: TorvaCli -pdInfo -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PDOnline", printPdOnlineUsage, "\n        \tPDOnline  \n",
     "Syntax: TorvaCli -PDOnline  -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PDOffline", printPdOfflineUsage, "\n        \tPDOffline\n",
     "Syntax: TorvaCli -PDOffline -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PDMakeGood", printPdMakeGoodUsage, "\n        \tPDMakeGood\n",
     "Syntax: TorvaCli -PDMakeGood -PhysDrv[E0:S0,E1:S1,...] | [-Force] -aN|-a0,1,2|-aALL\n"},
    {"PDMakeJBOD", printPdMakeJbodUsage, "\n        \tPDMakeJBOD\n",
     "Syntax: TorvaCli -PDMakeJBOD -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PDHSP", printPdHspUsage, "\n        \tPDHSP\n",
     "Syntax: TorvaCli -PDHSP {-Set [-Dedicated [-ArrayN|-Array0,1,2...]] [-EnclAffinity] \n"},
    {"PDRbld", printPdRbldUsage, "\n        \tPDRbld\n",
     "Syntax: TorvaCli -PDRbld -Start|-Stop|-Suspend|-Resume|-ShowProg |-ProgDsply -PhysDrv [E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PDClear", printPdClearUsage, "\n        \tPDClear\n",
     "Syntax: TorvaCli -PDClear -Start|-Stop|-ShowProg |-ProgDsply -PhysDrv [E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PdLocate", printPdLocateUsage, "\n        \tPdLocate\n",
     "Syntax: TorvaCli -PdLocate {[-Start] | -stop } -physdrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PdMarkMissing", printPdMarkMissingUsage, "\n        \tPdMarkMissing\n",
     "Syntax: TorvaCli -PdMarkMissing -physdrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n"},
    {"PdGetMissing", printPdGetMissingUsage, "\n        \tPdGetMissing\n",
     "Syntax: TorvaCli -PdGetMissing -aN|-a0,1,2|-aALL\n"},
    {"PdReplaceMissing", printPdReplaceMissingUsage, "\n        \tPdReplaceMissing\n",
     "Syntax: TorvaCli -PdReplaceMissing -physdrv[E0:S0] -arrayA, -rowB -aN\n"},
    {"PdPrpRmv", printPdPrpRmvUsage, "\n        \tPdPrpRmv\n",
     "Syntax: TorvaCli -PdPrpRmv [-UnDo] -physdrv[E0:S0] -aN|-a0,1,2|-aALL\n"},
    {"EncInfo", printEncInfoUsage, "\n        \tEncInfo\n", "Syntax: TorvaCli -EncInfo -aN|-a0,1,2|-aALL\n"},
    {"EncStatus", printEncStatusUsage, "\n        \tEncStatus\n",
     "Syntax: TorvaCli -EncStatus -aN|-a0,1,2|-aALL\n"},
    {"ShowEnclList", printShowEnclListUsage, "\n        \tShowEnclList\n",
     "Syntax: TorvaCli -ShowEnclList -aN|-a0,1,2|-aALL\n"},
    {"EnclLocate", printEnclLocateUsage, "\n        \tEnclLocate\n",
     "Syntax: TorvaCli -EnclLocate -Start|-Stop -Encl N -aN|-a0,1,2|-aALL\n"},
    {"PdFwDownload", printPdFwDownloadUsage, "\n        \tPdFwDownload\n",
     "Syntax: TorvaCli -PdFwDownload [offline] [ForceActivate] {[-SataBridge] -PhysDrv[0:1] }|{-EncdevId[devId1]} -f <filename> -aN|-a0,1,2|-aALL \n"},
    {"PDCpyBk", printPdCpyBkUsage, "\n        \tPDCpyBk\n",
     "Syntax: TorvaCli -PDCpyBk -Start -PhysDrv[E0:S0,E1:S1] -aN|-a0,1,2|-aALL\n"},
    {"PDInstantSecureErase", printPdInstantSecureEraseUsage, "\n        \tPDInstantSecureErase\n",
     "Syntax: TorvaCli - PDInstantSecureErase -PhysDrv[E0:S0,E1:S1,...] | [-Force] -aN|-a0,1,2|-aALL\n"},
    {"CreateSecurityKey", printCreateSecurityKeyUsage, "\n        \tCreateSecurityKey\n",
     "Syntax: TorvaCli -CreateSecurityKey -SecurityKey sssssssssss | [-Passphrase sssssssssss] |[-KeyID kkkkkkkkkkk] -aN \n"},
    {"ChangeSecurityKey", printChangeSecurityKeyUsage, "\n        \tChangeSecurityKey\n",
     "Syntax: TorvaCli -ChangeSecurityKey -OldSecurityKey sssssssssss | -SecurityKey sssssssssss| [-Passphrase sssssssssss] | [-KeyID kkkkkkkkkkk] -aN\n"},
    {"DestroySecurityKey", printDestroySecurityKeyUsage, "\n        \tDestroySecurityKey\n",
     "Syntax: TorvaCli -DestroySecurityKey | [-Force] -aN\n"},
    {"GetKeyID", printGetKeyIdUsage, "\n        \tGetKeyID\n",
     "Syntax: TorvaCli -GetKeyID [-PhysDrv[E0:S0]] -aN\n"},
    {"SetKeyID", printSetKeyIdUsage, "\n        \tSetKeyID\n",
     "Syntax: TorvaCli -SetKeyID -KeyID kkkkkkkkkkk -aN\n"},
    {"VerifySecurityKey", printVerifySecurityKeyUsage, "\n        \tVerifySecurityKey\n",
     "Syntax: TorvaCli -VerifySecurityKey -SecurityKey sssssssssss -aN\n"},
    {"SecureErase", printSecureEraseUsage, "\n        \tSecureErase\n",
     "Syntax: TorvaCli -SecureErase \n\tStart[\n\t\tSimple|\n\t\t"},
    {"CfgLdAdd", printCfgLdAddUsage, "\n        \tCfgLdAdd\n",
     "Syntax: TorvaCli -CfgLdAdd -rX[E0:S0,E1:S1,...] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU] [-szXXX [-szYYY ...]] [-strpszM] [-Hsp[E0:S0,...]] [-AfterLdX] "},
    {"CfgQuickstackAdd", printCfgQuickstackAddUsage, "\n\t\t\tCfgQuickstackAdd\n",
     "Syntax: TorvaCli -CfgQuickstackAdd [-rX] -Physdrv[E0:S0,...] {-Name LdNamestring} [WT|WB|ForcedWB] [-assign -LX|L0,2,5..|LALL] -aN|-a0,1,2|-aALL \n"},
    {"CfgEachDskRaid0", printCfgEachDskRaid0Usage, "\n        \tCfgEachDskRaid0\n",
     "Syntax: TorvaCli -CfgEachDskRaid0 [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU] [-strpszM] "},
    {"CfgClr", printCfgClrUsage, "\n        \tCfgClr\n",
     "Syntax: TorvaCli -CfgClr [-Force] -aN|-a0,1,2|-aALL\n"},
    {"CfgDsply", printCfgDsplyUsage, "\n        \tCfgDsply\n",
     "Syntax: TorvaCli -CfgDsply -aN|-a0,1,2|-aALL\n"},
    {"CfgQuickstackDsply", printCfgQuickstackDsplyUsage, "\n        \tCfgQuickstackDsply\n",
     "Syntax: TorvaCli -CfgQuickstackDsply -aN|-a0,1,2|-aALL\n"},
    {"CfgLdDel", printCfgLdDelUsage, "\n        \tCfgLdDel\n",
     "Syntax: TorvaCli -CfgLdDel -LX|-L0,2,5...|-LALL [-Force] -aN|-a0,1,2|-aALL\n"},
    {"CfgQuickstackDel", printCfgQuickstackDelUsage, "\n        \tCfgQuickstackDel\n",
     "Syntax: TorvaCli -CfgQuickstackDel -LX|-L0,2,5...|-LALL -aN|-a0,1,2|-aALL\n"},
    {"CfgFreeSpaceinfo", printCfgFreeSpaceInfoUsage, "\n        \tCfgFreeSpaceinfo\n",
     "Syntax: TorvaCli -CfgFreeSpaceinfo -aN|-a0,1,2|-aALL\n"},
    {"CfgSpanAdd", printCfgSpanAddUsage, "\n        \tCfgSpanAdd\n",
     "Syntax: TorvaCli -CfgSpanAdd -r10 -Array0[E0:S0,E1:S1] -Array1[E0:S0,E1:S1] [-ArrayX[E0:S0,E1:S1] ...] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU][-strpszM][-szXXX[-szYYY ...]][-AfterLdX]| "},
    {"CfgAllFreeDrv", printCfgAllFreeDrvUsage, "\n        \tCfgAllFreeDrv\n",
     "Syntax: TorvaCli -CfgAllFreeDrv -rX [-SATAOnly] [-SpanCount XXX] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU] [-strpszM] [-HspCount XX [-HspType -Dedicated|-EnclAffinity|-nonRevertible]] | "},
    {"CfgSave", printCfgSaveUsage, "\n        \tCfgSave\n", "Syntax: TorvaCli -CfgSave -f filename -aN  \n"},
    {"CfgRestore", printCfgRestoreUsage, "\n        \tCfgRestore\n",
     "Syntax: TorvaCli -CfgRestore -f filename -aN\n"},
    {"CfgForeign", printCfgForeignUsage, "\n        \tCfgForeign\n",
     "Syntax: TorvaCli -CfgForeign -Scan | [-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL\n"},
    {"GetPreservedCacheList", printGetPreservedCacheListUsage, "\n        \tGetPreservedCacheList    \n",
     "Syntax: TorvaCli -GetPreservedCacheList -aN|-a0,1,2|-aALL \n"},
    {"DiscardPreservedCache", printDiscardPreservedCacheUsage, "\n        \tDiscardPreservedCache    \n",
     "Syntax: TorvaCli -DiscardPreservedCache -Lx|-L0,1,2|-Lall -force -aN|-a0,1,2|-aALL \n"},
    {"Quickstack", printQuickstackUsage, "\n        \tQuickstack\n",
     "Syntax: TorvaCli -Quickstack -assign|-remove -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n"},
    {"LDInfo", printLdInfoUsage, "\n        \tLDInfo\n",
     "Syntax: TorvaCli -LDInfo -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n"},
    {"getLdExpansionInfo", printGetLdExpansionInfoUsage, "\n        \tgetLdExpansionInfo\n",
     "Syntax: TorvaCli -getLdExpansionInfo -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL \n"},
    {"LDExpansion", printLdExpansionUsage, "\n        \tLDExpansion\n",
     "Syntax: TorvaCli -LdExpansion -pN [-dontExpandArray] -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL \n"},
    {"LDSetProp", printLdSetPropUsage, "\n        \tLDSetProp \n",
     "Syntax: TorvaCli -LDSetProp  {-Name LdNamestring} | -RW|RO|Blocked|RemoveBlocked | WT|WB|RA|NORA|ADRA | DsblPI | Cached|Direct | -EnDskCache|DisDskCache | CachedBadBBU|NoCachedBadBBU -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n"},
    {"LDGetProp", printLdGetPropUsage, "\n        \tLDGetProp \n",
     "Syntax: TorvaCli -LDGetProp  -Cache | -Access | -Name | -DskCache | -PSPolicy | Consistency  -Lx|-L0,1,2|-LALL  \n"},
    {"LDInit", printLdInitUsage, "\n        \tLDInit\n",
     "Syntax: TorvaCli -LDInit {-Start [-full]}|-Abort|-ShowProg|-ProgDsply -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n"},
    {"LDCC", printLdCcUsage, "\n        \tLDCC\n",
     "Syntax: TorvaCli -LDCC {-Start [-force]}|-Abort|-Suspend|-Resume|-ShowProg|-ProgDsply -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n"},
    {"LDBI", printLdBiUsage, "\n        \tLDBI\n",
     "Syntax: TorvaCli -LDBI -Enbl|-Dsbl|-getSetting|-Abort|-Suspend|-Resume|-ShowProg|-ProgDsply -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n"},
    {"LDRecon", printLdReconUsage, "\n        \tLDRecon\n",
     "Syntax: TorvaCli -LDRecon {-Start -rX [{-Add | -Rmv} -Physdrv[E0:S0,...]]}|-ShowProg|-ProgDsply -Lx -aN\n"},
    {"LdPdInfo", printLdPdInfoUsage, "\n        \tLdPdInfo\n",
     "Syntax: TorvaCli -LdPdInfo -aN|-a0,1,2|-aALL\n"},
    {"LDGetNum", printLdGetNumUsage, "\n        \tLDGetNum\n",
     "Syntax: TorvaCli -LDGetNum -aN|-a0,1,2|-aALL\n"},
    {"LDBBMClr", printLdBbmClrUsage, "\n        \tLDBBMClr\n",
     "Syntax: TorvaCli -LDBBMClr -Lx|-L0,1,2,...|-Lall -aN|-a0,1,2|-aALL\n"},
    {"LDMakeSecure", printLdMakeSecureUsage, "\n        \tLDMakeSecure\n",
     "Syntax: TorvaCli -LDMakeSecure -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n"},
    {"LDViewMirror", printLdViewMirrorUsage, "\n        \tLDViewMirror\n",
     "Syntax: TorvaCli -LDViewMirror -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n"},
    {"LDJoinMirror", printLdJoinMirrorUsage, "\n        \tLDJoinMirror\n",
     "Syntax: TorvaCli -LDJoinMirror -DataSrc <val>[-force] -Lx|-L0,1,2,...|-Lall -aN|-a0,1,2|-aALL\n"},
    {"LdSetPowerPolicy", printLdSetPowerPolicyUsage, "\n            LdSetPowerPolicy   \n",
     "Syntax: TorvaCli -LDSetPowerPolicy -Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching\n"},
    {"GetBbtEntries", printGetBbtEntriesUsage, "\n        \tGetBbtEntries\n",
     "Syntax: TorvaCli -GetBbtEntries -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n"},
    {"Snapshot Enbl", printSnapshotEnblUsage, "\n        \tSnapshot Enbl    \n",
     "Syntax: TorvaCli -Snapshot -Enbl -szXXX SnapshotRepositoryLD N [-AutoSnapshot] [AutoDeleteOldestSnapshot] -Lx -aN|-a0,1,2|-aALL   \n\n"},
    {"Snapshot Dsbl", printSnapshotDsblUsage, "\n        \tSnapshot Dsbl    \n",
     "Syntax: TorvaCli -Snapshot -Dsbl -Lx -aN|-a0,1,2|-aALL   \n"},
    {"TakeSnapshot", printTakeSnapshotUsage, "\n        \tTakeSnapshot   \n",
     "Syntax: TorvaCli -Snapshot -TakeSnapshot [-snapshotName name] [-CreateView [-ViewName view_name] [-RW|RO|Blocked] [-szXXX]] -LN|-L0,1,2 -aN|-a0,1,2|-aALL   \n"},
    {"SnapshotSetprop", printSnapshotSetPropUsage, "\n          SnapshotSetprop   \n",
     "Syntax: TorvaCli -Snapshot -SetProp {-AutoSnapshot -val} | {-AutoDeleteOldestSnapshot -val} -Lx -aN|-a0,1,2|-aALL   \n"},
    {"Delete Snapshot", printDeleteSnapshotUsage, "\n          Delete Snapshot   \n",
     "Syntax: TorvaCli -Snapshot -DeleteSnapshot [SnapshotTime yyyymmdd hh:mm:ss | -all] [-force|-y] -LN| -L0,1,2 -aN|-a0,1,2|-aALL   \n"},
    {"Creates View", printCreateViewUsage, "\n         Creates View   \n",
     "Syntax: TorvaCli -Snapshot -CreateView -SnapshotTime yyyymmdd hh:mm:ss [-viewName NameString] [-RW|RO|Blocked] [-szXXX] -Lx -aN|-a0,1,2|-aALL \n"},
    {"Deletes View", printDeleteViewUsage, "\n          Deletes View   \n",
     "Syntax: TorvaCli -Snapshot -DeleteView [-SnapshotTime yyyymmdd hh:mm:ss] -Lx -aN|-a0,1,2|-aALL \n"},
    {"Rollback", printRollbackUsage, "\n           Rollback    \n",
     "Syntax: TorvaCli -Snapshot -Rollback -SnapshotTime yyyymmdd hh:mm:ss [-Force|-Y] -Lx -aN|-a0,1,2|-aALL \n"},
    {"Snapshot Info", printSnapshotInfoUsage, "\n          Snapshot Info    \n",
     "Syntax: TorvaCli -Snapshot -Info [-SnapshotTime yyyymmdd hh:mm:ss | -ViewTime yyyymmdd hh:mm:ss] -Lx -aN|-a0,1,2|-aALL\n"},
    {"Clean Snapshot", printCleanSnapshotUsage, "\n          Clean Snapshot   \n",
     "Syntax: TorvaCli -Snapshot -Clean  -Lx -aN|-a0,1,2|-aALL\n"},
    {"GetViewInfo", printGetViewInfoUsage, "\n            GetViewInfo    \n",
     "Syntax: TorvaCli -Snapshot -GetViewInfo [-ViewTargetId N ] -aN|-a0,1,2|-aALL\n"},
    {"AddVd command", printAddVdUsage, "\n        \tAddVd command\n",
     "Syntax: TorvaCli OY -AddVd <devList>\n"},
    {"RemVd command", printRemVdUsage, "\n        \tRemVd command\n",
     "Syntax: TorvaCli OY -RemVd <devList>\n"},
    {"AddCdev command", printAddCdevUsage, "\n        \tAddCdev command\n",
     "Syntax: TorvaCli OY -AddCdev <devList> | -force\n"},
    {"RemCdev command", printRemCdevUsage, "\n        \tRemCdev command\n",
     "Syntax: TorvaCli OY -RemCdev <devList>\n"},
    {"VdList command", printVdListUsage, "\n        \tVdList command\n",
     "Syntax: TorvaCli OY -VdList | -configured | -unconfigured\n"},
    {"CdevList command", printCdevListUsage, "\n        \tCdevList command\n",
     "Syntax: TorvaCli OY -CdevList | -configured | -unconfigured\n"},
    {"ConfigInfo command", printConfigInfoUsage, "\n        \tConfigInfo command\n",
     "Syntax: TorvaCli OY -ConfigInfo\n"},
    {"PerfStats command", printPerfStatsUsage, "\n        \tPerfStats command\n",
     "Syntax: TorvaCli OY -PerfStats\n"},
    {"OnlineVd command", printOnlineVdUsage, "\n        \tOnlineVd command\n",
     "Syntax: TorvaCli OY -OnlineVd <devList> \n"},
    {"ZephcardInfo command", printZephcardInfoUsage, "\n        \tZephcardInfo command\n",
     "Syntax: TorvaCli OY -ZephcardInfo -iN|-iALL \n"},
    {"FwTermLog", printFwTermLogUsage, "\n        \tFwTermLog\n",
     "Syntax: TorvaCli -FwTermLog -BBUoff|BBUoffTemp|BBUon|BBUGet|Dsply|Clear -aN|-a0,1,2|-aALL\n"},
    {"AdpBatTest", printAdpBatTestUsage, "\n        \tAdpBatTest\n",
     "Syntax: TorvaCli -AdpBatTest -aN|-a0,1,2|-aALL\n"},
    {"AdpEventLog", printAdpEventLogUsage, "\n        \tAdpEventLog\n",
     "Syntax: TorvaCli -AdpEventLog -GetEventLogInfo -aN|-a0,1,2|-aALL\n"},
    {"AdpBbuCmd", printAdpBbuCmdUsage, "\n        \tAdpBbuCmd \n",
     "Syntax: TorvaCli -AdpBbuCmd -aN|-a0,1,2|-aALL  \n"},
    {"AdpAlILog", printAdpAliLogUsage, "\n        \tAdpAlILog   \n",
     "Syntax: TorvaCli -AdpAlILog -aN|-a0,1,2|-aALL\n"},
    {"Perfmon", printPerfmonUsage, "\n        \tPerfmon\n",
     "Syntax: TorvaCli -Perfmon {-start -interval <val>} | {stop} | {-getresults -f <Filename>} -aN \n"},
    {"DPMStat", printDpmStatUsage, "\n                     DPMStat   \n",
     "TorvaCli -DpmStat -Dsply {lct | hist | ra | ext } [-physdrv[E0:S0]] -aN|-a0,1,2|-aALL  \n"},
};

// Two independent checks per row: the title must open the text, and the syntax piece must occur
// once somewhere in it. Both are non-fatal, so one wrong text does not hide the results of the
// rows after it.
TEST(UsageWording, EveryTextOpensWithItsTitleAndSyntax) {
    for (const OpeningCase& c : kOpenings) {
        // The trace lasts for one pass of the loop and adds the row's name to failures inside it.
        // Without it, a failure would point to the same source line for all rows.
        SCOPED_TRACE(c.name);
        // No program name is passed, so the default from the declaration applies, and that is why
        // the rows spell out TorvaCli. The text is copied out of the returned record, so it
        // outlives the call.
        const std::string text = captureUsage(c.printer, 1).text;
        // With 0 as its last start position, rfind can match at index 0 or not at all, which makes
        // this a test for the beginning of the text. A plain find would also accept a title
        // further down if it were compared with npos. On failure the first 60 characters are
        // printed with tabs and line feeds as escapes, since most title mistakes are in the white
        // space; a shorter text is simply shown whole.
        EXPECT_EQ(text.rfind(c.title, 0), 0u) << testing::PrintToString(text.substr(0, 60));
        // A count of exactly one also catches an opening that is printed twice, which a search for
        // presence would miss. Where the line stands in relation to the title is not checked here.
        EXPECT_EQ(countOf(text, c.firstSyntax), 1u);
    }
}

// Takes one text with many syntax lines and checks the substitution from three sides: the new name
// is there as often as expected, no placeholder is left, and the default name is gone.
TEST(UsageWording, ProgramNameReplacesEveryPlaceholder) {
    // The name must be passed along with the id. captureUsage does not derive one from the other,
    // so id 8 alone would still print the default TorvaCli.
    const std::string text = captureUsage(printAdpEventLogUsage, 8, "Vexaro2").text;
    // The blank after the command closes the word, so a longer command that begins the same way
    // would not be counted. The number has to be raised or lowered when a syntax line of this text
    // is added or removed.
    EXPECT_EQ(countOf(text, "Syntax: Vexaro2 -AdpEventLog "), 8u);
    // A remaining "%s" would mean that a piece reached the console without going through the
    // formatting step.
    EXPECT_EQ(countOf(text, "%s"), 0u);
    // Finds a name written straight into a piece instead of the placeholder. The match is
    // case-sensitive, so a spelling like the "TorvaCLI" in the CfgRestore note would not be
    // counted.
    EXPECT_EQ(countOf(text, "TorvaCli"), 0u);
}

// Says how often one piece must stand in one text for a given OEM id. Two tables use it, one for
// wording that depends on the id and one for layout, and both are evaluated by the same
// comparison, so a change of meaning here affects two tests.
struct PieceCase {
    // Printed after a failed comparison as the only pointer to the row, so it should stay distinct
    // within its table.
    const char* name;
    UsagePrinterFn printer;
    // Selects the wording but not the program name: the tests leave that at its default, so the
    // pieces for id 2 contain TorvaCli as well.
    std::uint8_t oemId;
    // Adjacent string literals are joined into one piece, so a row can cover several screen lines.
    // Such a piece also proves that nothing stands between them: the AdpGetProp rows expect the
    // entry that depends on the id directly after the values of MaxFlushLines.
    const char* piece;
    // An exact number and not a minimum. CfgForeign must show its key option 5 times, so a sixth
    // syntax line with that option fails until the row is changed.
    size_t count;  // 0: the piece must not appear
};

// Where the id swaps one wording for another, rows with count 0 accompany the positive ones, so a
// text that printed both variants would fail: DeleteSecurityKey is expected once for id 2, and
// DestroySecurityKey not at all. Some rows overlap on purpose of the count. CfgSpanAdd has three
// places with [Secure] for id 2, of which two lines end with [enblPI] and one with [-enblPI], and
// 2 + 1 = 3. Double blanks before -aN belong to the wording.
const PieceCase kOemPieces[] = {
    {"AdpSetProp latency syntax", printAdpSetPropUsage, 2,
     "    | {PerfMode -val \x96MaxFlushLines -val \x96MaxPDLatencyMS -val} -aN|-a0,1,2|-aALL \n", 1},
    {"AdpSetProp latency entry", printAdpSetPropUsage, 2,
     "       MaxPDLatencyMS: Maximum Physical disk Latency in milli seconds.\n            Values: 0 - 25 \n",
     1},
    {"AdpSetProp no ordering", printAdpSetPropUsage, 2, "NumIOsToOrder", 0},
    {"AdpSetProp ordering syntax", printAdpSetPropUsage, 1,
     "    | {PerfMode -val \x96MaxFlushLines -val \x96NumIOsToOrder -val} -aN|-a0,1,2|-aALL \n", 1},
    {"AdpSetProp ordering entry", printAdpSetPropUsage, 1,
     "       NumIOsToOrder: Frequency at which Ordered I/Os should be issued per disk drive.\n            Values: 0 - 25 \n",
     1},
    {"AdpSetProp no latency", printAdpSetPropUsage, 1, "MaxPDLatencyMS", 0},
    {"AdpGetProp latency", printAdpGetPropUsage, 2,
     "       MaxFlushLines: Maximum Number of Flushes.\n            Values: 0 - 255 \n"
     "       MaxPDLatencyMS: Maximum Physical disk Latency in milli seconds.\n            Values: 0 - 25 \n",
     1},
    {"AdpGetProp ordering", printAdpGetPropUsage, 1,
     "       MaxFlushLines: Maximum Number of Flushes.\n            Values: 0 - 255 \n"
     "       NumIOsToOrder: Frequency at which Ordered I/Os should be issued per disk drive.\n            Values: 0 - 25 \n",
     1},

    {"CreateSecurityKey passphrase syntax", printCreateSecurityKeyUsage, 2,
     "Syntax: TorvaCli -CreateSecurityKey -Passphrase sssssssssss [-KeyID kkkkkkkkkkk] -aN \n", 1},
    {"CreateSecurityKey passphrase rule", printCreateSecurityKeyUsage, 2,
     "        -\tPassphrase is mandatory and KeyID is optional.\n", 1},
    {"CreateSecurityKey no key rule", printCreateSecurityKeyUsage, 2, "Security key is mandatory", 0},
    {"CreateSecurityKey key rule", printCreateSecurityKeyUsage, 1,
     "        -\tSecurity key is mandatory and pass phrase is optional.\n", 1},
    {"CreateSecurityKey backslash", printCreateSecurityKeyUsage, 1,
     "it must be preceded by a back slash character('\\'). \n", 1},
    {"CreateSecurityKey no passphrase rule", printCreateSecurityKeyUsage, 1, "Passphrase is mandatory", 0},
    {"ChangeSecurityKey passphrase", printChangeSecurityKeyUsage, 2,
     "Syntax: TorvaCli -ChangeSecurityKey -OldPassphrase sssssssssss | -Passphrase sssssssssss | [-KeyID kkkkkkkkkkk] -aN\n",
     1},
    {"ChangeSecurityKey passphrase rule", printChangeSecurityKeyUsage, 2,
     "\t\tPassphrase should have 8 - 32 chars, case-sensitive;", 1},
    {"ChangeSecurityKey key rules", printChangeSecurityKeyUsage, 1,
     "        -\tSecurity key and pass phrase have special requirements.\n", 1},
    {"DeleteSecurityKey", printDestroySecurityKeyUsage, 2,
     "\n\t\t\tDeleteSecurityKey\n\t\t\t------------------\n\nSyntax: TorvaCli -DeleteSecurityKey | [-Force] -aN\n",
     1},
    {"DeleteSecurityKey not destroy", printDestroySecurityKeyUsage, 2, "DestroySecurityKey", 0},
    {"DestroySecurityKey not delete", printDestroySecurityKeyUsage, 1, "DeleteSecurityKey", 0},
    {"VerifySecurityKey passphrase", printVerifySecurityKeyUsage, 2,
     "Syntax: TorvaCli -VerifySecurityKey -Passphrase sssssssssss -aN\n", 1},
    {"VerifySecurityKey no key", printVerifySecurityKeyUsage, 2, "SecurityKey sss", 0},

    {"CfgLdAdd secure", printCfgLdAddUsage, 2,
     "[-AfterLdX] | Secure  [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] [-Force]  -aN\n",
     1},
    {"CfgLdAdd encryption", printCfgLdAddUsage, 1,
     "[-AfterLdX] | [FDE|CtrlBased] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] [-Force] -aN\n",
     1},
    {"CfgEachDskRaid0 secure", printCfgEachDskRaid0Usage, 2,
     "[-strpszM] Secure [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] -aN\n",
     1},
    {"CfgSpanAdd secure", printCfgSpanAddUsage, 2, "[Secure] [-Default|", 3},
    {"CfgSpanAdd PI without dash", printCfgSpanAddUsage, 2,
     "-MaximumWithoutCaching] [enblPI] [-Force]  -aN\n", 2},
    {"CfgSpanAdd PI with dash", printCfgSpanAddUsage, 2,
     "[-AfterLdX]| [Secure] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] [-Force]  -aN\n",
     1},
    {"CfgSpanAdd encryption", printCfgSpanAddUsage, 1,
     "[FDE|CtrlBased] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] [-Force]  -aN\n",
     3},
    {"CfgSpanAdd no secure", printCfgSpanAddUsage, 1, "Secure", 0},
    {"CfgAllFreeDrv secure", printCfgAllFreeDrvUsage, 2,
     "| [Secure] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] -aN\n", 1},
    {"CfgForeign passphrase", printCfgForeignUsage, 2, "[-Passphrase sssssssssss] -aN|-a0,1,2|-aALL", 5},
    {"CfgForeign passphrase note", printCfgForeignUsage, 2,
     "        If multiple Passphrase are required to unlock all the PDs then this command needs to be \n", 1},
    {"CfgForeign no key", printCfgForeignUsage, 2, "SecurityKey", 0},
    {"CfgForeign key", printCfgForeignUsage, 1, "[-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL", 5},
    {"CfgForeign no passphrase", printCfgForeignUsage, 1, "Passphrase", 0},
};

// Rows for id 1 are included next to those for id 2, because the difference is proved only when
// both sides are held. Each row prints its text anew, so rows do not depend on their order or on
// each other.
TEST(UsageWording, OemIdTwoWording) {
    for (const PieceCase& c : kOemPieces) {
        // The record returned by captureUsage is a temporary that lives until the end of this
        // statement, long enough for the count, which keeps no reference to it. EXPECT lets the
        // loop go on, so one run reports all rows that differ.
        EXPECT_EQ(countOf(captureUsage(c.printer, c.oemId).text, c.piece), c.count) << c.name;
    }
}

// All rows use OEM id 1. They hold places where a text departs from the common pattern, so that an
// edit meant to unify the texts is noticed. A row proves which characters stand next to each
// other, not where in the text they stand. \x92 is a single byte, and the escape ends there
// because s is not a hex digit; the same sign written as several bytes would not match. In the
// TakeSnapshot row, 10 blanks, "-aN" and 19 blanks put the explanation at column 33, while the
// shared adapter line in the Perfmon row has it at column 23.
const PieceCase kLayoutPieces[] = {
    {"percent sign", printAdpSetPropUsage, 1,
     "    | {EnblSpinDownUnConfigDrvs -val} |{DefaultSnapshotSpace -Val%}|{AutoSnapshotSpace -Val%} \n", 1},
    {"no doubled percent", printAdpSetPropUsage, 1, "%%", 0},
    {"empty line before SSD patrol read", printAdpGetPropUsage, 1,
     "        DPMenable: \n            Values: 0 - Disabled \n                    1 - Enabled \n\n"
     "        SupportSSDPatrolRead: \n",
     1},
    {"property entries after the convention heading", printAdpSetPropUsage, 1,
     "\nConvention:   \n        ENABLEEGHSP: Enable Emergency Global Hot spares option. \n", 1},
    {"single code-page byte", printShowEnclListUsage, 1, "all the enclosure\x92s connected", 1},
    {"CfgLdAdd on one screen line", printCfgLdAddUsage, 1, "[-AfterLdX] | [FDE|CtrlBased]", 1},
    {"DiscardPreservedCache convention runs on", printDiscardPreservedCacheUsage, 1,
     "must be discarded.          Offline virtual drives will be deleted", 1},
    {"snapshot enable syntax ends in an empty line", printSnapshotEnblUsage, 1,
     "-Lx -aN|-a0,1,2|-aALL   \n\n\nDescription: \n", 1},
    {"LDGetProp consistency after the heading", printLdGetPropUsage, 1,
     "\nConvention:   \n        Consistency: Displays LD Consistency State .\n", 1},
    {"DPMStat without the syntax prefix", printDpmStatUsage, 1,
     "------------\n\nTorvaCli -DpmStat -Dsply {lct | hist | ra | ext } [-physdrv[E0:S0]] -aN|-a0,1,2|-aALL  \n"
     "TorvaCli -DpmStat -Clear {lct | hist | ra | ext } -aN|-a0,1,2|-aALL  \n",
     1},
    {"DPMStat has no convention heading", printDpmStatUsage, 1, "Convention", 0},
    {"AdpBbuCmd opens its description with an empty line", printAdpBbuCmdUsage, 1,
     "\nDescription: \n\n       Command manages BBU on the selected adapter(s).\n\n", 1},
    {"Perfmon ends with the adapter line", printPerfmonUsage, 1,
     "interval: Interval is perfomance data capture time in minutes. \n"
     "          -aN         N specifies the adapter number for the command.\n",
     1},
    {"host-cache texts have no convention part", printZephcardInfoUsage, 1, "Convention", 0},
    {"Zephcard option on two lines", printZephcardInfoUsage, 1,
     "              -iN\tLists info about only Nth Zephcard. N is an index of a ZC from \n"
     "                        the ZC list(listed by iALL).\n",
     1},
    {"TakeSnapshot adapter lines at column 33", printTakeSnapshotUsage, 1,
     "          -aN                   N specifies the adapter number for the command.\n", 1},
    {"Rollback force line", printRollbackUsage, 1,
     "          -Force                          if specified override the warning message and will rollback\n",
     1},
    {"CfgRestore note", printCfgRestoreUsage, 1,
     "        Note:\n        - TorvaCLI does not validate the setup when restoring the RAID configuration.\n",
     1},
};

// Counting the piece, instead of just looking for it, also fails when a layout detail turns up a
// second time. The two rows with "Convention" and the one with "%%" work the other way and demand
// that the piece is missing from the whole text.
TEST(UsageWording, LayoutOfIndividualTexts) {
    for (const PieceCase& c : kLayoutPieces) {
        EXPECT_EQ(countOf(captureUsage(c.printer, c.oemId).text, c.piece), c.count) << c.name;
    }
}

// Screen lines from the first syntax line to the blank line before the
// description heading.
TEST(UsageWording, SecureEraseSyntaxSpansNineLines) {
    // This text breaks its syntax over many short lines, so its shape is checked by a line count.
    // The opening row for SecureErase already accounts for the first three line feeds; the
    // remaining six are held here.
    const std::string text = captureUsage(printSecureEraseUsage, 1).text;
    // The first match is the start of the syntax part; any later "Syntax: " before the description
    // falls inside the measured range.
    const size_t from = text.find("Syntax: ");
    // The line feed at the front of this pattern is the blank line before the heading. It lies at
    // index to, just past the range, and is therefore not among the nine. The heading must come
    // after the syntax, since to - from is an unsigned difference.
    const size_t to = text.find("\nDescription: \n");
    // Has to end the test at once: substr throws std::out_of_range when its start is npos.
    ASSERT_NE(from, std::string::npos);
    // A missing heading would not throw. The range would run to the end of the text, and the
    // failure would show a puzzling line count instead of the real cause.
    ASSERT_NE(to, std::string::npos);
    // Counts line feeds, so a long line that the screen would wrap is still one line. For "a\nb\n"
    // followed by the blank line and the heading, the result would be 2.
    EXPECT_EQ(countOf(text.substr(from, to - from), "\n"), 9u);
}

// Expected description length of one text for one OEM id. It checks the size of a description and
// not its words, so a rewording passes as long as the number of lines stays the same.
struct LineCountCase {
    // A printer may have two rows, so the names for id 2 carry a suffix that tells them apart in a
    // failure message.
    const char* name;
    UsagePrinterFn printer;
    // Texts whose description depends on the id need a row for each. CreateSecurityKey has 5 lines
    // for id 1 and 4 for id 2, ChangeSecurityKey has 6 and 5, while VerifySecurityKey has 3 for
    // both.
    std::uint8_t oemId;
    // The number of line feeds, so empty lines inside the description count too. Where a text has
    // no convention heading, everything after the description heading is included, such as option
    // or adapter lines; this has to be kept in mind when a shared block is added at the end of
    // such a text.
    size_t lines;
};

// Screen lines of the description, up to the convention heading or the end.
const LineCountCase kDescriptionLines[] = {
    {"PDList", printPdListUsage, 1, 1},
    {"PDGetNum", printPdGetNumUsage, 1, 1},
    {"pdInfo", printPdInfoUsage, 1, 1},
    {"PDOnline", printPdOnlineUsage, 1, 1},
    {"PDOffline", printPdOfflineUsage, 1, 1},
    {"PDMakeGood", printPdMakeGoodUsage, 1, 1},
    {"PDMakeJBOD", printPdMakeJbodUsage, 1, 1},
    {"PDHSP", printPdHspUsage, 1, 6},
    {"PDRbld", printPdRbldUsage, 1, 8},
    {"PDClear", printPdClearUsage, 1, 5},
    {"PdLocate", printPdLocateUsage, 1, 4},
    {"PdMarkMissing", printPdMarkMissingUsage, 1, 1},
    {"PdGetMissing", printPdGetMissingUsage, 1, 1},
    {"PdReplaceMissing", printPdReplaceMissingUsage, 1, 1},
    {"PdPrpRmv", printPdPrpRmvUsage, 1, 3},
    {"EncInfo", printEncInfoUsage, 1, 1},
    {"EncStatus", printEncStatusUsage, 1, 1},
    {"EnclLocate", printEnclLocateUsage, 1, 4},
    {"PdFwDownload", printPdFwDownloadUsage, 1, 5},
    {"PDCpyBk", printPdCpyBkUsage, 1, 6},
    {"PDInstantSecureErase", printPdInstantSecureEraseUsage, 1, 1},
    {"CreateSecurityKey", printCreateSecurityKeyUsage, 1, 5},
    {"CreateSecurityKey OEM 2", printCreateSecurityKeyUsage, 2, 4},
    {"ChangeSecurityKey", printChangeSecurityKeyUsage, 1, 6},
    {"ChangeSecurityKey OEM 2", printChangeSecurityKeyUsage, 2, 5},
    {"DestroySecurityKey", printDestroySecurityKeyUsage, 1, 1},
    {"GetKeyID", printGetKeyIdUsage, 1, 1},
    {"SetKeyID", printSetKeyIdUsage, 1, 3},
    {"VerifySecurityKey", printVerifySecurityKeyUsage, 1, 3},
    {"VerifySecurityKey OEM 2", printVerifySecurityKeyUsage, 2, 3},
    {"SecureErase", printSecureEraseUsage, 1, 9},
    {"CfgEachDskRaid0", printCfgEachDskRaid0Usage, 1, 3},
    {"CfgClr", printCfgClrUsage, 1, 2},
    {"CfgDsply", printCfgDsplyUsage, 1, 1},
    {"CfgQuickstackDsply", printCfgQuickstackDsplyUsage, 1, 1},
    {"CfgLdDel", printCfgLdDelUsage, 1, 3},
    {"CfgQuickstackDel", printCfgQuickstackDelUsage, 1, 2},
    {"CfgFreeSpaceinfo", printCfgFreeSpaceInfoUsage, 1, 1},
    {"CfgSave", printCfgSaveUsage, 1, 1},
    {"CfgRestore", printCfgRestoreUsage, 1, 1},
    {"GetPreservedCacheList", printGetPreservedCacheListUsage, 1, 1},
    {"DiscardPreservedCache", printDiscardPreservedCacheUsage, 1, 1},
    {"Quickstack", printQuickstackUsage, 1, 1},
    {"LDInfo", printLdInfoUsage, 1, 1},
    {"getLdExpansionInfo", printGetLdExpansionInfoUsage, 1, 1},
    {"LDExpansion", printLdExpansionUsage, 1, 2},
    {"LDSetProp", printLdSetPropUsage, 1, 9},
    {"LDGetProp", printLdGetPropUsage, 1, 8},
    {"LDInit", printLdInitUsage, 1, 6},
    {"LDCC", printLdCcUsage, 1, 8},
    {"LDBI", printLdBiUsage, 1, 8},
    {"LDRecon", printLdReconUsage, 1, 8},
    {"LdPdInfo", printLdPdInfoUsage, 1, 1},
    {"LDGetNum", printLdGetNumUsage, 1, 1},
    {"LDBBMClr", printLdBbmClrUsage, 1, 1},
    {"LDMakeSecure", printLdMakeSecureUsage, 1, 1},
    {"LDViewMirror", printLdViewMirrorUsage, 1, 1},
    {"LDJoinMirror", printLdJoinMirrorUsage, 1, 1},
    {"LdSetPowerPolicy", printLdSetPowerPolicyUsage, 1, 1},
    {"GetBbtEntries", printGetBbtEntriesUsage, 1, 1},
    {"Snapshot Enbl", printSnapshotEnblUsage, 1, 2},
    {"Snapshot Dsbl", printSnapshotDsblUsage, 1, 1},
    {"TakeSnapshot", printTakeSnapshotUsage, 1, 1},
    {"SnapshotSetprop", printSnapshotSetPropUsage, 1, 1},
    {"Delete Snapshot", printDeleteSnapshotUsage, 1, 1},
    {"Creates View", printCreateViewUsage, 1, 1},
    {"Deletes View", printDeleteViewUsage, 1, 1},
    {"Rollback", printRollbackUsage, 1, 1},
    {"Snapshot Info", printSnapshotInfoUsage, 1, 1},
    {"Clean Snapshot", printCleanSnapshotUsage, 1, 1},
    {"GetViewInfo", printGetViewInfoUsage, 1, 1},
    {"AddVd", printAddVdUsage, 1, 2},
    {"RemVd", printRemVdUsage, 1, 2},
    {"AddCdev", printAddCdevUsage, 1, 3},
    {"RemCdev", printRemCdevUsage, 1, 2},
    {"VdList", printVdListUsage, 1, 6},
    {"CdevList", printCdevListUsage, 1, 6},
    {"ConfigInfo", printConfigInfoUsage, 1, 1},
    {"PerfStats", printPerfStatsUsage, 1, 1},
    {"OnlineVd", printOnlineVdUsage, 1, 1},
    {"ZephcardInfo", printZephcardInfoUsage, 1, 5},
    {"FwTermLog", printFwTermLogUsage, 1, 8},
    {"AdpBatTest", printAdpBatTestUsage, 1, 1},
    {"AdpAlILog", printAdpAliLogUsage, 1, 1},
    {"Perfmon", printPerfmonUsage, 1, 3},
    {"DPMStat", printDpmStatUsage, 1, 4},
};

// Cuts the description out of each text by its two headings and counts the line feeds in between.
// The limits are worked out as start and end positions, so that a text without a convention part
// needs no branch of its own.
TEST(UsageWording, DescriptionLineCounts) {
    // Compared exactly, with the blank after the colon and both line feeds. A printer that spells
    // or spaces its heading differently cannot be listed in this table without a change here.
    const std::string heading = "\nDescription: \n";
    for (const LineCountCase& c : kDescriptionLines) {
        const std::string text = captureUsage(c.printer, c.oemId).text;
        const size_t from = text.find(heading);
        // Must be fatal: npos + 15 wraps round to 14, and the count would then run over an
        // unrelated part of the text without any error. It ends the whole test, so rows after the
        // failing one are not checked in that run.
        ASSERT_NE(from, std::string::npos) << c.name;
        // Points just behind the heading's closing line feed, which keeps that one out of the
        // count. With the heading found at 120, the description starts at 120 + 15 = 135.
        const size_t start = from + heading.size();
        // npos is the largest value of size_t, so min picks the text's length when there is no
        // convention heading, as for DPMStat and ZephcardInfo. Searching from start ignores
        // anything in front of the description. The three blanks after the colon are part of the
        // pattern; with fewer of them the heading would be missed and the convention lines counted
        // as description.
        const size_t end = std::min(text.find("\nConvention:   \n", start), text.size());
        // For the description "A\nB\n" followed by "\nConvention:   \n", end is the index of the
        // third line feed, so the substring holds two and the result is 2. The blank line in front
        // of the convention heading is thus left out, in the same way as the heading line at the
        // top.
        EXPECT_EQ(countOf(text.substr(start, end - start), "\n"), c.lines) << c.name;
    }
}

}  // namespace
