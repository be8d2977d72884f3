// Usage texts of the physical-drive, enclosure and drive-security commands.
// The security texts speak of a Passphrase on OEM id 2 and of a SecurityKey
// on the other ids.
#include "help/UsagePiece.h"
#include "help/UsagePrinters.h"

namespace {

// The description is split over two pieces, and the first ends in a space instead of a newline so
// that both read as one paragraph. Removing that space would run two sentences together. No drive
// block follows, because the command selects adapters and not single drives.
const UsagePiece kPdList[] = {
    "\n        \tPDList\n",
    "        \t------\n\n",
    "Syntax: %s -PDList -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays information about every physical drive and other device on the selected adapter(s): type, size (for disks), serial number and firmware version. ",
    "For SAS devices it also displays the SAS address; for SAS expanders, the number of drives connected to them.\n",
    kConventionHeading,
    kAdapterBlock1,
};

// The text promises the count in two ways: it is displayed and it is also returned by the command.
// A change to the command's return value therefore needs a change here too.
const UsagePiece kPdGetNum[] = {
    "\n        \tPDGetNum\n",
    "        \t--------\n\n",
    "Syntax: %s -PDGetNum -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the number of physical drives connected to the selected adapter(s), directly or through enclosures, and returns that number.\n",
    kConventionHeading,
    kAdapterBlock1,
};

// Unlike PDList, this command takes a drive list, so kDriveListBlock is added to explain it. Each
// pair is enclosure and slot: [1:4,1:5] names slots 4 and 5 of enclosure 1. Tables here whose
// syntax has -PhysDrv follow the same rule, except PdFwDownload and PDCpyBk, which describe their
// drives in their own lines.
const UsagePiece kPdInfo[] = {
    "\n        \tpdInfo\n",
    "        \t------\n\n",
    "Syntax: %s -pdInfo -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays for each physical drive its enclosure number, slot number, device ID, sequence number, type, size, foreign state, firmware state and inquiry data. ",
    "For SAS devices it also displays the SAS address; for SAS expanders, the number of devices connected to them.\n",
    kConventionHeading,
    kAdapterBlock1,
    kDriveListBlock,
};

// PDOnline and PDOffline are a pair that differs in the command word, the ruler and the target
// state. They share only the headings and blocks, so a change to the syntax has to be made in
// both.
const UsagePiece kPdOnline[] = {
    "\n        \tPDOnline  \n",
    "        \t--------\n\n",
    "Syntax: %s -PDOnline  -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Changes the state of the physical drive(s) to Online.\n",
    kConventionHeading,
    kAdapterBlock1,
    kDriveListBlock,
};

const UsagePiece kPdOffline[] = {
    "\n        \tPDOffline\n",
    "        \t----------\n\n",
    "Syntax: %s -PDOffline -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Changes the state of the physical drive(s) to Offline.\n",
    kConventionHeading,
    kAdapterBlock1,
    kDriveListBlock,
};

// Force is explained after the shared blocks because it belongs to this command alone. It has a
// condition that the syntax line does not show: it applies only to a drive whose previous state is
// SYSTEM.
const UsagePiece kPdMakeGood[] = {
    "\n        \tPDMakeGood\n",
    "        \t----------\n\n",
    "Syntax: %s -PDMakeGood -PhysDrv[E0:S0,E1:S1,...] | [-Force] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Changes the state of the physical drive(s) to Ready.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
    "        Force:  This option will force PD state to be Unconfigured Good and is applicable only if the previous state is SYSTEM.\n",
};

// The five tables before PDMakeGood use kAdapterBlock1; from there on the file uses kAdapterBlock2
// or, for the key commands, kAdapterLine. A change to the wording of the adapter options therefore
// touches three shared constants, not one.
const UsagePiece kPdMakeJbod[] = {
    "\n        \tPDMakeJBOD\n",
    "        \t----------\n\n",
    "Syntax: %s -PDMakeJBOD -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Changes the state of the physical drive(s) to JBOD.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

// The syntax takes two pieces, and only the first has the %s, so the program name appears once.
// The brackets show what depends on what: the array list belongs to -Dedicated, and -Dedicated,
// -EnclAffinity and -nonRevertible belong to -Set. -Rmv takes none of them and needs only the
// drives.
const UsagePiece kPdHsp[] = {
    "\n        \tPDHSP\n",
    "        \t----------\n\n",
    "Syntax: %s -PDHSP {-Set [-Dedicated [-ArrayN|-Array0,1,2...]] [-EnclAffinity] \n",
    "        [-nonRevertible]} |-Rmv -PhysDrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Changes the hot spare state of the physical drive(s) and associates them with an enclosure or a virtual disk.\n",
    kParametersLine,
    "        Set: Makes the physical drive a dedicated hot spare.\n",
    "        Rmv: Changes the hot spare back to the Ready state.\n",
    "        EnclAffinity: Associates the hot spare with an enclosure.\n",
    "        Array0: Dedicates the hot spare to a virtual disk.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

// The two progress options behave differently. ShowProg gives one snapshot, which suits scripts,
// while ProgDsply stays on screen until a rebuild completes or a key is pressed. With three drives
// selected, the display ends when the first one is done, even if the other two are still
// rebuilding. Resume goes with Suspend and not with Stop, since it applies to a suspended rebuild.
const UsagePiece kPdRbld[] = {
    "\n        \tPDRbld\n",
    "        \t------\n\n",
    "Syntax: %s -PDRbld -Start|-Stop|-Suspend|-Resume|-ShowProg |-ProgDsply -PhysDrv [E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Manages the rebuild of a physical drive or displays the rebuild progress.\n",
    kParametersLine,
    "        Start: Starts a rebuild on the physical drive(s) and optionally displays the progress.\n",
    "        Suspend: Suspends an ongoing rebuild.\n",
    "        Resume: Resumes a suspended rebuild.\n",
    "        Stop: Stops an ongoing rebuild.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining; useful for scripts.\n",
    "        ProgDsply: Displays the progress until one rebuild completes or a key is pressed.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
    "        Note: Physical disk must meet the size requirements before it can be rebuilt, and it must be part of an array:\n",
};

// The progress options work as for PDRbld, but a clear can only be started and stopped, not
// suspended. ShowProg and ProgDsply share one piece, so they come out on one line. The piece that
// holds only spaces and a newline is there for layout: it sets the adapter options apart from the
// drive list.
const UsagePiece kPdClear[] = {
    "\n        \tPDClear\n",
    "        \t-------\n\n",
    "Syntax: %s -PDClear -Start|-Stop|-ShowProg |-ProgDsply -PhysDrv [E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Manages the initialization (clearing) of physical drives or displays its progress.\n",
    kParametersLine,
    "        Start: Starts clearing the physical drive(s).\n",
    "        Stop: Stops an ongoing clear.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining; useful for scripts. ProgDsply: Displays the progress until one clear completes or a key is pressed.\n",
    kConventionHeading,
    kAdapterBlock2,
    "         \n",
    kDriveListBlock,
};

// In the syntax -Start stands in brackets and -stop does not, so by this notation a call without
// an action word turns the LED on. Turning it off has to be asked for.
const UsagePiece kPdLocate[] = {
    "\n        \tPdLocate\n",
    "        \t--------\n\n",
    "Syntax: %s -PdLocate {[-Start] | -stop } -physdrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Locates a physical drive by turning on its activity LED.\n",
    kParametersLine,
    "        Start: Turns the activity LED on.\n",
    "        Stop: Turns the activity LED off.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

// This command, PdGetMissing and PdReplaceMissing belong together: the first marks a configured
// drive as missing, the second lists the drives in that state, and the third fills the gap. Their
// texts use the same word for the state, so it should be changed in all three or in none.
const UsagePiece kPdMarkMissing[] = {
    "\n        \tPdMarkMissing\n",
    "        \t-------------\n\n",
    "Syntax: %s -PdMarkMissing -physdrv[E0:S0,E1:S1,...] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Marks a configured physical drive as missing.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

const UsagePiece kPdGetMissing[] = {
    "\n        \tPdGetMissing\n",
    "        \t------------\n\n",
    "Syntax: %s -PdGetMissing -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the physical drives in the missing state.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The syntax allows one drive on one adapter, because a single position is filled. A and B stand
// for the array index and the row, as in -array0 and -row2, and that position must hold a missing
// drive. The note also warns that the rebuild starts by itself, so no PDRbld call has to follow.
const UsagePiece kPdReplaceMissing[] = {
    "\n        \tPdReplaceMissing\n",
    "        \t----------------\n\n",
    "Syntax: %s -PdReplaceMissing -physdrv[E0:S0] -arrayA, -rowB -aN\n",
    kDescriptionHeading,
    "        Replaces a configured physical drive that is marked missing and starts an automatic rebuild.\n",
    kConventionHeading,
    kAdapterBlock2,
    "        Note: Specified array Index/row must be a missing drive. Automatic rebuild will start.\n",
    kDriveListBlock,
};

// The long description explains a state that could mislead a user: after the command the drive
// shows as offline although it was never taken out of a configuration. It applies to unconfigured
// drives only, and UnDo takes the drive back to unconfigured good.
const UsagePiece kPdPrpRmv[] = {
    "\n        \tPdPrpRmv\n",
    "        \t--------\n\n",
    "Syntax: %s -PdPrpRmv [-UnDo] -physdrv[E0:S0] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Prepares unconfigured physical drives for removal: the firmware spins the drive down and sets it unaffiliated, so that it shows as offline although it is not part of any configuration.\n",
    "        The possible parameters is:\n",
    "        UnDo: The firmware marks the physical drive unconfigured good again.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

// The three informational enclosure commands, EncInfo, EncStatus and ShowEnclList, select only
// adapters, so kAdapterBlock2 is all they need. None of them takes an enclosure id; they cover the
// enclosures of the selected adapters.
const UsagePiece kEncInfo[] = {
    "\n        \tEncInfo\n",
    "        \t-------\n\n",
    "Syntax: %s -EncInfo -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays information about the enclosures connected to the selected adapter(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

const UsagePiece kEncStatus[] = {
    "\n        \tEncStatus\n",
    "        \t----------\n\n",
    "Syntax: %s -EncStatus -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Displays the status of the enclosures connected to the selected adapter(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The escape \x92 puts a single byte into the text, which is the right single quotation mark in
// Windows-1252. A hex escape takes in as many hex digits as follow it, and it ends here only
// because "s" is not one. A letter from a to f or a digit in that place would become part of the
// number, and the literal would have to be split.
const UsagePiece kShowEnclList[] = {
    "\n        \tShowEnclList\n",
    "        \t------------\n\n",
    "Syntax: %s -ShowEnclList -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Command lists all the enclosure\x92s connected to the selected adapter(s).\n",
    kConventionHeading,
    kAdapterBlock2,
};

// One of -Start and -Stop has to be given here, unlike PdLocate, where -Start is in brackets. N is
// a single enclosure id, not a list, so two enclosures take two calls.
const UsagePiece kEnclLocate[] = {
    "\n        \tEnclLocate\n",
    "        \t----------\n\n",
    "Syntax: %s -EnclLocate -Start|-Stop -Encl N -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Locates the enclosure with the given id by turning on its LED.\n",
    kParametersLine,
    "        Start: Turns the enclosure LED on.\n",
    "        Stop: Turns the enclosure LED off.\n",
    kConventionHeading,
    kAdapterBlock2,
};

// The braces offer two targets: a drive, with -SataBridge where it applies, or an enclosure by its
// device id. ForceActivate and offline matter only for the enclosure, and the offline method also
// needs a file ending in .esm. The text must keep saying that the command does not check the
// image, because a wrong file is noticed only by the device that receives it. The drive lines are
// written out here since one drive is expected, not a list.
const UsagePiece kPdFwDownload[] = {
    "\n        \tPdFwDownload\n",
    "        \t------------\n\n",
    "Syntax: %s -PdFwDownload [offline] [ForceActivate] {[-SataBridge] -PhysDrv[0:1] }|{-EncdevId[devId1]} -f <filename> -aN|-a0,1,2|-aALL \n",
    kDescriptionHeading,
    "        Flashes the firmware of a physical drive or an enclosure from the given file. The file can be in any format; the command does not check the image, the drive or enclosure does the error checking.\n",
    "        -forceactivate: Applies only to enclosures.\n",
    "        -offline: Applies only to enclosure firmware of the Wren and Kestrel enclosure types; the file extension must then be .esm, and the enclosure firmware is flashed by the offline method.\n",
    "         The -offline option is supported only in the DOS version of TorvaCLI.\n",
    "        -SataBridge: Must be specified when the target is a Brio bridge drive.\n",
    kConventionHeading,
    kAdapterBlock2,
    "          -PhysDrv[E0:S0]  Physical drive, E specifies enclosure \n",
    "                     id and S specifies Slot number of physical drive.  \n",
    "            EncdevId[devId1] deviceId of the enclosure.  \n",
};

// Start needs two drives and their order matters: the first is the source, the second the
// destination. With [1:2,1:5] the data goes from slot 2 to slot 5 of enclosure 1, and swapping the
// pairs reverses the copy. The other actions name one drive. The shared kDriveListBlock is left
// out because these positions need their own explanation.
const UsagePiece kPdCpyBk[] = {
    "\n        \tPDCpyBk\n",
    "        \t--------\n\n",
    "Syntax: %s -PDCpyBk -Start -PhysDrv[E0:S0,E1:S1] -aN|-a0,1,2|-aALL\n",
    "Syntax: %s -PDCpyBk -Stop|-Suspend|-Resume|-ShowProg|-ProgDsply -PhysDrv[E0:S0] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Runs a copyback on the specified physical drive.\n",
    kParametersLine,
    "        Start: Starts the copyback.\n",
    "        Suspend: Suspends an ongoing copyback.\n",
    "        Resume: Resumes a suspended copyback.\n",
    "        Stop: Stops an ongoing copyback.\n",
    kConventionHeading,
    kAdapterBlock2,
    "          -PhysDrv[E0:S0,E1:S1....]  List of physical drives, E specifies enclosure \n",
    "           E0:S0 - Specifies the source Physical drive \n",
    "           E1:S1 - Specifies the Destination Physical drive \n",
    "                     id and S specifies Slot number of physical drive.  \n",
};

// This command and SecureErase serve different drives. This one erases the security configuration,
// which also removes the data, and leaves the drive usable on this controller. SecureErase is
// described for drives that are not self-encrypting and for unsecured virtual disks.
const UsagePiece kPdInstantSecureErase[] = {
    "\n        \tPDInstantSecureErase\n",
    "        \t-------------\n\n",
    "Syntax: %s - PDInstantSecureErase -PhysDrv[E0:S0,E1:S1,...] | [-Force] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Erases the security configuration of the physical drive(s) so that they can be used on this controller, and removes the data on them.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
};

// The key rules that CreateSecurityKey and ChangeSecurityKey share.
constexpr const char* kKeyMandatoryRule =
    "        -\tSecurity key is mandatory and pass phrase is optional.\n";
// The shared rules are plain strings without an OEM mark. The table that uses one wraps it in
// otherOem or oemTwo, so the choice of edition is seen in the table and not here.
constexpr const char* kKeySpecialRule =
    "        -\tSecurity key and pass phrase have special requirements.\n";
// The limits appear in three places: in this rule and in one oemTwo piece each of
// kCreateSecurityKey and kChangeSecurityKey. A changed length or character class has to be entered
// in all three. One character from each of the four classes makes 4, so at least 4 more are needed
// to reach the minimum of 8.
constexpr const char* kKeyCharactersRule =
    "        Security key & pass phrase should have 8 - 32 chars, case-sensitive; 1 number, 1 lowercase letter, 1 uppercase letter, 1 non-alphanumeric character (no spaces).\n";
// Shells such as bash and csh can treat an exclamation mark as a history reference, so an
// unescaped one may change the key before the program receives it. The doubled backslash in the
// source prints as a single one.
constexpr const char* kKeyBangRule =
    "       - In case of Unix based systems, if the character '!' is used as one of the input characters in the value of Security key or pass phrase, it must be preceded by a back slash character('\\'). \n";
// This is the OEM id 2 wording of kKeyBangRule, which speaks of a Passphrase only. The two strings
// are separate, so a change to the advice belongs in both.
constexpr const char* kPassphraseBangRule =
    "       - In case of Unix based systems, if the character '!' is used as one of the input characters in the value of  Passphrase , it must be preceded by a back slash character('\\'). \n";

// Both editions are interleaved in one table, and a piece for one id sits beside its counterpart
// so that the order of the text holds for either. Of the 21 entries 9 are common, 7 are for the
// other ids and 5 for id 2. An id of 1 thus gives 16 pieces and an id of 2 gives 14. A new line
// that names the key needs a version for each edition, or one of them loses it.
const UsagePiece kCreateSecurityKey[] = {
    "\n        \tCreateSecurityKey\n",
    "        \t-----------------\n\n",
    otherOem(
        "Syntax: %s -CreateSecurityKey -SecurityKey sssssssssss | [-Passphrase sssssssssss] |[-KeyID kkkkkkkkkkk] -aN \n"),
    oemTwo("Syntax: %s -CreateSecurityKey -Passphrase sssssssssss [-KeyID kkkkkkkkkkk] -aN \n"),
    kDescriptionHeading,
    "        Enables the security feature on the controller.\n",
    kParametersLine,
    otherOem(
        "        SecurityKey: Security key is used to generate the lock key when drive security is enabled.\n"),
    otherOem("        Passphrase: Pass phrase provides additional security.\n"),
    oemTwo(
        "        Passphrase: Passphrase is used to generate the lock key when drive security is enabled.\n"),
    "        KeyID: Security key Id.\n",
    kConventionHeading,
    kAdapterLine,
    "        Note: \n",
    otherOem(kKeyMandatoryRule),
    otherOem(kKeySpecialRule),
    otherOem(kKeyCharactersRule),
    otherOem(kKeyBangRule),
    oemTwo("        -\tPassphrase is mandatory and KeyID is optional.\n"),
    oemTwo(
        "        Security key should have 8 - 32 chars, case-sensitive; 1 number, 1 lowercase letter, 1 uppercase letter, 1 non-alphanumeric character (no spaces).\n"),
    oemTwo(kPassphraseBangRule),
};

// The layout follows kCreateSecurityKey, with 9 common entries, 8 for the other ids and 5 for id
// 2, so id 1 gives 17 pieces and id 2 gives 14. The old and the new value are separate arguments,
// and the parameter lines tell them apart by the prefix "Old". The four key rules are the shared
// ones, so editing them changes the text of CreateSecurityKey as well.
const UsagePiece kChangeSecurityKey[] = {
    "\n        \tChangeSecurityKey\n",
    "        \t-----------------\n\n",
    otherOem(
        "Syntax: %s -ChangeSecurityKey -OldSecurityKey sssssssssss | -SecurityKey sssssssssss| [-Passphrase sssssssssss] | [-KeyID kkkkkkkkkkk] -aN\n"),
    oemTwo(
        "Syntax: %s -ChangeSecurityKey -OldPassphrase sssssssssss | -Passphrase sssssssssss | [-KeyID kkkkkkkkkkk] -aN\n"),
    kDescriptionHeading,
    "        Changes the security key on the controller.\n",
    kParametersLine,
    otherOem("        OldSecurityKey: Security key with which the security feature was created.\n"),
    otherOem("        SecurityKey: New security key that replaces the old one.\n"),
    otherOem("        Passphrase: New pass phrase that replaces the old one.\n"),
    oemTwo("        OldPassphrase: Old passphrase.\n"),
    oemTwo("        Passphrase: New passphrase that replaces the old one.\n"),
    "        KeyID: Security key Id of the controller.\n",
    kConventionHeading,
    kAdapterLine,
    "        Note: \n",
    otherOem(kKeyMandatoryRule),
    otherOem(kKeySpecialRule),
    otherOem(kKeyCharactersRule),
    otherOem(kKeyBangRule),
    oemTwo(
        "\t\tPassphrase should have 8 - 32 chars, case-sensitive; 1 number, 1 lowercase letter, 1 uppercase letter, 1 non-alphanumeric character (no spaces).\n"),
    oemTwo(kPassphraseBangRule),
};

// One text for both help words; OEM id 2 calls the command DeleteSecurityKey.
const UsagePiece kDestroySecurityKey[] = {
    otherOem("\n        \tDestroySecurityKey\n"),
    otherOem("        \t------------------\n\n"),
    otherOem("Syntax: %s -DestroySecurityKey | [-Force] -aN\n"),
    oemTwo("\n\t\t\tDeleteSecurityKey\n"),
    oemTwo("\t\t\t------------------\n\n"),
    oemTwo("Syntax: %s -DeleteSecurityKey | [-Force] -aN\n"),
    kDescriptionHeading,
    "        Destroys the security key on the controller completely.\n",
    kConventionHeading,
    kAdapterLine,
    "        Force:  This option will force the destroying of the security key otherwise the CLI will give a warning that destroying key will result in data corruption and quit.\n",
};

// The drive is in brackets in the syntax and so is optional, but at most one can be named, on one
// adapter. None of the text depends on the OEM id, since a key id is called KeyID in both
// editions.
const UsagePiece kGetKeyId[] = {
    "\n        \tGetKeyID\n",
    "        \t--------\n\n",
    "Syntax: %s -GetKeyID [-PhysDrv[E0:S0]] -aN\n",
    kDescriptionHeading,
    "        Gets the security key Id of the physical drive.\n",
    kConventionHeading,
    kAdapterLine,
    kDriveListBlock,
};

// The syntax takes the id alone and no key, which separates this command from ChangeSecurityKey,
// where the id is an optional addition to a new key.
const UsagePiece kSetKeyId[] = {
    "\n        \tSetKeyID\n",
    "        \t--------\n\n",
    "Syntax: %s -SetKeyID -KeyID kkkkkkkkkkk -aN\n",
    kDescriptionHeading,
    "        Sets the security key Id of the adapter.\n",
    "        The parameters are:\n",
    "        KeyID: Security key Id of the controller.\n",
    kConventionHeading,
    kAdapterLine,
};

// Syntax, description and parameter each come in two versions, and the other six entries are
// common, so 9 pieces are shown for any id. The three versions for one id must use the same word
// for the secret, because the user has to type the option exactly as the syntax line shows it.
const UsagePiece kVerifySecurityKey[] = {
    "\n        \tVerifySecurityKey\n",
    "        \t-----------------\n\n",
    otherOem("Syntax: %s -VerifySecurityKey -SecurityKey sssssssssss -aN\n"),
    oemTwo("Syntax: %s -VerifySecurityKey -Passphrase sssssssssss -aN\n"),
    kDescriptionHeading,
    otherOem("        Verifies that the given security key matches the security key of the controller.\n"),
    oemTwo("\t\tVerifies that the given passphrase matches the passphrase of the controller.\n"),
    "        The parameters is:\n",
    otherOem("        SecurityKey: Security key to be verified.\n"),
    oemTwo("        Passphrase: Passphrase to be verified.\n"),
    kConventionHeading,
    kAdapterLine,
};

// The syntax is one statement spread over five pieces. Only the first has the %s and only the last
// ends in a newline, so the pieces must stay together and in order. Simple takes no pattern, while
// Normal and Thorough take none, one or two. A pattern is typed as eight binary digits: the
// example 01001101 is 64 + 8 + 4 + 1, or 77. The target is either a list of physical drives or a
// choice of virtual disks, not both.
const UsagePiece kSecureErase[] = {
    "\n        \tSecureErase\n",
    "        \t-----------\n\n",
    "Syntax: %s -SecureErase \n\tStart[\n\t\tSimple|\n\t\t",
    "[Normal   [ |ErasePattern ErasePatternA|ErasePattern ErasePatternA ErasePattern ErasePatternB]]|",
    "\n\t\t[Thorough [ |ErasePattern ErasePatternA|ErasePattern ErasePatternA ErasePattern ErasePatternB]]]",
    "\n\t| Stop\n\t| ShowProg\n\t| ProgDsply ",
    "\n\t[-PhysDrv [E0:S0,E1:S1,...] | -Lx|-L0,1,2|-LALL] -aN|-a0,1,2|-aALL\n",
    kDescriptionHeading,
    "        Securely erases data on physical drives that are not self-encrypting and on unsecured virtual disks.\n",
    kParametersLine,
    "        Start: Starts the secure erase on the physical drive(s) or virtual disk(s).\n",
    "        Simple|Normal|Thorough: Type of the erase.\n",
    "        ErasePattern: Specifies the pattern used for erasing.\n",
    "        ErasePatternA|ErasePatternB:This is an 8-Bit binary pattern for erasing(Example:01001101)\n",
    "        Stop: Stops an ongoing secure erase.\n",
    "        ShowProg: Displays the current progress in percent and the time remaining.\n",
    "        ProgDsply: Displays the progress until one erase completes or a key is pressed.\n",
    kConventionHeading,
    kAdapterBlock2,
    kDriveListBlock,
    "          -Lx         x specifies the LD number.\n",
    kAdapterBlock2,
};

}  // namespace

// The functions below keep one signature, so a caller can treat them alike. The oemId makes a
// difference for four tables only: those of CreateSecurityKey, ChangeSecurityKey,
// DestroySecurityKey and VerifySecurityKey. For the others it is passed on without any entry that
// depends on it.
void printPdListUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdList, oemId, programName);
}
void printPdGetNumUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdGetNum, oemId, programName);
}
void printPdInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdInfo, oemId, programName);
}
void printPdOnlineUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdOnline, oemId, programName);
}
void printPdOfflineUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdOffline, oemId, programName);
}
void printPdMakeGoodUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdMakeGood, oemId, programName);
}
void printPdMakeJbodUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdMakeJbod, oemId, programName);
}
void printPdHspUsage(uint8_t oemId, const char* programName) { printUsagePieces(kPdHsp, oemId, programName); }
void printPdRbldUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdRbld, oemId, programName);
}
void printPdClearUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdClear, oemId, programName);
}
void printPdLocateUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdLocate, oemId, programName);
}
void printPdMarkMissingUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdMarkMissing, oemId, programName);
}
void printPdGetMissingUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdGetMissing, oemId, programName);
}
void printPdReplaceMissingUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdReplaceMissing, oemId, programName);
}
void printPdPrpRmvUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdPrpRmv, oemId, programName);
}
void printEncInfoUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kEncInfo, oemId, programName);
}
void printEncStatusUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kEncStatus, oemId, programName);
}
void printShowEnclListUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kShowEnclList, oemId, programName);
}
void printEnclLocateUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kEnclLocate, oemId, programName);
}
void printPdFwDownloadUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdFwDownload, oemId, programName);
}
void printPdCpyBkUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdCpyBk, oemId, programName);
}
void printPdInstantSecureEraseUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kPdInstantSecureErase, oemId, programName);
}
// An oemId of 2 selects the Passphrase edition and any other value the SecurityKey edition, so an
// unknown id still gets a complete text. The caller should use the same id for all key commands,
// or the user sees two names for one secret.
void printCreateSecurityKeyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kCreateSecurityKey, oemId, programName);
}
void printChangeSecurityKeyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kChangeSecurityKey, oemId, programName);
}
// The caller needs no second function for DeleteSecurityKey: the oemId alone decides which command
// word is shown. Title, ruler and syntax exist twice in the table and the other five entries once,
// so 8 of the 11 pieces are shown for any id.
void printDestroySecurityKeyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kDestroySecurityKey, oemId, programName);
}
void printGetKeyIdUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kGetKeyId, oemId, programName);
}
void printSetKeyIdUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kSetKeyId, oemId, programName);
}
void printVerifySecurityKeyUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kVerifySecurityKey, oemId, programName);
}
// The program name is needed once here, although the syntax covers several lines, because the
// lines after the first only continue it.
void printSecureEraseUsage(uint8_t oemId, const char* programName) {
    printUsagePieces(kSecureErase, oemId, programName);
}
