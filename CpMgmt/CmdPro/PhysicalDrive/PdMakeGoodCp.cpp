/*
 * Sets the named drives, one after another, to the unconfigured good state through the shared
 * drive walk. The walk finds each drive and calls the lambda, whose nonzero status stands for a
 * failed drive. The JBOD check has to stay ahead of setState, since after the change there is
 * nothing left to protect.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdMakeGoodCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "core/messages/PdMessages.h"
#include "raid/PhysicalDevice.h"

namespace {

constexpr uint8_t kFwStateUnconfiguredGood = 0;
constexpr uint16_t kFwStateJbod = 64;
// The firmware's answer when no more drives may leave JBOD.
constexpr uint32_t kJbodConversionsUsedUp = 95;

}  // namespace

uint32_t PdMakeGoodCp::run(const CpContext& cp, PdOffLineParsedObject& record) {
    const int adapter = cp.adapterNumber;
    const bool forced = record.getForce() == 1;
    return pdframe::forEachDrive(
        *this, cp, record.getPdList(), pdframe::OnMissing::Stop,
        [adapter, forced](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            // When the state cannot be read the change below fails on the same read.
            uint16_t state = 0;
            if (pd->getFwState(&state) == 0 && state == kFwStateJbod && !forced) {
                printMessage(msg::kJbodNeedsForce);
                return kFailed;
            }
            const uint32_t status = pd->setState(kFwStateUnconfiguredGood);
            // This answer has a message of its own and returns here, so that the general failure
            // message is not printed as well.
            if (status == kJbodConversionsUsedUp) {
                printMessage(msg::kNoMoreJbodConversions);
                return status;
            }
            printMessage(status == 0 ? msg::kPdUnconfiguredGood : msg::kPdStateChangeFailed, adapter,
                         formatEnclosureId(enclosure), static_cast<int>(slot));
            return status;
        });
}
