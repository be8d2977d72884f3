// The simulated miniport driver: checks each request, answers the driver
// commands itself and hands controller commands and pass-throughs to the
// controller's firmware.
#pragma once

#include <cstdint>

#include "platform/VxDevice.h"
#include "sim/SimHost.h"
#include "sim/SimState.h"

namespace sim {

// Layout of a request as the driver reads it.
namespace request {
constexpr DWORD kHeaderLength = 28;
constexpr DWORD kSignature = 4;       // 8 bytes
constexpr DWORD kControlCode = 16;
constexpr DWORD kReturnCode = 20;
constexpr DWORD kLength = 24;
constexpr DWORD kFrame = 28;          // 128 bytes
constexpr DWORD kSense = 156;         // 32 bytes
constexpr DWORD kData = 188;
constexpr DWORD kFrameArea = 128;
constexpr DWORD kSenseArea = 32;
constexpr char kSentSignature[8] = {'K', 'O', 'R', 'T', 'R', 'O', 'N', 'X'};
// What the driver writes over the signature of a request it has handled.
constexpr char kHandledSignature[8] = {'V', 'X', 'S', 'I', 'M', 'D', 'R', 'V'};
}  // namespace request

class SimDriver {
public:
    // Handles one IOCTL_SCSI_MINIPORT request in place. Returns 0 when the
    // request was handled (status, data and sense are in the buffer), or the
    // error the device call fails with. Sets `changed` when the controller's
    // model changed.
    static DWORD handle(HostState& state, int controller, uint8_t* buffer, DWORD size,
                        bool& changed, TraceRecord& trace);

    // The driver's own answers to 0xF0010100 and 0xF0010200, 112 bytes each.
    static void fillDriverInfo(const ControllerModel& c, uint8_t* out);
    static void fillPciInfo(const ControllerModel& c, uint8_t* out);
};

}  // namespace sim
