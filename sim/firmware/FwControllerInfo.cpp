// The controller describing itself: the controller information (what it can
// do, its limits per RAID level, its versions and its state), the OEM reply
// and the configuration's allowed-operations word. Each is built from the
// controller's named fields on every request; bytes these layouts do not
// name read as zero. None of them is written. The manufacturing defaults,
// which are, live in FwMfgDefaults.cpp.
#include <algorithm>
#include <cstring>
#include <string>
#include <variant>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/FwImageSignatures.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwControllerProperties.h"

namespace sim {
namespace {

using C = ControllerModel;

// ---- Controller information ----

constexpr uint32_t kInfoSize = 2048;
// Offsets count bytes from the start of the 2048-byte reply. Where no width is noted for a number,
// the type of the model member paired with it in kInfoNumbers decides how many bytes are written,
// so check there before placing a new field beside it.
constexpr uint32_t kVendorId = 0;  // u16, and the device, subsystem vendor and subsystem ids after it
constexpr uint32_t kDeviceId = 2;
constexpr uint32_t kSubVendorId = 4;
constexpr uint32_t kSubDeviceId = 6;
constexpr uint32_t kControllerId = 8;
constexpr uint32_t kChipRevision = 10;  // two characters
constexpr uint32_t kHostInterface = 32;
constexpr uint32_t kHostLinkSpeedMax = 33;
constexpr uint32_t kHostLinkSpeed = 34;
constexpr uint32_t kHostPortCount = 39;
constexpr uint32_t kHostPortAddresses = 40;  // u64 each
constexpr uint32_t kHostPortSlots = 8;
constexpr uint32_t kDeviceInterface = 104;
constexpr uint32_t kDevicePortCount = 111;
constexpr uint32_t kDevicePortAddresses = 112;  // u64 each, ports 0 to 7
constexpr uint32_t kDevicePortsHigh = 1696;     // u64 each, ports 8 to 15
constexpr uint32_t kDevicePortSlots = 16;
constexpr uint32_t kDevicePortsLowSlots = 8;
static_assert(kHostPortAddresses + 8 * kHostPortSlots <= kDeviceInterface);
constexpr uint32_t kImageSignature = 176;  // u32: what the headers of the controller's images carry
// Written as a u32, like the pending count at 760. The image table fills the space between the two
// exactly: 184 + 8 * 72 = 760.
constexpr uint32_t kImageCount = 180;
constexpr uint32_t kImageTable = 184;
constexpr uint32_t kPendingImageCount = 760;
constexpr uint32_t kPendingImageTable = 764;
constexpr uint32_t kImageSlots = 8;
constexpr uint32_t kImageEntrySize = 72;
constexpr uint32_t kImageNameSize = 8;  // at entry byte 0
constexpr uint32_t kImageVersion = 8;
constexpr uint32_t kImageVersionSize = 32;  // build date and time follow; not kept
// One byte each, so the drive, array and virtual-drive limits, which the model holds in wider
// fields, are capped at 255 when written.
constexpr uint32_t kMaxArms = 1340;
constexpr uint32_t kMaxSpans = 1341;
constexpr uint32_t kMaxArraysByte = 1342;
constexpr uint32_t kMaxVds = 1343;
constexpr uint32_t kProductName = 1344;
constexpr uint32_t kProductNameSize = 80;
constexpr uint32_t kSerial = 1424;
constexpr uint32_t kSerialSize = 32;  // NUL-terminated
constexpr uint32_t kHardware = 1456;
constexpr uint32_t kMaxCommands = 1464;          // u16
constexpr uint32_t kMaxSge = 1466;               // u16
constexpr uint32_t kMaxTransfer = 1468;          // u32, sectors
constexpr uint32_t kVdCount = 1472;              // u16, then degraded and offline
constexpr uint32_t kVdDegradedCount = 1474;      // u16
constexpr uint32_t kVdOfflineCount = 1476;       // u16
constexpr uint32_t kDeviceCount = 1478;          // u16: drives and enclosures
constexpr uint32_t kDiskCount = 1480;            // u16
constexpr uint32_t kCriticalDiskCount = 1482;    // u16
constexpr uint32_t kFailedDiskCount = 1484;      // u16
constexpr uint32_t kNvramSize = 1486;            // u16, KiB
constexpr uint32_t kMemorySize = 1488;           // u16, MiB
constexpr uint32_t kFlashSize = 1490;            // u16, MiB
constexpr uint32_t kCorrectableErrors = 1492;    // u16
constexpr uint32_t kUncorrectableErrors = 1494;  // u16
constexpr uint32_t kClusterPermitted = 1496;
constexpr uint32_t kClusterActive = 1497;
constexpr uint32_t kStripsPerIo = 1498;  // u16
constexpr uint32_t kRaidLevels = 1500;
constexpr uint32_t kAdapterOps = 1504;
constexpr uint32_t kVdOps = 1508;
constexpr uint32_t kMinStripCode = 1512;
constexpr uint32_t kMaxStripCode = 1513;
constexpr uint32_t kPdOps = 1516;
constexpr uint32_t kDriveMixing = 1520;
constexpr uint32_t kEccBucketCount = 1524;
constexpr uint32_t kSecurityStatus = 1528;
constexpr uint32_t kForwardLevel = 1532;
constexpr uint32_t kBackwardLevel = 1534;
constexpr uint32_t kProperties = 1536;
constexpr uint32_t kPackageVersion = 1600;
constexpr uint32_t kPackageVersionSize = 96;
constexpr uint32_t kWord1926 = 1926;
constexpr uint32_t kVdsPerArray = 1928;
constexpr uint32_t kByte1929 = 1929;
constexpr uint32_t kKeyMode = 1930;
constexpr uint32_t kExpanderVersion = 1940;
constexpr uint32_t kFwCacheSize = 1954;                                     // u16, MiB
// 1954 - 1940 = 14 bytes, which leaves 13 characters and the NUL. Moving kFwCacheSize changes this
// room too.
constexpr uint32_t kExpanderVersionSize = kFwCacheSize - kExpanderVersion;  // with its NUL
constexpr uint32_t kMaxSsdCache = 1936;
constexpr uint32_t kCurrentSsdCache = 1938;
constexpr uint32_t kAdapterOps2 = 1956;
constexpr uint32_t kRocTemperature = 1993;
constexpr uint32_t kSpinupPerMinute = 1992;
constexpr uint32_t kBoardTemperature = 1994;
constexpr uint32_t kWord1996 = 1996;
constexpr uint32_t kHardwareBatteryBit = 0;
constexpr uint32_t kHardwareMemoryBit = 4;
// Bit 9 falls in the second byte of the word: byte 1501, bit 1.
constexpr uint32_t kNoRaid00Bit = 9;  // of the RAID levels: set when RAID 00 is not offered
static_assert(kImageTable + kImageSlots * kImageEntrySize == kPendingImageCount);
static_assert(kPendingImageTable + kImageSlots * kImageEntrySize <= kMaxSpans);
static_assert(kImageVersion + kImageVersionSize <= kImageEntrySize);
static_assert(kProductName + kProductNameSize <= kSerial && kSerial + kSerialSize <= kHardware);
static_assert(kProperties + kPropertyBlockSize == kPackageVersion);
static_assert(kWord1996 + 2 <= kInfoSize);
static_assert(kPackageVersion + kPackageVersionSize <= kDevicePortsHigh &&
              kDevicePortsHigh + 8 * (kDevicePortSlots - kDevicePortsLowSlots) <= kWord1926);
// Status bit: an offline virtual drive keeps preserved cache.
constexpr uint32_t kCachePreservedBit = 5;

// One bit of a flag word: the words are built byte by byte, so a 16-bit word
// (the security status) never spills into the field after it.
struct FlagAt {
    // The first byte of the flag word, not the byte the bit lands in. The bit is counted from the
    // word's lowest bit and may exceed 7; composeInfo adds bit / 8 to the offset.
    uint32_t offset;
    uint8_t bit;
    bool C::*member;
};

// Bits that mirror one bool of the model. Those worked out from something else have no row and are
// set in code: hardware bits 0 and 4, RAID level bit 9 and security status bit 5. Each bit is ORed
// in, so the order of the rows does not matter, but a row for a bit already in use would mix two
// meanings.
constexpr FlagAt kInfoFlags[] = {
    {kHardware, 1, &C::alarmPresent},
    {kHardware, 2, &C::nvramPresent},
    {kHardware, 3, &C::serialDebuggerPresent},
    {kHardware, 5, &C::flashPresent},
    {kHardware, 6, &C::tpmPresent},
    {kHardware, 7, &C::expanderPresent},
    {kHardware, 10, &C::rocSensor},
    {kHardware, 11, &C::boardSensor},
    {kRaidLevels, 0, &C::raid0Supported},
    {kRaidLevels, 1, &C::raid1Supported},
    {kRaidLevels, 2, &C::raid5Supported},
    {kRaidLevels, 3, &C::raid1eSupported},
    {kRaidLevels, 4, &C::raid6Supported},
    {kRaidLevels, 5, &C::raid10Supported},
    {kRaidLevels, 6, &C::raid50Supported},
    {kRaidLevels, 7, &C::raid60Supported},
    {kRaidLevels, 8, &C::srl3Supported},
    {kRaidLevels, 10, &C::prl11Supported},
    {kRaidLevels, 11, &C::prl11SpannedSupported},
    {kRaidLevels, 14, &C::ssdCacheRaid5Supported},
    {kRaidLevels, 15, &C::raidLevelsBit15},
    {kAdapterOps, 0, &C::rebuildRateSupported},
    {kAdapterOps, 1, &C::ccRateSupported},
    {kAdapterOps, 2, &C::bgiRateSupported},
    {kAdapterOps, 3, &C::reconRateSupported},
    {kAdapterOps, 4, &C::patrolRateSupported},
    {kAdapterOps, 5, &C::alarmControlSupported},
    {kAdapterOps, 6, &C::clusterSupported},
    {kAdapterOps, 7, &C::bbuSupported},
    {kAdapterOps, 8, &C::spanningSupported},
    {kAdapterOps, 9, &C::dedicatedSparesSupported},
    {kAdapterOps, 10, &C::revertibleSparesSupported},
    {kAdapterOps, 11, &C::foreignImportSupported},
    {kAdapterOps, 12, &C::selfDiagnosticSupported},
    {kAdapterOps, 13, &C::mixedRedundancySupported},
    {kAdapterOps, 14, &C::globalSparesSupported},
    {kAdapterOps, 15, &C::scsiPassthroughDenied},
    {kAdapterOps, 16, &C::smpPassthroughDenied},
    {kAdapterOps, 17, &C::stpPassthroughDenied},
    {kAdapterOps, 18, &C::multipathSupported},
    {kAdapterOps, 20, &C::importAllForeignSupported},
    {kAdapterOps, 21, &C::connectorNamesSupported},
    {kAdapterOps, 22, &C::allowedOpsSupported},
    {kAdapterOps, 24, &C::adapterOpsBit24},
    {kAdapterOps, 26, &C::securitySupported},
    {kAdapterOps, 27, &C::phyCountersExtSupported},
    {kAdapterOps, 28, &C::oceWithoutDrivesSupported},
    {kAdapterOps, 29, &C::ekmSupported},
    {kAdapterOps, 30, &C::snapshotSupported},
    {kVdOps, 0, &C::vdReadPolicySupported},
    {kVdOps, 1, &C::vdWritePolicySupported},
    {kVdOps, 2, &C::vdIoPolicySupported},
    {kVdOps, 3, &C::vdAccessPolicySupported},
    {kVdOps, 4, &C::diskCachePolicySupported},
    {kVdOps, 5, &C::vdReconstructionSupported},
    {kVdOps, 6, &C::vdLocateDenied},
    {kVdOps, 7, &C::vdCcDenied},
    {kVdOps, 8, &C::vdEncryptionSupported},
    {kVdOps, 9, &C::vdBbmSupported},
    {kVdOps, 11, &C::perfMonitorSupported},
    {kVdOps, 12, &C::vdPowerSaveSupported},
    {kVdOps, 13, &C::powerSaveMaxNoCacheSupported},
    {kVdOps, 14, &C::breakMirrorSupported},
    {kVdOps, 15, &C::ssdCacheWriteBackSupported},
    {kVdOps, 16, &C::ssdCacheAssociationSupported},
    {kPdOps, 0, &C::pdForceOnlineSupported},
    {kPdOps, 1, &C::pdForceOfflineSupported},
    {kPdOps, 2, &C::pdForceRebuildSupported},
    {kPdOps, 3, &C::pdForceFailedDenied},
    {kPdOps, 4, &C::pdForceGoodBadDenied},
    {kPdOps, 5, &C::pdMissingReplaceDenied},
    {kPdOps, 6, &C::pdClearDenied},
    {kPdOps, 7, &C::pdLocateDenied},
    {kPdOps, 8, &C::spinDownSupported},
    {kPdOps, 9, &C::pdSpinUpSupported},
    {kPdOps, 10, &C::pdT10PowerSupported},
    {kPdOps, 11, &C::pdTemperatureSupported},
    {kDriveMixing, 0, &C::sasDrivesSupported},
    {kDriveMixing, 1, &C::sataDrivesSupported},
    {kDriveMixing, 2, &C::mixInEnclosure},
    {kDriveMixing, 3, &C::mixSasSataHdd},
    {kDriveMixing, 4, &C::sataInCluster},
    {kDriveMixing, 5, &C::mixSasSataSsd},
    {kDriveMixing, 6, &C::mixSsdHdd},
    {kSecurityStatus, 1, &C::keyAssigned},
    {kSecurityStatus, 2, &C::keyFailed},
    {kSecurityStatus, 3, &C::keyNotBackedUp},
    {kSecurityStatus, 6, &C::rebootRequired},
    {kSecurityStatus, 9, &C::securityStatusBit9},
    {kSecurityStatus, 10, &C::securityStatusBit10},
    {kAdapterOps2, 0, &C::piSupported},
    {kAdapterOps2, 1, &C::ldPiType1Supported},
    {kAdapterOps2, 2, &C::ldPiType2Supported},
    {kAdapterOps2, 3, &C::ldPiType3Supported},
    {kAdapterOps2, 5, &C::shieldStateSupported},
    {kAdapterOps2, 6, &C::ssdWriteCacheChangeBlocked},
    {kAdapterOps2, 7, &C::bgOpSuspendResumeSupported},
    {kAdapterOps2, 8, &C::emergencySparesSupported},
    {kAdapterOps2, 15, &C::realTimeSchedulingSupported},
    {kAdapterOps2, 16, &C::onlineFwUpdateSupported},
    {kAdapterOps2, 17, &C::logicalSectorSizeSupported},
    {kAdapterOps2, 18, &C::adapterOps2Bit18},
    // Controller properties commands
    {kAdapterOps2, 13, &C::perfTuningSupported},
    {kAdapterOps2, 14, &C::ssdPatrolReadSupported},
};

// A number copied from the model without clamping or conversion.
struct NumberAt {
    uint32_t offset;
    // The alternative held selects the width: one byte, a little-endian u16 or a little-endian
    // u32. Widening a field in the model therefore also widens what is written, and could run over
    // the next field of the reply.
    std::variant<uint8_t C::*, uint16_t C::*, uint32_t C::*> member;
};

// Numbers that need a cap, a condition or a count are left out of this table and written by
// composeInfo and its helpers.
constexpr NumberAt kInfoNumbers[] = {
    {kVendorId, &C::vendorId},
    {kDeviceId, &C::deviceId},
    {kSubVendorId, &C::subVendorId},
    {kSubDeviceId, &C::subDeviceId},
    {kControllerId, &C::controllerId},
    {kHostInterface, &C::hostInterface},
    {kHostLinkSpeedMax, &C::hostLinkSpeedMax},
    {kHostLinkSpeed, &C::hostLinkSpeed},
    {kDeviceInterface, &C::deviceInterface},
    {kMaxCommands, &C::maxParallelCommands},
    {kMaxSge, &C::maxSgeCount},
    {kMaxTransfer, &C::maxTransferSectors},
    {kCorrectableErrors, &C::memoryCorrectableErrors},
    {kUncorrectableErrors, &C::memoryUncorrectableErrors},
    {kStripsPerIo, &C::maxStripsPerIo},
    {kFwCacheSize, &C::fwCacheMb},
    {kSpinupPerMinute, &C::spinupPerMinute},
    {kEccBucketCount, &C::eccBucketCount},
    {kForwardLevel, &C::forwardCompatibility},
    {kBackwardLevel, &C::backwardCompatibility},
    {kWord1926, &C::infoWord1926},
    {kVdsPerArray, &C::maxVdsPerArray},
    {kByte1929, &C::infoByte1929},
    {kKeyMode, &C::keyManagementMode},
    {kCurrentSsdCache, &C::currentSsdCacheGb},
    {kRocTemperature, &C::rocTemperature},
    {kBoardTemperature, &C::boardTemperature},
    {kWord1996, &C::infoWord1996},
};

// The drive-count limit word of a RAID level: the maximum in bits 4 to 15;
// the minimum in bits 0 to 3, or per span in bits 1 to 3 for the spanned
// levels.
struct DriveLimitAt {
    // Byte offset of the 16-bit word in the controller information.
    uint32_t offset;
    uint8_t C::*min;
    uint16_t C::*max;
    // Selects how limitWord packs the minimum: shifted up by one bit with room for 0 to 7, or
    // unshifted with room for 0 to 15.
    bool perSpan;
};

// No row covers bytes 1894 and 1895, so that word stays zero.
constexpr DriveLimitAt kDriveLimits[] = {
    {1888, &C::raid0MinDrives, &C::raid0MaxDrives, false},
    {1890, &C::raid1MinDrives, &C::raid1MaxDrives, false},
    {1892, &C::raid5MinDrives, &C::raid5MaxDrives, false},
    {1896, &C::raid6MinDrives, &C::raid6MaxDrives, false},
    {1898, &C::raid10MinSpanDrives, &C::raid10MaxDrives, true},
    {1900, &C::raid50MinSpanDrives, &C::raid50MaxDrives, true},
    {1902, &C::raid60MinSpanDrives, &C::raid60MaxDrives, true},
    {1904, &C::prl11MinDrives, &C::prl11MaxDrives, false},
    {1906, &C::prl11SpannedMinSpanDrives, &C::prl11SpannedMaxDrives, true},
};

// The flash images, each shown when its version is known; a pending change
// of the same version field is an image flashed but not yet active.
struct ImageKind {
    // Goes into the 8-byte name field of an image entry; the four-letter names leave its last four
    // bytes zero.
    const char* name;
    std::string C::*version;
    // Must equal the field name a pending change carries, character for character, or the waiting
    // image is not listed.
    const char* field;
};

// Row order is slot order for the active images. There are four kinds for eight slots, so
// composeInfo fills that table without a bound check; more than eight kinds would run into the
// pending count and table behind it.
const ImageKind kImageKinds[] = {
    {"APP", &C::firmwareVersion, "version.firmware"},
    {"BIOS", &C::biosVersion, "version.bios"},
    {"BTBL", &C::bootBlockVersion, "version.boot-block"},
    {"NVDT", &C::nvdataVersion, "version.nvdata"},
};

// At most `size` bytes of `text`; the zeroed block ends a shorter one.
void putText(uint8_t* field, uint32_t size, const std::string& text) {
    // Copies no terminator. A caller whose field must end in a NUL passes one less than the
    // field's size, and the field has to be zero beforehand, or old bytes would follow a short
    // text.
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), size));
}

