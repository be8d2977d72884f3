// The firmware lists that the RAID model reads (drive list, logical-drive
// list, enclosure list, target-id list), the few fields of the controller
// information that more than one reader takes, the configuration image with its
// array, logical-drive, span and spare records, and the spin-up request, as
// this side reads and writes them. All fields are little-endian. The
// simulated firmware lays out the same bytes on its own, so a wrong offset on
// either side shows up in the tests instead of being agreed with.
//
// Every count here comes from the firmware. Readers walk a list through the
// count helpers below, which never let a count reach past the bytes that were
// read nor past the fixed room of a fixed-size list or record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

// Whether `count` records of `recordSize` bytes after a `header` of bytes
// fit in `length` bytes: the test every count from the firmware passes before
// anything is sized, walked or copied by it. A count that fails it is no
// list: its read is refused as a failed read, never clamped to what fits.
constexpr bool countFits(uint64_t count, uint32_t recordSize, uint32_t header, uint64_t length) {
    return length >= header && count <= (length - header) / recordSize;
}

// Controller information: its size and the fields read outside the
// controller data object, and those the full controller report prints.
namespace cbxctrlinfo {
constexpr uint32_t kLength = 2048;
// PCI identity.
constexpr uint32_t kPciVendorId = 0;     // u16
constexpr uint32_t kPciDeviceId = 2;     // u16
constexpr uint32_t kPciSubVendorId = 4;  // u16
constexpr uint32_t kPciSubDeviceId = 6;  // u16
constexpr uint32_t kControllerId = 8;    // u16
constexpr uint32_t kChipRevision = 10;   // two characters; none when the first is 0
// Host side: interface bits, link speed and the front-end ports.
constexpr uint32_t kHostInterface = 32;
constexpr uint32_t kHostLinkSpeedMax = 33;  // 0: the host link speed cannot be set
constexpr uint32_t kHostLinkSpeed = 34;
constexpr uint32_t kHostPortCount = 39;
constexpr uint32_t kHostPortAddresses = 40;  // u64 each
constexpr uint32_t kHostPortSlots = 8;
// Device side: interface bits and the back-end ports, the first eight here
// and the next eight in kDevicePortAddressesHigh.
constexpr uint32_t kDeviceInterface = 104;
constexpr unsigned kSas12GBit = 5;  // of the device interface bits
constexpr uint32_t kDevicePortCount = 111;
constexpr uint32_t kDevicePortAddresses = 112;  // u64 each
constexpr uint32_t kDevicePortSlotsLow = 8;
constexpr uint32_t kDevicePortSlots = 16;
static_assert(kHostPortAddresses + 8 * kHostPortSlots <= kDeviceInterface);
// The active flash images: a count, then entries of a component id and a
// NUL-terminated version text (which may run to the end of the entry).
// The pending images (flashed, active after the next boot) follow in the
// same form.
constexpr uint32_t kImageCount = 180;  // u32
constexpr uint32_t kImageTable = 184;
constexpr uint32_t kImageSlots = 8;
constexpr uint32_t kImageEntrySize = 72;
constexpr uint32_t kImageName = 0;  // four-character component id
constexpr uint32_t kImageVersion = 8;
constexpr uint32_t kPendingImageCount = 760;  // u32
constexpr uint32_t kPendingImageTable = 764;
static_assert(kImageTable + kImageSlots * kImageEntrySize == kPendingImageCount);
// Limits.
constexpr uint32_t kMaxArms = 1340;
constexpr uint32_t kMaxSpans = 1341;
constexpr uint32_t kMaxArrays = 1342;
constexpr uint32_t kMaxLds = 1343;
static_assert(kPendingImageTable + kImageSlots * kImageEntrySize <= kMaxArms);
// Texts, not necessarily NUL-terminated within their fields.
constexpr uint32_t kProductName = 1344;
constexpr uint32_t kProductNameSize = 80;
constexpr uint32_t kSerialNumber = 1424;
constexpr uint32_t kSerialNumberSize = 32;
constexpr uint32_t kHardwarePresent = 1456;            // u32 of bits
constexpr uint32_t kMaxParallelCommands = 1464;        // u16
constexpr uint32_t kMaxSgeCount = 1466;                // u16
constexpr uint32_t kMaxDataTransferSize = 1468;        // u32, sectors
constexpr uint32_t kVdPresentCount = 1472;             // u16, and the six device counts after it
constexpr uint32_t kVdDegradedCount = 1474;            // u16
constexpr uint32_t kVdOfflineCount = 1476;             // u16
constexpr uint32_t kPdPresentCount = 1478;             // u16
constexpr uint32_t kPdDiskCount = 1480;                // u16
constexpr uint32_t kPdCriticalCount = 1482;            // u16
constexpr uint32_t kPdFailedCount = 1484;              // u16
constexpr uint32_t kMemorySizeMb = 1488;               // u16
constexpr uint32_t kMemoryCorrectableErrors = 1492;    // u16
constexpr uint32_t kMemoryUncorrectableErrors = 1494;  // u16
constexpr uint32_t kClusterPermitted = 1496;
constexpr uint32_t kClusterActive = 1497;
constexpr uint32_t kMaxStripsPerIo = 1498;     // u16
constexpr uint32_t kRaidLevels = 1500;         // u32 of bits
constexpr uint32_t kAdapterOperations = 1504;  // u32
constexpr unsigned kSnapshotsBit = 30;         // of the adapter operations
constexpr uint32_t kVdOperations = 1508;       // u32 of bits
constexpr uint32_t kMinStripSizeExponent = 1512;
constexpr uint32_t kMaxStripSizeExponent = 1513;
constexpr uint32_t kPdOperations = 1516;    // u32 of bits
constexpr uint32_t kDriveSupport = 1520;    // u32 of bits
constexpr uint32_t kEccBucketCount = 1524;  // u16
constexpr uint32_t kStatusFlags = 1528;     // u16 of bits
// The controller's property block, as the property read gives it.
constexpr uint32_t kProperties = 1536;
constexpr uint32_t kPropertiesSize = 64;
constexpr uint32_t kPackageVersion = 1600;
constexpr uint32_t kPackageVersionSize = 96;
static_assert(kProperties + kPropertiesSize == kPackageVersion);
constexpr uint32_t kDevicePortAddressesHigh = 1696;  // u64 each, ports 8 to 15
static_assert(kPackageVersion + kPackageVersionSize <= kDevicePortAddressesHigh);
constexpr uint32_t kMaxLdsPerArray = 1928;
constexpr uint32_t kMaxSscdSizeGb = 1936;      // u16
constexpr uint32_t kCurrentSscdSizeGb = 1938;  // u16
constexpr uint32_t kExpanderFwVersion = 1940;  // NUL-terminated, up to the cache size
constexpr uint32_t kFwCacheSizeMb = 1954;      // u16
constexpr uint32_t kExpanderFwVersionSize = kFwCacheSizeMb - kExpanderFwVersion;
constexpr uint32_t kAdapterOperations2 = 1956;  // u32 of bits
constexpr uint32_t kMaxDirectAttachedSpinupPerMinute = 1992;
constexpr uint32_t kRocTemperature = 1993;
constexpr uint32_t kControllerTemperature = 1994;
static_assert(kDevicePortAddressesHigh + 8 * (kDevicePortSlots - kDevicePortSlotsLow) <= kMaxLdsPerArray);
static_assert(kControllerTemperature < kLength);

// The number of image entries a reader may walk, whatever the count says.
inline uint32_t imageCount(const uint8_t* info) { return std::min(getLe32(info + kImageCount), kImageSlots); }
inline const uint8_t* imageEntry(const uint8_t* info, uint32_t index) {
    return info + kImageTable + kImageEntrySize * index;
}
inline uint32_t pendingImageCount(const uint8_t* info) {
    return std::min(getLe32(info + kPendingImageCount), kImageSlots);
}
inline const uint8_t* pendingImageEntry(const uint8_t* info, uint32_t index) {
    return info + kPendingImageTable + kImageEntrySize * index;
}
// The ports a reader may list: no more than their address tables hold.
inline uint32_t hostPortCount(const uint8_t* info) {
    return std::min<uint32_t>(info[kHostPortCount], kHostPortSlots);
}
inline uint32_t devicePortCount(const uint8_t* info) {
    return std::min<uint32_t>(info[kDevicePortCount], kDevicePortSlots);
}
inline uint64_t hostPortAddress(const uint8_t* info, uint32_t index) {
    return getLe64(info + kHostPortAddresses + 8 * index);
}
inline uint64_t devicePortAddress(const uint8_t* info, uint32_t index) {
    if (index < kDevicePortSlotsLow) return getLe64(info + kDevicePortAddresses + 8 * index);
    return getLe64(info + kDevicePortAddressesHigh + 8 * (index - kDevicePortSlotsLow));
}
}  // namespace cbxctrlinfo

