/*
 * Asks the controller to downgrade and prints what follows: on success the steps for the user to
 * take, otherwise the failure. The status is returned unchanged in both cases.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpDowngradeCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "raid/Adapter.h"

uint32_t AdpDowngradeCp::run(const CpContext& cp, AdpDowngradeParsedObject& /*record*/) {
    const uint32_t status = cp.adapter->downgradeController();
    printMessage(msg::kLiteral, status == 0
                                    ? "Please shut down your system and ensure that the memory module is "
                                      "disconnected from the controller and reboot the system.\n"
                                    : "Failed to downgrade the controller.\n");
    return status;
}