// The slot must be below kImageSlots; nothing is checked here, the callers keep to it.
void putImage(uint8_t* table, uint32_t slot, const char* name, const std::string& version) {
    uint8_t* entry = table + slot * kImageEntrySize;
    putText(entry, kImageNameSize, name);
    // At most 31 characters, so the last version byte stays NUL. Entry bytes 40 to 71 are not
    // touched and remain zero.
    putText(entry + kImageVersion, kImageVersionSize - 1, version);
}

// A strip size as the firmware codes it: the power of two of its 512-byte
// blocks.
uint8_t stripCode(uint32_t kb) {
    uint8_t code = 0;
    // Counts the halvings down to one block: 64 KiB is 128 blocks and gives 7, 1 KiB is 2 blocks
    // and gives 1. A size that is no power of two rounds down, and 0 gives 0.
    for (uint32_t blocks = kb * 2; blocks > 1; blocks >>= 1) ++code;
    return code;
}

// With a minimum of 3 and a maximum of 32 the word is 0x203 for a plain level and 0x206 for a
// spanned one, where the minimum moves up one bit.
uint16_t limitWord(const C& c, const DriveLimitAt& l) {
    const uint8_t min = c.*l.min;
    // The mask comes before the shift so the maximum stays within its twelve bits; a value above
    // 4095 loses its high bits.
    const uint16_t max = static_cast<uint16_t>((c.*l.max & 0x0FFF) << 4);
    return static_cast<uint16_t>(max | (l.perSpan ? (min & 0x07) << 1 : min & 0x0F));
}

