/*
 * Lists, adds, removes and brings online the devices of a host SSD cache, and shows or clears its
 * configuration and statistics, by exchanging fixed-layout byte blocks with the storage library.
 * For host-cache requests, run reads the configuration block first, sorts the status into
 * configured, not configured or failed, and passes control to the handler of the sub-command. The
 * handlers send further packets through sendQsxPacket and read the answers in place through Device
 * and DeviceList, which are bare pointers into buffers that must outlive them. The changes share
 * changeDevices, which looks names up in a freshly read list and turns each status into a message
 * through a table.
 */
#include "CpMgmt/CmdPro/VirtualDrive/QsxCmdCp.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/VirtualDrive/QsxBlocks.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/VxMessage.h"
#include "core/messages/HostCacheMessages.h"
#include "ctrl/BzUt2Commands.h"
#include "ctrl/BzUt2DpParams.h"
#include "ctrl/Controller.h"

namespace {

using qsx::textAt;

// One device of a list, read inside its entry.
struct Device {
    // Not owned: points into the buffer of a list, so a Device must not be used once that buffer
    // is gone or resized.
    const uint8_t* entry;

    // A text field ends where the next one starts, so the width is the difference of two offsets
    // and the order of the fields in the entry matters.
    std::string node() const { return textAt(entry + qsx::kEntryNode, qsx::kEntryPath - qsx::kEntryNode); }
    std::string path() const { return textAt(entry + qsx::kEntryPath, qsx::kEntryLabel - qsx::kEntryPath); }
    std::string label() const {
        return textAt(entry + qsx::kEntryLabel, qsx::kEntryVendor - qsx::kEntryLabel);
    }
    std::string vendor() const {
        return textAt(entry + qsx::kEntryVendor, qsx::kEntryModel - qsx::kEntryVendor);
    }
    std::string model() const {
        return textAt(entry + qsx::kEntryModel, qsx::kEntryScsiId - qsx::kEntryModel);
    }
    std::string scsiId() const {
        return textAt(entry + qsx::kEntryScsiId, qsx::kEntryScsiIdEnd - qsx::kEntryScsiId);
    }
    // A state byte that has no case of its own is shown as Offline.
    const char* state() const {
        switch (entry[qsx::kEntryState]) {
            case qsx::kStateOnline: return "Online";
            case qsx::kStateReadyForOnline: return "Ready For Online";
            default: return "Offline";
        }
    }
    const char* configured() const { return entry[qsx::kEntryUnconfigured] == 0 ? "YES" : "NO"; }
    uint32_t content() const { return getLe32(entry + qsx::kEntryContent); }
    // The shift halves the block count before it is formatted: 2097152 blocks become 1048576, the
    // size in KiB for blocks of 512 bytes.
    std::string capacity() const {
        char text[16] = {};
        formatSize(getLe64(entry + qsx::kEntryBlocks) >> 1, text);
        return text;
    }
};

// A device list inside a block: the count it claims, bounded by its slots.
struct DeviceList {
    const uint8_t* list;

