// Command processor of the drive list: the full block of every drive of the
// controller, by enclosure and slot, under the adapter's header.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"

class PdListCp : public PdCommandFrame {
public:
    static CommandProcessor* createInstance(uint16_t variant);
    static ArrayList<unsigned short>* getSupportedCommands();

    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Orders drives by enclosure id, then slot; drives whose place cannot be
    // read compare equal. For the list's quick sort: a and b point at
    // PhysicalDevice pointers.
    static int comparePdByEnclSlot(const void* a, const void* b);
};
