/*
 * Hands the record's drives to the shared state walk with firmware state 64 and the JBOD success
 * message.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdMakeSystemCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "core/messages/PdMessages.h"

namespace {

constexpr uint8_t kFwState = 64;

}  // namespace

uint32_t PdMakeSystemCp::run(const CpContext& cp, PdOffLineParsedObject& record) {
    return pdframe::setStateOfEach(*this, cp, record, kFwState, msg::kPdJbod);
}
