// The calls of platform/VxSystem.h on the simulated host: events are kept in
// memory, the program and the built-in library have fixed file names, and
// environment variables are the process's own.
#include "sim/os/SimSystem.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/VxSystem.h"
#include "sim/SimHost.h"
#include "sim/os/SimLibrary.h"

namespace sim {

SimSystem& SimSystem::instance() { return SimHost::instance().system(); }

}  // namespace sim

namespace {

sim::SimHandleTable<std::string>& sources() { return sim::SimSystem::instance().eventSources; }

// A fixed value that stands for the program itself. GetModuleHandleA returns it for a null name,
// and GetModuleFileNameA recognises it.
HMODULE const kProgram = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00400000));

}  // namespace

HANDLE RegisterEventSourceA(const char*, const char* sourceName) {
    if (sourceName == nullptr || sourceName[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handle stands for the source name alone; ReportEventA looks the name up again for each
    // event.
    return sources().add(sourceName);
}

BOOL ReportEventA(HANDLE eventLog, WORD type, WORD, DWORD eventId, void*, WORD numStrings, DWORD,
                  const char** strings, void*) {
    const std::string* source = sources().find(eventLog);
    if (source == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    sim::LoggedEvent event;
    // The name is copied, so a logged event outlives the closing of its source.
    event.source = *source;
    event.type = type;
    event.eventId = eventId;
    // A null array logs no strings whatever the count says. A null entry becomes an empty string,
    // so the strings after it keep their positions.
    for (WORD i = 0; i < numStrings && strings != nullptr; ++i)
        event.strings.push_back(strings[i] != nullptr ? strings[i] : "");
    sim::SimSystem::instance().logEvent(std::move(event));
    return TRUE;
}

BOOL DeregisterEventSource(HANDLE eventLog) {
    if (!sources().erase(eventLog)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HMODULE GetModuleHandleA(const char* moduleName) {
    if (moduleName == nullptr) return kProgram;
    // The built-in library, once it is loaded.
    std::string name = moduleName;
    // A name without a dot gets ".dll" added, so "abc" and "abc.dll" mean the same module.
    if (name.find('.') == std::string::npos) name += ".dll";
    if (strcasecmp(name.c_str(), sim::SimLibrary::kFileName) == 0) {
        // The handle is the one LoadLibraryExA gives for the library; if it gives none, the call
        // ends as for an unknown module.
        HMODULE module = LoadLibraryExA(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module != nullptr) return module;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size) {
    std::string path;
    // A null module means the program, as does the handle GetModuleHandleA returns for it.
    if (module == nullptr || module == kProgram) {
        path = sim::SimSystem::kProgramPath;
    } else if (module == GetModuleHandleA(sim::SimLibrary::kFileName)) {
        path = std::string(sim::SimSystem::kSystemDirectory) + "\\" + sim::SimLibrary::kFileName;
    } else {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (fileName == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A path that does not fit is cut to leave room for the terminator: with size 10, nine
    // characters are copied and 9 is returned. A path of exactly `size` characters is cut too.
    const DWORD n = path.size() < size ? static_cast<DWORD>(path.size()) : size - 1;
    std::memcpy(fileName, path.c_str(), n);
    fileName[n] = '\0';
    // A cut path is still delivered, and only the last error tells the caller that it is
    // incomplete.
    if (n < path.size()) SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return n;
}

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    if (value == nullptr) {
        SetLastError(203);  // the variable is not set
        return 0;
    }
    const size_t length = std::strlen(value);
    // The two results count differently. For the value "abc", a buffer of 3 returns 4, the size
    // needed with the terminator, while a buffer of 4 is filled and returns 3. A result not below
    // `size` therefore means nothing was copied.
    if (buffer == nullptr || size <= length) return static_cast<DWORD>(length + 1);
    std::memcpy(buffer, value, length + 1);
    return static_cast<DWORD>(length);
}

int VxGetHostName(char* name, int nameLength) {
    const std::string& host = sim::SimSystem::instance().hostName;
    // The name must fit together with its terminator; it is never cut.
    if (host.empty() || name == nullptr || nameLength <= static_cast<int>(host.size())) return -1;
    std::memcpy(name, host.c_str(), host.size() + 1);
    return 0;
}

BOOL VxGetHostIPv4(const char* name, DWORD* address) {
    const sim::SimSystem& system = sim::SimSystem::instance();
    // Only the host's own name resolves, in any case of letters. On failure the caller's address
    // is left alone.
    if (name == nullptr || address == nullptr || system.hostAddress == 0 ||
        strcasecmp(name, system.hostName.c_str()) != 0)
        return FALSE;
    *address = system.hostAddress;
    return TRUE;
}

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    // The caller must set the structure's size first.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    const sim::SimSystem& system = sim::SimSystem::instance();
    info->dwMajorVersion = system.osMajor;
    info->dwMinorVersion = system.osMinor;
    info->dwBuildNumber = system.osBuild;
    info->dwPlatformId = 2;  // the NT family
    // Clearing the field and copying one byte less than its size keeps it terminated even when the
    // service pack text is too long.
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::strncpy(info->szCSDVersion, system.osServicePack.c_str(), sizeof info->szCSDVersion - 1);
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (status == nullptr) return;
    const sim::SimSystem& system = sim::SimSystem::instance();
    // The free amount is capped at the total, because the unsigned subtraction would otherwise
    // wrap. With 8 GiB of which 5 are free, 3 GiB are used.
    const uint64_t used = system.memoryBytes - std::min(system.memoryFreeBytes, system.memoryBytes);
    status->dwLength = sizeof(MEMORYSTATUS);
    // Rounded down, and guarded against a total of zero: 3 of 8 GiB gives 37.
    status->dwMemoryLoad = system.memoryBytes == 0 ? 0 : static_cast<DWORD>(used * 100 / system.memoryBytes);
    status->dwTotalPhys = system.memoryBytes;
    status->dwAvailPhys = system.memoryBytes - used;
    // The page file limit is taken as twice the physical memory, with the same amount in use: 16
    // GiB in total and 13 available for the 8 GiB host.
    status->dwTotalPageFile = 2 * system.memoryBytes;
    status->dwAvailPageFile = 2 * system.memoryBytes - used;
    status->dwTotalVirtual = 0x7FFE0000;
    status->dwAvailVirtual = 0x7F000000;
}

// Mixes constants with the values tests can change in SimSystem. Only the fields below are
// written.
void GetSystemInfo(SYSTEM_INFO* info) {
    if (info == nullptr) return;
    const sim::SimSystem& system = sim::SimSystem::instance();
    info->wProcessorArchitecture = 0;  // x86
    info->dwPageSize = 4096;
    info->dwNumberOfProcessors = system.processorCount;
    info->dwProcessorType = 586;
    info->wProcessorLevel = system.processorLevel;
    info->wProcessorRevision = system.processorRevision;
}
