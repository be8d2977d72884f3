// Usage texts of the configuration commands. OEM id 2 spells the encryption
// option Secure and asks foreign configurations for a Passphrase; the other
// ids use FDE|CtrlBased and a SecurityKey.
#include "help/UsagePiece.h"
#include "help/UsagePrinters.h"

namespace {

// Option lines shared by the texts that create virtual disks.
constexpr const char* kRaidDrivesLine =
    "        Rx[E0:S0,...]: Specifies the RAID level and the physical drives of the array.\n";
// Shared by CfgLdAdd, CfgSpanAdd and CfgAllFreeDrv, so an edit shows in all three.
// CfgQuickstackAdd has its own wording because it also offers ForcedWB.
constexpr const char* kWritePolicyLine =
    "        WT (Write through), WB (Write back): Selects the write policy.\n";
// First half of a sentence that kReadPolicyLine2 finishes on the next output line. The two pieces
// must stay adjacent and in this order wherever they are used, as in CfgLdAdd and CfgSpanAdd.
constexpr const char* kReadPolicyLine1 =
    "        NORA (No read ahead), RA (Read ahead), ADRA (Adaptive read ahead): Selects the read \n";
constexpr const char* kReadPolicyLine2 = "        policy.\n";
// Same wording as the two-piece form above, but printed as one line for CfgAllFreeDrv. A new read
// policy has to be added in both forms.
constexpr const char* kReadPolicyOneLine =
    "        NORA (No read ahead), RA (Read ahead), ADRA (Adaptive read ahead): Selects the read policy.\n";
constexpr const char* kCachePolicyLine = "        Cached, Direct: Selects the cache policy.\n";
constexpr const char* kBadBbuLine =
    "        CachedBadBBU|NoCachedBadBBU: Specifies whether to use write cache when the BBU is bad.\n";
// Has no newline, because kSizeOrder and kSizeFreeSpace continue the same output line. The three
// go together in that order; without the last one, the next option would run on directly behind
// this text.
constexpr const char* kSizeStripe =
    "        szXXXXXXXX: Specifies the size of the virtual disk in MB, where XXXXXXXX is a decimal number. The actual size may be smaller, because the block count is aligned to the stripe size.";
// Differs from kSizeStripe in one word, strip for stripe, and is used by CfgAllFreeDrv alone.
// Other changes to the size description belong in both.
constexpr const char* kSizeStrip =
    "        szXXXXXXXX: Specifies the size of the virtual disk in MB, where XXXXXXXX is a decimal number. The actual size may be smaller, because the block count is aligned to the strip size.";
// Begins with a space since it follows the size sentence on the same line. As an example of the
// rule it states, -sz600 -sz500 on an array with 1000 MB left creates the first disk, and the
// remaining 400 MB are too few for the second.
constexpr const char* kSizeOrder =
    " If multiple sizes are specified, the virtual disks are configured in the order given; a virtual disk fails when the remaining space of the array is too small.";
// Supplies the newline that ends the size paragraph, so it has to come last of the three size
// pieces.
constexpr const char* kSizeFreeSpace = " This option also works on the free space of an existing array.\n";
// The values are the powers of two from 8 to 1024; a size such as 48 is not among them.
constexpr const char* kStripSizeLine =
    "        strpszM: Specifies the strip size; the values are 8, 16, 32, 64, 128, 256, 512 or 1024 kilobytes.\n";
constexpr const char* kAfterLdLine =
    "        AfterLdX: Optional. By default the first free slot is used; this option is valid only on an array that is already in use.\n";
// Concerns consent when a disk is created. The Force of the clearing and deleting commands means
// something else and is described by kClearForceLine.
constexpr const char* kForceLine =
    "        Force: Creates the virtual disk in the cases where the consent of the user would otherwise be asked.\n";
constexpr const char* kCacheLine = "        [-Cache]: The virtual disk is cached by the cache pool.\n";
constexpr const char* kEnblPiLine = "        [-enblPI]: Creates a PI-enabled configuration.\n";
// Always placed next to kEncryptionOemTwo, this one wrapped in otherOem and that one in oemTwo, so
// each edition shows a single encryption line. Using one without the other would leave some ids
// with no description of the option.
constexpr const char* kEncryptionOther =
    "        FDE|CtrlBased: Enables FDE or controller-based encryption on the virtual disk, if the controller supports security.\n";
constexpr const char* kEncryptionOemTwo =
    "        Secure: Enables FDE-based encryption on the virtual disk.\n";
// Printed for every OEM id, because the power saving options appear in the syntax tails of both
// editions.
constexpr const char* kPowerSavingLine =
    "        -Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching: Specifies the level of power saving, if the controller supports power saving.\n";
// Used by CfgClr and CfgLdDel. Dirty cache lines hold writes that have not reached the drives yet,
// so forcing the command can lose that data.
constexpr const char* kClearForceLine =
    "        [-Force]: If Specified the Configuration will be cleared even if there are some dirty Cache Lines.\n";

// The syntax line is built from two pieces: the common start has no newline, and the OEM tail that
// follows adds the last options and ends the line. For id 2 the tail begins with Secure, for the
// others with FDE|CtrlBased. Exactly one tail must apply to each id, or the line would be left
// open or doubled. The Hsp description is split in the same way, its second piece bringing the
// newline. The %s takes the program name.
const UsagePiece kCfgLdAdd[] = {
    "\n        \tCfgLdAdd\n",
    "        \t--------\n\n",
    "Syntax: %s -CfgLdAdd -rX[E0:S0,E1:S1,...] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU] [-szXXX [-szYYY ...]] [-strpszM] [-Hsp[E0:S0,...]] [-AfterLdX] ",
    otherOem(
        "| [FDE|CtrlBased] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] [-Force] -aN\n"),
    oemTwo(
        "| Secure  [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] [-Force]  -aN\n"),
    kDescriptionHeading,
    "        Command adds a RAID level 0, 1, 5, or 6 to a specified adapter. Even if no configuration is present, you have the option to write the configuration to the adapter.\n",
    kParametersLine,
    kRaidDrivesLine,
    kWritePolicyLine,
    kReadPolicyLine1,
    kReadPolicyLine2,
    kCachePolicyLine,
    kBadBbuLine,
    kSizeStripe,
    kSizeOrder,
    kSizeFreeSpace,
    kStripSizeLine,
    "        Hsp[E5:S5,...]: Creates hot spares dedicated to the new virtual disk; global hot spares are not created by this option, use the PdHsp command for them.",
    " This option also works on free space.\n",
    kAfterLdLine,
    kForceLine,
    kCacheLine,
    kEnblPiLine,
    otherOem(kEncryptionOther),
    oemTwo(kEncryptionOemTwo),
    kPowerSavingLine,
    kConventionHeading,
    kAdapterBlock2,
};

// Contains no OEM pieces, so the text is the same for every id. The -assign option ties virtual
// disks to the new cache at creation; for a Quickstack that already exists, the Quickstack command
// does that.
const UsagePiece kCfgQuickstackAdd[] = {
    "\n\t\t\tCfgQuickstackAdd\n",
    "\t\t\t-----------\n\n",
    "Syntax: %s -CfgQuickstackAdd [-rX] -Physdrv[E0:S0,...] {-Name LdNamestring} [WT|WB|ForcedWB] [-assign -LX|L0,2,5..|LALL] -aN|-a0,1,2|-aALL \n",
    "\nDescription: This command is used to create Quickstack which can be used as secondary cache \n",
    kParametersLine,
    "        Rx: Specifies the RAID level of the Quickstack.\n",
    "        Physdrv[E0:S0,...]: Specifies the physical drives of the Quickstack.\n",
    "        WT|WB|ForcedWB: Selects the write policy.\n",
    "        [-assign -LX|L0,2,5..|LALL]: Specifies the virtual disks to be cached.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// No drive list is needed because the command takes every unconfigured good drive and makes one
// virtual disk from each: four such drives give four RAID 0 disks. The syntax line is finished by
// an OEM tail, as in kCfgLdAdd.
const UsagePiece kCfgEachDskRaid0[] = {
    "\n        \tCfgEachDskRaid0\n",
    "        \t---------------\n\n",
    "Syntax: %s -CfgEachDskRaid0 [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU] [-strpszM] ",
    otherOem(
        "[FDE|CtrlBased] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] -aN|-a0,1,2|-aALL\n"),
    oemTwo("Secure [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-Cache] [-enblPI] -aN\n"),
    kDescriptionHeading,
    "        Configures each unconfigured good physical drive as a RAID 0 virtual disk.\n",
    kCacheLine,
    kEnblPiLine,
    kConventionHeading,
    kAdapterBlock2,
};

// Names no virtual disks because the whole configuration of the adapter goes; CfgLdDel is the
// command for removing single ones.
const UsagePiece kCfgClr[] = {
    "\n        \tCfgClr\n",
    "        \t------\n\n",
    "Syntax: %s -CfgClr [-Force] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Clears the configuration of the selected adapter(s).\n",
    kClearForceLine,
    kConventionHeading,
    kAdapterBlock2,
};

const UsagePiece kCfgDsply[] = {
    "\n        \tCfgDsply\n",
    "        \t--------\n\n",
    "Syntax: %s -CfgDsply -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the configuration of the selected adapter(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Covers the Quickstack volumes only; the general configuration has its own command and text,
// CfgDsply.
const UsagePiece kCfgQuickstackDsply[] = {
    "\n        \tCfgQuickstackDsply\n",
    "        \t--------\n\n",
    "Syntax: %s -CfgQuickstackDsply -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the Quickstack configuration of the selected adapter(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Takes kClearForceLine from CfgClr, so any rewording of that line has to make sense for deleting
// single disks as well as for clearing everything.
const UsagePiece kCfgLdDel[] = {
    "\n        \tCfgLdDel\n",
    "        \t--------\n\n",
    "Syntax: %s -CfgLdDel -LX|-L0,2,5...|-LALL [-Force] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Deletes the specified virtual disk(s).\n",
    "        Several or all virtual disks can be deleted at once.\n",
    kClearForceLine,
    kConventionHeading,
    kAdapterBlock2,
};

// Parallel to CfgLdDel, but the syntax offers no -Force, and so kClearForceLine is left out.
const UsagePiece kCfgQuickstackDel[] = {
    "\n        \tCfgQuickstackDel\n",
    "        \t--------\n\n",
    "Syntax: %s -CfgQuickstackDel -LX|-L0,2,5...|-LALL -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Deletes the specified Quickstack volume(s).\n",
    "        Several or all Quickstack volumes can be deleted at once.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The spelling printed here need not match the help table, which holds CFGFREESPACEINFO: the
// user's word is upper-cased before the comparison. The description follows the nesting of the
// report, from disk groups to their spans to the free slots in each span.
const UsagePiece kCfgFreeSpaceInfo[] = {
    "\n        \tCfgFreeSpaceinfo\n",
    "        \t----------------\n\n",
    "Syntax: %s -CfgFreeSpaceinfo -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the free space available for configuration: the number of disk groups, the spans of each disk group, the free space slots of each span, and the start block and size (in blocks and in MB) of each slot.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Ends the RAID 10, 50 and 60 syntax lines for the ids other than 2. The id 2 tails are written
// out at each of the three places, so a new option means one edit here and three there.
constexpr const char* kSpanTailOther =
    "[FDE|CtrlBased] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] [-Force]  -aN\n";

// Each of the three syntax lines consists of an open start, with its own %s for the program name,
// and a pair of OEM tails directly behind it. Keep each start and its pair together: moving one
// would join the options to the wrong RAID level. The smallest valid command names -Array0 and
// -Array1 with equal drive counts. For RAID 50, two arrays of three drives use six drives and give
// the capacity of four, as each array spends one on parity.
const UsagePiece kCfgSpanAdd[] = {
    "\n        \tCfgSpanAdd\n",
    "        \t----------\n\n",
    "Syntax: %s -CfgSpanAdd -r10 -Array0[E0:S0,E1:S1] -Array1[E0:S0,E1:S1] [-ArrayX[E0:S0,E1:S1] ...] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU][-strpszM][-szXXX[-szYYY ...]][-AfterLdX]| ",
    otherOem(kSpanTailOther),
    oemTwo(
        "[Secure] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] [-Force]  -aN\n"),
    "Syntax: %s -CfgSpanAdd -r50 -Array0[E0:S0,E1:S1,E2:S2,...] -Array1[E0:S0,E1:S1,E2:S2,...] [-ArrayX[E0:S0,E1:S1,E2:S2,...] ...] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU][-strpszM][-szXXX[-szYYY ...]][-AfterLdX] ",
    otherOem(kSpanTailOther),
    oemTwo(
        "[Secure] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [enblPI] [-Force]  -aN\n"),
    "Syntax: %s -CfgSpanAdd -r60 -Array0[E0:S0,E1:S1,E2:S2,E3,S3...] -Array1[E0:S0,E1:S1,E2:S2,E3,S3...] [-ArrayX[E0:S0,E1:S1,E2:S2,...] ...] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU][-strpszM][-szXXX[-szYYY ...]][-AfterLdX] ",
    otherOem(kSpanTailOther),
    oemTwo(
        "[Secure] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [enblPI] [-Force]  -aN\n"),
    kDescriptionHeading,
    "        Command creates a RAID level 10, 50, or 60 (spanned) configuration from the specified arrays. Even if no configuration is present, you must use this option to write the configuration to the adapter.\n",
    kParametersLine,
    "        Rx: Spcecifies the RAID Level.\n",
    "        ArrayX[E0:S0,...]: Specifies an array and the physical drives that belong to it.\n",
    kWritePolicyLine,
    kReadPolicyLine1,
    kReadPolicyLine2,
    kCachePolicyLine,
    kBadBbuLine,
    kSizeStripe,
    kSizeOrder,
    kSizeFreeSpace,
    kStripSizeLine,
    kAfterLdLine,
    kForceLine,
    otherOem(kEncryptionOther),
    oemTwo(kEncryptionOemTwo),
    kPowerSavingLine,
    kEnblPiLine,
    kConventionHeading,
    kAdapterBlock2,
    "        Note: \n",
    "        -\tMultiple arrays are specified using the -ArrayX[E0:S0,...] option, Where X starts from 0.\n",
    "        -\tAll of the arrays must have the same number of physical drives.\n",
    "        -\tAt least two arrays must be provided. The order of options {WT |WB} {NORA | RA | ADRA} {Direct | Cached} is flexible.\n",
    "        -\tCommand exits and does not create a configuration if the size(-szXXXXXXXX) or the AfterLd option is specified but the controller does not support slicing in the spanned arrays.\n",
};

// Needs no drive list, as the command uses all the unconfigured drives. It takes
// kReadPolicyOneLine and kSizeStrip where CfgLdAdd and CfgSpanAdd use the sibling constants, so an
// edit to those does not reach this text. The deeper tab marks the values that belong to HspType;
// with no type given, the hot spares are global.
const UsagePiece kCfgAllFreeDrv[] = {
    "\n        \tCfgAllFreeDrv\n",
    "        \t-------------\n\n",
    "Syntax: %s -CfgAllFreeDrv -rX [-SATAOnly] [-SpanCount XXX] [WT|WB] [NORA|RA|ADRA] [Direct|Cached] [CachedBadBBU|NoCachedBadBBU] [-strpszM] [-HspCount XX [-HspType -Dedicated|-EnclAffinity|-nonRevertible]] | ",
    otherOem(
        "[FDE|CtrlBased] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] -aN\n"),
    oemTwo("[Secure] [-Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching] [-enblPI] -aN\n"),
    kDescriptionHeading,
    "        Adds all the unconfigured physical drives to RAID level 0, 1, 5, or 6 configuration to a specified adapter. Even if no configuration is present, you have the option to write the configuration to the adapter.\n",
    kParametersLine,
    kRaidDrivesLine,
    kWritePolicyLine,
    kReadPolicyOneLine,
    kCachePolicyLine,
    kBadBbuLine,
    kSizeStrip,
    kSizeOrder,
    kSizeFreeSpace,
    kStripSizeLine,
    "        HspType: If HspType is not mentioned it will be a global Hot Spare.\n",
    "        \tDedicated: The hot spares are dedicated to the new virtual disk.\n",
    "        \tEnclAffinity: The hot spares are associated with an enclosure.\n",
    kAfterLdLine,
    otherOem(kEncryptionOther),
    oemTwo(kEncryptionOemTwo),
    kPowerSavingLine,
    kEnblPiLine,
    kConventionHeading,
    kAdapterBlock2,
};

// The one text here that closes with kAdapterLine instead of kAdapterBlock2. Its syntax accepts a
// single adapter, -aN, and writes that adapter's configuration to one file.
const UsagePiece kCfgSave[] = {
    "\n        \tCfgSave\n",
    "        \t-------\n\n",
    "Syntax: %s -CfgSave -f filename -aN  \n",
    kDescriptionHeading,
    "        Saves the configuration of the selected adapter to the given file.\n",
    kConventionHeading,
    kAdapterLine,
};

// The last note states the condition that matters most to users: the file identifies drives by
// device ID. If the saved array used IDs 4 and 5 and the drive at 5 now answers as 9, the restore
// fails. The notes come after the adapter block, so they end the text.
const UsagePiece kCfgRestore[] = {
    "\n        \tCfgRestore\n",
    "        \t----------\n\n",
    "Syntax: %s -CfgRestore -f filename -aN\n",
    kDescriptionHeading,
    "        Reads the configuration from the given file and loads it onto the selected adapter. TorvaCLI stores and restores all readable and writable adapter properties, all readable and writable virtual disk properties, and the RAID configuration including the hot spares.\n",
    kConventionHeading,
    kAdapterBlock2,
    "        Note:\n",
    "        - TorvaCLI does not validate the setup when restoring the RAID configuration.\n",
    "        - CfgSave option stores the configuration data and adapter properties in the file. Configuration data has only the device ID and sequence number information of the physical drives used in the configuration. The CfgRestore option will fail if the same device IDs of the physical drives are not present.\n",
};

// Whole syntax lines are doubled here, not just tails, because the option that differs,
// SecurityKey or Passphrase, stands in the middle of the line. Of the ten syntax pieces each id
// prints five, so a new subcommand needs a line in both sets. The hint on multiple keys works the
// other way round: its OEM pieces stop in mid-sentence, and the common piece after them completes
// it, so that piece has to follow directly.
const UsagePiece kCfgForeign[] = {
    "\n        \tCfgForeign\n",
    "        \t----------\n\n",
    otherOem("Syntax: %s -CfgForeign -Scan | [-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL\n"),
    otherOem("Syntax: %s -CfgForeign -Dsply [x] | [-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    otherOem("Syntax: %s -CfgForeign -Preview [x] | [-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    otherOem("Syntax: %s -CfgForeign -Import [x] | [-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    otherOem("Syntax: %s -CfgForeign -Clear [x]|[-SecurityKey sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    oemTwo("Syntax: %s -CfgForeign -Scan | [-Passphrase sssssssssss] -aN|-a0,1,2|-aALL\n"),
    oemTwo("Syntax: %s -CfgForeign -Dsply [x] | [-Passphrase sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    oemTwo("Syntax: %s -CfgForeign -Preview [x] | [-Passphrase sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    oemTwo("Syntax: %s -CfgForeign -Import [x] | [-Passphrase sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    oemTwo("Syntax: %s -CfgForeign -Clear [x]|[-Passphrase sssssssssss] -aN|-a0,1,2|-aALL    \n"),
    kDescriptionHeading,
    "        Manages the foreign configurations.\n",
    kParametersLine,
    "        Scan: Scans for foreign configurations.\n",
    "        Preview: Previews the foreign configuration; the foreign configuration id is optional.\n",
    "        Dsply: Displays the foreign configuration.\n",
    "        Import: Imports the foreign configuration; the foreign configuration id is optional.\n",
    "        Clear [FID]: Clears the foreign configuration; the foreign configuration id is optional.\n",
    "         X: index of foreign configurations. It is Optional, all by default.\n",
    otherOem("        SecurityKey: Security Key needs to be given if the foreign drive is locked. \n"),
    otherOem("        If multiple keys are required to unlock all the PDs then this command needs to be \n"),
    oemTwo("        Passphrase: Passphrase needs to be given if the foreign drive is locked. \n"),
    oemTwo(
        "        If multiple Passphrase are required to unlock all the PDs then this command needs to be \n"),
    "        executed multiple times passing different security keys.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Preserved cache is data still held by the controller for virtual disks it could not write to.
// The list shows which disk numbers can be passed to DiscardPreservedCache.
const UsagePiece kGetPreservedCacheList[] = {
    "\n        \tGetPreservedCacheList    \n",
    "        \t---------------------\n\n",
    "Syntax: %s -GetPreservedCacheList -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Displays the virtual disks that have pinned (preserved) cache.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Discarding is final: the writes held in the cache are lost, and virtual drives that are Offline
// are deleted along with it. The explanation of -force therefore has to stay in the text whenever
// the syntax line is changed.
const UsagePiece kDiscardPreservedCache[] = {
    "\n        \tDiscardPreservedCache    \n",
    "        \t---------------------\n\n",
    "Syntax: %s -DiscardPreservedCache -Lx|-L0,1,2|-Lall -force -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Discards the pinned (preserved) cache of the virtual disk(s).\n",
    kConventionHeading,
    "          -force         force option must be specified in the command when preserved cache associated with Offline virtual drives must be discarded.",
    "          Offline virtual drives will be deleted on discarding the preserved cache associated with them.\n",
    kAdapterBlock2,
};

// Changes only which virtual disks the pool caches. Creating and deleting the Quickstack itself
// are covered by CfgQuickstackAdd and CfgQuickstackDel.
const UsagePiece kQuickstack[] = {
    "\n        \tQuickstack\n",
    "               ----------\n\n",
    "Syntax: %s -Quickstack -assign|-remove -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Assigns virtual disks to the Quickstack pool or removes them from it.\n",
    kConventionHeading,
    kAdapterBlock2,
};

}  // namespace

// The printers below all have this form, so that their addresses fit UsagePrinterFn in the help
// table. The array is passed by name with neither a count nor an end marker; its length has to
// come from the array type, so do not pass it on through a plain pointer.
void printCfgLdAddUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgLdAdd, oemId, programName);
}
void printCfgQuickstackAddUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgQuickstackAdd, oemId, programName);
}
// Reached through the word CFGEACHDSKRAID0. The OEM id decides which of the two syntax tails is
// printed.
void printCfgEachDskRaid0Usage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgEachDskRaid0, oemId, programName);
}
void printCfgClrUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgClr, oemId, programName);
}
void printCfgDsplyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgDsply, oemId, programName);
}
void printCfgQuickstackDsplyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgQuickstackDsply, oemId, programName);
}
// The output does not depend on oemId, as the array holds common pieces only; the parameter is
// there to keep the signature the table expects.
void printCfgLdDelUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgLdDel, oemId, programName);
}
void printCfgQuickstackDelUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgQuickstackDel, oemId, programName);
}
void printCfgFreeSpaceInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgFreeSpaceInfo, oemId, programName);
}
// With id 2 the three syntax lines end in their Secure tails; with any other id, kSpanTailOther is
// printed three times, once for each RAID level.
void printCfgSpanAddUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgSpanAdd, oemId, programName);
}
void printCfgAllFreeDrvUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgAllFreeDrv, oemId, programName);
}
void printCfgSaveUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgSave, oemId, programName);
}
void printCfgRestoreUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgRestore, oemId, programName);
}
// The OEM id matters most here: it selects the five syntax lines as well as the wording of the key
// description.
void printCfgForeignUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCfgForeign, oemId, programName);
}
void printGetPreservedCacheListUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kGetPreservedCacheList, oemId, programName);
}
// Found under DISCARDPRESERVEDCACHE, the word without the Cfg prefix, as with
// GETPRESERVEDCACHELIST above.
void printDiscardPreservedCacheUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kDiscardPreservedCache, oemId, programName);
}
// Serves the word QUICKSTACK alone. Help words must match in full, so CFGQUICKSTACKADD and the
// other longer words lead to their own printers.
void printQuickstackUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kQuickstack, oemId, programName);
}
