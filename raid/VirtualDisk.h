// A virtual drive as an element of the RAID model. Every operation of its
// data interface has an operation of the same name here that forwards to the
// data object and returns its result unchanged; the element adds the
// dedicated spares of its arrays and whether a member drive is foreign.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/RaidElement.h"
#include "raid/VdData.h"

class Spare;

class VirtualDisk : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    VirtualDisk(VdData* data, Controller* controller) : RaidElement(data, controller), vdData_(data) {}
    ~VirtualDisk() override;

    string toString() override { return vdData_->toString(); }

    // The spares dedicated to the drive's arrays, each once; built on the
    // first call and kept (the list, not the spares). Null when there is none.
    uint32_t getDedicatedSpares(ArrayList<Spare*>** out);
    // 1 when a present member drive of a present array holds a foreign
    // configuration.
    uint32_t hasForeignPd(uint8_t* out);

    // ---- Forwards to the data object ----
    uint32_t getSpanList(ArrayList<Span*>** out) { return vdData_->getSpanList(out); }

protected:
    VdData* vdData() const { return vdData_; }

private:
    VdData* vdData_;
    ArrayList<Spare*>* dedicatedSpares_ = nullptr;
};
