// The command-processor registry: for each command id, the creators of the
// processors that serve it, filled by the registrations in CpRegistrations.cpp
// before main runs.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "core/ArrayList.h"
#include "core/CBFunctor.h"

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

// Registers T::createInstance under every id of T::getSupportedCommands()
// that does not hold it yet, so however many registration objects of T there
// are, the class is registered once (a second creator for the same class
// would only shadow the first).
template <class T>
class CpRegistration {
public:
    CpRegistration();
    virtual ~CpRegistration() = default;
};

template <class T>
CpRegistration<T>::CpRegistration() {
    const CpCreator creator = makeCBFunctor1wRet<unsigned short, CommandProcessor*>(&T::createInstance);
    CpFactory* registry = CpFactory::getInstance();
    if (registry == nullptr) return;
    ArrayList<unsigned short>* ids = T::getSupportedCommands();
    if (ids == nullptr) return;
    for (uint8_t i = 0; i < ids->getCount(); ++i)
        if (!registry->holds(ids->get(i), creator)) registry->registerCreator(ids->get(i), creator);
    delete ids;
}
