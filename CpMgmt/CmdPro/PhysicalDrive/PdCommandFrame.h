// What the drive-command processors share beyond the frame they run in: the
// walk over the named drives that resolves an enclosure given as "?", finds
// each drive and reports one that is not there; and the plain state change
// built on it.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/CpFrame.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/ArrayList.h"
#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"

class PdOffLineParsedObject;
class PhysicalDevice;
class RaidManager;

namespace pdframe {

// What a drive that is not found does to the walk.
enum class OnMissing : uint8_t { Stop, Next };

// The RAID manager of the frame's controller, for the processors that need
// it only on some paths; null after msg::kNoRaidManager with the frame's adapter.
RaidManager* managerOf(const CpContext& cp);
// The drive at enclosure:slot, or null.
PhysicalDevice* findDrive(RaidManager* manager, uint16_t enclosure, uint8_t slot);

// For each drive of `drives` in order (entries with getEnclId and getSlot),
// with the manager of `cp`: the enclosure resolved through `processor` (a
// nonzero value ends the walk with it), the drive looked up (a drive not
// found prints msg::kPdNotFound and stops the walk with kFailed, or goes on with the
// next), then act(drive, enclosure, slot): nonzero ends the walk with that
// result. 0 when every drive was handled.
template <class Entry, class Act>
uint32_t forEachDrive(CommandProcessor& processor, const CpContext& cp, ArrayList<Entry*>* drives,
                      OnMissing onMissing, Act act);

// The plain state commands: each named drive is set to `fwState` in turn,
// `changedMessage` (or msg::kPdStateChangeFailed) naming it; a missing drive or a failed
// change ends the walk.
uint32_t setStateOfEach(CommandProcessor& processor, const CpContext& cp, PdOffLineParsedObject& request,
                        uint8_t fwState, uint32_t changedMessage);

template <class Entry, class Act>
uint32_t forEachDrive(CommandProcessor& processor, const CpContext& cp, ArrayList<Entry*>* drives,
                      OnMissing onMissing, Act act) {
    if (drives == nullptr) return 0;
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        uint16_t enclosure = drives->get(i)->getEnclId();
        const uint8_t slot = drives->get(i)->getSlot();
        const uint32_t resolved = processor.resolveEnclosureId(cp.cpController, &enclosure);
        if (resolved != 0) return resolved;
        PhysicalDevice* pd = findDrive(cp.manager, enclosure, slot);
        if (pd == nullptr) {
            printMessage(msg::kPdNotFound, cp.adapterNumber, formatEnclosureId(enclosure),
                         static_cast<int>(slot));
            if (onMissing == OnMissing::Stop) return kFailed;
            continue;
        }
        const uint32_t result = act(pd, enclosure, slot);
        if (result != 0) return result;
    }
    return 0;
}

}  // namespace pdframe
