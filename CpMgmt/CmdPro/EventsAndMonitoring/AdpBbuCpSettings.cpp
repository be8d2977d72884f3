// The battery's settings: its properties (shown, or set from a key=value
// file), its operating modes, the module actions (learn, sleep, seal) and
// the learn schedule, with the learn-time conversions they share.
#include <cstring>
#include <ctime>
#include <algorithm>

#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuCp.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuLayouts.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/BbuPropertiesFile.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/VxFormat.h"
#include "core/VxMessage.h"
#include "core/messages/BbuMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"

namespace {

constexpr uint8_t kLogLevelError = 3;
constexpr uint32_t kSecondsPerDay = 86400;
// Divides the learn period into whole weeks for the schedule display, while the properties display
// divides the same field by kSecondsPerDay.
constexpr uint32_t kSecondsPerWeek = 604800;
constexpr uint32_t kSecondsPerHour = 3600;
constexpr uint32_t kDaysPerWeek = 7;
// Six times kSecondsPerDay: the full days between today and the same weekday next week, used when
// the wanted hour has already passed today.
constexpr uint32_t kSixDays = 518400;
constexpr uint8_t kModesType = bbu::kTypeRavel08;  // the one type that takes an operating mode
constexpr uint8_t kModesUnknown = 2;
constexpr uint8_t kNoMemory = 255;
constexpr size_t kTextSize = 256;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// The transparent flag changes only the wording of the enabled mode. A mode value other than on or
// warn reads as "Disabled", so an unknown byte from the firmware still prints.
const char* learnModeText(uint8_t autoLearnMode, uint8_t transparentLearn) {
    switch (autoLearnMode) {
        case bbu::kAutoLearnOn: return transparentLearn != 0 ? "Transparent" : "Enabled";
        case bbu::kAutoLearnWarn: return "Warn via Event";
        default: return "Disabled";
    }
}

// 2000-01-01 00:00:00 local time, daylight saving off or on.
time_t localEpoch(int dst) {
    // mktime reads these fields in the process's time zone, so the result depends on the host's
    // zone setting. A tm_year of 100 means 2000, and tm_isdst tells mktime whether to take the
    // wall clock as summer or standard time.
    tm epoch{};
    epoch.tm_mday = 1;
    epoch.tm_mon = 0;
    epoch.tm_year = 100;
    epoch.tm_isdst = dst;
    return mktime(&epoch);
}

// A learn time as local broken-down time, the summer shift taken out.
tm learnTimeLocal(uint32_t seconds) {
    // The count is laid on the standard-time epoch, but localtime_r adds the summer shift for
    // dates in summer. Taking the shift off and converting again cancels that: a count that stands
    // for 12:00 in July first comes out as 13:00, then as 12:00 where the shift is 3600 seconds.
    const time_t base = localEpoch(0);
    time_t t = base + static_cast<time_t>(seconds);
    tm local{};
    localtime_r(&t, &local);
    if (local.tm_isdst > 0) {
        t = base + static_cast<time_t>(seconds) - AdpBbuCp::dstOffset();
        localtime_r(&t, &local);
    }
    return local;
}

}  // namespace

int32_t AdpBbuCp::dstOffset() {
    // The same wall-clock moment is converted twice, once as summer and once as standard time, and
    // the gap between the results is the shift. Subtracting the smaller from the larger keeps it
    // positive whichever comes first.
    const time_t on = localEpoch(1);
    const time_t off = localEpoch(0);
    return static_cast<int32_t>(on > off ? on - off : off - on);
}

