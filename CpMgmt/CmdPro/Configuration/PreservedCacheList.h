// What the preserved-cache commands share: the controller's mask of the
// target ids that hold preserved cache, and the configured drive of a
// target id.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class Adapter;
class VirtualDisk;

namespace preservedcache {

// The mask has a bit per target id below this.
constexpr uint32_t kMaskBits = 64;

// The mask as the controller reports it; 0 when it cannot be read.
uint64_t readMask(Adapter* adp);
bool has(uint64_t mask, uint32_t target);
// The drive with that target id and its place in `vds`; null when it is
// not there.
VirtualDisk* find(ArrayList<VirtualDisk*>* vds, uint32_t target, uint8_t* place);

}  // namespace preservedcache
