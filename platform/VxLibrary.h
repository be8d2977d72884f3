// Run-time library loading and the sockets layer's start and stop, declared
// with our own types. On this machine the simulated host (sim/) implements
// them: the only library it knows is built in, and nothing is ever loaded
// from disk.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

using HMODULE = void*;
// A generic function address; cast to the real type before calling.
using FARPROC = void (*)();

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// Restricts the search of LoadLibraryExA to the system directory, so that a
// file of the same name in the working or program directory is never taken.
constexpr DWORD LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x800;

// Loads a library by file name with the given search flags; null with the
// last error set when there is none.
HMODULE LoadLibraryExA(const char* fileName, HANDLE reserved, DWORD flags);
// The address of an exported function; null with the last error set.
FARPROC GetProcAddress(HMODULE module, const char* procName);
BOOL FreeLibrary(HMODULE module);

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

// Starts the sockets layer with the requested version (major in the low
// byte); 0 on success.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();

#endif  // !VX_PLATFORM_WIN32
