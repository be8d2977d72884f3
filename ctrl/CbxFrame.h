// The 64-byte firmware frame of one command. The frame bytes sit at the first
// 64 KiB boundary inside an owned block, which the controller's DMA rules want.
#pragma once

#include <cstddef>
#include <cstdint>

class CbxFrame {
public:
    static constexpr size_t kBufferSize = 0x10400;
    static constexpr size_t kFrameSize = 64;

    CbxFrame();
    virtual ~CbxFrame();
    CbxFrame(const CbxFrame&) = delete;
    CbxFrame& operator=(const CbxFrame&) = delete;

    // Each setter writes little-endian when the offset is inside the frame and
    // aligned to the value's width; otherwise it does nothing.
    void setU8(uint8_t offset, uint8_t value);
    void setU16(uint8_t offset, uint16_t value);
    void setU32(uint8_t offset, uint32_t value);
    void setU64(uint8_t offset, uint64_t value);
    void clear();

    // The aligned frame bytes; null only when the block could not be allocated.
    uint8_t* getFrame() const { return frame_; }

    // Distance from a block address to the first 64 KiB boundary at or above it.
    static size_t alignmentOffset(uintptr_t blockAddress);

private:
    uint8_t* buffer_ = nullptr;
    uint8_t* frame_ = nullptr;
};

// Byte offsets of the frame's fields as this side writes them. The simulated
// driver declares the layout it reads on its own, so a wrong offset here shows
// up as a refused request rather than as agreement.
namespace cbxframe {
// Common header, all formats.
constexpr uint8_t kCommand = 0;
constexpr uint8_t kSenseLength = 1;
constexpr uint8_t kStatus = 2;  // the firmware's answer comes back here
constexpr uint8_t kScsiStatus = 3;
constexpr uint8_t kTargetId = 4;
constexpr uint8_t kLun = 5;
constexpr uint8_t kCdbLength = 6;
constexpr uint8_t kSgCount = 7;   // scatter-gather entries
constexpr uint8_t kContext = 8;   // u64: the frame's own address
constexpr uint8_t kFlags = 16;    // u16
constexpr uint8_t kTimeout = 18;  // u16
constexpr uint8_t kTransferLength = 20;
// Controller and driver commands (frame command 5).
constexpr uint8_t kOpcode = 24;
constexpr uint8_t kMailbox = 28;  // three u32
constexpr uint8_t kMailboxSize = 12;
constexpr uint8_t kDcmdSgAddress = 40;  // u64
constexpr uint8_t kDcmdSgLength = 48;
// SCSI pass-through (frame commands 3 and 4).
constexpr uint8_t kSenseAddress = 24;  // u64
constexpr uint8_t kCdb = 32;
constexpr uint8_t kCdbSize = 16;
constexpr uint8_t kScsiSgAddress = 48;  // u64
constexpr uint8_t kScsiSgLength = 56;
// SATA pass-through (frame command 8): 72 bytes, of which the 64-byte frame
// holds only the low half of the second address; the request carries the rest.
constexpr uint8_t kFis = 24;
constexpr uint8_t kFisSize = 20;
constexpr uint8_t kStpFlags = 44;
constexpr uint8_t kFirstSgAddress = 48;  // u64: the response area
constexpr uint8_t kFirstSgLength = 56;
constexpr uint8_t kSecondSgAddress = 60;  // u64: the data
constexpr uint8_t kSecondSgLength = 68;
constexpr uint8_t kSataSize = 72;

// What the status byte holds until the firmware answers.
constexpr uint8_t kStatusNotAnswered = 0xFF;
// The firmware took the command; the change is used once the host restarts.
// It is no failure, and a command processor that asked for such a change
// tells the user to reboot.
constexpr uint8_t kStatusRebootNeeded = 0x59;

// Flags word: data direction, and the bit the data provider clears in its copy.
constexpr uint16_t kFlagsNoData = 0x07;
constexpr uint16_t kFlagsToFirmware = 0x08;
constexpr uint16_t kFlagsToHost = 0x10;
constexpr uint16_t kFlagsClearedInRequest = 0x01;

// Each format's fields follow one another and end inside its frame.
static_assert(kMailbox + kMailboxSize <= kDcmdSgAddress);
static_assert(kDcmdSgLength + 4 <= CbxFrame::kFrameSize);
static_assert(kSenseAddress + 8 == kCdb && kCdb + kCdbSize == kScsiSgAddress);
static_assert(kScsiSgLength + 4 <= CbxFrame::kFrameSize);
static_assert(kFis + kFisSize == kStpFlags && kStpFlags + 4 == kFirstSgAddress);
static_assert(kSecondSgAddress + 8 == kSecondSgLength && kSecondSgLength + 4 == kSataSize);
}  // namespace cbxframe
