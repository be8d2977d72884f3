/*
 * Reads an adapter's data blocks from its firmware, one command per block, and prints them as a
 * long sectioned report. The run method fills the object's buffers in sequence and decides for
 * each failed read whether it merely blanks some lines or ends the command. It then hands over to
 * printReport, which calls one printer per section. The printers send no commands: they pick
 * values out of the raw buffers at fixed offsets and turn flag bits and codes into words, largely
 * through the tables near the top. They therefore depend on run having filled the buffers and the
 * few values derived from them first.
 */
#include "CpMgmt/CmdPro/AdapterInfo/AdpAllInfoCp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/PrintableText.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/AdapterInfoMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "parsers/AdapterInfo/AdpAllInfoParser.h"

namespace {

namespace info = cbxctrlinfo;
namespace props = cbxprops;
namespace mfg = cbxmfgdefaults;

// Manufacturing data: two packed dates (day in bits 0-4, month in 5-8, a
// two-digit year in 9-15) and two texts that may fill their fields.
namespace mfgdata {
constexpr uint32_t kMfgDate = 0;  // u16
constexpr uint32_t kSerialNumber = 2;
constexpr uint32_t kSerialNumberSize = 16;
constexpr uint32_t kReworkDate = 18;  // u16
constexpr uint32_t kRevision = 20;
constexpr uint32_t kRevisionSize = 8;
// The fields lie back to back: date in bytes 0-1, serial number in 2-17, rework date in 18-19 and
// revision in 20-27. The buffer must hold at least these 28 bytes.
static_assert(kRevision + kRevisionSize <= AdpAllInfoCp::kMfgDataLength);
}  // namespace mfgdata

// Battery FRU: a text of up to eight characters, empty when it starts with 0.
constexpr uint32_t kFruSize = 8;
// printMfgData reads kFruSize bytes from the start of the buffer, so the buffer may not be
// shorter.
static_assert(kFruSize <= AdpAllInfoCp::kBatteryFruLength);

namespace ctrltime = cbxtime;
// printSettings compares the whole buffer with zeros and reads its fields at the ctrltime offsets,
// so both sides must agree on the length.
static_assert(ctrltime::kLength == AdpAllInfoCp::kControllerTimeLength);

// OEM information: the two switches the defaults section shows.
constexpr uint32_t kOemClusterDisable = 1;
constexpr uint32_t kOemSasDisable = 2;
// The switches are byte indexes, so the comparison is strict: index 2 needs a buffer of at least
// three bytes.
static_assert(kOemSasDisable < AdpAllInfoCp::kOemInfoLength);

// Firmware variables: texts name=value from here on, ended by an empty one.
constexpr uint32_t kVariablesStart = 4;
// Name of the variable that findPostDelay looks for; the match is case-sensitive.
constexpr char kPostDelayVariable[] = "delaySOD";

// The log line a run begins with.
constexpr uint8_t kLogLevelDebug = 0;

// Printed before the title and again after it, where it indents the underline on the next line.
constexpr char kIndent[] = "                ";  // 16 blanks before a section title
constexpr char kPortGap[] = "       ";

// The bit number must be below 32, since a larger shift is undefined. Bytes and 16-bit words may
// be passed too; they widen with zeros, so their missing upper bits read as clear.
bool bitOf(uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }
const char* yesNo(bool yes) { return yes ? "Yes" : "No"; }
const char* enabledDisabled(bool enabled) { return enabled ? "Enabled" : "Disabled"; }
const char* presentAbsent(bool present) { return present ? "Present" : "Absent"; }

void newLine() { printMessage(msg::kNewLine); }
void literal(const char* text) { printMessage(msg::kLiteral, text); }
// The number message takes an int. A negative POST delay, which findPostDelay returns as unsigned,
// turns negative again in this cast.
void number(uint32_t value) { printMessage(msg::kNumber, static_cast<int>(value)); }

// The title has to end its own line, because the second indent and the underline follow it
// directly.
void sectionHeader(const char* title) {
    literal(kIndent);
    literal(title);
    literal(kIndent);
    printMessage(msg::kUnderline);
}
// The same layout for a title kept in the message table. No arguments are passed, so the message
// must not expect one.
void sectionHeaderMsg(uint32_t titleId) {
    literal(kIndent);
    printMessage(titleId);
    literal(kIndent);
    printMessage(msg::kUnderline);
}

// Nothing is put between label and value, so the labels carry their own colon and padding.
void numberLine(const char* label, uint32_t value) {
    literal(label);
    number(value);
    newLine();
}
// The text must not be null; an empty one leaves the label alone on its line.
void textLine(const char* label, const char* text) {
    literal(label);
    literal(text);
    newLine();
}
void yesNoLine(const char* label, bool yes) { textLine(label, yesNo(yes)); }

// A label and the bit of a flag word that answers it.
struct BitLine {
    const char* label;
    unsigned bit;
};
// Prints one Yes/No line per entry, in the order of the table and not of the bits. The table size
// is deduced from the array, so entries can be added without touching a count.
template <size_t N>
void bitLines(const BitLine (&lines)[N], uint32_t word) {
    for (const BitLine& l : lines) yesNoLine(l.label, bitOf(word, l.bit));
}

// The first set bit of `word`, in the order of the table, names it.
struct BitName {
    unsigned bit;
    const char* name;
};
// Names a single bit even when several are set, so the order of a table is its priority. A word
// with none of the listed bits gives "UNKNOWN".
template <size_t N>
const char* firstBitName(const BitName (&names)[N], uint32_t word) {
    for (const BitName& n : names)
        if (bitOf(word, n.bit)) return n.name;
    return "UNKNOWN";
}

constexpr BitName kHostInterfaces[] = {{0, "PCIX"}, {1, "PCIE"}, {2, "iSCSI"}, {3, "SAS-3G"}};
// Bit 1 comes after bits 2 and 3 on purpose of the lookup: with bits 1 and 3 both set (0x0A) the
// result is "SATA-3G", not "SAS-3G".
constexpr BitName kDeviceInterfaces[] = {{0, "SPI"},    {2, "SATA-1-5G"}, {3, "SATA-3G"},
                                         {1, "SAS-3G"}, {4, "SAS-6G"},    {5, "SAS-12G"}};

// Image components by id, compared on the id's length.
struct ImageLine {
    const char* id;
    const char* format;
};
// Each format must hold exactly one %s and end its line, since printImages passes it the version
// and adds nothing. "APP" is compared on three characters and the other ids on four, so the fourth
// character of an "APP" image's name does not matter.
constexpr ImageLine kImageLines[] = {
    {"APP", "FW Version         : %s\n"},    {"BIOS", "BIOS Version       : %s\n"},
    {"IMGA", "Setup-A Version     : %s\n"},  {"IMGB", "Setup-B Version     : %s\n"},
    {"BTBL", "Boot Block Version : %s\n"},   {"JXQ1", "JXQ Version        : %s\n"},
    {"BCON", "Gridsetup Version    : %s\n"}, {"PCLI", "Preboot CLI Version: %s\n"},
    {"NVDT", "NVDATA Version     : %s\n"},   {"BOOT", "BOOT Version       : %s\n"},
};

// RAID levels: an entry when its bit is set, or for RAID00 when it is clear.
struct LevelEntry {
    // The bit in the RAID level word, the state it must have for the entry to count, and the text
    // then added to the list.
    unsigned bit;
    bool whenSet;
    const char* name;
};
// The order here is the order in the report. Bits 10 and 11 appear twice, so each of them adds two
// texts. Because RAID00 counts when bit 9 is clear, a level word of 0 gives "RAID00"; "NONE" needs
// bit 9 set and the other listed bits clear.
constexpr LevelEntry kLevelEntries[] = {
    {0, true, "RAID0"},
    {1, true, "RAID1"},
    {2, true, "RAID5"},
    {3, true, "RAID1E"},
    {4, true, "RAID6"},
    {9, false, "RAID00"},
    {5, true, "RAID10"},
    {6, true, "RAID50"},
    {7, true, "RAID60"},
    {10, true, "PRL 11"},
    {11, true, "PRL 11 with spanning"},
    {8, true, "SRL 3 supported"},
    {10, true, "PRL11-RLQ0 DDF layout with no span"},
    {11, true, "PRL11-RLQ0 DDF layout with span"},
};

// Bits of the drive support word, whose bits 0 and 1 stand for SAS and SATA. Although the entries
// are of type BitName, printCapabilities adds the name of each set bit instead of stopping at the
// first. The names begin with a line break, so no separator is needed.
constexpr BitName kMixingEntries[] = {
    {2, "\nMix in Enclosure Allowed"},
    {3, "\nMix of SAS/SATA of HDD type in VD Allowed"},
    {5, "\nMix of SAS/SATA of SSD type in VD Allowed"},
    {6, "\nMix of SSD/HDD in VD Allowed"},
    {4, "\nSATA in Cluster Allowed"},
};

// Bits of the first adapter operations word. A clear bit is printed as "No", so the length of this
// section does not depend on these bits.
constexpr BitLine kAdapterOperationLines[] = {
    {"Rebuild Rate                    : ", 0},        {"CC Rate                         : ", 1},
    {"BGI Rate                        : ", 2},        {"Reconstruct Rate                : ", 3},
    {"Patrol Read Rate                : ", 4},        {"Alarm Control                   : ", 5},
    {"Cluster Support                 : ", 6},        {"BBU                             : ", 7},
    {"Spanning                        : ", 8},        {"Dedicated Hot Spare             : ", 9},
    {"Revertible Hot Spares           : ", 10},       {"Foreign Config Import           : ", 11},
    {"Self Diagnostic                 : ", 12},       {"Allow Mixed Redundancy on Array : ", 13},
    {"Global Hot Spares               : ", 14},       {"Deny SCSI Passthrough           : ", 15},
    {"Deny SMP Passthrough            : ", 16},       {"Deny STP Passthrough            : ", 17},
    {"Support Security                : ", 26},       {"Snapshot Enabled                : ", 30},
    {"Support the OCE without adding drives : ", 28},
};
constexpr unsigned kPiBit = 0;  // of the second adapter operations word
// From the same word as kPiBit, and printed only when that bit is set.
constexpr BitLine kLdPiLines[] = {
    {"Support LDPI Type1                      : ", 1},
    {"Support LDPI Type2                      : ", 2},
    {"Support LDPI Type3                      : ", 3},
};
constexpr BitLine kAdapterOperation2Lines[] = {
    {"Support Shield State            : ", 5},
    {"Block SSD Write Disk Cache Change: ", 6},
};
// Printed as a "Yes" line when set; when clear there is no line at all.
constexpr unsigned kOnlineFwUpdateBit = 16;

// Bits of the VD operations word; bits 14 and 12 close the table out of numeric order, which is
// also how they print.
constexpr BitLine kVdOperationLines[] = {
    {"Read Policy          : ", 0}, {"Write Policy         : ", 1},  {"IO Policy            : ", 2},
    {"Access Policy        : ", 3}, {"Disk Cache Policy    : ", 4},  {"Reconstruction       : ", 5},
    {"Deny Locate          : ", 6}, {"Deny CC              : ", 7},  {"Allow Ctrl Encryption: ", 8},
    {"Enable LDBBM         : ", 9}, {"Support Breakmirror  : ", 14}, {"Power Savings        : ", 12},
};
// Has no line of its own. It only changes how ldPowerSaveText words policy 6.
constexpr unsigned kMaxPowerSaveNoCacheBit = 13;  // of the VD operations

// Bits of the PD operations word, which tells what the firmware supports.
constexpr BitLine kPdOperationLines[] = {
    {"Force Online                            : ", 0},  {"Force Offline                           : ", 1},
    {"Force Rebuild                           : ", 2},  {"Deny Force Failed                       : ", 3},
    {"Deny Force Good/Bad                     : ", 4},  {"Deny Missing Replace                    : ", 5},
    {"Deny Clear                              : ", 6},  {"Deny Locate                             : ", 7},
    {"Support Temperature                     : ", 11},
};
// Printed in the same section as the table above, but these are bits of the on/off properties
// word. Testing them against the PD operations would give wrong answers.
constexpr BitLine kPdPropertyLines[] = {
    {"Disable Copyback                        : ", 0}, {"Enable JBOD                             : ", 13},
    {"Enable Copyback on SMART                : ", 1}, {"Enable Copyback to SSD on SMART Error   : ", 5},
    {"Enable SSD Patrol Read                  : ", 6}, {"PR Correct Unconfigured Areas           : ", 2},
};
// Decides whether the spin-down lines, the T10 one included, appear at all.
constexpr unsigned kSpinDownSupportedBit = 8;  // of the PD operations
constexpr unsigned kT10PowerStateBit = 10;

// Bits of the on/off properties the settings show.
constexpr unsigned kFdeOnlyBit = 3;
constexpr unsigned kSpinDownUnconfiguredBit = 7;
constexpr unsigned kAutoEnhancedImportBit = 8;
constexpr unsigned kOnlineResetDisabledBit = 10;
constexpr unsigned kBootWithPreservedCacheBit = 11;
constexpr unsigned kSpinDownSparesDisabledBit = 12;
constexpr unsigned kLocateByActivityBit = 15;

// Bits of the status flags.
constexpr unsigned kKeyAssignedBit = 1;
constexpr unsigned kKeyFailedBit = 2;
constexpr unsigned kKeyNotBackedUpBit = 3;
constexpr unsigned kCachePreservedBit = 5;
constexpr unsigned kSafeModeBootBit = 10;

// Bits of the hardware present, in the order of its message's lines.
constexpr unsigned kHwBbu = 0, kHwAlarm = 1, kHwNvram = 2, kHwSerialDebugger = 3, kHwMemory = 4, kHwFlash = 5,
                   kHwTpm = 6, kHwExpander = 7, kHwRocSensor = 10, kHwControllerSensor = 11;

// The index of a text is the number of its bit in the power saving byte, so the order must not
// change.
constexpr const char* kPowerSavingTexts[] = {
    "Don't spin down unconfigured drives",
    "Don't spin down Hot spares",
    "Don't Auto spin down Configured Drives",
    "Power settings apply to all drives - individual PD/LD power settings cannot be set",
    "Max power savings option is  not allowed for LDs. Only T10 power conditions are to be used.",
    "Cached writes are not used for spun down VDs",
    "Can schedule disable power savings at controller level",
};
// These two values are tested before the single bits. Taken as bits, 0 would print nothing and 255
// would print all the texts above.
constexpr uint8_t kAllPowerSavingEnabled = 0;
constexpr uint8_t kAllPowerSavingDisabled = 255;

// Extended flags of the manufacturing defaults.
constexpr unsigned kTtyLogInFlashBit = 0;
constexpr unsigned kAutoEnhancedImportDefaultBit = 1;
// A two-bit field in bits 2 and 3 (mask 0x0C); any value but 0 in it counts as supported.
constexpr uint32_t kBreakMirrorBits = 0x3u << 2;
constexpr unsigned kJoinMirrorDisabledBit = 4;
constexpr unsigned kShieldStateBit = 7;
// Shown when the defaults hold 0 for the detection time.
constexpr uint8_t kDefaultCmeDetectSeconds = 60;

// A power of two, as a whole number; 0 past what 64 bits hold.
uint64_t powerOfTwo(unsigned exponent) { return exponent < 64 ? uint64_t{1} << exponent : 0; }

// The strip size of a firmware exponent: 512 bytes for 0, else 2^(n-1) KB.
std::string stripSizeText(uint8_t exponent) {
    // Zero must be dealt with first: exponent - 1u would wrap to a huge number and powerOfTwo
    // would return 0.
    if (exponent == 0) return "512Bytes";
    char text[32] = {};
    // The size is handed over in KB, so an exponent of 7 passes 64.
    formatSize(powerOfTwo(exponent - 1u), text);
    return text;
}

// Used for the current settings and the manufacturing defaults alike. Code 0 and codes above 3
// share the combined text.
const char* backplaneText(uint8_t code) {
    switch (code) {
        case 1: return "i2c SEP";
        case 2: return "SGPIO";
        case 3: return "None";
        default: return "SGPIO/i2c SEP";
    }
}

// An unknown code gives an empty text, so its line ends after the label.
const char* biosErrorHandlingText(uint8_t code) {
    switch (code) {
        case 0: return "Stop On Errors";
        case 1: return "Pause on Errors";
        case 2: return "Ignore Errors";
        case 3: return "Safe Mode on Errors";
        default: return "";
    }
}

// Codes 1 and 5 read the same, and codes not listed, such as 0, 3 and 4, fall back to the
// controller's choice. The flag matters for code 6 alone: with it the text says "Maximum without
// caching", without it just "Maximum".
const char* ldPowerSaveText(uint8_t policy, bool maxWithoutCache) {
    switch (policy) {
        case 1:
        case 5: return "Automatic";
        case 2: return "Maximum with caching";
        case 6: return maxWithoutCache ? "Maximum without caching" : "Maximum";
        case 255: return "None";
        default: return "Controller Defined";
    }
}

// Hands the message month, day and two-digit year, in that order. 0x1A6F splits into month 3, day
// 15 and year 13. An unset date of 0 goes out as three zeros.
void printDate(uint32_t id, uint16_t packed) {
    printMessage(id, static_cast<int>((packed >> 5) & 0x0F), static_cast<int>(packed & 0x1F),
                 static_cast<int>(packed >> 9));
}

}  // namespace

