/*
 * Finds SCSI hardware on the host in two separate ways. findDevicesByType() walks the registry's
 * SCSI device map by port, bus, target and LUN and sends each unit an INQUIRY through GenDpWin.
 * getScsiControllers() takes the present SCSI adapters by index: examineAdapter() reads the ids,
 * examinePorts() opens the storage port and fetches its inquiry data, and collectControllers()
 * turns matching records into controller ids. The second way passes results along in hardwareId_
 * and controllers_, so both must be set before examinePorts() runs.
 */
#include "ctrl/GenScsiDevMgr.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"
#include "ctrl/GenDeviceId.h"
#include "ctrl/GenDpWin.h"
#include "ctrl/ScsiControllerId.h"
#include "platform/VxRegistry.h"
#include "platform/VxSetupApi.h"

namespace {

// Enumeration failures go straight to standard output, without log copy.
template <class... A>
void say(const char* format, A... args) {
    std::printf(format, args...);
    std::fflush(stdout);
}

// Chosen over the template for a lone string, which is then printed as it is, without being read
// as a format.
void say(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

constexpr DWORD kInstanceIdSize = 200;
constexpr DWORD kInquiryBufferSize = 20480;

// The SCSI adapter class set; ends the process when it cannot be made.
HDEVINFO adapterClassSet() {
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVCLASS_SCSIADAPTER, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_DEVINFO) {
        say("SetupDiGetClassDevs failed with error: %d\n", static_cast<int>(GetLastError()));
        std::exit(1);
    }
    return set;
}

// The decimal number after a name's prefix of `skip` characters.
uint8_t numberAfter(const char* name, size_t skip) {
    // The prefix includes the space before the number: "Scsi Port 2" with skip 10 gives 2. A
    // shorter name gives 0, and the cast keeps the low eight bits, so 256 would also give 0.
    if (std::strlen(name) < skip) return 0;
    return static_cast<uint8_t>(std::strtoul(name + skip, nullptr, 10));
}

// Calls visit(name) for each sub-key of `key` whose name fits `size` bytes.
template <class Visit>
void forEachSubKey(HKEY key, DWORD size, Visit visit) {
    // Callers must not pass a size above these 32 bytes.
    char name[32];
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExA replaces length with the length of the name it found, so it is set again
        // for each index.
        DWORD length = size;
        const LONG rc = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA) continue;
        // The normal end of the list and real errors both stop the walk here, and the caller is
        // not told which it was.
        if (rc != static_cast<LONG>(ERROR_SUCCESS)) return;
        if (!visit(name)) return;
    }
}

// Opens a sub-key for reading; null when it cannot be opened.
HKEY openSubKey(HKEY key, const char* name) {
    HKEY sub = nullptr;
    return RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == static_cast<LONG>(ERROR_SUCCESS) ? sub : nullptr;
}

}  // namespace

uint32_t GenScsiDevMgr::executeScsi(ScsiRequest* request) {
    GenDpWin* provider = GenDpWin::getInstance();
    return provider != nullptr ? provider->execute(request) : 0xFFFFFFFF;
}