    // The clamp keeps a loop over the count inside the block even when the count field is larger
    // than the number of slots.
    uint32_t count() const { return std::min(getLe32(list + qsx::kListCount), qsx::kListSlots); }
    // Makes no range check: i must stay below kListSlots, which loops over count() or over the
    // slots guarantee.
    Device at(uint32_t i) const { return Device{list + qsx::kListEntries + i * qsx::kEntrySize}; }
    // Whether a slot, used or not by the count, holds this SCSI id.
    bool holds(const std::string& scsiId) const {
        for (uint32_t i = 0; i < qsx::kListSlots; ++i) {
            // A free slot has an empty id and is skipped; otherwise a device without an id would
            // seem to be held by any free slot.
            const std::string id = at(i).scsiId();
            if (!id.empty() && id == scsiId) return true;
        }
        return false;
    }
};

// The accessors return temporary strings whose characters live until the printMessage call ends,
// so the pointers may be passed on directly but not stored.
void printDevice(const Device& d) {
    printMessage(msg::kHcDevice, d.vendor().c_str(), d.model().c_str(), d.node().c_str(), d.label().c_str(),
                 d.scsiId().c_str(), d.capacity().c_str(), d.state(), d.path().c_str());
}

// Takes one argument more than printDevice, the YES or NO between state and path; the order has to
// match the format of this message.
void printDeviceConfigured(const Device& d) {
    printMessage(msg::kHcDeviceConfigured, d.vendor().c_str(), d.model().c_str(), d.node().c_str(),
                 d.label().c_str(), d.scsiId().c_str(), d.capacity().c_str(), d.state(), d.configured(),
                 d.path().c_str());
}

// What a status of a change means: its message (with the device's name or
// without), and whether the command stops there.
struct StatusRow {
    uint32_t status;
    uint32_t message;
    bool withName;
    bool stops;
};

// The rows that stop the command describe a condition beyond the one device, such as a missing
// driver or a reached limit. The others concern a single device, so the next one is still tried.
constexpr StatusRow kCacheDeviceStatuses[] = {
    {kQsxDriverNotLoaded, msg::kHcDriverNotLoaded, false, true},
    {kQsxVdsConfigured, msg::kHcVdsConfigured, true, true},
    {kQsxLimitReached, msg::kHcCacheLimitReached, false, true},
    {kQsxDeviceNotValid, msg::kHcDeviceNotValid, true, false},
    {kQsxAlreadyConfigured, msg::kHcAlreadyConfigured, true, false},
    {kQsxNotConfigured, msg::kHcNotConfigured, true, false},
};

// Kept apart from the cache-device table because the same status can need another text:
// kQsxLimitReached has its own message for virtual drives.
constexpr StatusRow kVdStatuses[] = {
    {kQsxDriverNotLoaded, msg::kHcDriverNotLoaded, false, true},
    {kQsxNoCacheGroup, msg::kHcNoCacheDevice, false, true},
    {kQsxLimitReached, msg::kHcVdLimitReached, false, true},
    {kQsxDeviceNotValid, msg::kHcDeviceNotValid, true, false},
    {kQsxDeviceBusy, msg::kHcDeviceBusy, true, false},
    {kQsxAlreadyConfigured, msg::kHcAlreadyConfigured, true, false},
    {kQsxNotConfigured, msg::kHcNotConfigured, true, false},
};

// Only a removal reads this status as the drive not being configured.
constexpr StatusRow kVdRemoveStatus = {kQsxVdNotConfigured, msg::kHcNotConfigured, true, false};

// The default serves both removals, so a new sub-command that passes through changeDevices needs
// its own case or it is reported as removed.
const char* changeWord(uint8_t subCommand) {
    switch (subCommand) {
        case kQsxCmdAddCacheDevice:
        case kQsxCmdAddVirtualDrive: return "added";
        case kQsxCmdOnlineVirtualDrive: return "Onlined";
        default: return "removed";
    }
}

// The message of a change's status; true when the command stops.
bool reportChange(uint32_t status, const std::string& name, uint8_t subCommand, const StatusRow* rows,
                  size_t count) {
    // Success has no table row, and false lets the caller go on with the next device.
    if (status == 0) {
        printMessage(msg::kHcDeviceChanged, name.c_str(), changeWord(subCommand));
        return false;
    }
    const StatusRow* row = nullptr;
    // The removal row is tried first, and once it is set the table loop does not run. Other
    // sub-commands look the same status up in the table alone.
    if (subCommand == kQsxCmdRemoveVirtualDrive && status == kVdRemoveStatus.status) row = &kVdRemoveStatus;
    for (size_t i = 0; row == nullptr && i < count; ++i)
        if (rows[i].status == status) row = &rows[i];
    // A status without a row does not stop the command; changeDevices has already recorded the
    // failure from the status itself.
    if (row == nullptr) {
        printMessage(msg::kInternalError);
        return false;
    }
    if (row->withName) printMessage(row->message, name.c_str());
    else printMessage(row->message);
    return row->stops;
}

// Every device of one kind, from the library: 0 or kFailed (reported).
uint32_t readAll(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t subCommand,
                 std::vector<uint8_t>& list, bool driverMessage) {
    // Sized before the packet is sent, because the library writes into this memory; slots it
    // leaves alone stay zero and so read as empty.
    list.assign(qsx::kListSize, 0);
    const uint32_t status = sendQsxPacket(cp.controller, kBzUt2TypeController, subCommand,
                                          record.getCardIndex(), list.data(), qsx::kListSize);
    if (status == 0) return 0;
    // Only listDevices asks for the driver's own message; for changeDevices the same status is an
    // internal error.
    printMessage(driverMessage && status == kQsxDriverNotLoaded ? msg::kHcDriverNotLoaded
                                                                : msg::kInternalError);
    return kFailed;
}

// Adds, removes or brings online each named device: the library is sent
// the entry of every device that has the name.
uint32_t changeDevices(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t listCommand,
                       uint8_t subCommand, const StatusRow* rows, size_t rowCount) {
    std::vector<uint8_t> all;
    if (readAll(cp, record, listCommand, all, false) != 0) return kFailed;
    const DeviceList list{all.data()};
    // Only an add of a cache device without -force looks at the content; removals and virtual
    // drives pass both checks below.
    const bool checkContent = subCommand == kQsxCmdAddCacheDevice && !record.isForce();
    uint32_t result = 0;
    for (const std::string& name : record.getDeviceNames()) {
        bool matched = false;
        // Does not stop at the first match, so two entries with the same id give two packets and
        // two messages. The content checks break out of this loop only, and the next name is still
        // handled.
        for (uint32_t i = 0; i < list.count(); ++i) {
            const Device device = list.at(i);
            if (device.scsiId() != name) continue;
            matched = true;
            // Any kind of data on the device, alone or with others, is erased
            // by the add: only -force lets it go ahead.
            if (checkContent && (device.content() & qsx::kContentData) != 0) {
                printMessage(msg::kHcDeviceHasData, name.c_str());
                result = kFailed;
                break;
            }
            // Tested after the data bits, so a device with both kinds of content gets the data
            // message.
            if (checkContent && (device.content() & qsx::kContentForeign) != 0) {
                printMessage(msg::kHcForeignCacheDevice);
                result = kFailed;
                break;
            }
            // The packet takes a writable buffer, so a copy is sent and the entry in the list
            // stays as it was read, also for a name given twice.
            std::array<uint8_t, qsx::kEntrySize> entry;
            std::copy_n(device.entry, qsx::kEntrySize, entry.begin());
            const uint32_t status = sendQsxPacket(cp.controller, kBzUt2TypeController, subCommand,
                                                  record.getCardIndex(), entry.data(), qsx::kEntrySize);
            // Recorded before reportChange decides about stopping: one failed device makes the
            // command fail even when later ones succeed.
            if (status != 0) result = kFailed;
            if (reportChange(status, name, subCommand, rows, rowCount)) return kFailed;
        }
        // A device refused for its content counts as matched, so it does not get a second message
        // here.
        if (!matched) {
            printMessage(msg::kHcDeviceNotValid, name.c_str());
            result = kFailed;
        }
    }
    return result;
}

}  // namespace

