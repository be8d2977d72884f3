// The controller's SSD-cache association list (the target ids of the
// virtual drives its cache volume caches), as the commands that add to it
// or take from it read and write it: the configuration add with -Cache and
// the SSD cache commands.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class Adapter;
class Controller;
class RaidManager;
class VirtualDisk;

namespace cacheassoc {

// The first SSD cache volume by virtual-drive number; null when the
// configuration has none.
VirtualDisk* firstCacheVolume(RaidManager* manager);

// The SSD cache size configured now, in GB, from a fresh read of the
// controller information (what the adapter keeps may predate the command's
// own changes). 0, or the status of the read (*gb is then left alone).
uint32_t readCurrentSizeGb(Controller* controller, uint16_t* gb);

// Appends the ids associated with the cache volume of `cacheTargetId` to
// `ids` (at most 255). 0, or the status of the read.
uint32_t read(Adapter* adp, uint8_t cacheTargetId, ArrayList<unsigned char>* ids);

// Writes `ids` as the whole association list (an empty list removes every
// association). The firmware status, 0 to 255, or kFailed when the request
// cannot be made.
uint32_t write(Adapter* adp, ArrayList<unsigned char>* ids);

}  // namespace cacheassoc
