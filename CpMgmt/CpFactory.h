// The command-processor registry: for each command id, the creators of the
// processors that serve it, filled by the registrations in CpRegistrations.cpp
// before main runs.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "core/CBFunctor.h"
#include "core/VxAlloc.h"

using CpCreator = CBFunctor1wRet<unsigned short, CommandProcessor*>;

class CpFactory {
public:
    static constexpr uint16_t kIds = 255;
    static constexpr uint8_t kMaxCreators = 4;

    static CpFactory* getInstance();

    // Appends creator to the id's entry; a fifth creator for one id prints
    // "Count %d exceeded for token id %d\n" and is dropped.
    void registerCreator(uint16_t commandId, const CpCreator& creator);
    // A new processor for the record's command id from the first creator that
    // accepts variant 0, or null. The caller owns it.
    CommandProcessor* create(CpController* cpController, ParsedObject* record);
    // Number of creators registered for the id.
    uint8_t getCreatorCount(uint16_t commandId) const;
    // Whether the id's entry holds this creator.
    bool holds(uint16_t commandId, const CpCreator& creator) const;
    // Forgets every creator (the program's registrations then run again).
    void clear();

private:
    CpFactory() = default;

    struct Entry {
        uint8_t count = 0;
        CpCreator creators[kMaxCreators];
    };
    Entry entries[kIds];
};

// The creator of every registered class: a new T for variant 0, the one
// variant the registry asks for.
template <class T>
CommandProcessor* createProcessor(uint16_t variant) {
    return CommandProcessor::servesVariant(variant) ? vxNew<T>() : nullptr;
}

// Registers createProcessor<T> under each of `ids` that does not hold it yet,
// so however often T is registered, it has one creator per id (a second one
// would only shadow the first).
template <class T>
void registerProcessor(const uint16_t* ids, uint8_t count) {
    const CpCreator creator = makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&createProcessor<T>);
    CpFactory* registry = CpFactory::getInstance();
    if (registry == nullptr || ids == nullptr) return;
    for (uint8_t i = 0; i < count; ++i)
        if (!registry->holds(ids[i], creator)) registry->registerCreator(ids[i], creator);
}
