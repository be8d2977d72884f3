/*
 * Parses KEY=value lines and either stores their values in a manufacturing defaults block or
 * counts where they differ from records already read. next splits and normalises one line in the
 * object's own buffer, a lookup in the constant tables finds the key's row, and that row's target,
 * position and accept rule steer apply or differs. applyFile stops at the first refused value,
 * while compareFile goes on until reading ends. Both must ask readFailed after the loop, because
 * next returns false for the end of the file and for a failure alike.
 */
#include "CpMgmt/CmdPro/AdapterSettings/MfgSettingsFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "CpMgmt/CpTextUtils.h"
#include "CpMgmt/OemManager.h"
#include "core/ByteOrder.h"
#include "core/FileIO.h"
#include "raid/CbxListFormats.h"

namespace {

namespace mfg = cbxmfgdefaults;
namespace pci = cbxmfgpcidata;
namespace oem = cbxoeminfo;

using Key = MfgSettingsFile::Key;
using T = MfgSettingsFile::Target;
using A = MfgSettingsFile::Accept;

// Row for a setting held in one byte of the defaults block. The cast narrows the offset to the 8
// bits of Key::at, which is enough for a 72-byte block.
constexpr Key byteKey(const char* name, uint32_t at, A accept, uint32_t low, uint32_t high,
                      const char* label) {
    return {name, T::MfgByte, static_cast<uint8_t>(at), accept, low, high, false, label};
}
constexpr Key anyByte(const char* name, uint32_t at, const char* label) {
    return byteKey(name, at, A::Any, 0, 0, label);
}
constexpr Key rangeByte(const char* name, uint32_t at, uint32_t high, const char* label) {
    return byteKey(name, at, A::Range, 0, high, label);
}
// Here the position is a bit number in the extended flags word, not a byte offset, and the range 0
// to 1 makes any other number a refusal.
constexpr Key flagKey(const char* name, uint8_t bit, bool extended, const char* label) {
    return {name, T::MfgFlag, bit, A::Range, 0, 1, extended, label};
}

// The settings file's keys, in the order they are looked up.
constexpr Key kSettingsKeys[] = {
    {"SASADDRESS", T::MfgSasAddress, mfg::kSasAddress, A::Any, 0, 0, false, nullptr},
    anyByte("PHYPOLARITY", mfg::kPhyPolarity, "phyPolarity\n"),
    {"OEM", T::OemName, 0, A::Any, 0, 0, false, "OEM\n"},
    rangeByte("BACKGROUNDRATE", mfg::kBackgroundRate, 100, "backGroundRate\n"),
    byteKey("STRIPESIZE", mfg::kStripSizeExponent, A::StripSize, 0, 0, "stripeSize\n"),
    rangeByte("FLUSHTIME", mfg::kFlushTime, 255, "flushTime\n"),
    rangeByte("WRITEBACK", mfg::kWritePolicy, 2, "writeBack\n"),
    rangeByte("READAHEAD", mfg::kReadPolicy, 2, "readAhead\n"),
    rangeByte("CACHEWHENBBUBAD", mfg::kCacheWhenBbuBad, 1, "cacheWhenBbuBad\n"),
    anyByte("CACHEDIO", mfg::kCachedIo, "cachedIo\n"),
    rangeByte("SMARTMODE", mfg::kSmartMode, 2, "smartMode\n"),
    // Stored as written, not inverted: files for these controllers give the
    // byte's own value under this name.
    rangeByte("ALARMDISABLE", mfg::kAlarmEnable, 1, "alarmDisable\n"),
    rangeByte("COERCION", mfg::kCoercionMode, 2, "coercion\n"),
    byteKey("ZCRCONFIG", mfg::kZcrConfig, A::ZcrConfig, 0, 0, "zcrConfig\n"),
    rangeByte("DIRTYLEDSHOWSDRIVEACTIVITY", mfg::kDirtyLedShowsDriveActivity, 1,
              "dirtyLedShowsDriveActivity\n"),
    byteKey("BIOSCONTINUEONERROR", mfg::kBiosContinueOnError, A::BiosContinueOnError, 0, 0,
            "biosContinueOnError\n"),
    rangeByte("SPINDOWNMODE", mfg::kSpinDownMode, 3, "spindownMode\n"),
    anyByte("ALLOWEDDEVICETYPES", mfg::kAllowedDeviceTypes, "allowedDeviceTypes\n"),
    anyByte("ALLOWMIXINENCLOSURE", mfg::kAllowMixInEnclosure, "allowMixInEnclosure\n"),
    anyByte("ALLOWMIXINLD", mfg::kAllowHddSasSataMixInVd, "allowMixInLD\n"),
    anyByte("ALLOWSSDMIXINLD", mfg::kAllowSsdSasSataMixInVd, "allowSSDMixInLD\n"),
    anyByte("ALLOWMIXSSDHDDINLD", mfg::kAllowHddSsdMixInVd, "allowMixSSDHDDInLD\n"),
    anyByte("ALLOWSATAINCLUSTER", mfg::kAllowSataInCluster, "allowSataInCluster\n"),
    anyByte("MAXCHAINEDENCLOSURES", mfg::kMaxChainedEnclosures, "maxChainedEnclosures\n"),
    rangeByte("DISABLESETUPA", mfg::kDisableSetupA, 1, "disableSetupA\n"),
    rangeByte("ENABLEGRIDSETUP", mfg::kEnableGridsetup, 1, "enableGridsetup\n"),
    anyByte("PHYPOLARITYSPLIT", mfg::kPhyPolaritySplit, "phyPolaritySplit\n"),
    rangeByte("DIRECTPDMAPPING", mfg::kDirectPdMapping, 1, "directPdMapping\n"),
    anyByte("BIOSENUMERATELDS", mfg::kBiosEnumerateVds, "biosEnumerateLds\n"),
    anyByte("RESTOREHOTSPAREONINSERTION", mfg::kRestoreHotSpareOnInsertion, "restoreHotSpareOnInsertion\n"),
    rangeByte("EXPOSEENCLOSUREDEVICES", mfg::kExposeEnclDevices, 1, "exposeEnclosureDevices\n"),
    rangeByte("MAINTAINPDFAILHISTORY", mfg::kMaintainPdFailHistory, 1, "maintainPdFailHistory\n"),
    rangeByte("DISABLEPUNCTURING", mfg::kDisablePuncturing, 1, "disablePuncturing\n"),
    rangeByte("ZEROBASEDENCLENUMERATION", mfg::kZeroBasedEnclEnumeration, 1, "zeroBasedEnclEnumeration\n"),
    rangeByte("DISABLEBOOTCLI", mfg::kDisablePrebootCli, 1, "disableBootCLI\n"),
    rangeByte("QUADPORTCONNECTORMAP", mfg::kQuadPortConnectorMap, 255, "quadPortConnectorMap\n"),
    rangeByte("DRIVEACTIVITYLED", mfg::kLedShowDriveActivity, 1, "driveActivityLed\n"),
    rangeByte("DISABLEAUTODETECTBACKPLANE", mfg::kAutoDetectBackplane, 3, "disableAutoDetectBackplane\n"),
    rangeByte("USEFDEONLY", mfg::kUseFdeOnly, 3, "useFdeOnly\n"),
    rangeByte("ENABLELEDHEADERS", mfg::kEnableLedHeader, 1, "enableLedHeaders\n"),
    rangeByte("DELAYPOST", mfg::kDelayDuringPost, 7, "delayPOST\n"),
    {"SUBVENDORID", T::PciWord, pci::kSubVendorId, A::Any, 0, 0, false, "subVendorId\n"},
    {"SUBDEVICEID", T::PciWord, pci::kSubDeviceId, A::Any, 0, 0, false, "subDeviceId\n"},
    rangeByte("ENABLECRASHDUMP", mfg::kEnableCrashDump, 1, "enableCrashDump\n"),
    rangeByte("DISABLEONLINECTRLRESET", mfg::kDisableOnlineCtrlReset, 1, "disableOnlineCtrlReset\n"),
    rangeByte("ENABLELDBBM", mfg::kEnableLdBbm, 1, "enableLDBBM\n"),
    rangeByte("ALLOWUNCERTIFIEDHDDS", mfg::kUncertifiedHddPolicy, 1, "allowUnCertifiedHDDs\n"),
    {"SUBOEM", T::Nothing, 0, A::Any, 0, 0, false, nullptr},
    rangeByte("TREATR1EASR10", mfg::kTreatR1eAsR10, 1, "treatR1EAsR10\n"),
    rangeByte("MAXLDSPERARRAY", mfg::kMaxLdsPerArray, 1, "maxLdsPerArray\n"),
    flagKey("SSDSMARTERENABLED", 15, false, "SSDSMARTerEnabled\n"),
    flagKey("SMARTERENABLED", 14, false, "SMARTerEnabled\n"),
    rangeByte("FAILPDONSMARTER", mfg::kFailPdOnSmarter, 1, "failPdOnSMARTer\n"),
    rangeByte("NONREVERTIBLESPARES", mfg::kNonRevertibleSpares, 1, "nonRevertibleSpares\n"),
    rangeByte("ENABLEJBOD", mfg::kEnableJbod, 1, "EnableJBOD\n"),
    rangeByte("DISABLEPOWERSAVINGS", mfg::kPowerSavingOptions, 255, "disablePowerSavings\n"),
    {"SPINDOWNTIME", T::MfgWord, mfg::kDefaultSpinDownTime, A::SpinDownTime, 30, 65535, false,
     "spinDownTime\n"},
    anyByte("SNAPVDSPACE", mfg::kSnapVdSpace, "snapVDSpace\n"),
    anyByte("AUTOSNAPVDSPACE", mfg::kAutoSnapVdSpace, "autoSnapVDSpace\n"),
    anyByte("VIEWSPACE", mfg::kViewSpace, "viewSpace\n"),
    anyByte("DETECTCMETIMER", mfg::kCmeDetectTime, "detectCMETimer\n"),
    flagKey("TTYLOGINFLASH", 0, true, "ttyLogInFlash\n"),
    flagKey("AUTOENHANCEDIMPORT", 1, true, "autoEnhancedImport\n"),
    {"BREAKMIRRORRAIDSUPPORT", T::MfgBreakMirror, 2, A::Any, 0, 0, true, "breakMirrorRAIDSupport\n"},
    flagKey("DISABLEJOINMIRROR", 4, true, "disableJoinMirror\n"),
    flagKey("ENABLEPI", 5, true, "enablePI\n"),
    flagKey("PREVENTPIIMPORT", 6, true, "preventPIImport\n"),
    flagKey("ENABLESHIELDSTATE", 7, true, "enableShieldState\n"),
    flagKey("ENABLEDRIVEWCEFORREBUILD", 8, true, "enableDriveWCEforRebuild\n"),
    flagKey("ENABLEEMERGENCYSPARE", 9, true, "enableEmergencySpare\n"),
    flagKey("USEGLOBALSPARESFOREMERGENCY", 10, true, "useGlobalSparesForEmergency\n"),
    flagKey("USEUNCONFGOODFOREMERGENCY", 11, true, "useUnconfGoodForEmergency\n"),
    flagKey("BLOCKSSDWRITECACHECHANGE", 12, true, "blockSSDWriteCacheChange\n"),
    flagKey("DISABLEHII", 13, true, "disableHII\n"),
};

constexpr Key pciKey(const char* name, uint32_t at, const char* label) {
    return {name, T::PciWord, static_cast<uint8_t>(at), A::Any, 0, 0, false, label};
}
constexpr Key oemKey(const char* name, uint32_t at, const char* label) {
    return {name, T::OemByte, static_cast<uint8_t>(at), A::Any, 0, 0, false, label};
}
// Listing a key without a label keeps it from being reported as invalid: compareFile finds the
// row, sees the null label and moves on in silence.
constexpr Key ignoredKey(const char* name) { return {name, T::Nothing, 0, A::Any, 0, 0, false, nullptr}; }

// The keys only a verification knows.
constexpr Key kVerifyOnlyKeys[] = {
    ignoredKey("CONTROLLERTYPE"),
    ignoredKey("SERIALNUMBER"),
    ignoredKey("REVISIONNUMBER"),
    ignoredKey("MFGDATE"),
    ignoredKey("REWORKDATE"),
    ignoredKey("BATTERYFRU"),
    pciKey("VENDORID", pci::kVendorId, "VendorId\n"),
    pciKey("DEVICEID", pci::kDeviceId, "DeviceId\n"),
    oemKey("CLUSTERDISABLE", oem::kClusterDisable, "clusterDisable\n"),
    oemKey("DISABLESAS", oem::kSasDisable, "disableSAS\n"),
    oemKey("MAXDISKS", oem::kMaxDisks, "maxDisks\n"),
    oemKey("ENABLERAID6", oem::kEnableRaid6, "enableRaid6\n"),
    oemKey("DISABLEWIDECACHE", oem::kDisableWideCache, "disableWideCache\n"),
    oemKey("DISABLERAID5", oem::kDisableRaid5, "disableRaid5\n"),
    oemKey("ENABLESECURITY", oem::kEnableSecurity, "EnableSecurity\n"),
    oemKey("ENABLECTIO", oem::kEnableCtio, "EnableCTIO\n"),
    oemKey("ENABLESNAPSHOT", oem::kEnableSnapshot, "EnableSnapShot\n"),
    oemKey("ENABLESSC", oem::kEnableSsc, "EnableSSC\n"),
    oemKey("ENABLEREDUCEDFEATURESET", oem::kEnableReducedFeatureSet, "EnableReducedFeatureSet\n"),
    oemKey("ENABLECACHEOFFLOAD", oem::kEnableCacheOffload, "EnableCacheOffload\n"),
    oemKey("ENABLESSCWB", oem::kEnableSscWb, "EnableSSCWB\n"),
};

constexpr uint32_t kZcrLow = 16;
constexpr uint32_t kZcrHigh = 31;
constexpr uint32_t kBiosContinueOnErrorHigh = 3;
constexpr uint32_t kBreakMirrorMask = 0x03;
constexpr uint32_t kPciWordMask = 0xFFFF;
constexpr uint32_t kHexGroupMax = 0xFF;
constexpr uint32_t kSasGroups = 8;

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The next run of characters other than '=' (several '=' in a row separate
// as one), cut off in place; null when the line has no more.
char* nextRun(char*& p) {
    while (*p == '=') ++p;
    if (*p == '\0') return nullptr;
    char* start = p;
    while (*p != '\0' && *p != '=') ++p;
    // The cursor steps past the separator only when there was one, so at the end of the line it
    // stays on the terminator and the next call returns null. For A==B=C the first call gives A
    // and the second B; next asks for just two runs, so C is dropped and a value cannot contain an
    // equals sign.
    if (*p != '\0') *p++ = '\0';
    return start;
}

void trimBoth(char* text) {
    MfgSettingsFile::trimTrailing(text);
    MfgSettingsFile::trimLeading(text);
}

// One group of a SAS address: leading blanks, an optional 0x, hexadecimal
// digits up to the first other character (none gives 0). False as soon as
// the group is above a byte, however many digits follow.
bool readHexGroup(const char* p, uint32_t* out) {
    while (*p == ' ') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    uint32_t value = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*p)) != 0; ++p) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        // Testing after each digit keeps the value at 255 or less before the next multiplication,
        // so the sum never exceeds 4095 and cannot wrap. Leading zeros do no harm: 0001 gives 1.
        if (value > kHexGroupMax) return false;
    }
    *out = value;
    return true;
}

