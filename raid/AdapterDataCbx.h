// The controller's data object over the firmware. It keeps the controller's
// larger firmware blocks in memory once read, so that the many small queries
// of one command cost one firmware command each block; setters change the
// held copy and a commit sends it back whole. Nothing is written back on
// destruction: a change that was not committed is lost, as the user did not
// confirm it.
//
// The operations are spread over files by topic: the object and its blocks
// here, the controller information in AdapterDataCbxInfo.cpp, the properties
// in AdapterDataCbxProperties.cpp, the connector names in
// AdapterDataCbxConnectors.cpp, the boot drive in AdapterDataCbxBootDrive.cpp,
// patrol read and the consistency-check schedule in
// AdapterDataCbxSchedules.cpp, the event log, the alarm and maintenance in
// AdapterDataCbxMaintenance.cpp. The security keys are in
// AdapterDataCbxSecurity.cpp, the PHYs and pass-through requests in
// AdapterDataCbxPhys.cpp, the connector modes in
// AdapterDataCbxConnectorModes.cpp, and event capture, drive performance
// monitoring, the performance mode and downgrade in
// AdapterDataCbxMonitoring.cpp.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "core/Result.h"
#include "ctrl/ControllerLock.h"
#include "raid/AdapterData.h"

class AdapterDataCbx : public AdapterData {
public:
    // The blocks the object holds, each read with one firmware command.
    enum class Block : uint8_t {
        ControllerInfo,  // 2048 bytes
        Properties,      // 64 bytes, written back whole
        MfgDefaults,     // 72 bytes
        BootDrive,       // 64 bytes, written back whole
        PatrolRead,      // 208 bytes, written back whole
        SchedCc,         // 168 bytes, written back whole
        ConnectorModes,  // 5 bytes, written back whole
        ConnectorNames,  // 168 bytes
        PhyTable,        // 264 bytes
    };
    static constexpr int kBlockCount = 9;

    // `id` is owned (the firmware-data layer passes none).
    explicit AdapterDataCbx(Controller* controller, RaidElementId* id = nullptr);
    ~AdapterDataCbx() override;

    // A controller has no text of its own.
    string toString() override { return string(); }

