// The registry calls of platform/VxRegistry.h on the simulated host. The one
// key it knows is HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\Scsi, built from the
// host's adapters when it is opened.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/VxRegistry.h"
#include "platform/VxSetupApi.h"
#include "sim/os/SimAdapters.h"
#include "sim/SimHost.h"
#include "sim/os/SimRegistry.h"

namespace {

const char kDeviceMap[] = "HARDWARE\\DEVICEMAP\\Scsi";

using sim::OpenKey;

sim::SimHandleTable<OpenKey>& table() { return sim::SimHost::instance().registry().keys; }

OpenKey* find(HKEY key) { return table().find(key); }

HKEY add(OpenKey key) { return table().add(std::move(key)); }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because strcasecmp stops at the first zero byte.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// A caller starts at HKEY_LOCAL_MACHINE, which takes a snapshot of the whole device map, and goes
// down from the key it gets. Keys opened below carry a copy of that snapshot, so one walk sees one
// consistent map even if the adapters change meanwhile.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, DWORD, HKEY* result) {
    if (result == nullptr || subKey == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (key == HKEY_LOCAL_MACHINE) {
        if (!equalsIgnoringCase(subKey, kDeviceMap)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
        OpenKey map;
        std::string error;
        sim::SimHost::instance().transact(
            [&](sim::HostState& state, bool&) { map.keys = sim::SimAdapters::deviceMapKeys(state); }, error,
            sim::StateParts::WithoutEvents);
        *result = add(std::move(map));
        return static_cast<LONG>(ERROR_SUCCESS);
    }
    OpenKey* parent = find(key);
    if (parent == nullptr) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    // Paths are relative to the map, whose own path is empty: "A" opened from the map gives "A",
    // and "B" opened from that key gives "A\B".
    const std::string path = parent->path.empty() ? std::string(subKey) : parent->path + "\\" + subKey;
    for (const std::string& k : parent->keys) {
        // The match ignores case, but the new key keeps the spelling of the map. RegEnumKeyExA
        // compares prefixes exactly, so a path in the caller's spelling could find no children.
        if (equalsIgnoringCase(k, path)) {
            *result = add(OpenKey{k, parent->keys});
            return static_cast<LONG>(ERROR_SUCCESS);
        }
    }
    return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, char*, DWORD*, void*) {
    OpenKey* open = find(key);
    if (open == nullptr) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (name == nullptr || nameLength == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    // The trailing backslash keeps siblings apart: without it, key "Port 1" would also claim "Port
    // 10" and what lies below it.
    const std::string prefix = open->path.empty() ? std::string() : open->path + "\\";
    DWORD seen = 0;
    for (const std::string& k : open->keys) {
        // The size test drops the open key itself and anything shorter; the comparison drops other
        // branches.
        if (k.size() <= prefix.size() || k.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string child = k.substr(prefix.size());
        if (child.find('\\') != std::string::npos) continue;  // not a direct child
        // Only direct children are counted, so index 1 passes over the first child and stops at
        // the second.
        if (seen++ != index) continue;
        // On entry the length must have room for the terminator, on success it comes back without
        // it: a child of 11 characters needs 12 and reports 11.
        if (child.size() + 1 > *nameLength) return ERROR_MORE_DATA;
        std::memcpy(name, child.c_str(), child.size() + 1);
        *nameLength = static_cast<DWORD>(child.size());
        return static_cast<LONG>(ERROR_SUCCESS);
    }
    return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
}

LONG RegCloseKey(HKEY key) {
    return table().erase(key) ? static_cast<LONG>(ERROR_SUCCESS) : static_cast<LONG>(ERROR_INVALID_HANDLE);
}
