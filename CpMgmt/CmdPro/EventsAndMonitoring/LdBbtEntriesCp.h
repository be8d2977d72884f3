// Command processor of the bad-block log of virtual drives (-GetBbtEntries):
// for each chosen virtual drive, or all of them, the counts of bad-block
// entries the controller corrected and of those it left uncorrected, as a
// small table.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "core/ArrayList.h"
#include "parsers/EventsAndMonitoring/LdBbtEntriesParser.h"

class VirtualDisk;

class LdBbtEntriesCp : public FramedCp<LdBbtEntriesCp, LdBbtEntriesParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdBbtEntriesParsedObject *...", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    // One drive's entry: the two counts, then bytes not read.
    static constexpr uint32_t kEntrySize = 32;
    static constexpr uint32_t kEntryCorrected = 0;    // u64
    static constexpr uint32_t kEntryUncorrected = 8;  // u64
    // Every drive's: a count word, a reserved word, then one entry per
    // target id 0 to 63.
    static constexpr uint32_t kListEntries = 8;
    static constexpr uint32_t kListTargets = 64;
    static constexpr uint32_t kListSize = kListEntries + kEntrySize * kListTargets;

    // 0 when every chosen drive's counts were shown; kFailed when a chosen
    // drive does not exist (the others are still shown) or on a failure
    // already reported; the firmware status of a failed read.
    uint32_t run(const CpContext& cp, LdBbtEntriesParsedObject& record);

private:
    static uint32_t showLdBbmLog(const CpContext& cp, uint8_t target, uint16_t sequence);
    static uint32_t showAllLdBbmLog(const CpContext& cp, ArrayList<VirtualDisk*>* vds);
};
