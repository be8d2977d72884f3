// Command processor of the battery backup unit: shows the module's status,
// capacity, design data, properties, operating modes, learn schedule or
// gas-gauge words; starts a learn cycle, puts the module asleep or seals it,
// sets its properties from a key=value file, and schedules or disables the
// automatic learn cycle. The firmware's battery structures are laid out in
// AdpBbuLayouts.h.
#pragma once

#include <cstdint>
#include <vector>

#include "CpMgmt/CpFrame.h"
#include "parsers/EventsAndMonitoring/AdpBbuParser.h"

class AdpBbuCp : public FramedCp<AdpBbuCp, AdpBbuPo> {
public:
    static constexpr CpStartup kStartup = {"AdpBbuPo *", AdapterFrom::Controller, CpNeeds::Adapter, true};

    // The option's result: 0, kFailed, a firmware status, or (the learn
    // schedule without real-time scheduling) 1.
    uint32_t run(const CpContext& cp, AdpBbuPo& record);

    // The states the status bits decide, in the order they are tested.
    enum class BatteryState : uint8_t {
        Missing,
        Optimal,
        Failed,
        Learning,
        NeedsManualLearn,
        FirmwareCorrupted,
        AboutToFail,
        Charging,
        CommunicationFailure,
        Unknown,
    };
    // The state of a module of `type` with status bits `bits`, on a
    // controller that says whether a battery can be present at all.
    static BatteryState batteryState(uint8_t type, uint32_t bits, bool present);

    // "1 Day, 1 Hour, 5 Min." pieces of `minutes`, nothing for 0.
    static void appendMinutes(uint16_t minutes, char* text, size_t size);
    // The local time text of a learn time (seconds since 2000-01-01 local),
    // in the fixed form "Wed Jan  7 12:00:00 2026\n".
    static void formatTime(uint32_t seconds, char* text, size_t size);
    // One hour where the local zone shifts for summer, 0 elsewhere.
    static int32_t dstOffset();
    // The next learn time (seconds since 2000-01-01 local) for `weekday`
    // (0 Sunday) at `hour`, from the controller's clock `now` (the same
    // count); false when the hour has just begun on that weekday.
    static bool nextLearnTime(uint32_t now, uint8_t weekday, uint8_t hour, uint32_t* next);

private:
    uint32_t sendBbuDcmd(const CpContext& cp, uint32_t opcode, void* buffer);
    // A read into a zeroed buffer; a failure is logged and reported with
    // `failText`, and its status returned.
    uint32_t readBlock(const CpContext& cp, uint32_t opcode, uint8_t* buffer, size_t size,
                       const char* failText);
    void reportFailure(const CpContext& cp, uint32_t opcode, uint32_t status, const char* text);
    uint32_t getBatteryType(const CpContext& cp, uint8_t* type);
    // The controller's OEM id, or 0 when it cannot be had.
    uint32_t oemId(const CpContext& cp);

    uint32_t showStatus(const CpContext& cp);
    void printStatus(const CpContext& cp, const uint8_t* status, const uint8_t* design);
    void printDesignMode(const CpContext& cp);
    uint32_t showCapacity(const CpContext& cp);
    uint32_t showChargeTime(const CpContext& cp);
    uint32_t showDesignInfo(const CpContext& cp);
    uint32_t readGasGaugeData(const CpContext& cp, const AdpBbuPo& record);

    uint32_t showProperties(const CpContext& cp);
    void printProperties(const CpContext& cp, const uint8_t* properties, uint8_t type,
                         uint8_t transparentLearn, uint8_t modesSupported);
    uint32_t setPropertiesFromFile(const CpContext& cp, const AdpBbuPo& record);
    // The mode list as far as it was read; 0, 2 when the module does not
    // know the command, 255 without memory, or the status's low 8 bits.
    uint8_t getBbuModes(const CpContext& cp, std::vector<uint8_t>* list);
    uint32_t showModes(const CpContext& cp);
    uint32_t runBbuAction(const CpContext& cp, uint8_t option);

    uint32_t scheduleLearn(const CpContext& cp, const AdpBbuPo& record);
    void printLearnSchedule(const uint8_t* properties, uint8_t transparentLearn);

    uint8_t bbuPresent = 0;
};
