/*
 * Shows or changes one adapter property per command. run reads the controller information into a
 * member buffer, refuses properties whose capability bit is clear, and then goes to runGet or
 * runSet. Both look the property up in a table first and use a switch for those that need more
 * than one plain call. A change runs between loadProperties and commitProperties, and the success
 * line is printed after the commit from the description that the change left in the shared Run
 * record. The flag atOnce tells run that the reason for a failure is already on the screen.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpPropertyCp.h"

#include <cstring>

#include "CpMgmt/CpController.h"
#include "CpMgmt/WriteBackReadiness.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxFormat.h"
#include "core/VxMessage.h"
#include "core/messages/AdpPropertyMessages.h"
#include "ctrl/CbxOpcodeTable.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/AdapterSettings/AdpPropertyParser.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"

namespace {

namespace info = cbxctrlinfo;

constexpr uint8_t kLogLevel = 3;

// Capability bits of the controller information.
constexpr unsigned kLdPowerSaveBit = 12;      // of the VD operations
// Tells whether maximum power saving without caching is a level of its own. When the bit is clear,
// setPowerSavePolicy refuses that level and sends its code for the plain maximum.
constexpr unsigned kMaxNoCacheBit = 13;       // of the VD operations
constexpr unsigned kEmergencySpareBit = 8;    // of the second adapter operations word
constexpr unsigned kPerfTuningBit = 13;       // of the second adapter operations word
constexpr unsigned kSsdPatrolReadBit = 14;    // of the second adapter operations word
constexpr unsigned kWindowSchedulingBit = 6;  // of the manufacturing power-saving options
// This value has bit 6 set as well, so testing the scheduling bit alone would take it for a
// controller that allows scheduling. setPowerSaveWindow therefore compares with it first.
constexpr uint8_t kPowerSavingAllDisabled = 255;

// Power-save policies.
constexpr uint8_t kPolicyMaximum = 2;
constexpr uint8_t kPolicyMaximumNoCache = 6;

// The OEM whose tuning values are drive latencies rather than ordered I/Os.
constexpr uint32_t kLatencyOem = 2;
// Marks a tuning argument that the command line left out. setPerfMode compares the ordered I/Os
// and the latency with it to find out which of the two was given.
constexpr uint8_t kNotGiven = AdpPropertyParser::kNotGiven;
// Four units are 100 ms. setPerfMode divides by the step and getPerfTuningValues multiplies by it,
// so both have to use the same constant for a value to read back as it was set.
constexpr uint32_t kLatencyStep = 25;  // ms per tuning unit
constexpr uint32_t kOrderIosStep = 10;

// Both limits belong to the accepted range: 30 and 1440 minutes pass, 29 and 1441 are refused.
constexpr uint16_t kMinSpinDownMinutes = 30;
constexpr uint16_t kMaxSpinDownMinutes = 1440;

constexpr uint32_t kDescriptionSize = 256;

// Bits count from 0 at the low end. The number must stay below 32, because a longer shift of a
// 32-bit word is undefined in C++.
bool bitOf(uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }
void literal(const char* text) { printMessage(msg::kLiteral, text); }

// ---- Words for values ----

enum class Wording : uint8_t {
    Number,
    EnabledIfSet,   // nonzero "Enabled", 0 "Disabled"
    DisabledIfSet,  // nonzero "Disabled", 0 "Enabled"
    Coercion,
    Alarm,
    Backplane,
    LoadBalance,
};

// Number has no word and gives an empty string; showRow prints such rows as integers and doesn't
// come here for them. Coercion has no unknown case: 0 is "Disabled", 2 is "1GB", and any other
// value reads as "128MB".
const char* wordFor(Wording wording, uint32_t value) {
    switch (wording) {
        case Wording::EnabledIfSet: return value != 0 ? "Enabled" : "Disabled";
        case Wording::DisabledIfSet: return value != 0 ? "Disabled" : "Enabled";
        case Wording::Coercion: return value == 0 ? "Disabled" : value == 2 ? "1GB" : "128MB";
        case Wording::Alarm:
            return value == 0 ? "Disabled" : value == 1 ? "Enabled" : value == 3 ? "Missing" : "Unknown";
        case Wording::Backplane: {
            static const char* const kNames[] = {"None", "SGPIO", "i2c SEP", "SGPIO/i2c SEP"};
            // The range test has to come before the lookup, as the value from the adapter is used
            // directly as the index into four names.
            return value < 4 ? kNames[value] : "Unknown";
        }
        case Wording::LoadBalance: return value != 0 ? "Disabled" : "Auto";
        case Wording::Number: break;
    }
    return "";
}

// The same code can read differently on two controllers: 6 is "Maximum without caching" where that
// level exists and plain "Maximum" where it doesn't. This matches setPowerSavePolicy, which sends
// 6 for the maximum on the latter. A code without a name gives an empty string.
const char* powerSavePolicyWord(uint8_t policy, bool maxNoCacheSupported) {
    switch (policy) {
        case 0: return "Controller defined";
        case 1:
        case 5: return "Automatic";
        case kPolicyMaximum: return "Maximum";
        case kPolicyMaximumNoCache: return maxNoCacheSupported ? "Maximum without caching" : "Maximum";
        case 254: return "None";
        default: return "";
    }
}

// ---- Reading a value through the adapter, whatever its width ----

using Reader = uint32_t (*)(Adapter*, uint32_t*);

// Wraps a getter of any width in the one Reader signature, so that getters of 8, 16 and 32 bits
// can share a table. The getter writes into a variable of its own type, which is then widened;
// handing it the 32-bit output directly would leave the other bytes unset. On failure the output
// isn't touched.
template <class T, uint32_t (Adapter::*Get)(T*)>
uint32_t readAs(Adapter* adapter, uint32_t* out) {
    T value = 0;
    const uint32_t status = (adapter->*Get)(&value);
    if (status == 0) *out = value;
    return status;
}

// Written by hand because getDpmConfig has a second output, which isn't wanted here, and so
// doesn't fit readAs.
uint32_t readDpm(Adapter* adapter, uint32_t* out) {
    uint8_t state = 0;
    const uint32_t status = adapter->getDpmConfig(&state, nullptr);
    if (status == 0) *out = state;
    return status;
}

// A property shown as one message with the adapter number and its value.
struct GetRow {
    uint16_t property;
    Reader read;
    uint32_t message;
    Wording wording;
};

// The type given to readAs has to be the getter's own parameter type, or the row doesn't compile.
// It needn't match the setter's: the load balance mode is read as 32 bits and written as 8. For
// settings kept in the negative sense, such as copyback, a stored 1 prints as "Disabled" through
// DisabledIfSet.
const GetRow kGetRows[] = {
    {TOKEN_CACHEFLUSH, readAs<uint8_t, &Adapter::getCacheFlushInterval>, msg::kPropCacheFlushInterval,
     Wording::Number},
    {TOKEN_PREDFAILPOLLINT, readAs<uint16_t, &Adapter::getPredFailPollInterval>,
     msg::kPropPredFailPollInterval, Wording::Number},
    {TOKEN_REBUILDRATE, readAs<uint8_t, &Adapter::getRebuildRate>, msg::kPropRebuildRate, Wording::Number},
    {TOKEN_PATROLREADRATE, readAs<uint8_t, &Adapter::getPatrolReadRate>, msg::kPropPatrolReadRate,
     Wording::Number},
    {TOKEN_BGIRATE, readAs<uint8_t, &Adapter::getBgiRate>, msg::kPropBgiRate, Wording::Number},
    {TOKEN_CCRATE, readAs<uint8_t, &Adapter::getCcRate>, msg::kPropCcRate, Wording::Number},
    {TOKEN_RECONRATE, readAs<uint8_t, &Adapter::getReconRate>, msg::kPropReconRate, Wording::Number},
    {TOKEN_SPINUPDRVCNT, readAs<uint8_t, &Adapter::getSpinupDriveCount>, msg::kPropSpinupDriveCount,
     Wording::Number},
    {TOKEN_SPINUPDELAY, readAs<uint8_t, &Adapter::getSpinupDelay>, msg::kPropSpinupDelay, Wording::Number},
    {TOKEN_COERCIONMODE, readAs<uint8_t, &Adapter::getCoercionMode>, msg::kPropCoercionMode,
     Wording::Coercion},
    {TOKEN_CLUSTERENABLE, readAs<uint8_t, &Adapter::getClusterEnabled>, msg::kPropCluster,
     Wording::EnabledIfSet},
    {TOKEN_BATWARNDISABLE, readAs<uint8_t, &Adapter::getBatteryWarningDisabled>, msg::kPropBatteryWarning,
     Wording::DisabledIfSet},
    {AdpPropertyPo::kAlarm, readAs<uint8_t, &Adapter::getAlarmStatus>, msg::kPropAlarm, Wording::Alarm},
    {TOKEN_ECCBUCKETSIZE, readAs<uint8_t, &Adapter::getEccBucketSize>, msg::kPropEccBucketSize,
     Wording::Number},
    {TOKEN_ECCBUCKETLEAKRATE, readAs<uint16_t, &Adapter::getEccBucketLeakRate>, msg::kPropEccBucketLeakRate,
     Wording::Number},
    {TOKEN_ECCBUCKETCOUNT, readAs<uint16_t, &Adapter::getEccBucketCount>, msg::kPropEccBucketCount,
     Wording::Number},
    {TOKEN_ABORTCCONERROR, readAs<uint8_t, &Adapter::getAbortCcOnError>, msg::kPropAbortCcOnError,
     Wording::Number},
    {TOKEN_AUTODTBACKPLANEDISABLE, readAs<uint8_t, &Adapter::getAutoDetectBackplaneDisabled>,
     msg::kPropAutoDetectBackplane, Wording::Backplane},
    {TOKEN_CPYBKENABLE, readAs<uint32_t, &Adapter::getCopybackDisabled>, msg::kPropCopyback,
     Wording::DisabledIfSet},
    {TOKEN_ENBL_JBOD, readAs<uint32_t, &Adapter::getEnableJbod>, msg::kPropJbod, Wording::EnabledIfSet},
    {TOKEN_SMART_CPYBKENABLE, readAs<uint32_t, &Adapter::getCopybackOnSmartError>, msg::kPropCopybackOnSmart,
     Wording::EnabledIfSet},
    {TOKEN_SSD_SMART_CPYBKENABLE, readAs<uint32_t, &Adapter::getSsdCopybackOnSmartError>,
     msg::kPropSsdCopybackOnSmart, Wording::EnabledIfSet},
    {TOKEN_LOADBALANCE, readAs<uint32_t, &Adapter::getLoadBalanceMode>, msg::kPropLoadBalance,
     Wording::LoadBalance},
    {TOKEN_USEFDEONLYENCRYPT, readAs<uint32_t, &Adapter::getFdeOnlyEncryption>, msg::kPropFdeOnlyEncryption,
     Wording::EnabledIfSet},
    {TOKEN_PRCORRECTUNCFGDAREAS, readAs<uint32_t, &Adapter::getPrCorrectUnconfiguredAreas>,
     msg::kPropPrCorrectUnconfigured, Wording::EnabledIfSet},
    {AdpPropertyPo::kNcq, readAs<uint32_t, &Adapter::getNcqDisabled>, msg::kPropNcq, Wording::DisabledIfSet},
    {TOKEN_MAINT_PD_FAIL_HIST_ENBL, readAs<uint8_t, &Adapter::getMaintainPdFailHistory>,
     msg::kPropMaintainPdFailHistory, Wording::EnabledIfSet},
    {TOKEN_EXPOSE_ENCL_DEV_ENBL, readAs<uint8_t, &Adapter::getExposeEnclDevices>, msg::kPropExposeEnclDevices,
     Wording::EnabledIfSet},
    {TOKEN_SUPPORTSSDPATROLREAD, readAs<uint8_t, &Adapter::getSsdPatrolReadEnabled>, msg::kPropSsdPatrolRead,
     Wording::EnabledIfSet},
    {AdpPropertyPo::kAutoEnhancedImport, readAs<uint32_t, &Adapter::getAutoEnhancedImport>,
     msg::kPropAutoEnhancedImport, Wording::EnabledIfSet},
    {TOKEN_RSTRHOTSPAREONINSERT, readAs<uint8_t, &Adapter::getRestoreHotSpareOnInsertion>,
     msg::kPropRestoreHotSpare, Wording::EnabledIfSet},
    {TOKEN_DISABLEONLINECTRLRESET, readAs<uint8_t, &Adapter::getOnlineCtrlResetDisabled>,
     msg::kPropOnlineCtrlReset, Wording::DisabledIfSet},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, readAs<uint8_t, &Adapter::getBootWithPinnedCache>,
     msg::kPropBootWithPinnedCache, Wording::EnabledIfSet},
    {TOKEN_DEFAULT_SNAPSHOT_SPACE, readAs<uint8_t, &Adapter::getDefaultSnapshotSpace>,
     msg::kPropDefaultSnapshotSpace, Wording::Number},
    {TOKEN_DEFAULT_VIEW_SPACE, readAs<uint8_t, &Adapter::getDefaultViewSpace>, msg::kPropDefaultViewSpace,
     Wording::Number},
    {TOKEN_AUTO_SNAPSHOT_SPACE, readAs<uint8_t, &Adapter::getAutoSnapshotSpace>, msg::kPropAutoSnapshotSpace,
     Wording::Number},
    {TOKEN_USE_DISK_ACTIVITY_FOR_LOCATE, readAs<uint8_t, &Adapter::getUseDiskActivityForLocate>,
     msg::kPropDiskActivityForLocate, Wording::EnabledIfSet},
    {TOKEN_DISABLELDPSINTERVAL, readAs<uint8_t, &Adapter::getPowerSaveDisabledInterval>,
     msg::kPropPowerSaveDisabledInterval, Wording::Number},
    {TOKEN_SPINUPENCDRVCNT, readAs<uint8_t, &Adapter::getSpinupEnclDriveCount>,
     msg::kPropSpinupEnclDriveCount, Wording::Number},
    {TOKEN_SPINUPENCDELAY, readAs<uint8_t, &Adapter::getSpinupEnclDelay>, msg::kPropSpinupEnclDelay,
     Wording::Number},
    {TOKEN_PREVENTPIIMPORT, readAs<uint8_t, &Adapter::getPreventPiImport>, msg::kPropPreventPiImport,
     Wording::EnabledIfSet},
    {TOKEN_FORCESGPIO, readAs<uint8_t, &Adapter::getForceSgpio>, msg::kPropForceSgpio, Wording::EnabledIfSet},
};

// Rows shown only once the controller says it supports them: the support
// test's status is the row's result, and an unsupported one prints its own
// line instead.
struct GatedGetRow {
    uint16_t property;
    Reader supported;
    uint32_t unsupportedMessage;
    // The inner row's property is 0 in the table and isn't looked at; the search goes by the outer
    // property.
    GetRow row;
};

// Three of the rows share one support test, that of spin down, and differ in the value they read
// afterwards. setSpinDown makes the same test before a change.
const GatedGetRow kGatedGetRows[] = {
    {TOKEN_ENBLSPINDNUNCFGDRV,
     readAs<uint8_t, &Adapter::getSpinDownSupported>,
     msg::kPropSpinDownNotSupported,
     {0, readAs<uint32_t, &Adapter::getSpinDownUnconfigured>, msg::kPropSpinDownUnconfigured,
      Wording::EnabledIfSet}},
    {TOKEN_DSBLSPINDNHOTSPARE,
     readAs<uint8_t, &Adapter::getSpinDownSupported>,
     msg::kPropSpinDownNotSupported,
     {0, readAs<uint32_t, &Adapter::getSpinDownHotSpareDisabled>, msg::kPropSpinDownHotSpare,
      Wording::DisabledIfSet}},
    {TOKEN_SPINDOWNTIME,
     readAs<uint8_t, &Adapter::getSpinDownSupported>,
     msg::kPropSpinDownNotSupported,
     {0, readAs<uint16_t, &Adapter::getSpinDownTime>, msg::kPropSpinDownTime, Wording::Number}},
    {TOKEN_ENBLPI,
     readAs<uint8_t, &Adapter::getPiSupported>,
     msg::kPropPiNotSupported,
     {0, readAs<uint8_t, &Adapter::getPiEnabled>, msg::kPropPi, Wording::EnabledIfSet}},
};

// Reads first and prints after, so a failed read leaves no half-finished line; its status goes
// back to run, which prints the general failure message. A rebuild rate of 30 is passed on as the
// integer 30, while a cluster setting of 1 is passed on as the word "Enabled".
uint32_t showRow(const GetRow& row, Adapter* adapter, int adapterNumber) {
    uint32_t value = 0;
    const uint32_t status = row.read(adapter, &value);
    if (status != 0) return status;
    if (row.wording == Wording::Number) printMessage(row.message, adapterNumber, static_cast<int>(value));
    else printMessage(row.message, adapterNumber, wordFor(row.wording, value));
    return 0;
}

// ---- Changing a value through the adapter, in the width it takes ----

using Writer = uint32_t (*)(Adapter*, uint32_t);

// For setters that take a pointer. The value is copied into a local of the setter's width, and the
// address passed on is good just for the length of the call.
template <class T, uint32_t (Adapter::*Set)(T*)>
uint32_t writeThrough(Adapter* adapter, uint32_t value) {
    T narrowed = static_cast<T>(value);
    return (adapter->*Set)(&narrowed);
}

// The counterpart for setters that take the value itself. Both forms have the Writer signature, so
// a row in the table doesn't show which kind its setter is.
template <class T, uint32_t (Adapter::*Set)(T)>
uint32_t writeAs(Adapter* adapter, uint32_t value) {
    return (adapter->*Set)(static_cast<T>(value));
}

// The emergency-spare switches take any number: every nonzero one turns
// the switch on, as the success line says.
template <uint32_t (Adapter::*Set)(uint8_t*)>
uint32_t writeSwitch(Adapter* adapter, uint32_t value) {
    // Reduced to 1 by a comparison and not by a cast: a cast to 8 bits would turn 256 into 0 and
    // switch the spare off while the success line says "Enabled".
    uint8_t on = value != 0 ? 1 : 0;
    return (adapter->*Set)(&on);
}

// The table row limits the value to 2, so the signed 8-bit conversion keeps it as it is.
uint32_t writeAlarm(Adapter* adapter, uint32_t value) {
    return adapter->setAlarm(static_cast<int8_t>(value));
}
// The setter takes a second argument, passed as 0, which is why writeAs can't wrap it.
uint32_t writeDpm(Adapter* adapter, uint32_t value) {
    return adapter->setDpmConfig(static_cast<uint8_t>(value), 0);
}

// How the success line names the value.
enum class Named : uint8_t {
    Number,
    EnableIfSet,    // nonzero "Enable", 0 "Disable"
    DisableIfSet,   // nonzero "Disable", 0 "Enable"
    EnabledIfSet,   // nonzero "Enabled", 0 "Disabled"
    DisabledIfSet,  // nonzero "Disabled", 0 "Enabled"
    EnableIfOne,    // 1 "Enable", otherwise "Disable"
    AutoIfZero,     // 0 "Auto", otherwise "Disable"
    Alarm,
};

// These words belong to the success line and differ on purpose from those of wordFor: some
// descriptions read "to Enable", others "is Enabled". For the alarm, 2 is "Silenced", 1 "Enabled"
// and 0 "Disabled", the three values its row lets through. Number gives an empty string, as
// describe formats numbers itself.
const char* nameFor(Named named, uint32_t value) {
    switch (named) {
        case Named::EnableIfSet: return value != 0 ? "Enable" : "Disable";
        case Named::DisableIfSet: return value != 0 ? "Disable" : "Enable";
        case Named::EnabledIfSet: return value != 0 ? "Enabled" : "Disabled";
        case Named::DisabledIfSet: return value != 0 ? "Disabled" : "Enabled";
        case Named::EnableIfOne: return value == 1 ? "Enable" : "Disable";
        case Named::AutoIfZero: return value == 0 ? "Auto" : "Disable";
        case Named::Alarm: return value == 2 ? "Silenced" : value == 1 ? "Enabled" : "Disabled";
        case Named::Number: break;
    }
    return "";
}

// A change made by one adapter operation; `highest` the largest value the
// row takes (the words that only show a setting bring larger ones).
struct SetRow {
    uint16_t property;
    Writer write;
    const char* description;
    Named named;
    uint32_t highest;
};

// Marks a row without a limit. It is also the largest 32-bit number, so no value could exceed it.
constexpr uint32_t kAny = 0xFFFFFFFF;

// A row suits a property that needs no support test beyond those run makes up front; the others
// have a case in runSet. The description must hold exactly one conversion, of the kind the naming
// asks for: a number for Named::Number and %s for the rest, because describe passes one argument
// and chooses its type by the naming. A percent sign meant as text is doubled.
const SetRow kSetRows[] = {
    {TOKEN_ENBL_E_GHSP, writeSwitch<&Adapter::setEmergencyGhspEnabled>, "Emergency GHSP : %s",
     Named::EnabledIfSet, kAny},
    {TOKEN_ENBL_E_UG, writeSwitch<&Adapter::setEmergencyUgSpareEnabled>,
     "Emergency Unconfigured Good Spare : %s", Named::EnabledIfSet, kAny},
    {TOKEN_ENBL_E_SMARTER, writeSwitch<&Adapter::setEmergencySpareForSmarterEnabled>,
     "Emergency Spare for SMARTER : %s", Named::EnabledIfSet, kAny},
    {TOKEN_CACHEFLUSH, writeThrough<uint8_t, &Adapter::setCacheFlushInterval>, "Cache Flash Interval to %ld",
     Named::Number, kAny},
    {TOKEN_PREDFAILPOLLINT, writeThrough<uint16_t, &Adapter::setPredFailPollInterval>,
     "Predictive Fail Poll Interval to %d Seconds", Named::Number, kAny},
    {TOKEN_REBUILDRATE, writeThrough<uint8_t, &Adapter::setRebuildRate>, "rebuild rate to %d%%",
     Named::Number, kAny},
    {TOKEN_PATROLREADRATE, writeThrough<uint8_t, &Adapter::setPatrolReadRate>, "Patrol Read Rate to %d%%",
     Named::Number, kAny},
    {TOKEN_BGIRATE, writeThrough<uint8_t, &Adapter::setBgiRate>, "BGI Rate to %d%%", Named::Number, kAny},
    {TOKEN_CCRATE, writeThrough<uint8_t, &Adapter::setCcRate>, "Check consistency rate to %d%%",
     Named::Number, kAny},
    {TOKEN_RECONRATE, writeThrough<uint8_t, &Adapter::setReconRate>, "Reconstruction Rate to %d%%",
     Named::Number, kAny},
    {TOKEN_SPINUPDRVCNT, writeThrough<uint8_t, &Adapter::setSpinupDriveCount>, "Spin up Drive Count to %d",
     Named::Number, kAny},
    {TOKEN_SPINUPDELAY, writeThrough<uint8_t, &Adapter::setSpinupDelay>, "Spin up delay to %ld",
     Named::Number, kAny},
    {TOKEN_COERCIONMODE, writeThrough<uint8_t, &Adapter::setCoercionMode>, "Coercion Mode to %d",
     Named::Number, kAny},
    {TOKEN_CLUSTERENABLE, writeAs<uint8_t, &Adapter::setClusterEnabled>, "cluster to %s", Named::EnableIfSet,
     kAny},
    {TOKEN_BATWARNDISABLE, writeAs<uint8_t, &Adapter::setBatteryWarningDisabled>, "Battery Warning to %s",
     Named::DisableIfSet, kAny},
    {AdpPropertyPo::kAlarm, writeAlarm, "alarm to %s", Named::Alarm, 2},
    {TOKEN_ECCBUCKETSIZE, writeAs<uint8_t, &Adapter::setEccBucketSize>, "Ecc Bucket size to %d",
     Named::Number, kAny},
    {TOKEN_ECCBUCKETLEAKRATE, writeAs<uint16_t, &Adapter::setEccBucketLeakRate>,
     "Ecc Bucket leak rate to %dminutes", Named::Number, kAny},
    {TOKEN_ABORTCCONERROR, writeAs<uint8_t, &Adapter::setAbortCcOnError>, "Abort CC On Error to %s",
     Named::EnableIfSet, kAny},
    {TOKEN_AUTODTBACKPLANEDISABLE, writeThrough<uint8_t, &Adapter::setAutoDetectBackplaneDisabled>,
     "AutoDetect Backplane Disabled to : %d", Named::Number, kAny},
    {TOKEN_CPYBKENABLE, writeThrough<uint32_t, &Adapter::setCopybackDisabled>, "CopyBack to %s",
     Named::DisableIfSet, kAny},
    {TOKEN_ENBL_JBOD, writeThrough<uint32_t, &Adapter::setEnableJbod>, "JBOD to %s", Named::EnableIfSet,
     kAny},
    {TOKEN_SMART_CPYBKENABLE, writeThrough<uint32_t, &Adapter::setCopybackOnSmartError>,
     "Copyback on SMART error is %s", Named::EnableIfSet, kAny},
    {TOKEN_SSD_SMART_CPYBKENABLE, writeThrough<uint32_t, &Adapter::setSsdCopybackOnSmartError>,
     "Copyback on SMART error for SSD device is %s", Named::EnableIfSet, kAny},
    {TOKEN_LOADBALANCE, writeThrough<uint8_t, &Adapter::setLoadBalanceMode>, "Load Balance Mode to %s",
     Named::AutoIfZero, kAny},
    {TOKEN_USEFDEONLYENCRYPT, writeThrough<uint32_t, &Adapter::setFdeOnlyEncryption>,
     "Use FDE Only Encryption to %s", Named::EnableIfSet, kAny},
    {TOKEN_PRCORRECTUNCFGDAREAS, writeThrough<uint32_t, &Adapter::setPrCorrectUnconfiguredAreas>,
     "PR Correct Unconfigured Areas to %s", Named::EnableIfSet, kAny},
    {AdpPropertyPo::kNcq, writeAs<uint32_t, &Adapter::setNcqDisabled>, "NCQ to %s", Named::DisabledIfSet, 1},
    {TOKEN_MAINT_PD_FAIL_HIST_ENBL, writeThrough<uint8_t, &Adapter::setMaintainPdFailHistory>,
     "Maintain PD Fail History is %s", Named::EnableIfSet, kAny},
    {TOKEN_EXPOSE_ENCL_DEV_ENBL, writeThrough<uint8_t, &Adapter::setExposeEnclDevices>,
     "Expose Enclosure Devices to %s", Named::EnableIfSet, kAny},
    {AdpPropertyPo::kAutoEnhancedImport, writeAs<uint32_t, &Adapter::setAutoEnhancedImport>,
     "Auto Enhanced Import to %s", Named::EnableIfOne, 1},
    {TOKEN_RSTRHOTSPAREONINSERT, writeAs<uint8_t, &Adapter::setRestoreHotSpareOnInsertion>,
     "Restore Hot Spare on Insertion is %s", Named::EnabledIfSet, kAny},
    {TOKEN_DISABLEONLINECTRLRESET, writeAs<uint8_t, &Adapter::setOnlineCtrlResetDisabled>,
     "Online Controller Reset %s", Named::DisabledIfSet, kAny},
    {TOKEN_ALLOWBOOTWITHPINNEDCACHE, writeAs<uint8_t, &Adapter::setBootWithPinnedCache>,
     "Boot with Pinned Cache %s", Named::EnabledIfSet, kAny},
    {TOKEN_DEFAULT_SNAPSHOT_SPACE, writeAs<uint8_t, &Adapter::setDefaultSnapshotSpace>,
     "Default Snapshot Space to %d Percent", Named::Number, kAny},
    {TOKEN_DEFAULT_VIEW_SPACE, writeAs<uint8_t, &Adapter::setDefaultViewSpace>,
     "Default View Space to %d Percent", Named::Number, kAny},
    {TOKEN_AUTO_SNAPSHOT_SPACE, writeAs<uint8_t, &Adapter::setAutoSnapshotSpace>,
     "Auto Snapshot Space to %d Percent", Named::Number, kAny},
    {TOKEN_DPMENABLE, writeDpm, "DPM is %s", Named::EnabledIfSet, kAny},
    {TOKEN_USE_DISK_ACTIVITY_FOR_LOCATE, writeAs<uint8_t, &Adapter::setUseDiskActivityForLocate>,
     "Use Disk Activity For Locate to %s", Named::EnabledIfSet, kAny},
    {TOKEN_SPINUPENCDRVCNT, writeAs<uint8_t, &Adapter::setSpinupEnclDriveCount>,
     "Spin up enclosure drive count to %d", Named::Number, kAny},
    {TOKEN_SPINUPENCDELAY, writeAs<uint8_t, &Adapter::setSpinupEnclDelay>, "Spin up enclosure delay to %d",
     Named::Number, kAny},
    {TOKEN_PREVENTPIIMPORT, writeThrough<uint8_t, &Adapter::setPreventPiImport>, "Prevent PI Import to %s",
     Named::EnableIfSet, kAny},
    {TOKEN_FORCESGPIO, writeThrough<uint8_t, &Adapter::setForceSgpio>, "ForceSGPIO to %s", Named::EnableIfSet,
     kAny},
};

// Builds the text that run puts into the success line. A rebuild rate of 30 gives "rebuild rate to
// 30%", and a cluster value of 1 gives "cluster to Enable". The text is copied into the returned
// string, so it outlives the local buffer.
std::string describe(const char* format, Named named, uint32_t value) {
    char text[kDescriptionSize] = {};
    if (named == Named::Number) vxFormatF(text, sizeof text, format, static_cast<long>(value));
    else vxFormatF(text, sizeof text, format, nameFor(named, value));
    return text;
}

// Works on any table whose rows have a property field; the array's length is deduced from the
// argument. The first match wins, so a second row for the same property would have no effect. The
// pointer returned leads into the constant table, and nullptr sends the caller on to its other
// cases.
template <class Row, size_t N>
const Row* findRow(const Row (&rows)[N], uint16_t property) {
    for (const Row& row : rows)
        if (row.property == property) return &row;
    return nullptr;
}

}  // namespace

// The transfer length is looked up by opcode and not taken from the caller, so the buffer has to
// be at least as long as the opcode table says. Without a controller nothing is sent and the
// result is kFailed.
uint32_t AdpPropertyCp::sendDcmd(uint32_t opcode, void* buffer, CpController* cpController) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, CbxOpcodeTable::dcmd().dataLength(opcode, 0), 0, 0);
    return controller->execute(&params);
}

bool AdpPropertyCp::infoBit(uint32_t offset, unsigned bit) const {
    // Here info is the member buffer, while info:: elsewhere in these methods is the namespace
    // alias, since a name before :: is looked up among namespaces and types. The word is read as
    // little-endian whatever the host, so bit 12 is bit 4 of the byte at offset + 1.
    return bitOf(getLe32(info + offset), bit);
}

uint32_t AdpPropertyCp::run(const CpContext& cp, AdpPropertyPo& parsed) {
    CpController* cpController = cp.cpController;
    const int adapterNumber = cp.adapterNumber;
    const AdpPropertyPo* record = &parsed;
    Adapter* adapter = cp.adapter;
    // Has to come before the Run record below, whose initialiser fills the buffer. With the old
    // content cleared, a capability that the read doesn't deliver tests as unsupported.
    std::memset(info, 0, sizeof info);
    // The status of the information read is kept in the record and doesn't end the command,
    // because many properties don't need that data. Some branches of runGet return it as their
    // result.
    Run run{
        cpController, record, adapter, adapterNumber, 0, sendDcmd(kDcmdCtrlGetInfo, info, cpController), {}};
    // Needed by the performance tuning alone: it decides whether the second tuning value is a
    // drive latency or a number of ordered I/Os.
    adapter->getOemId(&run.oemId);

    const uint16_t property = record->getProperty();
    // These tests stand before the split into get and set, so they hold for both. A refusal ends
    // the command here with its own line, without the general failure message.
    switch (property) {
        case TOKEN_DEFAULTLDPSPOLICY:
        case TOKEN_DISABLELDPS:
        case TOKEN_SPINUPENCDRVCNT:
        case TOKEN_SPINUPENCDELAY:
        case TOKEN_DISABLELDPSINTERVAL:
        case TOKEN_DISABLELDPSTIME:
            if (!infoBit(info::kVdOperations, kLdPowerSaveBit)) {
                literal("Adapter does not support Power savings on logical drives.\n");
                return kFailed;
            }
            break;
        case TOKEN_ENBL_E_GHSP:
        case TOKEN_ENBL_E_UG:
        case TOKEN_ENBL_E_SMARTER:
            if (!infoBit(info::kAdapterOperations2, kEmergencySpareBit)) {
                literal("Adapter does not support Emergency Spare.\n");
                return kFailed;
            }
            break;
        default: break;
    }

    // Stays false unless a callee has printed a complete explanation of its own; run then leaves
    // out the general failure line. A new early exit that prints its own reason has to set it, or
    // the user sees both lines.
    bool atOnce = false;
    if (record->getCommandId() == TOKEN_GET_ADPPROPERTY) {
        const uint32_t result = runGet(run, atOnce);
        if (result != 0 && !atOnce) printMessage(msg::kPropGetFailed, adapterNumber);
        return result;
    }

    // The order matters: the properties are loaded, one of them is changed, and the set is
    // committed. A setter belongs between the two calls, and a failed load ends the command before
    // any change is tried.
    const uint32_t loaded = adapter->loadProperties();
    if (loaded != 0) return loaded;
    const uint32_t result = runSet(run, atOnce);
    // Leaves before the commit. In runSet the flag is set together with kFailed, so no successful
    // change is dropped here.
    if (atOnce) return result;
    if (result != 0) {
        printMessage(msg::kPropSetFailed, adapterNumber);
        return result;
    }
    // The setter's success isn't the end of it: a commit that fails gives the same message as a
    // failed change, and kFailed in place of the commit's own status.
    if (adapter->commitProperties() != 0) {
        printMessage(msg::kPropSetFailed, adapterNumber);
        return kFailed;
    }
    // This property has already been answered with "Not Supported" and has left no description, so
    // a success line would have nothing to name.
    if (property != TOKEN_DSBL_CACHEBYPASS)
        printMessage(msg::kPropSetSuccess, adapterNumber, run.description.c_str());
    return 0;
}

// Tries the plain table, then the table with support tests, then the cases that need something
// special. A property must stand in one of the three places to be shown; otherwise it is an
// invalid option.
uint32_t AdpPropertyCp::runGet(Run& run, bool& atOnce) {
    const uint16_t property = run.record->getProperty();
    if (const GetRow* row = findRow(kGetRows, property)) return showRow(*row, run.adapter, run.adapterNumber);
    if (const GatedGetRow* gated = findRow(kGatedGetRows, property)) {
        uint32_t supported = 0;
        const uint32_t status = gated->supported(run.adapter, &supported);
        if (status != 0) return status;
        // For a query, lack of support is an answer and not a failure, so the result is 0. The
        // same lack makes runSet return kFailed.
        if (supported == 0) {
            printMessage(gated->unsupportedMessage, run.adapterNumber);
            return 0;
        }
        return showRow(gated->row, run.adapter, run.adapterNumber);
    }
    switch (property) {
        case TOKEN_DSBL_CACHEBYPASS: literal("Not Supported\n"); return run.result;
        case TOKEN_WBSUPPORT:
            // A result of 0 means that write-back is possible. Any other value chooses the other
            // message, and the query itself still succeeds.
            printMessage(checkWriteBackPossible(run.cpController) == 0 ? msg::kWriteBackPossible
                                                                       : msg::kWriteBackNotPossible,
                         run.adapterNumber);
            return 0;
        case TOKEN_DPMENABLE: {
            uint32_t on = 0;
            const uint32_t status = readDpm(run.adapter, &on);
            // The word comes before the adapter number here, the reverse of what showRow passes,
            // so this property can't be a table row.
            if (status == 0)
                printMessage(msg::kPropDpm, wordFor(Wording::EnabledIfSet, on), run.adapterNumber);
            return status;
        }
        case TOKEN_DEFAULTLDPSPOLICY: {
            uint8_t policy = 0;
            const uint32_t status = run.adapter->getDefaultLdPowerSavePolicy(&policy);
            if (status != 0) return status;
            // Starts at 0, so the level without caching counts as missing unless the adapter
            // reports it. The answer changes the wording of policy 6 and doesn't decide the
            // result.
            uint8_t maxNoCache = 0;
            run.adapter->getPowerSaveMaxNoCacheSupported(&maxNoCache);
            printMessage(msg::kPropPowerSavePolicy, run.adapterNumber,
                         powerSavePolicyWord(policy, maxNoCache != 0));
            return 0;
        }
        case TOKEN_DISABLELDPSTIME: {
            uint16_t start = 0;
            const uint32_t status = run.adapter->getPowerSaveDisabledTime(&start);
            // The time is one number of minutes, split for display into hours and minutes: 1410
            // prints as 23 and 30.
            if (status == 0)
                printMessage(msg::kPropPowerSaveDisabledTime, run.adapterNumber, start / 60, start % 60);
            return status;
        }
        case TOKEN_PERFMODE: {
            if (!infoBit(info::kAdapterOperations2, kPerfTuningBit)) {
                literal("Fw Not Support Perf Tuning\n");
                atOnce = true;
                return kFailed;
            }
            uint8_t mode = 0;
            const uint32_t status = run.adapter->getPerfMode(&mode);
            if (status != 0) return status;
            // Two modes have a text. Any other number prints nothing and isn't treated as an
            // error.
            if (mode == 0) literal("Perf Tuned Mode : Best IOPS\n");
            else if (mode == 1) literal("Perf Tuned Mode : Least Latency\n");
            return run.result;
        }
        case TOKEN_PERFMODEVALUES:
            if (!infoBit(info::kAdapterOperations2, kPerfTuningBit)) {
                literal("Fw Not Support Perf Tuning\n");
                atOnce = true;
                return kFailed;
            }
            return getPerfTuningValues(run);
        case TOKEN_ENBL_E_GHSP:
        case TOKEN_ENBL_E_UG:
        case TOKEN_ENBL_E_SMARTER: return getEmergencySpares(run);
        default: printMessage(msg::kInvalidOption); return kFailed;
    }
}

// Answers the three emergency-spare properties in two forms: SMARTER has a line of its own, while
// the other two share one line that names both kinds of spare, whichever of them was asked for.
uint32_t AdpPropertyCp::getEmergencySpares(Run& run) {
    uint8_t supported = 0;
    // The adapter is asked again although run has tested the capability bit. If it reports no
    // support, nothing is printed and the result is that of the controller-information read.
    if (run.adapter->getEmergencySpareSupported(&supported) != 0 || supported == 0) return run.result;
    if (run.record->getProperty() == TOKEN_ENBL_E_SMARTER) {
        uint8_t on = 0;
        const uint32_t status = run.adapter->getEmergencySpareForSmarterEnabled(&on);
        if (status != 0) return status;
        char text[kDescriptionSize] = {};
        vxFormatF(text, sizeof text, "%s %s",
                  "Emergency Spare For SMARTer:", wordFor(Wording::EnabledIfSet, on));
        literal(text);
        printMessage(msg::kNewLine);
        return 0;
    }
    uint8_t global = 0;
    uint8_t unconfigured = 0;
    const uint32_t status = run.adapter->getEmergencyGhspEnabled(&global);
    const uint32_t second = run.adapter->getEmergencyUgSpareEnabled(&unconfigured);
    // No line is printed when both reads have failed; one that worked is enough to go on to the
    // text below.
    if (status != 0 && second != 0) return status;
    if (global != 0 && unconfigured != 0) literal("Emergency Spare : Unconfigured Good & Global HotSpare");
    else if (global != 0) literal("Emergency Spare : Global HotSpare");
    else if (unconfigured != 0) literal("Emergency Spare : Unconfigured Good");
    else literal("Emergency Spare : None");
    return status;
}

uint32_t AdpPropertyCp::getPerfTuningValues(Run& run) {
    const bool latencies = run.oemId == kLatencyOem;
    uint32_t status = 0;
    // Goes through tuning modes 0 and 1 and prints one line for each that can be read.
    for (uint8_t mode = 0; mode < 2; ++mode) {
        uint8_t flush = 255;
        uint8_t second = 255;
        status = run.adapter->getPerfModeTuning(mode, &flush, &second);
        // A mode that can't be read is left out without ending the loop.
        if (status != 0) continue;
        char line[kDescriptionSize] = {};
        // The second value is kept in units, and the OEM decides their meaning. A stored 4 prints
        // as 100 ms of latency for the latency OEM and as 40 ordered I/Os for the others.
        vxFormatF(line, sizeof line, "Perf Tuned Mode : %d, %s = %d, %s = %d\n", static_cast<int>(mode),
                  " Max Flush lines", static_cast<int>(flush),
                  latencies ? " Max PD I/O Latency(ms)" : " Number Order IOs ",
                  static_cast<int>(second * (latencies ? kLatencyStep : kOrderIosStep)));
        literal(line);
    }
    return status;
}

// Makes the change and leaves its description in the record; the commit and the success line are
// run's work. A case that returns 0 without a description would give a success line with nothing
// in it.
uint32_t AdpPropertyCp::runSet(Run& run, bool& atOnce) {
    const uint16_t property = run.record->getProperty();
    const uint32_t value = run.record->getValue();
    if (const SetRow* row = findRow(kSetRows, property)) {
        // The limit is tested on the full 32-bit value, before the writer narrows it. An alarm
        // value of 3, which a query shows as "Missing", is refused here.
        if (row->highest != kAny && value > row->highest) {
            printMessage(msg::kInvalidOption);
            return kFailed;
        }
        const uint32_t status = row->write(run.adapter, value);
        if (status == 0) run.description = describe(row->description, row->named, value);
        return status;
    }
    switch (property) {
        case TOKEN_DSBL_CACHEBYPASS: literal("Not Supported\n"); return 0;
        // The three spin-down properties share one support test, so they go to one method, which
        // tells them apart again.
        case TOKEN_ENBLSPINDNUNCFGDRV:
        case TOKEN_DSBLSPINDNHOTSPARE:
        case TOKEN_SPINDOWNTIME: return setSpinDown(run);
        case TOKEN_SUPPORTSSDPATROLREAD: {
            // This capability is tested for a change alone; a query of the same property is a
            // plain row of the get table.
            if (!infoBit(info::kAdapterOperations2, kSsdPatrolReadBit)) {
                printMessage(msg::kPropNotSupported, run.adapterNumber);
                return kFailed;
            }
            const uint32_t status = run.adapter->setSsdPatrolReadEnabled(static_cast<uint8_t>(value));
            if (status == 0)
                run.description = describe("Patrol Read on SSD Devices is %s", Named::EnableIfSet, value);
            return status;
        }
        case TOKEN_ENBLPI: {
            uint8_t supported = 0;
            uint32_t status = run.adapter->getPiSupported(&supported);
            if (status != 0) return status;
            // Without support the setter isn't called. The result is kFailed, so run adds its
            // general failure line to this message.
            if (supported == 0) {
                printMessage(msg::kPropPiNotSupported, run.adapterNumber);
                return kFailed;
            }
            uint8_t on = static_cast<uint8_t>(value);
            status = run.adapter->setPiEnabled(&on);
            if (status == 0) run.description = describe("PI to %s", Named::EnableIfSet, value);
            return status;
        }
        case TOKEN_DEFAULTLDPSPOLICY: return setPowerSavePolicy(run, atOnce);
        case TOKEN_DISABLELDPS: return setPowerSaveWindow(run, atOnce);
        case TOKEN_PERFMODE: return setPerfMode(run, atOnce);
        default: printMessage(msg::kInvalidOption); return kFailed;
    }
}

// Checks the controller's support once for the three properties, then sets the one asked for. A
// refusal here leaves atOnce alone, so run's general failure line follows the reason.
uint32_t AdpPropertyCp::setSpinDown(Run& run) {
    uint8_t supported = 0;
    uint32_t status = run.adapter->getSpinDownSupported(&supported);
    if (status != 0) return status;
    if (supported == 0) {
        printMessage(msg::kPropSpinDownNotSupported, run.adapterNumber);
        return kFailed;
    }
    const uint32_t value = run.record->getValue();
    switch (run.record->getProperty()) {
        case TOKEN_ENBLSPINDNUNCFGDRV:
            status = run.adapter->setSpinDownUnconfigured(value);
            if (status == 0)
                run.description =
                    describe("%s Spin Down of Unconfigured Drives : ", Named::EnableIfSet, value);
            return status;
        case TOKEN_DSBLSPINDNHOTSPARE:
            status = run.adapter->setSpinDownHotSpareDisabled(value);
            if (status == 0)
                run.description = describe("%s spin Down of Hot Spares : ", Named::DisableIfSet, value);
            return status;
        // What remains is TOKEN_SPINDOWNTIME, the third property that runSet sends here. A further
        // one would be taken for a time in minutes.
        default: {
            const auto minutes = static_cast<uint16_t>(value);
            if (minutes < kMinSpinDownMinutes) {
                literal("SpinDown time value should be greater than 30 Minutes\n");
                return kFailed;
            }
            if (minutes > kMaxSpinDownMinutes) {
                literal("SpinDown time value should be less than 1440 Minutes\n");
                return kFailed;
            }
            status = run.adapter->setSpinDownTime(minutes);
            if (status == 0) run.description = describe("SpinDown time: %d minutes", Named::Number, value);
            return status;
        }
    }
}

// Translates the level asked for into the code this controller expects. With the no-cache bit set,
// the level goes out as given.
uint32_t AdpPropertyCp::setPowerSavePolicy(Run& run, bool& atOnce) {
    const bool maxNoCache = infoBit(info::kVdOperations, kMaxNoCacheBit);
    auto policy = static_cast<uint8_t>(run.record->getValue());
    // Without the no-cache level, maximum power saving is what that level
    // stands for elsewhere.
    if (!maxNoCache) {
        // This test has to come before the translation below. In the other order a plain maximum,
        // just turned into 6, would be refused as invalid.
        if (policy == kPolicyMaximumNoCache) {
            literal("Invalid power savings level input.\n");
            atOnce = true;
            return kFailed;
        }
        // A request for 2 is sent as 6 on such a controller. The description still reads
        // "Maximum", because powerSavePolicyWord gets the same capability flag.
        if (policy == kPolicyMaximum) policy = kPolicyMaximumNoCache;
    }
    const uint32_t status = run.adapter->setDefaultLdPowerSavePolicy(policy);
    if (status == 0) {
        char text[kDescriptionSize] = {};
        vxFormatF(text, sizeof text, "Default LD power savings policy to %s",
                  powerSavePolicyWord(policy, maxNoCache));
        run.description = text;
    }
    return status;
}

// Sets the interval and the start time of the period in which power saving is off, after the
// manufacturing defaults have shown that the controller lets it be scheduled. The two refusals
// explain themselves and set atOnce.
uint32_t AdpPropertyCp::setPowerSaveWindow(Run& run, bool& atOnce) {
    uint8_t defaults[cbxmfgdefaults::kLength] = {};
    const uint32_t read = sendDcmd(kDcmdCtrlGetMfgDefaults, defaults, run.cpController);
    if (read != 0) {
        literal("\nFailed to read MFC default data from adapter\n");
        // The status of the failed command goes to the debug log with its opcode, since the caller
        // gets a plain kFailed.
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevel, logid::kOpcodeFailed,
                        kDcmdCtrlGetMfgDefaults, read);
        atOnce = true;
        return kFailed;
    }
    const uint8_t options = defaults[cbxmfgdefaults::kPowerSavingOptions];
    // The options byte 255 is refused in spite of its set bit 6; a value such as 64, with that bit
    // alone, passes.
    if (options == kPowerSavingAllDisabled || !bitOf(options, kWindowSchedulingBit)) {
        literal("Failed to schedule disable power savings on the adapter.\n");
        atOnce = true;
        return kFailed;
    }
    // The interval comes from the record's first value and the time from its second. The time is
    // set after the interval has been accepted, and run commits when both calls have succeeded.
    uint32_t status = run.adapter->setPowerSaveDisabledInterval(static_cast<uint8_t>(run.record->getValue()));
    if (status == 0)
        status = run.adapter->setPowerSaveDisabledTime(static_cast<uint16_t>(run.record->getSecondValue()));
    // A fixed text, as a description of one value couldn't name both the interval and the time.
    if (status == 0) run.description = "Disable LD power saving schedule ";
    return status;
}

// Sets the performance mode and, if tuning values came with it, the tuning for that mode. Which
// second value is allowed depends on the OEM: a latency for the latency OEM, a number of ordered
// I/Os for the others.
uint32_t AdpPropertyCp::setPerfMode(Run& run, bool& atOnce) {
    if (!infoBit(info::kAdapterOperations2, kPerfTuningBit)) {
        literal("Fw Not Support Perf Tuning\n");
        atOnce = true;
        return kFailed;
    }
    const auto mode = static_cast<uint8_t>(run.record->getValue());
    const uint8_t flush = run.record->getMaxFlushLines();
    const auto ios = static_cast<uint8_t>(run.record->getSecondValue());
    const uint8_t latency = run.record->getMaxPdLatency();
    uint32_t status = run.adapter->setPerfMode(mode);
    if (status != 0) return status;
    char text[kDescriptionSize] = {};
    vxFormatF(text, sizeof text, "Perf Mode :  %d", static_cast<int>(mode));
    // Describes the mode alone, which is all there is to report if the method ends at the next
    // test. The text is replaced once tuning values have been accepted.
    run.description = text;
    // With neither value given this was a change of mode alone, and the tuning isn't touched.
    if (ios == kNotGiven && latency == kNotGiven) return 0;

    const bool latencies = run.oemId == kLatencyOem;
    // At least one value was given, or the method would have ended above. A missing latency
    // therefore means that ordered I/Os were given, which is why the message names that option.
    if (latencies && latency == kNotGiven) {
        literal("numOrderIOs is an Invalid option\n");
        atOnce = true;
        return kFailed;
    }
    // The mirror case: without ordered I/Os it must have been the latency that was given, on a
    // controller that doesn't take one.
    if (!latencies && ios == kNotGiven) {
        literal("maxPDLatency is an Invalid option\n");
        atOnce = true;
        return kFailed;
    }
    if (latencies) {
        // The adapter takes units of 25 ms, so 100 ms are sent as 4. The message below shows the
        // milliseconds as they were given.
        status = run.adapter->setPerfModeTuning(mode, flush, static_cast<uint8_t>(latency / kLatencyStep));
        if (status == 0)
            vxFormatF(text, sizeof text,
                      "Perf Mode :  %d Max Flush Lines :  %d , Max PD I/O Latency(ms) : %d \n",
                      static_cast<int>(mode), static_cast<int>(flush), static_cast<int>(latency));
    } else {
        // Here a unit is ten ordered I/Os: 40 are sent as 4.
        status = run.adapter->setPerfModeTuning(mode, flush, static_cast<uint8_t>(ios / kOrderIosStep));
        if (status == 0)
            vxFormatF(text, sizeof text,
                      "Perf Mode :  %d Max Flush Lines :  %d , Number of Order IOs : %d \n",
                      static_cast<int>(mode), static_cast<int>(flush), static_cast<int>(ios));
    }
    // After a failure the text still holds the mode alone, and the nonzero status keeps run from
    // printing any description.
    if (status == 0) run.description = text;
    return status;
}

// Passes the question on to the shared check; runGet reads a result of 0 as write-back being
// possible.
uint32_t AdpPropertyCp::checkWriteBackPossible(CpController* cpController) {
    return checkWriteBackReady(cpController);
}