// Checks a parsed number against the row's rule. Numbers are unsigned here, so a negative one from
// the file arrives as a very large value and fails every rule except Any: -1 is 4294967295.
bool accepted(const Key& key, uint32_t value, const MfgSettingsFile::Limits& limits) {
    switch (key.accept) {
        case A::Any: return true;
        case A::Range: return value >= key.low && value <= key.high;
        case A::StripSize:
            // The file gives the strip size as an exponent, not as a size: with limits of 3 and 7,
            // the value 5 passes and 64 is refused.
            return value >= limits.minStripSizeExponent && value <= limits.maxStripSizeExponent;
        case A::ZcrConfig: return value <= 1 || (value >= kZcrLow && value <= kZcrHigh);
        case A::BiosContinueOnError:
            return value <= 1 || (limits.biosContinueOnErrorExtended && value <= kBiosContinueOnErrorHigh);
        case A::SpinDownTime: return value == 0 || (value >= key.low && value <= key.high);
    }
    return false;
}

// A linear search that returns the first match, so a name repeated in a table would hide its later
// row. The comparison is case-sensitive and relies on next having upper-cased the key.
template <size_t N>
const Key* findIn(const Key (&keys)[N], const char* name) {
    for (const Key& key : keys)
        if (std::strcmp(key.name, name) == 0) return &key;
    return nullptr;
}

