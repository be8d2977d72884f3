#include "CpMgmt/CmdPro/AdapterSettings/MuxModeCp.h"

#include <vector>

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/ConnectorAndLinkMessages.h"
#include "parsers/AdapterSettings/MuxModeParser.h"
#include "raid/Adapter.h"

namespace {

// What the get command shows for a mode byte without a name.
constexpr char kUnnamedMode[] = "Unknown";

struct ModeWord {
    uint16_t token;
    uint8_t mode;  // as the controller keeps it
    const char* name;
};
constexpr ModeWord kModes[] = {
    {TOKEN_MUXINTERNAL, 1, "Internal"},
    {TOKEN_MUXEXTERNAL, 2, "External"},
    {TOKEN_MUXAUTO, 3, "Auto"},
};

// The mode a mode word asks for; 0, which no connector takes, for none.
uint8_t modeOf(uint16_t token) {
    for (const ModeWord& m : kModes)
        if (m.token == token) return m.mode;
    return 0;
}

// The connectors the record names, in its order; every connector of the
// adapter when it asks for all.
std::vector<uint8_t> chosenConnectors(const MuxModeParsedObject& record, uint8_t count) {
    std::vector<uint8_t> out;
    if (record.getConnector(0) == MuxModeParser::kAllConnectors) {
        for (uint8_t c = 0; c < count; ++c) out.push_back(c);
        return out;
    }
    for (uint8_t i = 0; i < record.getConnectorCount(); ++i) out.push_back(record.getConnector(i));
    return out;
}

uint32_t showModes(Adapter* adapter, int number, const std::vector<uint8_t>& connectors) {
    for (uint8_t c : connectors) {
        uint8_t mode = 0;
        const uint32_t status = adapter->getConnectorMode(&mode, c);
        if (status != 0) {
            printMessage(msg::kConnectorModeGetFailed, number);
            return status;
        }
        const char* name = MuxModeCp::getModeName(mode);
        printMessage(msg::kConnectorMode, number, static_cast<int>(c), name != nullptr ? name : kUnnamedMode);
    }
    return 0;
}

// Every connector is changed in the adapter's copy of the block first; the
// block is written once, and not at all when a connector refuses.
uint32_t setModes(Adapter* adapter, int number, uint8_t mode, const std::vector<uint8_t>& connectors) {
    uint32_t status = adapter->loadConnectorModes();
    if (status != 0) {
        printMessage(msg::kConnectorOperationFailed, number);
        return status;
    }
    for (uint8_t c : connectors) {
        status = adapter->setConnectorMode(mode, c);
        if (status != 0) {
            printMessage(msg::kConnectorModeSetFailed, number);
            return status;
        }
    }
    status = adapter->commitConnectorModes();
    if (status != 0) {
        printMessage(msg::kConnectorOperationFailed, number);
        return status;
    }
    printMessage(msg::kConnectorModeSet, number);
    printMessage(msg::kRebootNeeded);
    return 0;
}

}  // namespace

const char* MuxModeCp::getModeName(uint32_t mode) {
    for (const ModeWord& m : kModes)
        if (m.mode == mode) return m.name;
    return nullptr;
}

uint32_t MuxModeCp::run(const CpContext& cp, MuxModeParsedObject& mux) {
    const int number = cp.adapterNumber;
    Adapter* adapter = cp.adapter;
    uint8_t count = 0;
    const uint32_t status = adapter->getConnectorCount(&count);
    if (status != 0) {
        printMessage(msg::kConnectorOperationFailed, number);
        return status;
    }
    if (count == 0) {
        printMessage(msg::kNoConnector, number);
        return kFailed;
    }
    printMessage(msg::kConnectorCount, number, static_cast<int>(count));
    const std::vector<uint8_t> connectors = chosenConnectors(mux, count);
    if (mux.getCommandId() == TOKEN_MUXGETMODE) return showModes(adapter, number, connectors);
    return setModes(adapter, number, modeOf(mux.getMode()), connectors);
}
