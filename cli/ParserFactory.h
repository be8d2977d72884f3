// Finds the parser of a command word: one creator per command code, filled by
// the registrations in ParserRegistrations.cpp before main runs.
#pragma once

#include <cstdint>
#include <type_traits>

#include "cli/Parser.h"
#include "core/CBFunctor.h"
#include "core/VxAlloc.h"

using ParserCreator = CBFunctor1wRet<unsigned short, Parser*>;

class ParserFactory {
public:
    static constexpr uint16_t kSlots = 255;

    static ParserFactory* getInstance();

    // Stores creator for code (a later registration replaces an earlier one);
    // a code of kSlots or more prints msg::kInvalidTokenId and stores nothing.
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

// The creator of every registered class: a new T for the code it is created
// for. A parser that owns its command words is made without one (its command
// id is then 0xFFFF).
template <class T>
Parser* createParser(unsigned short commandId) {
    if constexpr (std::is_constructible_v<T, uint16_t>) return vxNew<T>(commandId);
    else {
        (void)commandId;
        return vxNew<T>();
    }
}

// Registers createParser<T> under each of `codes` that does not hold it yet,
// so however often T is registered, it has one creator per code.
template <class T>
void registerParserClass(const uint16_t* codes, uint8_t count) {
    const ParserCreator creator = makeCBFunctor1wRet<unsigned short, Parser*>(&createParser<T>);
    ParserFactory* factory = ParserFactory::getInstance();
    if (factory == nullptr || codes == nullptr) return;
    for (uint8_t i = 0; i < count; ++i)
        if (!factory->holds(codes[i], creator)) factory->registerParser(codes[i], creator);
}