// The controller properties: the block the property commands read and
// write, and the copy of it inside the controller information.
namespace cbxprops {
constexpr uint32_t kPredFailPollInterval = 2;    // u16
constexpr uint32_t kInterruptThrottleCount = 4;  // u16
constexpr uint32_t kInterruptThrottleTime = 6;   // u16
constexpr uint32_t kRebuildRate = 8;
constexpr uint32_t kPatrolReadRate = 9;
constexpr uint32_t kBgiRate = 10;
constexpr uint32_t kCcRate = 11;
constexpr uint32_t kReconRate = 12;
constexpr uint32_t kCacheFlushInterval = 13;
constexpr uint32_t kSpinupDriveCount = 14;
constexpr uint32_t kSpinupDelay = 15;
constexpr uint32_t kClusterEnable = 16;
constexpr uint32_t kCoercionMode = 17;
constexpr uint32_t kAlarmEnable = 18;
constexpr uint32_t kAutoRebuildDisabled = 19;
constexpr uint32_t kBatteryWarningDisabled = 20;
constexpr uint32_t kEccBucketSize = 21;
constexpr uint32_t kEccBucketLeakRate = 22;  // u16
constexpr uint32_t kRestoreHotSpareOnInsertion = 24;
constexpr uint32_t kExposeEnclDevices = 25;
constexpr uint32_t kMaintainPdFailHistory = 26;
constexpr uint32_t kHostRequestReorderingDisabled = 27;
constexpr uint32_t kLoadBalanceMode = 29;
constexpr uint32_t kAutoDetectBackplane = 30;
constexpr uint32_t kOnOffProperties = 32;  // u32 of bits
constexpr uint32_t kSpinDownTime = 38;     // u16
constexpr uint32_t kDefaultLdPowerSavePolicy = 40;
static_assert(kDefaultLdPowerSavePolicy < cbxctrlinfo::kPropertiesSize);
}  // namespace cbxprops

