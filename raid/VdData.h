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
#include "raid/RaidElementData.h"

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
};
