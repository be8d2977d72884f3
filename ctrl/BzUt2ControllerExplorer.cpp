/*
 * Asks the storage library for its controllers and turns the answer into a list of BzUt2CtrlId
 * objects, which the caller owns along with the list. The request goes through the provider's
 * sendPacket, with a stack buffer for the answer. A null result covers an empty answer as well as
 * a failure.
 */
#include "ctrl/BzUt2ControllerExplorer.h"

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "ctrl/BzUt2CtrlId.h"
#include "ctrl/BzUt2DataProvider.h"

namespace {
constexpr uint8_t kListCapacity = 16;
}  // namespace

BzUt2ControllerExplorer* BzUt2ControllerExplorer::getInstance() {
    static BzUt2ControllerExplorer explorer;
    return &explorer;
}

ArrayList<ControllerId*>* BzUt2ControllerExplorer::explore(ArrayList<VxVendorDeviceId*>*) {
    BzUt2DataProvider* provider = BzUt2DataProvider::getInstance();
    if (provider == nullptr) return nullptr;
    uint8_t answer[BzUt2DataProvider::kAnswerSize] = {};
    BzUt2Packet packet;
    packet.commandType = kBzUt2TypeGeneral;
    packet.command = kBzUt2CmdListControllers;
    packet.dataSize = sizeof answer;
    packet.data = answer;
    if (provider->sendPacket(&packet) != 0) {
        printMessage(msg::kInternalError);
        return nullptr;
    }
    uint16_t count = getLe16(answer);
    if (count == 0) return nullptr;
    // The answer holds 16 ids at most: 4 + 4 * 16 = 68 bytes, exactly kAnswerSize.
    if (count > kListCapacity) count = kListCapacity;
    uint32_t ids[kListCapacity];
    for (size_t i = 0; i < kListCapacity; ++i) ids[i] = getLe32(answer + 4 + 4 * i);
    // The first id becomes the provider's fallback for controller commands sent without a library
    // id.
    provider->setControllerId(ids[0]);
    auto* result = vxNew<ArrayList<ControllerId*>>(static_cast<uint8_t>(count));
    if (result == nullptr) return nullptr;
    for (uint16_t i = 0; i < count; ++i) {
        BzUt2CtrlId* id = vxNew<BzUt2CtrlId>(ids[i]);
        // An id that was not added is not in the list, so it is deleted separately from the
        // earlier ones.
        if (id == nullptr || !result->add(id)) {
            delete id;
            for (uint8_t k = 0; k < result->getCount(); ++k) delete result->get(k);
            delete result;
            return nullptr;
        }
    }
    return result;
}
