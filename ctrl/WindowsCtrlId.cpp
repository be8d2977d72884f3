/*
 * Holds a controller's PCI ids and device path, and fetches its PCI information block from the
 * driver the first time the location is asked for.
 */
#include "ctrl/WindowsCtrlId.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/VxAlloc.h"

#include "ctrl/CbxOpcodes.h"
#include "ctrl/DriverCbxDPParams.h"
#include "ctrl/WindowsCbxDataProvider.h"

WindowsCtrlId::WindowsCtrlId(uint16_t vendorId, uint16_t deviceId, uint16_t subVendorId, uint16_t subDeviceId,
                             const string& devicePath)
    : vendorId_(vendorId),
      deviceId_(deviceId),
      subVendorId_(subVendorId),
      subDeviceId_(subDeviceId),
      devicePath_(devicePath) {}

WindowsCtrlId::~WindowsCtrlId() { vxDeleteArray(pciInfo_); }

string& WindowsCtrlId::getDevicePath(string& out) const {
    out = devicePath_;
    return out;
}

uint16_t WindowsCtrlId::getPciLocation() {
    if (pciInfo_ == nullptr) {
        WindowsCbxDataProvider* provider = WindowsCbxDataProvider::getInstance(0);
        uint8_t* block = vxNewArray<uint8_t>(kPciInfoSize);
        if (provider == nullptr || block == nullptr) {
            vxDeleteArray(block);
            return 0xFFFF;
        }
        std::memset(block, 0, kPciInfoSize);
        DriverCbxDPParams params(kDriverGetPciInfo, 0, 0, 0, block, kPciInfoSize, 0, 0);
        // The provider's sendFrame takes the device path to open from this identifier.
        params.setControllerId(this);
        if (provider->execute(&params) != 0) {
            vxDeleteArray(block);
            return 0xFFFF;
        }
        // Kept only after success, so a failed query is tried again on the next call.
        pciInfo_ = block;
    }
    const uint32_t bus = getLe16(pciInfo_ + kPciBusOffset);
    // Bus 3, device 2, function 1 gives 0x300 | 0x10 | 0x1 = 0x0311. The cast drops bus bits above
    // the low eight.
    return static_cast<uint16_t>(bus << 8 | pciInfo_[kPciDeviceOffset] << 3 | pciInfo_[kPciFunctionOffset]);
}
