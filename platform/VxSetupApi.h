// The device-enumeration calls of the operating system that controller
// discovery uses (setup classes, device interfaces, the configuration
// manager) and the storage-port inquiry request, declared with our own types
// and constants. On this machine the simulated host (sim/) implements them.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

// The SCSI adapter setup class and the storage-port device-interface class.
constexpr GUID GUID_DEVCLASS_SCSIADAPTER = {
    0x4D36E97B, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
constexpr GUID GUID_DEVINTERFACE_STORAGEPORT = {
    0x2ACCFE60, 0xC130, 0x11D2, {0xB0, 0x82, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

using HDEVINFO = void*;
using DEVINST = DWORD;
using CONFIGRET = DWORD;
using HWND = void*;

constexpr DWORD DIGCF_PRESENT = 0x2;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD SPDRP_HARDWAREID = 1;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr CONFIGRET CR_SUCCESS = 0;
constexpr CONFIGRET CR_BUFFER_SMALL = 0x1A;
constexpr CONFIGRET CR_NO_SUCH_DEVINST = 0x0D;

constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;

struct SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DEVINST DevInst;
    uintptr_t Reserved;
};

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    uintptr_t Reserved;
};

// A variable-length block: the device path runs on past the declared byte.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
    DWORD cbSize;
    char DevicePath[1];
};

// The device information set of the present devices of a setup class (or of
// the devices with an interface of the class, with DIGCF_DEVICEINTERFACE),
// optionally only those enumerated under `enumerator` (a device instance id).
// INVALID_HANDLE_DEVINFO with the last error set on failure.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, const char* enumerator, HWND parent, DWORD flags);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
// Member `index` of the set; FALSE with ERROR_NO_MORE_ITEMS past the last one.
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* data);
// A registry property of a member. `requiredSize` gets the size the property
// needs; a short buffer fails with ERROR_INSUFFICIENT_BUFFER, a missing
// property with ERROR_INVALID_DATA.
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO set, SP_DEVINFO_DATA* data, DWORD property,
                                       DWORD* propertyRegType, BYTE* buffer, DWORD bufferSize,
                                       DWORD* requiredSize);
// Interface `index` of class `interfaceClass` in the set (of `data` when given).
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* data, const GUID* interfaceClass, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* interfaceData);
// The device path of an interface; with a null or short detail block, fails
// with ERROR_INSUFFICIENT_BUFFER and reports the size needed.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA* data);
// The device instance id of a device node.
CONFIGRET CM_Get_Device_IDA(DEVINST devInst, char* buffer, DWORD bufferLength, DWORD flags);

// ---- storage-port inquiry data ---------------------------------------------------
// Control code that reads the inquiry records of every device a port sees.
constexpr DWORD IOCTL_SCSI_GET_INQUIRY_DATA = 0x4100C;

#endif  // !VX_PLATFORM_WIN32

// The set SetupDiGetClassDevsA returns on failure.
inline HDEVINFO const INVALID_HANDLE_DEVINFO = reinterpret_cast<HDEVINFO>(static_cast<intptr_t>(-1));

// Layout of the answer of IOCTL_SCSI_GET_INQUIRY_DATA: byte 0 the number of buses; bus record i at
// 4 + 8 i with the number of logical units (u8 at +0), the initiator id
// (u8 at +1) and the offset of its first inquiry record (u32 at +4); each
// inquiry record holds path id (+0), target id (+1), LUN (+2), a claimed
// flag (+3), the inquiry length (u32 at +4), the offset of the next record
// (u32 at +8) and the inquiry bytes from +12. Offsets count from the start.
namespace scsiinquiry {
constexpr DWORD kBusCountOffset = 0;
constexpr DWORD kBusRecordsOffset = 4;
constexpr DWORD kBusRecordSize = 8;
constexpr DWORD kBusUnitCount = 0;
constexpr DWORD kBusInitiatorId = 1;
constexpr DWORD kBusFirstRecord = 4;
constexpr DWORD kRecordPathId = 0;
constexpr DWORD kRecordTargetId = 1;
constexpr DWORD kRecordLun = 2;
constexpr DWORD kRecordClaimed = 3;
constexpr DWORD kRecordInquiryLength = 4;
constexpr DWORD kRecordNext = 8;
constexpr DWORD kRecordInquiry = 12;
constexpr DWORD kRecordHeaderSize = 12;
}  // namespace scsiinquiry
