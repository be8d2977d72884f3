#include "cli/GrammarRules.h"

// The command-line grammar as data. Notation: juxtaposition is a sequence,
// "|" separates alternatives, [ x ] is optional, x+ and x* repeat, ( x )
// groups, and { a , b } takes each element at most once in any order.
// Upper-case names are token names without TOKEN_; "def" rules are shared
// definitions, "cmd" rules the commands a line may start with. A line is one
// command rule, then clPropOption, then the end of the line.
const char* const commandGrammarText = R"GRAMMAR(
def clPropOption = [ SILENT ] [ APP_LOG_FILE_NAME ALPHANUM_CONSTANT ] [ SET_LOG_LEVEL NUMBER ]
    [ SET_LOG_FILE_NAME ALPHANUM_CONSTANT ] [ NOLOG ] [ NEWLOGFILE | APPENDLOGFILE ]
    [ PAGEBRK [ NUMBER ] ] ;

def adapterOption = ADAPTER NUMBER+ | ALL_ADAPTER ;
def singleAdpOption = ADAPTER NUMBER ;
def vdIdOption = LOGICAL_DRIVE NUMBER+ | ALL_LOGICAL_DRIVE ;
def singleVdIdOption = LOGICAL_DRIVE NUMBER ;
def multipleVdIdOption = LOGICAL_DRIVE NUMBER+ ;
def pdIdList = PHYSDRV CHANNEL_TARGET_LIST ;
def enclIdList = ENCDEVID ENCDEVID_LIST ;
def fileName = FILE ALPHANUM_CONSTANT ;
def raidOption = RAID NUMBER ;
def setDelay = PRSETDELAY NUMBER ;
def setStartTime = START_TIME NUMBER NUMBER ;
def snapshotTime = SNAPSHOT_TIME NUMBER NUMBER NUMBER NUMBER ;
def powerSavingOptions = NONE | MAX | AUTO | DEFAULT | DONOTCACHE ;
def cfgEncryptType = [ FDE | CTRLBASED | SECURE ] ;
def vdAddPropOption = { WT | WB , RA | RAA | RAN , CIO | DIO , CACHE_BADBBU | CACHE_BADBBU_NO } ;
def vdSize = SIZE ( NUMBER | DEC_NUMBER ) [ SZ_MB | SZ_GB | SZ_TB ] ;
def cfgOptions = vdAddPropOption ( vdSize* [ STRPSZ NUMBER ] | [ STRPSZ NUMBER ] vdSize* ) ;
def pdOperationOption = START | STOP | SHOWPROG | PROGDSPLY | SUSPEND | RESUME ;

def adpSetPropOption = REBUILDRATE NUMBER | PATROLREADRATE NUMBER | BGIRATE NUMBER
    | CCRATE NUMBER | RECONRATE NUMBER | SPINUPDRVCNT NUMBER | SPINUPDELAY NUMBER
    | COERCIONMODE NUMBER | DISKWRITECACHEENABLE NUMBER | CLUSTERENABLE NUMBER
    | CACHEFLUSH NUMBER | PREDFAILPOLLINT NUMBER | BATWARNDISABLE NUMBER
    | ECCBUCKETSIZE NUMBER | ECCBUCKETLEAKRATE NUMBER | ABORTCCONERROR NUMBER
    | ADPALARMENBL | ADPALARMDSBL | ADPALARMSILENCE | CPYBKENABLE NUMBER
    | AUTODTBACKPLANEDISABLE NUMBER | SMART_CPYBKENABLE NUMBER | SSD_SMART_CPYBKENABLE NUMBER
    | LOADBALANCE NUMBER | USEFDEONLYENCRYPT NUMBER | PRCORRECTUNCFGDAREAS NUMBER
    | NCQENBL | NCQDSBL | MAINT_PD_FAIL_HIST_ENBL NUMBER | ENBLSPINDNUNCFGDRV NUMBER
    | AUTOENHANCEDIMPORTENBL | AUTOENHANCEDIMPORTDSBL | EXPOSE_ENCL_DEV_ENBL NUMBER
    | RSTRHOTSPAREONINSERT NUMBER | DISABLEONLINECTRLRESET NUMBER
    | ALLOWBOOTWITHPINNEDCACHE NUMBER | DSBLSPINDNHOTSPARE NUMBER | SPINDOWNTIME NUMBER
    | DEFAULT_SNAPSHOT_SPACE NUMBER PERCENT | DEFAULT_VIEW_SPACE NUMBER PERCENT
    | AUTO_SNAPSHOT_SPACE NUMBER PERCENT | ENBL_JBOD NUMBER | DSBL_CACHEBYPASS NUMBER
    | SECUREALLPDS NUMBER | SECURITYKEYPERPD NUMBER | USE_DISK_ACTIVITY_FOR_LOCATE NUMBER
    | DEFAULTLDPSPOLICY ( NONE | MAX | AUTO | DONOTCACHE )
    | DISABLELDPS INTERVAL NUMBER TIME NUMBER | SPINUPENCDRVCNT NUMBER
    | SPINUPENCDELAY NUMBER | DPMENABLE NUMBER | ENBL_E_GHSP NUMBER | ENBL_E_UG NUMBER
    | ENBL_E_SMARTER NUMBER | PREVENTPIIMPORT NUMBER | ENBLPI NUMBER
    | PERFMODE NUMBER [ MAXFLUSHLINES NUMBER ( NUMIOSTOORDER | MAXPDLATENCYMS ) NUMBER ]
    | SUPPORTSSDPATROLREAD NUMBER | FORCESGPIO NUMBER ;

