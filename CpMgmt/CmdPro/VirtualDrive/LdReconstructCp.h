// Command processor of -LDRecon: starts the reconstruction of one virtual
// drive (a new RAID level, with drives added or removed), after checking
// what it can check itself (the drives exist, an added drive has the
// members' sector size and is not secured by accident, spun-down drives are
// spun up); whether the level and drive count are possible is the
// firmware's to say. Or it shows the reconstruction's progress, in one line
// or as the live display.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/VirtualDrive/VdProgressBlock.h"
#include "CpMgmt/CpFrame.h"
#include "core/ArrayList.h"
#include "parsers/VirtualDrive/LdReconstructParser.h"

class PhysicalDevice;
class VirtualDisk;

class LdReconstructCp : public FramedCp<LdReconstructCp, LdReconstructParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdRecnPoPtr", AdapterFrom::Controller, CpNeeds::Manager, false};

    // 0, kFailed or the firmware status of the step that failed.
    uint32_t run(const CpContext& cp, LdReconstructParsedObject& record);

private:
    uint32_t start(const CpContext& cp, LdReconstructParsedObject& record, VirtualDisk* vd);
    // Looks up the listed drives into `drives`; for drives to add, checks each
    // against the virtual drive. 0, or the failure (reported).
    uint32_t collectDrives(const CpContext& cp, LdReconstructParsedObject& record, VirtualDisk* vd,
                           ArrayList<PhysicalDevice*>* drives);
    uint32_t showProgress(VirtualDisk* vd, uint8_t ld);
    // The live display: the status of the last progress read.
    uint32_t displayProgress(const CpContext& cp, LdReconstructParsedObject& record);

    uint8_t progress_[vdprogress::kSize] = {};  // the last progress read
};
