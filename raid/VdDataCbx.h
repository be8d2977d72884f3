// The virtual drive's data object over the firmware. Its properties and
// parameters live in the drive's 384-byte information block, read once on
// first use; for a drive of a configuration they may instead be the first
// 64 bytes of its record in the configuration image, and for a drive still
// being planned two small blocks of its own.
//
// Property changes stay in memory between beginUpdate and endUpdate, which
// sends the 32 property bytes in one write. A write the firmware refuses puts
// the properties back as they were before the first unsent change, so that
// the object never answers with a value the controller does not hold.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/VdData.h"

class PhysicalDevice;
class VdIdCbx;

class VdDataCbx : public VdData {
public:
    static constexpr uint32_t kInfoSize = 384;
    static constexpr uint32_t kPropertiesSize = 32;
    static constexpr uint32_t kParametersSize = 32;
    static constexpr uint8_t kMaxNameLength = 15;

    // An existing drive; `id` is owned.
    VdDataCbx(Controller* controller, VdIdCbx* id);
    // A drive still to be created, with property and parameter blocks of its
    // own holding what the plan chose.
    VdDataCbx(Controller* controller, VdIdCbx* id, uint8_t raidLevel, uint8_t stripSize,
              uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType,
              uint8_t defaultPowerSavingPolicy);
    ~VdDataCbx() override;

    // The report text; empty when the drive cannot be read.
    string toString() override;

    // The configuration builder points the object at the first and second
    // 32 bytes of the drive's record in the configuration image, which the
    // builder keeps for the object's lifetime.
    void setPropertiesPointer(uint8_t* properties) { ldProperties_ = properties; }
    void setParametersPointer(uint8_t* parameters) { ldParameters_ = parameters; }

    // ---- Properties ----
    uint32_t getName(const char** out) override;
    uint32_t getDefaultCachePolicy(uint8_t* out) override;
    uint32_t getAccessPolicy(uint8_t* out) override;
    uint32_t getDiskCachePolicy(uint8_t* out) override;
    uint32_t getCurrentCachePolicy(uint8_t* out) override;
    uint32_t getBgiDisabled(uint8_t* out) override;
    uint32_t getProperty25Bit0(uint8_t* out) override;
    uint32_t getProperty25Bit1(uint8_t* out) override;
    uint32_t getDefaultPowerSavingPolicy(uint8_t* out) override;
    uint32_t getCurrentPowerSavingPolicy(uint8_t* out) override;

    // ---- Parameters ----
    uint32_t getRaidLevel(uint8_t* out) override;
    uint32_t getRaidLevelQualifier(uint8_t* out) override;
    uint32_t getSecondaryRaidLevel(uint8_t* out) override;
    uint32_t getStripSize(uint8_t* out) override;
    uint32_t getNumberOfDrives(uint8_t* out) override;
    uint32_t getSpanDepth(uint8_t* out) override;
    uint32_t getState(uint8_t* out) override;
    uint32_t getConsistent(uint8_t* out) override;
    uint32_t getParam10(uint8_t* out) override;
    uint32_t getBadBlocksFlag(uint8_t* out) override;
    uint32_t getParam17(uint8_t* out) override;
    uint32_t getParam18(uint8_t* out) override;
    uint32_t getCurrentAccessPolicy(uint8_t* out) override;
    bool isSsdCacheVd() override;

    // ---- The information block ----
    uint32_t getCapacity(uint64_t* out) override;
    uint32_t isInfoBit303() override;
    uint32_t isInfoBit303b() override;
    uint32_t hasInfoByte45() override;

