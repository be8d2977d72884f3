#include "CpMgmt/CmdPro/PhysicalDrive/PdMakeGoodCp.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"
#include "parsers/PhysicalDrive/PdOffLnParser.h"
#include "raid/PhysicalDevice.h"

namespace {

constexpr uint32_t kMsgChanged = 0x33404;
constexpr uint32_t kMsgStateChangeFailed = 0x33402;
constexpr uint32_t kMsgUseForce = 0x3360A;
constexpr uint32_t kMsgConversionsUsedUp = 0x37204;

constexpr uint8_t kFwStateUnconfiguredGood = 0;
constexpr uint16_t kFwStateJbod = 64;
// The firmware's answer when no more drives may leave JBOD.
constexpr uint32_t kJbodConversionsUsedUp = 95;

}  // namespace

CommandProcessor* PdMakeGoodCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdMakeGoodCp>() : nullptr;
}

ArrayList<unsigned short>* PdMakeGoodCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDMAKEGOOD);
    return ids;
}

uint32_t PdMakeGoodCp::execute(CpController* cpController, ParsedObject* record) {
    auto* request = dynamic_cast<PdOffLineParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(record != nullptr ? record->getAdapterNumber() : 0),
                     "PdOffLineParsedObject *");
        return kFailed;
    }
    const uint8_t adapter = request->getAdapterNumber();
    const bool forced = request->getForce() == 1;
    RaidManager* manager = raidManagerOf(cpController, adapter);
    if (manager == nullptr) return kFailed;
    return forEachDrive(cpController, manager, adapter, request->getPdList(), OnMissing::Stop,
                        [adapter, forced](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
                            // When the state cannot be read the change below fails on the same read.
                            uint16_t state = 0;
                            if (pd->getFwState(&state) == 0 && state == kFwStateJbod && !forced) {
                                printMessage(kMsgUseForce);
                                return kFailed;
                            }
                            const uint32_t status = pd->setState(kFwStateUnconfiguredGood);
                            if (status == kJbodConversionsUsedUp) {
                                printMessage(kMsgConversionsUsedUp);
                                return status;
                            }
                            printMessage(status == 0 ? kMsgChanged : kMsgStateChangeFailed,
                                         static_cast<int>(adapter), formatEnclosureId(enclosure),
                                         static_cast<int>(slot));
                            return status;
                        });
}
