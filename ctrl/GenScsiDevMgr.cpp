#include "ctrl/GenScsiDevMgr.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/VxAlloc.h"
#include "ctrl/ScsiControllerId.h"
#include "platform/VxSetupApi.h"

namespace {

// Enumeration failures go straight to standard output, without log copy.
template <class... A>
void say(const char* format, A... args) {
    std::printf(format, args...);
    std::fflush(stdout);
}

void say(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

constexpr DWORD kInstanceIdSize = 200;
constexpr DWORD kInquiryBufferSize = 20480;

uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The SCSI adapter class set; ends the process when it cannot be made.
HDEVINFO adapterClassSet() {
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVCLASS_SCSIADAPTER, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_DEVINFO) {
        say("SetupDiGetClassDevs failed with error: %d\n", static_cast<int>(GetLastError()));
        std::exit(1);
    }
    return set;
}

}  // namespace

GenScsiDevMgrWin* GenScsiDevMgrWin::getInstance() {
    static GenScsiDevMgrWin manager;
    return &manager;
}

uint32_t GenScsiDevMgrWin::getScsiControllers(ArrayList<ScsiControllerId*>** out) {
    controllers_ = vxNew<ArrayList<ScsiControllerId*>>(4);
    SetupDiDestroyDeviceInfoList(adapterClassSet());
    for (uint32_t index = 0; examineAdapter(index); ++index) {
    }
    *out = controllers_;
    return 0;
}

bool GenScsiDevMgrWin::examineAdapter(uint32_t index) {
    HDEVINFO set = adapterClassSet();
    SP_DEVINFO_DATA info{};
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
    examinePorts(instanceId);
    return true;
}

void GenScsiDevMgrWin::examinePorts(const char* instanceId) {
    HDEVINFO set = SetupDiGetClassDevsA(&GUID_DEVINTERFACE_STORAGEPORT, instanceId, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_DEVINFO) {
        say("SetupDiGetClassDevs failed with error: %d\n", static_cast<int>(GetLastError()));
        return;
    }
    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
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
    const size_t detailSize = size > sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)
                                  ? size
                                  : sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    auto* raw = static_cast<uint8_t*>(vxAlloc(detailSize + 1));
    if (raw == nullptr) {
        say("Unable to allocate memory to get the interface detail data.\n");
        SetupDiDestroyDeviceInfoList(set);
        return;
    }
    std::memset(raw, 0, detailSize + 1);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(raw);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!SetupDiGetDeviceInterfaceDetailA(set, &iface, detail, static_cast<DWORD>(detailSize),
                                          nullptr, nullptr)) {
        say("Error in SetupDiGetDeviceInterfaceDetail failed with error: %d\n",
            static_cast<int>(GetLastError()));
        vxFree(raw);
        SetupDiDestroyDeviceInfoList(set);
        return;
    }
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
    if (!DeviceIoControl(port, IOCTL_SCSI_GET_INQUIRY_DATA, nullptr, 0, data, kInquiryBufferSize,
                         &returned, nullptr)) {
        say("Error in IOCTL_SCSI_GET_INQUIRY_DATA\n");
    } else {
        collectControllers(data, returned <= kInquiryBufferSize ? returned : kInquiryBufferSize,
                           hardwareId_, devicePath, controllers_);
    }
    vxFree(data);
    CloseHandle(port);
}

void GenScsiDevMgrWin::collectControllers(const uint8_t* data, uint32_t size,
                                          const string& hardwareId, const string& devicePath,
                                          ArrayList<ScsiControllerId*>* list) {
    using namespace scsiinquiry;
    if (list == nullptr || size <= kBusCountOffset) return;
    const uint8_t buses = data[kBusCountOffset];
    for (uint32_t bus = 0; bus < buses; ++bus) {
        const uint32_t busRecord = kBusRecordsOffset + kBusRecordSize * bus;
        if (busRecord + kBusRecordSize > size) return;
        const uint8_t units = data[busRecord + kBusUnitCount];
        uint32_t at = read32(data + busRecord + kBusFirstRecord);
        for (uint8_t unit = 0; unit < units; ++unit) {
            // A record must lie wholly inside the answer.
            if (at < kBusRecordsOffset || at > size || size - at < kRecordHeaderSize) break;
            const uint8_t path = data[at + kRecordPathId];
            const uint8_t target = data[at + kRecordTargetId];
            const bool port = path == 1 && target == 0x40;
            const bool alternate = path == 3 && target == 3;
            if (port || alternate) {
                ScsiControllerId* id =
                    vxNew<ScsiControllerIdWin>(hardwareId, devicePath, alternate ? 1 : 0);
                if (id != nullptr && !list->add(id)) delete id;
            }
            at = read32(data + at + kRecordNext);
        }
    }
}
