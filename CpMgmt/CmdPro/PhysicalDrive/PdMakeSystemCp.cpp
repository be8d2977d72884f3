#include "CpMgmt/CmdPro/PhysicalDrive/PdMakeSystemCp.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

constexpr uint32_t kMsgChanged = 0x33606;
constexpr uint8_t kFwState = 64;

}  // namespace

CommandProcessor* PdMakeSystemCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdMakeSystemCp>() : nullptr;
}

ArrayList<unsigned short>* PdMakeSystemCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDMAKESYSTEM);
    return ids;
}

uint32_t PdMakeSystemCp::execute(CpController* cpController, ParsedObject* record) {
    return setStateOfEach(cpController, record, kFwState, kMsgChanged);
}
