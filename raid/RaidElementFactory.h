// Makes the element that wraps a data object, by element kind, through the
// creators registered for that kind, so that the RAID model does not depend
// on which firmware interface made the data.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/CBFunctor.h"

class Controller;
class RaidElement;
class RaidElementData;

using RaidElementCreator = CBFunctor2wRet<RaidElementData*, Controller*, RaidElement*>;

class RaidElementFactory {
public:
    // The element kinds.
    static constexpr uint8_t kAdapter = 0;
    static constexpr uint8_t kPhysicalDevice = 1;
    static constexpr uint8_t kVirtualDisk = 2;
    static constexpr uint8_t kArray = 3;
    static constexpr uint8_t kDiskGroup = 4;
    static constexpr uint8_t kSpare = 5;
    static constexpr uint8_t kSpan = 6;
    static constexpr uint8_t kKindCount = 16;

    static RaidElementFactory* getInstance();

    virtual ~RaidElementFactory();

    // Appends a creator for `kind`; false when the kind is outside the table
    // or memory runs out.
    virtual bool registerCreator(uint8_t kind, const RaidElementCreator& creator);
    // The first element a creator of `kind` makes, in registration order; null
    // when none does or the kind has no creator.
    virtual RaidElement* create(uint8_t kind, RaidElementData* data, Controller* controller);

    // Forgets every creator.
    void clear();

private:
    RaidElementFactory() = default;

    ArrayList<RaidElementCreator>* creators_[kKindCount] = {};
};