// The manufacturing defaults: 72 bytes, of which those from kExtendedFlags
// on count only when the valid length says so.
namespace cbxmfgdefaults {
constexpr uint32_t kLength = 72;
constexpr uint32_t kSasAddress = 0;  // u64
constexpr uint32_t kPhyPolarity = 8;
constexpr uint32_t kBackgroundRate = 9;
constexpr uint32_t kStripSizeExponent = 10;
constexpr uint32_t kFlushTime = 11;
constexpr uint32_t kWritePolicy = 12;
constexpr uint32_t kReadPolicy = 13;
constexpr uint32_t kCacheWhenBbuBad = 14;
constexpr uint32_t kCachedIo = 15;
constexpr uint32_t kSmartMode = 16;
constexpr uint32_t kAlarmEnable = 17;
constexpr uint32_t kCoercionMode = 18;
constexpr uint32_t kZcrConfig = 19;
constexpr uint32_t kDirtyLedShowsDriveActivity = 20;
constexpr uint32_t kBiosContinueOnError = 21;
constexpr uint32_t kSpinDownMode = 22;
constexpr uint32_t kAllowedDeviceTypes = 23;
constexpr uint32_t kAllowMixInEnclosure = 24;
constexpr uint32_t kAllowHddSasSataMixInVd = 25;
constexpr uint32_t kAllowSataInCluster = 26;
constexpr uint32_t kMaxChainedEnclosures = 27;
constexpr uint32_t kDisableSetupA = 28;
constexpr uint32_t kEnableGridsetup = 29;
constexpr uint32_t kPhyPolaritySplit = 30;
constexpr uint32_t kDirectPdMapping = 31;
constexpr uint32_t kBiosEnumerateVds = 32;
constexpr uint32_t kRestoreHotSpareOnInsertion = 33;
constexpr uint32_t kExposeEnclDevices = 34;
constexpr uint32_t kMaintainPdFailHistory = 35;
constexpr uint32_t kDisablePuncturing = 36;
constexpr uint32_t kZeroBasedEnclEnumeration = 37;
constexpr uint32_t kDisablePrebootCli = 38;
constexpr uint32_t kLedShowDriveActivity = 40;
constexpr uint32_t kAutoDetectBackplane = 41;
constexpr uint32_t kUseFdeOnly = 42;
constexpr uint32_t kEnableLedHeader = 43;
constexpr uint32_t kAllowSsdSasSataMixInVd = 44;
constexpr uint32_t kAllowHddSsdMixInVd = 45;
constexpr uint32_t kDelayDuringPost = 46;
constexpr uint32_t kEnableCrashDump = 47;
constexpr uint32_t kEnableLdBbm = 48;
constexpr uint32_t kUncertifiedHddPolicy = 49;
constexpr uint32_t kTreatR1eAsR10 = 50;
constexpr uint32_t kMaxLdsPerArray = 51;
constexpr uint32_t kDisableOnlineCtrlReset = 54;
constexpr uint32_t kPowerSavingOptions = 55;
constexpr uint32_t kDefaultSpinDownTime = 56;  // u16
constexpr uint32_t kValidLength = 62;          // 0 counts as kBaseLength
constexpr uint32_t kEnableJbod = 63;
constexpr uint32_t kBaseLength = 64;
constexpr uint32_t kExtendedFlags = 64;  // u32 of bits
constexpr uint32_t kCmeDetectTime = 68;  // seconds; 0 counts as 60
static_assert(kExtendedFlags == kBaseLength && kCmeDetectTime < kLength);
// Settings file and settings verification: the bytes only they name.
constexpr uint32_t kQuadPortConnectorMap = 39;
constexpr uint32_t kFailPdOnSmarter = 52;
constexpr uint32_t kNonRevertibleSpares = 53;
constexpr uint32_t kSnapVdSpace = 58;
constexpr uint32_t kAutoSnapVdSpace = 59;
constexpr uint32_t kViewSpace = 60;
static_assert(kViewSpace < kValidLength);
}  // namespace cbxmfgdefaults

