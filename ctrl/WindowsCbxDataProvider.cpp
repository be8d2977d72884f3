#include "ctrl/WindowsCbxDataProvider.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/ByteOrder.h"
#include "core/LastStatus.h"
#include "core/VxAlloc.h"
#include "core/apstring.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/StpCbxDpParams.h"
#include "ctrl/WindowsCtrlId.h"
#include "platform/VxDevice.h"

namespace {

using namespace cbxrequest;

constexpr uint32_t kFailedToSend = 1;  // no device, or the driver never answered
constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusPowerStateBusy = 0x55;
constexpr uint32_t kDeviceCallErrorMark = 2;
// Status 2 of the physical-drive query list is left to its callers to judge
// and is not recorded as a failure.
constexpr uint8_t kPdListEmptyStatus = 2;

static_assert(cbxframe::kSataSize <= kFrameArea, "the SATA frame fits the frame area");

uint64_t addressOf(const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); }
uint8_t* pointerAt(const uint8_t* p) {
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(getLe64(p)));
}

// What one send moves, taken from the frame and the parameter object.
struct Transfer {
    uint8_t command = 0;
    uint32_t dataLength = 0;
    uint16_t flags = 0;
    uint32_t fisLength = 0;  // SATA pass-through: the response area before the data
    uint8_t* callerData = nullptr;
    bool toFirmware() const { return (flags & cbxframe::kFlagsToFirmware) != 0; }
    bool toHost() const { return (flags & cbxframe::kFlagsToHost) != 0; }
};

// False for a frame command this provider does not send.
bool describe(CbxDpParams& params, const uint8_t* frame, Transfer& t) {
    t.command = frame[cbxframe::kCommand];
    t.dataLength = params.getDataLength();
    t.flags = params.getFlags();
    switch (t.command) {
        case kFrameDcmd: t.callerData = pointerAt(frame + cbxframe::kDcmdSgAddress); return true;
        case kFrameLdScsi:
        case kFramePdScsi: t.callerData = pointerAt(frame + cbxframe::kScsiSgAddress); return true;
        case kFrameStp: {
            StpCbxDpParams* stp = dynamic_cast<StpCbxDpParams*>(&params);
            if (stp == nullptr) return false;
            t.fisLength = stp->getFisLength();
            t.callerData = static_cast<uint8_t*>(params.getBuffer());
            return true;
        }
        default: return false;
    }
}

struct VxFreeDeleter {
    void operator()(uint8_t* block) const { vxFree(block); }
};
using RequestBlock = std::unique_ptr<uint8_t, VxFreeDeleter>;

struct Request {
    RequestBlock block;
    DWORD size = 0;
    uint8_t* frame() const { return block.get() + kFrameOffset; }
    uint8_t* dataArea(const Transfer& t) const { return block.get() + kDataOffset + t.fisLength; }
};

// The copy of the frame inside the request, its data addresses pointing into
// the request itself.
void placeFrame(const Request& r, const uint8_t* frame, const Transfer& t) {
    using namespace cbxframe;
    uint8_t* copy = r.frame();
    std::memcpy(copy, frame, CbxFrame::kFrameSize);
    uint8_t* dataArea = r.dataArea(t);
    const uint32_t transfer = getLe32(copy + kTransferLength);
    copy[kFlags] = static_cast<uint8_t>(copy[kFlags] & ~kFlagsClearedInRequest);
    switch (t.command) {
        case kFrameDcmd:
            copy[kSgCount] = 1;
            putLe64(copy + kDcmdSgAddress, addressOf(dataArea));
            putLe32(copy + kDcmdSgLength, transfer);
            break;
        case kFrameLdScsi:
        case kFramePdScsi:
            copy[kSgCount] = 1;
            putLe64(copy + kScsiSgAddress, addressOf(dataArea));
            putLe32(copy + kScsiSgLength, transfer);
            break;
        default:  // SATA pass-through: response area, then the data
            copy[kSgCount] = 2;
            putLe64(copy + kFirstSgAddress, addressOf(r.block.get() + kDataOffset));
            putLe32(copy + kFirstSgLength, t.fisLength);
            putLe64(copy + kSecondSgAddress, addressOf(dataArea));
            putLe32(copy + kSecondSgLength, transfer);
            break;
    }
}

