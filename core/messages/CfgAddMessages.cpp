// The rows of the commands that create virtual drives on named drives.
#include "core/messages/CfgAddMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x35051, 0, "Mix of configured and unconfigured drives are not possible.\n"},
    {0x35052, 0,
     "The specified physical disk does not have the appropriate attributes to complete \nthe requested "
     "command.\n"},
    {0x35053, 0, "Pd count is not consistent with Array.\n"},
    {0x35054, 0, "Slicing is not supported for Spanning.\n"},
    {0x35055, 0, "Drives are not consistent with configured Array.\n"},
    {0x35056, 0, "Unable to get Pd List pointer. \n"},
    {0x35057, 0, "Invalid Pd List.\n"},
    {0x35058, 0, "Unable to find Disk Group.\n"},
    {0x35059, 0, "Unable to find Array.\n"},
    {0x3505A, 0, "Drives are not consistent with Disk Group.\n"},
    {0x3505B, 0, "Free space not found.\n"},
    {0x3505C, 0, "Free space is not consistent on Arrays.\n"},
    {0x35071, 0, "\nDevice at [%s : %d] is not Disk\n"},
    {0x35073, 0, "\nAdapter %d: Configure Adapter Failed\n"},
    {0x35074, 0, "\nAdapter %d: Configured the Adapter!!\n"},
    {0x35076, 0, "\nAdapter %d: Slicing spanned arrays is not supported on this adapter\n"},
    {0x35077, 0, "\nAt least two arrays must be specified to configure spanned VD.\n"},
    {0x35078, 0, "\nConfiguration is currently not possible on adapter %d.\n"},
    {0x3507A, 0, "Adapter %d: Created VD %d\n"},
    {0x35088, 0, "Encryption Type does not match with existing VD(s) on the Disk Group \n"},
    {0x35089, 0,
     "\nAtleast one drive in the disk group selected is secured by FDE.\nAny data on the drives will be "
     "permanently lost. use -force option if you are sure to perform this operation\n"},
    {0x36043, 0,
     "Adapter %d: This configuration shall not be backwards compatible to systems that only supports 16 VDs "
     "per disk group.\n"},
    {0x36067, 0, "Failed while adding the configuration to OS.\n"},
    {0x36069, 0, "\nSpun Down PD's are being Spun Up for Configuration\n"},
    {0x36070, 0, "Out of %d PD's Spun Down %d PD's are Spun Up so far\n"},
    {0x36071, 0, "\n Only %d Spun Up out of %d drives\n"},
    {0x36072, 0, "\nAnother set of PD's is being Spun Up by Controller\n"},
    {0x36073, 0, "\nSpin up of %d drives is successful\n"},
    {0x36074, 0, "\n Failed to spin up PD's\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(CfgAddMessages, kRows)
