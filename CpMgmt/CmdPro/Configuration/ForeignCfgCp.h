// Command processor of the foreign configurations (-CfgForeign): hands a
// security key or pass phrase for drives locked with a foreign key to the
// controller, then counts, lists, previews (as after an import), imports or
// clears the foreign configurations, all of them or the one whose index is
// given. The listing and the checks before an import walk a configuration
// disk group by disk group (ForeignCfgListing.cpp).
//
// Results: 0, kFailed, or the status of a model operation. When several
// configurations are imported or cleared, the first failure is the result:
// a later success does not hide it.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/Configuration/ForeignCfgParser.h"

class CpController;
class RmCfg;

class ForeignCfgCp : public FramedCp<ForeignCfgCp, ForeignCfgParsedObject> {
public:
    // The processor looks up the manager and the adapter itself: its
    // messages differ from the frame's.
    static constexpr CpStartup kStartup = {"ForeignCfgParsedObject *", AdapterFrom::Record,
                                           CpNeeds::Controller, false};

    uint32_t run(const CpContext& cp, ForeignCfgParsedObject& record);

    // Prints the configuration; with previewChecks, also the warnings of
    // what would keep it from being imported. 0, kFailed or the status of
    // the failed model read.
    static uint32_t displayForeignConfig(RmCfg* cfg, CpController* cpController, bool previewChecks);
    // The checks before an import, printing only their warnings. noPiDrive
    // starts at 1 and is kept between calls: while it is 1 the count and
    // absent-drive checks are made; it drops to 0 at the first virtual
    // drive with protection information, which ends the walk. 0 when the
    // import may be attempted.
    static uint32_t checkForeignConfig(RmCfg* cfg, CpController* cpController, uint8_t* noPiDrive);
};
