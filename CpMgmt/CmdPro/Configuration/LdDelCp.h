// Command processor of the deletion of virtual drives: -CfgLdDel deletes
// ordinary virtual drives, -CfgQuickstackDel SSD cache volumes, each drive
// of the -L list in the order given, or with -LALL every drive of the
// configuration in ascending number. Before each deletion a drive with
// snapshots is refused (the others still go), each command keeps to its own
// kind of drive, and an ordinary drive that an SSD cache serves needs
// -Force.
//
// Results: 0; kFailed when a drive was refused for its snapshots or a rule
// stopped the command; the firmware status of a failed deletion.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/Configuration/LdDelParser.h"

class VirtualDisk;

class LdDelCp : public FramedCp<LdDelCp, LdDelParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdDelParsedObject *", AdapterFrom::Record, CpNeeds::Manager,
                                           true};

    uint32_t run(const CpContext& cp, LdDelParsedObject& record);
};