// Images waiting for the controller's next reboot, as many as the table holds.
uint32_t putPendingImages(const FwRequest& r, uint8_t* info) {
    // The list of pending changes belongs to the host, so without one there is nothing to show and
    // the count is zero.
    if (r.host == nullptr) return 0;
    // Pending changes name their controller by its index as decimal text, so the index is
    // converted once and compared as a string.
    const std::string ref = std::to_string(r.index);
    uint32_t count = 0;
    for (const PendingChange& p : r.host->pending) {
        // Tested before each change is looked at. Since the field names in kImageKinds differ, one
        // change fills at most one slot, and the count cannot pass eight.
        if (count == kImageSlots) break;
        if (p.kind != "controller" || p.ref != ref) continue;
        // A pending change of some other controller setting matches no kind and takes no slot.
        // Images appear in the order of the pending list, not of kImageKinds.
        for (const ImageKind& image : kImageKinds)
            if (p.field == image.field) putImage(info + kPendingImageTable, count++, image.name, p.value);
    }
    // The caller stores this as the pending image count, so it must equal the slots filled.
    return count;
}

// The host ports have addresses of their own; the device ports carry the
// controller's SAS address and the ones after it, ports 8 to 15 in the
// second table.
void composeIdentityAndPorts(const C& c, uint8_t* out) {
    // Both bytes may hold characters, so this field has no terminator.
    putText(out + kChipRevision, 2, c.chipRevision);
    // The full number of ports, even when it exceeds the eight addresses the table has room for.
    // The device port count below works the same way with sixteen.
    out[kHostPortCount] = c.hostPorts;
    for (uint32_t i = 0; i < std::min<uint32_t>(c.hostPorts, kHostPortSlots); ++i)
        putLe64(out + kHostPortAddresses + 8 * i, c.hostPortAddress + i);
    out[kDevicePortCount] = c.devicePorts;
    for (uint32_t i = 0; i < std::min<uint32_t>(c.devicePorts, kDevicePortSlots); ++i) {
        // Port 7 is the last in the first table, at 112 + 56 = 168; port 9 goes to 1696 + 8 * 1 =
        // 1704. The split is needed because the image signature starts at 176, right behind port
        // 7.
        uint8_t* at = i < kDevicePortsLowSlots ? out + kDevicePortAddresses + 8 * i
                                               : out + kDevicePortsHigh + 8 * (i - kDevicePortsLowSlots);
        putLe64(at, c.sasAddress + i);
    }
    // Capped rather than cut off: a limit of 256 reads as 255, where a bare cast would make it 0.
    // The memory size below is capped at 0xFFFF for the same reason.
    out[kMaxArms] = static_cast<uint8_t>(std::min<uint16_t>(c.maxDrivesPerArray, 255));
    out[kMaxArraysByte] = static_cast<uint8_t>(std::min<uint16_t>(c.maxArrays, 255));
    putLe16(out + kMemorySize, static_cast<uint16_t>(std::min<uint32_t>(c.memoryMb, 0xFFFF)));
    putLe16(out + kNvramSize, c.nvramKb);
    putLe16(out + kFlashSize, c.flashMb);
    out[kClusterPermitted] = c.clusterPermitted ? 1 : 0;
    out[kClusterActive] = c.clusterActive ? 1 : 0;
    // Without an expander the field stays zero, even if the model holds a version for one.
    if (c.expanderPresent) putText(out + kExpanderVersion, kExpanderVersionSize - 1, c.expanderVersion);
}

