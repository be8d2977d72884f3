// How the command layer reaches a controller's RAID manager for what the
// command-processor bases need of it. The RAID model implements both
// interfaces and installs its locator; tests install doubles.
#pragma once

#include <cstdint>

class CpController;

// What enclosure resolution needs of a controller's RAID manager. The RAID
// manager implements it.
class EnclosureSource {
public:
    virtual ~EnclosureSource() = default;
    // 0 with the id of the one enclosure (0xFFFF when none is connected),
    // 1 when several enclosures are present, 2 when a drive is connected
    // without an enclosure.
    virtual uint32_t getSingleEnclosureId(uint16_t* enclosureId) = 0;
};

// Finds the adapter number and the RAID manager behind a command-processor
// controller. The RAID model installs its implementation; tests install
// doubles.
class RaidManagerLocator {
public:
    virtual ~RaidManagerLocator() = default;
    virtual uint8_t getAdapterNumber(CpController* cpController) = 0;
    // The controller's RAID manager, or null when there is none.
    virtual EnclosureSource* getRaidManager(CpController* cpController) = 0;

    // The installed locator (null until one is installed). Not owned.
    static RaidManagerLocator* installed();
    static void install(RaidManagerLocator* locator);
};