// Settings verification: the manufacturing PCI identity and the OEM
// feature data a settings file is compared with.
namespace cbxmfgpcidata {
constexpr uint32_t kLength = 8;
constexpr uint32_t kSubVendorId = 0;  // u16
constexpr uint32_t kSubDeviceId = 2;  // u16
constexpr uint32_t kVendorId = 4;     // u16
constexpr uint32_t kDeviceId = 6;     // u16
static_assert(kDeviceId + 2 == kLength);
}  // namespace cbxmfgpcidata

namespace cbxoeminfo {
constexpr uint32_t kLength = 24;
constexpr uint32_t kOemId = 0;
constexpr uint32_t kClusterDisable = 1;
constexpr uint32_t kSasDisable = 2;
constexpr uint32_t kMaxDisks = 3;
constexpr uint32_t kEnableRaid6 = 4;
constexpr uint32_t kDisableWideCache = 5;
constexpr uint32_t kDisableRaid5 = 6;
constexpr uint32_t kEnableSecurity = 7;
constexpr uint32_t kEnableCtio = 9;
constexpr uint32_t kEnableSnapshot = 10;
constexpr uint32_t kEnableSsc = 11;
constexpr uint32_t kEnableReducedFeatureSet = 12;
constexpr uint32_t kEnableCacheOffload = 13;
constexpr uint32_t kEnableSscWb = 14;
static_assert(kEnableSscWb < kLength);
}  // namespace cbxoeminfo

// The boot-drive block: the boot drive and the BIOS options, written back
// whole with its checksum.
namespace cbxbootdrive {
constexpr uint32_t kLength = 64;
constexpr uint32_t kBootDrive = 0;  // u16: a target id or a device id
constexpr uint32_t kBiosDisabled = 2;
constexpr uint32_t kBiosErrorMode = 3;  // 0 stop on error, 1 bypass, 2 ignore, 3 safe mode
constexpr uint32_t kIsPd = 8;
constexpr uint32_t kKeyAgentFlags = 9;
constexpr uint32_t kAutoSelectBootLd = 10;  // nonzero: the BIOS picks the boot virtual drive
constexpr uint32_t kChecksum = 63;
static_assert(kChecksum + 1 == kLength);
}  // namespace cbxbootdrive

// The controller's date and time, read and set whole; all zero when it was
// never set.
namespace cbxtime {
constexpr uint32_t kLength = 8;
constexpr uint32_t kYear = 0;  // u16
constexpr uint32_t kMonth = 2;
constexpr uint32_t kDay = 3;
constexpr uint32_t kHour = 4;
constexpr uint32_t kMinute = 5;
constexpr uint32_t kSecond = 6;
static_assert(kSecond + 2 == kLength);  // the last byte is always 0
}  // namespace cbxtime

// Physical-drive list (the drive list and the drive list of a query type).
namespace cbxpdlist {
constexpr uint32_t kSize = 0;   // u32
constexpr uint32_t kCount = 4;  // u32
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 24;
constexpr uint32_t kProbeLength = 32;  // the header and one entry
static_assert(kEntries + kEntrySize == kProbeLength);
// One entry per u16 device id at most: a count above it is not a list.
constexpr uint32_t kMaxEntries = 0x10000;
// Entry fields.
constexpr uint32_t kDeviceId = 0;      // u16
constexpr uint32_t kEnclDeviceId = 2;  // u16
constexpr uint32_t kEnclIndex = 4;
constexpr uint32_t kSlot = 5;
constexpr uint32_t kScsiType = 6;  // 0 and 1 are drives; enclosures and others have other types

// The bytes of a list of `count` entries.
constexpr uint64_t lengthFor(uint32_t count) { return kEntries + uint64_t{kEntrySize} * count; }
// The entries of a list of `length` bytes that a reader may walk.
inline uint32_t entryCount(const uint8_t* list, uint32_t length) {
    if (length < kEntries) return 0;
    return std::min(getLe32(list + kCount), (length - kEntries) / kEntrySize);
}
// Whether the count a probe announces fits the size the list gives itself,
// within what device ids can number: only then is the list read whole.
inline bool announcedFits(const uint8_t* probe) {
    const uint32_t count = getLe32(probe + kCount);
    return count <= kMaxEntries && countFits(count, kEntrySize, kEntries, getLe32(probe + kSize));
}
// Whether the count of a list read into `length` bytes fits them and the
// size the list gives itself.
inline bool fits(const uint8_t* list, uint32_t length) {
    if (length < kEntries) return false;
    const uint32_t size = std::min(getLe32(list + kSize), length);
    return countFits(getLe32(list + kCount), kEntrySize, kEntries, size);
}
inline const uint8_t* entry(const uint8_t* list, uint32_t index) {
    return list + kEntries + kEntrySize * index;
}
inline bool isDrive(const uint8_t* entry) { return entry[kScsiType] <= 1; }
}  // namespace cbxpdlist

