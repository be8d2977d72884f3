// The rows of the controller property commands (-AdpGetProp, -AdpSetProp):
// one line per property shown, the set and get outcomes, and the reasons
// write-back caching is not possible now.
#include "core/messages/AdpPropertyMessages.h"

#include "core/MessageTable.h"

namespace {

// Maps the ids of the controller property commands to the lines they print, with shared rows for
// success, failure and unsupported operations. Property rows take the adapter number first, except
// kPropDpm, which takes the state text first and then the number. The five write-back reasons,
// kWriteBackNoBattery to kWriteBackReconstructing, take no values, so the controller they concern
// has to be named by another row such as kWriteBackNotPossible. Rows stand in ascending id order,
// not print order, which is why that heading comes well after its reasons.
const MessageRow kRows[] = {
    {msg::kPropCacheFlushInterval, 0, "Adapter %d: Cache Flush Interval = %ds\n"},
    {msg::kPropPredFailPollInterval, 0, "Adapter %d: Predictive Fail Poll Interval = %ds\n"},
    {msg::kPropRebuildRate, 0, "Adapter %d: Rebuild Rate = %d%%\n"},
    {msg::kPropPatrolReadRate, 0, "Adapter %d: Patrol Read Rate = %d%%\n"},
    {msg::kPropBgiRate, 0, "Adapter %d: BGI Rate = %d%%\n"},
    {msg::kPropCcRate, 0, "Adapter %d: Check Consistency Rate = %d%%\n"},
    {msg::kPropReconRate, 0, "Adapter %d: Reconstruction Rate = %d%%\n"},
    {msg::kPropSpinupDriveCount, 0, "Adapter %d: Spinup Drive Count = %d\n"},
    {msg::kPropSpinupDelay, 0, "Adapter %d: Spinup Drive Delay = %ds\n"},
    {msg::kPropCoercionMode, 0, "Adapter %d: Coercion Mode : %s\n"},
    {msg::kPropCluster, 0, "Adapter %d: Cluster : %s\n"},
    {msg::kPropBatteryWarning, 0, "Adapter %d: Battery Warning : %s\n"},
    {msg::kPropAlarm, 0, "Adapter %d: Alarm Status is %s\n"},
    {msg::kPropEccBucketSize, 0, "Adapter %d: Ecc Bucket Size : %d\n"},
    {msg::kPropEccBucketLeakRate, 0, "Adapter %d: Ecc Bucket Leak Rate: %dminutes\n"},
    {msg::kPropEccBucketCount, 0, "Adapter %d: Ecc Bucket Count : %d\n"},
    {msg::kPropGetFailed, 0, "Adapter %d: Failed to Get Adapter Properties.\n"},
    {msg::kPropSetSuccess, 0, "Adapter %d: Set %s success.\n"},
    {msg::kPropSetFailed, 0, "Adapter %d: Failed to Set Adapter Properties.\n"},
    {msg::kPropAbortCcOnError, 0, "Adapter %d: Abort CC on Error : %d.\n"},
    {msg::kPropAutoDetectBackplane, 0, "Adapter %d: AutoDetect BackPlane Disabled : %s.\n"},
    {msg::kPropRestoreHotSpare, 0, "Adapter %d: Restore Hot Spare on Insertion : %s.\n"},
    {msg::kPropOnlineCtrlReset, 0, "Adapter %d: Online Controller Reset : %s.\n"},
    {msg::kPropBootWithPinnedCache, 0, "Adapter %d: Boot with Pinned Cache : %s.\n"},
    {msg::kPropPi, 0, "Adapter %d: PI : %s\n"},
    {msg::kPropPiNotSupported, 0, "Adapter %d: PI is not supported.\n"},
    {msg::kPropPreventPiImport, 0, "Adapter %d: Prevent foreign PI Import : %s\n"},
    {msg::kWriteBackNoBattery, 0, "No battery present\n"},
    {msg::kWriteBackReplaceBattery, 0, "Battery needs replacement\n"},
    {msg::kWriteBackCapacityLow, 0, "Battery capacity is below the threshold value\n"},
    {msg::kWriteBackLearnActive, 0, "Learn cycle is active currently\n"},
    {msg::kWriteBackReconstructing, 0, "Reconstruction is in progress\n"},
    {msg::kPropCopyback, 0, "Adapter %d: Copyback: %s\n"},
    {msg::kPropCopybackOnSmart, 0, "Adapter %d: Copyback on SMART error: %s\n"},
    {msg::kPropLoadBalance, 0, "Adapter %d: Load Balance Mode: %s\n"},
    {msg::kPropFdeOnlyEncryption, 0, "Adapter %d: FDE Only Encryption: %s\n"},
    {msg::kPropSpinDownUnconfigured, 0, "Adapter %d: Spin Down of UnConfigured Drives: %s\n"},
    {msg::kPropSsdPatrolRead, 0, "Adapter %d: Patrol Read on SSD Devices: %s\n"},
    {msg::kWriteBackNotPossible, 0, "\nAdapter %d: Write Back is not possible now\n"},
    {msg::kWriteBackPossible, 0, "\nAdapter %d: Write Back is possible now\n"},
    {msg::kPropAutoEnhancedImport, 0, "Adapter %d:Auto Enhanced Import is %s\n"},
    {msg::kPropPrCorrectUnconfigured, 0, "Adapter %d: PR Correct Unconfigured Areas: %s\n"},
    {msg::kPropSpinDownHotSpare, 0, "Adapter %d: Spin Down of Hot Spares: %s\n"},
    {msg::kPropSpinDownTime, 0, "Adapter %d: Spin Down time is: %d Minutes\n"},
    {msg::kPropJbod, 0, "Adapter %d: JBOD: %s\n"},
    {msg::kPropSsdCopybackOnSmart, 0, "Adapter %d: Copyback on SMART error for SSD device: %s\n"},
    {msg::kPropSpinDownNotSupported, 0,
     "\nAdapter %d: Spin Down of UnConfigured drive option is not supported.\n"},
    {msg::kPropMaintainPdFailHistory, 0, "Adapter %d: Maintain PD Fail History is: %s\n"},
    {msg::kPropExposeEnclDevices, 0, "Adapter %d: Expose Enclosure Devices is: %s\n"},
    {msg::kPropNcq, 0, "Adapter %d: NCQ Status is %s\n"},
    {msg::kPropDefaultSnapshotSpace, 0, "Adapter %d: Default Snapshot space is %d percent\n"},
    {msg::kPropDefaultViewSpace, 0, "Adapter %d: Default View space is %d percent\n"},
    {msg::kPropAutoSnapshotSpace, 0, "Adapter %d: Auto Snapshot space is %d percent\n"},
    {msg::kPropPowerSavePolicy, 0, "\n Adapter %d: Default power savings policy : %s \n"},
    {msg::kPropPowerSaveDisabledInterval, 0,
     "\n Adapter %d: Power savings disabled interval : %d hour(s) \n"},
    {msg::kPropPowerSaveDisabledTime, 0, "\n Adapter %d: Power savings disabled time : %d:%d \n"},
    {msg::kPropSpinupEnclDriveCount, 0, "\n Adapter %d: Spin up enclosure drive count : %d \n"},
    {msg::kPropSpinupEnclDelay, 0, "\n Adapter %d: Spin up enclosure delay : %d second(s) \n"},
    {msg::kPropDiskActivityForLocate, 0, "Adapter %d: Use disk activity for locate : %s \n"},
    {msg::kPropDpm, 0, "DPM is %s on Adapter %d.\n"},
    {msg::kPropNotSupported, 0, "\nAdapter %d: Operation not supported \n"},
    {msg::kPropForceSgpio, 0, "Adapter %d: ForceSGPIO : %s\n"},
};

}  // namespace

// The array must be complete above this line, as the macro takes it by name. Units are part of the
// texts and nothing here converts, so callers pass values already scaled:
// kPropPredFailPollInterval and kPropSpinupDelay in seconds, kPropEccBucketLeakRate and
// kPropSpinDownTime in minutes, kPropPowerSaveDisabledInterval in hours. A rate of 30 prints as
// 30%, since %% yields one percent sign. Properties such as kPropJbod take a ready-made word
// through %s, while kPropAbortCcOnError takes an integer. kPropAutoDetectBackplane says whether
// detection is disabled, the reverse of kAllInfoBackplane in the controller report, so the same
// word means the opposite in the two.
VX_DEFINE_MESSAGE_FAMILY(AdpPropertyMessages, kRows)