uint32_t sendQsxPacket(Controller* controller, uint8_t type, uint8_t command, uint32_t controllerId,
                       void* data, uint32_t size) {
    // The packet and its parameters live on this stack frame and data is passed by pointer, so the
    // buffer must hold size bytes until execute returns. Callers read the answer from the same
    // buffer.
    BzUt2Packet packet;
    packet.commandType = type;
    packet.command = command;
    packet.controllerId = controllerId;
    packet.dataSize = size;
    packet.data = data;
    BzUt2DpParams params(&packet);
    return controller->execute(&params);
}

uint32_t QsxCmdCp::run(const CpContext& cp, QsxCmdParsedObject& record) {
    const uint8_t subCommand = record.getSubCommand();
    // Branches off before the configuration is read, so no host-cache status can end a flash-card
    // request.
    if (record.getType() == kBzUt2TypeFlashCard) return showCardInfo(cp, record);

    // Owned here for the whole command; the handlers get a bare pointer that is valid for the
    // length of their call.
    std::vector<uint8_t> config(qsx::kConfigSize, 0);
    bool configured = true;
    const uint32_t status = sendQsxPacket(cp.controller, record.getType(), kQsxCmdConfigInfo,
                                          record.getCardIndex(), config.data(), qsx::kConfigSize);
    if (status == kQsxDriverNotLoaded || status == kQsxDriverUnreachable) {
        printMessage(msg::kHcDriverNotLoaded);
        return kFailed;
    }
    // Having no group or no cache device is not a failure: an add must still be possible then, and
    // the handlers that need a configuration test the flag.
    if (status == kQsxNoCacheGroup || status == kQsxNoCacheDevice) {
        configured = false;
    } else if (status != 0) {
        printMessage(msg::kInternalError);
        return kFailed;
    }
    switch (subCommand) {
        case kQsxCmdListCacheDevices:
        case kQsxCmdListVirtualDrives: return listDevices(cp, record, subCommand, configured, config.data());
        case kQsxCmdConfigInfo: return showConfigInfo(configured, config.data());
        case kQsxCmdClearConfig: return clearConfig(cp, record, config.data());
        case kQsxCmdAddCacheDevice:
        case kQsxCmdRemoveCacheDevice: return changeCacheDevices(cp, record, subCommand);
        case kQsxCmdAddVirtualDrive:
        case kQsxCmdRemoveVirtualDrive:
        case kQsxCmdOnlineVirtualDrive: return changeVirtualDrives(cp, record, subCommand);
        case kQsxCmdPerfStats: return showPerfStats(cp, record, configured);
        default: return 0;
    }
}