// Zeroes the buffers so that a block that was never read prints as zeros and empty texts instead
// of stray memory. The sizeof expressions rely on the members being arrays; as pointers they would
// clear only a few bytes.
AdpAllInfoCp::AdpAllInfoCp() {
    std::memset(info, 0, sizeof info);
    std::memset(mfgDefaults, 0, sizeof mfgDefaults);
    std::memset(controllerTime, 0, sizeof controllerTime);
    std::memset(mfgData, 0, sizeof mfgData);
    std::memset(batteryFru, 0, sizeof batteryFru);
    std::memset(firmwareVariables, 0, sizeof firmwareVariables);
    std::memset(bootDriveBlock, 0, sizeof bootDriveBlock);
}

// Walks the name=value texts and returns the number given for the POST delay. The result is
// kDefaultPostDelay when the variable is absent or has no '='. A present but empty value is not
// the default: it converts to 0.
uint32_t AdpAllInfoCp::findPostDelay(const uint8_t* variables, uint32_t length) {
    const auto* bytes = reinterpret_cast<const char*>(variables);
    uint32_t at = kVariablesStart;
    while (at < length && bytes[at] != '\0') {
        // The length is bounded by the rest of the buffer, so a last text without a terminator is
        // not read past the end.
        const std::string_view text(bytes + at, strnlen(bytes + at, length - at));
        // The name may stand anywhere in the text, not just at its start.
        const size_t name = text.find(kPostDelayVariable);
        if (name != std::string_view::npos) {
            size_t value = text.find('=', name + std::strlen(kPostDelayVariable));
            if (value == std::string_view::npos) return kDefaultPostDelay;
            while (value < text.size() && text[value] == '=') ++value;
            // The value ends at the next '=', if there is one: "delaySOD==12=3" gives "12". The
            // copy into a string supplies the terminator that strtoll needs and a string_view
            // lacks.
            const std::string piece(text.substr(value, text.find('=', value) - value));
            // Blanks, a sign and digits, as the runtime's conversion reads
            // them; a value beyond an int is held at the int's limit.
            long long delay = std::strtoll(piece.c_str(), nullptr, 10);
            // A value of 3000000000 becomes 2147483647 here. Without the two limits the narrowing
            // below would turn it into an unrelated number.
            if (delay > INT32_MAX) delay = INT32_MAX;
            if (delay < INT32_MIN) delay = INT32_MIN;
            // Goes through int32_t so that a negative value keeps its bit pattern and prints as
            // negative later.
            return static_cast<uint32_t>(static_cast<int32_t>(delay));
        }
        // The extra 1 steps over the terminator. After a text that runs to the end of the buffer
        // it moves past length, which ends the loop.
        at += static_cast<uint32_t>(text.size()) + 1;
    }
    return kDefaultPostDelay;
}

