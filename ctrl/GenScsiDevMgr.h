// The generic SCSI device manager: finds the RAID controllers of the host
// through the operating system's device enumeration. Every SCSI adapter's
// storage port is asked for its inquiry data; a port whose driver lists the
// controller's own pseudo device (path 1 / target 64, or path 3 / target 3)
// yields one controller identifier.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/apstring.h"

class GenDeviceId;
class ScsiControllerId;
struct ScsiRequest;

class GenScsiDevMgr {
public:
    // A new list (stored in out) of the devices whose peripheral type is
    // `type`, found through the SCSI device map and an INQUIRY to each
    // logical unit; 0, or 0xFFFFFFFF without a pass-through provider. When
    // the map cannot be opened, 0 with out unchanged.
    virtual uint32_t findDevicesByType(uint8_t type, ArrayList<GenDeviceId*>** out) = 0;
    // The pass-through's result, 0xFFFFFFFF without a provider.
    virtual uint32_t executeScsi(ScsiRequest* request);
    // A new list of the controllers found (0); the caller owns the list and
    // its items.
    virtual uint32_t getScsiControllers(ArrayList<ScsiControllerId*>** out) = 0;
    virtual ~GenScsiDevMgr() = default;
};

class GenScsiDevMgrWin : public GenScsiDevMgr {
public:
    static GenScsiDevMgrWin* getInstance();

    // Ends the process with exit code 1 when the SCSI adapter class cannot be
    // enumerated; every other failure skips the adapter or port it hits.
    uint32_t getScsiControllers(ArrayList<ScsiControllerId*>** out) override;
    uint32_t findDevicesByType(uint8_t type, ArrayList<GenDeviceId*>** out) override;
    // The list the last enumeration made (not owned).
    void getControllerList(ArrayList<ScsiControllerId*>** out) const { *out = controllers_; }

    // Appends the controllers that an IOCTL_SCSI_GET_INQUIRY_DATA answer of
    // `size` bytes lists; records outside the answer are not read.
    static void collectControllers(const uint8_t* data, uint32_t size, const string& hardwareId,
                                   const string& devicePath, ArrayList<ScsiControllerId*>* list);

private:
    GenScsiDevMgrWin() = default;
    bool examineAdapter(uint32_t index);
    void examinePorts(const char* instanceId);

    ArrayList<ScsiControllerId*>* controllers_ = nullptr;
    string hardwareId_;
};
