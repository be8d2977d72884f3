// The registry calls of the operating system, declared with our own types.
// On this machine the simulated host (sim/) implements them; the only key it
// knows is the SCSI device map.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

using HKEY = void*;
using LONG = int32_t;

inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));
constexpr DWORD KEY_READ = 0x20019;
constexpr LONG ERROR_MORE_DATA = 234;

// Opens `subKey` under an open key; ERROR_SUCCESS or the error.
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, DWORD desiredAccess, HKEY* result);
// The name of sub-key `index`: `nameLength` holds the buffer's size in and
// the name's length out; ERROR_NO_MORE_ITEMS past the last one,
// ERROR_MORE_DATA when the name does not fit.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved, char* className,
                   DWORD* classLength, void* lastWriteTime);
LONG RegCloseKey(HKEY key);

#endif  // !VX_PLATFORM_WIN32
