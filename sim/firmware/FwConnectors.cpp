// The controller's connector names: a count byte, then 20-byte entries from
// byte 8 (the connector's id, then its name from entry byte 4). The table has
// room for eight; a controller with more lists the first eight.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kTableLength = 168;
constexpr uint32_t kCount = 0;
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 20;
constexpr uint32_t kRoom = 8;
static_assert(kEntries + kEntrySize * kRoom == kTableLength);
constexpr uint32_t kId = 0;
constexpr uint32_t kName = 4;
constexpr uint32_t kNameSize = 16;
static_assert(kName + kNameSize == kEntrySize);

uint8_t readConnectorNames(FwRequest& r) {
    const auto& connectors = r.controller.connectors;
    std::vector<uint8_t> table(kTableLength);
    const uint32_t count = static_cast<uint32_t>(std::min<size_t>(connectors.size(), kRoom));
    table[kCount] = static_cast<uint8_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* e = table.data() + kEntries + kEntrySize * i;
        e[kId] = connectors[i].id;
        // A name of the field's full width has no terminator.
        std::memcpy(e + kName, connectors[i].name.data(),
                    std::min<size_t>(connectors[i].name.size(), kNameSize));
    }
    return answerWith(r, table);
}

const FwRegistration registration(kDcmdConnectorGetNames, readConnectorNames);

}  // namespace
}  // namespace sim
