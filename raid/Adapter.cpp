/*
 * Builds the controller's model element; data that is not adapter data gives null.
 */
#include "raid/Adapter.h"

#include "core/VxAlloc.h"

RaidElement* Adapter::create(RaidElementData* data, Controller* controller) {
    auto* adapterData = dynamic_cast<AdapterData*>(data);
    return adapterData != nullptr ? vxNew<Adapter>(adapterData, controller) : nullptr;
}
