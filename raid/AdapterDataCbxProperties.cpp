// The controller's adjustable settings: one 64-byte block, read once and
// written back whole by commitProperties. Every getter reads the held copy,
// every setter changes it. A commit carries every byte as it was read unless a
// setter changed it, the bits of the on/off word that no setter names
// included, so the firmware gets back what it gave.
#include "raid/AdapterDataCbx.h"

#include "core/Result.h"
#include "raid/CbxListFormats.h"

namespace {

using Block = AdapterDataCbx::Block;
// An offset means nothing without its block: the same getU8 and setU8 helpers also serve the
// controller information. Passing this one name everywhere keeps the offsets below tied to the
// property block.
constexpr Block kProps = Block::Properties;

// Offsets in the property block.
constexpr uint32_t kPropertiesSize = cbxctrlinfo::kPropertiesSize;
// The sequence number is part of the block, so a commit sends it back along with the settings,
// either as read or as setPropertiesSeqNum left it.
constexpr uint32_t kSeqNum = 0;                                                      // u16
constexpr uint32_t kPredFailPollInterval = cbxprops::kPredFailPollInterval;          // u16, seconds
constexpr uint32_t kInterruptThrottleCount = cbxprops::kInterruptThrottleCount;      // u16
// The shared constant calls this field a time while the accessors call it completion; both mean
// the same two bytes.
constexpr uint32_t kInterruptThrottleCompletion = cbxprops::kInterruptThrottleTime;  // u16, microseconds
constexpr uint32_t kRebuildRate = cbxprops::kRebuildRate;
constexpr uint32_t kPatrolReadRate = cbxprops::kPatrolReadRate;
constexpr uint32_t kBgiRate = cbxprops::kBgiRate;
constexpr uint32_t kCcRate = cbxprops::kCcRate;
constexpr uint32_t kReconRate = cbxprops::kReconRate;
constexpr uint32_t kCacheFlushInterval = cbxprops::kCacheFlushInterval;
constexpr uint32_t kSpinupDriveCount = cbxprops::kSpinupDriveCount;
constexpr uint32_t kSpinupDelay = cbxprops::kSpinupDelay;
constexpr uint32_t kClusterEnabled = cbxprops::kClusterEnable;
constexpr uint32_t kCoercionMode = cbxprops::kCoercionMode;
// Byte 18, the alarm, belongs to the alarm's own operation.
constexpr uint32_t kAutoRebuildDisabled = cbxprops::kAutoRebuildDisabled;
// This byte, like the auto-rebuild one before it, is stored in the negative sense: a nonzero value
// turns the feature off. The accessors pass it through without inverting it.
constexpr uint32_t kBatteryWarningDisabled = cbxprops::kBatteryWarningDisabled;
constexpr uint32_t kEccBucketSize = cbxprops::kEccBucketSize;
constexpr uint32_t kEccBucketLeakRate = cbxprops::kEccBucketLeakRate;  // u16, minutes
constexpr uint32_t kRestoreHotSpareOnInsertion = cbxprops::kRestoreHotSpareOnInsertion;
constexpr uint32_t kExposeEnclDevices = cbxprops::kExposeEnclDevices;
constexpr uint32_t kMaintainPdFailHistory = cbxprops::kMaintainPdFailHistory;
// Offsets written as plain numbers, such as this one, 31, 36 and 37, are defined here and not
// taken from cbxprops. A layout change there would not move them, so they have to be kept in step
// by hand.
constexpr uint32_t kAbortCcOnError = 28;
constexpr uint32_t kLoadBalanceMode = cbxprops::kLoadBalanceMode;
constexpr uint32_t kAutoDetectBackplaneDisabled = cbxprops::kAutoDetectBackplane;
constexpr uint32_t kDefaultSnapshotSpace = 31;
// All the bit accessors share this one offset and differ only in the bit number. The assert below
// makes sure that the four bytes of the word lie inside the block.
constexpr uint32_t kSwitches = cbxprops::kOnOffProperties;  // u32 on/off word, bits below
constexpr uint32_t kAutoSnapshotSpace = 36;
constexpr uint32_t kDefaultViewSpace = 37;
constexpr uint32_t kSpinDownTime = cbxprops::kSpinDownTime;  // u16, minutes
constexpr uint32_t kDefaultLdPowerSavePolicy = cbxprops::kDefaultLdPowerSavePolicy;
constexpr uint32_t kPowerSaveDisabledInterval = 41;
// A u16 field also owns the following offset: this one covers bytes 42 and 43, so the next free
// place is 44. A one-byte field put at 43 would overwrite half of it.
constexpr uint32_t kPowerSaveDisabledTime = 42;  // u16
constexpr uint32_t kSpinupEnclDriveCount = 44;
// This is the highest offset given here as a plain number, which is why the assert below tests it
// against the block size. If a higher one is added, the assert must test that one instead.
constexpr uint32_t kSpinupEnclDelay = 45;
// Bytes 47 to 63 hold the performance mode and its tuning values.
static_assert(kSpinupEnclDelay < kPropertiesSize && kSwitches + 4 <= kPropertiesSize);

// Bits of the on/off word. Bit 9 and bits 22 to 31 have no name here.
enum Switch : unsigned {
    // These are bit positions, not masks: kEnableJbod is 13 and stands for 0x2000 in the word.
    // They go to getBit and setBit as they are and must not be combined with a bitwise or.
    kCopybackDisabled = 0,
    // The sense differs from bit to bit. Setting bit 0 switches copyback off, while setting this
    // one switches copyback on a SMART error on, so read the name before passing a value.
    kCopybackOnSmartError = 1,
    kPrCorrectUnconfiguredAreas = 2,
    kFdeOnlyEncryption = 3,
    kNcqDisabled = 4,
    kSsdCopybackOnSmartError = 5,
    kSsdPatrolReadEnabled = 6,
    kSpinDownUnconfigured = 7,
    kAutoEnhancedImport = 8,
    // The explicit number matters: counting on from 8 would give 9, the unnamed bit, and this
    // switch would then read and write the wrong one.
    kOnlineCtrlResetDisabled = 10,
    kBootWithPinnedCache = 11,
    kSpinDownHotSpareDisabled = 12,
    kEnableJbod = 13,
    kCacheBypassDisabled = 14,
    kUseDiskActivityForLocate = 15,
    kPiEnabled = 16,
    kPreventPiImport = 17,
    kEmergencyGhspEnabled = 18,
    kEmergencyUgSpareEnabled = 19,
    kEmergencySpareForSmarterEnabled = 20,
    // This is the highest named bit. Bits 0 to 8 and 10 to 21 together make the mask 0x3FFDFF, the
    // only part of the word that the setters below can address.
    kForceSgpio = 21,
};

}  // namespace