    // ---- Controller information, capabilities, limits, versions, OEM id ----
    uint32_t getOemId(uint32_t* oemId) override;
    uint32_t checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                         uint16_t* appLevel) override;
    uint32_t checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                          uint16_t* appLevel) override;
    uint32_t getFirmwareVersion(string* out) override;
    uint32_t getBiosVersion(string* out) override;
    uint32_t getBootBlockVersion(string* out) override;
    uint32_t getProductName(string* out) override;
    uint32_t getPackageVersion(string* out) override;
    uint32_t getSupportedRaidLevels(ArrayList<unsigned char>** out) override;
    bool isSpannedRaidLevel(uint8_t level) override;
    uint32_t getMinPdCount(uint8_t* out, uint8_t level) override;
    uint32_t getMaxPdCount(uint8_t* out, uint8_t level) override;
    uint32_t getMinSpanCount(uint8_t* out, uint8_t level) override;
    uint32_t getMaxSpanCount(uint8_t* out, uint8_t level) override;
    uint32_t getMaxVdCount(uint8_t* out) override;
    uint32_t getMaxVdsPerArray(uint8_t* out) override;
    uint32_t getInfoByte1929(uint8_t* out) override;
    uint32_t getSrl3Supported(uint8_t* out) override;
    uint32_t getPrl11Supported(uint8_t* out) override;
    uint32_t getSpanSlicingSupported(uint8_t* out) override;
    uint32_t getMinStripSize(uint8_t* out) override;
    uint32_t getMaxStripSize(uint8_t* out) override;
    uint32_t getSupportedStripSizes(ArrayList<unsigned char>** out) override;
    uint32_t getSupportedWritePolicies(ArrayList<unsigned char>** out) override;
    uint32_t getSupportedReadPolicies(ArrayList<unsigned char>** out) override;
    uint32_t getSupportedIoPolicies(ArrayList<unsigned char>** out) override;
    uint32_t getDefaultWritePolicy(uint8_t* out) override;
    uint32_t getDefaultReadPolicy(uint8_t* out) override;
    uint32_t getDefaultIoPolicy(uint8_t* out) override;
    uint32_t getDefaultCacheWhenBbuBad(uint8_t* out) override;
    uint32_t getDefaultStripeSize(uint8_t* out) override;
    uint32_t getDefaultDiskCachePolicy(uint8_t* out) override;
    uint32_t getDiskCachePolicySupported(uint8_t* out) override;
    uint32_t getUncertifiedHddPolicy(uint8_t* out) override;
    uint32_t getTreatSingleSpanR1eAsR10(uint8_t* out) override;
    uint32_t getPowerSavingOptions(uint8_t* out) override;
    uint32_t getJoinMirrorAllowed(uint8_t* out) override;
    uint32_t getSsdHddMixInVdAllowed(uint8_t* out) override;
    uint32_t getSasSataSsdMixInVdAllowed(uint8_t* out) override;
    uint32_t getSasSataHddMixInVdAllowed(uint8_t* out) override;
    uint32_t getRevertibleHspSupported(uint16_t* out) override;
    uint32_t getPhyErrorCountersExtSupported(uint8_t* out) override;
    uint32_t getMultipathSupported(uint8_t* out) override;
    uint32_t getAllowedOpsSupported(uint8_t* out) override;
    uint32_t getImportAllForeignSupported(uint8_t* out) override;
    uint32_t getConnectorNameSupported(uint8_t* out) override;
    uint32_t getAdapterOpsBit24(uint8_t* out) override;
    uint32_t getSecuritySupported(uint8_t* out) override;
    uint32_t getOceWithoutDrivesSupported(uint8_t* out) override;
    uint32_t getSpinDownSupported(uint8_t* out) override;
    uint32_t getPdSpinUpSupported(uint8_t* out) override;
    uint32_t getLdBbmSupported(uint8_t* out) override;
    uint32_t getSnapshotSupported(uint8_t* out) override;
    uint32_t getQuickstackSupported(uint8_t* out) override;
    uint32_t getEkmSupported(uint8_t* out) override;
    uint32_t getPiSupported(uint8_t* out) override;
    uint32_t getLdMirrorSupported(uint8_t* out) override;
    uint32_t getPdTemperatureSupported(uint8_t* out) override;
    uint32_t getPowerSaveMaxNoCacheSupported(uint8_t* out) override;
    uint32_t getLdPowerSaveSupported(uint8_t* out) override;
    uint32_t getBlockSsdWriteCacheChange(uint8_t* out) override;
    uint32_t getBgOpSuspendResumeAllowed(uint8_t* out) override;
    uint32_t getEmergencySpareSupported(uint8_t* out) override;
    uint32_t getLogicalSectorSizeSupported(uint8_t* out) override;
    uint32_t getSscWriteBackSupported(uint8_t* out) override;
    uint32_t getSscRaid5Supported(uint8_t* out) override;
    uint32_t getRaidLevelBit15(uint8_t* out) override;
    uint32_t getSscAssociationSupported(uint8_t* out) override;
    uint32_t getMaxSscdSize(uint16_t* out) override;
    uint32_t getCurrentSscdSize(uint16_t* out) override;
    bool getRealTimeSchedulingSupported() override;
    bool getBbuCapabilityFlag() override;
    bool getAdapterOps2Bit18() override;
    uint8_t getSecurityStatusBit10() override;
    uint32_t getAlarmPresent(uint8_t* out) override;
    uint32_t getMemoryPresent(uint8_t* out) override;
    uint32_t getControllerTemperature(uint8_t* present, uint8_t* degrees) override;
    uint32_t getRocTemperature(uint8_t* present, uint8_t* degrees) override;
    uint32_t getEccBucketCount(uint16_t* out) override;
    uint32_t getInfoWord1926(uint16_t* out) override;
    uint32_t getInfoWord1996(uint16_t* out) override;
    uint32_t getSecurityKeyAssigned(uint8_t* out) override;
    uint32_t getSecurityKeyFailed(uint8_t* out) override;
    uint32_t getSecurityKeyState(uint8_t* out) override;
    uint32_t getSecurityStatusBit9(uint8_t* out) override;
    uint32_t getKeyManagementMode(uint8_t* out) override;
    uint32_t getRebootRequired(uint8_t* out) override;
    uint32_t getCfgAllowedOpBit0(uint8_t* out) override;
    uint32_t getCfgAllowedOpBit1(uint8_t* out) override;

