/*
 * Joins the pieces that find and build controllers: the explorer supplies identifiers, and
 * getController takes one of them through type detection, the factory and the attachment of a data
 * provider.
 */
#include "ctrl/WindowsControllerMgmt.h"

#include "ctrl/CddpData.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerFactory.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "ctrl/WindowsCddp.h"
#include "ctrl/WindowsControllerExplorer.h"

WindowsControllerMgmt* WindowsControllerMgmt::getInstance(uint8_t) {
    static WindowsControllerMgmt manager;
    return &manager;
}

ArrayList<ControllerId*>* WindowsControllerMgmt::getControllerIdList() {
    ArrayList<VxVendorDeviceId*>* supported = getSupportedIds();
    if (supported == nullptr) return nullptr;
    return WindowsControllerExplorer::getInstance()->explore(supported);
}

Controller* WindowsControllerMgmt::getController(ControllerId* id) {
    CddpData* data = WindowsCddp::getInstance()->getCddpData(id);
    if (data == nullptr) return nullptr;
    const uint16_t type = Controller::detectType(data);
    // The PCI ids serve type detection only, so they are freed before the early returns below.
    delete data;
    if (type == ControllerDetectMethodList::kNoType) return nullptr;
    Controller* controller = ControllerFactory::getInstance()->create(type, id);
    if (controller == nullptr) return nullptr;
    // The provider is one static object shared by every controller made here, so no controller may
    // delete it.
    controller->addDataProvider(WindowsCbxDataProvider::getInstance(0));
    return controller;
}
