/*
 * Keeps a table of creators indexed directly by command code. Creating a parser looks up the slot
 * and calls what it holds, so a code has to be registered before it can be created.
 */
#include "cli/ParserFactory.h"

#include "core/MessageIds.h"
#include "core/VxMessage.h"

ParserFactory* ParserFactory::getInstance() {
    // Built on the first call, so registrations made during static initialization already find a
    // constructed table.
    static ParserFactory factory;
    return &factory;
}

void ParserFactory::registerParser(uint16_t commandCode, const ParserCreator& creator) {
    if (commandCode >= kSlots) {
        printMessage(msg::kInvalidTokenId, static_cast<int>(commandCode), static_cast<int>(kSlots));
        return;
    }
    slots[commandCode] = creator;
}

bool ParserFactory::holds(uint16_t commandCode, const ParserCreator& creator) const {
    return commandCode < kSlots && slots[commandCode] == creator;
}

void ParserFactory::clear() {
    for (ParserCreator& slot : slots) slot = ParserCreator();
}

Parser* ParserFactory::create(uint16_t commandCode) {
    if (commandCode >= kSlots) return nullptr;
    const ParserCreator creator = slots[commandCode];
    if (creator == ParserCreator()) return nullptr;
    return creator(commandCode);
}
