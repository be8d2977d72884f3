// The Windows build's view of the system: the SDK headers that declare every
// Windows-named call, type and constant of platform/. The platform headers
// include this one in place of their own declarations when VX_PLATFORM_WIN32
// is set, so the product compiles against the system's own types (DWORD is
// an unsigned long there) and calls the system directly.
//
// A Windows-named call added to platform/ later needs nothing here as long as
// one of these headers declares it; a call from another SDK header needs that
// header below and, when it lives in a library not yet linked, the library in
// the Windows build's link list (CMakeLists.txt, VX_WIN32_LIBS).
#pragma once

#ifndef VX_PLATFORM_WIN32
#error "platform/win32 is the Windows build's implementation; build with -DVX_PLATFORM=win32"
#endif

// Keep windows.h from pulling in the old sockets header (which clashes with
// winsock2.h) and from defining min and max as macros over std::min/max.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

// clang-format off: the sockets header must come before windows.h, and
// winioctl.h before the SCSI and setup headers that use its control codes.
#include <winsock2.h>
#include <windows.h>
#include <winioctl.h>
#include <ntddscsi.h>
#include <setupapi.h>
#include <cfgmgr32.h>
#include <devguid.h>
#include <conio.h>
// clang-format on

// The runtime's _getch reads the console even when standard input is a file
// or a pipe, never returns -1, and so waits forever in a run without a
// console. The product's _getch is ours (platform/win32/VxKeyboard.cpp): the
// runtime's on a console, and otherwise the next byte of standard input, -1
// at its end, as the platform promises.
int VxGetch();
#define _getch VxGetch