uint32_t GenScsiDevMgrWin::findDevicesByType(uint8_t type, ArrayList<GenDeviceId*>** out) {
    GenDpWin* provider = GenDpWin::getInstance();
    if (provider == nullptr) return 0xFFFFFFFF;
    HKEY map = openSubKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\Scsi");
    // A host without this key counts as success, but *out is not written, so the caller must set
    // it beforehand.
    if (map == nullptr) return 0;
    auto* found = vxNew<ArrayList<GenDeviceId*>>(4);
    // The size counts the closing NUL: "Scsi Port 10" takes 13 of the 16 bytes. In this and the
    // nested walks, returning true after a failed open skips that branch only.
    forEachSubKey(map, 16, [&](const char* portName) {
        HKEY portKey = openSubKey(map, portName);
        if (portKey == nullptr) return true;
        const uint8_t port = numberAfter(portName, 10);
        forEachSubKey(portKey, 16, [&](const char* busName) {
            HKEY busKey = openSubKey(portKey, busName);
            if (busKey == nullptr) return true;
            const uint8_t bus = numberAfter(busName, 9);
            forEachSubKey(busKey, 32, [&](const char* targetName) {
                // A bus key can also hold an entry for the initiator, which is no device to query.
                if (std::strncmp(targetName, "Target Id", 9) != 0) return true;
                HKEY targetKey = openSubKey(busKey, targetName);
                if (targetKey == nullptr) return true;
                const uint8_t target = numberAfter(targetName, 10);
                forEachSubKey(targetKey, 32, [&](const char* lunName) {
                    HKEY lunKey = openSubKey(targetKey, lunName);
                    if (lunKey == nullptr) return false;  // ends this target's walk
                    RegCloseKey(lunKey);
                    const uint8_t lun = numberAfter(lunName, 16);
                    GenDeviceIdWin device(port, bus, target, lun);
                    uint8_t inquiry[36] = {};
                    uint8_t sense[32] = {};
                    ScsiRequest request;
                    request.device = &device;
                    request.cdbLength = 6;
                    // A six-byte INQUIRY: byte 4 of the CDB is the allocation length, 36, and has
                    // to agree with dataLength.
                    request.cdb[0] = 0x12;
                    request.cdb[4] = sizeof inquiry;
                    request.dataLength = sizeof inquiry;
                    request.data = inquiry;
                    request.direction = ScsiRequest::kFromDevice;
                    request.timeout = 2;
                    request.senseLength = sizeof sense;
                    request.sense = sense;
                    // The whole first byte is compared, including the peripheral qualifier in its
                    // top three bits. For type 0x0D, a unit that answers 0x2D does not match.
                    if (provider->execute(&request) == 0 && inquiry[0] == type && found != nullptr) {
                        // device lives on this lambda's stack, so the list gets a clone. A clone
                        // that the list does not take is deleted here, since nothing else points
                        // to it.
                        GenDeviceId* id = device.clone();
                        if (id != nullptr && !found->add(id)) delete id;
                    }
                    return true;
                });
                RegCloseKey(targetKey);
                return true;
            });
            RegCloseKey(busKey);
            return true;
        });
        RegCloseKey(portKey);
        return true;
    });
    RegCloseKey(map);
    *out = found;
    return 0;
}

GenScsiDevMgrWin* GenScsiDevMgrWin::getInstance() {
    static GenScsiDevMgrWin manager;
    return &manager;
}

uint32_t GenScsiDevMgrWin::getScsiControllers(ArrayList<ScsiControllerId*>** out) {
    // A new list for each call; it must exist before the loop, because examinePorts() passes the
    // member on to collectControllers().
    controllers_ = vxNew<ArrayList<ScsiControllerId*>>(4);
    SetupDiDestroyDeviceInfoList(adapterClassSet());
    // The walk ends at the first false, which means either no more adapters or a failure on one of
    // them. Controllers found up to then are still handed out, and the return value stays 0.
    for (uint32_t index = 0; examineAdapter(index); ++index) {}
    *out = controllers_;
    return 0;
}

