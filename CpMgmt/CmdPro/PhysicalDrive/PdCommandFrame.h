// What the drive-command processors share: the RAID manager of the record's
// controller, and the walk over the named drives that resolves an enclosure
// given as "?", finds each drive and reports one that is not there.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "CpMgmt/CpTextUtils.h"
#include "core/ArrayList.h"
#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"

class PhysicalDevice;
class RaidManager;

class PdCommandFrame : public CommandProcessor {
protected:
    // What a drive that is not found does to the walk.
    enum class OnMissing : uint8_t { Stop, Next };

    // The RAID manager of the controller, or null after message 0x30021 with
    // `adapter`.
    static RaidManager* raidManagerOf(CpController* cpController, uint8_t adapter);
    // The drive at enclosure:slot, or null.
    static PhysicalDevice* findDrive(RaidManager* manager, uint16_t enclosure, uint8_t slot);

    // For each drive of `drives` in order (entries with getEnclId and
    // getSlot): the enclosure resolved (a nonzero value ends the walk with
    // it), the drive looked up (a drive not found prints 0x33005 and stops
    // the walk with kFailed, or goes on with the next), then
    // act(drive, enclosure, slot): nonzero ends the walk with that result.
    // 0 when every drive was handled.
    template <class Entry, class Act>
    uint32_t forEachDrive(CpController* cpController, RaidManager* manager, uint8_t adapter,
                          ArrayList<Entry*>* drives, OnMissing onMissing, Act act);

    // The plain state commands on a PdOffLineParsedObject: each named drive
    // is set to `fwState` in turn, `changedMessage` (or 0x33402) naming it;
    // a missing drive or a failed change ends the walk.
    uint32_t setStateOfEach(CpController* cpController, ParsedObject* record, uint8_t fwState,
                            uint32_t changedMessage);
};

template <class Entry, class Act>
uint32_t PdCommandFrame::forEachDrive(CpController* cpController, RaidManager* manager, uint8_t adapter,
                                      ArrayList<Entry*>* drives, OnMissing onMissing, Act act) {
    if (drives == nullptr) return 0;
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        uint16_t enclosure = drives->get(i)->getEnclId();
        const uint8_t slot = drives->get(i)->getSlot();
        const uint32_t resolved = resolveEnclosureId(cpController, &enclosure);
        if (resolved != 0) return resolved;
        PhysicalDevice* pd = findDrive(manager, enclosure, slot);
        if (pd == nullptr) {
            printMessage(msg::kPdNotFound, static_cast<int>(adapter), formatEnclosureId(enclosure),
                         static_cast<int>(slot));
            if (onMissing == OnMissing::Stop) return kFailed;
            continue;
        }
        const uint32_t result = act(pd, enclosure, slot);
        if (result != 0) return result;
    }
    return 0;
}
