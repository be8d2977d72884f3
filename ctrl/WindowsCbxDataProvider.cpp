#include "ctrl/WindowsCbxDataProvider.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/LastStatus.h"
#include "core/VxAlloc.h"
#include "core/apstring.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/StpCbxDpParams.h"
#include "ctrl/WindowsCtrlId.h"
#include "platform/VxDevice.h"

namespace {

using namespace cbxrequest;

constexpr uint8_t kStatusOk = 0x00;
constexpr uint8_t kStatusRebootNeeded = 0x59;
constexpr uint8_t kStatusPowerStateBusy = 0x55;
constexpr uint32_t kFirmwareStatusBase = 0x02010000;
// Status 2 of the physical-drive list is left to its callers to judge and is
// not recorded as a failure.
constexpr uint32_t kPdListOpcode = 0x02010100;
constexpr uint8_t kPdListEmptyStatus = 2;

uint32_t getU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t getU64(const uint8_t* p) {
    return static_cast<uint64_t>(getU32(p)) | static_cast<uint64_t>(getU32(p + 4)) << 32;
}

void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void putU64(uint8_t* p, uint64_t v) {
    putU32(p, static_cast<uint32_t>(v));
    putU32(p + 4, static_cast<uint32_t>(v >> 32));
}

uint64_t addressOf(const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

WindowsCbxDataProvider* WindowsCbxDataProvider::getInstance(uint8_t) {
    static WindowsCbxDataProvider instance;
    return &instance;
}

uint32_t WindowsCbxDataProvider::sendFrame(DpParams* dp) {
    CbxDpParams* params = dynamic_cast<CbxDpParams*>(dp);
    if (params == nullptr || params->getFrame() == nullptr ||
        params->getFrame()->getFrame() == nullptr)
        return 1;

    // 1. What to send, taken from the frame and the parameter object.
    const uint8_t* frame = params->getFrame()->getFrame();
    const uint8_t command = frame[0];
    const uint32_t dataLength = params->getDataLength();
    const uint16_t flags = params->getFlags();
    const uint32_t controlCode = params->getControlCode();
    const uint16_t timeout = params->getTimeout();
    uint32_t fisLength = 0;
    uint8_t* callerData = nullptr;
    switch (command) {
        case kFrameDcmd:
            callerData = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(getU64(frame + 40)));
            break;
        case kFrameLdScsi:
        case kFramePdScsi:
            callerData = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(getU64(frame + 48)));
            break;
        case kFrameStp: {
            StpCbxDpParams* stp = dynamic_cast<StpCbxDpParams*>(params);
            if (stp == nullptr) return 1;
            fisLength = stp->getFisLength();
            callerData = static_cast<uint8_t*>(params->getBuffer());
            break;
        }
        default:
            return 1;
    }

    // 2. The request: header, frame area, sense area, data area.
    const bool isStp = command == kFrameStp;
    const uint64_t size64 = isStp ? uint64_t{kDataOffset} + fisLength + dataLength
                                  : uint64_t{kDataOffset} + 1 + dataLength;
    if (size64 > UINT32_MAX) return 1;
    const DWORD size = static_cast<DWORD>(size64);
    uint8_t* request = static_cast<uint8_t*>(vxAlloc(size));
    if (request == nullptr) return 1;
    std::memset(request, 0, size);
    putU32(request, kHeaderLength);
    std::memcpy(request + kSignatureOffset, kSignature, sizeof kSignature);
    putU32(request + kTimeoutOffset, timeout);
    putU32(request + kControlCodeOffset, controlCode);
    putU32(request + kReturnCodeOffset, 0);
    putU32(request + kLengthOffset, kFrameArea + kSenseArea + fisLength + dataLength);

    uint8_t* copy = request + kFrameOffset;
    std::memcpy(copy, frame, CbxFrame::kFrameSize);
    uint8_t* dataArea = request + kDataOffset + fisLength;
    const uint32_t transfer = getU32(copy + 20);
    copy[16] = static_cast<uint8_t>(copy[16] & ~0x01);
    switch (command) {
        case kFrameDcmd:
            copy[7] = 1;
            putU64(copy + 40, addressOf(dataArea));
            putU32(copy + 48, transfer);
            break;
        case kFrameLdScsi:
        case kFramePdScsi:
            copy[7] = 1;
            putU64(copy + 48, addressOf(dataArea));
            putU32(copy + 56, transfer);
            break;
        default:  // SATA pass-through: response area, then the data
            copy[7] = 2;
            putU64(copy + 48, addressOf(request + kDataOffset));
            putU32(copy + 56, fisLength);
            putU64(copy + 60, addressOf(dataArea));
            putU32(copy + 68, transfer);
            break;
    }

    // 3. Data for the firmware goes in; data from it starts as zeros.
    if ((flags & 0x08) != 0 && callerData != nullptr)
        std::memcpy(dataArea, callerData, dataLength);

    // 4. Open the controller's device.
    string path;
    WindowsCtrlId* id = dynamic_cast<WindowsCtrlId*>(params->getControllerId());
    if (id != nullptr) id->getDevicePath(path);
    HANDLE device = id == nullptr ? INVALID_HANDLE_VALUE
                                  : CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        std::fputs("\n Invalid device handle. \n", stdout);
        std::fflush(stdout);
        vxFree(request);
        return 1;
    }

    // 5. Up to three attempts while the driver leaves the request unhandled.
    bool handled = false;
    for (int attempt = 0; attempt < kAttempts && !handled; ++attempt) {
        DWORD returned = 0;
        if (!DeviceIoControl(device, IOCTL_SCSI_MINIPORT, request, size, request, size, &returned,
                             nullptr)) {
            const DWORD error = GetLastError();
            setLastStatus(error | 2);
            vxFree(request);
            CloseHandle(device);
            return error;
        }
        handled = std::memcmp(request + kSignatureOffset, kSignature, sizeof kSignature) != 0;
    }
    if (!handled) {
        vxFree(request);
        CloseHandle(device);
        return 1;
    }

    // 6. The firmware's answer.
    const uint8_t status = copy[2];
    if (command == kFrameDcmd) params->setReturnedMbox(copy + 28);
    const bool toHost = (flags & 0x10) != 0;
    const bool toFirmware = (flags & 0x08) != 0;
    if (status == kStatusOk || status == kStatusRebootNeeded) {
        if (toHost && callerData != nullptr) std::memcpy(callerData, dataArea, dataLength);
    } else if (status == kStatusPowerStateBusy && (toHost || toFirmware)) {
        if (callerData != nullptr) std::memcpy(callerData, dataArea, dataLength);
    } else if (!(getU32(frame + 24) == kPdListOpcode && status == kPdListEmptyStatus)) {
        setLastStatus(kFirmwareStatusBase | status);
    }
    if (command == kFrameLdScsi || command == kFramePdScsi) {
        DcdbCbxDpParams* dcdb = dynamic_cast<DcdbCbxDpParams*>(params);
        if (dcdb != nullptr && dcdb->getSenseLength() > 0 && getU64(frame + 24) != 0 &&
            dcdb->getSenseBuffer() != nullptr) {
            std::memcpy(dcdb->getSenseBuffer(), request + kSenseOffset,
                        std::min<uint32_t>(dcdb->getSenseLength(), kSenseArea));
        }
    }
    vxFree(request);

    // 7. Every path that opened the device closes it.
    CloseHandle(device);
    return status;
}
