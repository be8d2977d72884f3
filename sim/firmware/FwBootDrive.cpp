// The boot-drive block: which drive the controller's BIOS boots from and how
// the BIOS behaves, 64 bytes read and written whole. The block carries a
// checksum byte that makes its bytes add up to 0: a write that does not add
// up is refused, as is one that names a drive the controller does not have.
// The key agent flags are the firmware's own report and are not taken from a
// write.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

constexpr uint32_t kBlockSize = 64;
constexpr uint32_t kBootDrive = 0;  // u16
constexpr uint32_t kBiosDisabled = 2;
constexpr uint32_t kBiosErrorMode = 3;
constexpr uint32_t kIsPd = 8;
constexpr uint32_t kKeyAgentFlags = 9;
constexpr uint32_t kAutoSelectBootVd = 10;
constexpr uint32_t kChecksum = 63;
static_assert(kChecksum + 1 == kBlockSize);

// Both mean that no drive is named.
constexpr uint16_t kNone = 0xFFFF;
constexpr uint16_t kNoneShort = 0x00FF;
constexpr uint8_t kLastErrorMode = 3;

uint8_t sumOf(const uint8_t* block, uint32_t count) {
    uint8_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + block[i]);
    return sum;
}

uint8_t readBootDrive(FwRequest& r) {
    const ControllerModel& c = r.controller;
    uint8_t* out = r.data;
    std::fill(out, out + kBlockSize, 0);
    putLe16(out + kBootDrive, c.bootDrive);
    out[kBiosDisabled] = c.biosDisabled ? 1 : 0;
    out[kBiosErrorMode] = c.biosErrorMode;
    out[kIsPd] = c.bootDriveIsPd ? 1 : 0;
    out[kKeyAgentFlags] = c.keyAgentFlags;
    out[kAutoSelectBootVd] = c.biosAutoSelectBootVd ? 1 : 0;
    out[kChecksum] = static_cast<uint8_t>(0 - sumOf(out, kChecksum));
    return kFwOk;
}

bool names(const ControllerModel& c, uint16_t id, bool isPd) {
    if (id == kNone || id == kNoneShort) return true;
    if (isPd) return FwDevices(c, FwDevices::Lookups::Few).drive(id) != nullptr;
    return std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(),
                       [&](const VirtualDriveModel& v) { return v.target == id; });
}

// Drives are named as in the drives' own events (PD 0a), virtual drives by
// their target id.
std::string bootDriveText(uint16_t id, bool isPd) {
    if (id == kNone || id == kNoneShort) return "Boot drive cleared";
    char text[40];
    std::snprintf(text, sizeof text, isPd ? "Boot drive set to PD %02x" : "Boot drive set to VD %u",
                  static_cast<unsigned>(id));
    return text;
}

uint8_t writeBootDrive(FwRequest& r) {
    const uint8_t* in = r.data;
    if (sumOf(in, kBlockSize) != 0 || in[kBiosErrorMode] > kLastErrorMode) return kFwInvalidArgs;
    const uint16_t id = getLe16(in + kBootDrive);
    const bool isPd = in[kIsPd] != 0;
    if (!names(r.controller, id, isPd)) return kFwNoDevice;
    ControllerModel& c = r.controller;
    const bool driveChanged = id != c.bootDrive || isPd != c.bootDriveIsPd;
    const bool biosChanged = (in[kBiosDisabled] != 0) != c.biosDisabled ||
                             in[kBiosErrorMode] != c.biosErrorMode ||
                             (in[kAutoSelectBootVd] != 0) != c.biosAutoSelectBootVd;
    c.bootDrive = id;
    c.bootDriveIsPd = isPd;
    c.biosDisabled = in[kBiosDisabled] != 0;
    c.biosErrorMode = in[kBiosErrorMode];
    c.biosAutoSelectBootVd = in[kAutoSelectBootVd] != 0;
    // A write that keeps the boot drive changes the BIOS settings, if anything.
    if (driveChanged)
        FwEventLog::log(c, SettingEvent::kBootDriveChanged, EventClass::Info, EventLocale::kController,
                        bootDriveText(id, isPd));
    else if (biosChanged)
        FwEventLog::log(c, SettingEvent::kBiosChanged, EventClass::Info, EventLocale::kController,
                        "BIOS settings changed");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetBootDrive, readBootDrive},
    {kDcmdCtrlSetBootDrive, writeBootDrive, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