// Reads the blocks, prints the report and returns the command's status. A failure of the defaults,
// the boot block or the information returns that status before anything of the report is printed;
// the other reads let the report go on.
uint32_t AdpAllInfoCp::run(const CpContext& cp, AdpAllInfoParsedObject& record) {
    logCommandMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelDebug, logid::kAllInfoStarted);
    Controller* controller = cp.controller;
    const int adapter = cp.adapterNumber;
    // Sends one command that fills the buffer and returns its status, 0 for success. The
    // controller pointer is captured by value and must be valid, as it is not checked.
    auto read = [controller](uint32_t opcode, uint8_t* buffer, uint32_t length) {
        DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
        return controller->execute(&params);
    };

    // Manufacturing data: its loss only blanks its lines.
    if (read(kDcmdCtrlGetMfgData, mfgData, sizeof mfgData) != 0) {
        // The user is told, but the run carries on with a cleared block: the serial number and
        // revision come out empty and the dates as zeros.
        printMessage(msg::kOperationFailed, adapter, "AdpAll information");
        std::memset(mfgData, 0, sizeof mfgData);
    }
    // Firmware variables: a failed read leaves the list empty.
    read(kDcmdCtrlGetFirmwareVariables, firmwareVariables, sizeof firmwareVariables);
    // Has to follow the read of the variables. With an empty list it yields kDefaultPostDelay.
    postDelay = findPostDelay(firmwareVariables, sizeof firmwareVariables);
    // OEM information; without it clustering reads as disabled and SAS as
    // enabled.
    uint8_t oemInfo[kOemInfoLength] = {};
    // This command goes out with another parameter type, so the read helper above cannot be used
    // for it.
    DcmdCbxDpPrvParams oemParams(kDcmdCtrlGetOemInfo, 0, 0, 0, oemInfo, sizeof oemInfo, 0, 0);
    if (controller->execute(&oemParams) != 0) {
        oemInfo[kOemClusterDisable] = 1;
        oemInfo[kOemSasDisable] = 0;
    }
    // Both switches are copied to members because oemInfo ends with this method, while
    // printDefaultSettings needs them later.
    clusterDisable = oemInfo[kOemClusterDisable];
    sasDisable = oemInfo[kOemSasDisable];
    // Without the defaults, the boot block or the information there
    // is no report.
    uint32_t status = read(kDcmdCtrlGetMfgDefaults, mfgDefaults, sizeof mfgDefaults);
    if (status != 0) {
        // Clears whatever the failed read may have left, so the object does not keep half a block.
        std::memset(mfgDefaults, 0, sizeof mfgDefaults);
        printMessage(msg::kOperationFailed, adapter, "AdpAll information");
        return status;
    }
    uint32_t defaultsLength = mfgDefaults[mfg::kValidLength];
    // A length of 0 counts as the base length, and printDefaultSettings then leaves out the
    // extended flags.
    if (defaultsLength == 0) defaultsLength = mfg::kBaseLength;
    status = read(kDcmdCtrlGetBootDrive, bootDriveBlock, sizeof bootDriveBlock);
    // Returns the status without a message, unlike the reads before and after it.
    if (status != 0) return status;
    status = read(kDcmdCtrlGetInfo, info, sizeof info);
    if (status != 0) {
        std::memset(info, 0, sizeof info);
        printMessage(msg::kOperationFailed, adapter, "AdpAll information");
        return status;
    }
    // The command fails only when both the time and the battery
    // FRU are missing, and then with the time's status.
    const uint32_t timeStatus = read(kDcmdCtrlGetDateTime, controllerTime, sizeof controllerTime);
    // An all-zero time is what printSettings shows as "Not Set", so a failed read ends up with the
    // same text.
    if (timeStatus != 0) std::memset(controllerTime, 0, sizeof controllerTime);
    // Kept in a member because printMfgData prints "N/A" when this read failed.
    batteryFruStatus = read(kDcmdCtrlGetBatteryFru, batteryFru, sizeof batteryFru);
    // If the FRU was read, the result is 0 whatever became of the time. If it was not, the time's
    // status decides: 0 when the time was read, otherwise its error.
    const uint32_t result = batteryFruStatus == 0 ? 0 : timeStatus;

    // The header takes its adapter number from the parsed record, while the error messages above
    // use the one in the context.
    printReport(record.getAdapterNumber(), defaultsLength);
    return result;
}

