// A disk group: the arrays that carry the same virtual drives (for a
// spanned virtual drive, each array is one of its spans). The configuration
// owns the arrays; the group holds only its list of them.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/RaidElement.h"
#include "raid/RaidElementData.h"
#include "raid/RaidElementId.h"

class Array;

// The group's position in its configuration, counted in build order.
class DiskGroupId : public RaidElementId {
public:
    explicit DiskGroupId(uint8_t index) : index_(index) {}
    string toString() const override { return string(); }
    uint8_t getIndex() const { return index_; }

private:
    uint8_t index_;
};

// A disk group asks nothing of the firmware: its data object only carries
// the id.
class DgData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    string toString() override { return string(); }
};

class DiskGroup : public RaidElement {
public:
    // The creator the element factory holds: makes a group whatever the data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    DiskGroup(RaidElementData* data, Controller* controller) : RaidElement(data, controller) {}
    // Deletes the list, not the arrays.
    ~DiskGroup() override;

    // "Number of Spans: %d\n"; the empty text before the first array.
    string toString() override;

    // kFailed while the group has no array.
    uint32_t getArrayList(ArrayList<Array*>** out);
    // kFailed only when memory runs out.
    uint32_t addArray(Array* array);

private:
    ArrayList<Array*>* arrayList_ = nullptr;
};
