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