// The order of the calls is the order of the sections in the report. The length is passed on to
// the defaults section, the only one that depends on it.
void AdpAllInfoCp::printReport(uint8_t adapterNumber, uint32_t defaultsLength) {
    printMessage(msg::kAdapterHeader, static_cast<int>(adapterNumber));
    printMessage(msg::kWideRule);
    printVersions();
    printMfgData();
    printImages();
    printPciInfo();
    printHwConfiguration();
    printSettings();
    printCapabilities();
    printLimitations();
    printDevicePresent();
    printAdapterOperations();
    printVdOperations();
    printPdOperations();
    printCountersAndCluster();
    printDefaultSettings(defaultsLength);
}

void AdpAllInfoCp::printVersions() {
    sectionHeaderMsg(msg::kAllInfoVersionsTitle);
    // The word info has two meanings in these methods: alone it is the member buffer, and before
    // :: it is the namespace with the offsets, since a variable is ignored there. The expression
    // is therefore buffer plus offset.
    const std::string product = printableText(info + info::kProductName, info::kProductNameSize);
    // Comes from the manufacturing data, not from the information block, so it is empty when that
    // read failed. The field size is passed because a serial number may fill its field and leave
    // no terminator.
    const std::string serial = printableText(mfgData + mfgdata::kSerialNumber, mfgdata::kSerialNumberSize);
    printMessage(msg::kAllInfoProductSerial, product.c_str(), serial.c_str());
    const std::string package = printableText(info + info::kPackageVersion, info::kPackageVersionSize);
    printMessage(msg::kAllInfoPackageBuild, package.c_str());
    newLine();
}

void AdpAllInfoCp::printMfgData() {
    sectionHeaderMsg(msg::kAllInfoMfgDataTitle);
    printDate(msg::kAllInfoMfgDate, getLe16(mfgData + mfgdata::kMfgDate));
    printDate(msg::kAllInfoReworkDate, getLe16(mfgData + mfgdata::kReworkDate));
    const std::string revision = printableText(mfgData + mfgdata::kRevision, mfgdata::kRevisionSize);
    printMessage(msg::kAllInfoRevision, revision.c_str());
    const std::string fru = printableText(batteryFru, kFruSize);
    // A failed read and an empty text look the same to the user.
    printMessage(msg::kAllInfoBatteryFru, batteryFruStatus != 0 || fru.empty() ? "N/A" : fru.c_str());
    newLine();
}

// Prints one line per known flash image, then the images still pending.
void AdpAllInfoCp::printImages() {
    sectionHeader("Image Versions in Flash:\n");
    const uint32_t images = info::imageCount(info);
    for (uint32_t i = 0; i < images; ++i) {
        const uint8_t* entry = info::imageEntry(info, i);
        for (const ImageLine& line : kImageLines) {
            // Compares just the length of the id, as the name field need not be terminated. An
            // image that matches no entry of the table is left out without a line.
            if (std::memcmp(entry + info::kImageName, line.id, std::strlen(line.id)) != 0) continue;
            // Takes all bytes from the version field to the end of the entry, so the text is not
            // limited to the version field alone.
            const std::string version =
                printableText(entry + info::kImageVersion, info::kImageEntrySize - info::kImageVersion);
            char text[128];
            // Text beyond 127 characters is cut, and the line end at the close of the format goes
            // with it.
            std::snprintf(text, sizeof text, line.format, version.c_str());
            literal(text);
            // An image gets one line at most; the first matching id wins.
            break;
        }
    }
    newLine();

    sectionHeader("Pending Images in Flash\n");
    const uint32_t pending = info::pendingImageCount(info);
    // Keeps the section from standing empty; the loop below then does nothing.
    if (pending == 0) literal("None\n");
    for (uint32_t i = 0; i < pending; ++i)
        literal(printableText(info::pendingImageEntry(info, i), info::kImageEntrySize).c_str());
    newLine();
}

