// Usage texts of the virtual-drive commands and of the snapshot sub-commands.
#include "help/UsagePiece.h"
#include "help/UsagePrinters.h"

namespace {

// The two expansion texts share these three drive-selection lines, so a change of wording here
// shows in both. Their explanations start at column 23, and a line added to the group needs
// padding to the same column to stay aligned.
constexpr const char* kLdLineN =
    "          -lN         N specifies the virtual/logical drive number for the command.\n";
// Five spaces follow the option here and nine follow -lN above, because the longer option must
// reach the same column: 10 + 7 + 5 and 10 + 3 + 9 both put 22 characters before the explanation.
constexpr const char* kLdLine012 =
    "          -l0,1,2     Specifies the command is for virtual/logical drive number 0, 1, and 2. More than one virtual/logical driver number can be selected.\n";
constexpr const char* kLdLineAll =
    "          -lALL       Specifies the command is for all virtual/logical drive.\n";
// The power-policy text and the snapshot clean text share this line, so its wording has to suit
// both. It is padded like the -l lines above, with the explanation at column 23.
constexpr const char* kRepositoryLdLine =
    "          -Lx         x specifies the LD number for the command and the LD has to be a repository.\n";

// The order of the sections repeats through the tables: title, underline, syntax, description,
// parameters where there are some, then conventions. The literal pieces carry their own newlines,
// so the blank line under the title comes from the second newline of the underline piece. Each
// table holds a single %s, in its syntax line, as the place for the program name.
const UsagePiece kLdInfo[] = {
    "\n        \tLDInfo\n",
    "        \t------\n\n",
    "Syntax: %s -LDInfo -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays information about the virtual disk(s): name, RAID level and qualifier, size in MB, state, strip size, number of drives, span depth, cache and access policies, and the progress of any running initialization, background initialization, consistency check or reconstruction.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Companion of the LDExpansion text below: the available size shown by this command is the amount
// that the other command's percentage applies to, so the two descriptions have to stay in step.
const UsagePiece kGetLdExpansionInfo[] = {
    "\n        \tgetLdExpansionInfo\n",
    "        \t------\n\n",
    "Syntax: %s -getLdExpansionInfo -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Displays how much the VD can be expanded: the size available within its array and the size available on the disks of the array.\n",
    kConventionHeading,
    kLdLineN,
    kLdLine012,
    kLdLineAll,
    kAdapterBlock2,
};

// N in -pN is a share of the available space, not of the drive's present size: with 200 MB
// available, -p50 expands the drive by 100 MB, however large it already is. With -dontExpandArray
// the free size on the disks of the array is left out of the expansion.
const UsagePiece kLdExpansion[] = {
    "\n        \tLDExpansion\n",
    "        \t------\n\n",
    "Syntax: %s -LdExpansion -pN [-dontExpandArray] -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Expands the VD by N percent of the available space, as reported by getLdExpansionInfo.\n",
    "        -dontExpandArray: The array is not expanded onto the free size of its disks.\n",
    kConventionHeading,
    kLdLineN,
    kLdLine012,
    kLdLineAll,
    kAdapterBlock2,
};

// The bars in the syntax line separate alternatives, and the parameter lines regroup them by the
// policy they change: write, read, cache, behaviour with a bad BBU, access, and disk cache. A
// value added to the syntax line belongs in the matching group as well.
const UsagePiece kLdSetProp[] = {
    "\n        \tLDSetProp \n",
    "        \t---------\n\n",
    "Syntax: %s -LDSetProp  {-Name LdNamestring} | -RW|RO|Blocked|RemoveBlocked | WT|WB|RA|NORA|ADRA | DsblPI | Cached|Direct | -EnDskCache|DisDskCache | CachedBadBBU|NoCachedBadBBU -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Changes the properties of the virtual disk(s).\n",
    kParametersLine,
    "        WT (Write through), WB (Write back): Selects the write policy.\n",
    "        NORA (No read ahead), RA (Read ahead), ADRA (Adaptive read ahead): Selects the read policy.\n",
    "        Cached, Direct: Selects the cache policy.\n",
    "        CachedBadBBU|NoCachedBadBBU: Specifies whether to use write cache when the BBU is bad.\n",
    "        RW, -RO, Blocked: Selects the access policy.\n",
    "        EnDskCache: Enables the disk cache.\n",
    "        DisDskCache: Disables the disk cache.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The syntax takes two pieces here; the second starts with spaces so that the adapter options
// continue under the first line, and the two must stay adjacent. WT, WB, NORA, RA and ADRA explain
// the values displayed for the cache policy. They are not options of this command, which is why
// the syntax line does not list them.
const UsagePiece kLdGetProp[] = {
    "\n        \tLDGetProp \n",
    "        \t---------\n\n",
    "Syntax: %s -LDGetProp  -Cache | -Access | -Name | -DskCache | -PSPolicy | Consistency  -Lx|-L0,1,2|-LALL  \n",
    "                -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the cache and access policies of the virtual disk(s).\n",
    kParametersLine,
    "        Cache: Displays the cache policy.\n",
    "        WT (Write through), WB (Write back): Write policy.\n",
    "        NORA (No read ahead), RA (Read ahead), ADRA (Adaptive read ahead): Read policy.\n",
    "        Access: Displays the access policy.\n",
    "        DskCache: Displays the physical disk cache policy.\n",
    "        PSPolicy: Displays the default and the current power savings policy.\n",
    kConventionHeading,
    "        Consistency: Displays LD Consistency State .\n",
    kAdapterBlock2,
};

// The braces tie -full to -Start, so it has no meaning beside -Abort or the progress options.
// Without -full only the first and last 8 MB are initialized, 16 MB in total on a large disk; with
// it the entire disk is written. ShowProg reports once, while ProgDsply keeps displaying until an
// initialization completes or a key is pressed.
const UsagePiece kLdInit[] = {
    "\n        \tLDInit\n",
    "        \t------\n\n",
    "Syntax: %s -LDInit {-Start [-full]}|-Abort|-ShowProg|-ProgDsply -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Initializes the virtual disk(s).\n",
    kParametersLine,
    "        Start: Starts the initialization (writing 0s) on the virtual disk(s) and displays the progress (this is optional). The fast initialization option initializes the first and last 8 Mbyte areas on the virtual disk. The full option allows you to initialize the entire virtual disk. \n",
    "        Abort: Aborts an ongoing initialization.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining.\n",
    "        ProgDsply: Displays the progress until one initialization completes or a key is pressed.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Unlike an initialization, a consistency check can be suspended and resumed, hence the two extra
// alternatives in the syntax. ProgDsply ends when one check completes: started for -L0,1,2, the
// display may stop while two of the checks are still running. -force stands inside the -Start
// braces and goes with that option alone.
const UsagePiece kLdCc[] = {
    "\n        \tLDCC\n",
    "        \t----\n\n",
    "Syntax: %s -LDCC {-Start [-force]}|-Abort|-Suspend|-Resume|-ShowProg|-ProgDsply -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Runs a consistency check on the virtual disk(s).\n",
    kParametersLine,
    "        Start: Starts a consistency check and optionally displays the progress and the time remaining.\n",
    "        Suspend: Suspends an ongoing consistency check.\n",
    "        Resume: Resumes a suspended consistency check.\n",
    "        Abort: Aborts an ongoing consistency check.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining.\n",
    "        ProgDsply: Displays the progress until one consistency check completes or a key is pressed.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// There is no -Start here: the user enables or disables background initialization and can then
// suspend, resume or abort one that is under way. ProgDsply also differs from its namesake in the
// LDInit and LDCC texts, as it loops until all the initializations complete, not just one. Keep
// that difference when wording is copied between the tables.
const UsagePiece kLdBi[] = {
    "\n        \tLDBI\n",
    "        \t----\n\n",
    "Syntax: %s -LDBI -Enbl|-Dsbl|-getSetting|-Abort|-Suspend|-Resume|-ShowProg|-ProgDsply -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Manages the background initialization of the virtual disk(s).\n",
    kParametersLine,
    "        Enbl, Dsbl: Enables or disables the background initialization.\n",
    "        Suspend: Suspends an ongoing background initialization.\n",
    "        Resume: Resumes a suspended background initialization.\n",
    "        ProgDsply: Displays the progress in a loop until all background initializations complete or a key is pressed.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining.\n",
    "        GetSetting: Displays whether background initialization is Enabled or Disabled.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The syntax accepts one -Lx and one -aN, without the lists or ALL forms of the neighbouring
// commands, because a reconstruction is managed for a single disk on a single adapter. -rX is
// required with -Start, while -Add and -Rmv are optional and exclude each other. The drive list
// block closes the table because -Physdrv takes enclosure and slot pairs, which the other texts in
// this group do not need.
const UsagePiece kLdRecon[] = {
    "\n        \tLDRecon\n",
    "        \t-------\n\n",
    "Syntax: %s -LDRecon {-Start -rX [{-Add | -Rmv} -Physdrv[E0:S0,...]]}|-ShowProg|-ProgDsply -Lx -aN\n",
    kDescriptionHeading,
    "        Manages the reconstruction of a virtual disk on a single adapter.\n",
    kParametersLine,
    "        Start: Reconstructs the virtual disk to a new RAID level.\n",
    "        -\tAdd: Adds the listed physical drives to the virtual disk and starts a reconstruction.\n",
    "        -\tRmv: Removes one physical drive from the virtual disk and starts a reconstruction.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining.\n",
    "        R0|-R1|-R5: Changes the RAID level of the virtual disk when you start reconstruction. You may need to add or remove a physical drive to make this possible. \n",
    "        ProgDsply: Displays the progress until one reconstruction completes or a key is pressed.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

// No virtual-drive option appears in the syntax, so the adapter selection alone decides what is
// listed, and the convention section needs nothing but the adapter block.
const UsagePiece kLdPdInfo[] = {
    "\n        \tLdPdInfo\n",
    "        \t--------\n\n",
    "Syntax: %s -LdPdInfo -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the virtual disks and physical drives: the number of virtual disks, their RAID levels, and the raw, coerced and uncoerced sizes and the SAS addresses of the physical drives.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The count is both displayed and returned, so the description has to mention both: a caller may
// rely on the returned number without reading the output. As in LdPdInfo, the selection is by
// adapter only.
const UsagePiece kLdGetNum[] = {
    "\n        \tLDGetNum\n",
    "        \t--------\n\n",
    "Syntax: %s -LDGetNum -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the number of virtual disks on the selected adapter(s) and returns that number.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// This clears the same kind of entries that GetBbtEntries displays, so a user who wants to keep a
// list has to run that command first.
const UsagePiece kLdBbmClr[] = {
    "\n        \tLDBBMClr\n",
    "        \t--------\n\n",
    "Syntax: %s -LDBBMClr -Lx|-L0,1,2,...|-Lall -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Clears the bad block table entries of the logical drive(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The effect reaches further than the selection: the whole drive group is secured. If virtual
// drives 0 and 1 share a group, -L0 secures both, and the description has to keep saying so.
const UsagePiece kLdMakeSecure[] = {
    "\n        \tLDMakeSecure\n",
    "        \t------\n\n",
    "Syntax: %s -LDMakeSecure -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Secures all the virtual drives of the drive group.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// Display only; joining a drive with its mirror is the job of LDJoinMirror, whose text follows.
const UsagePiece kLdViewMirror[] = {
    "\n        \tLDViewMirror\n",
    "        \t------\n\n",
    "Syntax: %s -LDViewMirror -Lx|-L0,1,2|-LALL -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the mirror associated with the VD.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The value after -DataSrc sets the direction of the copy, and a mix-up overwrites the wrong side:
// 0 copies from the virtual drive to the drives, 1 copies from the drives to the virtual drive.
// -force matters for the second direction, where the command otherwise warns about data corruption
// and quits.
const UsagePiece kLdJoinMirror[] = {
    "\n        \tLDJoinMirror\n",
    "        \t------\n\n",
    "Syntax: %s -LDJoinMirror -DataSrc <val>[-force] -Lx|-L0,1,2,...|-Lall -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Joins the VD with its mirror.\n",
    kConventionHeading,
    "          -DataSrc <val>        if the val is 0, then data will be copied from existing VD to drives.if the val is 1 then data will be copied from drives to VD\n",
    "          -force        This option will force the copying of data from drives to VD otherwise the CLI will give a warning that copying data from drives to VD will result in data corruption and quit.\n",
    kAdapterBlock2,
};

// The syntax is split after the five power levels, of which one is chosen, and the indented second
// piece carries the drive and adapter options. Both pieces have to stay together and in this order
// to read as one command.
const UsagePiece kLdSetPowerPolicy[] = {
    "\n            LdSetPowerPolicy   \n",
    "          ----------------\n\n",
    "Syntax: %s -LDSetPowerPolicy -Default| -Automatic| -None| -Maximum| -MaximumWithoutCaching\n",
    "        -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Sets the power saving level of the virtual disk(s).\n",
    kConventionHeading,
    kRepositoryLdLine,
    kAdapterBlock2,
};

// The display counterpart of LDBBMClr: it takes the same drive and adapter selection but leaves
// the entries in place.
const UsagePiece kGetBbtEntries[] = {
    "\n        \tGetBbtEntries\n",
    "        \t------\n\n",
    "Syntax: %s -GetBbtEntries -Lx|-L0,1,2|-Lall -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the bad block entries of the virtual disk(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

// ---- snapshot sub-commands ----------------------------------------------------

// Option lines of the snapshot texts whose explanations start at column 33.
constexpr const char* kSnapLdN =
    "          -LN                   N specifies the Source LD number for the command.\n";
// The three adapter lines repeat the content of an adapter selection at this wider column, so that
// they line up with long options such as -snapshotName name. TakeSnapshot and SetProp both end
// with them.
constexpr const char* kSnapAdapterN =
    "          -aN                   N specifies the adapter number for the command.\n";
constexpr const char* kSnapAdapterList =
    "          -a0,1,2               Specifies the command is for adapters 0, 1, and 2. More than one adapter can be selected.\n";
constexpr const char* kSnapAdapterAll =
    "          -aALL                 Specifies the command is for all adapters.\n";

// The same lines with the explanations at column 44.
constexpr const char* kSnapLx44 =
    "          -Lx                              x specifies the Source LD number for the command.\n";
// A still wider set, needed because -SnapshotTime yyyymmdd hh:mm:ss is 31 characters long: with 10
// characters of indent and two spaces after it, 43 characters precede the explanation. The texts
// for deleting a snapshot, creating a view and snapshot information use it.
constexpr const char* kSnapAdapterN44 =
    "          -aN                              N specifies the adapter number for the command.\n";
constexpr const char* kSnapAdapterList44 =
    "          -a0,1,2                          Specifies the command is for adapters 0, 1, and 2. More than one adapter can be selected.\n";
constexpr const char* kSnapAdapterAll44 =
    "          -aALL                            Specifies the command is for all adapters.\n";

// Two drives are involved and must not be confused: -Lx names the source whose snapshots are
// taken, while the number after SnapshotRepositoryLD names the drive that stores them. XXX is
// written directly after sz and counts megabytes, so -sz1024 asks for 1024 MB. The two Auto
// options are optional and can be changed later with -SetProp.
const UsagePiece kSnapshotEnbl[] = {
    "\n        \tSnapshot Enbl    \n",
    "        \t----------------\n\n",
    "Syntax: %s -Snapshot -Enbl -szXXX SnapshotRepositoryLD N [-AutoSnapshot] [AutoDeleteOldestSnapshot] -Lx -aN|-a0,1,2|-aALL   \n\n",
    kDescriptionHeading,
    "        Enables the snapshot feature on the source VD, with the given\n",
    "        snapshot repository VD as its target.\n",
    kConventionHeading,
    "           szXXX      Specifies the size in MB on for the virtual disk,\n",
    "           where XXX is a decimal number of Mbytes.\n",
    "           SnapshotRepositoryLD N Specifies the repository LD number.\n",
    "          -AutoSnapshot     Optional parameter, if specified, enables the AutoSnapshot for the source VD.\n",
    "          -AutoDeleteOldestSnapshot  Optional parameter, if specified, enables the AutoDeletOldestSnapshot for the source VD.\n",
    "          -Lx         x specifies the Source LD number for the command.\n",
    kAdapterBlock2,
};

// The -Lx line is written out here because it names the drive that loses the feature. The shared
// repository line would be wrong, as this command takes the source drive and not the repository.
const UsagePiece kSnapshotDsbl[] = {
    "\n        \tSnapshot Dsbl    \n",
    "        \t--------------\n\n",
    "Syntax: %s -Snapshot -Dsbl -Lx -aN|-a0,1,2|-aALL   \n",
    kDescriptionHeading,
    "        Disables the snapshot feature on the source VD.\n",
    kConventionHeading,
    "          -Lx         x specifies the Source LD number, on which the snapshot has to be disabled.\n",
    kAdapterBlock2,
};

// The brackets are nested: view name, access policy and size stand inside the -CreateView group
// and apply only together with it. For example, -CreateView -ViewName v1 -sz512 takes the snapshot
// and adds a view of 512 MB named v1, whereas leaving out -CreateView takes the snapshot alone.
// -L0,1,2 is accepted here, so its line is added between the shared drive and adapter lines.
const UsagePiece kTakeSnapshot[] = {
    "\n        \tTakeSnapshot   \n",
    "        \t--------------\n\n",
    "Syntax: %s -Snapshot -TakeSnapshot [-snapshotName name] [-CreateView [-ViewName view_name] [-RW|RO|Blocked] [-szXXX]] -LN|-L0,1,2 -aN|-a0,1,2|-aALL   \n",
    kDescriptionHeading,
    "        Takes a snapshot of the VD(s).\n",
    kConventionHeading,
    "          -snapshotName name    Optional Parameter, if specified, snapshot will be created with this name\n",
    "          -CreateView           Optional Parameter, if specified, view will be created for the snapshot\n",
    "          -ViewName view_name   Optional Parameter, view_name specifies the View name\n",
    "          -RW|RO|Blocked        Optional Parameter, specifies the access policy of the view\n",
    "          -szXXX                Specifies the size of the view in MB where XXX is a decimal number \n",
    kSnapLdN,
    "          -L0,1,2               Specifies the command is for LDs 0, 1, and 2. More than one LD can be selected.\n",
    kSnapAdapterN,
    kSnapAdapterList,
    kSnapAdapterAll,
};

// The braces and the bar allow one property per command, so changing both takes two runs. For
// either property 0 disables and 1 enables. The lines for value 1 begin with 32 spaces in place of
// an option, which puts them under the explanation column of the shared lines.
const UsagePiece kSnapshotSetProp[] = {
    "\n          SnapshotSetprop   \n",
    "          -----------------\n\n",
    "Syntax: %s -Snapshot -SetProp {-AutoSnapshot -val} | {-AutoDeleteOldestSnapshot -val} -Lx -aN|-a0,1,2|-aALL   \n",
    kDescriptionHeading,
    "        Sets the snapshot properties AutoSnapshot and AutoDeleteOldestSnapshot of the source VD.\n",
    kConventionHeading,
    "          -AutoSnapshot -val    if val is 0, then disables AutoSnapshot feature on source VD\n",
    "                                if val is 1, then enables AutoSnapshot feature on source VD\n",
    "          -AutoDeleteOldestSnapshot -val  if val is 0, then disables AutoDeleteOldestSnapshot feature on source VD\n",
    "                                if val is 1, then enables AutoDeleteOldestSnapshot feature on source VD\n",
    kSnapLdN,
    kSnapAdapterN,
    kSnapAdapterList,
    kSnapAdapterAll,
};

// Deletion by time stamp works only for the oldest snapshot: with snapshots taken at 10:00, 11:00
// and 12:00, only the one from 10:00 can be named, and -all is the way to remove the whole set.
// -Force and -Y mean the same, and either also removes a view that belongs to the snapshot. The
// drive lines are spelled out because this syntax uses -LN and a list, which the -Lx line at
// column 44 does not cover.
const UsagePiece kDeleteSnapshot[] = {
    "\n          Delete Snapshot   \n",
    "          -----------------\n\n",
    "Syntax: %s -Snapshot -DeleteSnapshot [SnapshotTime yyyymmdd hh:mm:ss | -all] [-force|-y] -LN| -L0,1,2 -aN|-a0,1,2|-aALL   \n",
    kDescriptionHeading,
    "        Deletes the snapshot; with -Force or -Y its view is deleted too.\n",
    kConventionHeading,
    "          -SnapshotTime yyyymmdd hh:mm:ss  optional parameter, if specified deletes the snapshot with the time stamp that is specified in command line, if it is the oldest PIT\n",
    "          -all                             optional parameter, if specified deletes all the snapshots\n",
    "          -Force                           if specified deletes the snapshot even if it has the view associated with it\n",
    "          -Y                               if specified deletes the snapshot even if it has the view associated with it\n",
    "          -LN                              N specifies the Source LD number for the command.\n",
    "          -L0,1,2                          Specifies the command is for LDs 0, 1, and 2. More than one LD can be selected.\n",
    kSnapAdapterN44,
    kSnapAdapterList44,
    kSnapAdapterAll44,
};

// The time stamp is not in brackets because it identifies the snapshot that the view is built on;
// name, access policy and size may be left out. It consists of two words, date and time, separated
// by a space. For a view made together with a new snapshot, see the -CreateView group of
// TakeSnapshot.
const UsagePiece kCreateView[] = {
    "\n         Creates View   \n",
    "         ---------------\n\n",
    "Syntax: %s -Snapshot -CreateView -SnapshotTime yyyymmdd hh:mm:ss [-viewName NameString] [-RW|RO|Blocked] [-szXXX] -Lx -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Creates a view on the given snapshot.\n",
    kConventionHeading,
    "          -SnapshotTime yyyymmdd hh:mm:ss  Creates the View on the Snapshot with the time stamp yyyymmdd hh:mm:ss\n",
    "          -ViewName NameString             Optional Parameter, specifies the name of the View\n",
    "          -RW|RO|Blocked                   Optional Parameter, specifies the access policy of the view\n",
    "          -szXXX                           Optional Parameter, Specifies the size of the view in MB where XXX is a decimal number \n",
    kSnapLx44,
    kSnapAdapterN44,
    kSnapAdapterList44,
    kSnapAdapterAll44,
};

// Here the time stamp is optional, in contrast to CreateView; when given, it is the stamp of the
// snapshot under the view. The drive and adapter lines are written out because their explanations
// stand further right than the column-44 constants. Two of the lines use tabs, so their alignment
// also depends on the tab stops of the terminal.
const UsagePiece kDeleteView[] = {
    "\n          Deletes View   \n",
    "          ---------------\n\n",
    "Syntax: %s -Snapshot -DeleteView [-SnapshotTime yyyymmdd hh:mm:ss] -Lx -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Deletes the view.\n",
    kConventionHeading,
    "           -SnapshotTime yyyymmdd hh:mm:ss\t   Optional Parameter, if specified deletes the View on the Snapshot with the time stamp yyyymmdd hh:mm:ss\n",
    "          -Lx\t\t                           x specifies the Source LD number for the command.\n",
    "          -aN                                  N specifies the adapter number for the command.\n",
    "          -a0,1,2                              Specifies the command is for adapters 0, 1, and 2. More than one adapter can be selected.\n",
    "          -aALL                                Specifies the command is for all adapters.\n",
};

// The time stamp is required since it chooses the state to return to. -Force and -Y are
// interchangeable, and both skip the warning that otherwise comes before the rollback. The closing
// lines are written out because they sit one column to the left of the shared column-44 set.
const UsagePiece kRollback[] = {
    "\n           Rollback    \n",
    "          -----------\n\n",
    "Syntax: %s -Snapshot -Rollback -SnapshotTime yyyymmdd hh:mm:ss [-Force|-Y] -Lx -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Rolls the VD back to an older snapshot.\n",
    kConventionHeading,
    "          -SnapshotTime yyyymmdd hh:mm:ss  Specifies the time stamp of the Snapshot to which the VD is rolled back\n",
    "          -Force                          if specified override the warning message and will rollback\n",
    "          -Y                              if specified override the warning message and will rollback\n",
    "          -Lx                             x specifies the Source LD number for the command.\n",
    "          -aN                             N specifies the adapter number for the command.\n",
    "          -a0,1,2                         Specifies the command is for adapters 0, 1, and 2. More than one adapter can be selected.\n",
    "          -aALL                           Specifies the command is for all adapters.\n",
};

// What is displayed depends on the role of the drive given with -Lx: snapshots and views for a
// source, mapped sources and holes for a repository. The two time options exclude each other;
// -SnapshotTime narrows the output to one snapshot, while -ViewTime shows a view together with its
// snapshot.
const UsagePiece kSnapshotInfo[] = {
    "\n          Snapshot Info    \n",
    "         --------------\n\n",
    "Syntax: %s -Snapshot -Info [-SnapshotTime yyyymmdd hh:mm:ss | -ViewTime yyyymmdd hh:mm:ss] -Lx -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the snapshot and view information of a source VD; for a repository VD it displays the LD information, the number of source VDs mapped with their target ids, and the number of holes.\n",
    kConventionHeading,
    "          -SnapshotTime yyyymmdd hh:mm:ss  Optional Parameter, if specified displays the information of that snapshot only\n",
    "          -ViewTime yyyymmdd hh:mm:ss      Optional Parameter, if specified displays the information of that view and its snapshot\n",
    kSnapLx44,
    kSnapAdapterN44,
    kSnapAdapterList44,
    kSnapAdapterAll44,
};

// In contrast to most snapshot commands, -Lx has to name the repository and not the source,
// because the holes to be recovered are in the repository. That is why the shared repository line
// is used here.
const UsagePiece kCleanSnapshot[] = {
    "\n          Clean Snapshot   \n",
    "           ----------------\n\n",
    "Syntax: %s -Snapshot -Clean  -Lx -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Cleans the recoverable holes of the snapshot repository VD.\n",
    kConventionHeading,
    kRepositoryLdLine,
    kAdapterBlock2,
};

// There is no -Lx in the syntax: a view is found by its target id on the selected adapters.
// Without -ViewTargetId the command lists all the views, so the brackets around that option are
// essential.
const UsagePiece kGetViewInfo[] = {
    "\n            GetViewInfo    \n",
    "          ----------------\n\n",
    "Syntax: %s -Snapshot -GetViewInfo [-ViewTargetId N ] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the view with the given target id, or all views when no target id is given.\n",
    kConventionHeading,
    "          -ViewTargetId N optional parameter, if specified displays the information about the view with specified target ID.\n",
    kAdapterBlock2,
};

}  // namespace

// The printers hand one table to printUsagePieces and pass the OEM id and program name through
// unchanged. The tables have no end marker and no count is passed, so their length is known only
// from the array type; turning a table into a plain pointer would lose it. A new command needs a
// table above and a printer like this one.
void printLdInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdInfo, oemId, programName);
}
void printGetLdExpansionInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kGetLdExpansionInfo, oemId, programName);
}
// The tables have internal linkage through the unnamed namespace, so other source files reach a
// text only through its printer.
void printLdExpansionUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdExpansion, oemId, programName);
}
void printLdSetPropUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdSetProp, oemId, programName);
}
void printLdGetPropUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdGetProp, oemId, programName);
}
void printLdInitUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdInit, oemId, programName);
}
// Nothing in the printers checks which table is passed, and the arrays share one element type, so
// a swapped table would compile and simply show the help of another command.
void printLdCcUsage(uint8_t oemId, const char* programName) { printUsagePieces(kLdCc, oemId, programName); }
void printLdBiUsage(uint8_t oemId, const char* programName) { printUsagePieces(kLdBi, oemId, programName); }
void printLdReconUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdRecon, oemId, programName);
}
void printLdPdInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdPdInfo, oemId, programName);
}
void printLdGetNumUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdGetNum, oemId, programName);
}
void printLdBbmClrUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdBbmClr, oemId, programName);
}
void printLdMakeSecureUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdMakeSecure, oemId, programName);
}
void printLdViewMirrorUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdViewMirror, oemId, programName);
}
void printLdJoinMirrorUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdJoinMirror, oemId, programName);
}
void printLdSetPowerPolicyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kLdSetPowerPolicy, oemId, programName);
}
void printGetBbtEntriesUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kGetBbtEntries, oemId, programName);
}
// From here on the printers serve the sub-commands of -Snapshot, each with a text of its own, so
// help can be shown for one sub-command without the rest.
void printSnapshotEnblUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kSnapshotEnbl, oemId, programName);
}
void printSnapshotDsblUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kSnapshotDsbl, oemId, programName);
}
void printTakeSnapshotUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kTakeSnapshot, oemId, programName);
}
void printSnapshotSetPropUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kSnapshotSetProp, oemId, programName);
}
void printDeleteSnapshotUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kDeleteSnapshot, oemId, programName);
}
void printCreateViewUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCreateView, oemId, programName);
}
void printDeleteViewUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kDeleteView, oemId, programName);
}
void printRollbackUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kRollback, oemId, programName);
}
void printSnapshotInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kSnapshotInfo, oemId, programName);
}
void printCleanSnapshotUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCleanSnapshot, oemId, programName);
}
// The view listing is a -Snapshot sub-command too, although its title does not say so; the syntax
// line in its table shows the full form.
void printGetViewInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kGetViewInfo, oemId, programName);
}
