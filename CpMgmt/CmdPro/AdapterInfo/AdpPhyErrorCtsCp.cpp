#include "CpMgmt/CmdPro/AdapterInfo/AdpPhyErrorCtsCp.h"

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint32_t kMsgCountersFailed = 0x36035;
constexpr uint32_t kMsgPhyNumber = 0x36034;
constexpr uint32_t kMsgPhyDisabled = 0x36040;

// The counter block and the four words printed from it, with their rows.
constexpr uint32_t kCounterWords = 7;
struct CounterLine {
    uint32_t word;
    uint32_t message;
};
constexpr CounterLine kCounterLines[] = {
    {3, 0x36030},  // invalid dwords
    {4, 0x36031},  // running disparity errors
    {5, 0x36032},  // loss of dword synchronization
    {6, 0x36033},  // PHY reset problems
};

}  // namespace

CommandProcessor* AdpPhyErrorCtsCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<AdpPhyErrorCtsCp>() : nullptr;
}

ArrayList<unsigned short>* AdpPhyErrorCtsCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PHYERRORCOUNTERS);
    return ids;
}

uint32_t AdpPhyErrorCtsCp::execute(CpController* cpController, ParsedObject*) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int number = controller->getControllerId()->getAdapterNumber();
    RaidManager* manager = RaidManager::getInstance(controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, number);
        return kFailed;
    }
    if (manager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, number);
        return kFailed;
    }
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, number);
        return kFailed;
    }
    uint8_t extended = 0;
    adapter->getPhyErrorCountersExtSupported(&extended);  // unknown: the base form
    uint32_t count = 0;
    uint32_t status = adapter->getPhyCount(&count);
    if (status != 0) {
        printMessage(kMsgCountersFailed, number);
        return status;
    }
    printMessage(msg::kAdapterHeader, number);
    printMessage(msg::kUnderline);
    for (uint32_t phy = 0; phy < count; ++phy) {
        uint8_t disabled = 0;
        status = adapter->getPhyDisabled(static_cast<int32_t>(phy), &disabled);
        if (status != 0) {
            printMessage(kMsgCountersFailed, number);
            return status;
        }
        if (disabled != 0) {
            printMessage(kMsgPhyDisabled, static_cast<int>(phy));
            return 0;
        }
        uint32_t counters[kCounterWords] = {};
        status = extended != 0 ? adapter->getPhyErrorCountersExt(phy, counters)
                               : adapter->getPhyErrorCounters(phy, counters);
        if (status != 0) {
            printMessage(kMsgCountersFailed, number);
            return status;
        }
        printMessage(kMsgPhyNumber, static_cast<int>(phy));
        for (const CounterLine& line : kCounterLines)
            printMessage(line.message, static_cast<int>(counters[line.word]));
        printMessage(msg::kNewLine);
    }
    return 0;
}