// What is present now, counted from the configuration the firmware holds.
void composeDeviceCounts(const C& c, uint8_t* out) {
    uint16_t degraded = 0, offline = 0, disks = 0, critical = 0, failed = 0;
    // One virtual drive with preserved cache is enough to set the controller's bit.
    bool cachePreserved = false;
    for (const VirtualDriveModel& v : c.virtualDrives) {
        const auto state = static_cast<VdState>(v.state);
        // Both degrees of degradation go into one count. Virtual drives that are neither degraded
        // nor offline show only in the total.
        if (state == VdState::PartiallyDegraded || state == VdState::Degraded) ++degraded;
        if (state == VdState::Offline) ++offline;
        cachePreserved = cachePreserved || v.preservedCache;
    }
    for (const DriveModel& d : c.drives) {
        // A pulled drive keeps its row in the model, but it is not present and must not add to the
        // disk, critical or failed counts.
        if (d.pulled) continue;
        ++disks;
        // Independent of the test below: a failed drive with predicted failures counts as both
        // critical and failed.
        if (d.predictiveFailures > 0) ++critical;
        if (static_cast<DriveState>(d.state) == DriveState::Failed) ++failed;
    }
    // Caps a list's size at what the 16-bit field can hold, so a huge list does not wrap to a
    // small number.
    const auto count = [](size_t n) { return static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF)); };
    putLe16(out + kVdCount, count(c.virtualDrives.size()));
    putLe16(out + kVdDegradedCount, degraded);
    putLe16(out + kVdOfflineCount, offline);
    putLe16(out + kDeviceCount, count(size_t{disks} + c.enclosures.size()));
    putLe16(out + kDiskCount, disks);
    putLe16(out + kCriticalDiskCount, critical);
    putLe16(out + kFailedDiskCount, failed);
    // ORed in, because composeInfo has already put the key flags into this byte; an assignment
    // would wipe them.
    if (cachePreserved) out[kSecurityStatus] |= 1u << kCachePreservedBit;
}

