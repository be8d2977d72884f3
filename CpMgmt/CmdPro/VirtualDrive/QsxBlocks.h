// The data blocks that the storage library fills for the host SSD cache and
// flash-card requests, as named offsets; every read stays inside its block
// and every text inside its field, whatever the library put there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ByteOrder.h"

namespace qsx {

// One device (832 bytes): an entry of a device list, and the data of an add,
// remove or online request.
constexpr size_t kEntrySize = 832;
constexpr size_t kEntryNode = 0;
constexpr size_t kEntryPath = 256;
constexpr size_t kEntryLabel = 512;
constexpr size_t kEntryVendor = 576;
constexpr size_t kEntryModel = 640;
constexpr size_t kEntryScsiId = 704;
constexpr size_t kEntryScsiIdEnd = 801;
constexpr size_t kEntryState = 801;
constexpr size_t kEntryUnconfigured = 803;
constexpr size_t kEntryContent = 804;
constexpr size_t kEntryBlocks = 808;
static_assert(kEntryBlocks + 8 <= kEntrySize, "the capacity ends inside the entry");

// Content flags of a cache device: data the add would erase, or a cache
// device of another host.
constexpr uint32_t kContentData = 0x02 | 0x04 | 0x08 | 0x10;
constexpr uint32_t kContentForeign = 0x20;

// Online states.
constexpr uint8_t kStateOnline = 0;
constexpr uint8_t kStateReadyForOnline = 2;

// A device list: the count and 256 entries.
constexpr size_t kListSize = 213016;
constexpr size_t kListCount = 0;
constexpr size_t kListEntries = 4;
constexpr uint32_t kListSlots = 256;
static_assert(kListEntries + kListSlots * kEntrySize <= kListSize, "the slots end inside the list");

// The cache group's configuration.
constexpr size_t kConfigSize = 426320;
constexpr size_t kConfigVersion = 13;
constexpr size_t kConfigName = 14;
constexpr size_t kConfigCacheDevices = 270;
constexpr size_t kConfigVirtualDrives = 213286;
static_assert(kConfigVirtualDrives + kListSize <= kConfigSize, "both lists end inside the block");

// The cache group's statistics.
constexpr size_t kStatsSize = 368;
constexpr size_t kStatsName = 0;
constexpr size_t kStatsVds = 256;
constexpr size_t kStatsCacheDevices = 260;
constexpr size_t kStatsQueueDepth = 264;
constexpr size_t kStatsTotal = 268;
constexpr size_t kStatsUsed = 276;
constexpr size_t kStatsLine = 284;
constexpr size_t kStatsWindow = 292;
constexpr size_t kStatsReads = 300;
constexpr size_t kStatsWrites = 308;
constexpr size_t kStatsHits = 316;
constexpr size_t kStatsMisses = 324;
static_assert(kStatsMisses + 8 <= kStatsSize, "the counters end inside the block");

// The storage library's controller list: a u16 count and up to 16 ids.
constexpr size_t kControllerListSize = 68;
constexpr size_t kControllerListIds = 4;
constexpr uint16_t kControllerListCapacity = 16;
static_assert(kControllerListIds + 4 * kControllerListCapacity <= kControllerListSize,
              "ids end inside the list");

// A controller's information: the fields the flash-card listing shows.
constexpr size_t kInfoSize = 2048;
constexpr size_t kInfoVendor = 0;
constexpr size_t kInfoDevice = 2;
constexpr size_t kInfoSubVendor = 4;
constexpr size_t kInfoHostInterface = 32;
constexpr size_t kInfoSasAddress = 40;
constexpr size_t kInfoPorts = 111;
constexpr size_t kInfoBackendLow = 112;  // ports 0 to 7
constexpr size_t kInfoImageCount = 180;
constexpr size_t kInfoImages = 184;
constexpr size_t kImageSize = 72;
constexpr size_t kImageName = 0;
constexpr size_t kImageVersion = 8;
constexpr size_t kImageBuild = 40;
constexpr size_t kInfoProduct = 1344;
constexpr size_t kInfoSerial = 1424;
constexpr size_t kInfoHardware = 1456;
constexpr size_t kInfoClusterActive = 1497;
constexpr size_t kInfoSecurity = 1504;
constexpr size_t kInfoClusterEnabled = 1552;
constexpr size_t kInfoCoercion = 1553;
constexpr size_t kInfoSettings = 1568;
constexpr size_t kInfoPackage = 1600;
constexpr size_t kInfoBackendHigh = 1696;  // ports 8 to 15
constexpr size_t kInfoMetadata = 1926;
constexpr size_t kInfoMoreSettings = 1956;
constexpr uint8_t kMaxBackendPorts = 16;
// Image components past the end of the block are not read.
constexpr uint32_t kMaxImages = (kInfoSize - kInfoImages) / kImageSize;
static_assert(kInfoMoreSettings + 4 <= kInfoSize, "the settings end inside the block");

// A flash card's status.
constexpr size_t kCardSize = 22;
constexpr size_t kCardAuxPower = 0;
constexpr size_t kCardLifeCurve = 2;
constexpr size_t kCardLifeLeft = 4;
constexpr size_t kCardStatus = 8;
static_assert(kCardStatus + 4 <= kCardSize, "the status ends inside the block");

// The text of a field of `size` bytes at `at`: up to its NUL, or the whole
// field when the library left none.
inline std::string textAt(const uint8_t* at, size_t size) {
    size_t n = 0;
    while (n < size && at[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(at), n);
}

}  // namespace qsx