// Logical-drive list: always the whole 1032 bytes.
namespace cbxldlist {
constexpr uint32_t kCount = 0;  // u32
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kMaxEntries = 64;
constexpr uint32_t kLength = 1032;
static_assert(kEntries + kEntrySize * kMaxEntries == kLength);
// Entry fields: the 4-byte logical-drive reference.
constexpr uint32_t kTargetId = 0;
constexpr uint32_t kSequence = 2;  // u16

inline uint32_t entryCount(const uint8_t* list) { return std::min(getLe32(list + kCount), kMaxEntries); }
inline bool fits(const uint8_t* list) {
    return countFits(getLe32(list + kCount), kEntrySize, kEntries, kLength);
}
inline const uint8_t* entry(const uint8_t* list, uint32_t index) {
    return list + kEntries + kEntrySize * index;
}
}  // namespace cbxldlist

// Enclosure list: always the whole 4616 bytes.
namespace cbxencllist {
constexpr uint32_t kCount = 0;  // u32
constexpr uint32_t kEntries = 8;
constexpr uint32_t kEntrySize = 144;
constexpr uint32_t kMaxEntries = 32;
constexpr uint32_t kLength = 4616;
static_assert(kEntries + kEntrySize * kMaxEntries == kLength);
// Entry fields.
constexpr uint32_t kDeviceId = 0;  // u16
constexpr uint32_t kSlotCount = 3;
constexpr uint32_t kPowerSupplyCount = 4;
constexpr uint32_t kFanCount = 5;
constexpr uint32_t kTemperatureSensorCount = 6;
constexpr uint32_t kAlarmCount = 7;
constexpr uint32_t kSimModuleCount = 8;
constexpr uint32_t kStatus = 9;  // nonzero: a fault
constexpr uint32_t kType = 10;
constexpr uint32_t kPosition = 12;
constexpr uint32_t kField13 = 13;  // the connector index, 255 none
constexpr uint32_t kPdCount = 15;

inline uint32_t entryCount(const uint8_t* list) { return std::min(getLe32(list + kCount), kMaxEntries); }
inline bool fits(const uint8_t* list) {
    return countFits(getLe32(list + kCount), kEntrySize, kEntries, kLength);
}
inline const uint8_t* entry(const uint8_t* list, uint32_t index) {
    return list + kEntries + kEntrySize * index;
}
}  // namespace cbxencllist

// Target-id list (also the layout of the SSD-cache association list): one
// byte per target id after an 11-byte header.
namespace cbxtargetids {
constexpr uint32_t kSize = 0;   // u32
constexpr uint32_t kCount = 4;  // u32
constexpr uint32_t kIds = 11;
constexpr uint32_t kProbeLength = 12;
static_assert(kIds + 1 == kProbeLength);
// One entry per u8 target id at most.
constexpr uint32_t kMaxIds = 0x100;

// The bytes the second read asks for: twelve per listed id.
constexpr uint64_t lengthFor(uint32_t count) { return uint64_t{kProbeLength} * count; }
inline uint32_t idCount(const uint8_t* list, uint32_t length) {
    if (length < kIds) return 0;
    return std::min(getLe32(list + kCount), length - kIds);
}

// Reads a list in its two passes: a probe for the count, then the whole
// list. `send(buffer, length)` sends the request and answers its status. On
// success *out is a new buffer the caller frees with vxFree: the probe's copy
// for an empty list (or nothing, leaving *out alone, unless `copyEmpty`).
// A count beyond one entry per target id, or a list that grew between the
// two reads, is no list: kFailed.
template <class Send>
uint32_t readList(Send send, bool copyEmpty, uint8_t** out) {
    if (out == nullptr) return kFailed;
    uint8_t probe[kProbeLength] = {};
    uint32_t status = send(probe, kProbeLength);
    if (status != 0) return status;
    const uint32_t count = getLe32(probe + kCount);
    if (count > kMaxIds) return kFailed;
    if (count == 0 && !copyEmpty) return 0;
    const uint32_t length = count == 0 ? kProbeLength : static_cast<uint32_t>(lengthFor(count));
    auto* list = static_cast<uint8_t*>(vxAlloc(length));
    if (list == nullptr) return kFailed;
    std::memset(list, 0, length);
    if (count == 0) {
        std::memcpy(list, probe, sizeof probe);
    } else {
        status = send(list, length);
        if (status == 0 && getLe32(list + kCount) > count) status = kFailed;
        if (status != 0) {
            vxFree(list);
            return status;
        }
    }
    *out = list;
    return 0;
}
}  // namespace cbxtargetids