uint32_t extendedFlags(const uint8_t* block) { return getLe32(block + mfg::kExtendedFlags); }

}  // namespace

// Keeps the pointers without taking ownership: nothing in the class closes the file, so the handle
// must outlive the object and the caller closes it.
MfgSettingsFile::MfgSettingsFile(FileIO* io, FileHandle* file, Trim trim)
    : io_(io), file_(file), trim_(trim) {
    line_[0] = '\0';
}

bool MfgSettingsFile::next(char** key, char** value) {
    while (!overLimit_ && io_->gets(line_, kLineBuffer, file_) != nullptr) {
        bytesRead_ += std::strlen(line_);
        if (bytesRead_ > kFileLimit.maxBytes) {
            overLimit_ = true;
            break;
        }
        stripComment(line_);
        if (trim_ == Trim::Both) {
            trimBoth(line_);
            if (line_[0] == '\0') continue;
        }
        char* p = line_;
        char* k = nextRun(p);
        char* v = k != nullptr ? nextRun(p) : nullptr;
        if (v == nullptr) continue;
        trimTrailing(k);
        trimTrailing(v);
        if (trim_ == Trim::Both) {
            trimLeading(k);
            trimLeading(v);
        }
        // Catches what only trimming shows to be empty: in KEY= followed by a line break, the
        // break itself is the second run and trims to nothing.
        if (k[0] == '\0' || v[0] == '\0') continue;
        // The tables hold upper-case names, so StripeSize in a file finds STRIPESIZE. The value
        // keeps its case, since an OEM name is shown as written.
        for (char* c = k; *c != '\0'; ++c)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        *key = k;
        *value = v;
        return true;
    }
    return false;
}

