/*
 * Picks the handler that answers a controller opcode and runs it once the frame has passed the
 * rule for that opcode. Handlers enter the shared table during static initialization; a request
 * then goes through find, which looks at the host's overrides before that table, and execute
 * checks the frame in between. The three event-log questions use the same lookup, so a replaced
 * handler is judged by the needs it was set with.
 */
#include "sim/firmware/SimFirmware.h"

#include <cstdio>
#include <cstdlib>

#include "sim/firmware/SimFrameRules.h"

namespace sim {

std::map<uint32_t, FwHandlerEntry>& SimFirmware::builtIns() {
    // A local static is built at its first use, so a registration object in another file can run
    // before this file's own statics.
    static std::map<uint32_t, FwHandlerEntry> table;
    return table;
}

void SimFirmware::registerBuiltIn(uint32_t opcode, FwHandler handler, FwNeeds needs) {
    if (handler == nullptr || !builtIns().emplace(opcode, FwHandlerEntry{handler, needs}).second) {
        std::fprintf(stderr, "simulated firmware: opcode 0x%08X registered twice or without a handler\n",
                     static_cast<unsigned>(opcode));
        std::abort();
    }
}

const FwHandlerEntry* SimFirmware::find(uint32_t opcode, const FwOverrides* overrides) {
    if (overrides != nullptr) {
        // An entry with a null handler is returned as well, and so hides the built-in one.
        if (const FwHandlerEntry* entry = overrides->find(opcode)) return entry;
    }
    auto it = builtIns().find(opcode);
    return it == builtIns().end() ? nullptr : &it->second;
}

FwHandler SimFirmware::findHandler(uint32_t opcode, const FwOverrides* overrides) {
    const FwHandlerEntry* entry = find(opcode, overrides);
    return entry == nullptr ? nullptr : entry->handler;
}

FwHandler SimFirmware::builtIn(uint32_t opcode) { return findHandler(opcode, nullptr); }

bool SimFirmware::needsEventLog(uint32_t opcode, const FwOverrides* overrides) {
    const FwHandlerEntry* entry = find(opcode, overrides);
    return entry != nullptr && entry->handler != nullptr && entry->needs == FwNeeds::ModelAndEventLog;
}

bool SimFirmware::logsEvents(uint32_t opcode, const FwOverrides* overrides) {
    const FwHandlerEntry* entry = find(opcode, overrides);
    return entry != nullptr && entry->handler != nullptr && entry->needs == FwNeeds::ModelAndNewEvents;
}

bool SimFirmware::readsLogEnds(uint32_t opcode, const FwOverrides* overrides) {
    const FwHandlerEntry* entry = find(opcode, overrides);
    return entry != nullptr && entry->handler != nullptr && entry->needs == FwNeeds::ModelAndLogEnds;
}

bool SimFirmware::frameFits(uint32_t opcode, uint32_t length, uint16_t frameFlags) {
    const FwFrameRule* rule = SimFrameRules::firmware(opcode);
    return rule != nullptr && SimFrameRules::fits(*rule, length, frameFlags);
}

uint8_t SimFirmware::execute(FwRequest& request, uint16_t frameFlags, const FwOverrides* overrides) {
    FwHandler handler = findHandler(request.opcode, overrides);
    // The handler is looked for first: an opcode without one gives 0x01 even when its frame is
    // malformed.
    if (handler == nullptr) return kFwUnknownOpcode;
    if (!frameFits(request.opcode, request.length, frameFlags)) return kFwInvalidArgs;
    return handler(request);
}

}  // namespace sim
