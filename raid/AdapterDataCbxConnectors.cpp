// The controller's connector names: a table of at most eight entries, each
// the connector's id and its name. The count comes from the firmware; an
// entry past the table's room is never read, whatever the count says.
#include <algorithm>
#include <cstring>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/AdapterDataCbx.h"

namespace {

// The connector-name table.
constexpr uint32_t kTableSize = 168;
constexpr uint32_t kCount = 0;
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 20;
constexpr uint32_t kMaxEntries = 8;
static_assert(kEntries + kEntrySize * kMaxEntries == kTableSize);
// Entry fields.
constexpr uint32_t kEntryId = 0;
constexpr uint32_t kEntryName = 4;
constexpr uint32_t kNameSize = 16;  // NUL-terminated when shorter
static_assert(kEntryName + kNameSize == kEntrySize);

uint8_t entryCount(const uint8_t* table) {
    return static_cast<uint8_t>(std::min<uint32_t>(table[kCount], kMaxEntries));
}

const uint8_t* entry(const uint8_t* table, uint8_t index) { return table + kEntries + kEntrySize * index; }

}  // namespace

uint32_t AdapterDataCbx::getConnectorNameCount(uint8_t* count) {
    if (count == nullptr) return kFailed;
    const uint32_t status = load(Block::ConnectorNames);
    if (status == 0) *count = entryCount(held(Block::ConnectorNames));
    return status;
}

uint32_t AdapterDataCbx::getConnectorTableEntryId(uint8_t index, uint8_t* id) {
    if (id == nullptr) return kFailed;
    const uint32_t status = load(Block::ConnectorNames);
    if (status != 0) return status;
    const uint8_t* table = held(Block::ConnectorNames);
    if (index >= entryCount(table)) return kFailed;
    *id = entry(table, index)[kEntryId];
    return 0;
}

uint32_t AdapterDataCbx::getConnectorName(uint8_t index, string** name) {
    if (name == nullptr) return kFailed;
    const uint32_t status = load(Block::ConnectorNames);
    if (status != 0) return status;
    const uint8_t* table = held(Block::ConnectorNames);
    if (index >= entryCount(table)) {
        *name = nullptr;
        return kFailed;
    }
    char text[kNameSize + 1] = {};
    const uint8_t* field = entry(table, index) + kEntryName;
    std::memcpy(text, field, kNameSize);
    *name = vxNew<string>(text);
    return 0;
}
