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

#include "raid/RaidElementData.h"

class AdapterData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    // ---- Controller information, capabilities, limits, versions, OEM id ----
    virtual uint32_t getOemId(uint32_t* oemId) = 0;
    // updateNeeded 1 when the firmware needs a newer program.
    virtual uint32_t checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                 uint16_t* appLevel) = 0;
    // updateNeeded 1 when the program needs newer firmware.
    virtual uint32_t checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel,
                                                  uint16_t* appLevel) = 0;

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
};
