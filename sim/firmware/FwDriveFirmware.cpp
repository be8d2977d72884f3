// The controller's side of a drive firmware download (the prepare command)
// and the image a drive assembles from the transfer commands that follow
// (sim/passthrough/PtDrive.cpp hands them over).
#include "sim/firmware/FwDriveFirmware.h"

#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwDriveStates.h"
#include "sim/firmware/SimFirmware.h"

namespace sim {

namespace {

// Another drive of the same array is taking an image: the array would lose
// two members at once if both restarted.
constexpr uint8_t kFwOneDrivePerArray = 0x40;

// Anything but None counts, so a drive that holds a whole image and waits for activate() is still
// downloading.
bool downloading(const DriveModel& d) {
    return d.fwDownloadState != static_cast<uint8_t>(FwDownloadState::None);
}

// The drive itself is skipped, so preparing it again is not refused on its own account. Members
// the controller does not see are passed over, and a drive in no array has no peers to wait for.
bool arrayPeerDownloading(ControllerModel& c, const DriveModel& d) {
    const ArrayModel* a = FwDriveStates::arrayHolding(c, d.id);
    if (a == nullptr) return false;
    for (uint32_t member : a->drives) {
        if (member == d.id) continue;
        const DriveModel* peer = FwDriveStates::present(c, static_cast<uint16_t>(member));
        if (peer != nullptr && downloading(*peer)) return true;
    }
    return false;
}

// The download fields are written only after every check has passed, so a refused request leaves
// an earlier download as it was. The one thing a refusal changes is the busy count: with
// fwDownloadBusy at 2, two requests get kFwWrongState and the third goes on to the checks below.
uint8_t prepare(FwRequest& r) {
    ControllerModel& c = r.controller;
    DriveModel* d = FwDriveStates::present(c, static_cast<uint16_t>(r.mbox[0] & 0xFFFF));
    if (d == nullptr) return kFwNoDevice;
    if (d->fwDownloadRefusal != 0) return d->fwDownloadRefusal;
    if (d->fwDownloadBusy != 0) {
        --d->fwDownloadBusy;
        r.changed = true;
        return kFwWrongState;  // an update is in progress
    }
    const uint8_t commands = r.data[fwdownload::kPrepareCommands];
    const uint32_t size = getLe32(r.data + fwdownload::kPrepareImageSize);
    if (commands == 0 || size < FwDriveFirmware::kHeaderSize) return kFwInvalidArgs;
    if (arrayPeerDownloading(c, *d)) return kFwOneDrivePerArray;
    // From here an earlier download is given up, even one waiting for activation: the received
    // count returns to 0 and receive() expects the header again.
    d->fwDownloadState = static_cast<uint8_t>(FwDownloadState::Receiving);
    d->fwDownloadSize = size;
    d->fwDownloadCommands = commands;
    d->fwDownloadReceived = 0;
    d->fwDownloadRevision.clear();
    FwDriveStates::log(
        c, DriveEvent::kFirmwareDownloadPrepared,
        "Firmware download of " + std::to_string(size) + " bytes prepared on " + FwDriveStates::name(*d));
    r.changed = true;
    return kFwOk;
}

// The revision is set before the event is logged, because the text reads it back from the drive.
// With the state at None, receive() refuses further transfers until the next prepare.
void takeImage(ControllerModel& c, DriveModel& d) {
    d.revision = d.fwDownloadRevision;
    d.fwDownloadState = static_cast<uint8_t>(FwDownloadState::None);
    FwDriveStates::log(c, DriveEvent::kFirmwareUpdated,
                       FwDriveStates::name(d) + " firmware updated to " + d.revision);
}

const FwRegistration registrations[] = {
    {kDcmdCtrlPrepareDriveFirmware, prepare, FwNeeds::ModelAndNewEvents},
};

}  // namespace

// A revision longer than four characters is cut and a shorter one is filled with blanks, which
// receive() strips again: "A1" is stored as "A1" and two blanks and comes back as "A1". Any size
// below 12 yields the bare header.
std::vector<uint8_t> FwDriveFirmware::image(const std::string& revision, size_t size) {
    std::vector<uint8_t> out(std::max(size, kHeaderSize));
    for (size_t i = kHeaderSize; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i * 7 + 1);
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    std::memset(out.data() + kRevisionOffset, ' ', kRevisionSize);
    std::memcpy(out.data() + kRevisionOffset, revision.data(), std::min(revision.size(), kRevisionSize));
    return out;
}

bool FwDriveFirmware::receive(ControllerModel& c, DriveModel& d, uint32_t offset, const uint8_t* data,
                              uint32_t length, bool deferred) {
    if (!downloading(d)) return false;
    const bool whole = offset == 0 && length == d.fwDownloadSize;
    // With 100 bytes announced and 40 received, 60 bytes at offset 40 continue the image and 100
    // bytes at offset 0 restart it, while 40 bytes at offset 0 are refused.
    const uint32_t at = whole ? 0 : d.fwDownloadReceived;
    // The sum is taken in 64 bits because offset + length could wrap in 32 and pass the size
    // check.
    if (offset != at || length == 0 || uint64_t{offset} + length > d.fwDownloadSize) return false;
    if (offset == 0) {
        // The header comes with the first transfer.
        if (length < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
        d.fwDownloadRevision.assign(reinterpret_cast<const char*>(data + kRevisionOffset), kRevisionSize);
        while (!d.fwDownloadRevision.empty() && d.fwDownloadRevision.back() == ' ')
            d.fwDownloadRevision.pop_back();
    }
    // A whole image sent again while one waits for activation replaces it, so the state has to
    // leave Activation first.
    d.fwDownloadState = static_cast<uint8_t>(FwDownloadState::Receiving);
    d.fwDownloadReceived = offset + length;
    if (d.fwDownloadReceived < d.fwDownloadSize) return true;
    // Only the transfer that completes the image decides this; the flag on earlier ones has no
    // effect.
    if (deferred) d.fwDownloadState = static_cast<uint8_t>(FwDownloadState::Activation);
    else takeImage(c, d);
    return true;
}

bool FwDriveFirmware::activate(ControllerModel& c, DriveModel& d) {
    if (d.fwDownloadState != static_cast<uint8_t>(FwDownloadState::Activation)) return false;
    takeImage(c, d);
    return true;
}

}  // namespace sim