    // ---- Property changes ----
    uint32_t beginUpdate() override;
    uint32_t endUpdate() override;
    // A name longer than 15 characters is refused, and nothing changes.
    uint32_t setName(const char* name) override;
    uint32_t setDefaultCachePolicy(uint8_t value) override;
    uint32_t setAccessPolicy(uint8_t value) override;
    uint32_t setDiskCachePolicy(uint8_t value) override;
    uint32_t setCurrentCachePolicy(uint8_t value) override;
    uint32_t setBgiDisabled(uint8_t value) override;
    uint32_t setDefaultPowerSavingPolicy(uint8_t value) override;
    uint32_t setProperty25Bit0(bool value) override;
    uint32_t setProperty25Bit1(bool value) override;
    uint32_t setParam17(uint8_t value) override;
    uint32_t checkInfo62(bool value) override;

    // ---- Allowed operations ----
    uint32_t getAllowedOperations(uint32_t* out) override;
    uint32_t getLdAllowedOpBit0(uint8_t* out) override;
    uint32_t getLdAllowedOpBit1(uint8_t* out) override;
    uint32_t getLdAllowedOpBit2(uint8_t* out) override;
    uint32_t getLdAllowedOpBit3(uint8_t* out) override;
    uint32_t getExpansionAllowed(uint8_t* out) override;
    uint32_t getLdAllowedOpBit5(uint8_t* out) override;
    uint32_t getSecureAllowed(uint8_t* out) override;
    uint32_t getLdAllowedOpBit14(uint8_t* out) override;
    uint32_t getLdAllowedOpBit24(uint8_t* out) override;
    uint32_t getLdAllowedOpBit25(uint8_t* out) override;
    uint8_t getLdAllowedOpBit7() override;
    uint8_t getLdAllowedOpBit8() override;
    uint8_t getLdAllowedOpBit9() override;
    uint8_t getLdAllowedOpBit15() override;
    uint8_t getLdAllowedOpBit16() override;
    uint8_t getLdAllowedOpBit21() override;
    uint8_t getLdAllowedOpBit22() override;
    uint8_t getLdAllowedOpBit26() override;

    // ---- Sizes, spans, members ----
    uint32_t getSize(uint64_t* out) override;
    uint32_t getMirrorParitySize(uint64_t* data, uint64_t* redundancy) override;
    uint32_t getSpanList(ArrayList<Span*>** out) override;
    uint32_t getFirstSpanStartBlock(uint64_t* out) override;
    uint32_t getSpanValue(uint64_t* out, uint8_t index) override;
    uint32_t addPendingItem(Span* span) override;
    uint32_t getMemberPdSummaryA(uint16_t* out) override;
    uint32_t getMemberPdSummaryB(uint16_t* out) override;
    uint32_t setTolerateMissingInfo() override;
    uint32_t getProgress(uint8_t out[kProgressSize]) override;

    // ---- Operations on the drive ----
    uint32_t startConsistencyCheck() override;
    uint32_t stopConsistencyCheck() override;
    uint32_t startInit() override;
    uint32_t startFullInit() override;
    uint32_t stopInit() override;
    uint32_t suspendLdOperation() override;
    uint32_t resumeLdOperation() override;
    uint32_t suspendReconstruction() override;
    uint32_t resumeReconstruction() override;
    uint32_t makeSecure() override;
    uint32_t clearBadBlockTable() override;
    uint32_t removeBlockedAccess(bool allDrives) override;
    uint32_t setConsistent(uint8_t value) override;
    uint32_t startSecureErase(uint8_t mode, uint8_t flag, uint8_t pattern1, uint8_t pattern2) override;
    uint32_t stopSecureErase() override;
    uint32_t ldOp14() override;
    uint32_t ldOp11Set() override;
    uint32_t joinMirror(uint8_t source) override;
    // More than kMaxReconstructDrives drives are refused before anything is sent.
    uint32_t reconstruct(uint8_t raidLevel, int8_t operation, ArrayList<PhysicalDevice*>* drives,
                         uint8_t extra) override;
    uint32_t noOperation() override { return 0; }
    bool readFirstSector() override;