void AdpBbuCp::formatTime(uint32_t seconds, char* text, size_t size) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The text takes 25 characters with its newline, so a buffer needs at least 26 bytes for a
    // four-digit year. The remainders below keep the indices inside the name tables.
    const tm t = learnTimeLocal(seconds);
    vxFormatF(text, size, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[t.tm_wday % 7],
              kShortMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

// ---- Properties ----

uint32_t AdpBbuCp::showProperties(const CpContext& cp) {
    using namespace bbu;
    uint8_t properties[kPropertiesSize];
    uint8_t status[kStatusSize];
    uint8_t design[kDesignSize];
    // The chain stops at the first block that cannot be read, so one failure gives one message.
    // Status supplies the module type and design the two capability flags that decide how the
    // properties are worded.
    if (readBlock(cp, kDcmdBbuGetProperties, properties, sizeof properties, "Get BBU Properties Failed.") !=
            0 ||
        readBlock(cp, kDcmdBbuGetStatus, status, sizeof status, "Get BBU Status Failed.") != 0 ||
        readBlock(cp, kDcmdBbuGetDesignInfo, design, sizeof design, "Get BBU Design Info Failed.") != 0)
        return kFailed;
    printProperties(cp, properties, status[kType], design[kTransparentLearn], design[kModesSupported]);
    return 0;
}

void AdpBbuCp::printProperties(const CpContext& cp, const uint8_t* properties, uint8_t type,
                               uint8_t transparentLearn, uint8_t modesSupported) {
    using namespace bbu;
    const uint8_t mode = properties[kAutoLearnMode];
    char next[50];
    // The stored learn time is shown only while automatic learning is on; in the warn mode, as
    // when disabled, "None" is printed even if the field still holds a time.
    if (mode == kAutoLearnOn) formatTime(getLe32(properties + kNextLearnTime), next, sizeof next);
    else vxFormatF(next, sizeof next, "None");
    // The learn period is kept in seconds and shown in whole days, the remainder dropped: 2592000
    // / 86400 gives 30.
    printMessage(msg::kBbuProperties, cp.adapterNumber,
                 static_cast<unsigned long>(getLe32(properties + kLearnPeriod) / kSecondsPerDay), next,
                 static_cast<int>(properties[kLearnDelay]), learnModeText(mode, transparentLearn));
    // The mode byte is printed only if both the type and the design data say the module takes an
    // operating mode.
    if (type == kModesType && modesSupported != 0) {
        char line[32];
        vxFormatF(line, sizeof line, "  BBU Mode = %d\n", static_cast<int>(properties[kBbuMode]));
        printMessage(msg::kLiteral, line);
    }
}

// The file is read whole before anything is written: a line the module
// cannot take ends the command and leaves the module as it was.
uint32_t AdpBbuCp::setPropertiesFromFile(const CpContext& cp, const AdpBbuPo& record) {
    using namespace bbu;
    uint8_t properties[kPropertiesSize];
    uint8_t status[kStatusSize];
    uint8_t design[kDesignSize];
    // The set command sends the whole properties block back, so the block must start from the
    // module's current values; otherwise settings the file does not mention would be overwritten.
    if (readBlock(cp, kDcmdBbuGetProperties, properties, sizeof properties, "Get BBU Properties Failed.") !=
            0 ||
        readBlock(cp, kDcmdBbuGetStatus, status, sizeof status, "Get BBU Status Failed.") != 0 ||
        readBlock(cp, kDcmdBbuGetDesignInfo, design, sizeof design, "Get BBU Design Info Failed.") != 0)
        return kFailed;
    const int adapter = cp.adapterNumber;
    FileIOLibStdC* io = FileIOLibStdC::getInstance();
    const string name = record.getFileName();
    // This starting value also covers an empty file name: nothing is opened then, and the failure
    // below takes the "Failed open file." branch.
    FileRefusal refusal = FileRefusal::CannotOpen;
    FileHandle* file = name.length() > 0
                           ? openBoundedFile(io, name.c_str(), "r", BbuPropertiesFile::kFileLimit, &refusal)
                           : nullptr;
    if (file == nullptr) {
        if (refusal == FileRefusal::CannotOpen) printMessage(msg::kAdapterText, adapter, "Failed open file.");
        else printFileRefusal(refusal, name.c_str(), BbuPropertiesFile::kFileLimit);
        return kFailed;
    }
    BbuPropertiesFile::Module module;
    module.type = status[kType];
    module.transparentLearn = design[kTransparentLearn] != 0;
    module.modesSupported = design[kModesSupported] != 0;
    // The file is already open here, so this refusal has to close it before returning. From this
    // point on, each path closes the handle exactly once.
    if (module.type == kTypePeltaK && module.transparentLearn) {
        io->close(file);
        printMessage(msg::kAdapterText, adapter,
                     "Can not set bbu properties for PeltaK Battery with Transparent Learn.");
        return kFailed;
    }
    // The values are applied to the local copy in properties; the controller sees nothing until
    // the set command below.
    const BbuPropertiesFile::Outcome outcome = BbuPropertiesFile::apply(io, file, module, properties);
    io->close(file);
    // Only Changed leaves the switch and reaches the write. A new outcome needs its own case that
    // returns, or it would fall through to the set command.
    switch (outcome) {
        case BbuPropertiesFile::Outcome::Changed: break;
        case BbuPropertiesFile::Outcome::NoMatch:
            printMessage(msg::kAdapterText, adapter,
                         "No Property match found in File. Set BBU Properties Failed.");
            return kFailed;
        case BbuPropertiesFile::Outcome::ValueRefused:
            printMessage(msg::kAdapterText, adapter, "Set BBU Properties Failed.");
            return kFailed;
        case BbuPropertiesFile::Outcome::ModeNotSupported:
            printMessage(msg::kAdapterText, adapter, "Does not support BBU Mode.");
            return kFailed;
        case BbuPropertiesFile::Outcome::ModeRefused:
            printMessage(msg::kLiteral, "\nInvalid bbuMode mode \n");
            return kFailed;
        case BbuPropertiesFile::Outcome::AutoLearnRefused:
            printMessage(msg::kAdapterText, adapter, "Set BBU Properties Failed.");
            printMessage(msg::kLiteral, "\nInvalid AutoLearn mode \n");
            return kFailed;
    }
    const uint32_t result = sendBbuDcmd(cp, kDcmdBbuSetProperties, properties);
    if (result != 0) {
        reportFailure(cp, kDcmdBbuSetProperties, result, "Set BBU Properties Failed.");
        return kFailed;
    }
    printMessage(msg::kAdapterText, adapter, "Set BBU Properties Succeeded.");
    return 0;
}

// ---- Modes ----

uint8_t AdpBbuCp::getBbuModes(const CpContext& cp, std::vector<uint8_t>* list) {
    using namespace bbu;
    // The list is read in two passes: a minimum-sized read to learn the mode count, then a read of
    // the length computed from it. One mode gives exactly kModeListMinimum, and each further mode
    // adds kModeEntrySize.
    uint8_t first[kModeListMinimum] = {};
    uint32_t status = sendBbuDcmd(cp, kDcmdBbuGetModes, first);
    if (status != 0) return static_cast<uint8_t>(status);
    // The length the firmware is asked for is kept in 8 bits, as the
    // firmware counts it: a longer list is read as far as that goes.
    const auto length =
        static_cast<uint8_t>((getLe32(first + kModeCount) - 1) * kModeEntrySize + kModeListMinimum);
    // The 8-bit length comes out as 0 when the full length is a multiple of 256. Stopping here
    // keeps showModes from reading a count out of an empty list.
    if (length == 0) return kNoMemory;
    list->assign(length, 0);
    if (cp.controller == nullptr) return kNoMemory;
    DcmdCbxDpParams params(kDcmdBbuGetModes, 0, 0, 0, list->data(), length, 0, 0);
    status = cp.controller->execute(&params);
    if (status != 0) {
        // The list was filled with zeros before the read, so it is emptied on failure to keep
        // those zeros from passing for mode entries.
        list->clear();
        return static_cast<uint8_t>(status);
    }
    return 0;
}

uint32_t AdpBbuCp::showModes(const CpContext& cp) {
    using namespace bbu;
    uint8_t properties[kPropertiesSize];
    if (readBlock(cp, kDcmdBbuGetProperties, properties, sizeof properties, "Get BBU Properties Failed.") !=
        0)
        return kFailed;
    // An undefined current mode is only mentioned; the modes the module offers are still listed
    // after it.
    if (properties[kBbuMode] == 0) {
        printMessage(msg::kLiteral, "Undefined BBU Modes.");
        printMessage(msg::kNewLine);
    }
    std::vector<uint8_t> list;
    const uint8_t status = getBbuModes(cp, &list);
    // This status means the module does not know the command, so it gets a milder message than
    // other failures. Both branches return the status itself rather than kFailed.
    if (status == kModesUnknown) {
        reportFailure(cp, kDcmdBbuGetModes, status, "BBU Mode Information not available.");
        return status;
    }
    if (status != 0) {
        reportFailure(cp, kDcmdBbuGetModes, status, "Get BBU Modes Failed.");
        return status;
    }
    static const char* const kRetention[] = {"12+", "24+", "48+"};
    // The count comes from the firmware, while the list may have been cut short by its 8-bit
    // length. Taking the smaller of the count and the entries that fit keeps the loop inside the
    // buffer.
    const uint32_t count =
        std::min(getLe32(list.data() + kModeCount), modesIn(static_cast<uint32_t>(list.size())));
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = list.data() + kModeEntries + i * kModeEntrySize;
        const uint8_t hours = entry[kModeRetention];
        // Only exactly 24 and 48 have their own text; every other value, 36 for example, shows as
        // "12+".
        const char* retention = hours == 24 ? kRetention[1] : hours == 48 ? kRetention[2] : kRetention[0];
        const uint8_t life = entry[kModeServiceLife];
        // Bit 0 of the flags marks a transparent learn. Service life 3 reads "balanced" and 5
        // "best", with every other value, 4 included, as "moderate".
        printMessage(msg::kBbuModeLine, retention,
                     (getLe16(entry + kModeFlags) & 1u) != 0 ? "transparent" : "non-transparent",
                     life == 3   ? "balanced"
                     : life == 5 ? "best"
                                 : "moderate");
    }
    return 0;
}