def adpGetPropOption = REBUILDRATE | PATROLREADRATE | BGIRATE | CCRATE | RECONRATE
    | SPINUPDRVCNT | SPINUPDELAY | COERCIONMODE | DISKWRITECACHEENABLE | CLUSTERENABLE
    | CACHEFLUSH | PREDFAILPOLLINT | BATWARNDISABLE | ECCBUCKETSIZE | ECCBUCKETLEAKRATE
    | ECCBUCKETCOUNT | ABORTCCONERROR | ADPALARMDSPLY | CPYBKENABLE | AUTODTBACKPLANEDISABLE
    | SMART_CPYBKENABLE | SSD_SMART_CPYBKENABLE | LOADBALANCE | USEFDEONLYENCRYPT
    | PRCORRECTUNCFGDAREAS | NCQDSPLY | MAINT_PD_FAIL_HIST_ENBL | ENBLSPINDNUNCFGDRV
    | WBSUPPORT | AUTOENHANCEDIMPORTDSPLY | EXPOSE_ENCL_DEV_ENBL | RSTRHOTSPAREONINSERT
    | DISABLEONLINECTRLRESET | ALLOWBOOTWITHPINNEDCACHE | DSBLSPINDNHOTSPARE | SPINDOWNTIME
    | DEFAULT_SNAPSHOT_SPACE | DEFAULT_VIEW_SPACE | AUTO_SNAPSHOT_SPACE | ENBL_JBOD
    | DSBL_CACHEBYPASS | SECUREALLPDS | SECURITYKEYPERPD | USE_DISK_ACTIVITY_FOR_LOCATE
    | DEFAULTLDPSPOLICY | SPINUPENCDRVCNT | SPINUPENCDELAY | DISABLELDPSINTERVAL
    | DISABLELDPSTIME | DISABLELDPS | DPMENABLE | ENBL_E_GHSP | ENBL_E_UG | ENBL_E_SMARTER
    | PREVENTPIIMPORT | ENBLPI | PERFMODE | PERFMODEVALUES | SUPPORTSSDPATROLREAD | FORCESGPIO ;

cmd adpAllInfo = ADPALLINFO adapterOption ;
cmd BBUMfgSet = BBUMFGSET fileName adapterOption ;
cmd adpRaidInfo = ADPRAIDINFO adapterOption ;
cmd adpCacheFlush = ADPCACHEFLUSH adapterOption ;
cmd adpSetProp = SET_ADPPROPERTY adpSetPropOption adapterOption ;
cmd adpGetProp = GET_ADPPROPERTY adpGetPropOption adapterOption ;
cmd adpFacDefSet = ADPFACDEFSET adapterOption ;
cmd adpSetVerify = ADPSETVERIFY fileName adapterOption ;
cmd adpSettings = ADPSETTINGS ( ADPSTGREAD | ADPSTGWRITE ) fileName singleAdpOption ;
cmd adpCfgPage = ADPCFGPAGE ( ADPSTGREAD | ADPSTGWRITE ) NUMBER PAGETYPE ALPHANUM_CONSTANT
    NUMBER NUMBER fileName singleAdpOption ;
