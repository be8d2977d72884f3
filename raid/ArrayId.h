// How an array of the configuration is named: by the array reference its
// firmware record and the span records that lie on it carry.
#pragma once

#include <cstdint>

#include "raid/RaidElementId.h"

class ArrayId : public RaidElementId {
public:
    string toString() const override { return string(); }
};

class ArrayIdCbx : public ArrayId {
public:
    explicit ArrayIdCbx(uint16_t arrayRef) : arrayRef_(arrayRef) {}
    uint16_t getArrayRef() const { return arrayRef_; }

private:
    uint16_t arrayRef_;
};