// ---- Module actions ----

uint32_t AdpBbuCp::runBbuAction(const CpContext& cp, uint8_t option) {
    struct Action {
        uint8_t option;
        uint32_t opcode;
        const char* name;
    };
    // Each row ties a parser option to its firmware command and to the name used in both result
    // messages, so a further action without data needs only a row here. The names must leave room
    // in the 40-byte text for " Succeeded." and the terminator.
    static const Action kActions[] = {
        {AdpBbuParser::Learn, kDcmdBbuStartLearn, "BBU Learn"},
        {AdpBbuParser::MfgSleep, kDcmdBbuMfgSleep, "BBU MFG Sleep"},
        {AdpBbuParser::MfgSeal, kDcmdBbuMfgSeal, "BBU MFG SEAL"},
    };
    for (const Action& a : kActions) {
        if (a.option != option) continue;
        // These commands carry no data, hence the null buffer.
        const uint32_t status = sendBbuDcmd(cp, a.opcode, nullptr);
        char text[40];
        if (status != 0) {
            logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed,
                            a.opcode, status);
            vxFormatF(text, sizeof text, "%s Failed", a.name);
            printMessage(msg::kAdapterText, cp.adapterNumber, text);
            return kFailed;
        }
        vxFormatF(text, sizeof text, "%s Succeeded.", a.name);
        printMessage(msg::kAdapterText, cp.adapterNumber, text);
        return 0;
    }
    // An option outside the table sends nothing and prints nothing.
    return kFailed;
}