cmd adpFactorySettings = ADPFACTORYSETTINGS [ SETMFGDATA | SETMFCDATA | SETPCIDATA | SETSASADDR ]
    fileName singleAdpOption ;
cmd adpSetSasA = ADPSETSASA ALPHANUM_CONSTANT singleAdpOption ;
cmd helpOption = ( HELP | HELP_SHT | Q_MARK ) [ ALPHANUM_CONSTANT ] [ adapterOption ] ;
cmd adpSetSubOEMId = ADPSETSUBOEMID ALPHANUM_CONSTANT singleAdpOption ;
cmd adpGetSubOEMId = ADPGETSUBOEMID singleAdpOption ;
cmd adpSetTime = SETTIME NUMBER NUMBER NUMBER NUMBER adapterOption ;
cmd adpGetTime = GETTIME adapterOption ;
cmd adpPr = ADPPR ( PRENABLEAUTO | PRENABLEMANUAL | DISABLE | START | STOP | PRINFO | setDelay
    | setStartTime | MAXCONCURRENT_PD NUMBER | SUSPEND | RESUME | PR_SSD_ENABLE | PR_SSD_DISABLE )
    adapterOption ;
cmd adpSetVerifyRaw = ADPSETVERIFY_RAW fileName adapterOption ;
cmd adpCCSched = CC_SCHEDULING ( PRINFO | DISABLE
    | ( MODESEQ | MODECONC ) [ EXCLUDE_LD LOGICAL_DRIVE NUMBER+ ] [ setStartTime ] [ setDelay ]
    | setStartTime | setDelay ) adapterOption ;
cmd adpPrSetDelay = PRSETDELAY NUMBER adapterOption ;
cmd adpBootDrive = ADPBOOTDRV ( ( SET | UNSET ) ( singleVdIdOption | pdIdList ) | GET ) adapterOption ;
cmd adpBios = ADPBIOS ( ENABLE | DISABLE | STOPONERROR | BYPASSERROR | ENBLAUTOSELECTBOOTLD
    | DSBLAUTOSELECTBOOTLD | DISPLAY | HEADLESSCONTINUEONERROR | HEADLESSAFEMODE ) adapterOption ;
cmd adpAutoRebuild = ADPAUTORBLD ( ENABLE | DISABLE | DISPLAY ) adapterOption ;
cmd adpBbuCmd = ADPBBUCMD [ GETBBUSTATUS | GETBBUCAPACITYINFO | GETBBUDESIGNINFO | BBULEARN
    | GETBBUPROPERTIES | BBUMFGSLEEP | BBUMFGSEAL | SETBBUPROPERTIES fileName
    | GETGGEEPDATA [ OFFSET ALPHANUM_CONSTANT ] NUMBYTES NUMBER | GETBBUMODES
    | SCHEDULELEARN ( DISABLE | PRINFO | STARTTIME ALPHANUM_CONSTANT NUMBER ) ] adapterOption ;
cmd cliVersion = CLIVERSION [ CTRL | CLI | DRIVER | UEFI | PD ] adapterOption ;
cmd adpEventLog = ADPEVENTLOG ( CLEAR | GETEVENTLOGINFO | GETCCINCON fileName vdIdOption
    | ( GETEVENTS | GETSINCEREBOOT | GETSINCESHUTDOWN | INCLUDEDELETED | GETLATEST NUMBER )
      { PRINFO , EVENT_WARNING , EVENT_CRITICAL , EVENT_FATAL } [ fileName ] ) adapterOption ;
cmd fwTermLog = ADPTERMLOG ( BBUON | BBUOFF | BBUOFF_TEMP | BBUGET | CLEAR | DISPLAY ) adapterOption ;
cmd encInfo = ENCINFO adapterOption ;
cmd encStatus = ENCSTATUS adapterOption ;
cmd adpFwFlash = ADPFWFLASH fileName [ NORESETNOW ] { NOSIGCHK , NOVERCHK } [ FWTYPE NUMBER ]
    adapterOption ;
cmd adpUpdatePersistentPage = ADPUPDATEPERSISTENTCFGPAGE ( fileName { NOSIGCHK , NOVERCHK }
    | CLEAR ) adapterOption ;
