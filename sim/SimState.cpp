/*
 * Translates fault kinds to and from the short names that stand for them in text, and keeps the
 * host's fault table. addFault appends and takeFault searches from the front, so of several
 * matching faults the one nearest the front fires until it runs out.
 */
#include "sim/SimState.h"

namespace sim {

namespace {
struct KindName {
    FaultKind kind;
    const char* name;
};
const KindName kKindNames[] = {
    {FaultKind::DeviceOpen, "open"},
    {FaultKind::DeviceCall, "call"},
    {FaultKind::SignatureUnchanged, "signature"},
    {FaultKind::FirmwareStatus, "status"},
    {FaultKind::SetupClassSet, "classset"},
};
}  // namespace

const char* faultKindName(FaultKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "?";
}

bool faultKindFromName(const std::string& name, FaultKind& out) {
    for (const KindName& k : kKindNames) {
        if (name == k.name) {
            out = k.kind;
            return true;
        }
    }
    return false;
}

uint32_t HostState::addFault(Fault fault) {
    fault.id = nextFaultId++;
    faults.push_back(fault);
    return fault.id;
}

bool HostState::takeFault(FaultKind kind, int controller, uint32_t opcode, Fault& out, bool& changed) {
    for (size_t i = 0; i < faults.size(); ++i) {
        Fault& f = faults[i];
        if (f.kind != kind) continue;
        if (f.controller != Fault::kAnyController && f.controller != controller) continue;
        if (kind == FaultKind::FirmwareStatus && f.opcode != opcode) continue;
        // Copied before the count drops: a fault on its last use reaches the caller with
        // `remaining` 1, and the erase below cannot touch the copy.
        out = f;
        if (f.remaining != Fault::kAlways) {
            changed = true;
            if (--f.remaining <= 0) faults.erase(faults.begin() + static_cast<long>(i));
        }
        return true;
    }
    return false;
}

}  // namespace sim
