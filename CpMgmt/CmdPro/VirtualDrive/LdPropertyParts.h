// What the property processor's show and change halves share: the drive in
// hand, the property bytes' values and the refusals both print.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdPropParser.h"

class VirtualDisk;

namespace ldprop {

// One drive of the selection.
struct Drive {
    VirtualDisk* vd;
    int adapter;
    int number;  // as selected
    int target;  // its target id
};

// Cache-policy bits (default and current policy alike).
constexpr uint8_t kWriteBack = 0x01;
constexpr uint8_t kReadMask = 0x0C;
constexpr uint8_t kReadAhead = 0x04;
constexpr uint8_t kReadAdaptive = 0x0C;
constexpr uint8_t kBadBbuWriteBack = 0x10;  // the write cache stays with a bad battery
constexpr uint8_t kIoMask = 0x60;
constexpr uint8_t kCachedIo = 0x60;
constexpr uint8_t kForcedWriteBack = kWriteBack | kBadBbuWriteBack;

// Access policies, as set and as in effect.
constexpr uint8_t kAccessReadWrite = 0;
constexpr uint8_t kAccessReadOnly = 2;
constexpr uint8_t kAccessBlocked = 3;

// Disk write cache.
constexpr uint8_t kDiskCacheEnabled = 1;
constexpr uint8_t kDiskCacheDisabled = 2;

// Power-saving policies.
constexpr uint8_t kPowerSaveControllerDefined = 0;
constexpr uint8_t kPowerSaveAutomatic = 1;
constexpr uint8_t kPowerSaveMaximum = 2;
constexpr uint8_t kPowerSaveAutomaticToo = 5;
constexpr uint8_t kPowerSaveMaximumNoCache = 6;
constexpr uint8_t kPowerSaveNone = 254;

// Protection-information types.
constexpr uint8_t kPiNone = 0;
constexpr uint8_t kPiLastNumberedType = 7;
constexpr uint8_t kPiProprietary = 8;

// -LDGetProp for one drive: 0, or kFailed / the status after its message.
uint32_t show(const CpContext& cp, uint16_t property, const Drive& d);

// A property read that failed: reported, and its status (kFailed for 0).
uint32_t readFailed(int adapter, uint32_t status);

// Reads the adapter anew and refuses, with its message, when it has no
// protection information: kFailed; 0 when it has.
uint32_t refusePiUnsupported(const CpContext& cp);

}  // namespace ldprop