// ---- Learn schedule ----

bool AdpBbuCp::nextLearnTime(uint32_t controllerSeconds, uint8_t weekday, uint8_t hour, uint32_t* next) {
    // The controller's count is turned into host time so that localtime_r can give its weekday and
    // hour. The weekday argument must follow tm_wday, 0 for Sunday to 6 for Saturday, as the two
    // are compared directly.
    const time_t base = localEpoch(0);
    const time_t now = base + static_cast<time_t>(controllerSeconds);
    tm n{};
    localtime_r(&now, &n);
    const uint32_t today = static_cast<uint32_t>(n.tm_wday);
    const uint32_t nowHour = static_cast<uint32_t>(n.tm_hour);
    uint32_t days = 0;
    // Days until the wanted weekday, wrapping over the week's end: from Friday (5) to Monday (1)
    // is 7 - 5 + 1 = 3. It stays 0 when the weekday is today, and the hour then decides.
    if (today > weekday) days = kDaysPerWeek - today + weekday;
    else if (today < weekday) days = weekday - today;
    // The time already spent in the current hour is taken off in each branch, so that the result
    // falls exactly on the full hour.
    const uint32_t intoHour = static_cast<uint32_t>(n.tm_min * 60 + n.tm_sec);
    uint32_t ahead = 0;
    if (days > 0) {
        // Whole days in between, plus the rest of today and the hours of the target day. From
        // Friday 22:15:00 to Monday 03:00, days is 3: 172800 + (24 - 22 + 3) * 3600 - 900 = 189900
        // seconds.
        ahead =
            (days > 1 ? (days - 1) * kSecondsPerDay : 0) + (24 - nowHour + hour) * kSecondsPerHour - intoHour;
    } else if (nowHour < hour) {
        // Later today: from 10:20:00 to 14:00 is 4 * 3600 - 1200 = 13200 seconds.
        ahead = (hour - nowHour) * kSecondsPerHour - intoHour;
    } else if (nowHour > hour || n.tm_min > 0) {
        // The hour has passed or is under way, so the learn moves to next week: at 14:05:00 for
        // hour 14 this gives 518400 + 86400 - 300 = 604500 seconds, a week less five minutes.
        ahead = kSixDays + (24 - nowHour + hour) * kSecondsPerHour - intoHour;
    } else {
        // Reached only in the first minute of the wanted hour, with next left unset; scheduleLearn
        // then returns kFailed without writing the properties.
        return false;
    }
    time_t t = static_cast<time_t>(static_cast<uint32_t>(static_cast<uint32_t>(now) + ahead));
    tm at{};
    localtime_r(&t, &at);
    // A target in summer is stored with the shift added, and learnTimeLocal takes it out again
    // when showing the time. The two must change together, or the printed hour would differ from
    // the one asked for.
    if (at.tm_isdst > 0) t += dstOffset();
    *next = static_cast<uint32_t>(t - base);
    return true;
}

