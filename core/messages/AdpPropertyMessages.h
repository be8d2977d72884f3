// Ids of the message rows that AdpPropertyMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// "Adapter %d: Cache Flush Interval = %ds\n"
inline constexpr uint32_t kPropCacheFlushInterval = 0x31c01;
// "Adapter %d: Predictive Fail Poll Interval = %ds\n"
inline constexpr uint32_t kPropPredFailPollInterval = 0x31c02;
// "Adapter %d: Rebuild Rate = %d%%\n"
inline constexpr uint32_t kPropRebuildRate = 0x31c03;
// "Adapter %d: Patrol Read Rate = %d%%\n"
inline constexpr uint32_t kPropPatrolReadRate = 0x31c04;
// "Adapter %d: BGI Rate = %d%%\n"
inline constexpr uint32_t kPropBgiRate = 0x31c05;
// "Adapter %d: Check Consistency Rate = %d%%\n"
inline constexpr uint32_t kPropCcRate = 0x31c06;
// "Adapter %d: Reconstruction Rate = %d%%\n"
inline constexpr uint32_t kPropReconRate = 0x31c07;
// "Adapter %d: Spinup Drive Count = %d\n"
inline constexpr uint32_t kPropSpinupDriveCount = 0x31c08;
// "Adapter %d: Spinup Drive Delay = %ds\n"
inline constexpr uint32_t kPropSpinupDelay = 0x31c09;
// "Adapter %d: Coercion Mode : %s\n"
inline constexpr uint32_t kPropCoercionMode = 0x31c0a;
// "Adapter %d: Cluster : %s\n"
inline constexpr uint32_t kPropCluster = 0x31c0b;
// "Adapter %d: Battery Warning : %s\n"
inline constexpr uint32_t kPropBatteryWarning = 0x31c0c;
// "Adapter %d: Alarm Status is %s\n"
inline constexpr uint32_t kPropAlarm = 0x31c0d;
// "Adapter %d: Ecc Bucket Size : %d\n"
inline constexpr uint32_t kPropEccBucketSize = 0x31c0e;
// "Adapter %d: Ecc Bucket Leak Rate: %dminutes\n"
inline constexpr uint32_t kPropEccBucketLeakRate = 0x31c0f;
// "Adapter %d: Ecc Bucket Count : %d\n"
inline constexpr uint32_t kPropEccBucketCount = 0x31c10;
// "Adapter %d: Failed to Get Adapter Properties.\n"
inline constexpr uint32_t kPropGetFailed = 0x31c11;
// "Adapter %d: Set %s success.\n"
inline constexpr uint32_t kPropSetSuccess = 0x31c12;
// "Adapter %d: Failed to Set Adapter Properties.\n"
inline constexpr uint32_t kPropSetFailed = 0x31c13;
// "Adapter %d: Abort CC on Error : %d.\n"
inline constexpr uint32_t kPropAbortCcOnError = 0x31c14;
// "Adapter %d: AutoDetect BackPlane Disabled : %s.\n"
inline constexpr uint32_t kPropAutoDetectBackplane = 0x31c15;
// "Adapter %d: Restore Hot Spare on Insertion : %s.\n"
inline constexpr uint32_t kPropRestoreHotSpare = 0x31c16;
// "Adapter %d: Online Controller Reset : %s.\n"
inline constexpr uint32_t kPropOnlineCtrlReset = 0x31c17;
// "Adapter %d: Boot with Pinned Cache : %s.\n"
inline constexpr uint32_t kPropBootWithPinnedCache = 0x31c18;
// "Adapter %d: PI : %s\n"
inline constexpr uint32_t kPropPi = 0x31f0a;
// "Adapter %d: PI is not supported.\n"
inline constexpr uint32_t kPropPiNotSupported = 0x31f0b;
// "Adapter %d: Prevent foreign PI Import : %s\n"
inline constexpr uint32_t kPropPreventPiImport = 0x31f10;
// "No battery present\n"
inline constexpr uint32_t kWriteBackNoBattery = 0x32408;
// "Battery needs replacement\n"
inline constexpr uint32_t kWriteBackReplaceBattery = 0x32409;
// "Battery capacity is below the threshold value\n"
inline constexpr uint32_t kWriteBackCapacityLow = 0x3240a;
// "Learn cycle is active currently\n"
inline constexpr uint32_t kWriteBackLearnActive = 0x3240b;
// "Reconstruction is in progress\n"
inline constexpr uint32_t kWriteBackReconstructing = 0x3240c;
// "Adapter %d: Copyback: %s\n"
inline constexpr uint32_t kPropCopyback = 0x36054;
// "Adapter %d: Copyback on SMART error: %s\n"
inline constexpr uint32_t kPropCopybackOnSmart = 0x36058;
// "Adapter %d: Load Balance Mode: %s\n"
inline constexpr uint32_t kPropLoadBalance = 0x36059;
// "Adapter %d: FDE Only Encryption: %s\n"
inline constexpr uint32_t kPropFdeOnlyEncryption = 0x36066;
// "Adapter %d: Spin Down of UnConfigured Drives: %s\n"
inline constexpr uint32_t kPropSpinDownUnconfigured = 0x36068;
// "Adapter %d: Patrol Read on SSD Devices: %s\n"
inline constexpr uint32_t kPropSsdPatrolRead = 0x36080;
// "\nAdapter %d: Write Back is not possible now\n"
inline constexpr uint32_t kWriteBackNotPossible = 0x36081;
// "\nAdapter %d: Write Back is possible now\n"
inline constexpr uint32_t kWriteBackPossible = 0x36082;
// "Adapter %d:Auto Enhanced Import is %s\n"
inline constexpr uint32_t kPropAutoEnhancedImport = 0x36083;
// "Adapter %d: PR Correct Unconfigured Areas: %s\n"
inline constexpr uint32_t kPropPrCorrectUnconfigured = 0x36085;
// "Adapter %d: Spin Down of Hot Spares: %s\n"
inline constexpr uint32_t kPropSpinDownHotSpare = 0x36086;
// "Adapter %d: Spin Down time is: %d Minutes\n"
inline constexpr uint32_t kPropSpinDownTime = 0x36087;
// "Adapter %d: JBOD: %s\n"
inline constexpr uint32_t kPropJbod = 0x36088;
// "Adapter %d: Copyback on SMART error for SSD device: %s\n"
inline constexpr uint32_t kPropSsdCopybackOnSmart = 0x36114;
// "\nAdapter %d: Spin Down of UnConfigured drive option is not supported.\n"
inline constexpr uint32_t kPropSpinDownNotSupported = 0x36117;
// "Adapter %d: Maintain PD Fail History is: %s\n"
inline constexpr uint32_t kPropMaintainPdFailHistory = 0x36119;
// "Adapter %d: Expose Enclosure Devices is: %s\n"
inline constexpr uint32_t kPropExposeEnclDevices = 0x3611b;
// "Adapter %d: NCQ Status is %s\n"
inline constexpr uint32_t kPropNcq = 0x36201;
// "Adapter %d: Default Snapshot space is %d percent\n"
inline constexpr uint32_t kPropDefaultSnapshotSpace = 0x36502;
// "Adapter %d: Default View space is %d percent\n"
inline constexpr uint32_t kPropDefaultViewSpace = 0x36503;
// "Adapter %d: Auto Snapshot space is %d percent\n"
inline constexpr uint32_t kPropAutoSnapshotSpace = 0x36504;
// "\n Adapter %d: Default power savings policy : %s \n"
inline constexpr uint32_t kPropPowerSavePolicy = 0x36505;
// "\n Adapter %d: Power savings disabled interval : %d hour(s) \n"
inline constexpr uint32_t kPropPowerSaveDisabledInterval = 0x36506;
// "\n Adapter %d: Power savings disabled time : %d:%d \n"
inline constexpr uint32_t kPropPowerSaveDisabledTime = 0x36507;
// "\n Adapter %d: Spin up enclosure drive count : %d \n"
inline constexpr uint32_t kPropSpinupEnclDriveCount = 0x36508;
// "\n Adapter %d: Spin up enclosure delay : %d second(s) \n"
inline constexpr uint32_t kPropSpinupEnclDelay = 0x36509;
// "Adapter %d: Use disk activity for locate : %s \n"
inline constexpr uint32_t kPropDiskActivityForLocate = 0x37205;
// "DPM is %s on Adapter %d.\n"
inline constexpr uint32_t kPropDpm = 0x3720c;
// "\nAdapter %d: Operation not supported \n"
inline constexpr uint32_t kPropNotSupported = 0x37215;
// "Adapter %d: ForceSGPIO : %s\n"
inline constexpr uint32_t kPropForceSgpio = 0x37216;

}  // namespace msg