// Header, frame area, sense area and data area, zeroed and filled; an empty
// block when the size does not fit or memory runs out.
Request buildRequest(CbxDpParams& params, const uint8_t* frame, const Transfer& t) {
    Request r;
    // One spare zero byte follows the data, except for SATA pass-through.
    const uint64_t size = t.command == kFrameStp ? uint64_t{kDataOffset} + t.fisLength + t.dataLength
                                                 : uint64_t{kDataOffset} + 1 + t.dataLength;
    if (size > UINT32_MAX) return r;
    r.size = static_cast<DWORD>(size);
    r.block.reset(static_cast<uint8_t*>(vxAlloc(r.size)));
    if (!r.block) return r;
    uint8_t* b = r.block.get();
    std::memset(b, 0, r.size);
    putLe32(b, kHeaderLength);
    std::memcpy(b + kSignatureOffset, kSignature, sizeof kSignature);
    putLe32(b + kTimeoutOffset, params.getTimeout());
    putLe32(b + kControlCodeOffset, params.getControlCode());
    putLe32(b + kReturnCodeOffset, 0);
    putLe32(b + kLengthOffset, kFrameArea + kSenseArea + t.fisLength + t.dataLength);
    placeFrame(r, frame, t);
    // Data for the firmware goes in; data from it starts as zeros.
    if (t.toFirmware() && t.callerData != nullptr) std::memcpy(r.dataArea(t), t.callerData, t.dataLength);
    return r;
}

// The controller's device, open for the guard's lifetime.
class DeviceHandle {
public:
    explicit DeviceHandle(const WindowsCtrlId* id) {
        string path;
        if (id == nullptr) return;
        id->getDevicePath(path);
        handle_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~DeviceHandle() {
        if (isOpen()) CloseHandle(handle_);
    }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

struct SendOutcome {
    bool callFailed = false;
    DWORD error = 0;       // when the call failed; already recorded
    bool handled = false;  // the driver marked the request as handled
};

// Sends the request until the driver marks it handled, at most kAttempts
// times; a failing device call ends the attempts.
SendOutcome sendWithRetries(const DeviceHandle& device, const Request& r) {
    SendOutcome out;
    uint8_t* b = r.block.get();
    for (int attempt = 0; attempt < kAttempts && !out.handled; ++attempt) {
        DWORD returned = 0;
        if (!DeviceIoControl(device.get(), IOCTL_SCSI_MINIPORT, b, r.size, b, r.size, &returned, nullptr)) {
            out.callFailed = true;
            out.error = GetLastError();
            setLastStatus(out.error | kDeviceCallErrorMark);
            return out;
        }
        out.handled = std::memcmp(b + kSignatureOffset, kSignature, sizeof kSignature) != 0;
    }
    return out;
}

// The firmware's answer: the status, the returned mailbox, the data and the
// sense bytes back to the caller.
uint8_t readAnswer(CbxDpParams& params, const uint8_t* frame, const Transfer& t, const Request& r) {
    using namespace cbxframe;
    const uint8_t* copy = r.frame();
    const uint8_t status = copy[kStatus];
    if (t.command == kFrameDcmd) params.setReturnedMbox(copy + kMailbox);
    if (status == kStatusOk || status == cbxframe::kStatusRebootNeeded) {
        if (t.toHost() && t.callerData != nullptr) std::memcpy(t.callerData, r.dataArea(t), t.dataLength);
    } else if (status == kStatusPowerStateBusy && (t.toHost() || t.toFirmware())) {
        if (t.callerData != nullptr) std::memcpy(t.callerData, r.dataArea(t), t.dataLength);
    } else if (!(getLe32(frame + kOpcode) == kDcmdPdQueryList && status == kPdListEmptyStatus)) {
        setLastStatus(kFirmwareStatusBase | status);
    }
    if (t.command == kFrameLdScsi || t.command == kFramePdScsi) {
        DcdbCbxDpParams* dcdb = dynamic_cast<DcdbCbxDpParams*>(&params);
        if (dcdb != nullptr && dcdb->getSenseLength() > 0 && getLe64(frame + kSenseAddress) != 0 &&
            dcdb->getSenseBuffer() != nullptr) {
            std::memcpy(dcdb->getSenseBuffer(), r.block.get() + kSenseOffset,
                        std::min<uint32_t>(dcdb->getSenseLength(), kSenseArea));
        }
    }
    return status;
}

}  // namespace

WindowsCbxDataProvider* WindowsCbxDataProvider::getInstance(uint8_t) {
    static WindowsCbxDataProvider instance;
    return &instance;
}

uint32_t WindowsCbxDataProvider::sendFrame(DpParams* dp) {
    CbxDpParams* params = dynamic_cast<CbxDpParams*>(dp);
    if (params == nullptr || params->getFrame() == nullptr || params->getFrame()->getFrame() == nullptr)
        return kFailedToSend;
    const uint8_t* frame = params->getFrame()->getFrame();
    Transfer transfer;
    if (!describe(*params, frame, transfer)) return kFailedToSend;
    const Request request = buildRequest(*params, frame, transfer);
    if (!request.block) return kFailedToSend;

    const DeviceHandle device(dynamic_cast<WindowsCtrlId*>(params->getControllerId()));
    if (!device.isOpen()) {
        std::fputs("\n Invalid device handle. \n", stdout);
        std::fflush(stdout);
        return kFailedToSend;
    }
    const SendOutcome sent = sendWithRetries(device, request);
    if (sent.callFailed) return sent.error;
    if (!sent.handled) return kFailedToSend;
    return readAnswer(*params, frame, transfer, request);
}