void AdpAllInfoCp::printPciInfo() {
    sectionHeaderMsg(msg::kAllInfoPciTitle);
    printMessage(msg::kAllInfoPciIds, static_cast<int>(getLe16(info + info::kControllerId)),
                 static_cast<int>(getLe16(info + info::kPciVendorId)),
                 static_cast<int>(getLe16(info + info::kPciDeviceId)),
                 static_cast<int>(getLe16(info + info::kPciSubVendorId)),
                 static_cast<int>(getLe16(info + info::kPciSubDeviceId)));
    printMessage(msg::kAllInfoHostInterface, firstBitName(kHostInterfaces, info[info::kHostInterface]));
    // The revision is two characters stored side by side; a first byte of 0 means there is none,
    // and the line is left out.
    if (info[info::kChipRevision] != 0) {
        literal("ChipRevision    : ");
        printMessage(msg::kCharacter, static_cast<int>(info[info::kChipRevision]));
        printMessage(msg::kCharacter, static_cast<int>(info[info::kChipRevision + 1]));
        newLine();
        newLine();
    }
    numberLine("Link Speed \t     : ", info[info::kHostLinkSpeed]);
    numberLine("Number of Frontend Port: ", info[info::kHostPortCount]);
    // The loop runs to the count from this helper, while the line above and the column heading
    // below use the raw byte of the block. The device ports further down are handled the same way.
    const uint32_t hostPorts = info::hostPortCount(info);
    if (info[info::kHostPortCount] != 0) literal("Port  :  Address\n");
    for (uint32_t i = 0; i < hostPorts; ++i) {
        number(i);
        literal(kPortGap);
        // The address is passed as the helper returns it, without the narrowing to int used for
        // plain numbers.
        printMessage(msg::kHexAddress, info::hostPortAddress(info, i));
        newLine();
    }
    printMessage(msg::kAllInfoDeviceInterface, firstBitName(kDeviceInterfaces, info[info::kDeviceInterface]));
    numberLine("Number of Backend Port: ", info[info::kDevicePortCount]);
    const uint32_t devicePorts = info::devicePortCount(info);
    if (info[info::kDevicePortCount] != 0) literal("Port  :  Address\n");
    for (uint32_t i = 0; i < devicePorts; ++i) {
        number(i);
        literal(kPortGap);
        printMessage(msg::kHexAddress, info::devicePortAddress(info, i));
        newLine();
    }
    newLine();
}

void AdpAllInfoCp::printHwConfiguration() {
    sectionHeaderMsg(msg::kAllInfoHwConfigTitle);
    // The SAS address is taken from the manufacturing defaults; the rest of this section comes
    // from the information block.
    printMessage(msg::kAllInfoSasAddress, getLe64(mfgDefaults + mfg::kSasAddress));
    const uint32_t hw = getLe32(info + info::kHardwarePresent);
    // The arguments must keep the order of the lines in the message, not that of the bits. The
    // memory size, a number among texts, stands between flash and TPM; moving it would pair
    // formats with arguments of the wrong type.
    printMessage(msg::kAllInfoHardware, presentAbsent(bitOf(hw, kHwBbu)), presentAbsent(bitOf(hw, kHwAlarm)),
                 presentAbsent(bitOf(hw, kHwNvram)), presentAbsent(bitOf(hw, kHwSerialDebugger)),
                 presentAbsent(bitOf(hw, kHwMemory)), presentAbsent(bitOf(hw, kHwFlash)),
                 static_cast<int>(getLe16(info + info::kMemorySizeMb)), presentAbsent(bitOf(hw, kHwTpm)),
                 presentAbsent(bitOf(hw, kHwExpander)), presentAbsent(bitOf(hw, kHwRocSensor)),
                 presentAbsent(bitOf(hw, kHwControllerSensor)));
    // The version is meaningful only with an expander present, so its line depends on the same bit
    // as the "Present" text above.
    if (bitOf(hw, kHwExpander)) {
        literal("On board Expander FW version : ");
        literal(printableText(info + info::kExpanderFwVersion, info::kExpanderFwVersionSize).c_str());
        newLine();
    }
    // A temperature is printed only when its sensor is reported, so a missing sensor does not show
    // up as 0 degrees.
    if (bitOf(hw, kHwRocSensor)) {
        literal("ROC temperature : ");
        number(info[info::kRocTemperature]);
        literal(" degree Celsius");
        newLine();
    }
    if (bitOf(hw, kHwControllerSensor)) {
        literal("Controller temperature : ");
        number(info[info::kControllerTemperature]);
        literal(" degree Celcius");
        newLine();
    }
    newLine();
}

