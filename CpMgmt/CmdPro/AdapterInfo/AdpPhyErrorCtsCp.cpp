/*
 * Prints four link error counters for the PHYs of one adapter, read through the RAID model. run()
 * refreshes the model before it fetches the adapter, asks once which form of the counter query to
 * use, and then walks the PHYs by index. A failed PHY query ends the walk with its status; what
 * was printed before it stays.
 */
#include "CpMgmt/CmdPro/AdapterInfo/AdpPhyErrorCtsCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/PhyInfoMessages.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

// The counter block and the four words printed from it, with their rows.
constexpr uint32_t kCounterWords = 7;
struct CounterLine {
    uint32_t word;
    uint32_t message;
};
constexpr CounterLine kCounterLines[] = {
    {3, msg::kPhyInvalidDwords},
    {4, msg::kPhyDisparityErrors},
    {5, msg::kPhyDwordSyncLosses},
    {6, msg::kPhyResetProblems},
};

}  // namespace

uint32_t AdpPhyErrorCtsCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    const int number = cp.adapterNumber;
    if (cp.manager->refresh() != 0) {
        printMessage(msg::kRmInitFailed, number);
        return kFailed;
    }
    Adapter* adapter = nullptr;
    if (cp.manager->getAdapter(&adapter) != 0 || adapter == nullptr) {
        printMessage(msg::kAdapterUnreachable, number);
        return kFailed;
    }
    uint8_t extended = 0;
    adapter->getPhyErrorCountersExtSupported(&extended);  // unknown: the base form
    uint32_t count = 0;
    uint32_t status = adapter->getPhyCount(&count);
    if (status != 0) {
        printMessage(msg::kPhyErrorCountersFailed, number);
        return status;
    }
    printMessage(msg::kAdapterHeader, number);
    printMessage(msg::kUnderline);
    for (uint32_t phy = 0; phy < count; ++phy) {
        uint8_t disabled = 0;
        status = adapter->getPhyDisabled(static_cast<int32_t>(phy), &disabled);
        if (status != 0) {
            printMessage(msg::kPhyErrorCountersFailed, number);
            return status;
        }
        // The first disabled PHY ends the listing with success: if PHY 2 of 8 is disabled, 0 and 1
        // are printed and 3 to 7 are not queried.
        if (disabled != 0) {
            printMessage(msg::kPhyDisabled, static_cast<int>(phy));
            return 0;
        }
        // Zeroed for each PHY, so no count carries over from the one before. Both query forms get
        // this same block, and the rows print its words 3 to 6.
        uint32_t counters[kCounterWords] = {};
        status = extended != 0 ? adapter->getPhyErrorCountersExt(phy, counters)
                               : adapter->getPhyErrorCounters(phy, counters);
        if (status != 0) {
            printMessage(msg::kPhyErrorCountersFailed, number);
            return status;
        }
        printMessage(msg::kPhyErrorsHeading, static_cast<int>(phy));
        for (const CounterLine& line : kCounterLines)
            printMessage(line.message, static_cast<int>(counters[line.word]));
        printMessage(msg::kNewLine);
    }
    return 0;
}
