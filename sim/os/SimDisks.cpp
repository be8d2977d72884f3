#include "sim/os/SimDisks.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sim/SimHost.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {
namespace {

// Virtual drives sit on a path of their own behind the controller's port.
constexpr BYTE kVirtualDrivePath = 2;
constexpr BYTE kInquiry = 0x12;
constexpr BYTE kEvpd = 0x01;
constexpr BYTE kIdentificationPage = 0x83;

// The disk number of a "\\.\PhysicalDrive<N>" name, or -1.
long diskNumberOf(const char* name) {
    static const char prefix[] = "\\\\.\\PhysicalDrive";
    const size_t n = sizeof prefix - 1;
    if (strncasecmp(name, prefix, n) != 0) return -1;
    const char* p = name + n;
    if (*p < '0' || *p > '9') return -1;
    long number = 0;
    for (; *p >= '0' && *p <= '9' && number < 100000; ++p) number = number * 10 + (*p - '0');
    return *p == '\0' ? number : -1;
}

BOOL fail(DWORD error) {
    SimHost::instance().setLastError(error);
    return FALSE;
}

const VirtualDriveModel* vdOf(const HostState& state, const OsDisk& d) {
    const ControllerModel& c = state.controllers[d.controller];
    for (const VirtualDriveModel& v : c.virtualDrives)
        if (v.target == d.target) return &v;
    return nullptr;
}

// Answers an INQUIRY of the identification page into the request's data
// area; false when the request is not one.
bool inquire(const ControllerModel& c, const VirtualDriveModel& v, uint8_t* buffer, DWORD size) {
    SCSI_PASS_THROUGH spt;
    std::memcpy(&spt, buffer, sizeof spt);
    if (spt.Length != sizeof spt || spt.CdbLength != 6 || spt.DataIn != SCSI_IOCTL_DATA_IN) return false;
    if (spt.Cdb[0] != kInquiry || (spt.Cdb[1] & kEvpd) == 0 || spt.Cdb[2] != kIdentificationPage)
        return false;
    if (spt.DataBufferOffset > size || spt.DataTransferLength > size - spt.DataBufferOffset) return false;
    const std::vector<uint8_t> page = ptid::virtualDriveIdentification(c, v);
    const size_t n = std::min<size_t>({page.size(), spt.DataTransferLength, spt.Cdb[4]});
    std::memset(buffer + spt.DataBufferOffset, 0, spt.DataTransferLength);
    std::memcpy(buffer + spt.DataBufferOffset, page.data(), n);
    spt.ScsiStatus = 0;
    spt.DataTransferLength = static_cast<DWORD>(n);
    std::memcpy(buffer, &spt, sizeof spt);
    return true;
}

}  // namespace

std::vector<OsDisk> SimDisks::list(const HostState& state) {
    std::vector<OsDisk> disks;
    for (size_t c = 0; c < state.controllers.size(); ++c) {
        std::vector<const VirtualDriveModel*> vds;
        for (const VirtualDriveModel& v : state.controllers[c].virtualDrives) vds.push_back(&v);
        std::sort(vds.begin(), vds.end(), [](auto* a, auto* b) { return a->target < b->target; });
        for (const VirtualDriveModel* v : vds)
            for (uint8_t path = 0; path < v->osDisks; ++path) disks.push_back({c, v->target});
    }
    return disks;
}

bool SimDisks::open(const char* name, HANDLE& out) {
    if (name == nullptr) return false;
    const long number = diskNumberOf(name);
    if (number < 0) return false;
    bool found = false;
    std::string error;
    SimHost::instance().transact(
        [&](HostState& state, bool&) { found = static_cast<size_t>(number) < list(state).size(); }, error,
        StateParts::WithoutEvents);
    if (!found) return false;
    out = handles_.add(static_cast<unsigned long>(number));
    return true;
}

bool SimDisks::close(HANDLE handle) { return handles_.erase(handle); }

BOOL SimDisks::deviceControl(HANDLE handle, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                             void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned) {
    const unsigned long* number = handles_.find(handle);
    if (number == nullptr) return fail(ERROR_INVALID_HANDLE);
    if (inBuffer == nullptr || outBuffer == nullptr) return fail(ERROR_INVALID_PARAMETER);
    const DWORD needed =
        ioControlCode == IOCTL_SCSI_GET_ADDRESS ? sizeof(SCSI_ADDRESS) : sizeof(SCSI_PASS_THROUGH);
    if (ioControlCode != IOCTL_SCSI_GET_ADDRESS && ioControlCode != IOCTL_SCSI_PASS_THROUGH)
        return fail(ERROR_INVALID_FUNCTION);
    if (inBufferSize < needed || outBufferSize < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::vector<uint8_t> buffer(std::max(inBufferSize, outBufferSize), 0);
    std::memcpy(buffer.data(), inBuffer, inBufferSize);
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    const bool ok = SimHost::instance().transact(
        [&](HostState& state, bool&) {
            error = ERROR_SUCCESS;
            const std::vector<OsDisk> disks = list(state);
            const VirtualDriveModel* v = *number < disks.size() ? vdOf(state, disks[*number]) : nullptr;
            if (v == nullptr) {
                error = ERROR_DEV_NOT_EXIST;
                return;
            }
            const OsDisk& d = disks[*number];
            if (ioControlCode == IOCTL_SCSI_GET_ADDRESS) {
                SCSI_ADDRESS a{sizeof(SCSI_ADDRESS), static_cast<BYTE>(d.controller), kVirtualDrivePath,
                               static_cast<BYTE>(d.target), 0};
                std::memcpy(buffer.data(), &a, sizeof a);
                return;
            }
            if (!inquire(state.controllers[d.controller], *v, buffer.data(), outBufferSize))
                error = ERROR_INVALID_PARAMETER;
        },
        stateError, StateParts::WithoutEvents);
    if (!ok) return fail(ERROR_GEN_FAILURE);
    if (error != ERROR_SUCCESS) return fail(error);
    std::memcpy(outBuffer, buffer.data(), outBufferSize);
    if (bytesReturned != nullptr) *bytesReturned = outBufferSize;
    return TRUE;
}

}  // namespace sim