void AdpAllInfoCp::printSettings() {
    const uint8_t* p = info + info::kProperties;
    const uint32_t onOff = getLe32(p + props::kOnOffProperties);
    // Only 16 bits are read, so the status bit numbers must stay below 16.
    const uint32_t status = getLe16(info + info::kStatusFlags);
    sectionHeaderMsg(msg::kAllInfoSettingsTitle);

    // Stays in place when the controller's time is all zeros.
    char time[64] = "Not Set";
    const uint8_t never[kControllerTimeLength] = {};
    // Any byte other than 0 makes the time count as set. The numbers are not padded, so a minute
    // of 5 prints as 5 and not 05.
    if (std::memcmp(controllerTime, never, sizeof never) != 0)
        std::snprintf(time, sizeof time, "%d:%d:%d %d/%d, %d", controllerTime[ctrltime::kHour],
                      controllerTime[ctrltime::kMinute], controllerTime[ctrltime::kSecond],
                      controllerTime[ctrltime::kMonth], controllerTime[ctrltime::kDay],
                      getLe16(controllerTime + ctrltime::kYear));
    printMessage(msg::kAllInfoCurrentTime, time);

    printMessage(msg::kAllInfoRates, static_cast<int>(getLe16(p + props::kPredFailPollInterval)),
                 static_cast<int>(getLe16(p + props::kInterruptThrottleCount)),
                 static_cast<int>(getLe16(p + props::kInterruptThrottleTime)),
                 static_cast<int>(p[props::kRebuildRate]), static_cast<int>(p[props::kPatrolReadRate]),
                 static_cast<int>(p[props::kBgiRate]), static_cast<int>(p[props::kCcRate]));
    // 0 is off and 2 is 1GB; 1 and any other value read as 128MB.
    const uint8_t coercion = p[props::kCoercionMode];
    // The last two fields store a "disabled" switch, so they are compared with 0 to show the
    // feature itself: a stored 0 prints "Enabled". The cluster and alarm fields before them store
    // the opposite sense.
    printMessage(msg::kAllInfoSpinupAndModes, static_cast<int>(p[props::kReconRate]),
                 static_cast<int>(p[props::kCacheFlushInterval]),
                 static_cast<int>(p[props::kSpinupDriveCount]), static_cast<int>(p[props::kSpinupDelay]),
                 coercion == 0 ? "Disabled" : (coercion == 2 ? "1GB" : "128MB"),
                 enabledDisabled(p[props::kClusterEnable] != 0), enabledDisabled(p[props::kAlarmEnable] != 0),
                 enabledDisabled(p[props::kAutoRebuildDisabled] == 0),
                 enabledDisabled(p[props::kBatteryWarningDisabled] == 0));
    // Here, too, the last field is a "disabled" switch and is turned round, while the three before
    // it are not.
    printMessage(msg::kAllInfoEccAndSpares, static_cast<int>(p[props::kEccBucketSize]),
                 static_cast<int>(getLe16(p + props::kEccBucketLeakRate)),
                 enabledDisabled(p[props::kRestoreHotSpareOnInsertion] != 0),
                 enabledDisabled(p[props::kExposeEnclDevices] != 0),
                 enabledDisabled(p[props::kMaintainPdFailHistory] != 0),
                 enabledDisabled(p[props::kHostRequestReorderingDisabled] == 0));
    printMessage(msg::kAllInfoBackplane, backplaneText(p[props::kAutoDetectBackplane]));
    printMessage(msg::kAllInfoLoadBalance, p[props::kLoadBalanceMode] == 0 ? "Auto" : "Disabled");
    // The first answer comes from the on/off properties and the other three from the status flags;
    // the bit numbers are not interchangeable between the two words.
    printMessage(msg::kAllInfoSecurity, yesNo(bitOf(onOff, kFdeOnlyBit)),
                 yesNo(bitOf(status, kKeyAssignedBit)), yesNo(bitOf(status, kKeyFailedBit)),
                 yesNo(bitOf(status, kKeyNotBackedUpBit)));
    // Combines two sources: the policy set in the properties and a capability bit of the VD
    // operations, which selects the wording for policy 6.
    textLine("Default LD PowerSave Policy      : ",
             ldPowerSaveText(p[props::kDefaultLdPowerSavePolicy],
                             bitOf(getLe32(info + info::kVdOperations), kMaxPowerSaveNoCacheBit)));
    numberLine("Maximum number of direct attached drives to spin up in 1 min : ",
               info[info::kMaxDirectAttachedSpinupPerMinute]);
    yesNoLine("Auto Enhanced Import             : ", bitOf(onOff, kAutoEnhancedImportBit));
    printMessage(msg::kAllInfoCachePreserved, yesNo(bitOf(status, kCachePreservedBit)));
    printMessage(msg::kAllInfoBootWithPreservedCache, yesNo(bitOf(onOff, kBootWithPreservedCacheBit)));
    printMessage(msg::kAllInfoOnlineResetDisabled, yesNo(bitOf(onOff, kOnlineResetDisabledBit)));
    printMessage(msg::kAllInfoLocateByActivity, yesNo(bitOf(onOff, kLocateByActivityBit)));
    literal("POST delay\t\t\t : ");
    // The value found in the firmware variables, or its default. It is separate from the "Delay
    // during POST" of the manufacturing defaults.
    number(postDelay);
    literal("seconds");
    newLine();
    textLine("BIOS Error Handling          \t : ",
             biosErrorHandlingText(bootDriveBlock[cbxbootdrive::kBiosErrorMode]));
    textLine("Current Boot Mode \t\t  :", bitOf(status, kSafeModeBootBit) ? "Safe Mode" : "Normal");
}

// Prints the capabilities and, at its end, the short status section with the ECC bucket count.
void AdpAllInfoCp::printCapabilities() {
    sectionHeaderMsg(msg::kAllInfoCapabilitiesTitle);
    const uint32_t levels = getLe32(info + info::kRaidLevels);
    std::string levelText;
    for (const LevelEntry& e : kLevelEntries) {
        // Skips an entry whose bit is not in the wanted state. Bits 0, 1 and 9 (0x203) give
        // "RAID0, RAID1"; without bit 9 (0x003) the list becomes "RAID0, RAID1, RAID00".
        if (bitOf(levels, e.bit) != e.whenSet) continue;
        if (!levelText.empty()) levelText += ", ";
        levelText += e.name;
    }
    if (levelText.empty()) levelText = "NONE";
    const uint32_t drives = getLe32(info + info::kDriveSupport);
    std::string driveText;
    if (bitOf(drives, 0)) driveText = "SAS";
    // The comma is added only after "SAS": both bits give "SAS, SATA", bit 1 alone gives "SATA".
    if (bitOf(drives, 1)) driveText += driveText.empty() ? "SATA" : ", SATA";
    if (driveText.empty()) driveText = "NONE";
    printMessage(msg::kAllInfoLevelsAndDrives, levelText.c_str(), driveText.c_str());

    std::string mixing;
    for (const BitName& m : kMixingEntries)
        if (bitOf(drives, m.bit)) mixing += m.name;
    // Like the two lists above, an empty one is spelled out instead of leaving a blank line.
    if (mixing.empty()) mixing = "NONE";
    literal("Allowed Mixing:\n");
    literal(mixing.c_str());
    newLine();
    newLine();

    sectionHeaderMsg(msg::kAllInfoStatusTitle);
    printMessage(msg::kAllInfoEccBucketCount, static_cast<int>(getLe16(info + info::kEccBucketCount)));
}

void AdpAllInfoCp::printLimitations() {
    sectionHeader("Limitations\n");
    numberLine("Max Arms Per VD          : ", info[info::kMaxArms]);
    numberLine("Max Spans Per VD         : ", info[info::kMaxSpans]);
    numberLine("Max Arrays               : ", info[info::kMaxArrays]);
    // This limit, like the arms, spans and arrays before it, is a single byte and so cannot exceed
    // 255; the limits read with getLe16 are two bytes wide.
    numberLine("Max Number of VDs        : ", info[info::kMaxLds]);
    numberLine("Max Parallel Commands    : ", getLe16(info + info::kMaxParallelCommands));
    numberLine("Max SGE Count            : ", getLe16(info + info::kMaxSgeCount));
    literal("Max Data Transfer Size   : ");
    // Printed as the firmware gives it, in sectors and without conversion to bytes.
    number(getLe32(info + info::kMaxDataTransferSize));
    literal("sectors ");
    newLine();
    numberLine("Max Strips PerIO         : ", getLe16(info + info::kMaxStripsPerIo));
    numberLine("Max LD per array         : ", info[info::kMaxLdsPerArray]);
    // The temporary string lives until the whole call has ended, so its c_str pointer stays valid
    // while the line is printed.
    textLine("Min Strip Size           : ", stripSizeText(info[info::kMinStripSizeExponent]).c_str());
    textLine("Max Strip Size           : ", stripSizeText(info[info::kMaxStripSizeExponent]).c_str());
    const uint16_t maxCache = getLe16(info + info::kMaxSscdSizeGb);
    const uint16_t currentCache = getLe16(info + info::kCurrentSscdSizeGb);
    literal("Max Configurable Quickstack Size: ");
    number(maxCache);
    literal("GB");
    newLine();
    literal("Current Size of Quickstack      : ");
    // The current size is held at the maximum: 600 with a maximum of 512 prints 512.
    number(currentCache < maxCache ? currentCache : maxCache);
    literal("GB");
    newLine();
    literal("Current Size of FW Cache       : ");
    number(getLe16(info + info::kFwCacheSizeMb));
    literal("MB");
    newLine();
    newLine();
}

