// The device-enumeration calls of platform/VxSetupApi.h on the simulated
// host: the SCSI adapter class lists the host's adapters in their order, and
// the storage-port interface class lists each adapter's port.
#include <strings.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/VxSetupApi.h"
#include "sim/SimHost.h"
#include "sim/os/SimSetupApi.h"

using sim::AdapterModel;
using sim::DeviceSet;
using sim::Fault;
using sim::FaultKind;
using sim::HostState;
using sim::SimHost;

namespace {

sim::SimHandleTable<DeviceSet>& sets() { return SimHost::instance().setupApi().sets; }

DeviceSet* findSet(HDEVINFO set) { return sets().find(set); }

// Sets the error through the host and returns FALSE, so that a check can fail in one statement.
BOOL fail(DWORD error) {
    SimHost::instance().setLastError(error);
    return FALSE;
}

}  // namespace

// Takes a snapshot of the adapters and the list of those that belong to the class. The enumeration
// calls walk the list, and the detail calls read the snapshot by adapter index. The caller owns
// the set and ends it with SetupDiDestroyDeviceInfoList.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, const char* enumerator, HWND, DWORD flags) {
    SimHost& host = SimHost::instance();
    DeviceSet set;
    set.interfaces = (flags & DIGCF_DEVICEINTERFACE) != 0;
    DWORD error = ERROR_SUCCESS;
    std::string stateError;
    const bool ok = host.transact(
        [&](HostState& state, bool& changed) {
            // The callback clears what it fills in before anything else, so running it again would
            // not add members twice or keep an old error.
            error = ERROR_SUCCESS;
            set.members.clear();
            Fault fault;
            if (state.takeFault({FaultKind::SetupClassSet}, fault, changed)) {
                // A fault that names no error of its own fails the call with
                // ERROR_INVALID_PARAMETER.
                error = fault.error != 0 ? fault.error : ERROR_INVALID_PARAMETER;
                return;
            }
            if (classGuid == nullptr) {
                error = ERROR_INVALID_PARAMETER;
                return;
            }
            // The class and the flag must agree. An adapter class asked for with
            // DIGCF_DEVICEINTERFACE, or an unknown class, matches nothing and yields an empty set,
            // not an error.
            const bool adapters = !set.interfaces && *classGuid == GUID_DEVCLASS_SCSIADAPTER;
            const bool ports = set.interfaces && *classGuid == GUID_DEVINTERFACE_STORAGEPORT;
            for (size_t i = 0; i < state.adapters.size(); ++i) {
                const AdapterModel& a = state.adapters[i];
                // The enumerator is compared with the whole instance id, ignoring case, so it
                // picks out one device rather than a bus.
                if (enumerator != nullptr && strcasecmp(a.instanceId.c_str(), enumerator) != 0) continue;
                // Members are indexes into the adapter list, not copies. With three adapters of
                // which the second has no port, the interface set holds 0 and 2.
                if (adapters || (ports && !a.portPath.empty())) set.members.push_back(i);
            }
            // All adapters are copied, not just the members, so that the indexes keep their
            // meaning.
            set.adapters = state.adapters;
        },
        stateError, sim::StateParts::WithoutEvents);
    // A failed transaction overrides whatever error the callback left.
    if (!ok) {
        host.reportStateError(stateError);
        error = ERROR_GEN_FAILURE;
    }
    if (error != ERROR_SUCCESS) {
        host.setLastError(error);
        return INVALID_HANDLE_DEVINFO;
    }
    return sets().add(std::move(set));
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set) {
    if (!sets().erase(set)) return fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD index, SP_DEVINFO_DATA* data) {
    DeviceSet* set = findSet(handle);
    if (set == nullptr) return fail(ERROR_INVALID_HANDLE);
    // The caller must fill in cbSize before the call.
    if (data == nullptr || data->cbSize != sizeof(SP_DEVINFO_DATA)) return fail(ERROR_INVALID_PARAMETER);
    // An interface set lists no devices here, so its enumeration ends at once, just as it does
    // past the last member.
    if (set->interfaces || index >= set->members.size()) return fail(ERROR_NO_MORE_ITEMS);
    data->ClassGuid = GUID_DEVCLASS_SCSIADAPTER;
    // The instance number is the adapter index plus one, which leaves 0 to mean no device: adapter
    // 0 becomes 1. Reserved keeps the plain index for SetupDiGetDeviceRegistryPropertyA.
    data->DevInst = static_cast<DEVINST>(set->members[index] + 1);
    data->Reserved = set->members[index];
    return TRUE;
}