private:
    // The version text of the first image whose name starts with the first
    // `compared` characters of `name`; kFailed when none does.
    uint32_t imageVersion(const char* name, uint32_t compared, string* out);
    // A text field of the controller information, up to its terminator.
    uint32_t infoText(uint32_t offset, uint32_t size, string* out);
    // A temperature and whether its sensor is there.
    uint32_t infoTemperature(unsigned sensorBit, uint32_t offset, uint8_t* present, uint8_t* degrees);
    // Bit `bit` of the configuration's allowed-operations word, asked anew.
    uint32_t cfgAllowedOpBit(unsigned bit, uint8_t* out);

    // The configuration's allowed-operations word as last read.
    uint32_t cfgAllowedOps = 0;

public:
    // ---- Controller properties ----
    uint32_t getRebuildRate(uint8_t* rate) override;
    uint32_t getPropertiesSeqNum(uint16_t* seqNum) override;
    uint32_t getPredFailPollInterval(uint16_t* seconds) override;
    uint32_t getInterruptThrottleCount(uint16_t* count) override;
    uint32_t getInterruptThrottleCompletion(uint16_t* microseconds) override;
    uint32_t getPatrolReadRate(uint8_t* rate) override;
    uint32_t getBgiRate(uint8_t* rate) override;
    uint32_t getCcRate(uint8_t* rate) override;
    uint32_t getReconRate(uint8_t* rate) override;
    uint32_t getCacheFlushInterval(uint8_t* seconds) override;
    uint32_t getSpinupDriveCount(uint8_t* count) override;
    uint32_t getSpinupDelay(uint8_t* seconds) override;
    uint32_t getClusterEnabled(uint8_t* enabled) override;
    uint32_t getCoercionMode(uint8_t* mode) override;
    uint32_t getAutoRebuildDisabled(uint8_t* disabled) override;
    uint32_t getBatteryWarningDisabled(uint8_t* disabled) override;
    uint32_t getEccBucketSize(uint8_t* size) override;
    uint32_t getEccBucketLeakRate(uint16_t* minutes) override;
    uint32_t getAbortCcOnError(uint8_t* abort) override;
    uint32_t getAutoDetectBackplaneDisabled(uint8_t* disabled) override;
    uint32_t getCopybackDisabled(uint32_t* disabled) override;
    uint32_t getEnableJbod(uint32_t* enabled) override;
    uint32_t getCacheBypassDisabled(uint32_t* disabled) override;
    uint32_t getCopybackOnSmartError(uint32_t* enabled) override;
    uint32_t getSsdCopybackOnSmartError(uint32_t* enabled) override;
    uint32_t getSpinDownUnconfigured(uint32_t* enabled) override;
    uint32_t getSpinDownHotSpareDisabled(uint32_t* disabled) override;
    uint32_t getSpinDownTime(uint16_t* minutes) override;
    uint32_t getLoadBalanceMode(uint32_t* mode) override;
    uint32_t getFdeOnlyEncryption(uint32_t* fdeOnly) override;
    uint32_t getNcqDisabled(uint32_t* disabled) override;
    uint32_t getMaintainPdFailHistory(uint8_t* maintain) override;
    uint32_t getSsdPatrolReadEnabled(uint8_t* enabled) override;
    uint32_t getAutoEnhancedImport(uint32_t* enabled) override;
    uint32_t getPrCorrectUnconfiguredAreas(uint32_t* enabled) override;
    uint32_t getRestoreHotSpareOnInsertion(uint8_t* restore) override;
    uint32_t getOnlineCtrlResetDisabled(uint8_t* disabled) override;
    uint32_t getBootWithPinnedCache(uint8_t* allowed) override;
    uint32_t getExposeEnclDevices(uint8_t* expose) override;
    uint32_t setRebuildRate(uint8_t* rate) override;
    uint32_t setPropertiesSeqNum(uint16_t* seqNum) override;
    uint32_t setPredFailPollInterval(uint16_t* seconds) override;
    uint32_t setInterruptThrottleCount(uint16_t* count) override;
    uint32_t setInterruptThrottleCompletion(uint16_t* microseconds) override;
    uint32_t setPatrolReadRate(uint8_t* rate) override;
    uint32_t setBgiRate(uint8_t* rate) override;
    uint32_t setCcRate(uint8_t* rate) override;
    uint32_t setReconRate(uint8_t* rate) override;
    uint32_t setCacheFlushInterval(uint8_t* seconds) override;
    uint32_t setSpinupDriveCount(uint8_t* count) override;
    uint32_t setSpinupDelay(uint8_t* seconds) override;
    uint32_t setClusterEnabled(uint8_t enabled) override;
    uint32_t setCoercionMode(uint8_t* mode) override;
    uint32_t setAutoRebuildDisabled(uint8_t* disabled) override;
    uint32_t setBatteryWarningDisabled(uint8_t disabled) override;
    uint32_t setEccBucketSize(uint8_t size) override;
    uint32_t setEccBucketLeakRate(uint16_t minutes) override;
    uint32_t setAbortCcOnError(uint8_t abort) override;
    uint32_t setAutoDetectBackplaneDisabled(uint8_t* disabled) override;
    uint32_t setCopybackDisabled(uint32_t* disabled) override;
    uint32_t setEnableJbod(uint32_t* enabled) override;
    uint32_t setCacheBypassDisabled(uint32_t* disabled) override;
    uint32_t setCopybackOnSmartError(uint32_t* enabled) override;
    uint32_t setSsdCopybackOnSmartError(uint32_t* enabled) override;
    uint32_t setSpinDownUnconfigured(uint32_t enabled) override;
    uint32_t setSpinDownHotSpareDisabled(uint32_t disabled) override;
    uint32_t setSpinDownTime(uint16_t minutes) override;
    uint32_t setLoadBalanceMode(uint8_t* mode) override;
    uint32_t setFdeOnlyEncryption(uint32_t* fdeOnly) override;
    uint32_t setNcqDisabled(uint32_t disabled) override;
    uint32_t setMaintainPdFailHistory(uint8_t* maintain) override;
    uint32_t setSsdPatrolReadEnabled(uint8_t enabled) override;
    uint32_t setAutoEnhancedImport(uint32_t enabled) override;
    uint32_t setPrCorrectUnconfiguredAreas(uint32_t* enabled) override;
    uint32_t loadProperties() override;
    uint32_t commitProperties() override;
    uint32_t setRestoreHotSpareOnInsertion(uint8_t restore) override;
    uint32_t setOnlineCtrlResetDisabled(uint8_t disabled) override;
    uint32_t setBootWithPinnedCache(uint8_t allowed) override;
    uint32_t setExposeEnclDevices(uint8_t* expose) override;
    uint32_t getDefaultSnapshotSpace(uint8_t* percent) override;
    uint32_t getDefaultViewSpace(uint8_t* percent) override;
    uint32_t getAutoSnapshotSpace(uint8_t* percent) override;
    uint32_t setDefaultSnapshotSpace(uint8_t percent) override;
    uint32_t setDefaultViewSpace(uint8_t percent) override;
    uint32_t setAutoSnapshotSpace(uint8_t percent) override;
    uint32_t getPreventPiImport(uint8_t* prevent) override;
    uint32_t setPreventPiImport(uint8_t* prevent) override;
    uint32_t getPiEnabled(uint8_t* enabled) override;
    uint32_t setPiEnabled(uint8_t* enabled) override;
    uint32_t getEmergencyGhspEnabled(uint8_t* enabled) override;
    uint32_t getEmergencyUgSpareEnabled(uint8_t* enabled) override;
    uint32_t getEmergencySpareForSmarterEnabled(uint8_t* enabled) override;
    uint32_t setEmergencyGhspEnabled(uint8_t* enabled) override;
    uint32_t setEmergencyUgSpareEnabled(uint8_t* enabled) override;
    uint32_t setEmergencySpareForSmarterEnabled(uint8_t* enabled) override;
    uint32_t getUseDiskActivityForLocate(uint8_t* enabled) override;
    uint32_t setUseDiskActivityForLocate(uint8_t enabled) override;
    uint32_t getDefaultLdPowerSavePolicy(uint8_t* policy) override;
    uint32_t getPowerSaveDisabledInterval(uint8_t* interval) override;
    uint32_t getPowerSaveDisabledTime(uint16_t* start) override;
    uint32_t getSpinupEnclDriveCount(uint8_t* count) override;
    uint32_t getSpinupEnclDelay(uint8_t* delay) override;
    uint32_t setDefaultLdPowerSavePolicy(uint8_t policy) override;
    uint32_t setPowerSaveDisabledInterval(uint8_t interval) override;
    uint32_t setPowerSaveDisabledTime(uint16_t start) override;
    uint32_t setSpinupEnclDriveCount(uint8_t count) override;
    uint32_t setSpinupEnclDelay(uint8_t delay) override;
    uint32_t getForceSgpio(uint8_t* force) override;
    uint32_t setForceSgpio(uint8_t* force) override;
    uint32_t reservedPropertiesOpA() override;
    uint32_t reservedPropertiesOpB() override;
    uint32_t reservedPropertiesOpC() override;
    uint32_t reservedPropertiesOpD() override;
    uint32_t reservedPropertiesOpE() override;
    uint32_t reservedPropertiesOpF() override;
    uint32_t reservedPropertiesTouchA() override;
    uint32_t reservedPropertiesTouchB() override;

    // ---- Connector names ----
    uint32_t getConnectorNameCount(uint8_t* count) override;
    uint32_t getConnectorTableEntryId(uint8_t index, uint8_t* id) override;
    uint32_t getConnectorName(uint8_t index, string** name) override;

    // ---- Boot drive, BIOS, event log, patrol read, consistency-check schedule, alarm, maintenance ----
    uint32_t beginBootDriveUpdate() override;
    uint32_t commitBootDriveUpdate() override;
    uint32_t getBiosEnabled(uint8_t* enabled) override;
    uint32_t setBiosEnabled(uint8_t enabled) override;
    uint32_t getBiosStopOnError(uint8_t* stop) override;
    uint32_t setBiosStopOnError(uint8_t stop) override;
    uint32_t setBootVd(VirtualDisk* vd) override;
    uint32_t setBootPd(PhysicalDevice* pd) override;
    uint32_t unsetBootVd(VirtualDisk* vd) override;
    uint32_t unsetBootPd(PhysicalDevice* pd) override;
    uint32_t getBootVd(VdId** id) override;
    uint32_t getBootPd(uint16_t* deviceId) override;
    uint32_t getKeyAgentFlags(uint8_t* flags) override;
    uint32_t clearEventLog() override;
    uint32_t getEventLogInfo(uint32_t** info) override;
    uint32_t getEventCount(void* buffer, uint32_t seqNum, uint32_t classLocale) override;
    uint32_t getEventList(uint32_t seqNum, void* buffer, uint32_t size, uint32_t classLocale) override;
    uint32_t startPatrolRead() override;
    uint32_t stopPatrolRead() override;
    uint32_t suspendPatrolRead() override;
    uint32_t resumePatrolRead() override;
    uint32_t setPatrolReadMode(uint8_t mode) override;
    uint32_t setPatrolReadOnSsd(uint8_t on) override;
    uint32_t getPatrolReadOnSsd(uint8_t* on) override;
    uint32_t setPatrolReadExecutionDelay(uint32_t seconds) override;
    uint32_t setPatrolReadStartTime(const tm* start) override;
    uint32_t setPatrolReadMaxConcurrentPds(uint8_t count) override;
    uint8_t getPatrolReadMode() override;
    uint32_t getPatrolReadExecutionDelay() override;
    uint8_t getPatrolReadState() override;
    uint32_t getPatrolReadIterations() override;
    uint8_t getPatrolReadPdsCompleted() override;
    bool getScheduledCcSupported() override;
    uint32_t setScheduledCc(uint8_t mode, ArrayList<unsigned short>* excludedVds, const tm* start,
                            int32_t delay) override;
    uint32_t setScheduledCcStartTime(const tm* start) override;
    uint32_t setScheduledCcExecutionDelay(int32_t seconds) override;
    uint32_t getScheduledCcMode(uint8_t* mode) override;
    uint32_t getScheduledCcExecutionDelay(uint32_t* seconds) override;
    uint32_t getScheduledCcStartTime(tm* start) override;
    uint32_t getScheduledCcState(uint8_t* state) override;
    uint32_t getScheduledCcIterations(uint32_t* iterations) override;
    uint32_t getScheduledCcVdsCompleted(uint8_t* count) override;
    uint32_t getScheduledCcExcludedVds(ArrayList<unsigned short>* targetIds) override;
    uint32_t getAlarmStatus(uint8_t* status) override;
    uint32_t setAlarm(int8_t action) override;
    uint32_t flushCache() override;
    uint32_t shutdown(uint8_t value) override;
    uint32_t restart(uint8_t value) override;
    uint32_t runDiagnostic(uint32_t seconds) override;
    uint32_t stopDiagnostic() override;
    uint32_t restoreFactoryDefaults() override;
    uint32_t getPreservedCacheList(uint64_t* mask) override;
    uint32_t discardPreservedCache(uint8_t targetId) override;

    // ---- SSD-cache associations ----
    uint32_t getCacheAssociationList(uint32_t** out, uint8_t targetId) override;
    // A length that is not a whole number of records, or more than the
    // firmware's list holds, is refused before anything is sent.
    uint32_t setCacheAssociationList(uint32_t* records) override;

    // clang-format off
    // ---- Security keys, PHYs, pass-through, connector modes, event capture, drive performance monitoring, performance mode ----
    // clang-format on
    uint32_t setSecurityKey(string* key, string* passPhrase, string* keyId, uint8_t flags) override;
    uint32_t setEkmSecurityKey(uint8_t flags) override;
    uint32_t confirmSecurityKeyChange(string* key) override;
    uint32_t confirmSecurityKeyChangeNoKey() override;
    uint32_t setEscrowKey(string* key) override;
    uint32_t verifySecurityKey(string* key, uint8_t flags) override;
    uint32_t destroySecurityKey() override;
    uint32_t getSecurityKeyId(string* out) override;
    uint32_t setSecurityKeyId(string* keyId) override;
    uint32_t getSecurityKeyIdDirect(string* out) override;
    uint32_t getPhyCount(uint32_t* count) override;
    uint32_t getPhyDisabled(int32_t phy, uint8_t* disabled) override;
    uint32_t getPhyErrorCounters(uint32_t phy, uint32_t* counters) override;
    uint32_t getPhyErrorCountersExt(uint32_t phy, uint32_t* counters) override;
    uint32_t getPhyEntryRef(uint8_t* out, uint8_t phy) override;
    uint32_t passThroughQuery(uint32_t function, uint32_t code, uint32_t page, uint32_t target,
                              int8_t alternate, void** inout, uint64_t size) override;
    uint32_t passThroughReadPage(uint8_t function, uint64_t ignored, int32_t page, uint32_t target,
                                 uint8_t alternate, void** out, int32_t* outLength) override;
    uint32_t passThroughWritePage(int32_t function, uint32_t code, int32_t page, uint32_t target,
                                  uint8_t alternate, void** data, uint32_t* length) override;
    uint32_t loadConnectorModes() override;
    uint32_t getConnectorCount(uint8_t* count) override;
    uint32_t getConnectorMode(uint8_t* mode, uint8_t connector) override;
    uint32_t setConnectorMode(uint8_t mode, uint8_t connector) override;
    uint32_t commitConnectorModes() override;
    uint32_t startAdvancedEventCapture(uint32_t events) override;
    uint32_t stopAec() override;
    uint32_t disableAec() override;
    uint32_t setAecMode(uint8_t mode) override;
    uint32_t setAecFilterMask(int32_t mask, uint8_t which) override;
    uint32_t clearAecFilterMask(int32_t mask, uint8_t which) override;
    uint32_t readAecData(void* buffer, uint8_t which, uint32_t* count) override;
    uint32_t getAecSettings(void* buffer) override;
    uint32_t getDpmConfig(uint8_t* state, uint32_t* config) override;
    uint32_t setDpmConfig(uint8_t mode, uint8_t value) override;
    uint32_t getPerfMode(uint8_t* mode) override;
    uint32_t setPerfMode(uint8_t mode) override;
    uint32_t getPerfModeTuning(uint8_t mode, uint8_t* first, uint8_t* second) override;
    uint32_t setPerfModeTuning(uint8_t mode, uint8_t first, uint8_t second) override;
    uint32_t downgradeController() override;