uint32_t AdpBbuCp::scheduleLearn(const CpContext& cp, const AdpBbuPo& record) {
    using namespace bbu;
    const int adapter = cp.adapterNumber;
    uint8_t properties[kPropertiesSize];
    if (readBlock(cp, kDcmdBbuGetProperties, properties, sizeof properties, "Get BBU Properties Failed.") !=
        0)
        return kFailed;
    // Checked before any option is looked at, so without this support even the schedule display
    // ends here.
    if (!cp.adapter->getRealTimeSchedulingSupported()) {
        printMessage(msg::kBbuNoRealTimeScheduling, adapter);
        return 1;
    }
    uint8_t design[kDesignSize];
    if (readBlock(cp, kDcmdBbuGetDesignInfo, design, sizeof design, "Get BBU Design Info Failed.") != 0)
        return kFailed;
    uint8_t type = 0;
    getBatteryType(cp, &type);
    const uint8_t option = record.getScheduleOption();
    // Showing the schedule stays allowed for this combination, because it changes nothing.
    if (design[kTransparentLearn] != 0 && type == kTypePeltaK && option != AdpBbuParser::ScheduleInfo) {
        printMessage(msg::kAdapterText, adapter,
                     "Can not set bbu Schedule Learn for PeltaK Battery with Transparent Learn.");
        return kFailed;
    }
    // Holds the start of the result message. Disabling puts its prefix here, while starting leaves
    // it empty.
    char text[kTextSize] = {};
    switch (option) {
        case AdpBbuParser::ScheduleDisable:
            // Only the mode changes; the stored next learn time goes back to the controller as it
            // was read.
            properties[kAutoLearnMode] = kAutoLearnOff;
            vxFormatF(text, sizeof text, "Disable:");
            break;
        // Returns straight away, so showing the schedule never reaches the write below.
        case AdpBbuParser::ScheduleInfo: printLearnSchedule(properties, design[kTransparentLearn]); return 0;
        case AdpBbuParser::ScheduleStart: {
            // The start time is reckoned from the controller's own clock rather than the host's,
            // as the learn time is counted on the same scale.
            uint8_t clock[4] = {};
            const uint32_t status = sendBbuDcmd(cp, kDcmdCtrlGetClockSeconds, clock);
            if (status != 0) {
                reportFailure(cp, kDcmdCtrlGetClockSeconds, status, "Get FW Time Failed.");
                return status;
            }
            uint32_t next = 0;
            if (!nextLearnTime(getLe32(clock), record.getScheduleDay(), record.getScheduleHour(), &next))
                return kFailed;
            // The time and the mode go out in one block, so automatic learning is not switched on
            // with the old time still in place.
            putLe32(properties + kNextLearnTime, next);
            properties[kAutoLearnMode] = kAutoLearnOn;
            break;
        }
        default: return kFailed;
    }
    // The outcome text is appended from here: at offset 8 after "Disable:", or at 0 when starting.
    const size_t used = std::strlen(text);
    const uint32_t status = sendBbuDcmd(cp, kDcmdBbuSetProperties, properties);
    if (status != 0) {
        vxFormatF(text + used, sizeof text - used, " %s", "Battery Learn Scheduling Operation Failed.");
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpcodeFailed,
                        kDcmdBbuSetProperties, status);
        printMessage(msg::kAdapterText, adapter, text);
        return status;
    }
    vxFormatF(text + used, sizeof text - used, " %s", "Battery Learn Scheduling Operation Successful.");
    printMessage(msg::kAdapterText, adapter, text);
    if (option == AdpBbuParser::ScheduleStart) {
        // The properties are read again so that the printed schedule is what the controller now
        // holds, not what was sent. If this read fails the command returns kFailed, although the
        // new schedule has already been accepted.
        if (readBlock(cp, kDcmdBbuGetProperties, properties, sizeof properties,
                      "Get BBU Properties Failed.") != 0)
            return kFailed;
        printLearnSchedule(properties, design[kTransparentLearn]);
    }
    return 0;
}