cmd adpM0Flash = ADPM0FLASH fileName ;
cmd adpFwDump = ADPFWDUMP [ fileName ] ;
cmd phyInfo = PHYINFO PHY NUMBER adapterOption ;
cmd phySetLinkSpeed = PHYSETLINKSPEED PHY NUMBER NUMBER adapterOption ;
cmd adpDiag = ADPDIAG [ NUMBER ] adapterOption ;
cmd fullStrSeekTest = FULLSTRSEEKTEST adapterOption ;
cmd adpBatteryTest = ADPBATTEST adapterOption ;
cmd adpNVRAMManip = ADPNVRAM ( ( ADPSTGREAD | ADPSTGWRITE ) fileName | CLEAR )
    [ STARTOFFSET ALPHANUM_CONSTANT ] [ ENDOFFSET ALPHANUM_CONSTANT ] singleAdpOption ;
cmd vxkOption = APPVERSION [ adapterOption ] | ADPCOUNT | ADPLIST ;
cmd vdInfo = LDINFO vdIdOption adapterOption ;
cmd vdExpansionInfo = GETLDEXPANSIONINFO vdIdOption adapterOption ;
cmd vdExpansion = LDEXPANSION PERCENTAGE NUMBER [ DONTEXPANDARRAY ] vdIdOption adapterOption ;
cmd vdSetProp = SET_LDPROPERTY ( DSBLPI | CIO | DIO | WT | WB | FORCED_WB | RA | RAA | RAN
    | CACHE_BADBBU | CACHE_BADBBU_NO | ACCESS_RW | ACCESS_RO | ACCESS_BLK | REMOVE_BLKACCESS
    | NAME ALPHANUM_CONSTANT | DSKCACHE_EN | DSKCACHE_DIS | CONSISTENT | INCONSISTENT )
    [ IMMEDIATE ] vdIdOption adapterOption ;
cmd vdGetProp = GET_LDPROPERTY ( CACHE | ACCESS | DSKCACHE | NAME | CONSISTENCY | PSPOLICY | DSBLPI )
    vdIdOption adapterOption ;
cmd vdInit = LDINIT ( START [ FULL ] | STOP | SHOWPROG | PROGDSPLY ) vdIdOption adapterOption ;
cmd vdCc = LDCC ( START [ FORCE ] | STOP | SHOWPROG | PROGDSPLY | SUSPEND | RESUME ) vdIdOption
    adapterOption ;
cmd vdBi = LDBI ( ENABLE | DISABLE | GETSETTING | STOP | SHOWPROG | PROGDSPLY | SUSPEND | RESUME )
    vdIdOption adapterOption ;
cmd vdRecon = LDRECON ( START raidOption [ ( ADD | RMV ) pdIdList ] | SHOWPROG | PROGDSPLY | SUSPEND
    | RESUME ) singleVdIdOption [ FORCE ] singleAdpOption ;
cmd vdPdInfo = LDPDINFO adapterOption ;
cmd vdGetNum = LDNUMBER adapterOption ;
cmd cfgClr = ADPCFGCLR [ FORCE ] adapterOption ;
cmd adpShutDown = ADPSHUTDOWN adapterOption ;
cmd adpRestart = ADPRESTART adapterOption ;
cmd cfgEachDisk = ADPCFGEACHDSKRAID0 ( vdAddPropOption [ STRPSZ NUMBER ]
    | [ STRPSZ NUMBER ] vdAddPropOption ) cfgEncryptType [ powerSavingOptions ] [ CACHE ] [ ENBLPI ]
    adapterOption ;
cmd cfgVdAdd = ADPCFGADD raidOption CHANNEL_TARGET_LIST cfgOptions [ HOTSPARE CHANNEL_TARGET_LIST ]
    [ AFTERLD NUMBER ] cfgEncryptType [ powerSavingOptions ] [ CACHE ] [ ENBLPI ] [ FORCE ]
    singleAdpOption ;
cmd cfgSpanAdd = ADPCFGSPANADD raidOption ARRAY NUMBER CHANNEL_TARGET_LIST
    ( ARRAY NUMBER CHANNEL_TARGET_LIST )+ cfgOptions [ AFTERLD NUMBER ] cfgEncryptType
    [ powerSavingOptions ] ( [ ENBLPI ] [ FORCE ] | [ FORCE ] CACHE ) singleAdpOption ;
