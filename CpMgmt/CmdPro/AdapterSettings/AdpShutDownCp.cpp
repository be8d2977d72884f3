/*
 * Sends the adapter one shutdown request, prints success or failure with the adapter number, and
 * returns the adapter's status unchanged, 0 counting as success.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpShutDownCp.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterControlMessages.h"
#include "raid/Adapter.h"

namespace {

constexpr uint8_t kShutDown = 1;

}  // namespace

uint32_t AdpShutDownCp::run(const CpContext& cp, AdpShutDownParsedObject& /*request*/) {
    const uint32_t status = cp.adapter->shutdown(kShutDown);
    printMessage(status == 0 ? msg::kShutDownDone : msg::kShutDownFailed, cp.adapterNumber);
    return status;
}
