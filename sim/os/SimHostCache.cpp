/*
 * Answers host-cache commands and controller queries by translating between the typed host model
 * and fixed byte layouts. hostCacheCommand checks the driver state, the buffer size and, for the
 * two group reports, that a cache group exists; then the put functions write an answer, or
 * changeDevice finds the device an entry names and applies the change. The group itself is not
 * stored: it exists while a cache device is configured, so it is worked out from state.hostDevices
 * on each command. libControllerInfo and flashCardStatus only read the model, through the copy
 * that describe returns.
 */
#include "sim/os/SimHostCache.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "ctrl/BzUt2Commands.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/os/SimLibrary.h"

namespace sim {

namespace {

// One device as the driver describes it (832 bytes), the data of the add,
// remove and online commands too.
constexpr size_t kEntrySize = 832;
// A text field ends where the next one begins, and putEntry takes its sizes from these
// differences: the node gets 256 - 0 = 256 bytes, the label 576 - 512 = 64. Moving one offset
// therefore also resizes the field before it.
constexpr size_t kEntryNode = 0;
constexpr size_t kEntryPath = 256;
constexpr size_t kEntryLabel = 512;
constexpr size_t kEntryVendor = 576;
constexpr size_t kEntryModel = 640;
constexpr size_t kEntryScsiId = 704;
// The state byte follows the id directly: 704 + 97 = 801.
constexpr size_t kScsiIdSize = 97;
constexpr size_t kEntryState = 801;
constexpr size_t kEntryUnconfigured = 803;
constexpr size_t kEntryContent = 804;
constexpr size_t kEntryBlocks = 808;
static_assert(kEntryBlocks + 8 <= kEntrySize);

// A list of devices: a u32 count and 256 entries.
constexpr size_t kListSlots = 256;
constexpr size_t kListEntries = 4;
// The entries end at 4 + 256 * 832 = 212996, so the last 20 bytes of a list stay zero.
constexpr size_t kListSize = 213016;
static_assert(kListEntries + kListSlots * kEntrySize <= kListSize);

// The cache group's configuration.
constexpr size_t kConfigSize = 426320;
constexpr size_t kConfigVersion = 13;
constexpr size_t kConfigName = 14;
constexpr size_t kConfigCacheDevices = 270;
// The second list starts right behind the first: 270 + 213016 = 213286. Neither offset is a
// multiple of 4, so the numbers are stored through the byte-order helpers, not through casted
// pointers.
constexpr size_t kConfigVirtualDrives = 213286;
static_assert(kConfigVirtualDrives + kListSize <= kConfigSize);

// The cache group's statistics.
constexpr size_t kStatsSize = 368;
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
static_assert(kStatsMisses + 8 <= kStatsSize);

// Controller information: the fields a flash-card listing reads.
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
static_assert(kInfoMoreSettings + 4 <= kInfoSize);

// Flash-card status.
constexpr size_t kCardSize = 22;
constexpr size_t kCardAuxPower = 0;
constexpr size_t kCardLifeCurve = 2;
constexpr size_t kCardLifeLeft = 4;
constexpr size_t kCardStatus = 8;

// `text` into a field of `size` bytes, cut to leave its terminating NUL.
void putText(uint8_t* at, size_t size, const std::string& text) {
    // `size` must be at least 1, or size - 1 wraps and nothing limits the copy. A text of 300
    // characters in a 256-byte field keeps its first 255. Bytes behind the NUL are not touched, so
    // callers clear the whole block first.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(at, text.data(), n);
    at[n] = 0;
}

// A field without a NUL yields all its `size` bytes, so reading a caller's entry never runs into
// the next field.
std::string textAt(const uint8_t* at, size_t size) {
    const void* end = std::memchr(at, 0, size);
    return std::string(reinterpret_cast<const char*>(at),
                       end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - at) : size);
}

// Byte 802 belongs to no field here and is not written; it is zero because putList clears the list
// beforehand.
void putEntry(uint8_t* e, const HostDeviceModel& d) {
    putText(e + kEntryNode, kEntryPath - kEntryNode, d.node);
    putText(e + kEntryPath, kEntryLabel - kEntryPath, d.path);
    putText(e + kEntryLabel, kEntryVendor - kEntryLabel, d.label);
    putText(e + kEntryVendor, kEntryModel - kEntryVendor, d.vendor);
    putText(e + kEntryModel, kEntryScsiId - kEntryModel, d.model);
    putText(e + kEntryScsiId, kScsiIdSize, d.scsiId);
    e[kEntryState] = d.state;
    // The flag is inverted on the wire: 1 means the device is not configured.
    e[kEntryUnconfigured] = d.configured ? 0 : 1;
    putLe32(e + kEntryContent, d.content);
    putLe64(e + kEntryBlocks, d.blocks);
}

bool isRole(const HostDeviceModel& d, HostDeviceRole role) { return d.role == static_cast<uint8_t>(role); }

// The devices of `role` (configured ones only when `configuredOnly`) into a
// device list; the list holds 256 at most.
void putList(uint8_t* list, const HostState& state, HostDeviceRole role, bool configuredOnly) {
    std::memset(list, 0, kListSize);
    uint32_t count = 0;
    for (const HostDeviceModel& d : state.hostDevices) {
        // Once 256 entries are written, further matches are skipped, which keeps the next write
        // inside the list. Skipped devices leave no gap, since the slot comes from `count`: the
        // third match lands at 4 + 2 * 832 = 1668.
        if (!isRole(d, role) || (configuredOnly && !d.configured) || count == kListSlots) continue;
        putEntry(list + kListEntries + count * kEntrySize, d);
        ++count;
    }
    putLe32(list, count);
}

size_t countConfigured(const HostState& state, HostDeviceRole role) {
    return static_cast<size_t>(
        std::count_if(state.hostDevices.begin(), state.hostDevices.end(),
                      [&](const HostDeviceModel& d) { return isRole(d, role) && d.configured; }));
}

// Serves both as the total in the statistics and as the space already taken when addCacheDevice
// checks the block limit.
uint64_t configuredCacheBlocks(const HostState& state) {
    uint64_t total = 0;
    for (const HostDeviceModel& d : state.hostDevices)
        if (isRole(d, HostDeviceRole::Cache) && d.configured) total += d.blocks;
    return total;
}

// The device an add, remove or online names with its entry: the same role,
// SCSI id and device node.
HostDeviceModel* named(HostState& state, HostDeviceRole role, const uint8_t* entry) {
    // Both texts must match exactly, including case; the other fields of the entry are ignored.
    // The first match in model order wins. The result points into state.hostDevices, so nothing
    // may be inserted there or removed while it is in use.
    const std::string scsiId = textAt(entry + kEntryScsiId, kScsiIdSize);
    const std::string node = textAt(entry + kEntryNode, kEntryPath - kEntryNode);
    for (HostDeviceModel& d : state.hostDevices)
        if (isRole(d, role) && d.scsiId == scsiId && d.node == node) return &d;
    return nullptr;
}

// The checks run before the first write, so a refusal leaves the model as it was. A device that is
// both configured and busy reports that it is already configured.
uint32_t addCacheDevice(HostState& state, const HostCacheModel& cache, HostDeviceModel& d, bool& changed) {
    if (d.configured) return kQsxAlreadyConfigured;
    if (d.busy) return kQsxDeviceBusy;
    const uint64_t blocks = configuredCacheBlocks(state);
    // A block limit of 0 means no limit. Comparing against the limit minus the new device avoids
    // overflow in a sum, and testing d.blocks first keeps that subtraction from wrapping. With a
    // limit of 1000, 800 in use and a device of 300, 800 > 700 refuses; with 700 in use it fits
    // exactly.
    if (countConfigured(state, HostDeviceRole::Cache) >= cache.maxCacheDevices ||
        (cache.maxCacheBlocks != 0 &&
         (d.blocks > cache.maxCacheBlocks || blocks > cache.maxCacheBlocks - d.blocks)))
        return kQsxLimitReached;
    d.configured = true;
    d.content = 0;  // whatever the device held is gone
    changed = true;
    return 0;
}

uint32_t removeCacheDevice(const HostState& state, HostDeviceModel& d, bool& changed) {
    if (!d.configured) return kQsxNotConfigured;
    if (d.busy) return kQsxDeviceBusy;
    // The count includes this device, which is known to be configured here, so 1 means it is the
    // last one. Removing it would end the group while virtual drives still depend on it; without
    // configured drives the last device may go.
    if (countConfigured(state, HostDeviceRole::Cache) == 1 && countConfigured(state, HostDeviceRole::Vd) > 0)
        return kQsxVdsConfigured;
    d.configured = false;
    changed = true;
    return 0;
}

// Relies on changeDevice having checked that a cache group exists. Unlike a cache device, the
// drive keeps its `content` value.
uint32_t addVirtualDrive(const HostState& state, const HostCacheModel& cache, HostDeviceModel& d,
                         bool& changed) {
    if (d.configured) return kQsxAlreadyConfigured;
    if (d.busy) return kQsxDeviceBusy;
    if (countConfigured(state, HostDeviceRole::Vd) >= cache.maxVirtualDrives) return kQsxLimitReached;
    d.configured = true;
    changed = true;
    return 0;
}

// A drive that is not configured gets its own status here, distinct from the one removeCacheDevice
// and onlineVirtualDrive return.
uint32_t removeVirtualDrive(HostDeviceModel& d, bool& changed) {
    if (!d.configured) return kQsxVdNotConfigured;
    if (d.busy) return kQsxDeviceBusy;
    d.configured = false;
    changed = true;
    return 0;
}

uint32_t onlineVirtualDrive(HostDeviceModel& d, bool& changed) {
    if (!d.configured) return kQsxNotConfigured;
    if (d.busy) return kQsxDeviceBusy;
    // A drive that is already online still succeeds, but `changed` is left alone because the model
    // stays the same.
    if (d.state != static_cast<uint8_t>(HostDeviceState::Online)) {
        d.state = static_cast<uint8_t>(HostDeviceState::Online);
        changed = true;
    }
    return 0;
}

// Add, remove or online of the device that the entry in `data` names.
uint32_t changeDevice(HostState& state, const HostCacheModel& cache, uint8_t command, const uint8_t* data,
                      bool& changed) {
    const bool cacheCommand = command == kQsxCmdAddCacheDevice || command == kQsxCmdRemoveCacheDevice;
    // Tested before the lookup, so adding a drive without a cache group reports the missing group
    // even when the entry names no known device.
    if (command == kQsxCmdAddVirtualDrive && countConfigured(state, HostDeviceRole::Cache) == 0)
        return kQsxNoCacheGroup;
    // Reads the entry from `data`; hostCacheCommand has already made sure that 832 bytes are
    // there.
    HostDeviceModel* d = named(state, cacheCommand ? HostDeviceRole::Cache : HostDeviceRole::Vd, data);
    if (d == nullptr || !d->valid) return kQsxDeviceNotValid;
    switch (command) {
        case kQsxCmdAddCacheDevice: return addCacheDevice(state, cache, *d, changed);
        case kQsxCmdRemoveCacheDevice: return removeCacheDevice(state, *d, changed);
        case kQsxCmdAddVirtualDrive: return addVirtualDrive(state, cache, *d, changed);
        case kQsxCmdRemoveVirtualDrive: return removeVirtualDrive(*d, changed);
        // hostCacheCommand passes on five commands only, so online is the one left for this
        // branch.
        default: return onlineVirtualDrive(*d, changed);
    }
}

void putConfig(uint8_t* block, const HostState& state, const HostCacheModel& cache) {
    std::memset(block, 0, kConfigSize);
    // Major version in the upper five bits, minor in the lower three: 2.1 becomes 2 << 3 | 1 = 17.
    // A minor version above 7 loses its upper bits instead of spilling into the major.
    block[kConfigVersion] = static_cast<uint8_t>(cache.versionMajor << 3 | (cache.versionMinor & 7));
    putText(block + kConfigName, kConfigCacheDevices - kConfigName, cache.name);
    putList(block + kConfigCacheDevices, state, HostDeviceRole::Cache, true);
    putList(block + kConfigVirtualDrives, state, HostDeviceRole::Vd, true);
}

void putStats(uint8_t* block, const HostState& state, const HostCacheModel& cache) {
    std::memset(block, 0, kStatsSize);
    // The name starts at offset 0, so the offset of the first counter is also the size of its
    // field.
    putText(block, kStatsVds, cache.name);
    putLe32(block + kStatsVds, static_cast<uint32_t>(countConfigured(state, HostDeviceRole::Vd)));
    putLe32(block + kStatsCacheDevices, static_cast<uint32_t>(countConfigured(state, HostDeviceRole::Cache)));
    putLe32(block + kStatsQueueDepth, cache.queueDepth);
    putLe64(block + kStatsTotal, configuredCacheBlocks(state));
    putLe64(block + kStatsUsed, cache.usedBlocks);
    putLe64(block + kStatsLine, cache.lineBlocks);
    putLe64(block + kStatsWindow, cache.windowBlocks);
    putLe64(block + kStatsReads, cache.reads);
    putLe64(block + kStatsWrites, cache.writes);
    putLe64(block + kStatsHits, cache.hits);
    putLe64(block + kStatsMisses, cache.misses);
}

// The data size each command needs.
uint32_t neededSize(uint8_t command) {
    switch (command) {
        case kQsxCmdListCacheDevices:
        case kQsxCmdListVirtualDrives: return kListSize;
        case kQsxCmdConfigInfo: return kConfigSize;
        case kQsxCmdClearConfig: return 0;
        case kQsxCmdPerfStats: return kStatsSize;
        // Covers the five device commands, and unknown ones too: those are refused for a short
        // buffer before they are refused as unknown.
        default: return kEntrySize;
    }
}

LibControllerModel describe(const HostState& state, uint32_t id) {
    // Returns a copy, so callers cannot change the model through it. With duplicate ids the first
    // description counts.
    for (const LibControllerModel& c : state.libControllers)
        if (c.id == id) return c;
    LibControllerModel c = newEntity<LibControllerModel>();
    c.id = id;
    return c;
}

void putImages(uint8_t* info, const LibControllerModel& c) {
    struct Image {
        const char* name;
        const std::string& version;
        const std::string& build;
    };
    // The array below holds references, so this empty text must be a named object that lives as
    // long as the array does.
    const std::string none;
    const Image images[] = {
        {"APP", c.appVersion, c.appBuild}, {"BIOS", c.biosVersion, none}, {"NVDATA", c.nvdataVersion, none}};
    uint32_t count = 0;
    for (const Image& image : images) {
        // Images without a version are left out and the rest move up: with no APP version, BIOS
        // takes offset 184 and NVDATA 184 + 72 = 256, and the count is 2.
        if (image.version.empty()) continue;
        uint8_t* at = info + kInfoImages + count * kImageSize;
        putText(at, kImageVersion, image.name);
        putText(at + kImageVersion, kImageBuild - kImageVersion, image.version);
        putText(at + kImageBuild, kImageSize - kImageBuild, image.build);
        ++count;
    }
    putLe32(info + kInfoImageCount, count);
}

}  // namespace