// Fills all kInfoSize bytes at `out`, which must have that much room whatever length the request
// asked for.
void composeInfo(const FwRequest& r, uint8_t* out) {
    const C& c = r.controller;
    // Has to come first: later steps OR bits into the flag words and write texts without
    // terminators, and both rely on zeroed bytes.
    std::memset(out, 0, kInfoSize);
    uint32_t images = 0;
    // Slots are packed: a kind with an empty version takes none. With only APP and NVDT known,
    // they fill slots 0 and 1 and the count is 2.
    for (const ImageKind& image : kImageKinds)
        if (!(c.*image.version).empty()) putImage(out + kImageTable, images++, image.name, c.*image.version);
    putLe32(out + kImageCount, images);
    // The call fills the pending table and returns how many entries it wrote, so table and count
    // agree.
    putLe32(out + kPendingImageCount, putPendingImages(r, out));
    // The remainder keeps the index inside the signature table for a family number beyond its end.
    putLe32(out + kImageSignature, fwimage::kSignatures[c.imageFamily % std::size(fwimage::kSignatures)]);

    out[kMaxSpans] = static_cast<uint8_t>(c.maxSpans);
    out[kMaxVds] = static_cast<uint8_t>(std::min<uint16_t>(c.maxVirtualDrives, 255));
    putText(out + kProductName, kProductNameSize, c.product);
    putText(out + kSerial, kSerialSize - 1, c.serial);
    // Security status bit 9, for example, becomes byte 1528 + 1, bit 1. Writing single bytes also
    // avoids any dependence on the byte order of the machine running the simulation.
    for (const FlagAt& f : kInfoFlags)
        if (c.*f.member) out[f.offset + f.bit / 8] |= static_cast<uint8_t>(1u << (f.bit % 8));
    if (batteryOf(c) != nullptr) out[kHardware] |= 1u << kHardwareBatteryBit;
    if (c.memoryMb > 0) out[kHardware] |= 1u << kHardwareMemoryBit;
    // Inverted against the other RAID level bits: it is set when the level is missing.
    if (!c.raid00Supported) out[kRaidLevels + kNoRaid00Bit / 8] |= 1u << (kNoRaid00Bit % 8);
    out[kMinStripCode] = stripCode(c.minStripKb);
    out[kMaxStripCode] = stripCode(c.maxStripKb);
    for (const NumberAt& n : kInfoNumbers) {
        // get_if yields a pointer to the stored member pointer, hence the two stars: one to reach
        // the member pointer, one to apply it to the controller.
        if (auto m = std::get_if<uint8_t C::*>(&n.member)) out[n.offset] = c.**m;
        else if (auto w = std::get_if<uint16_t C::*>(&n.member)) putLe16(out + n.offset, c.**w);
        else putLe32(out + n.offset, c.*std::get<uint32_t C::*>(n.member));
    }
    composeIdentityAndPorts(c, out);
    // Must run after the memset, since it adds its bit to the security status instead of writing
    // the whole word.
    composeDeviceCounts(c, out);
    // A controller without SSD caching has no room for a cache.
    putLe16(out + kMaxSsdCache, c.ssdCacheSupported ? c.maxSsdCacheGb : 0);
    // Fills the 64 bytes from 1536 up to the package version; the static_assert on
    // kPropertyBlockSize fails to compile if the block's size no longer matches that gap.
    composePropertyBlock(c, out + kProperties);
    putText(out + kPackageVersion, kPackageVersionSize - 1, c.packageVersion);
    for (const DriveLimitAt& l : kDriveLimits) putLe16(out + l.offset, limitWord(c, l));
}