uint32_t QsxCmdCp::listDevices(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t subCommand,
                               bool configured, const uint8_t* config) {
    // With nothing configured the listing is empty and the command succeeds without output.
    if (!configured && record.isConfiguredOnly()) return 0;
    // Both lists have the same layout inside the configuration block, so the sub-command only
    // selects the offset.
    const DeviceList configuredList{config + (subCommand == kQsxCmdListCacheDevices
                                                  ? qsx::kConfigCacheDevices
                                                  : qsx::kConfigVirtualDrives)};
    if (record.isConfiguredOnly()) {
        // Walks the slots and tests the id instead of relying on the count, the same rule that
        // holds follows.
        for (uint32_t i = 0; i < qsx::kListSlots; ++i)
            if (!configuredList.at(i).scsiId().empty()) printDevice(configuredList.at(i));
        return 0;
    }
    std::vector<uint8_t> all;
    if (readAll(cp, record, subCommand, all, true) != 0) return kFailed;
    const DeviceList list{all.data()};
    for (uint32_t i = 0; i < list.count(); ++i) {
        const Device device = list.at(i);
        // If the library lists A, B and C and only B is configured, the all-devices form prints
        // the three with YES or NO, and the plain form prints A and C.
        if (record.isAllDevices()) printDeviceConfigured(device);
        else if (!configuredList.holds(device.scsiId())) printDevice(device);
    }
    return 0;
}

uint32_t QsxCmdCp::changeCacheDevices(const CpContext& cp, const QsxCmdParsedObject& record,
                                      uint8_t subCommand) {
    // The names are looked up in the cache-device list, so the list command and the status table
    // have to be of the same kind; changeVirtualDrives pairs the other two.
    return changeDevices(cp, record, kQsxCmdListCacheDevices, subCommand, kCacheDeviceStatuses,
                         std::size(kCacheDeviceStatuses));
}

uint32_t QsxCmdCp::changeVirtualDrives(const CpContext& cp, const QsxCmdParsedObject& record,
                                       uint8_t subCommand) {
    return changeDevices(cp, record, kQsxCmdListVirtualDrives, subCommand, kVdStatuses,
                         std::size(kVdStatuses));
}

uint32_t QsxCmdCp::showConfigInfo(bool configured, const uint8_t* config) {
    if (!configured) return 0;
    // One byte holds both parts of the version, the upper five bits and the lower three: 0x1A is
    // shown as 3 and 2.
    const uint8_t version = config[qsx::kConfigVersion];
    const std::string name = textAt(config + qsx::kConfigName, qsx::kConfigCacheDevices - qsx::kConfigName);
    printMessage(msg::kHcConfigInfo, version >> 3, version & 7, name.c_str(),
                 static_cast<int>(getLe32(config + qsx::kConfigVirtualDrives + qsx::kListCount)),
                 static_cast<int>(getLe32(config + qsx::kConfigCacheDevices + qsx::kListCount)));
    return 0;
}

// Sends back the block that run has just read, so config must point to kConfigSize bytes. It is
// called whether or not a cache is configured.
uint32_t QsxCmdCp::clearConfig(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t* config) {
    const uint32_t status = sendQsxPacket(cp.controller, kBzUt2TypeController, kQsxCmdClearConfig,
                                          record.getCardIndex(), config, qsx::kConfigSize);
    if (status == 0) {
        printMessage(msg::kHcCleared);
        return 0;
    }
    printMessage(status == kQsxDriverNotLoaded ? msg::kHcDriverNotLoaded : msg::kInternalError);
    return kFailed;
}

uint32_t QsxCmdCp::showPerfStats(const CpContext& cp, const QsxCmdParsedObject& record, bool configured) {
    if (!configured) return 0;
    std::array<uint8_t, qsx::kStatsSize> stats{};
    const uint32_t status = sendQsxPacket(cp.controller, kBzUt2TypeController, kQsxCmdPerfStats,
                                          record.getCardIndex(), stats.data(), qsx::kStatsSize);
    if (status != 0) {
        printMessage(status == kQsxDriverNotLoaded ? msg::kHcDriverNotLoaded : msg::kInternalError);
        return kFailed;
    }
    const uint8_t* s = stats.data();
    char total[16] = {};
    char used[16] = {};
    // Halved like the capacity of a device, so both sizes reach formatSize in the same unit.
    formatSize(getLe64(s + qsx::kStatsTotal) >> 1, total);
    formatSize(getLe64(s + qsx::kStatsUsed) >> 1, used);
    const std::string name = textAt(s + qsx::kStatsName, qsx::kStatsVds - qsx::kStatsName);
    printMessage(msg::kHcPerfStats, name.c_str(), getLe32(s + qsx::kStatsVds),
                 getLe32(s + qsx::kStatsCacheDevices), getLe32(s + qsx::kStatsQueueDepth), total, used,
                 getLe64(s + qsx::kStatsLine), getLe64(s + qsx::kStatsWindow), getLe64(s + qsx::kStatsReads),
                 getLe64(s + qsx::kStatsWrites), getLe64(s + qsx::kStatsHits),
                 getLe64(s + qsx::kStatsMisses));
    return 0;
}