bool MfgSettingsFile::readFailed() const { return overLimit_ || io_->isError(file_) != 0; }

// Changes the block line by line, so values accepted before a refusal or a read error stay in it
// and the caller has to discard it. A key given twice is applied twice, the later line winning,
// except that a later SPINDOWNTIME of 0 keeps the earlier time. A file with no usable lines ends
// as Applied with the block untouched.
MfgSettingsFile::Result MfgSettingsFile::applyFile(FileIO* io, FileHandle* file, const Limits& limits,
                                                   uint8_t* block, Events& events) {
    Result result;
    // With trailing trimming only, a key that starts with a blank keeps it, matches no row and
    // ends up in the invalidKey event below.
    MfgSettingsFile lines(io, file, Trim::Trailing);
    char* key = nullptr;
    char* value = nullptr;
    while (lines.next(&key, &value)) {
        const Key* found = findSettingsKey(key);
        if (found == nullptr || !available(*found, limits.validLength)) {
            events.invalidKey(key);
            continue;
        }
        if (!apply(*found, value, limits, block, events)) {
            result.outcome = Outcome::ValueRefused;
            // Copied into a string because key points into the buffer of lines, which is gone once
            // the function returns.
            result.key = key;
            return result;
        }
    }
    if (lines.readFailed()) result.outcome = Outcome::ReadFailed;
    return result;
}

