/*
 * Gates an online restart on what the firmware reports. The controller information is read into
 * the member block, one bit of its second operations word is tested, and the adapter object is
 * asked to restart when that bit is set.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpRestartCp.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"

namespace {

// Of the second adapter operations word: the controller restarts online.
constexpr unsigned kOnlineRestartBit = 16;
constexpr uint8_t kRestart = 1;

}  // namespace

uint32_t AdpRestartCp::run(const CpContext& cp, AdpRestartParsedObject& /*record*/) {
    DcmdCbxDpParams params(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    const uint32_t status = cp.controller->execute(&params);
    if (status != 0) {
        // Cleared so that no partly filled block stays in the member after a failed read.
        std::memset(info, 0, sizeof info);
        printMessage(msg::kOperationFailed, cp.adapterNumber, "AdpAll information");
        return status;
    }
    // The word is little-endian in the block: 0x00010000 shifted right by 16 leaves 1 and passes,
    // while 0x0000FFFF leaves 0 and is refused.
    if (((getLe32(info + cbxctrlinfo::kAdapterOperations2) >> kOnlineRestartBit) & 1u) == 0) {
        printMessage(msg::kLiteral, "Adapter Restart is not supported\n");
        return kFailed;
    }
    return cp.adapter->restart(kRestart);
}
