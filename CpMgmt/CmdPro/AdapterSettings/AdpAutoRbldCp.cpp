/*
 * Shows or changes whether the controller rebuilds automatically. The adapter keeps the setting
 * inverted, as a disabled flag, so run turns the option word into that flag and stateText turns it
 * back into words. A change takes three steps in order, set, load and commit, and the first one
 * that fails ends it with kFailed.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpAutoRbldCp.h"

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterControlMessages.h"
#include "raid/Adapter.h"

namespace {

const char* stateText(bool disabled) { return disabled ? "Disabled" : "Enabled"; }

}  // namespace

uint32_t AdpAutoRbldCp::run(const CpContext& cp, AdpAutoRbldParsedObject& request) {
    const int adapter = cp.adapterNumber;
    Adapter* adp = cp.adapter;
    const uint16_t option = request.getOption();
    if (option == TOKEN_DISPLAY) {
        uint8_t disabled = 0;
        if (adp->getAutoRebuildDisabled(&disabled) != 0) {
            printMessage(msg::kGetDataFailed, adapter);
            return kFailed;
        }
        printMessage(msg::kAutoRebuildState, adapter, stateText(disabled != 0));
        return 0;
    }
    if (option != TOKEN_ENABLE && option != TOKEN_DISABLE) {
        printMessage(msg::kInvalidOption);
        return kFailed;
    }
    // TOKEN_DISABLE gives 1 and TOKEN_ENABLE gives 0, so the test below must stay on the disabling
    // word.
    uint8_t disabled = option == TOKEN_DISABLE ? 1 : 0;
    // A block that cannot be read is not written: nothing would say what
    // the other settings are.
    if (adp->setAutoRebuildDisabled(&disabled) != 0 || adp->loadProperties() != 0 ||
        adp->commitProperties() != 0) {
        printMessage(msg::kSetDataFailed, adapter);
        return kFailed;
    }
    printMessage(msg::kAutoRebuildState, adapter, stateText(disabled != 0));
    return 0;
}