uint32_t MfgSettingsFile::compareFile(FileIO* io, FileHandle* file, uint32_t validLength,
                                      const uint8_t* mfgBlock, const uint8_t* pciData, const uint8_t* oemInfo,
                                      Events& events, Outcome* outcome) {
    uint32_t differences = 0;
    MfgSettingsFile lines(io, file, Trim::Both);
    char* key = nullptr;
    char* value = nullptr;
    while (lines.next(&key, &value)) {
        const Key* found = findVerifyKey(key);
        if (found == nullptr || !available(*found, validLength)) {
            events.invalidKey(key);
            continue;
        }
        if (found->label == nullptr || !differs(*found, value, mfgBlock, pciData, oemInfo)) continue;
        events.difference(found->label);
        ++differences;
    }
    if (outcome != nullptr) *outcome = lines.readFailed() ? Outcome::ReadFailed : Outcome::Applied;
    return differences;
}

const MfgSettingsFile::Key* MfgSettingsFile::findSettingsKey(const char* key) {
    return findIn(kSettingsKeys, key);
}

const MfgSettingsFile::Key* MfgSettingsFile::findVerifyKey(const char* key) {
    const Key* found = findIn(kSettingsKeys, key);
    return found != nullptr ? found : findIn(kVerifyOnlyKeys, key);
}

