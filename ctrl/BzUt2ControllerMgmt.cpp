/*
 * Ties the explorer, the detector and the data provider together: ids come from the explorer, and
 * an id becomes a controller only after the detector's data yields the library type.
 */
#include "ctrl/BzUt2ControllerMgmt.h"

#include "core/VxAlloc.h"
#include "ctrl/BzUt2Cddp.h"
#include "ctrl/BzUt2ControllerExplorer.h"
#include "ctrl/BzUt2DataProvider.h"
#include "ctrl/CddpData.h"
#include "ctrl/Controller.h"

BzUt2ControllerMgmt* BzUt2ControllerMgmt::getInstance(uint8_t) {
    static BzUt2ControllerMgmt manager;
    return &manager;
}

ArrayList<ControllerId*>* BzUt2ControllerMgmt::getControllerIdList() {
    // The explorer ignores the supported ids, so they do not filter the list.
    return BzUt2ControllerExplorer::getInstance()->explore(getSupportedIds());
}

Controller* BzUt2ControllerMgmt::getController(ControllerId* id) {
    CddpData* data = BzUt2Cddp::getInstance()->getCddpData(id);
    if (data == nullptr) return nullptr;
    const uint16_t type = BzUt2Controller::detect(data);
    // The detector's data serves only to pick the type, so it is freed before either outcome.
    delete data;
    if (type != kCtrlTypeBzUt2) return nullptr;
    Controller* controller = vxNew<BzUt2Controller>(id);
    if (controller != nullptr) controller->addDataProvider(BzUt2DataProvider::getInstance());
    return controller;
}
