// SCSI pass-through to one device of a storage port ("\\.\Scsi<port>:"),
// declared with our own types. On this machine the simulated host answers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/VxDevice.h"

#if !defined(VX_PLATFORM_WIN32)  // the system declares these in the Windows build

constexpr DWORD IOCTL_SCSI_PASS_THROUGH_DIRECT = 0x4D014;

constexpr BYTE SCSI_IOCTL_DATA_OUT = 0;
constexpr BYTE SCSI_IOCTL_DATA_IN = 1;
constexpr BYTE SCSI_IOCTL_DATA_UNSPECIFIED = 2;

// The request block; the data buffer is the caller's, reached by address.
struct SCSI_PASS_THROUGH_DIRECT {
    WORD Length;
    BYTE ScsiStatus;
    BYTE PathId;
    BYTE TargetId;
    BYTE Lun;
    BYTE CdbLength;
    BYTE SenseInfoLength;
    BYTE DataIn;
    DWORD DataTransferLength;
    DWORD TimeOutValue;
    void* DataBuffer;
    DWORD SenseInfoOffset;
    BYTE Cdb[16];
};

// The SCSI address of an operating-system disk and the buffered pass-through
// that reaches the device behind it ("\\.\PhysicalDrive<N>").
constexpr DWORD IOCTL_SCSI_GET_ADDRESS = 0x41018;
constexpr DWORD IOCTL_SCSI_PASS_THROUGH = 0x4D004;

struct SCSI_ADDRESS {
    DWORD Length;
    BYTE PortNumber;
    BYTE PathId;
    BYTE TargetId;
    BYTE Lun;
};

// The request block of the buffered pass-through: the data follows it in the
// same buffer, at DataBufferOffset.
struct SCSI_PASS_THROUGH {
    WORD Length;
    BYTE ScsiStatus;
    BYTE PathId;
    BYTE TargetId;
    BYTE Lun;
    BYTE CdbLength;
    BYTE SenseInfoLength;
    BYTE DataIn;
    DWORD DataTransferLength;
    DWORD TimeOutValue;
    uintptr_t DataBufferOffset;
    DWORD SenseInfoOffset;
    BYTE Cdb[16];
};

#endif  // !VX_PLATFORM_WIN32

// The layouts the transport relies on, in both builds.
static_assert(sizeof(void*) != 8 || sizeof(SCSI_PASS_THROUGH_DIRECT) == 56,
              "the pass-through block is 56 bytes on a 64-bit host");
static_assert(sizeof(SCSI_ADDRESS) == 8, "the SCSI address is 8 bytes");
static_assert(sizeof(void*) != 8 || sizeof(SCSI_PASS_THROUGH) == 56,
              "the buffered pass-through block is 56 bytes on a 64-bit host");
