// The enclosure list: always its whole 4616 bytes, a header and room for 32
// entries; a controller with more enclosures lists the first 32.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kListLength = 4616;
constexpr uint32_t kCount = 0;
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 144;
constexpr uint32_t kRoom = 32;
static_assert(kEntries + kEntrySize * kRoom == kListLength);
constexpr uint32_t kDeviceId = 0;  // u16
constexpr uint32_t kSlotCount = 3;
constexpr uint32_t kPowerSupplyCount = 4;
constexpr uint32_t kFanCount = 5;
constexpr uint32_t kTemperatureSensorCount = 6;
constexpr uint32_t kAlarmCount = 7;
constexpr uint32_t kSimModuleCount = 8;
constexpr uint32_t kStatus = 9;  // nonzero: faulty
constexpr uint32_t kType = 10;
constexpr uint32_t kPosition = 12;
constexpr uint32_t kConnector = 13;
constexpr uint32_t kDriveCount = 15;

// Element status codes that put the enclosure at fault.
constexpr uint32_t kCritical = 2;
constexpr uint32_t kUnrecoverable = 4;

uint8_t countOf(const std::vector<uint32_t>& elements) {
    return static_cast<uint8_t>(std::min<size_t>(elements.size(), 255));
}

// An enclosure is at fault when one of its power supplies, fans, alarms or
// modules has failed.
bool atFault(const EnclosureModel& e) {
    for (const auto* list : {&e.powerSupplies, &e.fans, &e.alarms, &e.simModules})
        for (uint32_t status : *list)
            if (status == kCritical || status == kUnrecoverable) return true;
    return false;
}

uint8_t readEnclosureList(FwRequest& r) {
    const FwDevices devices(r.controller);
    const auto& enclosures = r.controller.enclosures;
    std::vector<uint8_t> list(kListLength);
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(enclosures.size(), kRoom));
    putLe32(list.data() + kCount, count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* e = list.data() + kEntries + kEntrySize * i;
        putLe16(e + kDeviceId, enclosures[i].id);
        e[kSlotCount] = enclosures[i].slots;
        e[kPowerSupplyCount] = countOf(enclosures[i].powerSupplies);
        e[kFanCount] = countOf(enclosures[i].fans);
        e[kTemperatureSensorCount] = countOf(enclosures[i].temperatures);
        e[kAlarmCount] = countOf(enclosures[i].alarms);
        e[kSimModuleCount] = countOf(enclosures[i].simModules);
        e[kStatus] = enclosures[i].faulty || atFault(enclosures[i]) ? 1 : 0;
        e[kType] = enclosures[i].type;
        e[kPosition] = enclosures[i].position;
        e[kConnector] = FwDevices::connectorOf(enclosures[i]);
        e[kDriveCount] = devices.drivesIn(enclosures[i].id);
    }
    return answerWith(r, list);
}

const FwRegistration registration(kDcmdEnclGetList, readEnclosureList);

}  // namespace
}  // namespace sim
