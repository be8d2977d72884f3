// Controller property block: read whole, written whole. The 64 bytes are
// composed from the controller's named property fields on every read and
// taken apart into them on every write; bytes and bits this layout does not
// name read as zero and are not kept.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <variant>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwControllerProperties.h"
#include "sim/firmware/FwEventLog.h"
#include "sim/firmware/FwSettingEvents.h"

namespace sim {
namespace {

using P = ControllerProperties;

constexpr uint32_t kBlockSize = kPropertyBlockSize;
constexpr uint32_t kSwitchesOffset = 32;
constexpr uint32_t kPerfModeOffset = 47;
constexpr uint32_t kPerfTuningOffset = 48;
constexpr uint32_t kPerfTuningSize = 16;
static_assert(kPerfTuningOffset + kPerfTuningSize == kBlockSize);

struct NumberAt {
    uint32_t offset;
    std::variant<uint8_t P::*, uint16_t P::*> member;
};

constexpr NumberAt kNumbers[] = {
    {0, &P::sequence},
    {2, &P::predFailPollInterval},
    {4, &P::interruptThrottleCount},
    {6, &P::interruptThrottleTime},
    {8, &P::rebuildRate},
    {9, &P::patrolReadRate},
    {10, &P::bgiRate},
    {11, &P::ccRate},
    {12, &P::reconRate},
    {13, &P::cacheFlushInterval},
    {14, &P::spinupDriveCount},
    {15, &P::spinupDelay},
    {16, &P::cluster},
    {17, &P::coercion},
    {18, &P::alarm},
    {19, &P::autoRebuildDisabled},
    {20, &P::batteryWarningDisabled},
    {21, &P::eccBucketSize},
    {22, &P::eccBucketLeakRate},
    {24, &P::restoreHotSpare},
    {25, &P::exposeEnclosures},
    {26, &P::maintainFailHistory},
    {27, &P::hostReorderingDisabled},
    {28, &P::abortCcOnError},
    {29, &P::loadBalance},
    {30, &P::backplaneDetectDisabled},
    {31, &P::snapshotSpace},
    {36, &P::autoSnapshotSpace},
    {37, &P::viewSpace},
    {38, &P::spinDownTime},
    {40, &P::powerSavePolicy},
    {41, &P::powerSaveWindowInterval},
    {42, &P::powerSaveWindowStart},
    {44, &P::spinupEnclosureDriveCount},
    {45, &P::spinupEnclosureDelay},
};

// The bits of the on/off word at byte 32.
struct SwitchBit {
    uint8_t bit;
    bool P::*member;
};

constexpr SwitchBit kSwitches[] = {
    {0, &P::copybackDisabled},
    {1, &P::copybackOnSmart},
    {2, &P::patrolCorrectsUnconfigured},
    {3, &P::fdeOnly},
    {4, &P::ncqDisabled},
    {5, &P::ssdCopybackOnSmart},
    {6, &P::ssdPatrolRead},
    {7, &P::spinDownUnconfigured},
    {8, &P::autoEnhancedImport},
    {10, &P::onlineResetDisabled},
    {11, &P::bootWithPinnedCache},
    {12, &P::spinDownSparesDisabled},
    {13, &P::jbod},
    {14, &P::cacheBypassDisabled},
    {15, &P::locateByActivity},
    {16, &P::piEnabled},
    {17, &P::preventPiImport},
    {18, &P::emergencyGlobalSpare},
    {19, &P::emergencyUnconfiguredSpare},
    {20, &P::emergencySpareOnSmart},
    {21, &P::forceSgpio},
};

void compose(const P& p, uint8_t* out) {
    std::memset(out, 0, kBlockSize);
    for (const NumberAt& n : kNumbers) {
        if (auto m = std::get_if<uint8_t P::*>(&n.member)) out[n.offset] = p.**m;
        else putLe16(out + n.offset, p.*std::get<uint16_t P::*>(n.member));
    }
    uint32_t switches = 0;
    for (const SwitchBit& s : kSwitches)
        if (p.*s.member) switches |= 1u << s.bit;
    putLe32(out + kSwitchesOffset, switches);
    out[kPerfModeOffset] = p.perfMode & 0x03;
    std::memcpy(out + kPerfTuningOffset, p.perfTuning.data(),
                std::min<size_t>(p.perfTuning.size(), kPerfTuningSize));
}

void decompose(const uint8_t* in, P& p) {
    for (const NumberAt& n : kNumbers) {
        if (auto m = std::get_if<uint8_t P::*>(&n.member)) p.** m = in[n.offset];
        else p.*std::get<uint16_t P::*>(n.member) = getLe16(in + n.offset);
    }
    const uint32_t switches = getLe32(in + kSwitchesOffset);
    for (const SwitchBit& s : kSwitches) p.*s.member = (switches >> s.bit & 1) != 0;
    p.perfMode = in[kPerfModeOffset] & 0x03;
    p.perfTuning.assign(reinterpret_cast<const char*>(in + kPerfTuningOffset), kPerfTuningSize);
}

uint8_t readProperties(FwRequest& r) {
    compose(r.controller, r.data);
    return kFwOk;
}

// A block with a value outside its field's declared range (a rate above
// 100 %, an unknown coercion mode) is refused whole. So is a block that
// carries another sequence number than the controller's: it was read before
// someone else's write, and writing it would undo that write. Each accepted
// write moves the sequence number on; one that changes a property is logged.
uint8_t writeProperties(FwRequest& r) {
    ControllerModel probe = newEntity<ControllerModel>();
    decompose(r.data, probe);
    std::string why;
    if (!SimEntityKinds::valid(probe, why)) return kFwInvalidArgs;
    if (probe.sequence != r.controller.sequence) return kFwSequenceMismatch;
    uint8_t before[kBlockSize];
    uint8_t after[kBlockSize];
    compose(r.controller, before);
    decompose(r.data, r.controller);
    compose(r.controller, after);
    ++r.controller.sequence;
    if (std::memcmp(before, after, kBlockSize) != 0)
        FwEventLog::log(r.controller, SettingEvent::kPropertiesChanged, EventClass::Info,
                        EventLocale::kController, "Controller properties changed");
    r.changed = true;
    return kFwOk;
}

const FwRegistration registrations[] = {
    {kDcmdCtrlGetProperties, readProperties},
    {kDcmdCtrlSetProperties, writeProperties, FwNeeds::ModelAndNewEvents},
};

}  // namespace

void composePropertyBlock(const ControllerProperties& p, uint8_t* out) { compose(p, out); }

}  // namespace sim
