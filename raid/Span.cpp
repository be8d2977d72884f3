/*
 * Hands out a span's extent and its array, with reads of the extent running from Span through its
 * SpanData to the raw record; a missing link on the way gives kFailed and leaves the output
 * unwritten.
 */
#include "raid/Span.h"

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/CbxListFormats.h"

// setRecord must have supplied the record first, since the value is decoded from it on every call.
uint32_t SpanDataCbx::getStartBlock(uint64_t* out) {
    if (record_ == nullptr || out == nullptr) return kFailed;
    *out = getLe64(record_ + cbxspan::kStartBlock);
    return 0;
}

uint32_t SpanDataCbx::getNumBlocks(uint64_t* out) {
    if (record_ == nullptr || out == nullptr) return kFailed;
    *out = getLe64(record_ + cbxspan::kBlocks);
    return 0;
}

RaidElement* Span::create(RaidElementData* data, Controller* controller) {
    auto* spanData = dynamic_cast<SpanData*>(data);
    return spanData != nullptr ? vxNew<Span>(spanData, controller) : nullptr;
}

uint32_t Span::getStartBlock(uint64_t* out) {
    return spanData_ != nullptr ? spanData_->getStartBlock(out) : kFailed;
}

uint32_t Span::getNumBlocks(uint64_t* out) {
    return spanData_ != nullptr ? spanData_->getNumBlocks(out) : kFailed;
}

uint32_t Span::getArray(Array** out) {
    if (array_ == nullptr) return kFailed;
    *out = array_;
    return 0;
}
