#include "CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"
#include "parsers/PhysicalDrive/PdInfoParser.h"
#include "raid/PhysicalDevice.h"

CommandProcessor* PdInfoCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdInfoCp>() : nullptr;
}

ArrayList<unsigned short>* PdInfoCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDINFO);
    return ids;
}

void PdInfoCp::printDriveBlock(PhysicalDevice* pd) {
    printMessage(msg::kLiteral, pd->toString().c_str());
    printMessage(msg::kLiteral, pd->getSizeStateText().c_str());
    printMessage(msg::kLiteral, pd->getSecurityText().c_str());
}

uint32_t PdInfoCp::execute(CpController* cpController, ParsedObject* record) {
    auto* request = dynamic_cast<PdInfoParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(record != nullptr ? record->getAdapterNumber() : 0),
                     "PdInfoParsedObject *");
        return kFailed;
    }
    const uint8_t adapter = request->getAdapterNumber();
    RaidManager* manager = raidManagerOf(cpController, adapter);
    if (manager == nullptr) return kFailed;
    return forEachDrive(cpController, manager, adapter, request->getPdList(), OnMissing::Next,
                        [](PhysicalDevice* pd, uint16_t, uint8_t) -> uint32_t {
                            printDriveBlock(pd);
                            return 0;
                        });
}