uint32_t hostCacheCommand(HostState& state, uint8_t command, uint8_t* data, uint32_t size, bool& changed) {
    if (state.hostCaches.empty() ||
        state.hostCaches[0].driver == static_cast<uint8_t>(HostCacheDriver::Absent))
        return kQsxDriverNotLoaded;
    // Only the first host cache in the model answers.
    const HostCacheModel cache = state.hostCaches[0];
    if (cache.driver == static_cast<uint8_t>(HostCacheDriver::Unreachable)) return kQsxDriverUnreachable;
    const uint32_t needed = neededSize(command);
    // A needed size of 0 skips this test, so clearing the configuration works with a null buffer.
    if (needed != 0 && (data == nullptr || size < needed)) return SimLibrary::kBadBuffer;
    const bool grouped = countConfigured(state, HostDeviceRole::Cache) != 0;
    switch (command) {
        case kQsxCmdListCacheDevices: putList(data, state, HostDeviceRole::Cache, false); return 0;
        case kQsxCmdListVirtualDrives: putList(data, state, HostDeviceRole::Vd, false); return 0;
        case kQsxCmdConfigInfo:
            if (!grouped) return kQsxNoCacheGroup;
            putConfig(data, state, cache);
            return 0;
        case kQsxCmdPerfStats:
            if (!grouped) return kQsxNoCacheGroup;
            putStats(data, state, cache);
            return 0;
        case kQsxCmdClearConfig:
            for (HostDeviceModel& d : state.hostDevices) {
                // Keeps a true value already set and adds true when a device was configured.
                // Clearing an empty configuration succeeds without reporting a change.
                changed = changed || d.configured;
                d.configured = false;
            }
            return 0;
        case kQsxCmdAddCacheDevice:
        case kQsxCmdRemoveCacheDevice:
        case kQsxCmdAddVirtualDrive:
        case kQsxCmdRemoveVirtualDrive:
        case kQsxCmdOnlineVirtualDrive: return changeDevice(state, cache, command, data, changed);
        default: return SimLibrary::kUnknownCommand;
    }
}