private:
    // Points the boot-drive block at `id` (a physical drive when `isPd`).
    uint32_t pointBootDrive(uint16_t id, bool isPd);
    // Changes the held patrol-read or schedule block through `change` and
    // writes it back whole; kFailed when the block cannot be read.
    template <class Change>
    uint32_t rewrite(Block block, Change change);
    // The 16-byte status of patrol read or of the schedule.
    uint32_t readActivityStatus(uint32_t opcode, uint8_t* status);

    // The event-log information as last read: five sequence numbers.
    std::unique_ptr<uint32_t[]> eventLogInfo_;

    // A key text zero-terminated in a 104-byte block, sent with `opcode`.
    uint32_t sendKeyBlock(uint32_t opcode, const string* key, uint8_t flags, int32_t maxLength);
    // The PHY error-counter request, in the base or the extended form.
    uint32_t phyErrorCounters(uint32_t phy, uint32_t* counters, bool extended);
    // One event-capture action; `returnedMask` (when given) gets mailbox
    // word 2 as the firmware left it.
    uint32_t aecAction(uint32_t action, uint32_t word1, uint32_t word2, uint32_t* returnedMask);

protected:
    // Reads `block` unless it is held: into a zeroed buffer; on failure the
    // buffer is freed, nothing is held and the status is returned.
    uint32_t load(Block block);
    // Forgets a held block (the next use reads it again).
    void drop(Block block);
    // The held block, or null.
    uint8_t* held(Block block) const { return blocks_[index(block)]; }

    // Writes a held block back when a setter changed it: the changed mark is
    // cleared first, so a failed write is not sent again by the next commit
    // unless a setter runs again. 0 without a change; kFailed when the block
    // is not held.
    uint32_t commit(Block block);
    // Loads a block that is about to be changed: with the controller's lock
    // taken (held until the last changed block is committed or the object
    // goes), and read again unless it was read under the lock, so that what
    // goes back holds every other run's changes. On failure nothing is held
    // that no change needs.
    uint32_t loadForChange(Block block);
    // Gives the controller's lock back when no block waits for its commit.
    void endChangeIfIdle();
    bool isChanged(Block block) const { return changed_[index(block)]; }
    void markChanged(Block block) { changed_[index(block)] = true; }

    // The getter pattern: load the block, then hand out one field.
    uint32_t getU8(Block block, uint32_t offset, uint8_t* out);
    uint32_t getU16(Block block, uint32_t offset, uint16_t* out);
    uint32_t getU32(Block block, uint32_t offset, uint32_t* out);
    // Bit `bit` of the u32 at `offset`, as 0 or 1.
    template <typename T>
    uint32_t getBit(Block block, uint32_t offset, unsigned bit, T* out) {
        uint32_t word = 0;
        const uint32_t status = out != nullptr ? getU32(block, offset, &word) : kFailed;
        if (status == 0) *out = static_cast<T>((word >> bit) & 1u);
        return status;
    }

    // The setter pattern: load the block, change one field of the held copy
    // and mark it changed; nothing reaches the controller until the commit.
    uint32_t setU8(Block block, uint32_t offset, uint8_t value);
    uint32_t setU16(Block block, uint32_t offset, uint16_t value);
    // Bit 0 of `value` into bit `bit` of the u32 at `offset`.
    uint32_t setBit(Block block, uint32_t offset, unsigned bit, uint32_t value);

    // One controller command with this object's controller: the opcode's own
    // length when `length` is 0.
    uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                      uint32_t length);

private:
    static constexpr int index(Block block) { return static_cast<int>(block); }

    uint8_t* blocks_[kBlockCount] = {};
    bool changed_[kBlockCount] = {};
    bool readUnderLock_[kBlockCount] = {};
    // A block whose write failed keeps the change for the next commit, so it
    // is not read again for that one.
    bool writeFailed_[kBlockCount] = {};
    ControllerLock updateLock_;
};
