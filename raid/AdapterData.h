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

template <class T>
class ArrayList;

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
    // Reads the property block unless it is held already.
    virtual uint32_t loadProperties() = 0;
    // Sends the held block back whole when a setter changed it; else nothing.
    virtual uint32_t commitProperties() = 0;
};
