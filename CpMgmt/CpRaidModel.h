// What a command on a controller needs of the controller's RAID model before
// it runs: the RAID manager (refreshed before every command), the adapter,
// its OEM id and the two firmware/program compatibility checks; and the
// release of every cached manager at the end of the run. The RAID model
// installs its implementation; until one is installed no controller has a
// RAID manager, so such commands fail their prelude with the usual message.
#pragma once

#include <cstdint>

class Controller;

class CpAdapterView {
public:
    virtual ~CpAdapterView() = default;
    virtual uint32_t getOemId(uint32_t* oemId) = 0;
    // 0 with mismatch 1 when the firmware needs a newer program.
    virtual uint32_t checkFwForwardCompatibility(uint8_t* mismatch, uint16_t* firmwareVersion,
                                                 uint16_t* applicationVersion) = 0;
    // 0 with mismatch 1 when the program needs newer firmware.
    virtual uint32_t checkFwBackwardCompatibility(uint8_t* mismatch, uint16_t* firmwareVersion,
                                                  uint16_t* applicationVersion) = 0;
};

class CpRaidManagerView {
public:
    virtual ~CpRaidManagerView() = default;
    virtual uint32_t refresh() = 0;
    // The manager keeps the adapter; the caller does not delete it.
    virtual uint32_t getAdapter(CpAdapterView** adapter) = 0;
};

class CpRaidModel {
public:
    virtual ~CpRaidModel() = default;
    // The controller's RAID manager (kept by the model), or null.
    virtual CpRaidManagerView* getRaidManager(Controller* controller) = 0;
    // Releases every cached RAID manager.
    virtual void deleteAll() = 0;

    // The installed model (not owned), or null.
    static CpRaidModel* installed();
    static void install(CpRaidModel* model);
};
