// The device calls of the operating system that the transport uses, declared
// with our own types and constants. On this machine the simulated host (sim/)
// implements them; nothing behind them opens a real device.
#pragma once

#include <cstdint>

#include "platform/VxPlatform.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// Access rights, share modes and creation dispositions of CreateFileA.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_EXISTING = 3;
// The handle takes overlapped requests: a request that cannot end at once
// fails with ERROR_IO_PENDING and signals the event of its OVERLAPPED when
// it ends.
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

// Device-control code that carries a request to a SCSI miniport driver.
constexpr DWORD IOCTL_SCSI_MINIPORT = 0x4D008;
// Volume lock of a disk: while it is held, nothing else writes to the disk.
// Neither takes a buffer.
constexpr DWORD FSCTL_LOCK_VOLUME = 0x90018;
constexpr DWORD FSCTL_UNLOCK_VOLUME = 0x9001C;

// Error codes that GetLastError may report.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_FUNCTION = 1;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_DEV_NOT_EXIST = 55;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_NOT_LOCKED = 158;
constexpr DWORD ERROR_IO_PENDING = 997;

// The state of an overlapped request; only its event is used here (a
// manual-reset event, see CreateEventA), the other fields stay zero.
struct OVERLAPPED {
    uintptr_t Internal;
    uintptr_t InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

// Opens a device by name. Returns INVALID_HANDLE_VALUE and sets the last
// error when the name is unknown or the device refuses to open.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Sends a control request to an open device. Returns FALSE and sets the last
// error when the call fails.
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize, void* outBuffer,
                     DWORD outBufferSize, DWORD* bytesReturned, void* overlapped);

BOOL CloseHandle(HANDLE object);

// Writes what the system still buffers for the file or disk to it. FALSE
// with the last error set when it cannot.
BOOL FlushFileBuffers(HANDLE file);

// The error code of the calling thread's last failing call.
DWORD GetLastError();
void SetLastError(DWORD errorCode);

#endif  // !VX_PLATFORM_WIN32
