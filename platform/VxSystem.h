// Operating-system services beside the device calls: the event log, module
// file names, environment variables and the local host's name and address,
// declared with our own types. On this machine the simulated host (sim/)
// implements them.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"
#include "platform/VxLibrary.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

// ---- event log ---------------------------------------------------------------------
constexpr WORD EVENTLOG_ERROR_TYPE = 0x0001;
constexpr WORD EVENTLOG_WARNING_TYPE = 0x0002;
constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x0004;

// A handle for writing events under `sourceName`; null on failure.
HANDLE RegisterEventSourceA(const char* serverName, const char* sourceName);
BOOL ReportEventA(HANDLE eventLog, WORD type, WORD category, DWORD eventId, void* userSid, WORD numStrings,
                  DWORD dataSize, const char** strings, void* rawData);
BOOL DeregisterEventSource(HANDLE eventLog);

// ---- modules and environment -------------------------------------------------------
// The handle of a loaded module (the program itself for a null name), or null.
HMODULE GetModuleHandleA(const char* moduleName);
// The full file name of a module (the program for null); its length, 0 on
// failure; a short buffer gets the name cut and ends with a zero byte.
DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size);
// The variable's value and its length; 0 when it is not set. When the buffer
// is too short, nothing is copied and the size needed is returned.
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);

// ---- host facts ------------------------------------------------------------------
// The operating system's version. The caller sets `dwOSVersionInfoSize` to
// the size of the structure (148) before the call.
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];  // service-pack text, zero-terminated
};
// FALSE when the size field is not that of the structure.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// Physical and virtual memory of the host; the caller sets `dwLength`.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;  // percent in use
    uint64_t dwTotalPhys;
    uint64_t dwAvailPhys;
    uint64_t dwTotalPageFile;
    uint64_t dwAvailPageFile;
    uint64_t dwTotalVirtual;
    uint64_t dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

// The processor: its architecture, count, level (family) and revision
// (model in the high byte, stepping in the low byte).
struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    DWORD dwPageSize;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
};
void GetSystemInfo(SYSTEM_INFO* info);

#endif  // !VX_PLATFORM_WIN32

static_assert(sizeof(OSVERSIONINFOA) == 148);

// ---- host name and address ------------------------------------------------------
// The local host's name, as the sockets layer gives it; 0 on success.
int VxGetHostName(char* name, int nameLength);
// The first IPv4 address of a host name as the sockets layer resolves it, in
// network byte order; FALSE when the name does not resolve.
BOOL VxGetHostIPv4(const char* name, DWORD* address);