void AdpAllInfoCp::printDevicePresent() {
    sectionHeader("Device Present\n");
    numberLine("Virtual Drives    : ", getLe16(info + info::kVdPresentCount));
    numberLine("  Degraded        : ", getLe16(info + info::kVdDegradedCount));
    numberLine("  Offline         : ", getLe16(info + info::kVdOfflineCount));
    numberLine("Physical Devices  : ", getLe16(info + info::kPdPresentCount));
    numberLine("  Disks           : ", getLe16(info + info::kPdDiskCount));
    numberLine("  Critical Disks  : ", getLe16(info + info::kPdCriticalCount));
    numberLine("  Failed Disks    : ", getLe16(info + info::kPdFailedCount));
    newLine();
}

void AdpAllInfoCp::printAdapterOperations() {
    sectionHeader("Supported Adapter Operations\n");
    bitLines(kAdapterOperationLines, getLe32(info + info::kAdapterOperations));
    const uint32_t ops2 = getLe32(info + info::kAdapterOperations2);
    yesNoLine("Support PI                      : ", bitOf(ops2, kPiBit));
    // With PI support clear, the three type lines are left out and not answered with "No".
    if (bitOf(ops2, kPiBit)) bitLines(kLdPiLines, ops2);
    bitLines(kAdapterOperation2Lines, ops2);
    if (bitOf(ops2, kOnlineFwUpdateBit)) textLine("Support Online FW Update\t: ", "Yes");
    newLine();
}

void AdpAllInfoCp::printVdOperations() {
    sectionHeader("Supported VD Operations\n");
    bitLines(kVdOperationLines, getLe32(info + info::kVdOperations));
    newLine();
}

// Draws on two words: the operations the firmware supports and the on/off properties now in force.
// The supported spin-down bit of the first decides whether the matching settings of the second are
// shown.
void AdpAllInfoCp::printPdOperations() {
    const uint32_t pdOps = getLe32(info + info::kPdOperations);
    const uint8_t* p = info + info::kProperties;
    const uint32_t onOff = getLe32(p + props::kOnOffProperties);
    sectionHeader("Supported PD Operations\n");
    bitLines(kPdOperationLines, pdOps);
    bitLines(kPdPropertyLines, onOff);
    if (bitOf(pdOps, kSpinDownSupportedBit)) {
        yesNoLine("Enable Spin Down of UnConfigured Drives : ", bitOf(onOff, kSpinDownUnconfiguredBit));
        yesNoLine("Disable Spin Down of hot spares         : ", bitOf(onOff, kSpinDownSparesDisabledBit));
        // A 16-bit field of the properties block, not a flag.
        numberLine("Spin Down time                          : ", getLe16(p + props::kSpinDownTime));
        yesNoLine("T10 Power State                         : ", bitOf(pdOps, kT10PowerStateBit));
    }
}

void AdpAllInfoCp::printCountersAndCluster() {
    sectionHeader("Error Counters\n");
    numberLine("Memory Correctable Errors   : ", getLe16(info + info::kMemoryCorrectableErrors));
    numberLine("Memory Uncorrectable Errors : ", getLe16(info + info::kMemoryUncorrectableErrors));
    newLine();
    sectionHeader("Cluster Information\n");
    // Whole bytes and not bits: any value but 0 means yes.
    yesNoLine("Cluster Permitted     : ", info[info::kClusterPermitted] != 0);
    yesNoLine("Cluster Active        : ", info[info::kClusterActive] != 0);
    newLine();
}

