// Command processor of -CfgAllFreeDrv: takes every configurable drive of the
// adapter, keeps the largest back as hot spares when -HspCount asks for
// them, divides the rest into equal spans and creates one virtual drive of
// the requested level over all of them (LdAddCp's creation on fresh drives),
// retrying with one span fewer while that fails; then the drives kept back
// become hot spares.
//
// Results: 0, kFailed, LdAddCp's codes 11, 12 and 30, or the status of the
// last failed creation, of the drive list or of the last hot spare.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/Configuration/LdAddCp.h"

class CfgAutoParsedObject;

class LdAutoCp : public LdAddCp {
public:
    LdAutoCp();
    ~LdAutoCp() override;

    // Its own start-up: the command's log line comes before anything else.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Makes every listed drive a hot spare with the record's spare options:
    // dedicated to the arrays of newVd when the record asks for it, else
    // global. Prints nothing; the status of the last spare.
    uint32_t addHotSpares(CpController* cpController, ArrayList<PhysicalDevice*>* spares, VdId* newVd,
                          CfgAutoParsedObject* record);

private:
    // Replaces driveLists with `spans` lists of `perSpan` drives each, taken
    // from index usable - 1 of `drives` downwards; kFailed when memory ran out.
    uint32_t fillSpans(ArrayList<PhysicalDevice*>* drives, uint8_t usable, uint8_t spans);
    // The attempts with fewer and fewer spans; *created tells whether a
    // virtual drive was made (also when the result is not 0).
    uint32_t createWithRetries(CpController* cpController, CfgAutoParsedObject* record,
                               ArrayList<PhysicalDevice*>* drives, uint8_t usable, uint8_t spans,
                               VdId** newVd, bool* created);
};
