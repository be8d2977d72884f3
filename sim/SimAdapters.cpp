/*
 * Builds adapter models, packs a model's devices into one inquiry buffer and answers port requests
 * with that buffer. A port opened by name is kept as its path in a process-wide handle table,
 * while a controller handle is resolved through SimHost to the controller's device path. Both
 * routes end in the same case-insensitive search over the adapters, made inside a host transaction
 * so that it sees the current state. A handle therefore names a path, not an adapter, and a
 * request fails once no adapter has that path.
 */
#include "sim/SimAdapters.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/VxSetupApi.h"
#include "sim/SimHost.h"

namespace sim {

namespace {

// Writes low byte first whatever the host's byte order, so 36 becomes 24 00 00 00 in hex. The
// caller must have sized the buffer to at least at + 4 bytes.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint32_t kInquiryLength = 36;

// Standard inquiry bytes: peripheral type, then vendor and product texts.
void fillInquiry(uint8_t* out, uint8_t peripheralType, const char* product) {
    // Blanks come first because the text fields are space padded: "VIRTUAL DISK" has 12 characters
    // and leaves four blanks of its 16.
    std::memset(out, ' ', kInquiryLength);
    out[0] = peripheralType;
    out[1] = 0;
    out[2] = 5;
    out[3] = 2;
    // This byte counts what follows it, so 36 bytes in all give 31.
    out[4] = kInquiryLength - 5;
    out[5] = out[6] = out[7] = 0;
    std::memcpy(out + 8, "VXSIM   ", 8);
    // The cut at 16 keeps a long product name out of the revision text at offset 32.
    std::memcpy(out + 16, product, std::min<size_t>(std::strlen(product), 16));
    std::memcpy(out + 32, "1.00", 4);
}

}  // namespace

AdapterModel SimAdapters::forController(const ControllerModel& c) {
    char hwid[64];
    std::snprintf(hwid, sizeof hwid, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%04X%04X&REV_02", c.vendorId,
                  c.deviceId, c.subDeviceId, c.subVendorId);
    char instance[128];
    // Location is encoded as bus << 8 | device << 3 | function. Bus 1, device 2, function 0 gives
    // "4&1C0D0110&0&0010", so two controllers with equal PCI ids still get different instance ids.
    std::snprintf(instance, sizeof instance, "%s\\4&%08X&0&00%02X", hwid,
                  0x1C0D0000u | c.bus << 8 | c.device << 3 | c.function,
                  static_cast<unsigned>(c.device << 3 | c.function));
    AdapterModel a;
    a.instanceId = instance;
    a.hardwareId = hwid;
    a.portPath = c.devicePath;
    a.inquiry = {{0, 0, 0}, {0, 1, 0}, {1, 64, 0}};
    return a;
}

AdapterModel SimAdapters::plain(unsigned index, unsigned disks) {
    AdapterModel a;
    // Only the index tells plain adapters apart, here and in the port path, so callers must give
    // each one its own.
    a.instanceId = "PCI\\VEN_8086&DEV_A102&SUBSYS_00008086&REV_31\\3&11583659&0&B" +
                   std::to_string(index);
    a.hardwareId = "PCI\\VEN_8086&DEV_A102&SUBSYS_00008086&REV_31";
    a.portPath = "\\\\?\\scsi#vxsim_plain#" + std::to_string(index) +
                 "#{2accfe60-c130-11d2-b082-00a0c91efb8b}";
    for (unsigned d = 0; d < disks; ++d)
        a.inquiry.push_back({0, static_cast<uint8_t>(d), 0});
    return a;
}

// The buffer holds a table of buses followed by the device records, linked by offsets from the
// start of the buffer. The size is fixed before anything is written; since each record's path is
// below the bus count, each is written once and the buffer is filled exactly.
std::vector<uint8_t> SimAdapters::inquiryData(const AdapterModel& a) {
    using namespace scsiinquiry;
    // One bus per path id up to the highest one used.
    unsigned buses = 1;
    // Paths 0 and 1 give two buses. A lone device on path 3 gives four, three of them empty, and
    // an adapter without devices still reports one empty bus.
    for (const InquiryRecord& r : a.inquiry) buses = std::max(buses, unsigned(r.pathId) + 1);
    const size_t recordSize = kRecordHeaderSize + kInquiryLength;
    size_t at = kBusRecordsOffset + kBusRecordSize * buses;
    // The zero fill is relied on: unit counts start at 0, an empty bus has first record 0, and the
    // last record of a bus keeps 0 as its next offset.
    std::vector<uint8_t> out(at + recordSize * a.inquiry.size(), 0);
    out[kBusCountOffset] = static_cast<uint8_t>(buses);
    for (unsigned bus = 0; bus < buses; ++bus) {
        const size_t busRecord = kBusRecordsOffset + kBusRecordSize * bus;
        out[busRecord + kBusInitiatorId] = 7;
        size_t previous = 0;
        for (const InquiryRecord& r : a.inquiry) {
            if (r.pathId != bus) continue;
            // The count is tested before it is raised, so the first device of a bus is linked from
            // the bus entry and later ones from the record before. With two disks on path 0, the
            // entry points to the first disk and the first disk to the second.
            if (out[busRecord + kBusUnitCount]++ == 0) put32(out, busRecord + kBusFirstRecord, at);
            else put32(out, previous + kRecordNext, at);
            out[at + kRecordPathId] = r.pathId;
            out[at + kRecordTargetId] = r.targetId;
            out[at + kRecordLun] = r.lun;
            out[at + kRecordClaimed] = 1;
            put32(out, at + kRecordInquiryLength, kInquiryLength);
            // SCSI type 3 is a processor device and type 0 a disk. Path 1 / target 64 is the
            // position forController uses.
            const bool pseudo = (r.pathId == 1 && r.targetId == 64) || (r.pathId == 3 && r.targetId == 3);
            fillInquiry(&out[at + kRecordInquiry], pseudo ? 3 : 0, pseudo ? "RAID PSEUDO DEV" : "VIRTUAL DISK");
            previous = at;
            at += recordSize;
        }
    }
    return out;
}

namespace {

// The next value only goes up, also across a reset, so a closed port handle's value is not given
// to a later port.
struct PortTable {
    std::map<uintptr_t, std::string> handles;  // handle -> port path
    uintptr_t next = 0x7F000000;
};

PortTable& ports() {
    static PortTable table;
    return table;
}

// The result points into the given state, so use it only inside the transaction that supplied the
// state. Adapters without a port path are skipped and match no name.
const AdapterModel* adapterByPort(const HostState& state, const std::string& path) {
    for (const AdapterModel& a : state.adapters)
        if (!a.portPath.empty() && strcasecmp(a.portPath.c_str(), path.c_str()) == 0) return &a;
    return nullptr;
}

}  // namespace

bool SimPorts::open(const char* name, HANDLE& out) {
    if (name == nullptr) return false;
    bool isPort = false;
    std::string error;
    SimHost& host = SimHost::instance();
    // If the state can't be taken, the callback doesn't run, isPort stays false and the name is
    // treated as no port.
    host.transact(
        [&](HostState& state, bool&) {
            if (adapterByPort(state, name) == nullptr) return;
            for (const ControllerModel& c : state.controllers)
                if (strcasecmp(c.devicePath.c_str(), name) == 0) return;
            isPort = true;
        },
        error);
    if (!isPort) return false;
    PortTable& t = ports();
    const uintptr_t value = t.next;
    t.next += 4;
    t.handles[value] = name;
    out = reinterpret_cast<HANDLE>(value);
    return true;
}

bool SimPorts::close(HANDLE handle) {
    return ports().handles.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

void SimPorts::reset() { ports().handles.clear(); }

BOOL SimPorts::getInquiryData(HANDLE handle, void* outBuffer, DWORD outBufferSize,
                              DWORD* bytesReturned) {
    SimHost& host = SimHost::instance();
    if (bytesReturned != nullptr) *bytesReturned = 0;
    std::string path;
    auto it = ports().handles.find(reinterpret_cast<uintptr_t>(handle));
    const int controller = host.controllerOf(handle);
    if (it == ports().handles.end() && controller < 0) {
        host.setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (it != ports().handles.end()) path = it->second;
    std::vector<uint8_t> answer;
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    const bool ok = host.transact(
        [&](HostState& state, bool&) {
            if (controller >= 0) {
                // The handle table keeps an index from when the handle was opened, while the state
                // at hand may since have come to hold fewer controllers.
                if (static_cast<size_t>(controller) >= state.controllers.size()) {
                    error = ERROR_DEV_NOT_EXIST;
                    return;
                }
                path = state.controllers[static_cast<size_t>(controller)].devicePath;
            }
            const AdapterModel* a = adapterByPort(state, path);
            if (a == nullptr) {
                error = ERROR_DEV_NOT_EXIST;
                return;
            }
            answer = SimAdapters::inquiryData(*a);
        },
        stateError);
    // A failed transaction overrides whatever the callback found.
    if (!ok) {
        host.reportStateError(stateError);
        error = ERROR_GEN_FAILURE;
    }
    // The answer is copied whole or not at all; a short buffer gets no partial data and a returned
    // count of 0.
    if (error == ERROR_SUCCESS && (outBuffer == nullptr || outBufferSize < answer.size()))
        error = ERROR_INSUFFICIENT_BUFFER;
    if (error != ERROR_SUCCESS) {
        host.setLastError(error);
        return FALSE;
    }
    std::memcpy(outBuffer, answer.data(), answer.size());
    if (bytesReturned != nullptr) *bytesReturned = static_cast<DWORD>(answer.size());
    return TRUE;
}

}  // namespace sim
