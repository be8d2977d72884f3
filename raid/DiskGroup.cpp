/*
 * Builds the list of arrays on the first addArray, so a null list means a group with no arrays
 * yet.
 */
#include "raid/DiskGroup.h"

#include <cstdio>

#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {
constexpr uint8_t kListCapacity = 4;
}

RaidElement* DiskGroup::create(RaidElementData* data, Controller* controller) {
    return vxNew<DiskGroup>(data, controller);
}

DiskGroup::~DiskGroup() { delete arrayList_; }

string DiskGroup::toString() {
    if (arrayList_ == nullptr) return string();
    // 32 bytes hold the longest text: 17 characters of label, 11 for a 32-bit int, the newline and
    // the terminator make 30.
    char text[32];
    std::snprintf(text, sizeof text, "Number of Spans: %d\n", arrayList_->getCount());
    return string(text);
}

uint32_t DiskGroup::getArrayList(ArrayList<Array*>** out) {
    if (arrayList_ == nullptr) return kFailed;
    *out = arrayList_;
    return 0;
}

uint32_t DiskGroup::addArray(Array* array) {
    if (arrayList_ == nullptr) arrayList_ = vxNew<ArrayList<Array*>>(kListCapacity);
    // If the list could not be made, add is skipped and a later call tries again.
    return arrayList_ != nullptr && arrayList_->add(array) ? 0 : kFailed;
}
