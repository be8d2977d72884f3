// One virtual drive's extent on one array: where it starts on the array's
// drives and how many blocks it takes on each, read from the span record of
// the configuration image.
#pragma once

#include <cstdint>

#include "raid/RaidElement.h"
#include "raid/RaidElementData.h"

class Array;

class SpanData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;
    string toString() override { return string(); }
    virtual uint32_t getStartBlock(uint64_t* out) = 0;
    virtual uint32_t getNumBlocks(uint64_t* out) = 0;
};

// Over the 24-byte span record of a logical-drive record, which the
// configuration image keeps (not owned).
class SpanDataCbx : public SpanData {
public:
    SpanDataCbx(Controller* controller, RaidElementId* id) : SpanData(controller, id) {}
    void setRecord(const uint8_t* record) { record_ = record; }
    uint32_t getStartBlock(uint64_t* out) override;
    uint32_t getNumBlocks(uint64_t* out) override;

private:
    const uint8_t* record_ = nullptr;
};

class Span : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    Span(SpanData* data, Controller* controller) : RaidElement(data, controller), spanData_(data) {}

    string toString() override { return string(); }

    uint32_t getStartBlock(uint64_t* out);
    uint32_t getNumBlocks(uint64_t* out);
    // The array the span lies on (not owned); kFailed when not set.
    uint32_t getArray(Array** out);
    uint32_t setArray(Array* array) {
        array_ = array;
        return 0;
    }

private:
    SpanData* spanData_;
    Array* array_ = nullptr;
};