// ---- Numbers ----

uint32_t AdapterDataCbx::getPropertiesSeqNum(uint16_t* seqNum) { return getU16(kProps, kSeqNum, seqNum); }
// Like the other getters, this returns 0 on success and otherwise the status of the helper. The
// output is meaningful only when the status is 0.
uint32_t AdapterDataCbx::getPredFailPollInterval(uint16_t* seconds) {
    return getU16(kProps, kPredFailPollInterval, seconds);
}
uint32_t AdapterDataCbx::getInterruptThrottleCount(uint16_t* count) {
    return getU16(kProps, kInterruptThrottleCount, count);
}
// The pair of throttle settings is read and set one field at a time; neither accessor looks at the
// other field.
uint32_t AdapterDataCbx::getInterruptThrottleCompletion(uint16_t* microseconds) {
    return getU16(kProps, kInterruptThrottleCompletion, microseconds);
}
// The rate is handed out as the raw byte, with no scaling or limit applied here.
uint32_t AdapterDataCbx::getRebuildRate(uint8_t* rate) { return getU8(kProps, kRebuildRate, rate); }
uint32_t AdapterDataCbx::getPatrolReadRate(uint8_t* rate) { return getU8(kProps, kPatrolReadRate, rate); }
uint32_t AdapterDataCbx::getBgiRate(uint8_t* rate) { return getU8(kProps, kBgiRate, rate); }
uint32_t AdapterDataCbx::getCcRate(uint8_t* rate) { return getU8(kProps, kCcRate, rate); }
uint32_t AdapterDataCbx::getReconRate(uint8_t* rate) { return getU8(kProps, kReconRate, rate); }
uint32_t AdapterDataCbx::getCacheFlushInterval(uint8_t* seconds) {
    return getU8(kProps, kCacheFlushInterval, seconds);
}
uint32_t AdapterDataCbx::getSpinupDriveCount(uint8_t* count) {
    return getU8(kProps, kSpinupDriveCount, count);
}
uint32_t AdapterDataCbx::getSpinupDelay(uint8_t* seconds) { return getU8(kProps, kSpinupDelay, seconds); }
uint32_t AdapterDataCbx::getClusterEnabled(uint8_t* enabled) {
    // The byte goes through a local so that it can be normalized before the caller sees it, and so
    // that a failed read leaves *enabled as it was.
    uint8_t value = 0;
    // The null test has to come first here, because the result is written through the pointer in
    // this method and not by the helper.
    const uint32_t status = enabled != nullptr ? getU8(kProps, kClusterEnabled, &value) : kFailed;
    // Every nonzero byte becomes 1, so a stored 0x02 is reported as 1. The setter stores its byte
    // without this step.
    if (status == 0) *enabled = value != 0 ? 1 : 0;
    return status;
}
uint32_t AdapterDataCbx::getCoercionMode(uint8_t* mode) { return getU8(kProps, kCoercionMode, mode); }
// A result of 1 means that automatic rebuild is off; callers that show an "enabled" state must
// invert it.
uint32_t AdapterDataCbx::getAutoRebuildDisabled(uint8_t* disabled) {
    return getU8(kProps, kAutoRebuildDisabled, disabled);
}
uint32_t AdapterDataCbx::getBatteryWarningDisabled(uint8_t* disabled) {
    return getU8(kProps, kBatteryWarningDisabled, disabled);
}
uint32_t AdapterDataCbx::getEccBucketSize(uint8_t* size) { return getU8(kProps, kEccBucketSize, size); }
// The leak rate is two bytes wide while the bucket size is one, so the two getters need outputs of
// different types.
uint32_t AdapterDataCbx::getEccBucketLeakRate(uint16_t* minutes) {
    return getU16(kProps, kEccBucketLeakRate, minutes);
}
uint32_t AdapterDataCbx::getRestoreHotSpareOnInsertion(uint8_t* restore) {
    return getU8(kProps, kRestoreHotSpareOnInsertion, restore);
}
uint32_t AdapterDataCbx::getExposeEnclDevices(uint8_t* expose) {
    return getU8(kProps, kExposeEnclDevices, expose);
}
uint32_t AdapterDataCbx::getMaintainPdFailHistory(uint8_t* maintain) {
    return getU8(kProps, kMaintainPdFailHistory, maintain);
}
uint32_t AdapterDataCbx::getAbortCcOnError(uint8_t* abort) { return getU8(kProps, kAbortCcOnError, abort); }
uint32_t AdapterDataCbx::getLoadBalanceMode(uint32_t* mode) {
    // The field is one byte but the caller's variable is 32 bits wide. Reading into a byte and
    // widening it clears the upper 24 bits, which a direct one-byte write would leave unset.
    uint8_t value = 0;
    const uint32_t status = mode != nullptr ? getU8(kProps, kLoadBalanceMode, &value) : kFailed;
    if (status == 0) *mode = value;
    return status;
}
uint32_t AdapterDataCbx::getAutoDetectBackplaneDisabled(uint8_t* disabled) {
    // The shared offset name lacks the word "disabled", but no inversion happens here: the byte is
    // returned just as the block holds it.
    return getU8(kProps, kAutoDetectBackplaneDisabled, disabled);
}
uint32_t AdapterDataCbx::getDefaultSnapshotSpace(uint8_t* percent) {
    return getU8(kProps, kDefaultSnapshotSpace, percent);
}
uint32_t AdapterDataCbx::getAutoSnapshotSpace(uint8_t* percent) {
    return getU8(kProps, kAutoSnapshotSpace, percent);
}
uint32_t AdapterDataCbx::getDefaultViewSpace(uint8_t* percent) {
    return getU8(kProps, kDefaultViewSpace, percent);
}
uint32_t AdapterDataCbx::getSpinDownTime(uint16_t* minutes) { return getU16(kProps, kSpinDownTime, minutes); }
uint32_t AdapterDataCbx::getDefaultLdPowerSavePolicy(uint8_t* policy) {
    return getU8(kProps, kDefaultLdPowerSavePolicy, policy);
}
uint32_t AdapterDataCbx::getPowerSaveDisabledInterval(uint8_t* interval) {
    return getU8(kProps, kPowerSaveDisabledInterval, interval);
}
// The start value is returned as the plain 16-bit number from the block, without conversion into
// hours or minutes.
uint32_t AdapterDataCbx::getPowerSaveDisabledTime(uint16_t* start) {
    return getU16(kProps, kPowerSaveDisabledTime, start);
}
// The enclosure count and delay have their own bytes, 44 and 45. Changing them leaves the general
// spin-up count and delay alone, and the reverse holds too.
uint32_t AdapterDataCbx::getSpinupEnclDriveCount(uint8_t* count) {
    return getU8(kProps, kSpinupEnclDriveCount, count);
}
uint32_t AdapterDataCbx::getSpinupEnclDelay(uint8_t* delay) { return getU8(kProps, kSpinupEnclDelay, delay); }