bool GenScsiDevMgrWin::examineAdapter(uint32_t index) {
    // The set is built anew for each index, and every return below has to destroy it first.
    HDEVINFO set = adapterClassSet();
    SP_DEVINFO_DATA info{};
    // SetupAPI recognises the structure by cbSize and refuses the call when it is not set.
    info.cbSize = sizeof info;
    if (!SetupDiEnumDeviceInfo(set, index, &info)) {
        const DWORD error = GetLastError();
        if (error != ERROR_NO_MORE_ITEMS)
            say("SetupDiEnumDeviceInfo failed with error: %d\n", static_cast<int>(error));
        SetupDiDestroyDeviceInfoList(set);
        return false;
    }
    char instanceId[kInstanceIdSize] = {};
    const CONFIGRET cr = CM_Get_Device_IDA(info.DevInst, instanceId, kInstanceIdSize, 0);
    if (cr != CR_SUCCESS) {
        say("CM_Get_Device_ID failed with error: %d\n", static_cast<int>(cr));
        SetupDiDestroyDeviceInfoList(set);
        return false;
    }

    // Size query, then the read; a device without the property is examined
    // with an empty hardware id.
    hardwareId_ = "";
    DWORD size = 0;
    DWORD type = 0;
    BYTE* block = nullptr;
    bool readIt = true;
    // With no buffer this call is expected to fail with ERROR_INSUFFICIENT_BUFFER and to leave the
    // needed byte count in size. A missing property gives ERROR_INVALID_DATA instead, and only
    // other errors end the walk.
    if (!SetupDiGetDeviceRegistryPropertyA(set, &info, SPDRP_HARDWAREID, &type, nullptr, 0, &size)) {
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_DATA) {
            say("No Hardware ID, may be a legacy device!\n");
        } else if (error != ERROR_INSUFFICIENT_BUFFER) {
            say("SetupDiGetDeviceRegistryProperty failed with error: %d\n", static_cast<int>(error));
            SetupDiDestroyDeviceInfoList(set);
            return false;
        }
    }
    if (size != 0) block = vxNewArray<BYTE>(size + 1);
    if (!SetupDiGetDeviceRegistryPropertyA(set, &info, SPDRP_HARDWAREID, &type, block, size, &size)) {
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_DATA) {
            say("No Hardware ID, may be a legacy device!\n");
            readIt = false;
        } else {
            say("SetupDiGetDeviceRegistryProperty failed with error: %d\n", static_cast<int>(error));
            vxDeleteArray(block);
            SetupDiDestroyDeviceInfoList(set);
            return false;
        }
    }
    if (readIt && block != nullptr) {
        // The first string of the multi-string; the block has one zero byte
        // more than the property, so the text never runs past it.
        hardwareId_ = reinterpret_cast<const char*>(block);
    }
    vxDeleteArray(block);
    SetupDiDestroyDeviceInfoList(set);
    // examinePorts() returns nothing, so an adapter whose port cannot be opened or queried adds no
    // controller and the walk goes on to the next one.
    examinePorts(instanceId);
    return true;
}

