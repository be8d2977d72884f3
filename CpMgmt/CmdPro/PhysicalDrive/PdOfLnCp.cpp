/*
 * Hands the record's drives to the shared state walk with firmware state 16 and the offline
 * success message.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdOfLnCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "core/messages/PdMessages.h"

namespace {

constexpr uint8_t kFwState = 16;

}  // namespace

uint32_t PdOfLnCp::run(const CpContext& cp, PdOffLineParsedObject& record) {
    return pdframe::setStateOfEach(*this, cp, record, kFwState, msg::kPdOffline);
}
