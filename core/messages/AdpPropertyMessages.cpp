// The rows of the controller property commands (-AdpGetProp, -AdpSetProp):
// one line per property shown, the set and get outcomes, and the reasons
// write-back caching is not possible now.
#include "core/messages/AdpPropertyMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {0x31c01, 0, "Adapter %d: Cache Flush Interval = %ds\n"},
    {0x31c02, 0, "Adapter %d: Predictive Fail Poll Interval = %ds\n"},
    {0x31c03, 0, "Adapter %d: Rebuild Rate = %d%%\n"},
    {0x31c04, 0, "Adapter %d: Patrol Read Rate = %d%%\n"},
    {0x31c05, 0, "Adapter %d: BGI Rate = %d%%\n"},
    {0x31c06, 0, "Adapter %d: Check Consistency Rate = %d%%\n"},
    {0x31c07, 0, "Adapter %d: Reconstruction Rate = %d%%\n"},
    {0x31c08, 0, "Adapter %d: Spinup Drive Count = %d\n"},
    {0x31c09, 0, "Adapter %d: Spinup Drive Delay = %ds\n"},
    {0x31c0a, 0, "Adapter %d: Coercion Mode : %s\n"},
    {0x31c0b, 0, "Adapter %d: Cluster : %s\n"},
    {0x31c0c, 0, "Adapter %d: Battery Warning : %s\n"},
    {0x31c0d, 0, "Adapter %d: Alarm Status is %s\n"},
    {0x31c0e, 0, "Adapter %d: Ecc Bucket Size : %d\n"},
    {0x31c0f, 0, "Adapter %d: Ecc Bucket Leak Rate: %dminutes\n"},
    {0x31c10, 0, "Adapter %d: Ecc Bucket Count : %d\n"},
    {0x31c11, 0, "Adapter %d: Failed to Get Adapter Properties.\n"},
    {0x31c12, 0, "Adapter %d: Set %s success.\n"},
    {0x31c13, 0, "Adapter %d: Failed to Set Adapter Properties.\n"},
    {0x31c14, 0, "Adapter %d: Abort CC on Error : %d.\n"},
    {0x31c15, 0, "Adapter %d: AutoDetect BackPlane Disabled : %s.\n"},
    {0x31c16, 0, "Adapter %d: Restore Hot Spare on Insertion : %s.\n"},
    {0x31c17, 0, "Adapter %d: Online Controller Reset : %s.\n"},
    {0x31c18, 0, "Adapter %d: Boot with Pinned Cache : %s.\n"},
    {0x31f0a, 0, "Adapter %d: PI : %s\n"},
    {0x31f0b, 0, "Adapter %d: PI is not supported.\n"},
    {0x31f10, 0, "Adapter %d: Prevent foreign PI Import : %s\n"},
    {0x32408, 0, "No battery present\n"},
    {0x32409, 0, "Battery needs replacement\n"},
    {0x3240a, 0, "Battery capacity is below the threshold value\n"},
    {0x3240b, 0, "Learn cycle is active currently\n"},
    {0x3240c, 0, "Reconstruction is in progress\n"},
    {0x36054, 0, "Adapter %d: Copyback: %s\n"},
    {0x36058, 0, "Adapter %d: Copyback on SMART error: %s\n"},
    {0x36059, 0, "Adapter %d: Load Balance Mode: %s\n"},
    {0x36066, 0, "Adapter %d: FDE Only Encryption: %s\n"},
    {0x36068, 0, "Adapter %d: Spin Down of UnConfigured Drives: %s\n"},
    {0x36080, 0, "Adapter %d: Patrol Read on SSD Devices: %s\n"},
    {0x36081, 0, "\nAdapter %d: Write Back is not possible now\n"},
    {0x36082, 0, "\nAdapter %d: Write Back is possible now\n"},
    {0x36083, 0, "Adapter %d:Auto Enhanced Import is %s\n"},
    {0x36085, 0, "Adapter %d: PR Correct Unconfigured Areas: %s\n"},
    {0x36086, 0, "Adapter %d: Spin Down of Hot Spares: %s\n"},
    {0x36087, 0, "Adapter %d: Spin Down time is: %d Minutes\n"},
    {0x36088, 0, "Adapter %d: JBOD: %s\n"},
    {0x36114, 0, "Adapter %d: Copyback on SMART error for SSD device: %s\n"},
    {0x36117, 0, "\nAdapter %d: Spin Down of UnConfigured drive option is not supported.\n"},
    {0x36119, 0, "Adapter %d: Maintain PD Fail History is: %s\n"},
    {0x3611b, 0, "Adapter %d: Expose Enclosure Devices is: %s\n"},
    {0x36201, 0, "Adapter %d: NCQ Status is %s\n"},
    {0x36502, 0, "Adapter %d: Default Snapshot space is %d percent\n"},
    {0x36503, 0, "Adapter %d: Default View space is %d percent\n"},
    {0x36504, 0, "Adapter %d: Auto Snapshot space is %d percent\n"},
    {0x36505, 0, "\n Adapter %d: Default power savings policy : %s \n"},
    {0x36506, 0, "\n Adapter %d: Power savings disabled interval : %d hour(s) \n"},
    {0x36507, 0, "\n Adapter %d: Power savings disabled time : %d:%d \n"},
    {0x36508, 0, "\n Adapter %d: Spin up enclosure drive count : %d \n"},
    {0x36509, 0, "\n Adapter %d: Spin up enclosure delay : %d second(s) \n"},
    {0x37205, 0, "Adapter %d: Use disk activity for locate : %s \n"},
    {0x3720c, 0, "DPM is %s on Adapter %d.\n"},
    {0x37215, 0, "\nAdapter %d: Operation not supported \n"},
    {0x37216, 0, "Adapter %d: ForceSGPIO : %s\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdpPropertyMessages, kRows)
