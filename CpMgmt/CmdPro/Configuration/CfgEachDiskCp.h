// Command processor of -CfgEachDskRaid0: every unconfigured-good drive of the
// adapter becomes a single-drive RAID-0 virtual drive of its own, one after
// the other, each with the policy options of the command line. After each
// drive that was configured the RAID manager is refreshed and the walk
// starts again on the new list of unconfigured drives, so a drive that
// failed earlier is tried (and reported) again.
//
// Results: 0, kFailed, 11 or 12 (LdAddCp's codes); when a drive's creation
// failed, the first such failure (a spare or a bad drive passed over later
// does not turn it into a success); otherwise the status of the list or of
// the check that ended the walk.
#pragma once

#include <cstdint>

#include "CpMgmt/ConfigurationCp.h"

class CfgAddParsedObject;
class PhysicalDevice;

class CfgEachDiskCp : public ConfigurationCp {
public:
    CfgEachDiskCp();
    ~CfgEachDiskCp() override;

    // Its own start-up: a refresh that fails ends the command quietly.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Creates the RAID-0 virtual drive on the one drive; 0, or the reason
    // it was not made (kOsUpdateFailed: made, but not known to the
    // operating system).
    uint32_t configureDrive(CpController* cpController, CfgAddParsedObject* record, RaidManager* manager,
                            PhysicalDevice* pd);
    // Spins the drive up when it is not active; 0 when it was active.
    uint32_t spinUpDrive(PhysicalDevice* pd);
    // The SSD-cache association of the new drive, as -CfgLdAdd makes it.
    uint32_t assignVdToCachePool(CpController* cpController, uint8_t vdNumber, CfgAddParsedObject* record,
                                 RaidManager* manager);

private:
    // How a pass over the unconfigured drives ended: at the end of the list,
    // on a drive that was configured (the walk starts again on a fresh
    // list), or with the command (no summary line).
    enum class WalkEnd : uint8_t { Done, Configured, Abort };

    // One pass from the first drive; its result is that of the last drive
    // it took (0 for one passed over). The first creation that fails, over
    // every pass, is kept in *firstFailure.
    uint32_t walk(CpController* cpController, CfgAddParsedObject* record, ArrayList<PhysicalDevice*>* drives,
                  uint8_t* count, uint32_t* firstFailure, WalkEnd* end);
};
