/*
 * Answers two questions about a controller through one shared detector: getCddpData repackages the
 * PCI ids that the identifier already holds, while getPciInfo sends a command to the driver
 * through WindowsCbxDataProvider.
 */
#include "ctrl/WindowsCddp.h"

#include <cstring>

#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/CddpData.h"
#include "ctrl/DriverCbxDPParams.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "ctrl/WindowsCtrlId.h"

WindowsCddp* WindowsCddp::getInstance() {
    static WindowsCddp detector;
    return &detector;
}

CddpData* WindowsCddp::getCddpData(ControllerId* id) {
    auto* windowsId = dynamic_cast<WindowsCtrlId*>(id);
    if (windowsId == nullptr) return nullptr;
    // Device ids go before vendor ids here, the reverse of the WindowsCtrlId constructor; every
    // getter returns uint16_t, so swapped arguments would still compile.
    return vxNew<CddpData>(windowsId->getDeviceId(), windowsId->getSubDeviceId(), windowsId->getVendorId(),
                           windowsId->getSubVendorId());
}

int8_t WindowsCddp::getPciInfo(ControllerId* id, void* out) {
    WindowsCbxDataProvider* provider = WindowsCbxDataProvider::getInstance(0);
    if (provider == nullptr || id == nullptr) return -1;
    uint8_t block[WindowsCtrlId::kPciInfoSize] = {};
    DriverCbxDPParams params(kDriverGetPciInfo, 0, 0, 0, block, sizeof block, 0, 0);
    params.setControllerId(id);
    if (provider->execute(&params) != 0) return -1;
    // The caller's buffer must hold kPciInfoSize (112) bytes, and it is written only after the
    // command succeeded.
    std::memcpy(out, block, sizeof block);
    return 0;
}