void GenScsiDevMgrWin::examinePorts(const char* instanceId) {
    // With DIGCF_DEVICEINTERFACE the second argument may be a device instance id, which narrows
    // the set to the storage port of this one adapter.
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_STORAGEPORT, instanceId, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_DEVINFO) {
        say("SetupDiGetClassDevs failed with error: %d\n", static_cast<int>(GetLastError()));
        return;
    }
    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
    // Only interface 0 is asked for, so an adapter contributes one port at most. Having none is a
    // normal case and prints nothing.
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_STORAGEPORT, 0, &iface)) {
        const DWORD error = GetLastError();
        if (error != ERROR_NO_MORE_ITEMS)
            say("SetupDiEnumDeviceInterfaces failed with error: %d\n", static_cast<int>(error));
        SetupDiDestroyDeviceInfoList(set);
        return;
    }
    DWORD size = 0;
    if (!SetupDiGetDeviceInterfaceDetailA(set, &iface, nullptr, 0, &size, nullptr) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        say("SetupDiGetDeviceInterfaceDetail failed with error: %d\n", static_cast<int>(GetLastError()));
        SetupDiDestroyDeviceInfoList(set);
        return;
    }
    // At least the full structure is allocated, even if a smaller size was reported, because
    // cbSize is written into it below.
    const size_t detailSize =
        size > sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) ? size : sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    auto* raw = static_cast<uint8_t*>(vxAlloc(detailSize + 1));
    if (raw == nullptr) {
        say("Unable to allocate memory to get the interface detail data.\n");
        SetupDiDestroyDeviceInfoList(set);
        return;
    }
    std::memset(raw, 0, detailSize + 1);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(raw);
    // cbSize is the size of the fixed structure, not of the allocation; the call fails if it is
    // given detailSize.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!SetupDiGetDeviceInterfaceDetailA(set, &iface, detail, static_cast<DWORD>(detailSize), nullptr,
                                          nullptr)) {
        say("Error in SetupDiGetDeviceInterfaceDetail failed with error: %d\n",
            static_cast<int>(GetLastError()));
        vxFree(raw);
        SetupDiDestroyDeviceInfoList(set);
        return;
    }
    // The path is variable-length text that starts at DevicePath inside the block. It is read
    // before raw is freed, and the extra zero byte closes it.
    const string devicePath(
        reinterpret_cast<const char*>(raw + offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath)));
    vxFree(raw);
    SetupDiDestroyDeviceInfoList(set);

    HANDLE port = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        say("CreateFile failed with error: %d\n", static_cast<int>(GetLastError()));
        return;
    }
    auto* data = static_cast<uint8_t*>(vxAlloc(kInquiryBufferSize));
    if (data == nullptr) {
        say("Error in allocating memory\n");
        CloseHandle(port);
        return;
    }
    std::memset(data, 0, kInquiryBufferSize);
    DWORD returned = 0;
    if (!DeviceIoControl(port, IOCTL_SCSI_GET_INQUIRY_DATA, nullptr, 0, data, kInquiryBufferSize, &returned,
                         nullptr)) {
        say("Error in IOCTL_SCSI_GET_INQUIRY_DATA\n");
    } else {
        // The size passed on is capped at the buffer's own, since collectControllers() bounds all
        // its reads by it.
        collectControllers(data, returned <= kInquiryBufferSize ? returned : kInquiryBufferSize, hardwareId_,
                           devicePath, controllers_);
    }
    vxFree(data);
    CloseHandle(port);
}

// Walks the inquiry answer: a bus count, then fixed-size bus records, each with a unit count and
// the offset of its first unit record. Unit records are chained by offsets from the start of data.
// Uses no members, so all it needs comes in as arguments.
void GenScsiDevMgrWin::collectControllers(const uint8_t* data, uint32_t size, const string& hardwareId,
                                          const string& devicePath, ArrayList<ScsiControllerId*>* list) {
    using namespace scsiinquiry;
    if (list == nullptr || size <= kBusCountOffset) return;
    const uint8_t buses = data[kBusCountOffset];
    for (uint32_t bus = 0; bus < buses; ++bus) {
        const uint32_t busRecord = kBusRecordsOffset + kBusRecordSize * bus;
        // Later bus records lie further on, so once one does not fit, none after it can.
        if (busRecord + kBusRecordSize > size) return;
        const uint8_t units = data[busRecord + kBusUnitCount];
        uint32_t at = getLe32(data + busRecord + kBusFirstRecord);
        // The unit count bounds the walk, so a chain that loops back on itself still ends.
        for (uint8_t unit = 0; unit < units; ++unit) {
            // A record must lie wholly inside the answer.
            if (at < kBusRecordsOffset || at > size || size - at < kRecordHeaderSize) break;
            const uint8_t path = data[at + kRecordPathId];
            const uint8_t target = data[at + kRecordTargetId];
            const bool port = path == 1 && target == 0x40;
            const bool alternate = path == 3 && target == 3;
            if (port || alternate) {
                // Path 1 with target 0x40 passes 0 as the last argument, path 3 with target 3
                // passes 1. Each matching record makes its own id, so one adapter can add several.
                ScsiControllerId* id = vxNew<ScsiControllerIdWin>(hardwareId, devicePath, alternate ? 1 : 0);
                if (id != nullptr && !list->add(id)) delete id;
            }
            at = getLe32(data + at + kRecordNext);
        }
    }
}
