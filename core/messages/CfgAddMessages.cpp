// The rows of the commands that create virtual drives on named drives.
#include "core/messages/CfgAddMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts for creating virtual drives: refused drive lists, configuration results and
// the spin-up of drives beforehand. The first twelve rows are found by arithmetic, as
// kDriveListRuleBase plus the rule code: code 10 gives 0x35050 + 10 = 0x3505A, the Disk Group
// mismatch. Their offsets must therefore stay in step with the codes, and the base has no row of
// its own for code 0. Spin-up counts change order between rows: with 5 of 8 drives up,
// kSpinUpProgress takes 8 and then 5, while kSpunUpOnly takes 5 and then 8.
const MessageRow kRows[] = {
    {msg::kDriveListRuleBase + 1, 0, "Mix of configured and unconfigured drives are not possible.\n"},
    {msg::kDriveListRuleBase + 2, 0,
     "The specified physical disk does not have the appropriate attributes to complete \nthe requested "
     "command.\n"},
    {msg::kDriveListRuleBase + 3, 0, "Pd count is not consistent with Array.\n"},
    {msg::kDriveListRuleBase + 4, 0, "Slicing is not supported for Spanning.\n"},
    {msg::kDriveListRuleBase + 5, 0, "Drives are not consistent with configured Array.\n"},
    {msg::kDriveListRuleBase + 6, 0, "Unable to get Pd List pointer. \n"},
    {msg::kDriveListRuleBase + 7, 0, "Invalid Pd List.\n"},
    {msg::kDriveListRuleBase + 8, 0, "Unable to find Disk Group.\n"},
    {msg::kDriveListRuleBase + 9, 0, "Unable to find Array.\n"},
    {msg::kDriveListRuleBase + 10, 0, "Drives are not consistent with Disk Group.\n"},
    {msg::kDriveListRuleBase + 11, 0, "Free space not found.\n"},
    {msg::kDriveListRuleBase + 12, 0, "Free space is not consistent on Arrays.\n"},
    {msg::kNotADisk, 0, "\nDevice at [%s : %d] is not Disk\n"},
    {msg::kConfigureFailed, 0, "\nAdapter %d: Configure Adapter Failed\n"},
    {msg::kConfigured, 0, "\nAdapter %d: Configured the Adapter!!\n"},
    {msg::kNoSpanSlicing, 0, "\nAdapter %d: Slicing spanned arrays is not supported on this adapter\n"},
    {msg::kTwoArraysNeeded, 0, "\nAt least two arrays must be specified to configure spanned VD.\n"},
    {msg::kConfigNotPossible, 0, "\nConfiguration is currently not possible on adapter %d.\n"},
    {msg::kCreatedVd, 0, "Adapter %d: Created VD %d\n"},
    {msg::kEncryptionMismatch, 0, "Encryption Type does not match with existing VD(s) on the Disk Group \n"},
    {msg::kSecuredDriveInGroup, 0,
     "\nAtleast one drive in the disk group selected is secured by FDE.\nAny data on the drives will be "
     "permanently lost. use -force option if you are sure to perform this operation\n"},
    {msg::kNotBackwardsCompatible, 0,
     "Adapter %d: This configuration shall not be backwards compatible to systems that only supports 16 VDs "
     "per disk group.\n"},
    {msg::kAddToOsFailed, 0, "Failed while adding the configuration to OS.\n"},
    {msg::kSpinningUp, 0, "\nSpun Down PD's are being Spun Up for Configuration\n"},
    {msg::kSpinUpProgress, 0, "Out of %d PD's Spun Down %d PD's are Spun Up so far\n"},
    {msg::kSpunUpOnly, 0, "\n Only %d Spun Up out of %d drives\n"},
    {msg::kOtherSpinUp, 0, "\nAnother set of PD's is being Spun Up by Controller\n"},
    {msg::kSpinUpDone, 0, "\nSpin up of %d drives is successful\n"},
    {msg::kSpinUpFailed, 0, "\n Failed to spin up PD's\n"},
};

}  // namespace

// Any further rule code has to be added to kRows above, at its offset from the base. Offsets 13 to
// 32 are unused in this family; 33 would land on 0x35071, which is kNotADisk.
VX_DEFINE_MESSAGE_FAMILY(CfgAddMessages, kRows)