uint32_t AdapterDataCbx::setPropertiesSeqNum(uint16_t* seqNum) {
    // The pointer is only an input: the value is taken during the call and nothing is written back
    // through it. Null gives kFailed before the block is touched. The other setters that take a
    // pointer follow the same pattern.
    return seqNum != nullptr ? setU16(kProps, kSeqNum, *seqNum) : kFailed;
}
uint32_t AdapterDataCbx::setPredFailPollInterval(uint16_t* seconds) {
    return seconds != nullptr ? setU16(kProps, kPredFailPollInterval, *seconds) : kFailed;
}
uint32_t AdapterDataCbx::setInterruptThrottleCount(uint16_t* count) {
    // A zero count is passed on like every other number; only a null pointer is refused here.
    return count != nullptr ? setU16(kProps, kInterruptThrottleCount, *count) : kFailed;
}
uint32_t AdapterDataCbx::setInterruptThrottleCompletion(uint16_t* microseconds) {
    return microseconds != nullptr ? setU16(kProps, kInterruptThrottleCompletion, *microseconds) : kFailed;
}
uint32_t AdapterDataCbx::setRebuildRate(uint8_t* rate) {
    // No range is checked in this method or in the other rate setters, so a caller that wants to
    // limit the value has to do so first.
    return rate != nullptr ? setU8(kProps, kRebuildRate, *rate) : kFailed;
}
uint32_t AdapterDataCbx::setPatrolReadRate(uint8_t* rate) {
    return rate != nullptr ? setU8(kProps, kPatrolReadRate, *rate) : kFailed;
}
uint32_t AdapterDataCbx::setBgiRate(uint8_t* rate) {
    // Each rate has its own byte, so raising this one does not lower or rebalance the others.
    return rate != nullptr ? setU8(kProps, kBgiRate, *rate) : kFailed;
}
uint32_t AdapterDataCbx::setCcRate(uint8_t* rate) {
    return rate != nullptr ? setU8(kProps, kCcRate, *rate) : kFailed;
}
uint32_t AdapterDataCbx::setReconRate(uint8_t* rate) {
    return rate != nullptr ? setU8(kProps, kReconRate, *rate) : kFailed;
}
uint32_t AdapterDataCbx::setCacheFlushInterval(uint8_t* seconds) {
    return seconds != nullptr ? setU8(kProps, kCacheFlushInterval, *seconds) : kFailed;
}
uint32_t AdapterDataCbx::setSpinupDriveCount(uint8_t* count) {
    return count != nullptr ? setU8(kProps, kSpinupDriveCount, *count) : kFailed;
}
uint32_t AdapterDataCbx::setSpinupDelay(uint8_t* seconds) {
    return seconds != nullptr ? setU8(kProps, kSpinupDelay, *seconds) : kFailed;
}
uint32_t AdapterDataCbx::setClusterEnabled(uint8_t enabled) {
    // The byte is stored as given, without reducing it to 0 or 1. After setting 5 the block holds
    // 5, though getClusterEnabled reports 1.
    return setU8(kProps, kClusterEnabled, enabled);
}
uint32_t AdapterDataCbx::setCoercionMode(uint8_t* mode) {
    return mode != nullptr ? setU8(kProps, kCoercionMode, *mode) : kFailed;
}
uint32_t AdapterDataCbx::setAutoRebuildDisabled(uint8_t* disabled) {
    // Pass 1 to switch automatic rebuild off and 0 to allow it; the value is stored in the same
    // negative sense as it is read.
    return disabled != nullptr ? setU8(kProps, kAutoRebuildDisabled, *disabled) : kFailed;
}
// Setters that take their value directly have no null case, so a failure here can come only from
// the helper.
uint32_t AdapterDataCbx::setBatteryWarningDisabled(uint8_t disabled) {
    return setU8(kProps, kBatteryWarningDisabled, disabled);
}
uint32_t AdapterDataCbx::setEccBucketSize(uint8_t size) { return setU8(kProps, kEccBucketSize, size); }
uint32_t AdapterDataCbx::setEccBucketLeakRate(uint16_t minutes) {
    // The value is in minutes and takes both bytes of the field, so numbers above 255 keep their
    // upper half.
    return setU16(kProps, kEccBucketLeakRate, minutes);
}
uint32_t AdapterDataCbx::setRestoreHotSpareOnInsertion(uint8_t restore) {
    return setU8(kProps, kRestoreHotSpareOnInsertion, restore);
}
uint32_t AdapterDataCbx::setExposeEnclDevices(uint8_t* expose) {
    return expose != nullptr ? setU8(kProps, kExposeEnclDevices, *expose) : kFailed;
}
uint32_t AdapterDataCbx::setMaintainPdFailHistory(uint8_t* maintain) {
    return maintain != nullptr ? setU8(kProps, kMaintainPdFailHistory, *maintain) : kFailed;
}
uint32_t AdapterDataCbx::setAbortCcOnError(uint8_t abort) { return setU8(kProps, kAbortCcOnError, abort); }
// The setter takes a pointer to a byte while the getter fills a 32-bit variable. Code that reads,
// changes and writes the mode back needs a separate byte variable for this call.
uint32_t AdapterDataCbx::setLoadBalanceMode(uint8_t* mode) {
    return mode != nullptr ? setU8(kProps, kLoadBalanceMode, *mode) : kFailed;
}
uint32_t AdapterDataCbx::setAutoDetectBackplaneDisabled(uint8_t* disabled) {
    return disabled != nullptr ? setU8(kProps, kAutoDetectBackplaneDisabled, *disabled) : kFailed;
}
uint32_t AdapterDataCbx::setDefaultSnapshotSpace(uint8_t percent) {
    // The percentage is stored as it comes; this method doesn't hold it to 100.
    return setU8(kProps, kDefaultSnapshotSpace, percent);
}
uint32_t AdapterDataCbx::setAutoSnapshotSpace(uint8_t percent) {
    return setU8(kProps, kAutoSnapshotSpace, percent);
}
uint32_t AdapterDataCbx::setDefaultViewSpace(uint8_t percent) {
    return setU8(kProps, kDefaultViewSpace, percent);
}
// A 16-bit field in minutes: one day, 1440, needs both bytes, which is why setU8 would not do
// here.
uint32_t AdapterDataCbx::setSpinDownTime(uint16_t minutes) { return setU16(kProps, kSpinDownTime, minutes); }
uint32_t AdapterDataCbx::setDefaultLdPowerSavePolicy(uint8_t policy) {
    return setU8(kProps, kDefaultLdPowerSavePolicy, policy);
}
uint32_t AdapterDataCbx::setPowerSaveDisabledInterval(uint8_t interval) {
    return setU8(kProps, kPowerSaveDisabledInterval, interval);
}
uint32_t AdapterDataCbx::setPowerSaveDisabledTime(uint16_t start) {
    // The value must use the same encoding that getPowerSaveDisabledTime returns, since neither
    // side converts it.
    return setU16(kProps, kPowerSaveDisabledTime, start);
}
uint32_t AdapterDataCbx::setSpinupEnclDriveCount(uint8_t count) {
    return setU8(kProps, kSpinupEnclDriveCount, count);
}
uint32_t AdapterDataCbx::setSpinupEnclDelay(uint8_t delay) { return setU8(kProps, kSpinupEnclDelay, delay); }