void AdpBbuCp::printLearnSchedule(const uint8_t* properties, uint8_t transparentLearn) {
    using namespace bbu;
    char text[kTextSize];
    // Each piece is appended at the running offset. The room left is an unsigned difference, so
    // the offset must never pass the buffer's size; longer or additional lines have to fit within
    // kTextSize.
    size_t at = vxFormatF(text, sizeof text, "%s\n\n", "Battery Learn Scheduling Information:");
    const uint8_t mode = properties[kAutoLearnMode];
    at += vxFormatF(text + at, sizeof text - at, "%s %s\n",
                    "Auto Learn Mode: ", learnModeText(mode, transparentLearn));
    if (mode == kAutoLearnOn) {
        const tm t = learnTimeLocal(getLe32(properties + kNextLearnTime));
        at += vxFormatF(text + at, sizeof text - at, "%s %s, %s %d, %d at %.2d:%.2d:%.2d \n",
                        "Schedule Time:", AdpBbuParser::kWeekdays[t.tm_wday % 7], kMonths[t.tm_mon % 12],
                        t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    } else {
        at += vxFormatF(text + at, sizeof text - at, "%s %s\n", "Schedule Time:", "None");
    }
    // Whole weeks only, kept to the low 8 bits: a period of 2592000 seconds, 30 days, shows as 4
    // weeks.
    vxFormatF(text + at, sizeof text - at, "%s %d Weeks\n",
              "Interval :", static_cast<int>((getLe32(properties + kLearnPeriod) / kSecondsPerWeek) & 0xFF));
    printMessage(msg::kLiteral, text);
}
