// The controller's connector modes: a count and the modes of at most four
// connectors, read once, changed in the held copy and sent back whole. A
// connector whose mode is 0 has no mode to change, and no connector is given
// mode 0. The count comes from the firmware; a connector past the block's
// room is never read, whatever the count says.
#include <algorithm>

#include "core/Result.h"
#include "raid/AdapterDataCbx.h"

namespace {

constexpr uint32_t kCount = 0;
constexpr uint32_t kModes = 1;
constexpr uint32_t kMaxConnectors = 4;
constexpr uint32_t kBlockSize = 5;
static_assert(kModes + kMaxConnectors == kBlockSize);
constexpr uint8_t kNoMode = 0;

uint8_t connectorCount(const uint8_t* block) {
    return static_cast<uint8_t>(std::min<uint32_t>(block[kCount], kMaxConnectors));
}

}  // namespace

uint32_t AdapterDataCbx::loadConnectorModes() { return load(Block::ConnectorModes); }

uint32_t AdapterDataCbx::getConnectorCount(uint8_t* count) {
    if (count == nullptr) return kFailed;
    const uint32_t status = load(Block::ConnectorModes);
    if (status == 0) *count = connectorCount(held(Block::ConnectorModes));
    return status;
}

uint32_t AdapterDataCbx::getConnectorMode(uint8_t* mode, uint8_t connector) {
    if (mode == nullptr) return kFailed;
    uint8_t count = 0;
    const uint32_t status = getConnectorCount(&count);
    if (status != 0) return status;
    if (connector >= count) return kFailed;
    *mode = held(Block::ConnectorModes)[kModes + connector];
    return 0;
}

uint32_t AdapterDataCbx::setConnectorMode(uint8_t mode, uint8_t connector) {
    if (held(Block::ConnectorModes) == nullptr || loadForChange(Block::ConnectorModes) != 0) return kFailed;
    uint8_t* block = held(Block::ConnectorModes);
    if (connector >= connectorCount(block) || mode == kNoMode || block[kModes + connector] == kNoMode) {
        endChangeIfIdle();
        return kFailed;
    }
    block[kModes + connector] = mode;
    markChanged(Block::ConnectorModes);
    return 0;
}

uint32_t AdapterDataCbx::commitConnectorModes() {
    if (held(Block::ConnectorModes) == nullptr) return kFailed;
    return commit(Block::ConnectorModes);
}
