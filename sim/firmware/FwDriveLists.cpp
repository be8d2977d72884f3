// The device list (every drive the controller sees, and each enclosure as a
// device of its own type), the list of one query type, and the spin-up request. Lists are
// ordered by device id and written whole; a short probe gets the header with
// the full count and the entries that fit.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

// List layout.
constexpr uint32_t kListSize = 0;
constexpr uint32_t kListCount = 4;
constexpr uint32_t kListEntries = 8;
constexpr uint32_t kEntrySize = 24;
constexpr uint32_t kEntryDeviceId = 0;
constexpr uint32_t kEntryEnclosureId = 2;
constexpr uint32_t kEntryEnclosureIndex = 4;
constexpr uint32_t kEntrySlot = 5;
constexpr uint32_t kEntryDeviceType = 6;
constexpr uint8_t kNoSlot = 0xFF;

// Query types of the query list: the firmware answers the JBOD drives; any
// other type, or the JBOD query on a controller without JBOD, is not a
// command it knows.
constexpr uint8_t kQueryJbod = 5;

// Spin-up request layout.
constexpr uint32_t kSpinUpCount = 4;
constexpr uint32_t kSpinUpIds = 10;

struct Entry {
    uint16_t deviceId;
    uint16_t enclosureId;
    uint8_t enclosureIndex;
    uint8_t slot;
    uint8_t deviceType;
};

uint8_t answerList(FwRequest& r, std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.deviceId < b.deviceId; });
    std::vector<uint8_t> reply(kListEntries + kEntrySize * entries.size());
    putLe32(reply.data() + kListSize, static_cast<uint32_t>(reply.size()));
    putLe32(reply.data() + kListCount, static_cast<uint32_t>(entries.size()));
    uint8_t* e = reply.data() + kListEntries;
    for (const Entry& d : entries) {
        putLe16(e + kEntryDeviceId, d.deviceId);
        putLe16(e + kEntryEnclosureId, d.enclosureId);
        e[kEntryEnclosureIndex] = d.enclosureIndex;
        e[kEntrySlot] = d.slot;
        e[kEntryDeviceType] = d.deviceType;
        e += kEntrySize;
    }
    return answerWith(r, reply);
}

Entry driveEntry(const FwDevices& devices, const DriveModel& d) {
    const uint16_t enclosure = devices.enclosureOf(d);
    return {d.id, enclosure, devices.enclosureIndex(enclosure), d.slot, d.deviceType};
}

uint8_t readDeviceList(FwRequest& r) {
    const FwDevices devices(r.controller);
    std::vector<Entry> entries;
    entries.reserve(r.controller.drives.size() + r.controller.enclosures.size());
    for (const DriveModel& d : r.controller.drives)
        if (FwDevices::present(d)) entries.push_back(driveEntry(devices, d));
    for (const EnclosureModel& e : r.controller.enclosures)
        entries.push_back({e.id, e.id, devices.enclosureIndex(e.id), kNoSlot, FwDevices::kEnclosureType});
    return answerList(r, std::move(entries));
}

uint8_t readQueryList(FwRequest& r) {
    const uint8_t query = static_cast<uint8_t>(r.mbox[0]);
    if (query != kQueryJbod || !r.controller.jbodSupported) return kFwInvalidCommand;
    const FwDevices devices(r.controller);
    std::vector<Entry> entries;
    for (const DriveModel& d : r.controller.drives)
        if (FwDevices::present(d) && d.state == static_cast<uint8_t>(DriveState::Jbod))
            entries.push_back(driveEntry(devices, d));
    return answerList(r, std::move(entries));
}

// Spins up every listed drive that is spun down; ids of no drive the
// controller sees are passed over. The count word comes back as the number of drives spun up.
uint8_t spinUp(FwRequest& r) {
    if (r.length < kSpinUpIds) return kFwInvalidArgs;
    const uint32_t count = getLe32(r.data + kSpinUpCount);
    if (count > (r.length - kSpinUpIds) / 2) return kFwInvalidArgs;
    std::vector<uint16_t> ids(count);
    for (uint32_t i = 0; i < count; ++i) ids[i] = getLe16(r.data + kSpinUpIds + 2 * i);
    std::sort(ids.begin(), ids.end());
    uint32_t spunUp = 0;
    for (DriveModel& d : r.controller.drives) {
        // A drive prepared for removal stays spun down until that is undone.
        if (!FwDevices::present(d) || !d.spunDown || d.removalReady ||
            !std::binary_search(ids.begin(), ids.end(), d.id))
            continue;
        d.spunDown = false;
        ++spunUp;
    }
    r.changed = r.changed || spunUp != 0;
    putLe32(r.data + kSpinUpCount, spunUp);
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdPdGetList, readDeviceList},
    {kDcmdPdQueryList, readQueryList},
    {kDcmdPdSpinUp, spinUp},
};

}  // namespace
}  // namespace sim
