/*
 * Walks from a virtual drive's spans to their arrays to find the spares dedicated to it and to
 * learn whether a member drive is foreign. Both walks start from the span list of the data object.
 * getDedicatedSpares passes over what it cannot resolve and keeps a non-empty result for later
 * calls, while hasForeignPd stops at the first error and asks anew each time.
 */
#include "raid/VirtualDisk.h"

#include <vector>

#include "core/Result.h"
#include "core/VxAlloc.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/Span.h"
#include "raid/Spare.h"

namespace {
constexpr uint8_t kListCapacity = 4;
constexpr uint16_t kNoDeviceId = 0xFFFF;
}  // namespace

RaidElement* VirtualDisk::create(RaidElementData* data, Controller* controller) {
    auto* vdData = dynamic_cast<VdData*>(data);
    // Data of a kind other than VdData gives null too, since the cast fails.
    return vdData != nullptr ? vxNew<VirtualDisk>(vdData, controller) : nullptr;
}

VirtualDisk::~VirtualDisk() { delete dedicatedSpares_; }

// A spare shared by two of the drive's arrays is listed once: the same
// spare, or another spare on the same drive. The result is the status of
// the last lookup, as the callers expect; a span without array, an array
// without spares or a spare without drive adds nothing.
uint32_t VirtualDisk::getDedicatedSpares(ArrayList<Spare*>** out) {
    if (dedicatedSpares_ != nullptr) {
        *out = dedicatedSpares_;
        // Once built, the list is not refreshed for the life of the element.
        return 0;
    }
    ArrayList<Span*>* spans = nullptr;
    uint32_t status = vdData_->getSpanList(&spans);
    if (status != 0) return status;
    if (spans == nullptr) return kFailed;
    dedicatedSpares_ = vxNew<ArrayList<Spare*>>(kListCapacity);
    if (dedicatedSpares_ == nullptr) return kFailed;
    std::vector<uint16_t> listedIds;
    for (uint8_t s = 0; s < spans->getCount(); ++s) {
        Span* span = spans->get(s);
        if (span == nullptr) continue;
        Array* array = nullptr;
        status = span->getArray(&array);
        if (status != 0) continue;
        ArrayList<Spare*>* spares = nullptr;
        status = array->getDedicatedSpareList(&spares);
        if (status != 0 || spares == nullptr) continue;
        for (uint8_t k = 0; k < spares->getCount(); ++k) {
            Spare* spare = spares->get(k);
            PhysicalDevice* pd = nullptr;
            status = spare->getPd(&pd);
            if (status != 0) continue;
            uint16_t deviceId = kNoDeviceId;
            status = pd->getDeviceId(&deviceId);
            bool listed = false;
            // listedIds runs parallel to the list, so index i must mean the same spare in both;
            // hence an id is pushed only after add succeeded. When the device id could not be
            // read, only the pointers are compared.
            for (uint8_t i = 0; i < dedicatedSpares_->getCount() && !listed; ++i)
                listed = dedicatedSpares_->get(i) == spare || (status == 0 && listedIds[i] == deviceId);
            if (listed) continue;
            if (!dedicatedSpares_->add(spare)) {
                status = kFailed;
                continue;
            }
            listedIds.push_back(status == 0 ? deviceId : kNoDeviceId);
        }
    }
    // An empty list is dropped, so that null means no spares and the next call searches again.
    if (dedicatedSpares_->getCount() == 0) {
        delete dedicatedSpares_;
        dedicatedSpares_ = nullptr;
    }
    *out = dedicatedSpares_;
    return status;
}

uint32_t VirtualDisk::hasForeignPd(uint8_t* out) {
    ArrayList<Span*>* spans = nullptr;
    uint32_t status = vdData_->getSpanList(&spans);
    if (status != 0) return status;
    if (spans == nullptr) return kFailed;
    for (uint8_t s = 0; s < spans->getCount(); ++s) {
        Span* span = spans->get(s);
        if (span == nullptr) return kFailed;
        Array* array = nullptr;
        status = span->getArray(&array);
        if (status != 0) return status;
        if (array == nullptr) return kFailed;
        uint8_t missing = 0;
        status = array->isMissing(&missing);
        if (status != 0) return status;
        // A missing array is passed over without asking about its drives; the later spans still
        // count.
        if (missing != 0) continue;
        uint8_t foreign = 0;
        status = array->hasForeignPd(&foreign);
        if (status != 0) return status;
        if (foreign != 0) {
            *out = 1;
            return 0;
        }
    }
    *out = 0;
    return 0;
}
