/*
 * Presents the virtual drives and snapshot views in the host state as numbered disks, and answers
 * address, identification, lock and flush requests on them. An open handle keeps only a disk
 * number and a lock flag; address, identification and lock calls rebuild the disk list and look
 * the number up again, so they follow the current state. A pending lock links an event to the
 * disk's handle, and it is the later wait on that event that advances simulated time and marks the
 * disk locked. Lock, wait, flush and unlock outcomes go to the host's trace, while locks and
 * events live in this object's own tables, outside the state.
 */
#include "sim/os/SimDisks.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "sim/SimHost.h"
#include "platform/VxSync.h"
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
    // The array's closing null is left out of the comparison; with it, a name carrying a digit
    // after the prefix would never match.
    const size_t n = sizeof prefix - 1;
    if (strncasecmp(name, prefix, n) != 0) return -1;
    const char* p = name + n;
    // At least one digit is required, so the bare prefix is no disk name.
    if (*p < '0' || *p > '9') return -1;
    long number = 0;
    // The bound stops the number from overflowing. "123456" is taken whole, because 12345 is still
    // below the bound when the 6 is read; in "1234567" the loop stops before the 7, and the
    // leftover character makes the result -1. Leading zeros are accepted, so "007" is disk 7.
    for (; *p >= '0' && *p <= '9' && number < 100000; ++p) number = number * 10 + (*p - '0');
    return *p == '\0' ? number : -1;
}

BOOL fail(DWORD error) {
    SimHost::instance().setLastError(error);
    return FALSE;
}

// The disk must come from list() on this same state, because its controller index is used
// unchecked. The view flag is tested first, since a drive and a view are kept in separate lists
// and may share a target id.
const VirtualDriveModel* vdOf(const HostState& state, const OsDisk& d) {
    if (d.view) return nullptr;
    for (const VirtualDriveModel& v : state.controllers[d.controller].virtualDrives)
        if (v.target == d.target) return &v;
    return nullptr;
}

const SnapshotViewModel* viewOf(const HostState& state, const OsDisk& d) {
    if (!d.view) return nullptr;
    for (const SnapshotViewModel& v : state.controllers[d.controller].views)
        if (v.target == d.target) return &v;
    return nullptr;
}

// Answers an INQUIRY of the identification page into the request's data
// area; false when the request is not one.
bool inquire(const std::vector<uint8_t>& page, uint8_t* buffer, DWORD size) {
    SCSI_PASS_THROUGH spt;
    std::memcpy(&spt, buffer, sizeof spt);
    if (spt.Length != sizeof spt || spt.CdbLength != 6 || spt.DataIn != SCSI_IOCTL_DATA_IN) return false;
    if (spt.Cdb[0] != kInquiry || (spt.Cdb[1] & kEvpd) == 0 || spt.Cdb[2] != kIdentificationPage)
        return false;
    // The offset is checked first so that the subtraction cannot wrap. With a size of 100 and an
    // offset of 60, a transfer length of 50 is refused because only 40 bytes remain.
    if (spt.DataBufferOffset > size || spt.DataTransferLength > size - spt.DataBufferOffset) return false;
    // The reply is cut to the smallest of the page, the data area and the allocation length in the
    // command: a 40-byte page with a 64-byte area and an allocation length of 32 gives 32 bytes.
    const size_t n = std::min<size_t>({page.size(), spt.DataTransferLength, spt.Cdb[4]});
    // The whole area is cleared first, so the part beyond the copied bytes holds zeros and not
    // leftovers of the request. This has to happen before the transfer length is lowered below.
    std::memset(buffer + spt.DataBufferOffset, 0, spt.DataTransferLength);
    std::memcpy(buffer + spt.DataBufferOffset, page.data(), n);
    spt.ScsiStatus = 0;
    spt.DataTransferLength = static_cast<DWORD>(n);
    std::memcpy(buffer, &spt, sizeof spt);
    return true;
}

}  // namespace

