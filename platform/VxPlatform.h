// The operating-system calls the tool makes. On this machine they are
// declared here with our own types and implemented by the simulated host
// (sim/). The Windows build (VX_PLATFORM_WIN32) takes the Windows-named calls,
// types and constants from the system's own headers instead, and implements
// only our own calls (Vx...) in platform/win32/. Everything platform-specific
// stays behind this header.
//
// In every platform header the declarations of Windows-named calls, types and
// constants stay inside the `#if !defined(VX_PLATFORM_WIN32)` block, and our
// own calls after it: the Windows build must never see a second declaration
// of something the system declares.
#pragma once

#include <cstdint>

#if defined(VX_PLATFORM_WIN32)
#include "platform/win32/VxWindows.h"
#else

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using BOOL = int32_t;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// ---- time -------------------------------------------------------------------
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1..12
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;        // 1..31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Suspends the caller. On the simulated host this advances the virtual clock
// and returns at once, so waits cost no real time.
void Sleep(DWORD milliseconds);

// The host's local time (the virtual clock on the simulated host).
void GetLocalTime(SYSTEMTIME* out);

// ---- console keyboard ---------------------------------------------------------
// Nonzero when a key press is waiting; does not consume it.
int _kbhit();
// The next key, without echo; waits when none is waiting. Returns -1 when no key
// can ever come (standard input closed), so a caller never blocks forever.
int _getch();

#endif  // !VX_PLATFORM_WIN32

// Seconds since 1970-01-01 00:00:00 UTC, from the same clock as GetLocalTime.
int64_t VxTimeNow();

// Clears the console screen and puts the cursor home (progress displays).
// Done with terminal escape sequences on standard output, never a shell.
void VxClearScreen();
