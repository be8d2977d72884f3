#include "sim/firmware/SimFirmware.h"

#include "sim/firmware/SimFrameRules.h"

namespace sim {

std::map<uint32_t, SimFirmware::Entry>& SimFirmware::handlers() {
    static std::map<uint32_t, Entry> table;
    return table;
}

FwHandler SimFirmware::registerHandler(uint32_t opcode, FwHandler handler, FwNeeds needs) {
    auto& table = handlers();
    FwHandler previous = nullptr;
    auto it = table.find(opcode);
    if (it != table.end()) previous = it->second.handler;
    if (handler == nullptr) table.erase(opcode);
    else table[opcode] = Entry{handler, needs};
    return previous;
}

FwHandler SimFirmware::findHandler(uint32_t opcode) {
    auto it = handlers().find(opcode);
    return it == handlers().end() ? nullptr : it->second.handler;
}

bool SimFirmware::needsEventLog(uint32_t opcode) {
    auto it = handlers().find(opcode);
    return it != handlers().end() && it->second.needs == FwNeeds::ModelAndEventLog;
}

bool SimFirmware::frameFits(uint32_t opcode, uint32_t length, uint16_t frameFlags) {
    const FwFrameRule* rule = SimFrameRules::firmware(opcode);
    return rule != nullptr && SimFrameRules::fits(*rule, length, frameFlags);
}

uint8_t SimFirmware::execute(FwRequest& request, uint16_t frameFlags) {
    FwHandler handler = findHandler(request.opcode);
    if (handler == nullptr) return kFwUnknownOpcode;
    if (!frameFits(request.opcode, request.length, frameFlags)) return kFwInvalidArgs;
    return handler(request);
}

}  // namespace sim
