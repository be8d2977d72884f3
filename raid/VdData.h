// What the command layer can ask of a virtual drive and tell it, over the
// firmware. Properties and parameters come from the drive's 384-byte
// information block, read once per data object (or, for a drive of a
// configuration, from its record in the configuration image); property
// changes are made in memory between beginUpdate and endUpdate, which sends
// them in one command. The virtual-drive element forwards each operation of
// the same name.
//
// Results: 0, kFailed, or the firmware status of the command that failed;
// values go out through the pointers, untouched on failure. Operations that
// answer a bool or a byte say so.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/Result.h"
#include "raid/RaidElementData.h"

class PhysicalDevice;
class Span;

class VdData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    // ---- Properties ----
    // A pointer to the NUL-terminated name inside the properties.
    virtual uint32_t getName(const char** out) = 0;
    virtual uint32_t getDefaultCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getAccessPolicy(uint8_t* out) = 0;
    virtual uint32_t getDiskCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getCurrentCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getBgiDisabled(uint8_t* out) = 0;
    virtual uint32_t getProperty25Bit0(uint8_t* out) = 0;
    virtual uint32_t getProperty25Bit1(uint8_t* out) = 0;
    virtual uint32_t getDefaultPowerSavingPolicy(uint8_t* out) = 0;
    virtual uint32_t getCurrentPowerSavingPolicy(uint8_t* out) = 0;

    // ---- Parameters ----
    virtual uint32_t getRaidLevel(uint8_t* out) = 0;  // 0, 1, 5, 6 (a primary 17 reads as 1)
    virtual uint32_t getRaidLevelQualifier(uint8_t* out) = 0;
    virtual uint32_t getSecondaryRaidLevel(uint8_t* out) = 0;
    virtual uint32_t getStripSize(uint8_t* out) = 0;       // the strip holds 2^n blocks
    virtual uint32_t getNumberOfDrives(uint8_t* out) = 0;  // per span
    virtual uint32_t getSpanDepth(uint8_t* out) = 0;
    virtual uint32_t getState(uint8_t* out) = 0;
    virtual uint32_t getConsistent(uint8_t* out) = 0;
    virtual uint32_t getParam10(uint8_t* out) = 0;  // encryption type
    virtual uint32_t getBadBlocksFlag(uint8_t* out) = 0;
    virtual uint32_t getParam17(uint8_t* out) = 0;  // protection information type
    virtual uint32_t getParam18(uint8_t* out) = 0;  // the associated SSD caching drive is offline
    virtual uint32_t getCurrentAccessPolicy(uint8_t* out) = 0;
    virtual bool isSsdCacheVd() = 0;

    // ---- The information block ----
    virtual uint32_t getCapacity(uint64_t* out) = 0;
    virtual uint32_t isInfoBit303() = 0;
    virtual uint32_t isInfoBit303b() = 0;
    virtual uint32_t hasInfoByte45() = 0;

    // ---- Property changes ----
    virtual uint32_t beginUpdate() = 0;
    // Sends the properties when a setter changed them; else nothing.
    virtual uint32_t endUpdate() = 0;
    virtual uint32_t setName(const char* name) = 0;
    virtual uint32_t setDefaultCachePolicy(uint8_t value) = 0;
    virtual uint32_t setAccessPolicy(uint8_t value) = 0;
    virtual uint32_t setDiskCachePolicy(uint8_t value) = 0;
    virtual uint32_t setCurrentCachePolicy(uint8_t value) = 0;
    virtual uint32_t setBgiDisabled(uint8_t value) = 0;
    virtual uint32_t setDefaultPowerSavingPolicy(uint8_t value) = 0;
    virtual uint32_t setProperty25Bit0(bool value) = 0;
    virtual uint32_t setProperty25Bit1(bool value) = 0;
    virtual uint32_t setParam17(uint8_t value) = 0;
    virtual uint32_t checkInfo62(bool value) = 0;

    // ---- Allowed operations, asked anew each time ----
    virtual uint32_t getAllowedOperations(uint32_t* out) = 0;
    virtual uint32_t getLdAllowedOpBit0(uint8_t* out) = 0;
    virtual uint32_t getLdAllowedOpBit1(uint8_t* out) = 0;
    virtual uint32_t getLdAllowedOpBit2(uint8_t* out) = 0;
    virtual uint32_t getLdAllowedOpBit3(uint8_t* out) = 0;
    virtual uint32_t getExpansionAllowed(uint8_t* out) = 0;  // bit 4
    virtual uint32_t getLdAllowedOpBit5(uint8_t* out) = 0;
    virtual uint32_t getSecureAllowed(uint8_t* out) = 0;  // bit 6
    virtual uint32_t getLdAllowedOpBit14(uint8_t* out) = 0;
    virtual uint32_t getLdAllowedOpBit24(uint8_t* out) = 0;
    virtual uint32_t getLdAllowedOpBit25(uint8_t* out) = 0;
    virtual uint8_t getLdAllowedOpBit7() = 0;
    virtual uint8_t getLdAllowedOpBit8() = 0;
    virtual uint8_t getLdAllowedOpBit9() = 0;
    virtual uint8_t getLdAllowedOpBit15() = 0;
    virtual uint8_t getLdAllowedOpBit16() = 0;
    virtual uint8_t getLdAllowedOpBit21() = 0;
    virtual uint8_t getLdAllowedOpBit22() = 0;
    virtual uint8_t getLdAllowedOpBit26() = 0;

    // ---- Sizes (blocks), spans, members ----
    virtual uint32_t getSize(uint64_t* out) = 0;
    virtual uint32_t getMirrorParitySize(uint64_t* data, uint64_t* redundancy) = 0;
    // The spans in span order, kept by the data object with their spans.
    virtual uint32_t getSpanList(ArrayList<Span*>** out) = 0;
    virtual uint32_t getFirstSpanStartBlock(uint64_t* out) = 0;
    virtual uint32_t getSpanValue(uint64_t* out, uint8_t index) = 0;  // the span's block count
    // Takes ownership of the span.
    virtual uint32_t addPendingItem(Span* span) = 0;
    virtual uint32_t getMemberPdSummaryA(uint16_t* out) = 0;  // block size of the first present member
    virtual uint32_t getMemberPdSummaryB(uint16_t* out) = 0;  // first nonzero emulated block size code
    // A drive of a configuration whose information cannot be read answers
    // from an all-zero block instead of failing.
    virtual uint32_t setTolerateMissingInfo() = 0;

    // ---- Running operations ----
    // The progress block, asked anew: the operations running and, for each,
    // its progress (0 to 65535) and elapsed seconds.
    static constexpr uint32_t kProgressSize = 36;
    virtual uint32_t getProgress(uint8_t out[kProgressSize]) = 0;

    // ---- Operations on the drive ----
    // Each sends one command naming the drive and returns its status; this
    // base sends none and answers kFailed (readFirstSector: true, not read).
    virtual uint32_t startConsistencyCheck() { return kFailed; }
    virtual uint32_t stopConsistencyCheck() { return kFailed; }
    virtual uint32_t startInit() { return kFailed; }
    virtual uint32_t startFullInit() { return kFailed; }
    virtual uint32_t stopInit() { return kFailed; }
    // Consistency check and background initialization.
    virtual uint32_t suspendLdOperation() { return kFailed; }
    virtual uint32_t resumeLdOperation() { return kFailed; }
    virtual uint32_t suspendReconstruction() { return kFailed; }
    virtual uint32_t resumeReconstruction() { return kFailed; }
    virtual uint32_t makeSecure() { return kFailed; }
    virtual uint32_t clearBadBlockTable() { return kFailed; }
    // Of this drive, or of every drive.
    virtual uint32_t removeBlockedAccess(bool /*allDrives*/) { return kFailed; }
    virtual uint32_t setConsistent(uint8_t /*value*/) { return kFailed; }
    // A pattern of 0 takes the firmware's usual one.
    virtual uint32_t startSecureErase(uint8_t /*mode*/, uint8_t /*flag*/, uint8_t /*pattern1*/,
                                      uint8_t /*pattern2*/) {
        return kFailed;
    }
    virtual uint32_t stopSecureErase() { return kFailed; }
    virtual uint32_t ldOp14() { return kFailed; }     // disables protection information
    virtual uint32_t ldOp11Set() { return kFailed; }  // the mirror command without data
    virtual uint32_t joinMirror(uint8_t /*source*/) { return kFailed; }
    // Adds (operation 1) or removes (2) the listed drives, at most
    // kMaxReconstructDrives, and moves the drive to `raidLevel`; any other
    // operation sends `extra` in its place.
    static constexpr uint8_t kMaxReconstructDrives = 32;
    virtual uint32_t reconstruct(uint8_t /*raidLevel*/, int8_t /*operation*/,
                                 ArrayList<PhysicalDevice*>* /*drives*/, uint8_t /*extra*/) {
        return kFailed;
    }
    virtual uint32_t noOperation() { return kFailed; }
    // Reads block 0 through the controller; true when it could not be asked.
    virtual bool readFirstSector() { return true; }

    // ---- Snapshots ----
    // Names hold at most kMaxSnapshotName characters.
    static constexpr uint32_t kMaxSnapshotName = 16;
    static constexpr uint32_t kViewRequestSize = 72;
    static constexpr uint32_t kViewDataSize = 16;
    // Sends nothing and answers 0 when snapshots are not enabled.
    virtual uint32_t disableSnapshot() { return kFailed; }
    virtual uint32_t disableSnapshotB(uint32_t /*word*/) { return kFailed; }
    virtual uint32_t enableSnapshot(uint64_t /*first*/, uint8_t /*second*/, uint8_t /*third*/) {
        return kFailed;
    }
    virtual uint32_t takeSnapshot(const char* /*name*/) { return kFailed; }
    virtual uint32_t createViewB(const char* /*name*/, const uint8_t /*data*/[kViewDataSize],
                                 uint8_t /*third*/, int32_t /*fourth*/, uint64_t /*fifth*/) {
        return kFailed;
    }
    // The caller's whole request, unchanged.
    virtual uint32_t createView(const uint8_t /*request*/[kViewRequestSize]) { return kFailed; }
    virtual uint32_t deleteSnapshot(uint8_t /*value*/, uint64_t /*data*/) { return kFailed; }
    virtual uint32_t deleteView(uint64_t /*data*/) { return kFailed; }
    virtual uint32_t snapshotOp07(uint64_t /*data*/) { return kFailed; }
    virtual uint32_t snapshotOp0D() { return kFailed; }  // cleans the snapshot repository

    // ---- Lists and records, in new blocks the caller frees with vxFree ----
    // The drives associated with this one by the SSD cache: the target-id
    // list layout (count at 4, a target id a byte from 11).
    virtual uint32_t getAssociatedLdList(uint8_t** /*out*/) { return kFailed; }
    // The mirror's configuration image.
    // `length`, when given, gets the bytes the block holds.
    virtual uint32_t getMirrorView(uint8_t** /*out*/, uint32_t* /*length*/) { return kFailed; }
    // The drives mapped to this snapshot repository, one target id per
    // entry of `targetIds`, which holds kMaxSnapshotTargets; nothing written
    // when there is none or the drive is not a repository.
    static constexpr uint32_t kMaxSnapshotTargets = 256;
    virtual uint32_t getSnapshotInfo(uint32_t* /*targetIds*/, uint32_t* /*count*/) { return kFailed; }
    // The same list as the firmware gives it; `out` untouched when empty.
    virtual uint32_t getSnapshotInfoB(uint8_t** /*out*/) { return kFailed; }
    // The repository's views; `out` untouched when there is none.
    virtual uint32_t getViewInfo(uint8_t** /*out*/) { return kFailed; }
};
