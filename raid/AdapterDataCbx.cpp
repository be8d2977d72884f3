/*
 * Caches fixed-length firmware blocks and gives typed, bounds-checked access to fields inside
 * them. A getter loads its block on first use and serves later reads from the held copy. A setter
 * goes through loadForChange, which takes the controller's lock and makes sure the copy is fit to
 * edit, then marks the block changed; commit sends the whole block back. The lock is shared by the
 * blocks, so it is given back only once none of them is still marked changed.
 */
#include "raid/AdapterDataCbx.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"

namespace {

// How each block is read and, for those the program changes, written back.
struct BlockSpec {
    uint32_t readOpcode;
    uint32_t writeOpcode;  // 0: never written
    uint32_t length;
};

// Rows are picked by the numeric value of Block, so they must stay in the enum's order. A missing
// row would still compile and leave a zeroed entry at the end.
constexpr BlockSpec kBlocks[AdapterDataCbx::kBlockCount] = {
    {kDcmdCtrlGetInfo, 0, cbxctrlinfo::kLength},
    {kDcmdCtrlGetProperties, kDcmdCtrlSetProperties, 64},
    {kDcmdCtrlGetMfgDefaults, 0, 72},
    {kDcmdCtrlGetBootDrive, kDcmdCtrlSetBootDrive, 64},
    {kDcmdCtrlGetPatrolReadProps, kDcmdCtrlSetPatrolReadProps, 208},
    {kDcmdCtrlGetCcSchedule, kDcmdCtrlSetCcSchedule, 168},
    {kDcmdConnectorGetModes, kDcmdConnectorSetModes, 5},
    {kDcmdConnectorGetNames, 0, 168},
    {kDcmdPhyGetTable, 0, 264},
};

const BlockSpec& spec(AdapterDataCbx::Block block) { return kBlocks[static_cast<int>(block)]; }

}  // namespace

AdapterDataCbx::AdapterDataCbx(Controller* controller, RaidElementId* id) : AdapterData(controller, id) {}

AdapterDataCbx::~AdapterDataCbx() {
    for (uint8_t* block : blocks_) vxFree(block);
}

uint32_t AdapterDataCbx::sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2,
                                  void* buffer, uint32_t length) {
    DcmdCbxDpParams params(opcode, mbox0, mbox1, mbox2, buffer, length, 0, 0);
    return getController()->execute(&params);
}

uint32_t AdapterDataCbx::load(Block block) {
    uint8_t*& held = blocks_[index(block)];
    if (held != nullptr) return 0;
    const BlockSpec& s = spec(block);
    auto* buffer = static_cast<uint8_t*>(vxAlloc(s.length));
    if (buffer == nullptr) return kFailed;
    // Bytes the firmware does not fill in then read as zero instead of leftover heap content.
    std::memset(buffer, 0, s.length);
    const uint32_t status = sendDcmd(s.readOpcode, 0, 0, 0, buffer, s.length);
    if (status != 0) {
        vxFree(buffer);
        return status;
    }
    // The buffer is stored only after a successful read, so a failed load leaves the slot null and
    // the next call tries again.
    held = buffer;
    readUnderLock_[index(block)] = updateLock_.held();
    return 0;
}

void AdapterDataCbx::drop(Block block) {
    vxFree(blocks_[index(block)]);
    blocks_[index(block)] = nullptr;
    changed_[index(block)] = false;
    readUnderLock_[index(block)] = false;
    writeFailed_[index(block)] = false;
}

uint32_t AdapterDataCbx::loadForChange(Block block) {
    if (!updateLock_.acquire(getController())) return kFailed;
    const int i = index(block);
    // A copy read before the lock was taken may be stale, so it is dropped and read again. One
    // with a pending change or a failed write is kept, since reading again would lose that change.
    if (blocks_[i] != nullptr && !readUnderLock_[i] && !changed_[i] && !writeFailed_[i]) drop(block);
    const uint32_t status = load(block);
    if (status != 0) endChangeIfIdle();
    return status;
}

void AdapterDataCbx::endChangeIfIdle() {
    for (bool changed : changed_)
        if (changed) return;
    updateLock_.release();
    // Without the lock other writers can change the controller, so copies read under it no longer
    // count as current for the next change.
    for (bool& underLock : readUnderLock_) underLock = false;
}

uint32_t AdapterDataCbx::commit(Block block) {
    if (!changed_[index(block)]) {
        endChangeIfIdle();
        return 0;
    }
    // Must also precede endChangeIfIdle, which would otherwise still see this block as pending and
    // keep the lock.
    changed_[index(block)] = false;
    uint8_t* held = blocks_[index(block)];
    const BlockSpec& s = spec(block);
    const uint32_t status =
        held == nullptr || s.writeOpcode == 0 ? kFailed : sendDcmd(s.writeOpcode, 0, 0, 0, held, s.length);
    writeFailed_[index(block)] = status != 0 && held != nullptr;
    endChangeIfIdle();
    return status;
}

uint32_t AdapterDataCbx::getU8(Block block, uint32_t offset, uint8_t* out) {
    // The field's last byte must lie inside the block: in the 5-byte ConnectorModes, offset 4
    // passes here, while getU16 accepts offset 3 (3 + 2 = 5) but refuses 4.
    if (out == nullptr || offset + 1 > spec(block).length) return kFailed;
    const uint32_t status = load(block);
    if (status == 0) *out = held(block)[offset];
    return status;
}

uint32_t AdapterDataCbx::getU16(Block block, uint32_t offset, uint16_t* out) {
    if (out == nullptr || offset + 2 > spec(block).length) return kFailed;
    const uint32_t status = load(block);
    if (status == 0) *out = getLe16(held(block) + offset);
    return status;
}

uint32_t AdapterDataCbx::getU32(Block block, uint32_t offset, uint32_t* out) {
    if (out == nullptr || offset + 4 > spec(block).length) return kFailed;
    const uint32_t status = load(block);
    if (status == 0) *out = getLe32(held(block) + offset);
    return status;
}

uint32_t AdapterDataCbx::setU8(Block block, uint32_t offset, uint8_t value) {
    if (offset + 1 > spec(block).length) return kFailed;
    const uint32_t status = loadForChange(block);
    if (status != 0) return status;
    held(block)[offset] = value;
    markChanged(block);
    return 0;
}

uint32_t AdapterDataCbx::setU16(Block block, uint32_t offset, uint16_t value) {
    if (offset + 2 > spec(block).length) return kFailed;
    const uint32_t status = loadForChange(block);
    if (status != 0) return status;
    putLe16(held(block) + offset, value);
    markChanged(block);
    return 0;
}

uint32_t AdapterDataCbx::setBit(Block block, uint32_t offset, unsigned bit, uint32_t value) {
    if (offset + 4 > spec(block).length || bit > 31) return kFailed;
    const uint32_t status = loadForChange(block);
    if (status != 0) return status;
    const uint32_t word = getLe32(held(block) + offset);
    // Clears the target bit, then puts in the lowest bit of value: word 5, bit 1 and value 3 give
    // 5 | 2 = 7. The other 31 bits keep their state.
    putLe32(held(block) + offset, (word & ~(1u << bit)) | ((value & 1u) << bit));
    markChanged(block);
    return 0;
}
