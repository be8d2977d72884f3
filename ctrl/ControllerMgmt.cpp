/*
 * Registers the controller classes once per process and keeps the list of supported PCI ids.
 * Registration links KorController into the top detection list, KorSasHwrController into
 * KorController's list and the factory, and BzUt2Controller into the top list. Managers then turn
 * identifiers into controllers through their own getController.
 */
#include "ctrl/ControllerMgmt.h"

#include "core/VxAlloc.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerFactory.h"

namespace {

ArrayList<VxVendorDeviceId*>* gSupportedIds = nullptr;
bool gClassesRegistered = false;

// Registers an OEM layer class's detection function with its base class.
template <class Oem, class Base>
struct OemControllerRegistration {
    OemControllerRegistration() { Base::registerDetectMethod(makeCBFunctor1wRet(&Oem::detect)); }
};

// Registers a maker's protocol/RAID class: its supported PCI ids, its
// detection function with the maker's class, its creator, and the detection
// of the storage-library controllers beside it.
template <class Ctrl, class Oem>
struct OemProtocolRaidBaseControllerRegistration {
    OemProtocolRaidBaseControllerRegistration() {
        static const uint32_t kPairs[][2] = {
            {0x1028, 0x0015}, {0x1000, 0x0411}, {0x1000, 0x0413}, {0x1000, 0x0572}, {0x1000, 0x0060},
            {0x1000, 0x007C}, {0x1000, 0x0078}, {0x1000, 0x0079}, {0x1000, 0x0073}, {0x1000, 0x0071},
            {0x1000, 0x005B}, {0x1000, 0x0092}, {0x1000, 0x005D}, {0x1000, 0x005F},
        };
        auto* ids = vxNew<ArrayList<VxVendorDeviceId*>>(4);
        if (ids != nullptr) {
            for (const auto& pair : kPairs) {
                VxVendorDeviceId* id = vxNew<VxVendorDeviceId>(pair[0], pair[1]);
                // An id the list did not take has no other owner, so it is freed at once.
                if (id != nullptr && !ids->add(id)) delete id;
            }
            ControllerMgmt::addSupportedIds(ids);
            // Frees only the carrying list; its items now belong to the supported-id list or are
            // already deleted.
            delete ids;
        }
        Oem::registerDetectMethod(makeCBFunctor1wRet(&Ctrl::detect));
        ControllerFactory::getInstance()->registerCreator(kCtrlTypeKorSasHwr,
                                                          makeCBFunctor1wRet(&Ctrl::create));
        // Added after KorController's function, so it is asked only when that one returns 255. No
        // creator is registered here for type 14.
        Controller::registerDetectMethod(makeCBFunctor1wRet(&BzUt2Controller::detect));
    }
};

}  // namespace

void registerControllerClasses() {
    if (gClassesRegistered) return;
    gClassesRegistered = true;
    // These objects exist only for their constructors, which do the registering.
    OemControllerRegistration<KorController, Controller> oem;
    OemProtocolRaidBaseControllerRegistration<KorSasHwrController, KorController> sasRaid;
    (void)oem;
    (void)sasRaid;
}

void reregisterControllerClasses() {
    // Everything is emptied before registering again, otherwise each detection function would
    // stand in its list twice. The flag must be reset too, or registerControllerClasses would
    // return at once.
    Controller::clearDetectMethods();
    ControllerFactory::getInstance()->clear();
    ControllerMgmt::deleteVendorDeviceIds();
    gClassesRegistered = false;
    registerControllerClasses();
}

ControllerMgmt::ControllerMgmt() { registerControllerClasses(); }

// The registered flag stays set, so a later manager does not rebuild the id list;
// reregisterControllerClasses does.
ControllerMgmt::~ControllerMgmt() { deleteVendorDeviceIds(); }

ArrayList<Controller*>* ControllerMgmt::getControllers(ArrayList<ControllerId*>* ids) {
    if (ids == nullptr) return nullptr;
    auto* controllers = vxNew<ArrayList<Controller*>>(ids->getCount());
    if (controllers == nullptr) return nullptr;
    for (uint8_t i = 0; i < ids->getCount(); ++i) {
        Controller* controller = getController(ids->get(i));
        // Identifiers that yield no controller are skipped, so positions in the two lists may
        // differ: three identifiers with the second failing give two controllers. A controller the
        // list refuses is released here.
        if (controller != nullptr && !controllers->add(controller)) controller->release();
    }
    return controllers;
}

void ControllerMgmt::addSupportedIds(ArrayList<VxVendorDeviceId*>* ids) {
    if (ids == nullptr) return;
    if (gSupportedIds == nullptr) gSupportedIds = vxNew<ArrayList<VxVendorDeviceId*>>(4);
    for (uint8_t i = 0; i < ids->getCount(); ++i) {
        VxVendorDeviceId* id = ids->get(i);
        // Ownership passes in every case: an id that cannot be stored is deleted, so the caller
        // must not use the items afterwards.
        if (gSupportedIds == nullptr || !gSupportedIds->add(id)) delete id;
    }
}

void ControllerMgmt::deleteVendorDeviceIds() {
    if (gSupportedIds == nullptr) return;
    for (uint8_t i = 0; i < gSupportedIds->getCount(); ++i) delete gSupportedIds->get(i);
    delete gSupportedIds;
    // Cleared so that the next addSupportedIds makes a new list instead of using the freed one.
    gSupportedIds = nullptr;
}

ArrayList<VxVendorDeviceId*>* ControllerMgmt::getSupportedIds() { return gSupportedIds; }
