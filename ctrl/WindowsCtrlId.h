// The identifier of a controller reached through the operating-system driver:
// its PCI ids and the device path of its storage port.
#pragma once

#include <cstdint>

#include "core/apstring.h"
#include "ctrl/ControllerId.h"

class WindowsCtrlId : public ControllerId {
public:
    static constexpr uint32_t kPciInfoSize = 112;
    // Where the driver's PCI information block keeps the location.
    static constexpr uint32_t kPciBusOffset = 0;  // u16
    static constexpr uint32_t kPciDeviceOffset = 4;
    static constexpr uint32_t kPciFunctionOffset = 5;

    WindowsCtrlId(uint16_t vendorId, uint16_t deviceId, uint16_t subVendorId, uint16_t subDeviceId,
                  const string& devicePath);
    ~WindowsCtrlId() override;

    uint16_t getVendorId() const { return vendorId_; }
    uint16_t getDeviceId() const { return deviceId_; }
    uint16_t getSubVendorId() const { return subVendorId_; }
    uint16_t getSubDeviceId() const { return subDeviceId_; }
    string& getDevicePath(string& out) const;

    // bus << 8 | device << 3 | function, cut to 16 bits; read from the driver
    // once and then kept. 0xFFFF when the driver cannot tell.
    uint16_t getPciLocation();

private:
    uint16_t vendorId_;
    uint16_t deviceId_;
    uint16_t subVendorId_;
    uint16_t subDeviceId_;
    string devicePath_;
    uint8_t* pciInfo_ = nullptr;
};
