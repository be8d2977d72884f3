/*
 * Sends one SCSI command to a device by opening its storage port, filling a pass-through structure
 * and issuing a single control request. The port is opened and closed on each call, so the shared
 * instance keeps no state between commands.
 */
#include "ctrl/GenDpWin.h"

#include <cstdio>
#include <cstring>

#include "ctrl/GenDeviceId.h"
#include "platform/VxScsiPassThrough.h"

namespace {
// The sense area follows the structure inside one block: 60 + 32 = 92 bytes, within the 96 of
// kBlockSize.
constexpr DWORD kSenseOffset = 60;
constexpr DWORD kSenseArea = 32;
constexpr size_t kBlockSize = 96;
}  // namespace

GenDpWin* GenDpWin::getInstance() {
    static GenDpWin provider;
    return &provider;
}

uint32_t GenDpWin::execute(ScsiRequest* request) {
    if (request == nullptr) return 0xFFFFFFFF;
    auto* device = dynamic_cast<GenDeviceIdWin*>(request->device);
    if (device == nullptr) return 0xFFFFFFFF;

    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\Scsi%d:", device->port);
    HANDLE port = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return GetLastError();

    alignas(SCSI_PASS_THROUGH_DIRECT) uint8_t block[kBlockSize] = {};
    auto* spt = reinterpret_cast<SCSI_PASS_THROUGH_DIRECT*>(block);
    spt->Length = sizeof(SCSI_PASS_THROUGH_DIRECT);
    spt->PathId = device->bus;
    spt->TargetId = device->targetId;
    spt->Lun = device->lun;
    // Cdb holds 16 bytes, so a longer length is cut to 16 here, which also bounds the memcpy
    // below.
    spt->CdbLength = request->cdbLength <= 16 ? request->cdbLength : 16;
    spt->SenseInfoLength = kSenseArea;
    switch (request->direction) {
        case ScsiRequest::kToDevice: spt->DataIn = SCSI_IOCTL_DATA_OUT; break;
        case ScsiRequest::kFromDevice: spt->DataIn = SCSI_IOCTL_DATA_IN; break;
        default: spt->DataIn = SCSI_IOCTL_DATA_UNSPECIFIED; break;
    }
    spt->DataTransferLength = request->dataLength;
    spt->TimeOutValue = request->timeout;
    // With the direct request the data moves straight to or from the caller's buffer, which must
    // stay valid until the call returns.
    spt->DataBuffer = request->data;
    spt->SenseInfoOffset = kSenseOffset;
    std::memcpy(spt->Cdb, request->cdb, spt->CdbLength);

    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(port, IOCTL_SCSI_PASS_THROUGH_DIRECT, block,
                                    sizeof(SCSI_PASS_THROUGH_DIRECT), nullptr, 0, &returned, nullptr);
    // Read before CloseHandle, which may overwrite the thread's last error.
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!CloseHandle(port)) return 0xFFFFFFFF;
    if (ok) return 0;
    if (request->sense != nullptr) {
        // Copies the smaller of the caller's sense size and the 32 bytes in the block.
        const size_t n = request->senseLength < kSenseArea ? request->senseLength : kSenseArea;
        std::memcpy(request->sense, block + kSenseOffset, n);
    }
    return error;
}
