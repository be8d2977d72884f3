// What the command layer can ask of a controller and tell it, as one
// interface over the firmware: capabilities, limits and versions, the
// adjustable properties, maintenance and security. The adapter element
// forwards each of its operations to the one of the same name here.
//
// Every operation returns a status: 0, the firmware status of the command that
// failed, or kFailed for a failure found before or after the firmware (a
// missing argument, a value out of range, an allocation). Values go out
// through the pointers, which are left untouched on failure.
#pragma once

#include <cstdint>
#include <ctime>

#include "raid/RaidElementData.h"

template <class T>
class ArrayList;
class PhysicalDevice;
class VdId;
class VirtualDisk;

class AdapterData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    // ---- Controller information, capabilities, limits, versions, OEM id ----
    // Flags answer 0 or 1. The controller information and the manufacturing
    // defaults are read once and kept; the OEM id and the configuration's
    // allowed operations are asked anew on every call.
    virtual uint32_t getOemId(uint32_t* oemId) = 0;
    // updateNeeded 1 when the firmware needs a newer program.
    virtual uint32_t checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                 uint16_t* appLevel) = 0;
    // updateNeeded 1 when the program needs newer firmware.
    virtual uint32_t checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                  uint16_t* appLevel) = 0;

    // Versions and names, as far as the controller's text fields hold them;
    // kFailed when the controller lists no such image.
    virtual uint32_t getFirmwareVersion(string* out) = 0;
    virtual uint32_t getBiosVersion(string* out) = 0;
    virtual uint32_t getBootBlockVersion(string* out) = 0;
    virtual uint32_t getProductName(string* out) = 0;
    virtual uint32_t getPackageVersion(string* out) = 0;

    // RAID levels (0, 1, 5, 6; 32, 33, 34 for RAID 10, 50, 60; 35 PRL 11)
    // and their limits. Lists are new and the caller deletes them.
    virtual uint32_t getSupportedRaidLevels(ArrayList<unsigned char>** out) = 0;
    virtual bool isSpannedRaidLevel(uint8_t level) = 0;
    virtual uint32_t getMinPdCount(uint8_t* out, uint8_t level) = 0;
    // For a spanned level, the most drives per span.
    virtual uint32_t getMaxPdCount(uint8_t* out, uint8_t level) = 0;
    virtual uint32_t getMinSpanCount(uint8_t* out, uint8_t level) = 0;
    virtual uint32_t getMaxSpanCount(uint8_t* out, uint8_t level) = 0;
    virtual uint32_t getMaxVdCount(uint8_t* out) = 0;
    virtual uint32_t getMaxVdsPerArray(uint8_t* out) = 0;
    virtual uint32_t getInfoByte1929(uint8_t* out) = 0;
    virtual uint32_t getSrl3Supported(uint8_t* out) = 0;
    virtual uint32_t getPrl11Supported(uint8_t* out) = 0;
    virtual uint32_t getSpanSlicingSupported(uint8_t* out) = 0;

    // Strip sizes as codes: the power of two of the strip's 512-byte blocks.
    virtual uint32_t getMinStripSize(uint8_t* out) = 0;
    virtual uint32_t getMaxStripSize(uint8_t* out) = 0;
    virtual uint32_t getSupportedStripSizes(ArrayList<unsigned char>** out) = 0;

    // Policies of a new virtual drive. Write: 0 write back, 1 write through,
    // 2 adaptive; read: 0 read ahead, 1 adaptive, 2 none; I/O: 0 cached,
    // 1 direct. An unknown factory read-policy code fails but is handed out.
    virtual uint32_t getSupportedWritePolicies(ArrayList<unsigned char>** out) = 0;
    virtual uint32_t getSupportedReadPolicies(ArrayList<unsigned char>** out) = 0;
    virtual uint32_t getSupportedIoPolicies(ArrayList<unsigned char>** out) = 0;
    virtual uint32_t getDefaultWritePolicy(uint8_t* out) = 0;
    virtual uint32_t getDefaultReadPolicy(uint8_t* out) = 0;
    virtual uint32_t getDefaultIoPolicy(uint8_t* out) = 0;
    virtual uint32_t getDefaultCacheWhenBbuBad(uint8_t* out) = 0;
    virtual uint32_t getDefaultStripeSize(uint8_t* out) = 0;
    virtual uint32_t getDefaultDiskCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getDiskCachePolicySupported(uint8_t* out) = 0;
    virtual uint32_t getUncertifiedHddPolicy(uint8_t* out) = 0;
    virtual uint32_t getTreatSingleSpanR1eAsR10(uint8_t* out) = 0;
    virtual uint32_t getPowerSavingOptions(uint8_t* out) = 0;
    virtual uint32_t getJoinMirrorAllowed(uint8_t* out) = 0;

    // Drive kinds that may share a virtual drive.
    virtual uint32_t getSsdHddMixInVdAllowed(uint8_t* out) = 0;
    virtual uint32_t getSasSataSsdMixInVdAllowed(uint8_t* out) = 0;
    virtual uint32_t getSasSataHddMixInVdAllowed(uint8_t* out) = 0;

    // What the controller can do.
    virtual uint32_t getRevertibleHspSupported(uint16_t* out) = 0;
    virtual uint32_t getPhyErrorCountersExtSupported(uint8_t* out) = 0;
    virtual uint32_t getMultipathSupported(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpsSupported(uint8_t* out) = 0;
    virtual uint32_t getImportAllForeignSupported(uint8_t* out) = 0;
    virtual uint32_t getConnectorNameSupported(uint8_t* out) = 0;
    virtual uint32_t getAdapterOpsBit24(uint8_t* out) = 0;
    virtual uint32_t getSecuritySupported(uint8_t* out) = 0;
    virtual uint32_t getOceWithoutDrivesSupported(uint8_t* out) = 0;
    virtual uint32_t getSpinDownSupported(uint8_t* out) = 0;
    virtual uint32_t getPdSpinUpSupported(uint8_t* out) = 0;
    virtual uint32_t getLdBbmSupported(uint8_t* out) = 0;
    virtual uint32_t getSnapshotSupported(uint8_t* out) = 0;
    virtual uint32_t getQuickstackSupported(uint8_t* out) = 0;
    virtual uint32_t getEkmSupported(uint8_t* out) = 0;
    virtual uint32_t getPiSupported(uint8_t* out) = 0;
    virtual uint32_t getLdMirrorSupported(uint8_t* out) = 0;
    virtual uint32_t getPdTemperatureSupported(uint8_t* out) = 0;
    virtual uint32_t getPowerSaveMaxNoCacheSupported(uint8_t* out) = 0;
    virtual uint32_t getLdPowerSaveSupported(uint8_t* out) = 0;
    virtual uint32_t getBlockSsdWriteCacheChange(uint8_t* out) = 0;
    virtual uint32_t getBgOpSuspendResumeAllowed(uint8_t* out) = 0;
    virtual uint32_t getEmergencySpareSupported(uint8_t* out) = 0;
    virtual uint32_t getLogicalSectorSizeSupported(uint8_t* out) = 0;
    virtual uint32_t getSscWriteBackSupported(uint8_t* out) = 0;
    virtual uint32_t getSscRaid5Supported(uint8_t* out) = 0;
    virtual uint32_t getRaidLevelBit15(uint8_t* out) = 0;
    virtual uint32_t getSscAssociationSupported(uint8_t* out) = 0;
    virtual uint32_t getMaxSscdSize(uint16_t* out) = 0;
    virtual uint32_t getCurrentSscdSize(uint16_t* out) = 0;
    // These answer the flag itself: 0 when the information cannot be read.
    virtual bool getRealTimeSchedulingSupported() = 0;
    virtual bool getBbuCapabilityFlag() = 0;
    virtual bool getAdapterOps2Bit18() = 0;
    virtual uint8_t getSecurityStatusBit10() = 0;

    // Hardware, temperatures (degrees Celsius) and counters.
    virtual uint32_t getAlarmPresent(uint8_t* out) = 0;
    virtual uint32_t getMemoryPresent(uint8_t* out) = 0;
    virtual uint32_t getControllerTemperature(uint8_t* present, uint8_t* degrees) = 0;
    virtual uint32_t getRocTemperature(uint8_t* present, uint8_t* degrees) = 0;
    virtual uint32_t getEccBucketCount(uint16_t* out) = 0;
    virtual uint32_t getInfoWord1926(uint16_t* out) = 0;
    virtual uint32_t getInfoWord1996(uint16_t* out) = 0;

    // Security state. getRebootRequired reads the information again, as the
    // command that asks has just changed what it reports.
    virtual uint32_t getSecurityKeyAssigned(uint8_t* out) = 0;
    virtual uint32_t getSecurityKeyFailed(uint8_t* out) = 0;
    // 1 without a key, else whether the key failed.
    virtual uint32_t getSecurityKeyState(uint8_t* out) = 0;
    virtual uint32_t getSecurityStatusBit9(uint8_t* out) = 0;
    virtual uint32_t getKeyManagementMode(uint8_t* out) = 0;
    virtual uint32_t getRebootRequired(uint8_t* out) = 0;

    // Whether the configuration allows two operations; 1 when the
    // controller does not answer allowed-operations queries.
    virtual uint32_t getCfgAllowedOpBit0(uint8_t* out) = 0;
    virtual uint32_t getCfgAllowedOpBit1(uint8_t* out) = 0;

    // ---- Controller properties ----
    // The adjustable settings of the controller, one block read once and
    // written back whole: a getter reads the held copy, a setter changes it
    // (nothing reaches the controller until commitProperties). A bit setter
    // stores bit 0 of its argument. Setters given a pointer fail without one.
    virtual uint32_t getRebuildRate(uint8_t* rate) = 0;
    virtual uint32_t getPropertiesSeqNum(uint16_t* seqNum) = 0;
    virtual uint32_t getPredFailPollInterval(uint16_t* seconds) = 0;
    virtual uint32_t getInterruptThrottleCount(uint16_t* count) = 0;
    virtual uint32_t getInterruptThrottleCompletion(uint16_t* microseconds) = 0;
    virtual uint32_t getPatrolReadRate(uint8_t* rate) = 0;
    virtual uint32_t getBgiRate(uint8_t* rate) = 0;
    virtual uint32_t getCcRate(uint8_t* rate) = 0;
    virtual uint32_t getReconRate(uint8_t* rate) = 0;
    virtual uint32_t getCacheFlushInterval(uint8_t* seconds) = 0;
    virtual uint32_t getSpinupDriveCount(uint8_t* count) = 0;
    virtual uint32_t getSpinupDelay(uint8_t* seconds) = 0;
    // 1 for any nonzero setting.
    virtual uint32_t getClusterEnabled(uint8_t* enabled) = 0;
    virtual uint32_t getCoercionMode(uint8_t* mode) = 0;
    virtual uint32_t getAutoRebuildDisabled(uint8_t* disabled) = 0;
    virtual uint32_t getBatteryWarningDisabled(uint8_t* disabled) = 0;
    virtual uint32_t getEccBucketSize(uint8_t* size) = 0;
    virtual uint32_t getEccBucketLeakRate(uint16_t* minutes) = 0;
    virtual uint32_t getAbortCcOnError(uint8_t* abort) = 0;
    virtual uint32_t getAutoDetectBackplaneDisabled(uint8_t* disabled) = 0;
    virtual uint32_t getCopybackDisabled(uint32_t* disabled) = 0;
    virtual uint32_t getEnableJbod(uint32_t* enabled) = 0;
    virtual uint32_t getCacheBypassDisabled(uint32_t* disabled) = 0;
    virtual uint32_t getCopybackOnSmartError(uint32_t* enabled) = 0;
    virtual uint32_t getSsdCopybackOnSmartError(uint32_t* enabled) = 0;
    virtual uint32_t getSpinDownUnconfigured(uint32_t* enabled) = 0;
    virtual uint32_t getSpinDownHotSpareDisabled(uint32_t* disabled) = 0;
    virtual uint32_t getSpinDownTime(uint16_t* minutes) = 0;
    // 0 automatic, nonzero disabled.
    virtual uint32_t getLoadBalanceMode(uint32_t* mode) = 0;
    virtual uint32_t getFdeOnlyEncryption(uint32_t* fdeOnly) = 0;
    virtual uint32_t getNcqDisabled(uint32_t* disabled) = 0;
    virtual uint32_t getMaintainPdFailHistory(uint8_t* maintain) = 0;
    virtual uint32_t getSsdPatrolReadEnabled(uint8_t* enabled) = 0;
    virtual uint32_t getAutoEnhancedImport(uint32_t* enabled) = 0;
    virtual uint32_t getPrCorrectUnconfiguredAreas(uint32_t* enabled) = 0;
    virtual uint32_t getRestoreHotSpareOnInsertion(uint8_t* restore) = 0;
    virtual uint32_t getOnlineCtrlResetDisabled(uint8_t* disabled) = 0;
    virtual uint32_t getBootWithPinnedCache(uint8_t* allowed) = 0;
    virtual uint32_t getExposeEnclDevices(uint8_t* expose) = 0;
    virtual uint32_t setRebuildRate(uint8_t* rate) = 0;
    virtual uint32_t setPropertiesSeqNum(uint16_t* seqNum) = 0;
    virtual uint32_t setPredFailPollInterval(uint16_t* seconds) = 0;
    virtual uint32_t setInterruptThrottleCount(uint16_t* count) = 0;
    virtual uint32_t setInterruptThrottleCompletion(uint16_t* microseconds) = 0;
    virtual uint32_t setPatrolReadRate(uint8_t* rate) = 0;
    virtual uint32_t setBgiRate(uint8_t* rate) = 0;
    virtual uint32_t setCcRate(uint8_t* rate) = 0;
    virtual uint32_t setReconRate(uint8_t* rate) = 0;
    virtual uint32_t setCacheFlushInterval(uint8_t* seconds) = 0;
    virtual uint32_t setSpinupDriveCount(uint8_t* count) = 0;
    virtual uint32_t setSpinupDelay(uint8_t* seconds) = 0;
    virtual uint32_t setClusterEnabled(uint8_t enabled) = 0;
    virtual uint32_t setCoercionMode(uint8_t* mode) = 0;
    virtual uint32_t setAutoRebuildDisabled(uint8_t* disabled) = 0;
    virtual uint32_t setBatteryWarningDisabled(uint8_t disabled) = 0;
    virtual uint32_t setEccBucketSize(uint8_t size) = 0;
    virtual uint32_t setEccBucketLeakRate(uint16_t minutes) = 0;
    virtual uint32_t setAbortCcOnError(uint8_t abort) = 0;
    virtual uint32_t setAutoDetectBackplaneDisabled(uint8_t* disabled) = 0;
    virtual uint32_t setCopybackDisabled(uint32_t* disabled) = 0;
    virtual uint32_t setEnableJbod(uint32_t* enabled) = 0;
    virtual uint32_t setCacheBypassDisabled(uint32_t* disabled) = 0;
    virtual uint32_t setCopybackOnSmartError(uint32_t* enabled) = 0;
    virtual uint32_t setSsdCopybackOnSmartError(uint32_t* enabled) = 0;
    virtual uint32_t setSpinDownUnconfigured(uint32_t enabled) = 0;
    virtual uint32_t setSpinDownHotSpareDisabled(uint32_t disabled) = 0;
    virtual uint32_t setSpinDownTime(uint16_t minutes) = 0;
    virtual uint32_t setLoadBalanceMode(uint8_t* mode) = 0;
    virtual uint32_t setFdeOnlyEncryption(uint32_t* fdeOnly) = 0;
    virtual uint32_t setNcqDisabled(uint32_t disabled) = 0;
    virtual uint32_t setMaintainPdFailHistory(uint8_t* maintain) = 0;
    virtual uint32_t setSsdPatrolReadEnabled(uint8_t enabled) = 0;
    virtual uint32_t setAutoEnhancedImport(uint32_t enabled) = 0;
    virtual uint32_t setPrCorrectUnconfiguredAreas(uint32_t* enabled) = 0;
    // Reads the property block unless it is held already.
    virtual uint32_t loadProperties() = 0;
    // Sends the held block back whole when a setter changed it; else nothing.
    virtual uint32_t commitProperties() = 0;
    virtual uint32_t setRestoreHotSpareOnInsertion(uint8_t restore) = 0;
    virtual uint32_t setOnlineCtrlResetDisabled(uint8_t disabled) = 0;
    virtual uint32_t setBootWithPinnedCache(uint8_t allowed) = 0;
    virtual uint32_t setExposeEnclDevices(uint8_t* expose) = 0;
    virtual uint32_t getDefaultSnapshotSpace(uint8_t* percent) = 0;
    virtual uint32_t getDefaultViewSpace(uint8_t* percent) = 0;
    virtual uint32_t getAutoSnapshotSpace(uint8_t* percent) = 0;
    virtual uint32_t setDefaultSnapshotSpace(uint8_t percent) = 0;
    virtual uint32_t setDefaultViewSpace(uint8_t percent) = 0;
    virtual uint32_t setAutoSnapshotSpace(uint8_t percent) = 0;
    virtual uint32_t getPreventPiImport(uint8_t* prevent) = 0;
    virtual uint32_t setPreventPiImport(uint8_t* prevent) = 0;
    virtual uint32_t getPiEnabled(uint8_t* enabled) = 0;
    virtual uint32_t setPiEnabled(uint8_t* enabled) = 0;
    virtual uint32_t getEmergencyGhspEnabled(uint8_t* enabled) = 0;
    virtual uint32_t getEmergencyUgSpareEnabled(uint8_t* enabled) = 0;
    virtual uint32_t getEmergencySpareForSmarterEnabled(uint8_t* enabled) = 0;
    virtual uint32_t setEmergencyGhspEnabled(uint8_t* enabled) = 0;
    virtual uint32_t setEmergencyUgSpareEnabled(uint8_t* enabled) = 0;
    virtual uint32_t setEmergencySpareForSmarterEnabled(uint8_t* enabled) = 0;
    virtual uint32_t getUseDiskActivityForLocate(uint8_t* enabled) = 0;
    virtual uint32_t setUseDiskActivityForLocate(uint8_t enabled) = 0;
    virtual uint32_t getDefaultLdPowerSavePolicy(uint8_t* policy) = 0;
    virtual uint32_t getPowerSaveDisabledInterval(uint8_t* interval) = 0;
    virtual uint32_t getPowerSaveDisabledTime(uint16_t* start) = 0;
    virtual uint32_t getSpinupEnclDriveCount(uint8_t* count) = 0;
    virtual uint32_t getSpinupEnclDelay(uint8_t* delay) = 0;
    virtual uint32_t setDefaultLdPowerSavePolicy(uint8_t policy) = 0;
    virtual uint32_t setPowerSaveDisabledInterval(uint8_t interval) = 0;
    virtual uint32_t setPowerSaveDisabledTime(uint16_t start) = 0;
    virtual uint32_t setSpinupEnclDriveCount(uint8_t count) = 0;
    virtual uint32_t setSpinupEnclDelay(uint8_t delay) = 0;
    virtual uint32_t getForceSgpio(uint8_t* force) = 0;
    virtual uint32_t setForceSgpio(uint8_t* force) = 0;
    // Load the property block and return the status, nothing more.
    virtual uint32_t reservedPropertiesOpA() = 0;
    virtual uint32_t reservedPropertiesOpB() = 0;
    virtual uint32_t reservedPropertiesOpC() = 0;
    virtual uint32_t reservedPropertiesOpD() = 0;
    virtual uint32_t reservedPropertiesOpE() = 0;
    virtual uint32_t reservedPropertiesOpF() = 0;
    // Load the property block and mark it changed (whether or not the load
    // succeeded), returning the status of the load.
    virtual uint32_t reservedPropertiesTouchA() = 0;
    virtual uint32_t reservedPropertiesTouchB() = 0;

    // ---- Connector names ----
    // The controller's table of connector names, read once: an entry per
    // connector, with the id the controller gives it and its name. Indexes
    // at or above the count fail.
    virtual uint32_t getConnectorNameCount(uint8_t* count) = 0;
    virtual uint32_t getConnectorTableEntryId(uint8_t index, uint8_t* id) = 0;
    // A new string the caller deletes; null with kFailed for an index out of range.
    virtual uint32_t getConnectorName(uint8_t index, string** name) = 0;

    // ---- Boot drive, BIOS, event log, patrol read, consistency-check schedule, alarm, maintenance ----
    // The boot drive and the BIOS options share one block, read once: the
    // setters change the held copy and commitBootDriveUpdate sends it back
    // with its checksum. The patrol-read and schedule setters write their
    // block back at once.
    virtual uint32_t beginBootDriveUpdate() = 0;
    // 0 without a change to send.
    virtual uint32_t commitBootDriveUpdate() = 0;
    virtual uint32_t getBiosEnabled(uint8_t* enabled) = 0;
    virtual uint32_t setBiosEnabled(uint8_t enabled) = 0;
    virtual uint32_t getBiosStopOnError(uint8_t* stop) = 0;
    virtual uint32_t setBiosStopOnError(uint8_t stop) = 0;
    virtual uint32_t setBootVd(VirtualDisk* vd) = 0;
    virtual uint32_t setBootPd(PhysicalDevice* pd) = 0;
    // The block names no boot drive afterwards, whichever it named; the
    // drive only has to be readable.
    virtual uint32_t unsetBootVd(VirtualDisk* vd) = 0;
    virtual uint32_t unsetBootPd(PhysicalDevice* pd) = 0;
    // A new id the caller deletes, when the block names a virtual drive;
    // otherwise the output is left as it was.
    virtual uint32_t getBootVd(VdId** id) = 0;
    // The device id, when the block names a physical drive; otherwise the
    // output is left as it was.
    virtual uint32_t getBootPd(uint16_t* deviceId) = 0;
    // Bit 0 key management client present, bit 4 boot agent present.
    virtual uint32_t getKeyAgentFlags(uint8_t* flags) = 0;

    // The event log. getEventLogInfo hands out the object's own block of
    // five sequence numbers (newest, oldest, clear, shutdown, boot), read
    // anew on every call and valid until the next; null on failure. The
    // filter word of the count and the list holds a mask of locales in its
    // low 16 bits and the lowest class in its top byte.
    virtual uint32_t clearEventLog() = 0;
    virtual uint32_t getEventLogInfo(uint32_t** info) = 0;
    // A 4-byte count into `buffer`; the firmware's status 35 when no event
    // matches.
    virtual uint32_t getEventCount(void* buffer, uint32_t seqNum, uint32_t classLocale) = 0;
    // Records from `seqNum` on into the caller's `size` bytes (20 when 0).
    virtual uint32_t getEventList(uint32_t seqNum, void* buffer, uint32_t size, uint32_t classLocale) = 0;

    // Patrol read. Mode: 0 automatic, 1 manual, 2 disabled. Start times
    // are local times; a delay of 0xFFFFFFFF runs continuously. A setter
    // whose first read of the block fails gives kFailed.
    virtual uint32_t startPatrolRead() = 0;
    virtual uint32_t stopPatrolRead() = 0;
    virtual uint32_t suspendPatrolRead() = 0;
    virtual uint32_t resumePatrolRead() = 0;
    virtual uint32_t setPatrolReadMode(uint8_t mode) = 0;
    // kFailed while the controller's properties do not allow patrol read of
    // SSDs; a failed read gives its own status here.
    virtual uint32_t setPatrolReadOnSsd(uint8_t on) = 0;
    virtual uint32_t getPatrolReadOnSsd(uint8_t* on) = 0;
    virtual uint32_t setPatrolReadExecutionDelay(uint32_t seconds) = 0;
    virtual uint32_t setPatrolReadStartTime(const tm* start) = 0;
    virtual uint32_t setPatrolReadMaxConcurrentPds(uint8_t count) = 0;
    // These answer the value itself, 0 when it cannot be read
    // (getPatrolReadState: 3).
    virtual uint8_t getPatrolReadMode() = 0;
    virtual uint32_t getPatrolReadExecutionDelay() = 0;
    // 0 stopped, 1 ready, 2 active, 255 aborted.
    virtual uint8_t getPatrolReadState() = 0;
    virtual uint32_t getPatrolReadIterations() = 0;
    // Drives finished by the active run; 0 when none is active.
    virtual uint8_t getPatrolReadPdsCompleted() = 0;

    // The schedule of consistency checks. Mode: 0 disabled, 1 sequential,
    // 2 concurrent. Failures found by the object, its failed first read
    // included, give kFailed.

    // Reads the schedule anew; false only when the controller does not
    // know the command.
    virtual bool getScheduledCcSupported() = 0;
    // Changes what is given: the excluded virtual drives (at most 74) when
    // there is a list, the start when it has a day or a year, the delay
    // unless it is -1 (0 runs continuously).
    virtual uint32_t setScheduledCc(uint8_t mode, ArrayList<unsigned short>* excludedVds, const tm* start,
                                    int32_t delay) = 0;
    virtual uint32_t setScheduledCcStartTime(const tm* start) = 0;
    // 0 runs continuously.
    virtual uint32_t setScheduledCcExecutionDelay(int32_t seconds) = 0;
    virtual uint32_t getScheduledCcMode(uint8_t* mode) = 0;
    // 0 for continuous runs.
    virtual uint32_t getScheduledCcExecutionDelay(uint32_t* seconds) = 0;
    // The local wall-clock time the start was set to.
    virtual uint32_t getScheduledCcStartTime(tm* start) = 0;
    virtual uint32_t getScheduledCcState(uint8_t* state) = 0;
    virtual uint32_t getScheduledCcIterations(uint32_t* iterations) = 0;
    virtual uint32_t getScheduledCcVdsCompleted(uint8_t* count) = 0;
    // Appends the excluded target ids to the caller's list.
    virtual uint32_t getScheduledCcExcludedVds(ArrayList<unsigned short>* targetIds) = 0;

    // The alarm: 1 enabled, 0 disabled, 3 when the controller has none.
    virtual uint32_t getAlarmStatus(uint8_t* status) = 0;
    // 0 disable, 1 enable, 2 silence; kFailed for anything else.
    virtual uint32_t setAlarm(int8_t action) = 0;

    // Maintenance.
    virtual uint32_t flushCache() = 0;
    // The controller's command passes 1.
    virtual uint32_t shutdown(uint8_t value) = 0;
    virtual uint32_t restart(uint8_t value) = 0;
    virtual uint32_t runDiagnostic(uint32_t seconds) = 0;
    virtual uint32_t stopDiagnostic() = 0;
    virtual uint32_t restoreFactoryDefaults() = 0;
    // Bit t: the virtual drive with target id t holds preserved cache.
    virtual uint32_t getPreservedCacheList(uint64_t* mask) = 0;
    virtual uint32_t discardPreservedCache(uint8_t targetId) = 0;
    // ---- SSD-cache associations ----
    // The association records of the drive with `targetId`: 12-byte
    // records, the count at byte 4 of the first, target ids a byte from
    // byte 11; a new block the caller frees with vxFree.
    static constexpr uint32_t kCacheAssociationRecordSize = 12;
    virtual uint32_t getCacheAssociationList(uint32_t** out, uint8_t targetId) = 0;
    // Writes the list, whose first u32 is its length in bytes (the 11-byte
    // head and one byte per id: 11 + count); answers the low byte of the
    // status.
    virtual uint32_t setCacheAssociationList(uint32_t* records) = 0;
    // clang-format off
    // ---- Security keys, PHYs, pass-through, connector modes, event capture, drive performance monitoring, performance mode ----
    // clang-format on
    // Security keys. Texts go to the firmware zero-terminated in fixed fields:
    // a key of at most 35 characters, a pass phrase of at most 71, a key id of
    // at most 256 (a 256-character id fills its field without a terminator). A
    // longer text, or a null pointer, is refused with kFailed before anything
    // is sent. `flags` is the calling command's mode (0 create, 4 change; 16
    // and 20 the same through external key management).
    virtual uint32_t setSecurityKey(string* key, string* passPhrase, string* keyId, uint8_t flags) = 0;
    virtual uint32_t setEkmSecurityKey(uint8_t flags) = 0;
    // Confirms a change with the current key (or pass phrase); the NoKey form
    // is for controllers whose key management needs no current key.
    virtual uint32_t confirmSecurityKeyChange(string* key) = 0;
    virtual uint32_t confirmSecurityKeyChangeNoKey() = 0;
    virtual uint32_t setEscrowKey(string* key) = 0;
    virtual uint32_t verifySecurityKey(string* key, uint8_t flags) = 0;
    // The firmware answers 75 while a secure virtual drive exists.
    virtual uint32_t destroySecurityKey() = 0;
    // The controller's key id, by the device-key-id command (...Id) or its own
    // (...IdDirect).
    virtual uint32_t getSecurityKeyId(string* out) = 0;
    virtual uint32_t setSecurityKeyId(string* keyId) = 0;
    virtual uint32_t getSecurityKeyIdDirect(string* out) = 0;

    // PHYs, from the PHY table read once (at most 16 entries), and their seven
    // error counters asked anew; a PHY at or past the count fails without a
    // command.
    virtual uint32_t getPhyCount(uint32_t* count) = 0;
    virtual uint32_t getPhyDisabled(int32_t phy, uint8_t* disabled) = 0;
    virtual uint32_t getPhyErrorCounters(uint32_t phy, uint32_t* counters) = 0;
    virtual uint32_t getPhyErrorCountersExt(uint32_t phy, uint32_t* counters) = 0;
    // The first byte of the PHY's table entry.
    virtual uint32_t getPhyEntryRef(uint8_t* out, uint8_t phy) = 0;

    // Requests through the controller's SAS pass-through command. Buffers
    // handed out are new (vxAlloc) and the caller frees them with vxFree.
    virtual uint32_t passThroughQuery(uint32_t function, uint32_t code, uint32_t page, uint32_t target,
                                      int8_t alternate, void** inout, uint64_t size) = 0;
    virtual uint32_t passThroughReadPage(uint8_t function, uint64_t ignored, int32_t page, uint32_t target,
                                         uint8_t alternate, void** out, int32_t* outLength) = 0;
    virtual uint32_t passThroughWritePage(int32_t function, uint32_t code, int32_t page, uint32_t target,
                                          uint8_t alternate, void** data, uint32_t* length) = 0;

    // Connector modes: a block of at most four connectors, read once, changed
    // in memory and sent back whole by the commit. Mode 0 is a connector
    // whose mode cannot change; no connector is set to it.
    virtual uint32_t loadConnectorModes() = 0;
    virtual uint32_t getConnectorCount(uint8_t* count) = 0;
    virtual uint32_t getConnectorMode(uint8_t* mode, uint8_t connector) = 0;
    virtual uint32_t setConnectorMode(uint8_t mode, uint8_t connector) = 0;
    virtual uint32_t commitConnectorModes() = 0;

    // Advanced event capture.
    virtual uint32_t startAdvancedEventCapture(uint32_t events) = 0;
    virtual uint32_t stopAec() = 0;
    virtual uint32_t disableAec() = 0;
    virtual uint32_t setAecMode(uint8_t mode) = 0;
    // kFailed when the firmware reports a mask other than the one asked.
    virtual uint32_t setAecFilterMask(int32_t mask, uint8_t which) = 0;
    virtual uint32_t clearAecFilterMask(int32_t mask, uint8_t which) = 0;
    // One 32768-byte segment into `buffer`; `count` the records it holds.
    virtual uint32_t readAecData(void* buffer, uint8_t which, uint32_t* count) = 0;
    // The 40-byte capture settings into `buffer`.
    virtual uint32_t getAecSettings(void* buffer) = 0;

    // Drive performance monitoring: the state and four configuration words;
    // mode 0 off, 1 on, 2 clear the statistics of `value` (a kind mask).
    virtual uint32_t getDpmConfig(uint8_t* state, uint32_t* config) = 0;
    virtual uint32_t setDpmConfig(uint8_t mode, uint8_t value) = 0;

    // Performance mode: read from the controller information, set in the
    // property block (sent by commitProperties). Tuning pairs for modes 0 to 7.
    virtual uint32_t getPerfMode(uint8_t* mode) = 0;
    virtual uint32_t setPerfMode(uint8_t mode) = 0;
    virtual uint32_t getPerfModeTuning(uint8_t mode, uint8_t* first, uint8_t* second) = 0;
    virtual uint32_t setPerfModeTuning(uint8_t mode, uint8_t first, uint8_t second) = 0;

    // Lets the controller accept older firmware.
    virtual uint32_t downgradeController() = 0;
};