// With a view at target 1 on one path and a drive at target 0 on two paths, disks 0 and 1 are the
// drive and disk 2 is the view. A path count of 0 gives no disk, and the later ones move down.
std::vector<OsDisk> SimDisks::list(const HostState& state) {
    std::vector<OsDisk> disks;
    for (size_t c = 0; c < state.controllers.size(); ++c) {
        struct Exposed {
            uint16_t target;
            bool view;
            uint8_t paths;
        };
        std::vector<Exposed> exposed;
        for (const VirtualDriveModel& v : state.controllers[c].virtualDrives)
            exposed.push_back({v.target, false, v.osDisks});
        for (const SnapshotViewModel& v : state.controllers[c].views)
            exposed.push_back({v.target, true, v.osDisks});
        // Drives were added before views, and the stable sort keeps that order for equal targets,
        // so disk numbers do not depend on how ties happen to fall.
        std::stable_sort(exposed.begin(), exposed.end(),
                         [](const Exposed& a, const Exposed& b) { return a.target < b.target; });
        for (const Exposed& e : exposed)
            for (uint8_t path = 0; path < e.paths; ++path) disks.push_back({c, e.target, e.view});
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
    // Only the number is stored, so a handle may come to mean another disk, or none, when the
    // state's drives change. Each open gets its own entry, with its own lock flag.
    out = handles_.add(OpenDisk{static_cast<unsigned long>(number), false});
    return true;
}

bool SimDisks::close(HANDLE handle) {
    // Closing a locked disk gives its lock up.
    return handles_.erase(handle);
}

BOOL SimDisks::deviceControl(HANDLE handle, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                             void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned) {
    const OpenDisk* open = handles_.find(handle);
    if (open == nullptr) return fail(ERROR_INVALID_HANDLE);
    const unsigned long* number = &open->number;
    if (inBuffer == nullptr || outBuffer == nullptr) return fail(ERROR_INVALID_PARAMETER);
    const DWORD needed =
        ioControlCode == IOCTL_SCSI_GET_ADDRESS ? sizeof(SCSI_ADDRESS) : sizeof(SCSI_PASS_THROUGH);
    if (ioControlCode != IOCTL_SCSI_GET_ADDRESS && ioControlCode != IOCTL_SCSI_PASS_THROUGH)
        return fail(ERROR_INVALID_FUNCTION);
    if (inBufferSize < needed || outBufferSize < needed) return fail(ERROR_INSUFFICIENT_BUFFER);
    // Work is done in a zero-filled copy as large as the bigger buffer, so copying in and copying
    // out both stay in bounds, and the caller's output is untouched when the call fails. With 56
    // bytes in and 300 out, the last 244 start as zeros.
    std::vector<uint8_t> buffer(std::max(inBufferSize, outBufferSize), 0);
    std::memcpy(buffer.data(), inBuffer, inBufferSize);
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    const bool ok = SimHost::instance().transact(
        [&](HostState& state, bool&) {
            error = ERROR_SUCCESS;
            const std::vector<OsDisk> disks = list(state);
            // The disk may have gone since it was opened; a number past the end of the list then
            // ends as ERROR_DEV_NOT_EXIST.
            const OsDisk* d0 = *number < disks.size() ? &disks[*number] : nullptr;
            const VirtualDriveModel* v = d0 != nullptr ? vdOf(state, *d0) : nullptr;
            const SnapshotViewModel* view = d0 != nullptr ? viewOf(state, *d0) : nullptr;
            if (v == nullptr && view == nullptr) {
                error = ERROR_DEV_NOT_EXIST;
                return;
            }
            const OsDisk& d = *d0;
            const ControllerModel& c = state.controllers[d.controller];
            if (ioControlCode == IOCTL_SCSI_GET_ADDRESS) {
                SCSI_ADDRESS a{sizeof(SCSI_ADDRESS), static_cast<BYTE>(d.controller), kVirtualDrivePath,
                               static_cast<BYTE>(d.target), 0};
                std::memcpy(buffer.data(), &a, sizeof a);
                return;
            }
            const std::vector<uint8_t> page =
                v != nullptr ? ptid::virtualDriveIdentification(c, *v) : ptid::viewIdentification(c, *view);
            // The limit is the output size, not the size of the working copy, because only that
            // much is copied back.
            if (!inquire(page, buffer.data(), outBufferSize)) error = ERROR_INVALID_PARAMETER;
        },
        stateError, StateParts::WithoutEvents);
    if (!ok) return fail(ERROR_GEN_FAILURE);
    if (error != ERROR_SUCCESS) return fail(error);
    std::memcpy(outBuffer, buffer.data(), outBufferSize);
    if (bytesReturned != nullptr) *bytesReturned = outBufferSize;
    return TRUE;
}

void SimDisks::trace(unsigned long disk, uint8_t call, DWORD error) {
    TraceRecord t;
    t.disk = static_cast<int>(disk);
    t.diskCall = call;
    t.error = error;
    SimHost::instance().addTrace(t);
}

bool SimDisks::lockAnswerOf(unsigned long number, uint8_t& answer, int& controller) {
    bool found = false;
    std::string error;
    SimHost::instance().transact(
        [&](HostState& state, bool&) {
            found = false;
            const std::vector<OsDisk> disks = list(state);
            if (number >= disks.size()) return;
            controller = static_cast<int>(disks[number].controller);
            const VirtualDriveModel* v = vdOf(state, disks[number]);
            // Views carry no lock setting here, so they are granted at once.
            answer = v != nullptr ? v->osLock : static_cast<uint8_t>(VolumeLock::Granted);
            found = true;
        },
        error, StateParts::WithoutEvents);
    return found;
}

BOOL SimDisks::volumeControl(HANDLE handle, DWORD ioControlCode, void* overlapped) {
    OpenDisk* open = handles_.find(handle);
    if (open == nullptr) return fail(ERROR_INVALID_HANDLE);
    uint8_t answer = 0;
    int controller = -1;
    // The disk is looked up before either request is handled, so an unlock also fails, untraced,
    // once its disk has gone.
    if (!lockAnswerOf(open->number, answer, controller)) return fail(ERROR_DEV_NOT_EXIST);
    if (ioControlCode == FSCTL_UNLOCK_VOLUME) {
        // The flag is read before it is cleared; an unlock without a lock fails, but is still
        // traced with its error.
        const DWORD error = open->locked ? ERROR_SUCCESS : ERROR_NOT_LOCKED;
        open->locked = false;
        trace(open->number, kDiskUnlock, error);
        return error == ERROR_SUCCESS ? TRUE : fail(error);
    }
    const auto lock = static_cast<VolumeLock>(answer);
    if (lock == VolumeLock::Granted) {
        open->locked = true;
        trace(open->number, kDiskLock, ERROR_SUCCESS);
        return TRUE;
    }
    if (lock == VolumeLock::Refused) {
        trace(open->number, kDiskLock, ERROR_ACCESS_DENIED);
        return fail(ERROR_ACCESS_DENIED);
    }
    // Pending: an overlapped request ends later and signals its event; one
    // that is not overlapped waits for that here.
    auto* ov = static_cast<OVERLAPPED*>(overlapped);
    Event* event = ov != nullptr ? events_.find(ov->hEvent) : nullptr;
    trace(open->number, kDiskLock, ERROR_IO_PENDING);
    if (event == nullptr) return fail(ERROR_INVALID_PARAMETER);
    // Arms the event: it is unsignalled again and remembers the disk by handle, replacing any
    // earlier request. No time passes here; waitEvent completes the lock.
    event->signalled = false;
    event->pendingDisk = handle;
    // Only Pending ever ends; the remaining answer leaves the event unsignalled however long the
    // wait.
    event->ends = lock == VolumeLock::Pending;
    return fail(ERROR_IO_PENDING);
}

BOOL SimDisks::flush(HANDLE handle) {
    const OpenDisk* open = handles_.find(handle);
    if (open == nullptr) return fail(ERROR_INVALID_HANDLE);
    trace(open->number, kDiskFlush, ERROR_SUCCESS);
    return TRUE;
}

HANDLE SimDisks::createEvent(bool signalled) {
    Event e;
    e.signalled = signalled;
    return events_.add(e);
}

DWORD SimDisks::waitEvent(HANDLE handle, DWORD milliseconds) {
    Event* event = events_.find(handle);
    if (event == nullptr) {
        SimHost::instance().setLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // The signal is not consumed, so further waits succeed at once too, without taking time or
    // leaving a trace.
    if (event->signalled) return WAIT_OBJECT_0;
    // Looked up again by handle, so a disk closed in the meantime gives null and its lock is never
    // granted.
    OpenDisk* disk = event->pendingDisk != nullptr ? handles_.find(event->pendingDisk) : nullptr;
    // One wait must cover the whole delay, as time from earlier waits is not added up: two waits
    // of 1000 ms both time out, while one of 5000 ms succeeds after 1500 ms. INFINITE is the
    // largest DWORD and so passes this test.
    if (disk != nullptr && event->ends && milliseconds >= kLockDelayMs) {
        SimHost::instance().wait(kLockDelayMs);
        disk->locked = true;
        event->signalled = true;
        event->pendingDisk = nullptr;
        trace(disk->number, kDiskLockWait, WAIT_OBJECT_0);
        return WAIT_OBJECT_0;
    }
    // Nothing that would signal it ends within the wait (an INFINITE wait on
    // such an event would never return; it is answered as timed out).
    if (milliseconds != INFINITE) SimHost::instance().wait(milliseconds);
    // The event stays armed after a timeout, so a later wait that is long enough can still get the
    // lock. An event with no open disk behind it is not traced.
    if (disk != nullptr) trace(disk->number, kDiskLockWait, WAIT_TIMEOUT);
    return WAIT_TIMEOUT;
}

}  // namespace sim
