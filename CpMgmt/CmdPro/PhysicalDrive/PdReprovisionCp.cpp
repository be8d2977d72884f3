/*
 * Makes drives usable again by one of two destructive routes, chosen for each drive:
 * reprovisioning where the drive allows it, otherwise an instant secure erase for a locked foreign
 * drive on an adapter with security support. Both routes demand the force option and share the
 * same success and failure messages. A drive that qualifies for neither is reported and passed
 * over, and that refusal is remembered so that the command does not end as a success.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdReprovisionCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "cli/TokenCodes.h"
#include "core/VxMessage.h"
#include "core/messages/CfgClearDeleteMessages.h"
#include "core/messages/SecurityMessages.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"

// Refuses one command id outright with a deprecation message; records with another id go on to
// run().
uint32_t PdReprovisionCp::precheck(const CpContext&, PdReprovisionParsedObject& record) {
    if (record.getCommandId() != TOKEN_PDREPROVISION) return 0;
    printMessage(msg::kReprovisionDeprecated);
    return kFailed;
}

uint32_t PdReprovisionCp::run(const CpContext& cp, PdReprovisionParsedObject& record) {
    const int adapterNumber = cp.adapterNumber;
    const bool forced = record.getForce() == 1;
    Adapter* adapter = cp.adapter;
    // Needed because a refused drive returns 0 to the walk, which would otherwise lose the
    // refusal.
    uint32_t firstRefusal = 0;
    const uint32_t result =
        pdframe::forEachDrive(*this, cp, record.getPdList(), pdframe::OnMissing::Stop,
                              [&](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
                                  // A property that cannot be read counts as not set.
                                  uint8_t reprovisionAllowed = 0;
                                  if (pd->getReprovisionAllowed(&reprovisionAllowed) != 0)
                                      reprovisionAllowed = 0;
                                  uint32_t status = kFailed;
                                  // Reprovisioning takes precedence: the security properties are
                                  // not even read for a drive that allows it.
                                  if (reprovisionAllowed == 1) {
                                      if (!forced) {
                                          printMessage(msg::kUseForceAdvice);
                                          return kFailed;
                                      }
                                      status = pd->reprovision();
                                  } else {
                                      uint8_t foreign = 0, supported = 0, locked = 0;
                                      if (pd->getSecurityForeign(&foreign) != 0) foreign = 0;
                                      if (adapter->getSecuritySupported(&supported) != 0) supported = 0;
                                      if (pd->getLocked(&locked) != 0) locked = 0;
                                      // All three must be 1: a foreign drive on a supporting
                                      // adapter that is not locked is refused. As a failed reading
                                      // counts as 0, it leads to a refusal and not to an erase.
                                      if (foreign != 1 || supported != 1 || locked != 1) {
                                          printMessage(msg::kPdEraseNotAllowed, adapterNumber,
                                                       formatEnclosureId(enclosure), static_cast<int>(slot));
                                          if (firstRefusal == 0) firstRefusal = kFailed;
                                          return 0;
                                      }
                                      // Force is asked for only after the drive has qualified, so
                                      // an unsuitable drive gets the refusal and not the advice to
                                      // use force. Unlike a refusal, missing force is returned to
                                      // the walk as a failure.
                                      if (!forced) {
                                          printMessage(msg::kUseForceAdvice);
                                          return kFailed;
                                      }
                                      status = pd->instantSecureErase();
                                  }
                                  // Both routes meet here; the device's own status is replaced by
                                  // kFailed.
                                  if (status != 0) {
                                      printMessage(msg::kPdEraseFailed, adapterNumber,
                                                   formatEnclosureId(enclosure), static_cast<int>(slot));
                                      return kFailed;
                                  }
                                  printMessage(msg::kPdEraseDone, adapterNumber, formatEnclosureId(enclosure),
                                               static_cast<int>(slot));
                                  return 0;
                              });
    // A remembered refusal wins even if the walk succeeded: one drive refused and the next erased
    // still gives kFailed.
    return firstRefusal != 0 ? firstRefusal : result;
}
