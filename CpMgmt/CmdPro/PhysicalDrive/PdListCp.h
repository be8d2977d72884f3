// Command processor of the drive list: the full block of every drive of the
// controller, by enclosure and slot, under the adapter's header.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class PdListCp : public FramedCp<PdListCp> {
public:
    // The refresh is the processor's own: its failure is reported.
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Record, CpNeeds::Manager, false};

    uint32_t run(const CpContext& cp, ParsedObject& record);

    // Orders drives by enclosure id, then slot; drives whose place cannot be
    // read compare equal. For the list's quick sort: a and b point at
    // PhysicalDevice pointers.
    static int comparePdByEnclSlot(const void* a, const void* b);
};
