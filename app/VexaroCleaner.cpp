#include "app/VexaroCleaner.h"

#include "ctrl/WindowsControllerMgmt.h"

VexaroCleaner::~VexaroCleaner() {
    // Makes sure the controller manager exists (its construction registers
    // the controller classes), then releases the process-wide list of
    // supported controller ids.
    WindowsControllerMgmt::getInstance(255);
    ControllerMgmt::deleteVendorDeviceIds();
}
