// Whether a write-back cache can take effect on a controller now: it needs a
// battery that can hold the cache (present, not to be replaced, not low,
// not in a learn cycle) and no reconstruction running, which the firmware
// runs in write through. Asked by the controller property that reports it
// and by the virtual-drive write-back change.
#pragma once

#include <cstdint>

class CpController;

// 0 when write back can take effect now; otherwise prints why not (the
// battery status read that failed, or the first reason found) and gives
// kFailed.
uint32_t checkWriteBackReady(CpController* cpController);