CONFIGRET CM_Get_Device_IDA(DEVINST devInst, char* buffer, DWORD bufferLength, DWORD) {
    std::string id;
    bool found = false;
    std::string stateError;
    SimHost::instance().transact(
        [&](HostState& state, bool&) {
            found = false;
            // Undoes the plus one of SetupDiEnumDeviceInfo. No set is passed in, so the number is
            // looked up in the host's present state, not in a snapshot.
            if (devInst == 0 || devInst > state.adapters.size()) return;
            id = state.adapters[devInst - 1].instanceId;
            found = true;
        },
        stateError, sim::StateParts::WithoutEvents);
    if (!found) return CR_NO_SUCH_DEVINST;
    // The terminator needs room as well: an id of 20 characters takes a buffer of at least 21.
    if (buffer == nullptr || bufferLength <= id.size()) return CR_BUFFER_SMALL;
    std::memcpy(buffer, id.c_str(), id.size() + 1);
    return CR_SUCCESS;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO handle, SP_DEVINFO_DATA* data, DWORD property,
                                       DWORD* propertyRegType, BYTE* buffer, DWORD bufferSize,
                                       DWORD* requiredSize) {
    DeviceSet* set = findSet(handle);
    if (set == nullptr) return fail(ERROR_INVALID_HANDLE);
    // Reserved is the adapter index that SetupDiEnumDeviceInfo stored; it is checked against the
    // snapshot because the caller holds the structure in between.
    if (data == nullptr || data->Reserved >= set->adapters.size()) return fail(ERROR_INVALID_PARAMETER);
    const AdapterModel& a = set->adapters[data->Reserved];
    if (property != SPDRP_HARDWAREID || !a.hasHardwareId) return fail(ERROR_INVALID_DATA);
    // A multi-string: the one id, its end and the list's end.
    const DWORD size = static_cast<DWORD>(a.hardwareId.size() + 2);
    // Size and type are reported before the buffer is checked, so a first call without a buffer
    // learns how much to allocate. An id of 10 characters needs 12 bytes.
    if (requiredSize != nullptr) *requiredSize = size;
    if (propertyRegType != nullptr) *propertyRegType = REG_MULTI_SZ;
    if (buffer == nullptr || bufferSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, a.hardwareId.c_str(), a.hardwareId.size());
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return TRUE;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, SP_DEVINFO_DATA*, const GUID* interfaceClass, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* interfaceData) {
    DeviceSet* set = findSet(handle);
    if (set == nullptr) return fail(ERROR_INVALID_HANDLE);
    if (interfaceData == nullptr || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        return fail(ERROR_INVALID_PARAMETER);
    // Asking for another class, or asking a set made without DIGCF_DEVICEINTERFACE, looks like the
    // end of the list rather than an error.
    if (!set->interfaces || interfaceClass == nullptr ||
        !(*interfaceClass == GUID_DEVINTERFACE_STORAGEPORT) || index >= set->members.size())
        return fail(ERROR_NO_MORE_ITEMS);
    interfaceData->InterfaceClassGuid = GUID_DEVINTERFACE_STORAGEPORT;
    interfaceData->Flags = 1;  // active
    // This is the adapter's index in the snapshot, which can differ from `index`: with members 0
    // and 2, index 1 stores 2.
    interfaceData->Reserved = set->members[index];
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO handle, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA*) {
    DeviceSet* set = findSet(handle);
    if (set == nullptr) return fail(ERROR_INVALID_HANDLE);
    if (interfaceData == nullptr || interfaceData->Reserved >= set->adapters.size())
        return fail(ERROR_INVALID_PARAMETER);
    const std::string& path = set->adapters[interfaceData->Reserved].portPath;
    // Counted from the offset of DevicePath, not from the structure's size, so padding does not
    // matter: a path of 20 characters takes the offset plus 21.
    const DWORD size =
        static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
    if (requiredSize != nullptr) *requiredSize = size;
    // Comes before the cbSize check, so a size query may pass a null detail, and cbSize is read
    // only from a buffer that is large enough.
    if (detail == nullptr || detailSize < size) return fail(ERROR_INSUFFICIENT_BUFFER);
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return fail(ERROR_INVALID_PARAMETER);
    // The path runs on past the declared end of DevicePath, so the address is worked out from the
    // start of the caller's buffer.
    char* out = reinterpret_cast<char*>(detail) + offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    std::memcpy(out, path.c_str(), path.size() + 1);
    return TRUE;
}
