// The controller's data object over the firmware. It keeps the controller's
// larger firmware blocks in memory once read, so that the many small queries
// of one command cost one firmware command each block; setters change the
// held copy and a commit sends it back whole. Nothing is written back on
// destruction: a change that was not committed is lost, as the user did not
// confirm it.
//
// The operations are spread over files by topic: the object and its blocks
// here, the controller information in AdapterDataCbxInfo.cpp, the properties
// in AdapterDataCbxProperties.cpp.
#pragma once

#include <cstdint>

#include "core/Result.h"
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
    uint32_t loadProperties() override;
    uint32_t commitProperties() override;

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
};
