/*
 * Maps command ids to the creators of their command processors. Each id has an entry with room for
 * kMaxCreators creators, filled in order of registration. create tries them in that order and
 * returns the first processor it gets, so a creator can decline by returning null.
 */
#include "CpMgmt/CpFactory.h"

#include <cstdio>

#include "cli/ParsedObject.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"

CpFactory* CpFactory::getInstance() {
    static CpFactory registry;
    return &registry;
}

void CpFactory::registerCreator(uint16_t commandId, const CpCreator& creator) {
    // Ids of this program are 1 to 140; anything outside the table is dropped.
    if (commandId >= kIds) return;
    Entry& entry = entries[commandId];
    if (entry.count < kMaxCreators) {
        // Duplicates are not checked: registering a creator twice uses two places.
        entry.creators[entry.count++] = creator;
        return;
    }
    // The fixed text takes 30 characters and two ints at most 11 each, so 53 with the terminator
    // fit.
    char text[64];
    std::snprintf(text, sizeof text, "Count %d exceeded for token id %d\n", static_cast<int>(entry.count),
                  static_cast<int>(commandId));
    printMessage(msg::kLiteral, text);
}

CommandProcessor* CpFactory::create(CpController*, ParsedObject* record) {
    if (record == nullptr) return nullptr;
    const uint16_t id = record->getCommandId();
    if (id >= kIds) return nullptr;
    const Entry& entry = entries[id];
    for (uint8_t i = 0; i < entry.count; ++i) {
        CommandProcessor* processor = entry.creators[i](0);
        if (processor != nullptr) return processor;
    }
    return nullptr;
}

bool CpFactory::holds(uint16_t commandId, const CpCreator& creator) const {
    if (commandId >= kIds) return false;
    const Entry& entry = entries[commandId];
    for (uint8_t i = 0; i < entry.count; ++i)
        if (entry.creators[i] == creator) return true;
    return false;
}

void CpFactory::clear() {
    for (Entry& entry : entries) entry = Entry();
}

uint8_t CpFactory::getCreatorCount(uint16_t commandId) const {
    return commandId < kIds ? entries[commandId].count : 0;
}