// Prints the manufacturing defaults field by field. Most fields are one-byte codes, and what an
// unlisted code turns into differs from field to field, so the fallbacks below are not
// interchangeable. The length tells whether the block carries the extended flags.
void AdpAllInfoCp::printDefaultSettings(uint32_t defaultsLength) {
    const uint8_t* d = mfgDefaults;
    // Takes an offset into the defaults; any value but 0 counts as yes.
    auto yes = [d](uint32_t offset) { return d[offset] != 0; };
    sectionHeader("Default Settings\n");
    numberLine("Phy Polarity                     : ", d[mfg::kPhyPolarity]);
    numberLine("Phy PolaritySplit                : ", d[mfg::kPhyPolaritySplit]);
    numberLine("Background Rate                  : ", d[mfg::kBackgroundRate]);
    literal("Strip Size                       : ");
    // The same encoding as in stripSizeText, with 0 again handled before 1 is subtracted.
    if (d[mfg::kStripSizeExponent] == 0) {
        literal("512Bytes");
    } else {
        char strip[32];
        // Stays in kB whatever the size: an exponent of 8 gives 128kB and 11 gives 1024kB.
        std::snprintf(strip, sizeof strip, "%llukB",
                      static_cast<unsigned long long>(powerOfTwo(d[mfg::kStripSizeExponent] - 1u)));
        literal(strip);
    }
    newLine();
    literal("Flush Time                       : ");
    number(d[mfg::kFlushTime]);
    literal("seconds\n");
    const uint8_t write = d[mfg::kWritePolicy];
    // 2 is adaptive, and any other value but 0 counts as write-back. The read policy below is
    // decoded in the same way.
    textLine("Write Policy                     : ", write == 2 ? "Adaptive" : (write != 0 ? "WB" : "WT"));
    const uint8_t read = d[mfg::kReadPolicy];
    textLine("Read Policy                      : ", read == 2 ? "Adaptive" : (read != 0 ? "RA" : "None"));
    textLine("Cache When BBU Bad               : ", enabledDisabled(yes(mfg::kCacheWhenBbuBad)));
    yesNoLine("Cached IO                        : ", yes(mfg::kCachedIo));
    const uint8_t smart = d[mfg::kSmartMode];
    // 0 is "Mode 6" and 2 is "Mode 2"; 1 and anything above 2 read as "Disabled".
    textLine("SMART Mode                       : ",
             smart == 2 ? "Mode 2" : (smart != 0 ? "Disabled" : "Mode 6"));
    // The field stores whether the alarm is enabled, so it is turned round to answer the label.
    yesNoLine("Alarm Disable                    : ", !yes(mfg::kAlarmEnable));
    const uint8_t coercion = d[mfg::kCoercionMode];
    // The codes are those of the current settings, but 0 is worded "None" here and "Disabled"
    // there.
    textLine("Coercion Mode                    : ",
             coercion == 2 ? "1GB" : (coercion != 0 ? "128MB" : "None"));
    const uint8_t zcr = d[mfg::kZcrConfig];
    // The comparison takes in everything from 2 upwards; only 0 is "Unknown".
    textLine("ZCR Config                       : ", zcr >= 2 ? "IDSEL" : (zcr == 1 ? "RADIOS" : "Unknown"));
    yesNoLine("Dirty LED Shows Drive Activity   : ", yes(mfg::kDirtyLedShowsDriveActivity));
    numberLine("BIOS Continue on Error           : ", d[mfg::kBiosContinueOnError]);
    // Stays in place for 0 and for codes above 3.
    const char* spinDown = "None";
    switch (d[mfg::kSpinDownMode]) {
        case 1: spinDown = "Internal Only"; break;
        case 2: spinDown = "External Only"; break;
        case 3: spinDown = "Internal & External"; break;
        default: break;
    }
    textLine("Spin Down Mode                   : ", spinDown);
    const uint8_t types = d[mfg::kAllowedDeviceTypes];
    // 0 allows both kinds and 2 means SATA; any other value reads as SAS only.
    textLine("Allowed Device Type              : ",
             types == 2 ? "SATA Only" : (types != 0 ? "SAS Only" : "SAS/SATA Mix"));
    yesNoLine("Allow Mix in Enclosure           : ", yes(mfg::kAllowMixInEnclosure));
    yesNoLine("Allow HDD SAS/SATA Mix in VD     : ", yes(mfg::kAllowHddSasSataMixInVd));
    yesNoLine("Allow SSD SAS/SATA Mix in VD     : ", yes(mfg::kAllowSsdSasSataMixInVd));
    yesNoLine("Allow HDD/SSD Mix in VD          : ", yes(mfg::kAllowHddSsdMixInVd));
    yesNoLine("Allow SATA in Cluster            : ", yes(mfg::kAllowSataInCluster));
    numberLine("Max Chained Enclosures           : ", d[mfg::kMaxChainedEnclosures]);
    yesNoLine("Disable Setup-A                   : ", yes(mfg::kDisableSetupA));
    yesNoLine("Enable Gridsetup                  : ", yes(mfg::kEnableGridsetup));
    yesNoLine("Direct PD Mapping                : ", yes(mfg::kDirectPdMapping));
    yesNoLine("BIOS Enumerate VDs               : ", yes(mfg::kBiosEnumerateVds));
    yesNoLine("Restore Hot Spare on Insertion   : ", yes(mfg::kRestoreHotSpareOnInsertion));
    yesNoLine("Expose Enclosure Devices         : ", yes(mfg::kExposeEnclDevices));
    yesNoLine("Maintain PD Fail History         : ", yes(mfg::kMaintainPdFailHistory));
    yesNoLine("Disable Puncturing               : ", yes(mfg::kDisablePuncturing));
    yesNoLine("Zero Based Enclosure Enumeration : ", yes(mfg::kZeroBasedEnclEnumeration));
    // The field stores the switch that disables the CLI, while the label asks whether it is
    // enabled, hence the negation.
    yesNoLine("PreBoot CLI Enabled              : ", !yes(mfg::kDisablePrebootCli));
    yesNoLine("LED Show Drive Activity          : ", yes(mfg::kLedShowDriveActivity));
    // This line and the next come from the OEM information read in run, not from the defaults
    // block. If that read failed they show "Yes" for the cluster and "No" for SAS.
    yesNoLine("Cluster Disable                  : ", clusterDisable != 0);
    yesNoLine("SAS Disable                      : ", sasDisable != 0);
    textLine("Auto Detect BackPlane Enable     : ", backplaneText(d[mfg::kAutoDetectBackplane]));
    yesNoLine("Use FDE Only                     : ", yes(mfg::kUseFdeOnly));
    yesNoLine("Enable Led Header                : ", yes(mfg::kEnableLedHeader));
    numberLine("Delay during POST                : ", d[mfg::kDelayDuringPost]);
    yesNoLine("EnableCrashDump                  : ", yes(mfg::kEnableCrashDump));
    yesNoLine("Disable Online Controller Reset  : ", yes(mfg::kDisableOnlineCtrlReset));
    yesNoLine("EnableLDBBM                      : ", yes(mfg::kEnableLdBbm));
    // Codes above 2 are shown as undefined instead of being taken for one of the known policies.
    const char* uncertified = "Not Defined";
    switch (d[mfg::kUncertifiedHddPolicy]) {
        case 0: uncertified = "Block"; break;
        case 1: uncertified = "Allow"; break;
        case 2: uncertified = "Warn & allow"; break;
        default: break;
    }
    textLine("Un-Certified Hard Disk Drives    : ", uncertified);
    yesNoLine("Treat Single span R1E as R10     : ", yes(mfg::kTreatR1eAsR10));
    const uint8_t perArray = d[mfg::kMaxLdsPerArray];
    // The byte is a code and not the limit itself: 0 stands for 16 and 1 for 64.
    textLine("Max LD per array                 : ",
             perArray == 0 ? "16" : (perArray == 1 ? "64" : "Not Defined"));

    // Has no line end, so the first text printed below completes this line.
    literal("Power Saving option              : ");
    const uint8_t saving = d[mfg::kPowerSavingOptions];
    if (saving == kAllPowerSavingEnabled) {
        textLine("", "All power saving options are enabled");
    } else if (saving == kAllPowerSavingDisabled) {
        textLine("", "All power saving options are disabled");
    } else {
        // Prints one text per set bit. A value of 5 has bits 0 and 2 set and so names the
        // unconfigured drives and the configured drives, the second on a line without a label.
        for (unsigned bit = 0; bit < std::size(kPowerSavingTexts); ++bit)
            if (bitOf(saving, bit)) textLine("", kPowerSavingTexts[bit]);
    }
    numberLine("Default spin down time in minutes: ", getLe16(d + mfg::kDefaultSpinDownTime));
    yesNoLine("Enable JBOD                      : ", yes(mfg::kEnableJbod));
    // A block of just the base length carries no extended flags. The lines are then left out, so
    // that missing data does not read as "No".
    if (defaultsLength > mfg::kBaseLength) {
        const uint32_t flags = getLe32(d + mfg::kExtendedFlags);
        yesNoLine("TTY Log In Flash                 : ", bitOf(flags, kTtyLogInFlashBit));
        yesNoLine("Auto Enhanced Import             : ", bitOf(flags, kAutoEnhancedImportDefaultBit));
        // Tests the two-bit field as a whole, so either bit is enough.
        yesNoLine("BreakMirror RAID Support         : ", (flags & kBreakMirrorBits) != 0);
        yesNoLine("Disable Join Mirror              : ", bitOf(flags, kJoinMirrorDisabledBit));
        yesNoLine("Enable Shield State              : ", bitOf(flags, kShieldStateBit));
    }
    char cme[16];
    const uint8_t cmeSeconds = d[mfg::kCmeDetectTime];
    // A stored 0 means no value was given and prints "60s"; a stored 90 prints "90s".
    std::snprintf(cme, sizeof cme, "%ds", cmeSeconds == 0 ? kDefaultCmeDetectSeconds : cmeSeconds);
    textLine("Time taken to detect CME         : ", cme);
}
