// Finds the parser of a command word: one creator per command code, filled by
// the registrations in ParserRegistrations.cpp before main runs.
#pragma once

#include <cstdint>

#include "cli/Parser.h"
#include "core/CBFunctor.h"
#include "core/ArrayList.h"

using ParserCreator = CBFunctor1wRet<unsigned short, Parser*>;

class ParserFactory {
public:
    static constexpr uint16_t kSlots = 255;

    static ParserFactory* getInstance();

    // Stores creator for code (a later registration replaces an earlier one);
    // a code of kSlots or more prints message 0x20004 and stores nothing.
    void registerParser(uint16_t commandCode, const ParserCreator& creator);
    // A new parser for code, or null when none is registered.
    Parser* create(uint16_t commandCode);
    // Whether code's slot holds exactly this creator.
    bool holds(uint16_t commandCode, const ParserCreator& creator) const;
    // Empties every slot (the program's registrations then run again).
    void clear();

private:
    ParserFactory() = default;
    ParserCreator slots[kSlots];
};

// Registers T::create under every code of T::getSupportedCommands() that does
// not hold it yet, so however many registration objects of T there are, the
// class is registered once.
template <class T>
class ParserFactoryRegistration {
public:
    ParserFactoryRegistration();
    virtual ~ParserFactoryRegistration() = default;
};

template <class T>
ParserFactoryRegistration<T>::ParserFactoryRegistration() {
    const ParserCreator creator = makeCBFunctor1wRet<unsigned short, Parser*>(&T::create);
    ParserFactory* factory = ParserFactory::getInstance();
    ArrayList<unsigned short>* codes = T::getSupportedCommands();
    if (factory != nullptr && codes != nullptr) {
        for (uint8_t i = 0; i < codes->getCount(); ++i)
            if (!factory->holds(codes->get(i), creator)) factory->registerParser(codes->get(i), creator);
    }
    delete codes;
}