uint32_t libControllerInfo(const HostState& state, uint32_t id, uint8_t* data, uint32_t size) {
    if (data == nullptr || size < kInfoSize) return SimLibrary::kBadBuffer;
    const LibControllerModel c = describe(state, id);
    uint8_t* info = data;
    std::memset(info, 0, kInfoSize);
    putLe16(info + kInfoVendor, c.vendorId);
    putLe16(info + kInfoDevice, c.deviceId);
    putLe16(info + kInfoSubVendor, c.subVendorId);
    info[kInfoHostInterface] = c.hostInterface;
    putLe64(info + kInfoSasAddress, c.sasAddress);
    info[kInfoPorts] = c.ports;
    for (uint32_t port = 0; port < 16; ++port) {
        // The port addresses lie in two separate blocks of eight: port 7 is at 112 + 56 = 168,
        // port 9 at 1696 + 8 = 1704.
        const size_t at = port < 8 ? kInfoBackendLow + 8 * port : kInfoBackendHigh + 8 * (port - 8);
        // Each port's address is the base plus its number; ports beyond the controller's count
        // read 0.
        putLe64(info + at, port < c.ports ? c.backendSasAddress + port : 0);
    }
    putImages(info, c);
    putText(info + kInfoProduct, kInfoSerial - kInfoProduct, c.product);
    putText(info + kInfoSerial, kInfoHardware - kInfoSerial, c.serial);
    // One bit per part: a battery and NVRAM without an alarm give 1 | 4 = 5.
    putLe32(info + kInfoHardware, (c.battery ? 1u : 0u) | (c.alarm ? 2u : 0u) | (c.nvram ? 4u : 0u));
    info[kInfoClusterActive] = c.clusterActive ? 1 : 0;
    putLe32(info + kInfoSecurity, c.securityCapable ? 1u << 26 : 0u);
    info[kInfoClusterEnabled] = c.clusterEnabled ? 1 : 0;
    info[kInfoCoercion] = c.coercion;
    putLe32(info + kInfoSettings, (c.ncqDisabled ? 1u << 4 : 0u) | (c.ssdGuard ? 1u << 5 : 0u));
    putText(info + kInfoPackage, kInfoBackendHigh - kInfoPackage, c.packageVersion);
    putLe16(info + kInfoMetadata, c.metadataMb);
    putLe32(info + kInfoMoreSettings,
            (c.shieldSupported ? 1u << 5 : 0u) | (c.ssdDiskCacheDisabled ? 1u << 6 : 0u));
    return 0;
}

uint32_t flashCardStatus(const HostState& state, uint32_t id, uint8_t* data, uint32_t size) {
    const LibControllerModel c = describe(state, id);
    // The device id is tested before the buffer, so another kind of controller gets the
    // unknown-command status even with a null or short data area.
    if (c.deviceId != kBzUt2FlashCardDeviceId) return SimLibrary::kUnknownCommand;
    if (data == nullptr || size < kCardSize) return SimLibrary::kBadBuffer;
    // Bytes 12 to 21 have no field here and stay zero.
    std::memset(data, 0, kCardSize);
    putLe16(data + kCardAuxPower, c.auxPower);
    putLe16(data + kCardLifeCurve, c.lifeCurve);
    putLe32(data + kCardLifeLeft, c.lifeLeft);
    putLe32(data + kCardStatus, c.cardStatus);
    return 0;
}

}  // namespace sim
