/*
 * Limits the link speed of one PHY. The speed code is checked against the known codes first, then
 * a 12 Gb/s request against a capability bit in the controller information, and after that the
 * command goes out through sendDcmd. An unknown code is thus refused before anything is sent to
 * the controller.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpPhySetLinkSpeedCp.h"

#include <algorithm>
#include <iterator>

#include "CpMgmt/CpController.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/ConnectorAndLinkMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"

namespace {

// The speed codes: no limit, 1.5, 3, 6 and 12 Gb/s.
constexpr uint8_t kSpeedCodes[] = {0, 1, 2, 4, 8};
// The one code that depends on the controller; the others are passed on without a capability test.
constexpr uint8_t kSpeed12G = 8;

constexpr uint32_t kMailboxBytes = 12;
constexpr uint32_t kMailboxPhy = 0;
constexpr uint32_t kMailboxSpeed = 1;

}  // namespace

uint32_t AdpPhySetLinkSpeedCp::run(const CpContext& cp, AdpPhySetLinkSpeedParsedObject& link) {
    Controller* controller = cp.controller;
    const int number = cp.adapterNumber;
    const uint8_t phy = link.getPhy();
    const uint8_t speed = link.getSpeed();
    if (std::find(std::begin(kSpeedCodes), std::end(kSpeedCodes), speed) == std::end(kSpeedCodes)) {
        printMessage(msg::kLiteral, "Phy-Link-Speed can have only 5 values(0,1,2,4 and 8).\n");
        return kFailed;
    }

    uint8_t info[cbxctrlinfo::kLength] = {};
    DcmdCbxDpParams read(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    uint32_t status = controller->execute(&read);
    if (status != 0) {
        printMessage(msg::kOperationFailed, number, "Controller information");
        return status;
    }
    // The information is read for every valid code, so a failed read stops the slower speeds too,
    // but its 12 Gb/s bit matters for code 8 alone.
    if (speed == kSpeed12G && ((info[cbxctrlinfo::kDeviceInterface] >> cbxctrlinfo::kSas12GBit) & 1) == 0) {
        printMessage(msg::kLiteral, " Requested Phy-Link-Speed is not supported on this controller\n");
        return kFailed;
    }
    // The PHY number is the firmware's to check.
    status = sendDcmd(kDcmdPhySetLinkSpeed, phy, speed, cp.cpController);
    if (status != 0) printMessage(msg::kPhyInfoGetFailed, number);
    return status;
}

uint32_t AdpPhySetLinkSpeedCp::sendDcmd(uint32_t opcode, uint8_t phy, uint8_t speed,
                                        CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    // Bytes that aren't set below stay 0. PHY 3 limited to 6 Gb/s gives byte 0 = 3 and byte 1 = 4.
    uint8_t mbox[kMailboxBytes] = {};
    mbox[kMailboxPhy] = phy;
    mbox[kMailboxSpeed] = speed;
    DcmdCbxDpParams params(opcode, mbox, nullptr, 0, 0, 0);
    return controller->execute(&params);
}