// Configuration image: a header, then the array records, the logical-drive
// records and the spare records, each group packed.
namespace cbxcfg {
constexpr uint32_t kSize = 0;              // u32, the whole image
constexpr uint32_t kArrayCount = 4;        // u16
constexpr uint32_t kArrayRecordSize = 6;   // u16
constexpr uint32_t kLdCount = 8;           // u16
constexpr uint32_t kLdRecordSize = 10;     // u16
constexpr uint32_t kSpareCount = 12;       // u16
constexpr uint32_t kSpareRecordSize = 14;  // u16
constexpr uint32_t kReserved = 16;
constexpr uint32_t kHeaderSize = 32;
static_assert(kReserved + 16 == kHeaderSize);

constexpr uint32_t kArraySize = 288;
constexpr uint32_t kLdSize = 256;
constexpr uint32_t kSpareSize = 40;
// The first read: the size of an image with one array, one logical drive
// and one spare.
constexpr uint32_t kProbeLength = 616;
static_assert(kHeaderSize + kArraySize + kLdSize + kSpareSize == kProbeLength);

namespace detail {
constexpr uint64_t recordsLength(uint32_t arrays, uint32_t lds, uint32_t spares) {
    return kHeaderSize + uint64_t{kArraySize} * arrays + uint64_t{kLdSize} * lds +
           uint64_t{kSpareSize} * spares;
}
}  // namespace detail

// How many bytes to read for an image with these counts: every reader of an
// image sized by its header (the configuration, a foreign configuration, a
// mirror view) asks here. Without logical drives the size is that of the
// probe, plus 40 bytes for each spare after the first; with logical drives it
// is what the records take. It never falls short of the records, so an image
// of arrays without logical drives is read whole too.
constexpr uint64_t readLength(uint32_t arrays, uint32_t lds, uint32_t spares) {
    uint64_t usual = kProbeLength;
    if (lds >= 1) usual = detail::recordsLength(arrays, lds, spares);
    else if (spares >= 2) usual = kProbeLength + uint64_t{kSpareSize} * (spares - 1);
    return std::max(usual, detail::recordsLength(arrays, lds, spares));
}

struct Counts {
    uint32_t arrays = 0;
    uint32_t lds = 0;
    uint32_t spares = 0;
};
// The header's counts as the records of an image of `length` bytes hold them:
// a group that does not fit is cut, and the groups after it are empty.
inline Counts counts(const uint8_t* image, uint32_t length) {
    Counts c;
    if (length < kHeaderSize) return c;
    uint32_t room = length - kHeaderSize;
    const uint32_t arrays = getLe16(image + kArrayCount);
    c.arrays = std::min(arrays, room / kArraySize);
    room -= c.arrays * kArraySize;
    if (c.arrays < arrays) return c;
    const uint32_t lds = getLe16(image + kLdCount);
    c.lds = std::min(lds, room / kLdSize);
    room -= c.lds * kLdSize;
    if (c.lds < lds) return c;
    c.spares = std::min<uint32_t>(getLe16(image + kSpareCount), room / kSpareSize);
    return c;
}

// Whether the header's records fit the size the image gives itself (all a
// probe, which reads less than the whole image, can be checked against).
inline bool announcedFits(const uint8_t* image) {
    const uint64_t records = detail::recordsLength(getLe16(image + kArrayCount), getLe16(image + kLdCount),
                                                   getLe16(image + kSpareCount));
    return countFits(records - kHeaderSize, 1, kHeaderSize, getLe32(image + kSize));
}
// Whether they fit that size and the `length` bytes read of the image too.
inline bool fits(const uint8_t* image, uint32_t length) {
    if (length < kHeaderSize || !announcedFits(image)) return false;
    const uint64_t records = detail::recordsLength(getLe16(image + kArrayCount), getLe16(image + kLdCount),
                                                   getLe16(image + kSpareCount));
    return countFits(records - kHeaderSize, 1, kHeaderSize, length);
}

// Records by index; the positions follow the header's counts. Callers keep
// the index below the count that `counts` gives.
inline uint8_t* arrayRecord(uint8_t* image, uint32_t index) {
    return image + kHeaderSize + kArraySize * index;
}
inline uint8_t* ldRecord(uint8_t* image, uint32_t index) {
    return image + kHeaderSize + kArraySize * getLe16(image + kArrayCount) + kLdSize * index;
}
inline uint8_t* spareRecord(uint8_t* image, uint32_t index) {
    return image + kHeaderSize + kArraySize * getLe16(image + kArrayCount) +
           kLdSize * getLe16(image + kLdCount) + kSpareSize * index;
}
}  // namespace cbxcfg

// Array record of the configuration image.
namespace cbxarray {
constexpr uint32_t kBlocks = 0;  // u64, per member drive
constexpr uint32_t kDriveCount = 8;
constexpr uint32_t kArrayRef = 10;  // u16
constexpr uint32_t kMembers = 32;
constexpr uint32_t kMemberSize = 8;
constexpr uint32_t kMaxMembers = 32;
static_assert(kMembers + kMemberSize * kMaxMembers == cbxcfg::kArraySize);
// Member slot fields.
constexpr uint32_t kMemberDeviceId = 0;  // u16, kMissingDrive when the drive is missing
constexpr uint32_t kMemberSequence = 2;  // u16
constexpr uint32_t kMemberState = 4;     // u16, the member's firmware state
constexpr uint16_t kMissingDrive = 0xFFFF;

inline uint32_t memberCount(const uint8_t* record) {
    return std::min<uint32_t>(record[kDriveCount], kMaxMembers);
}
inline uint8_t* member(uint8_t* record, uint32_t index) { return record + kMembers + kMemberSize * index; }
}  // namespace cbxarray

