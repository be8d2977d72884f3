/*
 * Builds the adapter records of the simulated host and answers the SCSI requests made on their
 * ports. SimAdapters turns an AdapterModel into inquiry data and device map keys. SimPorts keeps
 * only a port path behind each handle, and deviceControl looks that path up in the host state on
 * each call, so a handle whose adapter is gone gets ERROR_DEV_NOT_EXIST. State is read inside
 * SimHost::transact; results are gathered in locals and reach the caller's buffers only after it
 * returns.
 */
#include "sim/os/SimAdapters.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/ByteOrder.h"
#include "platform/VxScsiPassThrough.h"
#include "platform/VxSetupApi.h"
#include "sim/SimHost.h"

namespace sim {

namespace {

// 8 leading bytes, 8 of vendor, 16 of product and 4 of revision; the fixed offsets in fillInquiry
// add up to this.
constexpr uint32_t kInquiryLength = 36;

// Standard inquiry bytes: peripheral type, then vendor and product texts.
void fillInquiry(uint8_t* out, uint8_t peripheralType, const char* product) {
    // Blanks first, so a short product text stays padded: "VIRTUAL DISK" fills bytes 16 to 27 and
    // leaves 28 to 31 as spaces.
    std::memset(out, ' ', kInquiryLength);
    out[0] = peripheralType;
    out[1] = 0;
    out[2] = 5;
    out[3] = 2;
    // Counts the bytes after this one: 36 - 5 = 31.
    out[4] = kInquiryLength - 5;
    out[5] = out[6] = out[7] = 0;
    std::memcpy(out + 8, "VXSIM   ", 8);
    // Cut at 16 so that a longer name cannot run into the revision at byte 32.
    std::memcpy(out + 16, product, std::min<size_t>(std::strlen(product), 16));
    std::memcpy(out + 32, "1.00", 4);
}

}  // namespace

AdapterModel SimAdapters::forController(const ControllerModel& c) {
    char hwid[64];
    std::snprintf(hwid, sizeof hwid, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%04X%04X&REV_02", c.vendorId, c.deviceId,
                  c.subDeviceId, c.subVendorId);
    char instance[128];
    // The location is packed as bus, then device and function in the low byte: bus 2, device 3,
    // function 1 gives 1C0D0219 and the ending 0019. Controllers at different locations thus get
    // different instance ids.
    std::snprintf(instance, sizeof instance, "%s\\4&%08X&0&00%02X", hwid,
                  0x1C0D0000u | c.bus << 8 | c.device << 3 | c.function,
                  static_cast<unsigned>(c.device << 3 | c.function));
    AdapterModel a;
    a.instanceId = instance;
    a.hardwareId = hwid;
    // Must stay the controller's device path: deviceControl finds the adapter of a controller
    // handle by comparing the two.
    a.portPath = c.devicePath;
    // inquiryOf knows the pseudo device by path 1 / target 64 alone, so a change of place here
    // needs the same change there.
    a.inquiry = {{0, 0, 0}, {0, 1, 0}, {1, 64, 0}};
    return a;
}

std::string SimAdapters::controllerPath(unsigned port) {
    return "\\\\?\\scsi#vxsim_port#" + std::to_string(port) + "#{2accfe60-c130-11d2-b082-00a0c91efb8b}";
}

AdapterModel SimAdapters::plain(unsigned index, unsigned disks) {
    AdapterModel a;
    a.instanceId = "PCI\\VEN_F1E0&DEV_0A01&SUBSYS_0000F1E0&REV_01\\3&11583659&0&B" + std::to_string(index);
    a.hardwareId = "PCI\\VEN_F1E0&DEV_0A01&SUBSYS_0000F1E0&REV_01";
    a.portPath =
        "\\\\?\\scsi#vxsim_plain#" + std::to_string(index) + "#{2accfe60-c130-11d2-b082-00a0c91efb8b}";
    // The target id is one byte, so `disks` must not exceed 256 if the ids are to stay distinct.
    for (unsigned d = 0; d < disks; ++d) a.inquiry.push_back({0, static_cast<uint8_t>(d), 0});
    return a;
}

std::vector<uint8_t> SimAdapters::inquiryData(const AdapterModel& a) {
    using namespace scsiinquiry;
    // One bus per path id up to the highest one used.
    unsigned buses = 1;
    // Paths 0, 0 and 1 give two buses. A path id skipped in between still gets a bus record, with
    // no units and a first offset of 0.
    for (const InquiryRecord& r : a.inquiry) buses = std::max(buses, unsigned(r.pathId) + 1);
    const size_t recordSize = kRecordHeaderSize + kInquiryLength;
    size_t at = kBusRecordsOffset + kBusRecordSize * buses;
    // Zero filled, which also ends each bus's chain: the last record's next offset is never
    // written.
    std::vector<uint8_t> out(at + recordSize * a.inquiry.size(), 0);
    out[kBusCountOffset] = static_cast<uint8_t>(buses);
    for (unsigned bus = 0; bus < buses; ++bus) {
        const size_t busRecord = kBusRecordsOffset + kBusRecordSize * bus;
        out[busRecord + kBusInitiatorId] = 7;
        size_t previous = 0;
        for (const InquiryRecord& r : a.inquiry) {
            if (r.pathId != bus) continue;
            // The first record of a bus is linked from the bus record, later ones from the record
            // before them. Offsets count from the start of the buffer.
            if (out[busRecord + kBusUnitCount]++ == 0) putLe32(&out[busRecord + kBusFirstRecord], at);
            else putLe32(&out[previous + kRecordNext], at);
            out[at + kRecordPathId] = r.pathId;
            out[at + kRecordTargetId] = r.targetId;
            out[at + kRecordLun] = r.lun;
            out[at + kRecordClaimed] = 1;
            putLe32(&out[at + kRecordInquiryLength], kInquiryLength);
            const std::vector<uint8_t> inquiry = inquiryOf(r);
            std::memcpy(&out[at + kRecordInquiry], inquiry.data(), inquiry.size());
            previous = at;
            // Each record matches exactly one bus, so `at` ends at the size allocated above.
            at += recordSize;
        }
    }
    return out;
}

std::vector<uint8_t> SimAdapters::inquiryOf(const InquiryRecord& r) {
    std::vector<uint8_t> out(kInquiryLength);
    const bool pseudo = (r.pathId == 1 && r.targetId == 64) || (r.pathId == 3 && r.targetId == 3);
    fillInquiry(out.data(), pseudo ? 3 : 0, pseudo ? "RAID PSEUDO DEV" : "VIRTUAL DISK");
    return out;
}

const AdapterModel* SimAdapters::portNumbered(const HostState& state, unsigned number) {
    for (const AdapterModel& a : state.adapters) {
        if (a.portPath.empty()) continue;
        // Only adapters with a port use up a number: with ports on the first and third adapter,
        // number 1 is the third. deviceMapKeys must skip the same adapters or its port names would
        // no longer match. The pointer is good only as long as `state` is.
        if (number-- == 0) return &a;
    }
    return nullptr;
}

std::vector<std::string> SimAdapters::deviceMapKeys(const HostState& state) {
    std::vector<std::string> keys;
    unsigned port = 0;
    for (const AdapterModel& a : state.adapters) {
        if (a.portPath.empty()) continue;
        const std::string portKey = "Scsi Port " + std::to_string(port++);
        keys.push_back(portKey);
        // Bus 0 is listed even for a port without devices. Other buses appear only when a record
        // uses them, and the set keeps them sorted and single.
        std::set<unsigned> buses = {0};
        for (const InquiryRecord& r : a.inquiry) buses.insert(r.pathId);
        for (unsigned bus : buses) {
            const std::string busKey = portKey + "\\Scsi Bus " + std::to_string(bus);
            keys.push_back(busKey);
            keys.push_back(busKey + "\\Initiator Id 7");
            // Several units on one target share one target key; each then adds its own unit key
            // below it.
            std::set<unsigned> targets;
            for (const InquiryRecord& r : a.inquiry)
                if (r.pathId == bus) targets.insert(r.targetId);
            for (unsigned target : targets) {
                const std::string targetKey = busKey + "\\Target Id " + std::to_string(target);
                keys.push_back(targetKey);
                for (const InquiryRecord& r : a.inquiry)
                    if (r.pathId == bus && r.targetId == target)
                        keys.push_back(targetKey + "\\Logical Unit Id " + std::to_string(r.lun));
            }
        }
    }
    return keys;
}

namespace {

const AdapterModel* adapterByPort(const HostState& state, const std::string& path) {
    // Adapters without a port are passed over, so an empty path matches nothing. Case is ignored,
    // which lets open() keep the caller's spelling.
    for (const AdapterModel& a : state.adapters)
        if (!a.portPath.empty() && strcasecmp(a.portPath.c_str(), path.c_str()) == 0) return &a;
    return nullptr;
}

// The port number of a "\\.\Scsi<N>:" name, or -1.
long portNumberOf(const char* name) {
    static const char prefix[] = "\\\\.\\Scsi";
    const size_t n = sizeof prefix - 1;
    if (strncasecmp(name, prefix, n) != 0) return -1;
    const char* p = name + n;
    if (*p < '0' || *p > '9') return -1;
    long number = 0;
    // The bound keeps `number` from overflowing: it stops after 1234 in "12345:", and the check
    // below then meets 5 instead of the colon and refuses the name.
    for (; *p >= '0' && *p <= '9' && number < 1000; ++p) number = number * 10 + (*p - '0');
    return (p[0] == ':' && p[1] == '\0') ? number : -1;
}

BOOL fail(DWORD error) {
    SimHost::instance().setLastError(error);
    return FALSE;
}

}  // namespace

bool SimPorts::open(const char* name, HANDLE& out) {
    if (name == nullptr) return false;
    std::string path;
    std::string error;
    SimHost& host = SimHost::instance();
    const long number = portNumberOf(name);
    host.transact(
        [&](HostState& state, bool&) {
            path.clear();
            if (number >= 0) {
                const AdapterModel* a = SimAdapters::portNumbered(state, static_cast<unsigned>(number));
                // The path is copied because the adapter belongs to the state; keeping it rather
                // than the number ties the handle to this port even if the numbering shifts.
                if (a != nullptr) path = a->portPath;
                return;
            }
            if (adapterByPort(state, name) != nullptr) path = name;
        },
        error, StateParts::WithoutEvents);
    if (path.empty()) return false;
    out = handles_.add(path);
    return true;
}

bool SimPorts::close(HANDLE handle) { return handles_.erase(handle); }

bool SimPorts::answers(DWORD ioControlCode) {
    // deviceControl tells just these two codes apart and checks the request only for the second,
    // so a code must pass here before it goes there.
    return ioControlCode == IOCTL_SCSI_GET_INQUIRY_DATA || ioControlCode == IOCTL_SCSI_PASS_THROUGH_DIRECT;
}

BOOL SimPorts::deviceControl(HANDLE handle, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                             void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned) {
    SimHost& host = SimHost::instance();
    if (bytesReturned != nullptr) *bytesReturned = 0;
    const std::string* port = handles_.find(handle);
    const int controller = host.controllerOf(handle);
    if (port == nullptr && controller < 0) return fail(ERROR_INVALID_HANDLE);
    const std::string portPath = port != nullptr ? *port : std::string();

    auto* request = static_cast<SCSI_PASS_THROUGH_DIRECT*>(inBuffer);
    // Checked before the transaction because the callback reads the request. The size test comes
    // ahead of `Length`, so no field is read from a buffer too short to hold it.
    if (ioControlCode == IOCTL_SCSI_PASS_THROUGH_DIRECT &&
        (request == nullptr || inBufferSize < sizeof(SCSI_PASS_THROUGH_DIRECT) ||
         request->Length != sizeof(SCSI_PASS_THROUGH_DIRECT) || request->CdbLength > 16))
        return fail(ERROR_INVALID_PARAMETER);

    std::vector<uint8_t> answer;
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    const bool ok = host.transact(
        [&](HostState& state, bool&) {
            std::string path = portPath;
            // Set afresh on each run of the callback, so nothing from an earlier run can remain.
            answer.clear();
            error = ERROR_SUCCESS;
            if (controller >= 0) {
                // The index came with the handle, while the state may hold fewer controllers by
                // now.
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
            if (ioControlCode == IOCTL_SCSI_GET_INQUIRY_DATA) {
                answer = SimAdapters::inquiryData(*a);
                return;
            }
            // Only INQUIRY is known, and only for a device the port lists.
            if (request->CdbLength < 6 || request->Cdb[0] != 0x12) {
                error = ERROR_NOT_SUPPORTED;
                return;
            }
            for (const InquiryRecord& r : a->inquiry)
                if (r.pathId == request->PathId && r.targetId == request->TargetId && r.lun == request->Lun)
                    answer = SimAdapters::inquiryOf(r);
            // inquiryOf returns 36 bytes for a listed device, so an empty answer can only mean
            // that no record matched.
            if (answer.empty()) error = ERROR_DEV_NOT_EXIST;
        },
        stateError, StateParts::WithoutEvents);
    if (!ok) {
        host.reportStateError(stateError);
        // Replaces whatever the callback found, since a failed transaction makes its answer void.
        error = ERROR_GEN_FAILURE;
    }
    if (error != ERROR_SUCCESS) return fail(error);

    if (ioControlCode == IOCTL_SCSI_PASS_THROUGH_DIRECT) {
        if (request->DataIn != SCSI_IOCTL_DATA_IN || request->DataBuffer == nullptr)
            return fail(ERROR_INVALID_PARAMETER);
        // At most what the caller asked for: a request for 255 bytes gets 36 and one for 5 gets 5,
        // and the length written back says which.
        const size_t n = std::min<size_t>(answer.size(), request->DataTransferLength);
        std::memcpy(request->DataBuffer, answer.data(), n);
        request->DataTransferLength = static_cast<DWORD>(n);
        request->ScsiStatus = 0;
        return TRUE;
    }
    // All or nothing: a buffer that is too small gets no part of the answer, and the returned
    // count stays 0.
    if (outBuffer == nullptr || outBufferSize < answer.size()) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(outBuffer, answer.data(), answer.size());
    if (bytesReturned != nullptr) *bytesReturned = static_cast<DWORD>(answer.size());
    return TRUE;
}

}  // namespace sim
