// Named mutexes, declared with our own types: one object per name on the
// whole host, so that separate runs of the program can take turns. Ownership
// is recursive within a process, as with the system's own mutexes: a wait by
// an owner succeeds at once and needs its own release. Closing the last
// handle, or the process ending, gives up whatever it still owns. On this
// machine the simulated host (sim/) implements them.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD ERROR_NOT_OWNER = 288;

// Opens the mutex of that name, making it when it does not exist yet; null
// with the last error set when it cannot be had. The initial owner flag must
// be FALSE: ownership is taken by waiting.
HANDLE CreateMutexA(void* securityAttributes, BOOL initialOwner, const char* name);
// An unnamed event (the name must be null), not signalled unless
// `initialState`; an overlapped request signals it when it ends. Only
// manual-reset events are made: an automatic reset is refused (null,
// ERROR_INVALID_PARAMETER).
HANDLE CreateEventA(void* securityAttributes, BOOL manualReset, BOOL initialState, const char* name);
// Waits until the object can be owned, or an event is signalled (INFINITE: as long as it takes; 0:
// not at all). WAIT_OBJECT_0 when the caller owns it (the event is signalled), WAIT_TIMEOUT, or
// WAIT_FAILED with the last error set.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Gives up one ownership of the mutex; FALSE (ERROR_NOT_OWNER) when the
// caller does not own it. CloseHandle closes a mutex handle.
BOOL ReleaseMutex(HANDLE mutex);

#endif  // !VX_PLATFORM_WIN32