// ---- OEM reply and the configuration's allowed operations ----

constexpr uint32_t kOemReplySize = 24;
// The first three bytes are written by name in readOemInfo, the other known ones through
// kOemFeatureBytes.
constexpr uint32_t kOemId = 0;
constexpr uint32_t kOemClusterDisable = 1;
constexpr uint32_t kOemSasDisable = 2;
// The OEM feature switches a settings file is checked against.
struct OemByteAt {
    uint32_t offset;
    uint8_t C::*member;
};
// Byte 8 has no row, nor do bytes 15 to 23; they read as zero.
constexpr OemByteAt kOemFeatureBytes[] = {
    {3, &C::oemMaxDisks},
    {4, &C::oemEnableRaid6},
    {5, &C::oemDisableWideCache},
    {6, &C::oemDisableRaid5},
    {7, &C::oemEnableSecurity},
    {9, &C::oemEnableCtio},
    {10, &C::oemEnableSnapshot},
    {11, &C::oemEnableSsc},
    {12, &C::oemEnableReducedFeatureSet},
    {13, &C::oemEnableCacheOffload},
    {14, &C::oemEnableSscWb},
};
constexpr uint32_t kAllowedOpsSize = 4;

// Every reply is built whole and handed out as far as the frame's data
// length reaches.
template <uint32_t N>
void reply(FwRequest& r, const uint8_t (&block)[N]) {
    // A shorter request gets the leading bytes and still succeeds; a longer one keeps whatever its
    // buffer held past the block. N comes from the array's type, so pass the array itself, not a
    // pointer to it.
    std::memcpy(r.data, block, std::min(r.length, N));
}

