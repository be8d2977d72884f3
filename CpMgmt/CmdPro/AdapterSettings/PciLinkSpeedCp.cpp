/*
 * Fetches the controller information once and settles the checks from that one buffer, so only a
 * speed that is allowed and differs from the current one leads to a second command. That command
 * carries the speed in its mailbox, with no data buffer.
 */
#include "CpMgmt/CmdPro/AdapterSettings/PciLinkSpeedCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "ctrl/CbxFrame.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint32_t kSpeedAboveHighest = 1;
constexpr uint32_t kMailboxBytes = 12;
constexpr uint32_t kMailboxSpeed = 0;

}  // namespace

uint32_t PciLinkSpeedCp::run(const CpContext& cp, PciLinkSpeedParsedObject& link) {
    Controller* controller = cp.controller;
    const uint8_t speed = link.getSpeed();

    uint8_t info[cbxctrlinfo::kLength] = {};
    DcmdCbxDpParams read(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    uint32_t status = controller->execute(&read);
    if (status != 0) return status;
    const uint8_t highest = info[cbxctrlinfo::kHostLinkSpeedMax];
    // Tested before the comparison below, which would otherwise report every nonzero speed as too
    // high when the controller gives no highest speed.
    if (highest == 0) return kFailed;
    if (speed > highest) return kSpeedAboveHighest;
    if (speed == info[cbxctrlinfo::kHostLinkSpeed]) return 0;

    uint8_t mbox[kMailboxBytes] = {};
    mbox[kMailboxSpeed] = speed;
    DcmdCbxDpParams set(kDcmdCtrlSetHostLinkSpeed, mbox, nullptr, 0, 0, 0);
    status = controller->execute(&set);
    if (status == cbxframe::kStatusRebootNeeded) printMessage(msg::kRebootNeeded);
    return status;
}
