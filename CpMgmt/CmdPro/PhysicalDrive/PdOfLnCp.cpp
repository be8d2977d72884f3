#include "CpMgmt/CmdPro/PhysicalDrive/PdOfLnCp.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

constexpr uint32_t kMsgChanged = 0x33401;
constexpr uint8_t kFwState = 16;

}  // namespace

CommandProcessor* PdOfLnCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdOfLnCp>() : nullptr;
}

ArrayList<unsigned short>* PdOfLnCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDOFFLINE);
    return ids;
}

uint32_t PdOfLnCp::execute(CpController* cpController, ParsedObject* record) {
    return setStateOfEach(cpController, record, kFwState, kMsgChanged);
}
