#include "sim/SimPresets.h"

#include "sim/SimAdapters.h"

namespace sim {

namespace {

HostState noController() {
    HostState s;
    s.preset = "none";
    s.adapters.push_back(SimAdapters::plain(0, 2));
    return s;
}

HostState oneController() {
    HostState s;
    s.preset = "default";
    s.controllers.push_back(SimPresets::makeController(0, 3, 0, 0));
    s.adapters.push_back(SimAdapters::forController(s.controllers[0]));
    s.adapters.push_back(SimAdapters::plain(0, 2));
    return s;
}

// The default host with the storage library installed, reporting two
// controllers of its own.
HostState libraryControllers() {
    HostState s = oneController();
    s.preset = "library";
    s.library.present = true;
    s.library.controllerIds = {5, 9};
    return s;
}

// Port 0 sits on a higher PCI bus than port 1, so discovery must sort them.
HostState twoControllers() {
    HostState s;
    s.preset = "two-controllers";
    s.controllers.push_back(SimPresets::makeController(0, 4, 0, 0));
    s.controllers.push_back(SimPresets::makeController(1, 2, 0, 0));
    for (const ControllerModel& c : s.controllers) s.adapters.push_back(SimAdapters::forController(c));
    return s;
}

}  // namespace

const std::vector<SimPreset>& SimPresets::all() {
    static const std::vector<SimPreset> presets = {
        {"none", "a host without controllers", noController},
        {"default", "one controller", oneController},
        {"two-controllers", "two controllers, found out of PCI order", twoControllers},
        {"library", "one controller and the storage library with two", libraryControllers},
    };
    return presets;
}

bool SimPresets::build(const std::string& name, HostState& out) {
    for (const SimPreset& p : all()) {
        if (name == p.name) {
            out = p.build();
            return true;
        }
    }
    return false;
}

ControllerModel SimPresets::makeController(unsigned index, uint8_t bus, uint8_t device, uint8_t function) {
    ControllerModel c;
    c.devicePath =
        "\\\\?\\scsi#vxsim_port#" + std::to_string(index) + "#{2accfe60-c130-11d2-b082-00a0c91efb8b}";
    c.vendorId = 0x1000;
    c.deviceId = 0x005D;
    c.subVendorId = 0x1000;
    c.subDeviceId = static_cast<uint16_t>(0x9A00 + index);
    c.bus = bus;
    c.device = device;
    c.function = function;
    c.driverName = "vxsas";
    c.driverVersion = "7.2.0.1";
    c.osName = "Windows";
    c.osVersion = "10.0";

    auto& p = c.properties;
    p.fill(0);
    p[2] = 300 & 0xFF;  // predictive-fail poll interval: 300 s
    p[3] = 300 >> 8;
    p[4] = 16;            // interrupt throttle count
    p[6] = 50;            // interrupt throttle time
    p[8] = 30;            // rebuild rate
    p[9] = 30;            // patrol read rate
    p[10] = 30;           // background initialization rate
    p[11] = 30;           // consistency check rate
    p[12] = 30;           // reconstruction rate
    p[13] = 4;            // cache flush interval
    p[14] = 4;            // drives spun up at one time
    p[15] = 2;            // spin-up delay
    p[17] = 1;            // coercion 128 MB
    p[18] = 1;            // alarm enabled
    p[21] = 8;            // ECC bucket size
    p[22] = 1440 & 0xFF;  // ECC bucket leak rate: one day
    p[23] = 1440 >> 8;
    p[24] = 1;    // restore hot spare on insertion
    p[26] = 1;    // keep failed-drive history
    p[31] = 30;   // default snapshot space
    p[36] = 10;   // automatic snapshot space
    p[37] = 10;   // default view space
    p[38] = 30;   // spin-down time: 30 minutes
    p[40] = 255;  // no default power-save policy
    return c;
}

}  // namespace sim
