/*
 * Makes the drive element from its data object and builds its display texts, each starting from
 * what the data object supplies and finished here.
 */
#include "raid/PhysicalDevice.h"

#include "core/VxAlloc.h"
#include "raid/Spare.h"

RaidElement* PhysicalDevice::create(RaidElementData* data, Controller* controller) {
    // A data object of another type also gives null, and ownership of it then stays with the
    // caller.
    auto* pdData = dynamic_cast<PdData*>(data);
    return pdData != nullptr ? vxNew<PhysicalDevice>(pdData, controller) : nullptr;
}

string PhysicalDevice::toString() {
    string text = pdData_->toString();
    if (spare_ != nullptr) text += static_cast<RaidElement*>(spare_)->toString();
    else text += "\n";
    return text;
}

string PhysicalDevice::getSizeStateText() {
    string text;
    pdData_->getSizeStateText(&text);
    text += "\n";
    return text;
}

string PhysicalDevice::getSecurityText() {
    string text;
    pdData_->getSecurityLinkText(&text);
    text += "\n";
    return text;
}
