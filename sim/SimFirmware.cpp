/*
 * Keeps one handler per opcode and a single pass-through handler, and dispatches requests to them.
 * Handlers must be registered before a request arrives; until then the request gets an error
 * status. execute checks the frame against the opcode tables first, so a handler sees only lengths
 * and flags that fit.
 */
#include "sim/SimFirmware.h"

#include "ctrl/CbxOpcodeTable.h"

namespace sim {

// The table is built on first use, so registration during static initialisation finds it ready.
std::map<uint32_t, FwHandler>& SimFirmware::handlers() {
    static std::map<uint32_t, FwHandler> table;
    return table;
}

FwPassThroughHandler& SimFirmware::passThroughHandler() {
    static FwPassThroughHandler handler = nullptr;
    return handler;
}

// Null removes the entry. The handler replaced is returned, so a caller can put it back later.
FwHandler SimFirmware::registerHandler(uint32_t opcode, FwHandler handler) {
    auto& table = handlers();
    FwHandler previous = nullptr;
    auto it = table.find(opcode);
    if (it != table.end()) previous = it->second;
    if (handler == nullptr) table.erase(opcode);
    else table[opcode] = handler;
    return previous;
}

FwHandler SimFirmware::findHandler(uint32_t opcode) {
    auto it = handlers().find(opcode);
    return it == handlers().end() ? nullptr : it->second;
}

FwPassThroughHandler SimFirmware::setPassThroughHandler(FwPassThroughHandler handler) {
    FwPassThroughHandler previous = passThroughHandler();
    passThroughHandler() = handler;
    return previous;
}

bool SimFirmware::frameFits(uint32_t opcode, uint32_t length, uint16_t frameFlags) {
    // The data provider clears bit 0x01 of the flags it sends.
    const uint16_t flags = static_cast<uint16_t>(frameFlags | 0x01);
    const CbxOpcodeTable& dcmd = CbxOpcodeTable::dcmd();
    const CbxOpcodeEntry* row = dcmd.find(opcode);
    if (row != nullptr && flags == row->flags && CbxOpcodeTable::lengthFits(*row, length))
        return true;
    // A private command carries its own length but the DCMD table's flags word.
    const CbxOpcodeEntry* prv = CbxOpcodeTable::priv().find(opcode);
    // The opcode must therefore be known to both tables' lookups: length from one, flags from the
    // other.
    return prv != nullptr && flags == dcmd.flags(opcode) && CbxOpcodeTable::lengthFits(*prv, length);
}

uint8_t SimFirmware::execute(FwRequest& request, uint16_t frameFlags) {
    // An opcode without a handler is reported as unknown even if its frame is wrong too.
    FwHandler handler = findHandler(request.opcode);
    if (handler == nullptr) return kFwUnknownOpcode;
    if (!frameFits(request.opcode, request.length, frameFlags)) return kFwInvalidArgs;
    return handler(request);
}

uint8_t SimFirmware::passThrough(FwPassThrough& request) {
    FwPassThroughHandler handler = passThroughHandler();
    return handler != nullptr ? handler(request) : kFwNoDevice;
}

}  // namespace sim
