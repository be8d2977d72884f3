// Base of every command processor: executes one command on one controller for
// one parsed-command record.
#pragma once

#include <cstdint>

class CpController;
class ParsedObject;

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

class CommandProcessor {
public:
    static constexpr uint32_t kFailed = 0xFFFFFFFF;
    // The enclosure id a parser stores for an enclosure given as "?".
    static constexpr uint16_t kEnclosureToResolve = 0xCCCC;

    CommandProcessor();
    virtual ~CommandProcessor();

    // 0 for success, kFailed for a failure already reported, a firmware
    // status, or (for the drive-count commands) a count.
    virtual uint32_t execute(CpController* cpController, ParsedObject* record) = 0;
    // False while the processor needs another pass.
    virtual bool isDone();

    // Replaces an enclosure given as "?" by the controller's single
    // enclosure; any other id is left as it is. 0 on success.
    uint32_t resolveEnclosureId(CpController* cpController, uint16_t* enclosureId);
};