// ---- Bits of the on/off word ----

uint32_t AdapterDataCbx::getCopybackDisabled(uint32_t* disabled) {
    // The caller gets the state of one bit, not the word with the other bits masked off. Block,
    // offset and bit number together pick it.
    return getBit(kProps, kSwitches, kCopybackDisabled, disabled);
}
uint32_t AdapterDataCbx::getCopybackOnSmartError(uint32_t* enabled) {
    return getBit(kProps, kSwitches, kCopybackOnSmartError, enabled);
}
uint32_t AdapterDataCbx::getPrCorrectUnconfiguredAreas(uint32_t* enabled) {
    return getBit(kProps, kSwitches, kPrCorrectUnconfiguredAreas, enabled);
}
uint32_t AdapterDataCbx::getFdeOnlyEncryption(uint32_t* fdeOnly) {
    return getBit(kProps, kSwitches, kFdeOnlyEncryption, fdeOnly);
}
uint32_t AdapterDataCbx::getNcqDisabled(uint32_t* disabled) {
    return getBit(kProps, kSwitches, kNcqDisabled, disabled);
}
uint32_t AdapterDataCbx::getSsdCopybackOnSmartError(uint32_t* enabled) {
    return getBit(kProps, kSwitches, kSsdCopybackOnSmartError, enabled);
}
uint32_t AdapterDataCbx::getSsdPatrolReadEnabled(uint8_t* enabled) {
    // The output is a byte here, where many of the other bit getters use a 32-bit variable. getBit
    // is called with both widths, so the declared parameter type decides how much of the caller's
    // variable is involved.
    return getBit(kProps, kSwitches, kSsdPatrolReadEnabled, enabled);
}
uint32_t AdapterDataCbx::getSpinDownUnconfigured(uint32_t* enabled) {
    return getBit(kProps, kSwitches, kSpinDownUnconfigured, enabled);
}
uint32_t AdapterDataCbx::getAutoEnhancedImport(uint32_t* enabled) {
    return getBit(kProps, kSwitches, kAutoEnhancedImport, enabled);
}
uint32_t AdapterDataCbx::getOnlineCtrlResetDisabled(uint8_t* disabled) {
    return getBit(kProps, kSwitches, kOnlineCtrlResetDisabled, disabled);
}
uint32_t AdapterDataCbx::getBootWithPinnedCache(uint8_t* allowed) {
    return getBit(kProps, kSwitches, kBootWithPinnedCache, allowed);
}
uint32_t AdapterDataCbx::getSpinDownHotSpareDisabled(uint32_t* disabled) {
    // The sense is the opposite of getSpinDownUnconfigured: there a set bit allows drives to spin
    // down, here a set bit keeps hot spares from doing so.
    return getBit(kProps, kSwitches, kSpinDownHotSpareDisabled, disabled);
}
uint32_t AdapterDataCbx::getEnableJbod(uint32_t* enabled) {
    return getBit(kProps, kSwitches, kEnableJbod, enabled);
}
uint32_t AdapterDataCbx::getCacheBypassDisabled(uint32_t* disabled) {
    return getBit(kProps, kSwitches, kCacheBypassDisabled, disabled);
}
uint32_t AdapterDataCbx::getUseDiskActivityForLocate(uint8_t* enabled) {
    return getBit(kProps, kSwitches, kUseDiskActivityForLocate, enabled);
}
uint32_t AdapterDataCbx::getPiEnabled(uint8_t* enabled) {
    // This switch and the import one next to it are separate bits, 16 and 17. Reading one says
    // nothing about the other.
    return getBit(kProps, kSwitches, kPiEnabled, enabled);
}
uint32_t AdapterDataCbx::getPreventPiImport(uint8_t* prevent) {
    return getBit(kProps, kSwitches, kPreventPiImport, prevent);
}
uint32_t AdapterDataCbx::getEmergencyGhspEnabled(uint8_t* enabled) {
    // The three emergency-spare switches are bits 18, 19 and 20, together 0x1C0000. No accessor
    // here links them, so each has to be read on its own.
    return getBit(kProps, kSwitches, kEmergencyGhspEnabled, enabled);
}
uint32_t AdapterDataCbx::getEmergencyUgSpareEnabled(uint8_t* enabled) {
    return getBit(kProps, kSwitches, kEmergencyUgSpareEnabled, enabled);
}
uint32_t AdapterDataCbx::getEmergencySpareForSmarterEnabled(uint8_t* enabled) {
    return getBit(kProps, kSwitches, kEmergencySpareForSmarterEnabled, enabled);
}
uint32_t AdapterDataCbx::getForceSgpio(uint8_t* force) {
    return getBit(kProps, kSwitches, kForceSgpio, force);
}

