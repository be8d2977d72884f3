// A virtual drive's mirror: split off (the mirror command without data), joined
// back from the chosen side, and its view, the configuration image of the
// drive with its arrays and their dedicated spares.
#include <string>
#include <unordered_set>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwReply.h"
#include "sim/firmware/FwVdRef.h"

namespace sim {
namespace {

constexpr uint8_t kFwNoMirror = 0x38;     // the drive has no mirror
constexpr uint8_t kFwMirrorState = 0x39;  // already split off, or not split off to join
constexpr uint8_t kMaxSource = 1;         // the data source of a join: this side or the mirror

constexpr uint16_t kEventMirrorBroken = 0x0120;
constexpr uint16_t kEventMirrorJoined = 0x0121;

void logMirror(ControllerModel& c, uint16_t code, const std::string& what, const VirtualDriveModel& v) {
    FwEventLog::log(c, code, EventClass::Info, EventLocale::kVirtualDrive,
                    what + " on VD " + std::to_string(v.target));
}

uint8_t breakMirror(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    if (!v->mirrored) return kFwNoMirror;
    if (v->mirrorBroken) return kFwMirrorState;
    v->mirrorBroken = true;
    logMirror(r.controller, kEventMirrorBroken, "Mirror split off", *v);
    r.changed = true;
    return kFwOk;
}

// Mailbox byte 4: which side the joined mirror takes its data from.
uint8_t joinMirror(FwRequest& r) {
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    const uint8_t source = static_cast<uint8_t>(r.mbox[1]);
    if (source > kMaxSource) return kFwInvalidArgs;
    if (!v->mirrored) return kFwNoMirror;
    if (!v->mirrorBroken) return kFwMirrorState;
    v->mirrorBroken = false;
    logMirror(r.controller, kEventMirrorJoined, "Mirror joined from side " + std::to_string(source), *v);
    r.changed = true;
    return kFwOk;
}

// The image holds what the mirror is made of: the drive, the arrays it spans
// and the spares dedicated to them; every drive stays, so that members and
// spares are described as in the whole configuration.
uint8_t readMirrorView(FwRequest& r) {
    const ControllerModel& c = r.controller;
    VirtualDriveModel* v = nullptr;
    if (const uint8_t s = resolveVd(r.controller, r.mbox[0], v); s != kFwOk) return s;
    if (!v->mirrored) return kFwNoMirror;
    ControllerModel view = newEntity<ControllerModel>();
    view.coercion = c.coercion;
    view.drives = c.drives;
    view.enclosures = c.enclosures;
    view.virtualDrives.push_back(*v);
    const std::unordered_set<uint32_t> spans(v->spans.begin(), v->spans.end());
    for (const ArrayModel& a : c.arrays)
        if (spans.count(a.id) != 0) view.arrays.push_back(a);
    for (const SpareModel& s : c.spares) {
        if (s.type != static_cast<uint8_t>(SpareType::Dedicated)) continue;
        for (uint32_t a : s.arrays) {
            if (spans.count(a) == 0) continue;
            view.spares.push_back(s);
            break;
        }
    }
    return answerWith(r, composeConfiguration(view));
}

const FwRegistration registrations[] = {
    {kDcmdLdMirrorOp0100, breakMirror, FwNeeds::ModelAndNewEvents},
    {kDcmdLdGetMirrorConfig, readMirrorView},
    {kDcmdLdJoinMirror, joinMirror, FwNeeds::ModelAndNewEvents},
};

}  // namespace
}  // namespace sim
