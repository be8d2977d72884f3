/*
 * Carries out the make-system command by setting a new state on each listed drive. execute checks
 * the record's type, gets the manager through raidManagerOf, and hands the drive list to
 * forEachDrive with a callback that does the work for one drive.
 */
#include "CpMgmt/CmdPro/PdMakeSystemCp.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"
#include "parsers/PdOffLnParser.h"
#include "raid/PhysicalDevice.h"

namespace {

constexpr uint32_t kMsgChanged = 0x33606;
constexpr uint32_t kMsgStateChangeFailed = 0x33402;
constexpr uint8_t kFwState = 64;

}  // namespace

CommandProcessor* PdMakeSystemCp::createInstance(uint16_t variant) {
    // A variant that is not served gets null, as does a failed allocation.
    return servesVariant(variant) ? vxNew<PdMakeSystemCp>() : nullptr;
}

ArrayList<unsigned short>* PdMakeSystemCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDMAKESYSTEM);
    return ids;
}

uint32_t PdMakeSystemCp::execute(CpController* cpController, ParsedObject* record) {
    // The cast also gives null for a null record, so one test covers both; the message then shows
    // adapter 0.
    auto* request = dynamic_cast<PdOffLineParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(record != nullptr ? record->getAdapterNumber() : 0),
                     "PdOffLineParsedObject *");
        return kFailed;
    }
    const uint8_t adapter = request->getAdapterNumber();
    RaidManager* manager = raidManagerOf(cpController, adapter);
    if (manager == nullptr) return kFailed;
    return forEachDrive(cpController, manager, adapter, request->getPdList(), OnMissing::Stop,
                        [adapter](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
                            // The outcome is printed per drive, and the status goes back to
                            // forEachDrive.
                            const uint32_t status = pd->setState(kFwState);
                            printMessage(status == 0 ? kMsgChanged : kMsgStateChangeFailed,
                                         static_cast<int>(adapter), formatEnclosureId(enclosure),
                                         static_cast<int>(slot));
                            return status;
                        });
}