uint32_t AdapterDataCbx::setCopybackDisabled(uint32_t* disabled) {
    // Null is tested before the value is fetched, so a missing argument gives kFailed and leaves
    // the held word unchanged.
    return disabled != nullptr ? setBit(kProps, kSwitches, kCopybackDisabled, *disabled) : kFailed;
}
uint32_t AdapterDataCbx::setCopybackOnSmartError(uint32_t* enabled) {
    // If only bit 0 is set, the word is 0x1; switching this one on makes it 0x3, and switching it
    // off again returns it to 0x1.
    return enabled != nullptr ? setBit(kProps, kSwitches, kCopybackOnSmartError, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setPrCorrectUnconfiguredAreas(uint32_t* enabled) {
    return enabled != nullptr ? setBit(kProps, kSwitches, kPrCorrectUnconfiguredAreas, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setFdeOnlyEncryption(uint32_t* fdeOnly) {
    return fdeOnly != nullptr ? setBit(kProps, kSwitches, kFdeOnlyEncryption, *fdeOnly) : kFailed;
}
uint32_t AdapterDataCbx::setNcqDisabled(uint32_t disabled) {
    // A value of 1 switches NCQ off. The argument is passed by value, so 0 is an ordinary request
    // to allow it again and not a missing argument.
    return setBit(kProps, kSwitches, kNcqDisabled, disabled);
}
uint32_t AdapterDataCbx::setSsdCopybackOnSmartError(uint32_t* enabled) {
    return enabled != nullptr ? setBit(kProps, kSwitches, kSsdCopybackOnSmartError, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setSsdPatrolReadEnabled(uint8_t enabled) {
    return setBit(kProps, kSwitches, kSsdPatrolReadEnabled, enabled);
}
uint32_t AdapterDataCbx::setSpinDownUnconfigured(uint32_t enabled) {
    return setBit(kProps, kSwitches, kSpinDownUnconfigured, enabled);
}
uint32_t AdapterDataCbx::setAutoEnhancedImport(uint32_t enabled) {
    // This goes to bit 8, the last before the unnamed bit 9, which setBit must leave as the
    // firmware gave it.
    return setBit(kProps, kSwitches, kAutoEnhancedImport, enabled);
}
uint32_t AdapterDataCbx::setOnlineCtrlResetDisabled(uint8_t disabled) {
    return setBit(kProps, kSwitches, kOnlineCtrlResetDisabled, disabled);
}
uint32_t AdapterDataCbx::setBootWithPinnedCache(uint8_t allowed) {
    return setBit(kProps, kSwitches, kBootWithPinnedCache, allowed);
}
uint32_t AdapterDataCbx::setSpinDownHotSpareDisabled(uint32_t disabled) {
    return setBit(kProps, kSwitches, kSpinDownHotSpareDisabled, disabled);
}
uint32_t AdapterDataCbx::setEnableJbod(uint32_t* enabled) {
    // Bit 13 adds 0x2000: a word of 0x0003 becomes 0x2003 when this is switched on.
    return enabled != nullptr ? setBit(kProps, kSwitches, kEnableJbod, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setCacheBypassDisabled(uint32_t* disabled) {
    return disabled != nullptr ? setBit(kProps, kSwitches, kCacheBypassDisabled, *disabled) : kFailed;
}
uint32_t AdapterDataCbx::setUseDiskActivityForLocate(uint8_t enabled) {
    return setBit(kProps, kSwitches, kUseDiskActivityForLocate, enabled);
}
uint32_t AdapterDataCbx::setPiEnabled(uint8_t* enabled) {
    // Enabling this leaves bit 17 alone; a caller that also wants to permit or prevent the import
    // must call setPreventPiImport as well.
    return enabled != nullptr ? setBit(kProps, kSwitches, kPiEnabled, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setPreventPiImport(uint8_t* prevent) {
    return prevent != nullptr ? setBit(kProps, kSwitches, kPreventPiImport, *prevent) : kFailed;
}
uint32_t AdapterDataCbx::setEmergencyGhspEnabled(uint8_t* enabled) {
    return enabled != nullptr ? setBit(kProps, kSwitches, kEmergencyGhspEnabled, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setEmergencyUgSpareEnabled(uint8_t* enabled) {
    // Only bit 19 changes. To switch on all three emergency-spare settings, call all three setters
    // and then commit once.
    return enabled != nullptr ? setBit(kProps, kSwitches, kEmergencyUgSpareEnabled, *enabled) : kFailed;
}
uint32_t AdapterDataCbx::setEmergencySpareForSmarterEnabled(uint8_t* enabled) {
    return enabled != nullptr ? setBit(kProps, kSwitches, kEmergencySpareForSmarterEnabled, *enabled)
                              : kFailed;
}
uint32_t AdapterDataCbx::setForceSgpio(uint8_t* force) {
    return force != nullptr ? setBit(kProps, kSwitches, kForceSgpio, *force) : kFailed;
}

// ---- The block as a whole ----

uint32_t AdapterDataCbx::loadProperties() { return load(kProps); }

// Call this after the last setter, so that one write carries all the changes. It also sends the
// performance mode and tuning values, which are kept in the same block. When nothing is marked as
// changed, there is nothing to send.
uint32_t AdapterDataCbx::commitProperties() { return commit(kProps); }

// These six operations only make sure that the block is loaded and report the status. They set no
// mark, so they give a later commit nothing to write.
uint32_t AdapterDataCbx::reservedPropertiesOpA() { return load(kProps); }
uint32_t AdapterDataCbx::reservedPropertiesOpB() { return load(kProps); }
uint32_t AdapterDataCbx::reservedPropertiesOpC() { return load(kProps); }
uint32_t AdapterDataCbx::reservedPropertiesOpD() { return load(kProps); }
uint32_t AdapterDataCbx::reservedPropertiesOpE() { return load(kProps); }
uint32_t AdapterDataCbx::reservedPropertiesOpF() { return load(kProps); }

// The mark is set even when the load failed: the next commit then reports the
// missing block as a failure instead of claiming that nothing had to be sent.
uint32_t AdapterDataCbx::reservedPropertiesTouchA() {
    // No byte is altered between the load and the mark, so the next commit sends the block with
    // the values it already holds.
    const uint32_t status = loadForChange(kProps);
    markChanged(kProps);
    // The caller gets the status of the load, so a failure is visible at once and not only at the
    // commit.
    return status;
}
uint32_t AdapterDataCbx::reservedPropertiesTouchB() {
    // The steps and their order match reservedPropertiesTouchA. Either one is enough to have the
    // block sent by the next commit.
    const uint32_t status = loadForChange(kProps);
    markChanged(kProps);
    return status;
}