cmd cfgQuickstackAdd = CFGQUICKSTACKADD [ raidOption ] pdIdList [ NAME ALPHANUM_CONSTANT ]
    [ WT | WB | FORCED_WB ] [ ASSIGN vdIdOption ] singleAdpOption ;
cmd cfgQuickstackDel = CFGQUICKSTACKDEL vdIdOption adapterOption ;
cmd cfgDsply = ADPCFGDISP adapterOption ;
cmd cfgSave = ADPCFGSAVE fileName singleAdpOption ;
cmd cfgRestore = ADPCFGRESTORE fileName singleAdpOption ;
cmd cfgForeign = ADPFRNCFG ( SCAN | ( DISPLAY | PREVIEW | IMPORT | CLEAR ) [ NUMBER ] )
    [ ( SECURITYKEY | PASSPHRASE ) ALPHANUM_CONSTANT ] adapterOption ;
cmd cfgLdDel = LDDEL vdIdOption [ FORCE ] adapterOption ;
cmd cfgFreeSpaceInfo = ADPFREESPACEINFO adapterOption ;
cmd pdInfo = PDINFO pdIdList adapterOption ;
cmd pdOnline = PDONLINE pdIdList adapterOption ;
cmd pdHsp = PDHSP ( SET ( [ ENCL_AFFINITY ]
        | DEDICATED ( ARRAY NUMBER NUMBER* [ ENCL_AFFINITY ] | [ ENCL_AFFINITY ] ARRAY NUMBER NUMBER* ) )
      [ NONREVERTIBLE ] | RMV ) pdIdList adapterOption ;
cmd pdMakeGood = PDMAKEGOOD pdIdList [ FORCE ] adapterOption ;
cmd pdMakeSystem = PDMAKESYSTEM pdIdList adapterOption ;
cmd pdOffline = PDOFFLINE pdIdList adapterOption ;
cmd pdClear = PDCLEAR pdOperationOption pdIdList adapterOption ;
cmd pdRbld = PDRBLD pdOperationOption pdIdList adapterOption ;
cmd pdLocate = PDLOCATE [ START | STOP ] pdIdList adapterOption ;
cmd pdMarkMissing = PDMARKMISSING pdIdList adapterOption ;
cmd pdGetMissing = PDGETMISSING adapterOption ;
cmd pdReplaceMissing = PDREPLACEMISSING pdIdList ARRAY NUMBER ROWNUM NUMBER singleAdpOption ;
cmd pdPrpRmv = PDPRPRMV [ UNDO ] pdIdList adapterOption ;
cmd pdGetNum = PDNUMBER adapterOption ;
cmd pdList = PDLIST adapterOption ;
cmd showEnclList = ENCLSHOWENCLLIST adapterOption ;
cmd showVPD = ENCLSHOWVPD PAGE NUMBER ENCL NUMBER adapterOption ;
cmd showPdList = ENCLSHOWPDLIST ENCL NUMBER adapterOption ;
cmd enclLocate = ENCLLOCATE ( START | STOP ) ENCL NUMBER adapterOption ;
cmd enclFwDownload = ENCLFWDOWNLOAD ENCL NUMBER ESM ALPHANUM_CONSTANT fileName adapterOption ;
cmd pdFwDownload = PDFWDOWNLOAD ( [ OFFLINE ] [ SATA_BRIDGE ] pdIdList
    | [ OFFLINE ] [ FORCEACTIVATE ] enclIdList ) fileName [ MODE NUMBER ] adapterOption ;
cmd enclSetFacDef = ENCL_SETFACDEFAULT ENCL NUMBER ESM ALPHANUM_CONSTANT adapterOption ;
cmd muxgetmode = MUXGETMODE ( MUXNUM NUMBER+ | MUX_ALL ) adapterOption ;
cmd muxsetmode = MUXSETMODE ( MUXINTERNAL | MUXEXTERNAL | MUXAUTO ) ( MUXNUM NUMBER+ | MUX_ALL )
    adapterOption ;