    // ---- Snapshots ----
    uint32_t disableSnapshot() override;
    uint32_t disableSnapshotB(uint32_t word) override;
    uint32_t enableSnapshot(uint64_t first, uint8_t second, uint8_t third) override;
    uint32_t takeSnapshot(const char* name) override;
    // A name longer than kMaxSnapshotName is refused before anything is sent.
    uint32_t createViewB(const char* name, const uint8_t data[kViewDataSize], uint8_t third, int32_t fourth,
                         uint64_t fifth) override;
    uint32_t createView(const uint8_t request[kViewRequestSize]) override;
    uint32_t deleteSnapshot(uint8_t value, uint64_t data) override;
    uint32_t deleteView(uint64_t data) override;
    uint32_t snapshotOp07(uint64_t data) override;
    uint32_t snapshotOp0D() override;

    // ---- Lists and records ----
    uint32_t getAssociatedLdList(uint8_t** out) override;
    uint32_t getMirrorView(uint8_t** out, uint32_t* length) override;
    uint32_t getSnapshotInfo(uint32_t* targetIds, uint32_t* count) override;
    uint32_t getSnapshotInfoB(uint8_t** out) override;
    uint32_t getViewInfo(uint8_t** out) override;

private:
    // The LD mailbox: the drive's target id and sequence number.
    void ldMailbox(uint8_t mbox[12]) const;
    // A command with the LD mailbox, its byte 4 set to `byte4`, and no data.
    uint32_t sendLdCommand(uint32_t opcode, uint8_t byte4 = 0);
    // A command whose data is the caller's: the mailbox's word 0 `word0`,
    // word 1 `word1`.
    uint32_t sendWords(uint32_t opcode, uint32_t word0, uint32_t word1, void* data, uint32_t length);
    // Parameter byte 13 and information bit 303 as values, apart from the
    // status of reading them.
    uint32_t snapshotsEnabled(uint8_t* out);
    uint32_t infoFlag303(uint8_t* out);
    // A two-pass read of a target-id list (count at 4): a probe, then twelve
    // bytes per entry. An empty list is handed out as a copy of the probe
    // with `copyEmpty`, else `out` stays as it was.
    uint32_t readTargetList(uint32_t opcode, bool copyEmpty, uint8_t** out);

    // How far a refresh of the allowed-operations word got.
    enum class OpsRead : uint8_t { NotStarted, Unsupported, Sent };

    uint8_t targetId() const;
    uint16_t seqNum() const;
    uint32_t sendDcmd(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length);

    uint32_t loadInfo();
    uint32_t loadProperties();
    uint32_t loadParameters();
    uint32_t getPropertyByte(uint32_t offset, uint8_t* out);
    uint32_t getPropertyBit(uint32_t offset, unsigned bit, uint8_t* out);
    uint32_t getParameterByte(uint32_t offset, uint8_t* out);
    uint32_t setPropertyByte(uint32_t offset, uint8_t value);
    void markChanged();

    uint32_t refreshAllowedOps(OpsRead* reached);
    uint32_t getAllowedBit(unsigned bit, uint8_t* out);
    uint8_t allowedBitOr(unsigned bit, uint8_t unsupported);

    // The blocks that hold data and those that hold mirror copies or parity,
    // over every span.
    uint32_t sizes(uint64_t* data, uint64_t* redundancy);
    uint32_t memberDrives(ArrayList<PhysicalDevice*>* list);

    VdIdCbx* vdId_;
    uint8_t tolerateMissingInfo_ = 0;
    uint8_t propertiesDirty_ = 0;
    uint8_t* ldProperties_ = nullptr;
    uint8_t* ldParameters_ = nullptr;
    uint8_t* ldInfo_ = nullptr;
    // A planned drive's own blocks, which only it frees.
    uint8_t* ownProperties_ = nullptr;
    uint8_t* ownParameters_ = nullptr;
    uint32_t allowedOps_ = 0;
    ArrayList<Span*>* spans_ = nullptr;
    // The properties as the controller last had them, kept from the first
    // unsent change until endUpdate.
    uint8_t sentProperties_[kPropertiesSize] = {};
};
