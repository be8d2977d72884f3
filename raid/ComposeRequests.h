// What the composers that no command calls are asked to build: a virtual
// drive on drives named by enclosure and slot, and the size of a spanned
// virtual drive.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class EnclSlotId;
class VdIdCbx;

// A virtual drive to make on drives named by enclosure and slot: one array
// of those drives (or the existing array the first configured one belongs
// to) and one logical drive.
struct ConfigFromDrivesRequest {
    uint8_t raidLevel = 0;  // 0, 1, 5 or 6
    uint8_t stripeExponent = 0;
    uint8_t readPolicy = 0;    // 0 read ahead, 1 adaptive
    uint8_t writePolicy = 0;   // 0 write back
    uint8_t ioPolicy = 0;      // 0 cached
    uint8_t badBbuPolicy = 0;  // 1 write back with a bad battery
    uint8_t encryption = 0;    // logical-drive record bytes taken as they are
    uint8_t createFlags = 0;
    uint8_t ssdCacheVolume = 0;
    uint64_t startBlock = 0;
    uint64_t size = 0;  // blocks of the virtual drive
    ArrayList<EnclSlotId*>* drives = nullptr;
    VdIdCbx* newVdId = nullptr;  // out: the new drive's id, the caller's
};

// The size of a spanned virtual drive: `size` when it is not 0 and below
// `maxSize`, else all the spans hold.
struct SpannedSizeRequest {
    uint8_t createFlags = 0;
    uint8_t ssdCacheVolume = 0;
    uint64_t size = 0;
    uint64_t maxSize = 0;
};