uint8_t readInfo(FwRequest& r) {
    // Left uninitialised because composeInfo clears it. The full block is built here, not in the
    // request's data, which may be shorter.
    uint8_t info[kInfoSize];
    composeInfo(r, info);
    reply(r, info);
    return kFwOk;
}

uint8_t readOemInfo(FwRequest& r) {
    // Zeroed here, since the bytes no field names are not written afterwards.
    uint8_t block[kOemReplySize] = {};
    block[kOemId] = r.controller.oemId;
    block[kOemClusterDisable] = r.controller.oemClusterDisable;
    block[kOemSasDisable] = r.controller.oemSasDisable;
    for (const OemByteAt& b : kOemFeatureBytes) block[b.offset] = r.controller.*b.member;
    reply(r, block);
    return kFwOk;
}

// A controller that does not offer the allowed-operations queries does not
// know the command.
uint8_t readCfgAllowedOps(FwRequest& r) {
    // Checked before anything is written, so a refused request leaves its data as it was. The same
    // model flag sets bit 22 of the adapter operations, so the information and this command agree.
    if (!r.controller.allowedOpsSupported) return kFwUnknownOpcode;
    uint8_t word[kAllowedOpsSize];
    putLe32(word, r.controller.cfgAllowedOps);
    reply(r, word);
    return kFwOk;
}

// The handlers are local to this file and are reached through these rows. All three only read the
// model, so no row passes the FwNeeds argument that the handlers changing settings are registered
// with.
const FwRegistration registrations[] = {
    {kDcmdCtrlGetInfo, readInfo},
    {kDcmdCtrlGetOemInfo, readOemInfo},
    {kDcmdCfgGetAllowedOps, readCfgAllowedOps},
};

}  // namespace
}  // namespace sim
