/*
 * Keeps a hot spare's links to its drive and arrays, and describes the spare as text. The type
 * flags are read from the spare record on demand, while the drive and arrays are pointers set
 * through setPd and addArray. The array list comes into being with the first addArray, and its
 * existence is what tells a dedicated spare from a global one.
 */
#include "raid/Spare.h"

#include <cstdio>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Array.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"

namespace {
constexpr uint8_t kListCapacity = 4;
}

uint32_t SpareDataCbx::isEnclAffinity(uint8_t* out) {
    if (record_ == nullptr) return kFailed;
    *out = (record_[cbxspare::kType] & cbxspare::kEnclosureAffinity) != 0 ? 1 : 0;
    return 0;
}

uint32_t SpareDataCbx::isRevertible(uint8_t* out) {
    if (record_ == nullptr) return kFailed;
    *out = (record_[cbxspare::kType] & cbxspare::kRevertible) != 0 ? 1 : 0;
    return 0;
}

RaidElement* Spare::create(RaidElementData* data, Controller* controller) {
    // The cast gives null both for null data and for data of another element type, so a Spare made
    // here has data to forward its flag queries to.
    auto* spareData = dynamic_cast<SpareData*>(data);
    return spareData != nullptr ? vxNew<Spare>(spareData, controller) : nullptr;
}

// The drive outlives the spare (the drive cache owns it): it forgets the
// spare unless a newer configuration already gave it another one.
Spare::~Spare() {
    if (pd_ != nullptr && pd_->getSpare() == this) pd_->setSpare(nullptr);
    delete arrayList_;
}

string Spare::toString() {
    uint8_t affinity = 0;
    uint8_t revertible = 0;
    // A failed query is reported as the flag being absent, so the text can still be built without
    // a record.
    if (isEnclAffinity(&affinity) != 0) affinity = 0;
    if (isRevertible(&revertible) != 0) revertible = 0;
    string text = "Hotspare Information: \n";
    text += "Type: ";
    text += arrayList_ != nullptr ? "Dedicated" : "Global";
    if (affinity == 1) text += ", with enclosure affinity";
    if (revertible == 1) text += ", is revertible";
    text += "\n";
    if (arrayList_ != nullptr) {
        text += "Array #: ";
        for (uint8_t i = 0; i < arrayList_->getCount(); ++i) {
            uint16_t ref = 0;
            if (arrayList_->get(i)->getArrayRef(&ref) != 0) continue;
            // Sixteen bytes are enough: the longest entry, ", 65535", takes seven characters and
            // the terminator.
            char entry[16];
            std::snprintf(entry, sizeof entry, i == 0 ? "%d" : ", %d", ref);
            text += entry;
        }
    }
    text += "\n";
    return text;
}

uint32_t Spare::getPd(PhysicalDevice** out) {
    if (pd_ == nullptr) return kFailed;
    *out = pd_;
    return 0;
}

uint32_t Spare::setPd(PhysicalDevice* pd) {
    pd_ = pd;
    return 0;
}

uint32_t Spare::getArrayList(ArrayList<Array*>** out) {
    if (arrayList_ == nullptr) return kFailed;
    *out = arrayList_;
    return 0;
}

uint32_t Spare::addArray(Array* array) {
    if (arrayList_ == nullptr) arrayList_ = vxNew<ArrayList<Array*>>(kListCapacity);
    return arrayList_ != nullptr && arrayList_->add(array) ? 0 : kFailed;
}

uint32_t Spare::removeArray(Array* array) {
    if (arrayList_ == nullptr) return kFailed;
    for (uint8_t i = 0; i < arrayList_->getCount(); ++i) {
        if (arrayList_->get(i) != array) continue;
        // Only the first match goes, and returning at once avoids walking on with an index into a
        // changed list.
        arrayList_->removeAt(i);
        return 0;
    }
    return kFailed;
}
