// The boot drive and the BIOS options: one 64-byte block, read once and
// written back whole by commitBootDriveUpdate. Its last byte is a checksum
// that makes the 64 bytes add up to 0; it is computed at the commit, after
// every setter, so that a block changed in any field goes out valid.
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

using Block = AdapterDataCbx::Block;
constexpr Block kBoot = Block::BootDrive;

using namespace cbxbootdrive;

// Either names no drive: the block holds 0xFFFF after an unset, some
// firmware gives 0x00FF for none.
constexpr uint16_t kNoBootDrive = 0xFFFF;
constexpr uint16_t kNoBootDriveShort = 0x00FF;
constexpr uint8_t kStopOnError = 0;

// The byte that makes the block's 64 bytes add up to 0 modulo 256.
uint8_t checksumOf(const uint8_t* block) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kChecksum; ++i) sum += block[i];
    return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

// The target id of a virtual drive's id; false without one.
bool targetIdOf(VirtualDisk* vd, uint16_t* targetId) {
    const auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    if (id == nullptr) return false;
    *targetId = id->getTargetId();
    return true;
}

}  // namespace

uint32_t AdapterDataCbx::beginBootDriveUpdate() { return loadForChange(kBoot); }

uint32_t AdapterDataCbx::commitBootDriveUpdate() {
    uint8_t* block = held(kBoot);
    if (isChanged(kBoot) && block != nullptr) block[kChecksum] = checksumOf(block);
    return commit(kBoot);
}

uint32_t AdapterDataCbx::getBiosEnabled(uint8_t* enabled) {
    const uint32_t status = getU8(kBoot, kBiosDisabled, enabled);
    if (status == 0) *enabled = *enabled == 0 ? 1 : 0;
    return status;
}

uint32_t AdapterDataCbx::setBiosEnabled(uint8_t enabled) {
    return setU8(kBoot, kBiosDisabled, enabled != 0 ? 0 : 1);
}

uint32_t AdapterDataCbx::getBiosStopOnError(uint8_t* stop) {
    const uint32_t status = getU8(kBoot, kBiosErrorMode, stop);
    if (status == 0) *stop = *stop == kStopOnError ? 1 : 0;
    return status;
}

// Any other choice is the BIOS's first alternative to stopping.
uint32_t AdapterDataCbx::setBiosStopOnError(uint8_t stop) {
    return setU8(kBoot, kBiosErrorMode, stop != 0 ? kStopOnError : 1);
}

uint32_t AdapterDataCbx::pointBootDrive(uint16_t id, bool isPd) {
    const uint32_t status = loadForChange(kBoot);
    if (status != 0) return status;
    uint8_t* block = held(kBoot);
    putLe16(block + kBootDrive, id);
    block[kIsPd] = isPd ? 1 : 0;
    markChanged(kBoot);
    return 0;
}

// A refused change gives back the lock that beginBootDriveUpdate took.
uint32_t AdapterDataCbx::setBootVd(VirtualDisk* vd) {
    uint16_t targetId = 0;
    if (targetIdOf(vd, &targetId)) return pointBootDrive(targetId, false);
    endChangeIfIdle();
    return kFailed;
}

uint32_t AdapterDataCbx::setBootPd(PhysicalDevice* pd) {
    uint16_t deviceId = 0;
    const uint32_t status = pd != nullptr ? pd->getDeviceId(&deviceId) : kFailed;
    if (status == 0) return pointBootDrive(deviceId, true);
    endChangeIfIdle();
    return status;
}

uint32_t AdapterDataCbx::unsetBootVd(VirtualDisk* vd) {
    uint16_t targetId = 0;
    if (targetIdOf(vd, &targetId)) return pointBootDrive(kNoBootDrive, false);
    endChangeIfIdle();
    return kFailed;
}

uint32_t AdapterDataCbx::unsetBootPd(PhysicalDevice* pd) {
    uint16_t deviceId = 0;
    const uint32_t status = pd != nullptr ? pd->getDeviceId(&deviceId) : kFailed;
    if (status == 0) return pointBootDrive(kNoBootDrive, false);
    endChangeIfIdle();
    return status;
}

// 0xFFFF counts as a virtual drive here: after an unset the caller gets an
// id that matches no virtual drive.
uint32_t AdapterDataCbx::getBootVd(VdId** id) {
    const uint32_t status = load(kBoot);
    if (status != 0) return status;
    const uint8_t* block = held(kBoot);
    const uint16_t bootDrive = getLe16(block + kBootDrive);
    if (bootDrive == kNoBootDriveShort || block[kIsPd] != 0) return 0;
    if (id == nullptr) return kFailed;
    *id = vxNew<VdIdCbx>(0xFF, bootDrive, VdIdCbx::kNoSeqNum);
    return 0;
}

uint32_t AdapterDataCbx::getBootPd(uint16_t* deviceId) {
    const uint32_t status = load(kBoot);
    if (status != 0) return status;
    const uint8_t* block = held(kBoot);
    const uint16_t bootDrive = getLe16(block + kBootDrive);
    if (bootDrive == kNoBootDriveShort || block[kIsPd] == 0) return 0;
    if (deviceId == nullptr) return kFailed;
    *deviceId = bootDrive;
    return 0;
}

uint32_t AdapterDataCbx::getKeyAgentFlags(uint8_t* flags) { return getU8(kBoot, kKeyAgentFlags, flags); }