bool MfgSettingsFile::available(const Key& key, uint32_t validLength) {
    // With a base of 64, a valid length of 0 or 64 turns away TTYLOGINFLASH, whose row is marked
    // extended, and 72 lets it in.
    const uint32_t length = validLength == 0 ? mfg::kBaseLength : validLength;
    return !key.extended || length > mfg::kBaseLength;
}

// Returns the signed result's bit pattern as unsigned: -5 becomes 4294967291, and 99999999999 is
// held at 2147483647. The callers compare without signs, so a negative number looks huge instead
// of small.
uint32_t MfgSettingsFile::readDecimal(const char* text) {
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // One past the largest magnitude: INT32_MIN's.
    constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    // Clamping at every digit bounds the product to 2147483648 * 10 + 9, far inside 64 bits,
    // however many digits follow.
    for (; *p >= '0' && *p <= '9'; ++p) magnitude = std::min(magnitude * 10 + (*p - '0'), kLimit);
    const int64_t value = negative ? -magnitude : std::min<int64_t>(magnitude, INT32_MAX);
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

// Works through a local copy, because the groups are cut in place and the text is const. For
// 50:01:02:03:04:05:06:07 the first byte is shifted by 56, the second by 48 and the last by 0,
// which gives 0x5001020304050607. Fewer groups leave the low bytes zero, and an empty text gives
// address 0 with success. On failure *out is left unwritten.
uint32_t MfgSettingsFile::readSasAddress(const char* text, uint64_t* out) {
    char work[kSasAddressChars + 1];
    std::strncpy(work, text, kSasAddressChars);
    // strncpy writes no terminator when the text has 31 characters or more, so it is set here.
    work[kSasAddressChars] = '\0';
    uint64_t address = 0;
    uint32_t index = 0;
    for (char* p = work; *p != '\0';) {
        // Colons in a row count as one separator: 50::01 gives the bytes 0x50 and 0x01 with no
        // zero group between them.
        if (*p == ':') {
            ++p;
            continue;
        }
        char* group = p;
        while (*p != '\0' && *p != ':') ++p;
        if (*p != '\0') *p++ = '\0';
        uint32_t byte = 0;
        if (!readHexGroup(group, &byte)) return 1;
        // Past the eighth group the bytes start again at the top, ORed in.
        const uint32_t shift = 8 * (kSasGroups - 1 - index % kSasGroups);
        // Widened before the shift, since shifting a 32-bit value by 56 would be undefined.
        address |= uint64_t{byte} << shift;
        ++index;
    }
    *out = address;
    return 0;
}

void MfgSettingsFile::trimTrailing(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && isBlank(text[length - 1])) text[--length] = '\0';
}

