// What the parser and command-processor registration tables share: the
// command families and the test for whether a family class is built in.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

enum class CommandFamily : uint8_t {
    AdapterInfo,          // adapter information, reports and help
    AdapterSettings,      // adapter settings, control and firmware flash
    Configuration,        // configuration commands
    VirtualDrive,         // virtual-drive commands
    PhysicalDrive,        // physical-drive and drive-security commands
    EventsAndMonitoring,  // events, logs, battery and monitoring commands
};

// A table row names its class before the class may exist: each family class
// is declared here and defined by its own header once the family is built.
// A class counts as built in when its definition has been seen.
template <class T>
concept DefinedClass = requires {
    sizeof(T);
};

template <class... Codes>
constexpr uint8_t countCodes(Codes...) {
    return static_cast<uint8_t>(sizeof...(Codes));
}

// Whether `object` is a T; false for a class that is not built in.
template <class T, class Base>
bool isInstanceOf(Base* object) {
    if constexpr (DefinedClass<T>) return dynamic_cast<T*>(object) != nullptr;
    else {
        (void)object;
        return false;
    }
}