cmd phyerrorcounters = PHYERRORCOUNTERS adapterOption ;
cmd adpMfgSet = MFGSETTINGS fileName singleAdpOption ;
cmd directpdmapping = DIRECTPDMAPPING ( DISPLAY | ENABLE | DISABLE ) adapterOption ;
cmd pdCpyBk = PDCPYBK pdOperationOption pdIdList adapterOption ;
cmd cfgAllFreeDrvAdd = ADPCFGALLFREEDRV raidOption [ SATAONLY ] [ SPAN_COUNT NUMBER ]
    ( vdAddPropOption [ STRPSZ NUMBER ] | [ STRPSZ NUMBER ] vdAddPropOption )
    [ HSP_COUNT NUMBER [ HSP_TYPE [ DEDICATED ] { ENCL_AFFINITY , NONREVERTIBLE } ] ]
    cfgEncryptType [ powerSavingOptions ] [ CACHE ] [ ENBLPI ] singleAdpOption ;
cmd pdataidentifydata = PDATAIDDATA pdIdList fileName singleAdpOption ;
cmd ldMakeSecure = LDMAKESECURE vdIdOption adapterOption ;
cmd pdInstantSecureErase = PDINSTANTSECUREERASE pdIdList [ FORCE ] adapterOption ;
cmd pdReprovision = PDREPROVISION pdIdList [ FORCE ] adapterOption ;
cmd destroyLockKey = ( DESTROYSECURITYKEY | DELETESECURITYKEY ) [ FORCE ] singleAdpOption ;
cmd changeSecurityKey = CHANGESECURITYKEY ( [ OLDSECURITYKEY ALPHANUM_CONSTANT ]
      SECURITYKEY ALPHANUM_CONSTANT [ PASSPHRASE ALPHANUM_CONSTANT ] [ KEYID ALPHANUM_CONSTANT ]
    | [ OLDPASSPHRASE ALPHANUM_CONSTANT ] PASSPHRASE ALPHANUM_CONSTANT [ KEYID ALPHANUM_CONSTANT ]
    | USEEKMS [ ( OLDSECURITYKEY | OLDPASSPHRASE ) ALPHANUM_CONSTANT ] ) singleAdpOption ;
cmd createSecurityKey = CREATESECURITYKEY ( SECURITYKEY ALPHANUM_CONSTANT
      [ PASSPHRASE ALPHANUM_CONSTANT ] [ KEYID ALPHANUM_CONSTANT ]
    | PASSPHRASE ALPHANUM_CONSTANT [ KEYID ALPHANUM_CONSTANT ] | USEEKMS ) singleAdpOption ;
cmd setKeyID = SET_KEYID KEYID ALPHANUM_CONSTANT singleAdpOption ;
cmd getKeyID = GET_KEYID [ pdIdList ] singleAdpOption ;
cmd verifySecurityKey = VERIFYSECURITYKEY ( SECURITYKEY | PASSPHRASE ) ALPHANUM_CONSTANT
    singleAdpOption ;
cmd getPreservedCacheList = PRESERVEDCACHELIST adapterOption ;
cmd discardPreservedCacheList = DISCARDPRESERVEDCACHE vdIdOption [ FORCE ] adapterOption ;
cmd adpalilog = ADPALILOG adapterOption ;
cmd adpgetpciinfo = ADPGETPCIINFO adapterOption ;
cmd LdBBMClr = LDBBMCLR vdIdOption adapterOption ;
cmd AdpInfoCompare = ADPINFOCOMPARE ( ( COMPARE_FW | COMPARE_ID ) ALPHANUM_CONSTANT
    | ( COMPARE_BATT | COMPARE_DIMM ) NUMBER ) adapterOption ;
