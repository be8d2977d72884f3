// The simulated miniport driver: checks each request, answers the driver
// commands itself and hands controller commands and pass-throughs to the
// controller's firmware.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"
#include "sim/SimHost.h"
#include "sim/model/SimState.h"

namespace sim {

// Layout of a request as the driver reads it. The sending side declares its
// own; the two are kept apart on purpose, so that a wrong offset on either
// side shows up as a refused request.
namespace request {
constexpr DWORD kHeaderLength = 28;
constexpr DWORD kSignature = 4;  // 8 bytes
constexpr DWORD kTimeout = 12;
constexpr DWORD kControlCode = 16;
constexpr DWORD kReturnCode = 20;
constexpr DWORD kLength = 24;  // of everything after the header
constexpr DWORD kFrame = 28;   // 128 bytes
constexpr DWORD kSense = 156;  // 32 bytes
constexpr DWORD kData = 188;
constexpr DWORD kFrameArea = 128;
constexpr DWORD kSenseArea = 32;
constexpr char kSentSignature[8] = {'K', 'O', 'R', 'T', 'R', 'O', 'N', 'X'};
// What the driver writes over the signature of a request it has handled.
constexpr char kHandledSignature[8] = {'V', 'X', 'S', 'I', 'M', 'D', 'R', 'V'};
static_assert(kSignature + sizeof kSentSignature == kTimeout);
static_assert(kLength + 4 == kHeaderLength && kHeaderLength == kFrame);
static_assert(kFrame + kFrameArea == kSense && kSense + kSenseArea == kData);
}  // namespace request

// Offsets in the frame as the driver and the firmware read it.
namespace frame {
constexpr DWORD kCommand = 0;
constexpr DWORD kStatus = 2;
constexpr DWORD kScsiStatus = 3;  // pass-through: the device's SCSI status
constexpr DWORD kTargetId = 4;
constexpr DWORD kLun = 5;
constexpr DWORD kCdbLength = 6;
constexpr DWORD kFlags = 16;  // u16
constexpr DWORD kTransferLength = 20;
// Controller command (5).
constexpr DWORD kOpcode = 24;
constexpr DWORD kMailbox = 28;  // three u32
constexpr DWORD kDcmdSgLength = 48;
// SCSI pass-through (3 and 4).
constexpr DWORD kCdb = 32;  // 16 bytes
constexpr DWORD kScsiSgLength = 56;
// SATA pass-through (8): the FIS, the response area, then the data.
constexpr DWORD kFis = 24;  // 20 bytes
constexpr DWORD kFirstSgLength = 56;
constexpr DWORD kSecondSgLength = 68;
constexpr DWORD kCdbSize = 16;
constexpr DWORD kFisSize = 20;
constexpr DWORD kSize = 64;
constexpr DWORD kSataSize = 72;  // the SATA frame runs past 64 in the request
static_assert(kMailbox + 3 * 4 <= kDcmdSgLength && kDcmdSgLength + 4 <= kSize);
static_assert(kCdb + kCdbSize <= kScsiSgLength - 8 && kScsiSgLength + 4 <= kSize);
static_assert(kFis + kFisSize <= kFirstSgLength - 8 && kSecondSgLength + 4 == kSataSize);
static_assert(kSataSize <= request::kFrameArea);
}  // namespace frame

// Frame commands the driver accepts.
constexpr uint8_t kFrameLdScsi = 3;
constexpr uint8_t kFramePdScsi = 4;
constexpr uint8_t kFrameDcmd = 5;
constexpr uint8_t kFrameStp = 8;

// The 112-byte blocks the driver answers itself.
namespace driverinfo {
constexpr DWORD kOsName = 12;  // texts, NUL-terminated within their fields
constexpr DWORD kOsVersion = 28;
constexpr DWORD kDriverName = 40;
constexpr DWORD kDriverVersion = 60;
constexpr DWORD kPciBus = 0;  // u32 whose upper half stays zero
constexpr DWORD kPciDevice = 4;
constexpr DWORD kPciFunction = 5;
constexpr DWORD kSize = 112;
static_assert(kOsName < kOsVersion && kOsVersion < kDriverName && kDriverName < kDriverVersion &&
              kDriverVersion < kSize);
}  // namespace driverinfo

class SimDriver {
public:
    // Handles one IOCTL_SCSI_MINIPORT request in place. Returns 0 when the
    // request was handled (status, data and sense are in the buffer), or the
    // error the device call fails with. Sets `changed` when the controller's
    // model changed. The host's handler overrides answer before the built-in
    // handlers.
    static DWORD handle(const SimHost& host, HostState& state, int controller, uint8_t* buffer, DWORD size,
                        bool& changed, TraceRecord& trace);

    // Whether a request reaches the firmware's event log: a controller
    // command whose handler reads events. Driver requests,
    // pass-through requests and every other command leave it alone. The
    // handler is the one `host` answers with.
    static bool reachesEventLog(const SimHost& host, const uint8_t* request, DWORD size);
    // The parts of the state the request runs on: the whole of it for a
    // command that reads events, the log left on file for one that only
    // logs them, and no events at all for the rest.
    static StateParts partsFor(const SimHost& host, const uint8_t* request, DWORD size);

    // The driver's own answers to kDriverGetInfo and kDriverGetPciInfo.
    static void fillDriverInfo(const ControllerModel& c, uint8_t* out);
    static void fillPciInfo(const ControllerModel& c, uint8_t* out);
};

}  // namespace sim
