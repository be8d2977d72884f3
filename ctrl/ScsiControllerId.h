// A controller found by the generic SCSI device manager: the PCI ids parsed
// from its adapter's hardware id and the device path of its storage port.
#pragma once

#include <cstdint>

#include "core/apstring.h"

class ScsiControllerId {
public:
    virtual ~ScsiControllerId() = default;
    virtual ScsiControllerId* clone() const = 0;
    virtual uint16_t getVendorId() const = 0;
    virtual uint16_t getDeviceId() const = 0;
    virtual uint16_t getSubVendorId() const = 0;
    virtual uint16_t getSubDeviceId() const = 0;
    virtual string& getDevicePath(string& out) const = 0;
    // 1 when the controller showed as path 3 / target 3, else 0.
    virtual uint16_t getFlag() const = 0;
};

class ScsiControllerIdWin : public ScsiControllerId {
public:
    // Parses a hardware id such as PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssnnnn&REV_rr:
    // three times the 4 characters after the next '_' (the next 4 when no '_'
    // is left) as hexadecimal, the third followed by 4 more for the subsystem
    // vendor id. A number ends at a character that is no hexadecimal digit or
    // at the end of the text; numbers the text does not hold read as 0.
    ScsiControllerIdWin(const string& hardwareId, const string& devicePath, uint16_t flag);

    ScsiControllerId* clone() const override;
    uint16_t getVendorId() const override { return vendorId_; }
    uint16_t getDeviceId() const override { return deviceId_; }
    uint16_t getSubVendorId() const override { return subVendorId_; }
    uint16_t getSubDeviceId() const override { return subDeviceId_; }
    string& getDevicePath(string& out) const override;
    uint16_t getFlag() const override { return flag_; }

private:
    uint16_t vendorId_ = 0;
    uint16_t deviceId_ = 0;
    uint16_t subVendorId_ = 0;
    uint16_t subDeviceId_ = 0;
    uint16_t flag_;
    string hardwareId_;
    string devicePath_;
};