cmd AdpNameRtn = ADPNAMERTN adapterOption ;
cmd Snapshot = SNAPSHOT ( DISABLE singleVdIdOption
    | ENABLE [ SIZE NUMBER ] SNAPSHOT_TARGETID NUMBER [ AUTO_SNAPSHOT ]
      [ AUTO_DELETE_OLDEST_SNAPSHOT ] singleVdIdOption
    | SNAPSHOT_SETPROP ( AUTO_SNAPSHOT | AUTO_DELETE_OLDEST_SNAPSHOT ) NUMBER singleVdIdOption
    | TAKE_SNAPSHOT [ SNAPSHOT_NAME ALPHANUM_CONSTANT ] [ CREATE_VIEW [ VIEW_NAME ALPHANUM_CONSTANT ]
      [ ACCESS_RW | ACCESS_RO | ACCESS_BLK ] [ SIZE NUMBER ] ] multipleVdIdOption
    | DELETE_SNAPSHOT [ snapshotTime | ALL ] [ FORCE | YES ] multipleVdIdOption
    | CREATE_VIEW snapshotTime [ VIEW_NAME ALPHANUM_CONSTANT ] [ ACCESS_RW | ACCESS_RO | ACCESS_BLK ]
      [ SIZE NUMBER ] singleVdIdOption
    | DELETE_VIEW [ snapshotTime ] singleVdIdOption
    | ROLLBACK snapshotTime [ FORCE | YES ] singleVdIdOption
    | PRINFO [ snapshotTime | VIEW_TIME NUMBER NUMBER NUMBER NUMBER ] singleVdIdOption
    | CLEAN_SNAPSHOT singleVdIdOption
    | VIEW_INFO [ VIEW_TARGETID NUMBER ] ) adapterOption ;
cmd ShowSummary = SHOWSUMMARY [ fileName ] adapterOption ;
cmd perfMon = PERFMON ( START [ INTERVAL NUMBER ] | STOP | GET_RESULTS [ FORMAT CSV ] fileName )
    adapterOption ;
cmd LDBreakMirror = LDBREAKMIRROR vdIdOption adapterOption ;
cmd LDViewMirror = LDVIEWMIRROR vdIdOption adapterOption ;
cmd LDJoinMirror = LDJOINMIRROR DATASRC NUMBER [ FORCE ] vdIdOption adapterOption ;
cmd vdSetPwrPolicy = LDSETPOWERPOLICY powerSavingOptions vdIdOption adapterOption ;
cmd quickstackOperations = QUICKSTACK ( ASSIGN | REMOVE ) vdIdOption adapterOption ;
cmd adpAEC = ADPAEC ( START [ NUM_EVENTS NUMBER ] | STOP | DISABLE | CAPTURE_MODE ( FULL | CONTINUOUS )
    | GET [ fileName ] | SHOW | ( FILTER | CLEAR ) NUMBER GROUP NUMBER ) adapterOption ;
cmd DpmStat = DPMSTAT ( DISPLAY ( DPM_EXT | DPM_LCT | DPM_HIST | RA ) [ pdIdList ]
    | CLEAR ( DPM_EXT | DPM_LCT | DPM_HIST | RA ) ) adapterOption ;
cmd SecureErase = SECUREERASE ( START ( SIMPLE [ ERASEPATTERN ALPHANUM_CONSTANT ]
      | ( NORMAL | THOROUGH ) [ ERASEPATTERN ALPHANUM_CONSTANT [ ERASEPATTERN ALPHANUM_CONSTANT ] ] )
      [ DELETEVD ] | STOP | SHOWPROG | PROGDSPLY ) ( vdIdOption | pdIdList ) adapterOption ;
cmd getbbtentries = LDGETBBTENTRIES vdIdOption adapterOption ;
cmd adpHWDevice = ADPHWDEVICE ( ADPSTGREAD DEVICETYPE NUMBER [ BUS NUMBER SLAVEADDR NUMBER ]
      [ [ START NUMBER ] SIZE NUMBER ]
    | ADPSTGWRITE DEVICETYPE NUMBER [ BUS NUMBER SLAVEADDR NUMBER ] [ START NUMBER ] )
    fileName singleAdpOption ;
cmd cfgQuickstackDsply = QUICKSTACKDSPLY adapterOption ;
cmd adpgetvpd = ADPGETVPD [ fileName ] singleAdpOption ;
cmd adpsetvpd = ADPSETVPD fileName singleAdpOption ;
cmd qsxOption = QSX ( ( ADDVD | REMVD | ONLINEVD | REMCDEV ) ALPHANUM_CONSTANT
    | ADDCDEV ALPHANUM_CONSTANT [ FORCE ] | ( VDLIST | CDEVLIST ) [ CONFIGURED | UNCONFIGURED ]
    | CONFIGINFO | QSXPERFSTATS | QUICKSTACKOHCLCONFIGURATION
    | ZEPHCARDINFO ( INDEX NUMBER | ALL_INDICES ) ) ;
cmd adpDowngrade = ADPDOWNGRADE adapterOption ;
cmd PciSetLinkSpeed = PCISETLINKSPEED NUMBER adapterOption ;
)GRAMMAR";