// Logical-drive record of the configuration image, with its span records.
namespace cbxldrec {
constexpr uint32_t kTargetId = 0;
constexpr uint32_t kSequence = 2;  // u16
constexpr uint32_t kName = 4;
constexpr uint32_t kNameSize = 16;  // NUL-terminated
constexpr uint32_t kDefaultCache = 20;
constexpr uint32_t kAccess = 21;  // 0 read-write
constexpr uint32_t kDiskCache = 22;
constexpr uint32_t kCurrentCache = 23;
constexpr uint32_t kParams = 32;  // where the RAID parameters start
constexpr uint32_t kPrimaryLevel = 32;
constexpr uint32_t kLevelQualifier = 33;
constexpr uint32_t kSecondaryLevel = 34;
constexpr uint32_t kStripeExponent = 35;  // the stripe is 2^n blocks
constexpr uint32_t kDrivesPerSpan = 36;
constexpr uint32_t kSpanDepth = 37;
constexpr uint32_t kState = 38;
constexpr uint32_t kInitState = 39;
constexpr uint32_t kRecordByte26 = 26;  // written by the additions only
constexpr uint32_t kEncryption = 42;
constexpr uint32_t kSsdCacheVolume = 47;  // set: the drive is an SSD cache volume
constexpr uint32_t kCreateFlags = 49;
constexpr uint32_t kSpans = 64;
constexpr uint32_t kSpanSize = 24;
constexpr uint32_t kMaxSpans = 8;
static_assert(kName + kNameSize == kDefaultCache);
static_assert(kSpans + kSpanSize * kMaxSpans == cbxcfg::kLdSize);

constexpr uint8_t kStateOptimal = 3;

inline uint32_t spanDepth(const uint8_t* record) { return std::min<uint32_t>(record[kSpanDepth], kMaxSpans); }
inline uint8_t* span(uint8_t* record, uint32_t index) { return record + kSpans + kSpanSize * index; }
}  // namespace cbxldrec

// Span record inside a logical-drive record.
namespace cbxspan {
constexpr uint32_t kStartBlock = 0;  // u64
constexpr uint32_t kBlocks = 8;      // u64, per drive
constexpr uint32_t kArrayRef = 16;   // u16
static_assert(kArrayRef + 2 + 6 == cbxldrec::kSpanSize);
}  // namespace cbxspan

// Cache policy bits of a logical-drive record (default and current policy).
namespace cbxcache {
constexpr uint8_t kWriteBack = 0x01;
constexpr uint8_t kReadAhead = 0x04;
constexpr uint8_t kAdaptiveReadAhead = 0x08;
constexpr uint8_t kWriteBackWithBadBattery = 0x10;
constexpr uint8_t kCachedIo = 0x60;
}  // namespace cbxcache

// Spare record of the configuration image.
namespace cbxspare {
constexpr uint32_t kDeviceId = 0;  // u16
constexpr uint32_t kSequence = 2;  // u16
constexpr uint32_t kType = 4;      // bit 0 dedicated, bit 1 revertible, bit 2 enclosure affinity
constexpr uint32_t kArrayCount = 7;
constexpr uint32_t kArrayRefs = 8;  // u16 each
constexpr uint32_t kMaxArrays = 16;
static_assert(kArrayRefs + 2 * kMaxArrays == cbxcfg::kSpareSize);

constexpr uint8_t kDedicated = 0x01;
constexpr uint8_t kRevertible = 0x02;
constexpr uint8_t kEnclosureAffinity = 0x04;

inline uint32_t arrayCount(const uint8_t* record) {
    return std::min<uint32_t>(record[kArrayCount], kMaxArrays);
}
inline uint16_t arrayRef(const uint8_t* record, uint32_t index) {
    return getLe16(record + kArrayRefs + 2 * index);
}
}  // namespace cbxspare

// Spin-up request: a header and one u16 device id per drive.
namespace cbxspinup {
constexpr uint32_t kSize = 0;   // u32, the request's length
constexpr uint32_t kCount = 4;  // u32; the firmware's answer comes back here
constexpr uint32_t kReserved = 8;
constexpr uint32_t kIds = 10;

constexpr uint64_t lengthFor(uint32_t count) { return kIds + uint64_t{2} * count; }
}  // namespace cbxspinup

