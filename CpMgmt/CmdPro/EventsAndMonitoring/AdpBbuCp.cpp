/*
 * Reports on a controller's battery backup module and passes settings and actions to it. run notes
 * in bbuPresent whether the adapter has a battery and then dispatches on the record's option. The
 * show methods fetch fixed-size firmware blocks, mostly through readBlock, which clears the buffer
 * and reports failures, and decode little-endian fields at fixed offsets. printStatus depends on
 * bbuPresent, so run has to come first. batteryState reduces the status bits to one state by
 * testing them in a fixed order.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuCp.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuLayouts.h"
#include "core/ByteOrder.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/VxFormat.h"
#include "core/VxMessage.h"
#include "core/messages/BbuMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "raid/Adapter.h"

namespace {

constexpr uint8_t kLogLevelError = 3;
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kMinutesPerHour = 60;
// Room for one time text of showCapacity. Even 65535 minutes need only 24 characters: "45 Day, 12
// Hour, 15 Min."
constexpr uint32_t kTimeTextSize = 50;
constexpr uint32_t kOemNoChargeTime = 6;  // reports no recharge time while it is 0
constexpr uint8_t kMaxShownChargeHours = 48;

// Indexed by the battery type, so the order of the names must follow the type numbers.
const char* const kTypeNames[] = {"No Battery", "Ravel", "BBU", "Q-Legacy", "RavelT3", "Ravel08"};

// n counts from the lowest bit as 0 and must stay below 32, the width of the word.
bool bit(uint32_t bits, unsigned n) { return ((bits >> n) & 1u) != 0; }
const char* yesNo(bool b) { return b ? "Yes" : "No"; }

// Takes bit numbers, not values: mask({0, 3}) is 1 | 8 = 9.
uint32_t mask(std::initializer_list<unsigned> bits) {
    uint32_t m = 0;
    for (unsigned b : bits) m |= 1u << b;
    return m;
}

// The status bits that decide, for each type, whether a module is healthy.
// Type 3 is read as types 1 and 4 are; a type past the table has none, and
// the later rules decide.
uint32_t typeMask(uint8_t type) {
    using namespace bbu;
    switch (type) {
        case kTypeRavel:
        case kTypeQLegacy:
        case kTypeRavelT3:
            return mask({kBitPackMissing, kBitVoltageLow, kBitDischarging, kBitLearnRequested,
                         kBitLearnActive, kBitReplacePack, kBitCapacityLow});
        case kTypeBbu: return mask({kBitPackMissing, kBitReplacePack, kBitCapacityLow});
        case kTypeRavel08: return mask({kBitPackMissing, kBitVoltageLow, kBitReplacePack, kBitCapacityLow});
        case kTypePeltaK:
            return mask({kBitPackMissing, kBitVoltageLow, kBitLearnActive, kBitI2cErrors, kBitCapacityLow,
                         kBitNoOffloadSpace, kBitMicrocodeUpdate});
        default: return 0;
    }
}

const char* stateText(AdpBbuCp::BatteryState s) {
    using S = AdpBbuCp::BatteryState;
    switch (s) {
        case S::Missing: return "Battery State: Missing\n";
        case S::Optimal: return "Battery State: Optimal\n";
        case S::Failed: return "Battery State: Failed\n";
        case S::Learning: return "Battery State: Learning\n";
        case S::NeedsManualLearn:
            return "Battery State: Degraded(Need Attention) \n\t\tA manual learn is required.\n";
        case S::FirmwareCorrupted:
            return "Battery State: Degraded(Need Attention) \n\t\tBattery FW is corrupted and needs to be updated.\n";
        case S::AboutToFail:
            return "Battery State: Degraded(Need Attention) \n\t\tBattery is about to fail, replace the pack.\t\n";
        case S::Charging: return "Battery State: Degraded(Charging)\n";
        case S::CommunicationFailure: return "Battery State: Degraded(Communication Failure)\n";
        // Leaves the switch and shares the last return with values outside the enumeration.
        case S::Unknown: break;
    }
    return "Battery State: Unknown\n";
}

// A fixed text field of the firmware: at most `size` characters, fewer
// when it holds a NUL.
std::string fieldText(const uint8_t* field, size_t size) {
    return std::string(reinterpret_cast<const char*>(field),
                       strnlen(reinterpret_cast<const char*>(field), size));
}

// The default stands for every value but 24 and 48, not just for 12.
const char* retentionText(uint8_t hours) {
    switch (hours) {
        case 24: return "24+";
        case 48: return "48+";
        default: return "12+";
    }
}

// As with the retention, codes without a text of their own get the default, here everything but 3
// and 5.
const char* serviceLifeText(uint8_t life) {
    switch (life) {
        case 3: return "balanced";
        case 5: return "best";
        default: return "moderate";
    }
}

}  // namespace

uint32_t AdpBbuCp::run(const CpContext& cp, AdpBbuPo& record) {
    bbuPresent = cp.adapter->getBbuCapabilityFlag() ? 1 : 0;
    uint8_t type = 0;
    // A failed read leaves type at 0. The full report then still begins with showStatus, which
    // sends the same request and reports the failure if it occurs again.
    getBatteryType(cp, &type);
    switch (record.getOption()) {
        case AdpBbuParser::Everything: {
            // Only this first part can end the full report. The parts after it print their own
            // failures, and the command still returns 0.
            const uint32_t status = showStatus(cp);
            if (status != 0) return status;
            showChargeTime(cp);
            // For this type printStatus has already printed the pack energy, capacitance and
            // reserve space in place of the capacity figures.
            if (type != bbu::kTypePeltaK) showCapacity(cp);
            showDesignInfo(cp);
            showProperties(cp);
            return 0;
        }
        case AdpBbuParser::GetStatus: return showStatus(cp);
        case AdpBbuParser::GetCapacity: return showCapacity(cp);
        case AdpBbuParser::GetDesign: return showDesignInfo(cp);
        case AdpBbuParser::GetProperties: return showProperties(cp);
        case AdpBbuParser::GetGasGauge: return readGasGaugeData(cp, record);
        case AdpBbuParser::SetProperties: return setPropertiesFromFile(cp, record);
        case AdpBbuParser::Learn:
        case AdpBbuParser::MfgSleep:
        case AdpBbuParser::MfgSeal: return runBbuAction(cp, record.getOption());
        case AdpBbuParser::GetModes: return showModes(cp);
        case AdpBbuParser::ScheduleLearn: return scheduleLearn(cp, record);
        default: return kFailed;
    }
}

// The size of buffer is not passed on, so the caller must supply one large enough for the opcode's
// reply. Without a controller nothing is sent and the result is kFailed.
uint32_t AdpBbuCp::sendBbuDcmd(const CpContext& cp, uint32_t opcode, void* buffer) {
    if (cp.controller == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, 0, 0, 0);
    return cp.controller->execute(&params);
}

// The opcode and status go to the log alone; the user sees the adapter number and the text.
void AdpBbuCp::reportFailure(const CpContext& cp, uint32_t opcode, uint32_t status, const char* text) {
    logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed, opcode,
                    status);
    printMessage(msg::kAdapterText, cp.adapterNumber, text);
}

// Clearing the buffer first makes fields that a short reply does not reach read as 0. A failure
// has been logged and printed by the time the status comes back, so callers only need to return.
uint32_t AdpBbuCp::readBlock(const CpContext& cp, uint32_t opcode, uint8_t* buffer, size_t size,
                             const char* failText) {
    std::memset(buffer, 0, size);
    const uint32_t status = sendBbuDcmd(cp, opcode, buffer);
    if (status != 0) reportFailure(cp, opcode, status, failText);
    return status;
}

// Prints nothing on failure and writes *type only on success, so a caller must give it a starting
// value and decide itself whether to report.
uint32_t AdpBbuCp::getBatteryType(const CpContext& cp, uint8_t* type) {
    uint8_t status[bbu::kStatusSize] = {};
    if (sendBbuDcmd(cp, kDcmdBbuGetStatus, status) != 0) return kFailed;
    *type = status[bbu::kType];
    return 0;
}

// An id that cannot be read becomes 0. That differs from kOemNoChargeTime, so the N/A texts for
// that id are then not used.
uint32_t AdpBbuCp::oemId(const CpContext& cp) {
    uint32_t id = 0;
    if (cp.adapter->getOemId(&id) != 0) return 0;
    return id;
}

// ---- Status ----

AdpBbuCp::BatteryState AdpBbuCp::batteryState(uint8_t type, uint32_t f, bool present) {
    using namespace bbu;
    // The first matching test decides, so the order below is part of the rule. A missing pack
    // outranks all other bits, because the rest of the status says nothing about a module that is
    // not there.
    if (bit(f, kBitPackMissing) || type == kTypeNone || !present) return BatteryState::Missing;
    const uint32_t m = typeMask(type);
    // A type without a mask gives 0, and f & 0 is 0 for any status word; without the test of m
    // such a module would always pass as Optimal.
    if (m != 0 && (f & m) == 0) return BatteryState::Optimal;
    // Three ways to fail: a pack to be replaced while no learn is requested, no offload space, or
    // low voltage that neither a learn cycle nor charging accounts for. Low voltage during
    // charging therefore goes on to the later tests.
    if ((bit(f, kBitReplacePack) && !bit(f, kBitLearnRequested)) || bit(f, kBitNoOffloadSpace) ||
        (!bit(f, kBitLearnActive) && !bit(f, kBitCharging) && bit(f, kBitVoltageLow)))
        return BatteryState::Failed;
    // For several types the learn bit is part of the mask, so a learning module does not return
    // Optimal above; this test gives that state back when the learn is transparent.
    if (bit(f, kBitLearnActive))
        return bit(f, kBitTransparentLearn) ? BatteryState::Optimal : BatteryState::Learning;
    if (bit(f, kBitLearnRequested)) return BatteryState::NeedsManualLearn;
    if (bit(f, kBitMicrocodeUpdate)) return BatteryState::FirmwareCorrupted;
    if (bit(f, kBitAboutToFail)) return BatteryState::AboutToFail;
    // Both bits are needed. For a type with a mask, charging with no mask bit set has already
    // returned Optimal.
    if (bit(f, kBitCharging) && bit(f, kBitCapacityLow)) return BatteryState::Charging;
    if (bit(f, kBitI2cErrors)) return BatteryState::CommunicationFailure;
    return BatteryState::Unknown;
}

// Both blocks are read before anything is printed, so a failed read gives its message and not half
// a report. The design block is needed for the device name of types that the name table does not
// cover.
uint32_t AdpBbuCp::showStatus(const CpContext& cp) {
    uint8_t status[bbu::kStatusSize];
    uint8_t design[bbu::kDesignSize];
    uint32_t result = readBlock(cp, kDcmdBbuGetStatus, status, sizeof status, "Get BBU Status Failed.");
    if (result != 0) return result;
    result = readBlock(cp, kDcmdBbuGetDesignInfo, design, sizeof design, "Get BBU Design Info Failed.");
    if (result != 0) return result;
    printStatus(cp, status, design);
    return 0;
}

void AdpBbuCp::printStatus(const CpContext& cp, const uint8_t* status, const uint8_t* design) {
    using namespace bbu;
    const uint8_t type = status[kType];
    const uint8_t subType = status[kSubType];
    const uint32_t f = getLe32(status + kFirmwareStatus);
    printMessage(msg::kBbuStatusHeader, cp.adapterNumber);
    // The table is used up to kTypeRavel08, and for that type only with sub type 0. Another sub
    // type or a higher type takes the device name from the design block, which also keeps the
    // index inside the table.
    const std::string name = (type < kTypeRavel08 || (type == kTypeRavel08 && subType == 0))
                                 ? std::string(kTypeNames[type])
                                 : fieldText(design + kDeviceName, kDeviceNameSize);
    printMessage(msg::kBbuType, name.c_str());
    if (type == kTypeNone || bbuPresent == 0) {
        printMessage(msg::kLiteral, stateText(BatteryState::Missing));
        return;
    }
    const BatteryState state = batteryState(type, f, bbuPresent != 0);
    // Both states end the report with their text alone, before the readings and before
    // printDesignMode sends further commands.
    if (state == BatteryState::Missing || state == BatteryState::Unknown) {
        printMessage(msg::kLiteral, stateText(state));
        return;
    }
    // The current is signed, so it passes through int16_t: the raw word 0xFF38 prints as -200.
    // Voltage and temperature stay unsigned.
    printMessage(msg::kBbuReadings, static_cast<int>(getLe16(status + kVoltage)),
                 static_cast<int>(static_cast<int16_t>(getLe16(status + kCurrent))),
                 static_cast<int>(getLe16(status + kTemperature)));
    printMessage(msg::kLiteral, stateText(state));
    printDesignMode(cp);
    // Charging wins if the firmware sets both bits.
    const char* charging = bit(f, kBitCharging)      ? "Charging"
                           : bit(f, kBitDischarging) ? "Discharging"
                                                     : "None";
    char line[96];
    vxFormatF(line, sizeof line, "BBU Firmware Status:\n\n  Charging Status              : %s\n", charging);
    printMessage(msg::kLiteral, line);
    printMessage(msg::kBbuFirmwareStatus, bit(f, kBitVoltageLow) ? "Low" : "OK",
                 bit(f, kBitTemperatureHigh) ? "High" : "OK", yesNo(bit(f, kBitLearnRequested)),
                 yesNo(bit(f, kBitLearnActive)), bit(f, kBitLearnFailed) ? "Failed" : "OK",
                 yesNo(bit(f, kBitLearnTimeout)), yesNo(bit(f, kBitI2cErrors)),
                 yesNo(bit(f, kBitPackMissing)), yesNo(bit(f, kBitReplacePack)),
                 yesNo(bit(f, kBitCapacityLow)), yesNo(bit(f, kBitPeriodicLearn)),
                 yesNo(bit(f, kBitTransparentLearn)), yesNo(bit(f, kBitNoOffloadSpace)),
                 yesNo(bit(f, kBitAboutToFail)), yesNo(bit(f, kBitMicrocodeUpdate)));
    const uint16_t gauge = getLe16(status + kGasGaugeStatus);
    // A module gets the gauge word either decoded bit by bit or as raw hexadecimal, never both.
    // kTypeBbu is split by sub type: 0 is decoded, and any other is printed raw by the next test.
    const bool smartGauge = type == kTypeRavel || type == kTypeQLegacy || type == kTypeRavelT3 ||
                            (type == kTypeBbu && subType == 0);
    if (type == kTypeRavel08 || type == kTypePeltaK || (type == kTypeBbu && subType != 0)) {
        printMessage(msg::kLiteral, "\nBBU GasGauge Status: 0x");
        printMessage(msg::kStatusWord, static_cast<int>(gauge));
        printMessage(msg::kNewLine);
    }
    if (smartGauge)
        printMessage(msg::kBbuGasGauge, yesNo(bit(gauge, 4)), yesNo(bit(gauge, 5)), yesNo(bit(gauge, 6)),
                     yesNo(bit(gauge, 7)), yesNo(bit(gauge, 8)), yesNo(bit(gauge, 11)), yesNo(bit(gauge, 12)),
                     yesNo(bit(gauge, 14)), yesNo(bit(gauge, 15)));
    auto word = [status](uint32_t at) { return static_cast<int>(getLe16(status + at)); };
    if (type == kTypeRavel || type == kTypeQLegacy || type == kTypeRavelT3 || type == kTypeRavel08) {
        printMessage(msg::kBbuChargeData, word(kRelativeCharge), word(kChargerState), word(kChargerControl),
                     word(kChargingCurrent), word(kAbsoluteCharge), word(kMaxError));
    } else if (type == kTypeBbu) {
        static const char* const kChargerStatus[] = {"Off", "Complete", "In Progress"};
        // A value of 3 or more has no name and prints as Unknown, which also keeps the index
        // inside the table.
        const uint16_t charger = getLe16(status + kChargerState);
        printMessage(msg::kBbuChargeDataType2, word(kRelativeCharge),
                     charger < 3 ? kChargerStatus[charger] : "Unknown", word(kChargerControl),
                     word(kChargingCurrent), yesNo(status[kAbsoluteCharge] != 0));
    } else if (type == kTypePeltaK) {
        // The energy is stored as two separate bytes, high and low: 1 and 44 give 1 * 256 + 44 =
        // 300.
        printMessage(msg::kBbuPackData, status[kPackEnergyHigh] * 256 + status[kPackEnergyLow],
                     static_cast<int>(status[kCapacitance]), static_cast<int>(status[kReserveSpace]));
    }
}

// An addition to the status report that cannot make it fail: when the properties or the modes
// cannot be read, or no entry matches the current mode, the method returns and printStatus goes
// on.
void AdpBbuCp::printDesignMode(const CpContext& cp) {
    using namespace bbu;
    uint8_t properties[kPropertiesSize];
    if (readBlock(cp, kDcmdBbuGetProperties, properties, sizeof properties, "Get BBU Properties Failed.") !=
        0)
        return;
    std::vector<uint8_t> list;
    if (getBbuModes(cp, &list) != 0) return;
    const uint8_t mode = properties[kBbuMode];
    const uint32_t count = modesIn(static_cast<uint32_t>(list.size()));
    // count is tested before the number of modes is read from the list, so a list too short to
    // hold an entry is not accessed.
    if (mode == 0 || count == 0 || getLe32(list.data() + kModeCount) == 0) return;
    // Both limits are needed: the size of the received list bounds the access, and the announced
    // number leaves out entries that are not in use. With three announced and room for two, the
    // loop ends after two.
    for (uint32_t i = 0; i < count && i < getLe32(list.data() + kModeCount); ++i) {
        const uint8_t* entry = list.data() + kModeEntries + i * kModeEntrySize;
        if (entry[kModeNumber] != mode) continue;
        char line[160];
        char hours[16];
        vxFormatF(hours, sizeof hours, "%s Hrs", retentionText(entry[kModeRetention]));
        vxFormatF(line, sizeof line,
                  "Design Mode  : %s retention with a %s learn cycle and %s service life.\n\n", hours,
                  (getLe16(entry + kModeFlags) & 1u) != 0 ? "transparent" : "non-transparent",
                  serviceLifeText(entry[kModeServiceLife]));
        printMessage(msg::kLiteral, line);
        return;
    }
}

// ---- Capacity, charge time, design data, gas gauge ----

void AdpBbuCp::appendMinutes(uint16_t minutes, char* text, size_t size) {
    // 1505 minutes are 1 day with 65 left, which is 1 hour and 5 minutes: "1 Day, 1 Hour, 5 Min."
    // Parts that are 0 are left out, so 0 minutes adds nothing to the text.
    const uint32_t days = minutes / kMinutesPerDay;
    const uint32_t rest = minutes % kMinutesPerDay;
    const uint32_t hours = rest / kMinutesPerHour;
    const uint32_t mins = rest % kMinutesPerHour;
    const size_t used = strnlen(text, size);
    char pieces[64] = {};
    // Sums the lengths that vxFormatF returns, so each piece begins where the one before it ended.
    size_t at = 0;
    if (days != 0)
        at += static_cast<size_t>(
            vxFormatF(pieces + at, sizeof pieces - at, "%d Day, ", static_cast<int>(days)));
    if (hours != 0)
        at += static_cast<size_t>(
            vxFormatF(pieces + at, sizeof pieces - at, "%d Hour, ", static_cast<int>(hours)));
    if (mins != 0) vxFormatF(pieces + at, sizeof pieces - at, "%d Min.", static_cast<int>(mins));
    // used equals size when the text has no NUL within its buffer; there is no room then, and the
    // text stays as it is.
    if (used < size) vxFormatF(text + used, size - used, "%s", pieces);
}

uint32_t AdpBbuCp::showCapacity(const CpContext& cp) {
    using namespace bbu;
    uint8_t capacity[kCapacitySize];
    uint8_t status[kStatusSize];
    uint32_t result =
        readBlock(cp, kDcmdBbuGetCapacityInfo, capacity, sizeof capacity, "Get BBU Capacity Info Failed.");
    if (result != 0) return result;
    // The capacity block does not supply the battery type, which decides about the last three
    // lines, so the status is read too. Both reads come before the first output.
    result = readBlock(cp, kDcmdBbuGetStatus, status, sizeof status, "Get BBU Status Failed.");
    if (result != 0) return result;
    const uint32_t oem = oemId(cp);
    auto timeText = [&](uint32_t at, bool isRecharge, char* text) {
        const uint16_t minutes = getLe16(capacity + at);
        // Emptied first because appendMinutes adds to the text already there, and these buffers
        // start uninitialized.
        text[0] = '\0';
        // This value is tested first for all three times. The N/A rule holds just for the recharge
        // time at 0 minutes under one OEM id; elsewhere 0 minutes leaves the text empty.
        if (minutes == kNotApplicable) vxFormatF(text, kTimeTextSize, "%s ", "Battery is not being charged.");
        else if (isRecharge && oem == kOemNoChargeTime && minutes == 0)
            vxFormatF(text, kTimeTextSize, "%s ", "N/A");
        else appendMinutes(minutes, text, kTimeTextSize);
    };
    char runTime[kTimeTextSize], average[kTimeTextSize], recharge[kTimeTextSize];
    timeText(kCapRunTimeToEmpty, false, runTime);
    timeText(kCapAverageTimeToEmpty, false, average);
    timeText(kCapAverageTimeToFull, true, recharge);
    auto word = [&capacity](uint32_t at) { return static_cast<int>(getLe16(capacity + at)); };
    printMessage(msg::kBbuCapacity, cp.adapterNumber, word(kCapRelative), word(kCapAbsolute),
                 word(kCapRemaining), word(kCapFull), runTime, average, recharge, word(kCapCycleCount));
    if (status[kType] != kTypeRavel08) {
        char line[80];
        vxFormatF(line, sizeof line, "%s = %d %%\n", "Max Error", word(kCapMaxError));
        printMessage(msg::kLiteral, line);
        vxFormatF(line, sizeof line, "%s = %d mAh\n", "Remaining Capacity Alarm", word(kCapRemainingAlarm));
        printMessage(msg::kLiteral, line);
        vxFormatF(line, sizeof line, "%s = %d Min\n", "Remining Time Alarm", word(kCapTimeAlarm));
        printMessage(msg::kLiteral, line);
    }
    return 0;
}

uint32_t AdpBbuCp::showChargeTime(const CpContext& cp) {
    using namespace bbu;
    const uint32_t oem = oemId(cp);
    uint8_t status[kStatusSize];
    // readBlock has already printed the failure. The firmware status is not passed on; the caller
    // gets kFailed.
    if (readBlock(cp, kDcmdBbuGetStatus, status, sizeof status, "Get BBU ChargeTime Failed.") != 0) {
        printMessage(msg::kNewLine);
        return kFailed;
    }
    // 0 hours prints as N/A for kOemNoChargeTime and as "0 hours" for other ids. 48 still prints
    // as a number, and from 49 on the line says "48 hours +".
    const uint8_t hours = status[kBackupChargeTime];
    char line[64];
    if (oem == kOemNoChargeTime && hours == 0)
        vxFormatF(line, sizeof line, "  Battery backup charge time : N/A");
    else if (hours > kMaxShownChargeHours)
        vxFormatF(line, sizeof line, "  Battery backup charge time : 48 hours +");
    else vxFormatF(line, sizeof line, "  Battery backup charge time : %d hours", static_cast<int>(hours));
    printMessage(msg::kLiteral, line);
    printMessage(msg::kNewLine);
    return 0;
}

uint32_t AdpBbuCp::showDesignInfo(const CpContext& cp) {
    using namespace bbu;
    uint8_t type = 0;
    // The type selects the message layout further down, so it is read first. getBatteryType prints
    // nothing itself, hence the message here.
    if (getBatteryType(cp, &type) != 0) {
        printMessage(msg::kAdapterText, cp.adapterNumber, "Get BBU Status Info Failed.");
        return kFailed;
    }
    uint8_t fru[kFruSize] = {};
    // These fields are optional: a failure is logged and the report goes on, with N/A printed for
    // both.
    const uint32_t fruStatus = sendBbuDcmd(cp, kDcmdCtrlGetBatteryFru, fru);
    if (fruStatus != 0) {
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed,
                        kDcmdCtrlGetBatteryFru, fruStatus);
        // Cleared again, since a failed command may have left part of a reply in the buffer, and
        // fruText takes a first byte of 0 as no entry.
        std::memset(fru, 0, sizeof fru);
    }
    uint8_t design[kDesignSize];
    if (readBlock(cp, kDcmdBbuGetDesignInfo, design, sizeof design, "Get BBU Design Info Failed.") != 0)
        return kFailed;
    // One word holds the day in bits 0 to 4, the month in bits 5 to 8 and the year in the 16 bits
    // from bit 9. Low bits worth 207 give day 15 (207 & 31) and month 6 (207 >> 5).
    const uint32_t made = getLe32(design + kMadeOn);
    const int day = static_cast<int>(made & 31);
    const int month = static_cast<int>((made >> 5) & 15);
    const int year = static_cast<int>((made >> 9) & 0xFFFF);
    auto fruText = [&fru](uint32_t at) {
        return fru[at] == 0 ? std::string("N/A") : fieldText(fru + at, kFruFieldSize);
    };
    const std::string batteryFru = fruText(kBatteryFru);
    const std::string moduleFru = fruText(kModuleFru);
    // The text fields go out with their widths, so a full field without a
    // NUL is never read past.
    const auto* text = reinterpret_cast<const char*>(design);
    auto word = [&design](uint32_t at) { return static_cast<int>(getLe16(design + at)); };
    // The two messages take different arguments: the one for kTypePeltaK leaves out the standard
    // information and the pack configuration and adds the module's field at the end. Each argument
    // list must keep to the order of its message.
    if (type != kTypePeltaK)
        printMessage(msg::kBbuDesign, cp.adapterNumber, month, day, year, word(kDesignCapacity),
                     word(kDesignVoltage), word(kStandardInfo), word(kSerialNumber), word(kPackConfiguration),
                     text + kManufacturer, text + kFirmwareVersion, text + kDeviceName, text + kChemistry,
                     batteryFru.c_str());
    else
        printMessage(msg::kBbuDesignType6, cp.adapterNumber, month, day, year, word(kDesignCapacity),
                     word(kDesignVoltage), word(kSerialNumber), text + kManufacturer, text + kFirmwareVersion,
                     text + kDeviceName, text + kChemistry, batteryFru.c_str(), moduleFru.c_str());
    // An empty version field gives no line at all. fieldText makes a terminated copy, because the
    // field may fill its whole width without a NUL.
    if (design[kFirmwareVersion] != 0) {
        char line[40];
        vxFormatF(line, sizeof line, "Module Version = %s\n",
                  fieldText(design + kFirmwareVersion, kFirmwareVersionSize).c_str());
        printMessage(msg::kLiteral, line);
    }
    char lines[80];
    vxFormatF(lines, sizeof lines, "%s = %d\n%s = %d\n", "  Transparent Learn",
              static_cast<int>(design[kTransparentLearn]), "  App Data", static_cast<int>(design[kAppData]));
    printMessage(msg::kLiteral, lines);
    return 0;
}

// Packs the request into the mailbox as a read code, a 16-bit offset and a 32-bit byte count, the
// numbers in little-endian order. However many bytes are requested, one 16-bit word of the reply
// is printed.
uint32_t AdpBbuCp::readGasGaugeData(const CpContext& cp, const AdpBbuPo& record) {
    using namespace bbu;
    uint8_t reply[kGasGaugeReplySize] = {};
    uint8_t mailbox[12] = {};
    mailbox[0] = kGasGaugeRead;
    putLe16(mailbox + kGasGaugeOffset, static_cast<uint16_t>(record.getOffset()));
    putLe32(mailbox + kGasGaugeCount, record.getNumBytes());
    // Remains the result when there is no controller to send the command. The reply was zeroed, so
    // the value printed below is then 0, and the returned status tells the caller that nothing was
    // read.
    uint32_t status = kFailed;
    if (cp.controller != nullptr) {
        DcmdCbxDpPrvParams params(kDcmdCtrlReadGasGauge, mailbox, reply, sizeof reply, 0, 0);
        status = cp.controller->execute(&params);
    }
    printMessage(msg::kAdapterHeader, cp.adapterNumber);
    printMessage(msg::kLiteral, "Data Received (in decimal) = ");
    printMessage(msg::kNumber, static_cast<int>(getLe16(reply + kGasGaugeWord)));
    printMessage(msg::kNewLine);
    return status;
}
