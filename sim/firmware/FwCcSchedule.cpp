// The schedule of automatic consistency checks: its mode, the virtual drives
// left out, the next start and the delay between runs, and its status. A
// write that leaves out more virtual drives than the block has room for, or
// one the controller does not have, is refused whole.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwPatrolRead.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

// The property block.
constexpr uint32_t kPropsSize = 168;
constexpr uint32_t kMode = 0;
constexpr uint32_t kExcludedCount = 3;
constexpr uint32_t kExcluded = 4;  // u16 target ids
constexpr uint32_t kExcludedRoom = 74;
constexpr uint32_t kNextStart = 152;  // u32
constexpr uint32_t kDelay = 156;      // u32
static_assert(kExcluded + 2 * kExcludedRoom == kNextStart && kDelay + 4 <= kPropsSize);

// The status block.
constexpr uint32_t kStatusSize = 16;
constexpr uint32_t kIterations = 0;  // u32
constexpr uint32_t kState = 4;
constexpr uint32_t kVdsDone = 5;
static_assert(kVdsDone < kStatusSize);

uint8_t readStatus(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kStatusSize);
    putLe32(&reply[kIterations], c.ccScheduleIterations);
    // The same state codes as patrol read's.
    reply[kState] = FwPatrolRead::stateCode(c.ccScheduleState);
    reply[kVdsDone] = c.ccScheduleVdsDone;
    return answerWith(r, reply);
}

uint8_t readProperties(FwRequest& r) {
    const ControllerModel& c = r.controller;
    std::vector<uint8_t> reply(kPropsSize);
    reply[kMode] = c.ccScheduleMode;
    // A model that lists more than there is room for (set by hand) gives the
    // first that fit.
    const auto count = static_cast<uint32_t>(std::min<size_t>(c.ccScheduleExcluded.size(), kExcludedRoom));
    reply[kExcludedCount] = static_cast<uint8_t>(count);
    for (uint32_t i = 0; i < count; ++i)
        putLe16(&reply[kExcluded + 2 * i], static_cast<uint16_t>(c.ccScheduleExcluded[i]));
    putLe32(&reply[kNextStart], c.ccScheduleNextStart);
    putLe32(&reply[kDelay], c.ccScheduleDelay);
    return answerWith(r, reply);
}

uint8_t writeProperties(FwRequest& r) {
    const uint8_t* in = r.data;
    ControllerModel& c = r.controller;
    const uint32_t count = in[kExcludedCount];
    if (in[kMode] > static_cast<uint8_t>(CcScheduleMode::Concurrent) || count > kExcludedRoom)
        return kFwInvalidArgs;
    std::vector<uint32_t> excluded(count);
    for (uint32_t i = 0; i < count; ++i) excluded[i] = getLe16(in + kExcluded + 2 * i);
    for (uint32_t target : excluded) {
        const bool exists = std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(),
                                        [&](const VirtualDriveModel& v) { return v.target == target; });
        if (!exists) return kFwNoDevice;
    }
    const uint32_t nextStart = getLe32(in + kNextStart);
    const uint32_t delay = getLe32(in + kDelay);
    if (in[kMode] == c.ccScheduleMode && excluded == c.ccScheduleExcluded &&
        nextStart == c.ccScheduleNextStart && delay == c.ccScheduleDelay)
        return kFwOk;
    c.ccScheduleMode = in[kMode];
    c.ccScheduleExcluded = std::move(excluded);
    c.ccScheduleNextStart = nextStart;
    c.ccScheduleDelay = delay;
    FwEventLog::log(c, SettingEvent::kCcScheduleChanged, EventClass::Info, EventLocale::kController,
                    "Consistency check schedule changed");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetCcScheduleStatus, readStatus},
    {kDcmdCtrlGetCcSchedule, readProperties},
    {kDcmdCtrlSetCcSchedule, writeProperties, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