// The drive information block (512 bytes), as this side reads it. Little-endian; the
// fields not named here are not read.
namespace cbxpdinfo {
constexpr uint32_t kDeviceId = 0;      // u16
constexpr uint32_t kSequence = 2;      // u16; with the device id, the drive reference (u32 at 0)
constexpr uint32_t kInquiry = 4;       // 96 bytes of standard INQUIRY data
constexpr uint32_t kIdPageHead = 100;  // the device identification page's first 64 bytes
constexpr uint32_t kIdPagePart = 64;
constexpr uint32_t kNotSupported = 164;
constexpr uint32_t kPortNumbers = 166;  // connected ports: path 0 low nibble, path 1 high
constexpr uint32_t kScsiType = 165;
constexpr uint32_t kDeviceSpeed = 167;
constexpr uint32_t kMediaErrors = 168;      // u32
constexpr uint32_t kOtherErrors = 172;      // u32
constexpr uint32_t kPredFailures = 176;     // u32
constexpr uint32_t kLastPredFailSeq = 180;  // u32
constexpr uint32_t kFwState = 184;          // u16
constexpr uint16_t kStateOnline = 0x18;     // the state of an array member in use
constexpr uint32_t kLinkSpeed = 187;
constexpr uint32_t kTypeWord = 188;  // u16
constexpr uint32_t kPathCount = 192;
constexpr uint32_t kPathFlags = 193;     // bits 0-3 path n broken, bit 7 wide port
constexpr uint32_t kConnectors = 194;    // one byte per path
constexpr uint32_t kSasAddresses = 200;  // two u64
constexpr uint32_t kRawBlocks = 232;     // u64
constexpr uint32_t kNonCoercedBlocks = 240;
constexpr uint32_t kCoercedBlocks = 248;
constexpr uint32_t kEnclDeviceId = 256;  // u16
constexpr uint32_t kEnclIndex = 258;
constexpr uint32_t kSlot = 259;
constexpr uint32_t kIdPageTail = 294;  // the page's next 64 bytes
constexpr uint32_t kPowerState = 358;
constexpr uint32_t kEnclPosition = 359;
constexpr uint32_t kInfoOps = 360;        // u32
constexpr uint32_t kPartnerId = 364;      // u16
constexpr uint32_t kEnclPartnerId = 366;  // u16
constexpr uint32_t kSecurity = 368;
constexpr uint32_t kMediaType = 370;
constexpr uint32_t kNotCertified = 371;
constexpr uint32_t kBridgeVendor = 372;    // 8 bytes
constexpr uint32_t kBridgeProduct = 380;   // 16 bytes
constexpr uint32_t kBridgeRevision = 396;  // 4 bytes
constexpr uint32_t kBridgePresent = 400;
constexpr uint32_t kInterface = 401;  // 1 SCSI, 2 SAS, 3 SATA, 4 FC
constexpr uint32_t kTemperature = 402;
constexpr uint32_t kEmulatedBlocks = 403;
constexpr uint32_t kBlockSize = 404;   // u16
constexpr uint32_t kProperties = 408;  // u32
constexpr uint32_t kDiagYear = 412;    // u16; then month, day, hour, minute, second (month 0: none)
constexpr uint32_t kDiagMonth = 414;
constexpr uint32_t kDiagDay = 415;
constexpr uint32_t kDiagHour = 416;
constexpr uint32_t kDiagMinute = 417;
constexpr uint32_t kDiagSecond = 418;
constexpr uint32_t kShieldCounter = 420;
constexpr uint32_t kOtherPortSpeed = 421;
constexpr uint32_t kEnd = 422;
constexpr uint32_t kSize = 512;
static_assert(kEnd <= kSize);
static_assert(kSasAddresses + 16 <= kRawBlocks);

constexpr uint32_t kPaths = 2;  // connector bytes in the block

// Whether a block read for `deviceId` describes that device. A block that
// names another one is not an answer about the drive asked for: taking its
// device id would address the next command to the wrong drive, and taking
// its enclosure id could name the device as its own enclosure.
inline bool describes(const uint8_t* block, uint16_t deviceId) {
    return getLe16(block + kDeviceId) == deviceId;
}

// Type word.
constexpr uint16_t kCfgUseBits = 0x000E;  // bits 1-3
constexpr uint16_t kForeign = 1u << 4;
constexpr uint16_t kInterfaceMask = 0xF000;
// Path flags.
constexpr uint8_t kWidePort = 1u << 7;
// Security byte.
constexpr uint8_t kFdeCapable = 1u << 0;
constexpr uint8_t kFdeEnabled = 1u << 1;
constexpr uint8_t kSecured = 1u << 2;
constexpr uint8_t kLocked = 1u << 3;
constexpr uint8_t kSecuredByForeignKey = 1u << 4;
constexpr uint8_t kNeedsEkmAttention = 1u << 5;
// Drive properties.
constexpr uint32_t kPiType = 0x7;
constexpr uint32_t kPiFormatted = 1u << 3;
constexpr uint32_t kPiEligible = 1u << 4;
constexpr uint32_t kCommissionedSpare = 1u << 7;
constexpr uint32_t kEmergencySpare = 1u << 8;
}  // namespace cbxpdinfo
