// Sends firmware frames to a controller through its storage-port device: the
// frame and the data travel in one driver request of the SCSI miniport
// control call.
#pragma once

#include <cstdint>

#include "ctrl/CbxDataProvider.h"

class CbxDpParams;

// Layout of the driver request as this side writes it. The simulated driver
// keeps its own declaration, so that a wrong offset on either side is caught.
namespace cbxrequest {
constexpr uint32_t kHeaderLength = 28;
constexpr uint32_t kSignatureOffset = 4;
constexpr uint32_t kTimeoutOffset = 12;
constexpr uint32_t kControlCodeOffset = 16;
constexpr uint32_t kReturnCodeOffset = 20;
constexpr uint32_t kLengthOffset = 24;
constexpr uint32_t kFrameOffset = 28;
constexpr uint32_t kFrameArea = 128;
constexpr uint32_t kSenseOffset = 156;
constexpr uint32_t kSenseArea = 32;
constexpr uint32_t kDataOffset = 188;
constexpr char kSignature[8] = {'K', 'O', 'R', 'T', 'R', 'O', 'N', 'X'};
constexpr int kAttempts = 3;
// The header is the first 28 bytes; the areas follow one another.
static_assert(kSignatureOffset + sizeof kSignature == kTimeoutOffset);
static_assert(kLengthOffset + 4 == kHeaderLength && kHeaderLength == kFrameOffset);
static_assert(kFrameOffset + kFrameArea == kSenseOffset && kSenseOffset + kSenseArea == kDataOffset);
}  // namespace cbxrequest

class WindowsCbxDataProvider : public CbxDataProvider {
public:
    // The process-wide instance; the argument is ignored.
    static WindowsCbxDataProvider* getInstance(uint8_t unused);

    uint32_t sendDcmd(DpParams* params) override { return sendFrame(params); }
    uint32_t sendDcdb(DpParams* params) override { return sendFrame(params); }
    uint32_t sendDriverCommand(DpParams* params) override { return sendFrame(params); }
    uint32_t sendStp(DpParams* params) override { return sendFrame(params); }

    // Wraps the frame and data in one request, sends it (up to three times
    // while the driver leaves it unhandled) and copies back the data, the
    // sense bytes and the returned mailbox.
    uint32_t sendFrame(DpParams* params);

private:
    WindowsCbxDataProvider() = default;
};
