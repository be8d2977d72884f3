/*
 * Turns the device manager's enumeration into a list of WindowsCtrlId objects ordered by PCI
 * location. The raw enumeration stays in found_ until the next exploration or the explorer's
 * destruction, while the returned list is not kept here.
 */
#include "ctrl/WindowsControllerExplorer.h"

#include <cstdio>

#include "core/VxAlloc.h"
#include "ctrl/GenScsiDevMgr.h"
#include "ctrl/ScsiControllerId.h"
#include "ctrl/WindowsCtrlId.h"

namespace {

// Ascending bus/device/function; a controller whose location cannot be read
// (0xFFFF) sorts last.
int compareByPciLocation(const void* a, const void* b) {
    // The arguments point at list elements, hence the double indirection; the static downcast
    // holds because explore adds only WindowsCtrlId objects. The first getPciLocation call may
    // send a driver command, and a failed one is sent again at the next comparison.
    auto* first = static_cast<WindowsCtrlId*>(*static_cast<ControllerId* const*>(a));
    auto* second = static_cast<WindowsCtrlId*>(*static_cast<ControllerId* const*>(b));
    const uint16_t x = first->getPciLocation();
    const uint16_t y = second->getPciLocation();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

WindowsControllerExplorer* WindowsControllerExplorer::getInstance() {
    static WindowsControllerExplorer explorer;
    return &explorer;
}

WindowsControllerExplorer::~WindowsControllerExplorer() { releaseFound(); }

void WindowsControllerExplorer::releaseFound() {
    if (found_ == nullptr) return;
    for (uint8_t i = 0; i < found_->getCount(); ++i) delete found_->get(i);
    delete found_;
    // Cleared so that the destructor or a later exploration does not delete the same list twice.
    found_ = nullptr;
}

ArrayList<ControllerId*>* WindowsControllerExplorer::explore(ArrayList<VxVendorDeviceId*>* supported) {
    if (supported == nullptr) return nullptr;
    releaseFound();
    GenScsiDevMgrWin::getInstance()->getScsiControllers(&found_);
    const uint8_t count = found_ != nullptr ? found_->getCount() : 0;
    if (count == 0) return nullptr;
    auto* result = vxNew<ArrayList<ControllerId*>>(count);
    if (result == nullptr) return nullptr;
    for (uint8_t i = 0; i < count; ++i) {
        ScsiControllerId* found = found_->get(i);
        string path;
        WindowsCtrlId* id =
            vxNew<WindowsCtrlId>(found->getVendorId(), found->getDeviceId(), found->getSubVendorId(),
                                 found->getSubDeviceId(), found->getDevicePath(path));
        // An identifier that could not be added is not in the list, so it is deleted separately
        // from those the loop below frees; deleting null does nothing.
        if (id == nullptr || !result->add(id)) {
            delete id;
            std::fputs("ERROR:Could not communicate to get ctrlID.\n", stdout);
            std::fflush(stdout);
            for (uint8_t k = 0; k < result->getCount(); ++k) delete result->get(k);
            delete result;
            return nullptr;
        }
    }
    result->sort(compareByPciLocation);
    return result;
}