void MfgSettingsFile::trimLeading(char* text) {
    size_t start = 0;
    while (isBlank(text[start])) ++start;
    // The ranges overlap, which rules out memcpy; the extra byte carries the terminator. For text
    // that is all blanks the terminator alone moves, leaving an empty string.
    if (start > 0) std::memmove(text, text + start, std::strlen(text + start) + 1);
}

bool MfgSettingsFile::apply(const Key& key, const char* value, const Limits& limits, uint8_t* block,
                            Events& events) {
    // The first switch settles the targets whose value is not a decimal or is not stored at all;
    // the ones left go on to the shared number parsing and accept check.
    switch (key.target) {
        case T::MfgSasAddress: {
            uint64_t address = 0;
            if (readSasAddress(value, &address) != 0) return false;
            putLe64(block + key.at, address);
            return true;
        }
        case T::OemName: events.oemName(value); return true;
        case T::PciWord:
        case T::OemByte:
        case T::Nothing: return true;
        default: break;
    }
    const uint32_t number = readDecimal(value);
    if (!accepted(key, number, limits)) return false;
    switch (key.target) {
        // Range rows have been held to 255 or less, but Any rows have not: CACHEDIO=300 stores 300
        // - 256 = 44.
        case T::MfgByte: block[key.at] = static_cast<uint8_t>(number); break;
        case T::MfgWord:
            // Zero passes the accept rule but keeps the time already in the block; other values
            // fit in 16 bits because the rule ends at 65535.
            if (number != 0) putLe16(block + key.at, static_cast<uint16_t>(number));
            break;
        case T::MfgFlag: {
            // For ENABLEPI the bit is 5, so 1 sets 0x20 and 0 clears it, with the other flags
            // written back as they were.
            const uint32_t bit = 1u << key.at;
            const uint32_t flags = extendedFlags(block);
            putLe32(block + mfg::kExtendedFlags, number != 0 ? flags | bit : flags & ~bit);
            break;
        }
        case T::MfgBreakMirror: {
            // At position 2 the mask is 0x0C. The old pair is cleared first, then the two low bits
            // of the number go in: 1 gives 0x04, 3 gives 0x0C, and 5 counts as 1 because its upper
            // bits are masked off.
            const uint32_t mask = kBreakMirrorMask << key.at;
            const uint32_t flags = extendedFlags(block) & ~mask;
            putLe32(block + mfg::kExtendedFlags, flags | (number & kBreakMirrorMask) << key.at);
            break;
        }
        default: break;
    }
    return true;
}

bool MfgSettingsFile::differs(const Key& key, const char* value, const uint8_t* mfgBlock,
                              const uint8_t* pciData, const uint8_t* oemInfo) {
    switch (key.target) {
        case T::OemName: {
            OemManager names;
            // The record has one byte for the OEM id, so the id looked up from the name is cut to
            // its low byte before the comparison.
            return (names.getOemId(value) & 0xFF) != oemInfo[oem::kOemId];
        }
        case T::PciWord:
            return (static_cast<uint32_t>(parseHex(value)) & kPciWordMask) != getLe16(pciData + key.at);
        case T::MfgSasAddress:
        case T::Nothing: return false;
        default: break;
    }
    // The number is compared whole, not cut to the width of its field: 300 differs from any stored
    // byte, and a flag value other than 0 or 1 differs from any bit.
    const uint32_t number = readDecimal(value);
    switch (key.target) {
        case T::MfgByte: return number != mfgBlock[key.at];
        case T::MfgWord: return number != getLe16(mfgBlock + key.at);
        case T::MfgFlag: return number != (extendedFlags(mfgBlock) >> key.at & 1u);
        case T::MfgBreakMirror: return number != (extendedFlags(mfgBlock) >> key.at & kBreakMirrorMask);
        case T::OemByte: return number != oemInfo[key.at];
        default: return false;
    }
}
