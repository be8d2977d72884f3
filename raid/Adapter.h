// The controller as an element of its RAID model. Every operation of its
// data interface has an operation of the same name here that forwards to the
// data object and returns its result unchanged; the boot drive and boot
// virtual drive are answered as elements of the model.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/apstring.h"
#include "raid/AdapterData.h"
#include "raid/RaidElement.h"

// Both types appear below only as pointers that are passed on, so a declaration is enough. Code
// added here that uses their members would need their headers, which every user of this one would
// then also pull in.
class PhysicalDevice;
class VirtualDisk;

// Holds one pointer and no other state of its own. A forward makes exactly one call on the data
// object, without caching, locking, retrying or range checks, so limits and error codes are those
// of the data object. The forwards are inline and written out by hand: when a signature changes in
// the data interface, the matching line here must change with it, or an argument may be converted
// silently on its way through.
class Adapter : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The same object goes to the base class and into the typed pointer, so the two views cannot
    // differ. The forwards use the pointer without testing it, so data must not be null. The
    // factory's creator ensures this with its cast; code that constructs an Adapter directly has
    // to ensure it itself.
    Adapter(AdapterData* data, Controller* controller) : RaidElement(data, controller), adapterData_(data) {}

    // The one override among the forwards: code that holds only a RaidElement pointer still gets
    // the text of the data object.
    string toString() override { return adapterData_->toString(); }

    // ---- Forwards to the data object ----
    uint32_t getOemId(uint32_t* oemId) { return adapterData_->getOemId(oemId); }
    // Three answers come back through pointers besides the returned result. The two levels have
    // the same type and sit next to each other, so swapping them compiles; the firmware's comes
    // first, then the application's.
    uint32_t checkFwForwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel, uint16_t* appLevel) {
        return adapterData_->checkFwForwardCompatibility(updateNeeded, fwLevel, appLevel);
    }
    // Has the same parameter list as the forward check, but is a separate question. A caller who
    // asks both should use separate variables, or the second set of answers takes the place of the
    // first.
    uint32_t checkFwBackwardCompatibility(uint8_t* updateNeeded, uint16_t* fwLevel, uint16_t* appLevel) {
        return adapterData_->checkFwBackwardCompatibility(updateNeeded, fwLevel, appLevel);
    }
    // The text goes into a string the caller already has. The returned number is the result of the
    // call, not a length, and nothing is written to the string here, so it should be read only
    // after the result has been checked.
    uint32_t getFirmwareVersion(string* out) { return adapterData_->getFirmwareVersion(out); }
    uint32_t getBiosVersion(string* out) { return adapterData_->getBiosVersion(out); }
    uint32_t getBootBlockVersion(string* out) { return adapterData_->getBootBlockVersion(out); }
    uint32_t getProductName(string* out) { return adapterData_->getProductName(out); }
    uint32_t getPackageVersion(string* out) { return adapterData_->getPackageVersion(out); }
    // The double pointer lets the data object hand back a list of its own choosing. The list is
    // neither copied nor freed here, so who owns it is settled by the data object alone.
    uint32_t getSupportedRaidLevels(ArrayList<unsigned char>** out) {
        return adapterData_->getSupportedRaidLevels(out);
    }
    // Answers directly, so there is no separate result code: a caller cannot tell a plain "no"
    // from a question that could not be answered.
    bool isSpannedRaidLevel(uint8_t level) { return adapterData_->isSpannedRaidLevel(level); }
    // The output comes first and the level second, the reverse of the connector-name calls below.
    // The level is a single byte, so a wider value is cut before the data object sees it: 261
    // would arrive as 5.
    uint32_t getMinPdCount(uint8_t* out, uint8_t level) { return adapterData_->getMinPdCount(out, level); }
    uint32_t getMaxPdCount(uint8_t* out, uint8_t level) { return adapterData_->getMaxPdCount(out, level); }
    // Same shape as the drive-count limits, so picking the wrong one of the two pairs compiles.
    // These count spans, while those count drives.
    uint32_t getMinSpanCount(uint8_t* out, uint8_t level) {
        return adapterData_->getMinSpanCount(out, level);
    }
    uint32_t getMaxSpanCount(uint8_t* out, uint8_t level) {
        return adapterData_->getMaxSpanCount(out, level);
    }
    // The answer is a byte, so this limit can be at most 255.
    uint32_t getMaxVdCount(uint8_t* out) { return adapterData_->getMaxVdCount(out); }
    uint32_t getMaxVdsPerArray(uint8_t* out) { return adapterData_->getMaxVdsPerArray(out); }
    // Named by position only. The byte is handed over uninterpreted, and callers should not read a
    // meaning into it from this class.
    uint32_t getInfoByte1929(uint8_t* out) { return adapterData_->getInfoByte1929(out); }
    // In this call and the similar ones below, the answer is in the byte and the returned number
    // is the result of the call. Writing if (getSrl3Supported(&b)) tests the result and not the
    // support flag.
    uint32_t getSrl3Supported(uint8_t* out) { return adapterData_->getSrl3Supported(out); }
    uint32_t getPrl11Supported(uint8_t* out) { return adapterData_->getPrl11Supported(out); }
    uint32_t getSpanSlicingSupported(uint8_t* out) { return adapterData_->getSpanSlicingSupported(out); }
    // A byte cannot hold a strip size in bytes, since 64 KB is already 65536. Callers therefore
    // have to treat the value as the data object's own encoding and not use it directly in size
    // arithmetic.
    uint32_t getMinStripSize(uint8_t* out) { return adapterData_->getMinStripSize(out); }
    uint32_t getMaxStripSize(uint8_t* out) { return adapterData_->getMaxStripSize(out); }
    uint32_t getSupportedStripSizes(ArrayList<unsigned char>** out) {
        return adapterData_->getSupportedStripSizes(out);
    }
    // The list has the same element type as the lists of RAID levels and strip sizes, so the
    // compiler cannot notice when one is used in place of another.
    uint32_t getSupportedWritePolicies(ArrayList<unsigned char>** out) {
        return adapterData_->getSupportedWritePolicies(out);
    }
    uint32_t getSupportedReadPolicies(ArrayList<unsigned char>** out) {
        return adapterData_->getSupportedReadPolicies(out);
    }
    uint32_t getSupportedIoPolicies(ArrayList<unsigned char>** out) {
        return adapterData_->getSupportedIoPolicies(out);
    }
    uint32_t getDefaultWritePolicy(uint8_t* out) { return adapterData_->getDefaultWritePolicy(out); }
    uint32_t getDefaultReadPolicy(uint8_t* out) { return adapterData_->getDefaultReadPolicy(out); }
    uint32_t getDefaultIoPolicy(uint8_t* out) { return adapterData_->getDefaultIoPolicy(out); }
    uint32_t getDefaultCacheWhenBbuBad(uint8_t* out) { return adapterData_->getDefaultCacheWhenBbuBad(out); }
    // Has the same type as the minimum and maximum strip size above, although the name says
    // stripe.
    uint32_t getDefaultStripeSize(uint8_t* out) { return adapterData_->getDefaultStripeSize(out); }
    uint32_t getDefaultDiskCachePolicy(uint8_t* out) { return adapterData_->getDefaultDiskCachePolicy(out); }
    uint32_t getDiskCachePolicySupported(uint8_t* out) {
        return adapterData_->getDiskCachePolicySupported(out);
    }
    uint32_t getUncertifiedHddPolicy(uint8_t* out) { return adapterData_->getUncertifiedHddPolicy(out); }
    uint32_t getTreatSingleSpanR1eAsR10(uint8_t* out) {
        return adapterData_->getTreatSingleSpanR1eAsR10(out);
    }
    uint32_t getPowerSavingOptions(uint8_t* out) { return adapterData_->getPowerSavingOptions(out); }
    uint32_t getJoinMirrorAllowed(uint8_t* out) { return adapterData_->getJoinMirrorAllowed(out); }
    uint32_t getSsdHddMixInVdAllowed(uint8_t* out) { return adapterData_->getSsdHddMixInVdAllowed(out); }
    uint32_t getSasSataSsdMixInVdAllowed(uint8_t* out) {
        return adapterData_->getSasSataSsdMixInVdAllowed(out);
    }
    uint32_t getSasSataHddMixInVdAllowed(uint8_t* out) {
        return adapterData_->getSasSataHddMixInVdAllowed(out);
    }
    // This one writes 16 bits while its neighbours write 8. The variable behind the pointer must
    // be a uint16_t; casting the address of a byte would let the write run over what lies next to
    // it.
    uint32_t getRevertibleHspSupported(uint16_t* out) { return adapterData_->getRevertibleHspSupported(out); }
    uint32_t getPhyErrorCountersExtSupported(uint8_t* out) {
        return adapterData_->getPhyErrorCountersExtSupported(out);
    }
    uint32_t getMultipathSupported(uint8_t* out) { return adapterData_->getMultipathSupported(out); }
    uint32_t getAllowedOpsSupported(uint8_t* out) { return adapterData_->getAllowedOpsSupported(out); }
    uint32_t getImportAllForeignSupported(uint8_t* out) {
        return adapterData_->getImportAllForeignSupported(out);
    }
    uint32_t getConnectorNameSupported(uint8_t* out) { return adapterData_->getConnectorNameSupported(out); }
    uint32_t getAdapterOpsBit24(uint8_t* out) { return adapterData_->getAdapterOpsBit24(out); }
    uint32_t getSecuritySupported(uint8_t* out) { return adapterData_->getSecuritySupported(out); }
    uint32_t getOceWithoutDrivesSupported(uint8_t* out) {
        return adapterData_->getOceWithoutDrivesSupported(out);
    }
    uint32_t getSpinDownSupported(uint8_t* out) { return adapterData_->getSpinDownSupported(out); }
    uint32_t getPdSpinUpSupported(uint8_t* out) { return adapterData_->getPdSpinUpSupported(out); }
    uint32_t getLdBbmSupported(uint8_t* out) { return adapterData_->getLdBbmSupported(out); }
    uint32_t getSnapshotSupported(uint8_t* out) { return adapterData_->getSnapshotSupported(out); }
    uint32_t getQuickstackSupported(uint8_t* out) { return adapterData_->getQuickstackSupported(out); }
    uint32_t getEkmSupported(uint8_t* out) { return adapterData_->getEkmSupported(out); }
    uint32_t getPiSupported(uint8_t* out) { return adapterData_->getPiSupported(out); }
    uint32_t getLdMirrorSupported(uint8_t* out) { return adapterData_->getLdMirrorSupported(out); }
    uint32_t getPdTemperatureSupported(uint8_t* out) { return adapterData_->getPdTemperatureSupported(out); }
    uint32_t getPowerSaveMaxNoCacheSupported(uint8_t* out) {
        return adapterData_->getPowerSaveMaxNoCacheSupported(out);
    }
    uint32_t getLdPowerSaveSupported(uint8_t* out) { return adapterData_->getLdPowerSaveSupported(out); }
    uint32_t getBlockSsdWriteCacheChange(uint8_t* out) {
        return adapterData_->getBlockSsdWriteCacheChange(out);
    }
    uint32_t getBgOpSuspendResumeAllowed(uint8_t* out) {
        return adapterData_->getBgOpSuspendResumeAllowed(out);
    }
    uint32_t getEmergencySpareSupported(uint8_t* out) {
        return adapterData_->getEmergencySpareSupported(out);
    }
    uint32_t getLogicalSectorSizeSupported(uint8_t* out) {
        return adapterData_->getLogicalSectorSizeSupported(out);
    }
    uint32_t getSscWriteBackSupported(uint8_t* out) { return adapterData_->getSscWriteBackSupported(out); }
    uint32_t getSscRaid5Supported(uint8_t* out) { return adapterData_->getSscRaid5Supported(out); }
    uint32_t getRaidLevelBit15(uint8_t* out) { return adapterData_->getRaidLevelBit15(out); }
    uint32_t getSscAssociationSupported(uint8_t* out) {
        return adapterData_->getSscAssociationSupported(out);
    }
    // The maximum and the current size are both 16 bits wide. They come from two separate calls,
    // so each result has to be checked before the two values are compared.
    uint32_t getMaxSscdSize(uint16_t* out) { return adapterData_->getMaxSscdSize(out); }
    uint32_t getCurrentSscdSize(uint16_t* out) { return adapterData_->getCurrentSscdSize(out); }
    // From here a few questions are answered by the return value itself, with no output pointer
    // and no result code. The usual check of the returned number for an error would misread the
    // answer.
    bool getRealTimeSchedulingSupported() { return adapterData_->getRealTimeSchedulingSupported(); }
    bool getBbuCapabilityFlag() { return adapterData_->getBbuCapabilityFlag(); }
    bool getAdapterOps2Bit18() { return adapterData_->getAdapterOps2Bit18(); }
    // The bit is the return value here, while getSecurityStatusBit9 below returns a result code
    // and puts its bit in the output. Treating the two alike would take a result code for a status
    // bit.
    uint8_t getSecurityStatusBit10() { return adapterData_->getSecurityStatusBit10(); }
    uint32_t getAlarmPresent(uint8_t* out) { return adapterData_->getAlarmPresent(out); }
    uint32_t getMemoryPresent(uint8_t* out) { return adapterData_->getMemoryPresent(out); }
    // Presence comes first and the reading second, both as bytes, so a swap compiles. The separate
    // presence byte lets a caller tell a missing reading from a reading of 0.
    uint32_t getControllerTemperature(uint8_t* present, uint8_t* degrees) {
        return adapterData_->getControllerTemperature(present, degrees);
    }
    uint32_t getRocTemperature(uint8_t* present, uint8_t* degrees) {
        return adapterData_->getRocTemperature(present, degrees);
    }
    // The count is 16 bits wide, whereas getEccBucketSize below gives an 8-bit size, so the two
    // cannot share a variable.
    uint32_t getEccBucketCount(uint16_t* out) { return adapterData_->getEccBucketCount(out); }
    uint32_t getInfoWord1926(uint16_t* out) { return adapterData_->getInfoWord1926(out); }
    uint32_t getInfoWord1996(uint16_t* out) { return adapterData_->getInfoWord1996(out); }
    uint32_t getSecurityKeyAssigned(uint8_t* out) { return adapterData_->getSecurityKeyAssigned(out); }
    uint32_t getSecurityKeyFailed(uint8_t* out) { return adapterData_->getSecurityKeyFailed(out); }
    uint32_t getSecurityKeyState(uint8_t* out) { return adapterData_->getSecurityKeyState(out); }
    uint32_t getSecurityStatusBit9(uint8_t* out) { return adapterData_->getSecurityStatusBit9(out); }
    uint32_t getKeyManagementMode(uint8_t* out) { return adapterData_->getKeyManagementMode(out); }
    uint32_t getRebootRequired(uint8_t* out) { return adapterData_->getRebootRequired(out); }
    uint32_t getCfgAllowedOpBit0(uint8_t* out) { return adapterData_->getCfgAllowedOpBit0(out); }
    uint32_t getCfgAllowedOpBit1(uint8_t* out) { return adapterData_->getCfgAllowedOpBit1(out); }
    uint32_t getRebuildRate(uint8_t* rate) { return adapterData_->getRebuildRate(rate); }
    uint32_t getPropertiesSeqNum(uint16_t* seqNum) { return adapterData_->getPropertiesSeqNum(seqNum); }
    // The parameter name carries the unit. In 16 bits the longest interval is 65535 seconds, which
    // is 18 hours, 12 minutes and 15 seconds.
    uint32_t getPredFailPollInterval(uint16_t* seconds) {
        return adapterData_->getPredFailPollInterval(seconds);
    }
    uint32_t getInterruptThrottleCount(uint16_t* count) {
        return adapterData_->getInterruptThrottleCount(count);
    }
    // Counted in microseconds by its parameter name, unlike the intervals in seconds around it; 16
    // bits reach about 65.5 milliseconds.
    uint32_t getInterruptThrottleCompletion(uint16_t* microseconds) {
        return adapterData_->getInterruptThrottleCompletion(microseconds);
    }
    uint32_t getPatrolReadRate(uint8_t* rate) { return adapterData_->getPatrolReadRate(rate); }
    uint32_t getBgiRate(uint8_t* rate) { return adapterData_->getBgiRate(rate); }
    uint32_t getCcRate(uint8_t* rate) { return adapterData_->getCcRate(rate); }
    uint32_t getReconRate(uint8_t* rate) { return adapterData_->getReconRate(rate); }
    // One byte of seconds reaches 255, or 4 minutes and 15 seconds.
    uint32_t getCacheFlushInterval(uint8_t* seconds) { return adapterData_->getCacheFlushInterval(seconds); }
    uint32_t getSpinupDriveCount(uint8_t* count) { return adapterData_->getSpinupDriveCount(count); }
    uint32_t getSpinupDelay(uint8_t* seconds) { return adapterData_->getSpinupDelay(seconds); }
    uint32_t getClusterEnabled(uint8_t* enabled) { return adapterData_->getClusterEnabled(enabled); }
    uint32_t getCoercionMode(uint8_t* mode) { return adapterData_->getCoercionMode(mode); }
    // The sense is negative, as in the other getters with Disabled in their name. A display that
    // shows whether the feature is on has to invert the value; nothing is inverted here.
    uint32_t getAutoRebuildDisabled(uint8_t* disabled) {
        return adapterData_->getAutoRebuildDisabled(disabled);
    }
    uint32_t getBatteryWarningDisabled(uint8_t* disabled) {
        return adapterData_->getBatteryWarningDisabled(disabled);
    }
    uint32_t getEccBucketSize(uint8_t* size) { return adapterData_->getEccBucketSize(size); }
    uint32_t getEccBucketLeakRate(uint16_t* minutes) { return adapterData_->getEccBucketLeakRate(minutes); }
    uint32_t getAbortCcOnError(uint8_t* abort) { return adapterData_->getAbortCcOnError(abort); }
    uint32_t getAutoDetectBackplaneDisabled(uint8_t* disabled) {
        return adapterData_->getAutoDetectBackplaneDisabled(disabled);
    }
    // From here several on/off settings are read as 32-bit values and not as bytes. The caller's
    // variable must really be a uint32_t, because the data object is given its address as such.
    uint32_t getCopybackDisabled(uint32_t* disabled) { return adapterData_->getCopybackDisabled(disabled); }
    uint32_t getEnableJbod(uint32_t* enabled) { return adapterData_->getEnableJbod(enabled); }
    uint32_t getCacheBypassDisabled(uint32_t* disabled) {
        return adapterData_->getCacheBypassDisabled(disabled);
    }
    uint32_t getCopybackOnSmartError(uint32_t* enabled) {
        return adapterData_->getCopybackOnSmartError(enabled);
    }
    uint32_t getSsdCopybackOnSmartError(uint32_t* enabled) {
        return adapterData_->getSsdCopybackOnSmartError(enabled);
    }
    uint32_t getSpinDownUnconfigured(uint32_t* enabled) {
        return adapterData_->getSpinDownUnconfigured(enabled);
    }
    uint32_t getSpinDownHotSpareDisabled(uint32_t* disabled) {
        return adapterData_->getSpinDownHotSpareDisabled(disabled);
    }
    // Counted in minutes: the 16 bits reach 65535, which is 45 days, 12 hours and 15 minutes.
    uint32_t getSpinDownTime(uint16_t* minutes) { return adapterData_->getSpinDownTime(minutes); }
    // Reads into 32 bits, while setLoadBalanceMode takes the address of a byte. To change and
    // write back the mode, copy it into a uint8_t first and do not reuse the variable's address
    // through a cast.
    uint32_t getLoadBalanceMode(uint32_t* mode) { return adapterData_->getLoadBalanceMode(mode); }
    uint32_t getFdeOnlyEncryption(uint32_t* fdeOnly) { return adapterData_->getFdeOnlyEncryption(fdeOnly); }
    uint32_t getNcqDisabled(uint32_t* disabled) { return adapterData_->getNcqDisabled(disabled); }
    uint32_t getMaintainPdFailHistory(uint8_t* maintain) {
        return adapterData_->getMaintainPdFailHistory(maintain);
    }
    uint32_t getSsdPatrolReadEnabled(uint8_t* enabled) {
        return adapterData_->getSsdPatrolReadEnabled(enabled);
    }
    uint32_t getAutoEnhancedImport(uint32_t* enabled) { return adapterData_->getAutoEnhancedImport(enabled); }
    uint32_t getPrCorrectUnconfiguredAreas(uint32_t* enabled) {
        return adapterData_->getPrCorrectUnconfiguredAreas(enabled);
    }
    uint32_t getRestoreHotSpareOnInsertion(uint8_t* restore) {
        return adapterData_->getRestoreHotSpareOnInsertion(restore);
    }
    uint32_t getOnlineCtrlResetDisabled(uint8_t* disabled) {
        return adapterData_->getOnlineCtrlResetDisabled(disabled);
    }
    uint32_t getBootWithPinnedCache(uint8_t* allowed) {
        return adapterData_->getBootWithPinnedCache(allowed);
    }
    uint32_t getExposeEnclDevices(uint8_t* expose) { return adapterData_->getExposeEnclDevices(expose); }
    // Takes the value by address, and the pointer is not to const, so the data object may also
    // write to the variable. The caller needs a real variable, and should not count on it being
    // unchanged afterwards.
    uint32_t setRebuildRate(uint8_t* rate) { return adapterData_->setRebuildRate(rate); }
    uint32_t setPropertiesSeqNum(uint16_t* seqNum) { return adapterData_->setPropertiesSeqNum(seqNum); }
    uint32_t setPredFailPollInterval(uint16_t* seconds) {
        return adapterData_->setPredFailPollInterval(seconds);
    }
    uint32_t setInterruptThrottleCount(uint16_t* count) {
        return adapterData_->setInterruptThrottleCount(count);
    }
    uint32_t setInterruptThrottleCompletion(uint16_t* microseconds) {
        return adapterData_->setInterruptThrottleCompletion(microseconds);
    }
    uint32_t setPatrolReadRate(uint8_t* rate) { return adapterData_->setPatrolReadRate(rate); }
    uint32_t setBgiRate(uint8_t* rate) { return adapterData_->setBgiRate(rate); }
    uint32_t setCcRate(uint8_t* rate) { return adapterData_->setCcRate(rate); }
    uint32_t setReconRate(uint8_t* rate) { return adapterData_->setReconRate(rate); }
    uint32_t setCacheFlushInterval(uint8_t* seconds) { return adapterData_->setCacheFlushInterval(seconds); }
    uint32_t setSpinupDriveCount(uint8_t* count) { return adapterData_->setSpinupDriveCount(count); }
    uint32_t setSpinupDelay(uint8_t* seconds) { return adapterData_->setSpinupDelay(seconds); }
    // Passed by value, unlike most setters before it. Setters of both kinds are mixed below, so
    // the signature has to be looked up for each one.
    uint32_t setClusterEnabled(uint8_t enabled) { return adapterData_->setClusterEnabled(enabled); }
    uint32_t setCoercionMode(uint8_t* mode) { return adapterData_->setCoercionMode(mode); }
    // Beware of a literal zero. setAutoRebuildDisabled(0) compiles, but passes a null pointer and
    // not the value 0, whereas setClusterEnabled(0) above does pass the value. Put the 0 in a
    // variable and pass its address.
    uint32_t setAutoRebuildDisabled(uint8_t* disabled) {
        return adapterData_->setAutoRebuildDisabled(disabled);
    }
    uint32_t setBatteryWarningDisabled(uint8_t disabled) {
        return adapterData_->setBatteryWarningDisabled(disabled);
    }
    uint32_t setEccBucketSize(uint8_t size) { return adapterData_->setEccBucketSize(size); }
    uint32_t setEccBucketLeakRate(uint16_t minutes) { return adapterData_->setEccBucketLeakRate(minutes); }
    uint32_t setAbortCcOnError(uint8_t abort) { return adapterData_->setAbortCcOnError(abort); }
    uint32_t setAutoDetectBackplaneDisabled(uint8_t* disabled) {
        return adapterData_->setAutoDetectBackplaneDisabled(disabled);
    }
    // The getter uses the same 32-bit type, so one variable serves for reading, changing and
    // writing back.
    uint32_t setCopybackDisabled(uint32_t* disabled) { return adapterData_->setCopybackDisabled(disabled); }
    uint32_t setEnableJbod(uint32_t* enabled) { return adapterData_->setEnableJbod(enabled); }
    uint32_t setCacheBypassDisabled(uint32_t* disabled) {
        return adapterData_->setCacheBypassDisabled(disabled);
    }
    uint32_t setCopybackOnSmartError(uint32_t* enabled) {
        return adapterData_->setCopybackOnSmartError(enabled);
    }
    uint32_t setSsdCopybackOnSmartError(uint32_t* enabled) {
        return adapterData_->setSsdCopybackOnSmartError(enabled);
    }
    uint32_t setSpinDownUnconfigured(uint32_t enabled) {
        return adapterData_->setSpinDownUnconfigured(enabled);
    }
    uint32_t setSpinDownHotSpareDisabled(uint32_t disabled) {
        return adapterData_->setSpinDownHotSpareDisabled(disabled);
    }
    uint32_t setSpinDownTime(uint16_t minutes) { return adapterData_->setSpinDownTime(minutes); }
    // The byte-sized counterpart of the 32-bit getter. The address of the getter's variable does
    // not convert to this parameter, so the compiler refuses it.
    uint32_t setLoadBalanceMode(uint8_t* mode) { return adapterData_->setLoadBalanceMode(mode); }
    uint32_t setFdeOnlyEncryption(uint32_t* fdeOnly) { return adapterData_->setFdeOnlyEncryption(fdeOnly); }
    uint32_t setNcqDisabled(uint32_t disabled) { return adapterData_->setNcqDisabled(disabled); }
    uint32_t setMaintainPdFailHistory(uint8_t* maintain) {
        return adapterData_->setMaintainPdFailHistory(maintain);
    }
    uint32_t setSsdPatrolReadEnabled(uint8_t enabled) {
        return adapterData_->setSsdPatrolReadEnabled(enabled);
    }
    uint32_t setAutoEnhancedImport(uint32_t enabled) { return adapterData_->setAutoEnhancedImport(enabled); }
    uint32_t setPrCorrectUnconfiguredAreas(uint32_t* enabled) {
        return adapterData_->setPrCorrectUnconfiguredAreas(enabled);
    }
    // Neither this nor the commit is called by the getters and setters of this class. A caller
    // that needs the properties loaded first or committed afterwards has to make these calls
    // itself, in that order around its changes.
    uint32_t loadProperties() { return adapterData_->loadProperties(); }
    // Several setters can be followed by a single commit, since the setters here do not issue one.
    // Its result is separate from theirs, so both have to be checked.
    uint32_t commitProperties() { return adapterData_->commitProperties(); }
    // Standing after the commit in this list has no meaning; the setters from here on are
    // forwarded like those above it.
    uint32_t setRestoreHotSpareOnInsertion(uint8_t restore) {
        return adapterData_->setRestoreHotSpareOnInsertion(restore);
    }
    uint32_t setOnlineCtrlResetDisabled(uint8_t disabled) {
        return adapterData_->setOnlineCtrlResetDisabled(disabled);
    }
    uint32_t setBootWithPinnedCache(uint8_t allowed) { return adapterData_->setBootWithPinnedCache(allowed); }
    uint32_t setExposeEnclDevices(uint8_t* expose) { return adapterData_->setExposeEnclDevices(expose); }
    // The parameter is named as a percentage, but its type admits 0 to 255.
    uint32_t getDefaultSnapshotSpace(uint8_t* percent) {
        return adapterData_->getDefaultSnapshotSpace(percent);
    }
    uint32_t getDefaultViewSpace(uint8_t* percent) { return adapterData_->getDefaultViewSpace(percent); }
    uint32_t getAutoSnapshotSpace(uint8_t* percent) { return adapterData_->getAutoSnapshotSpace(percent); }
    // No upper limit is applied before forwarding: 101 reaches the data object as 101, and a
    // refusal can come only from there.
    uint32_t setDefaultSnapshotSpace(uint8_t percent) {
        return adapterData_->setDefaultSnapshotSpace(percent);
    }
    uint32_t setDefaultViewSpace(uint8_t percent) { return adapterData_->setDefaultViewSpace(percent); }
    uint32_t setAutoSnapshotSpace(uint8_t percent) { return adapterData_->setAutoSnapshotSpace(percent); }
    uint32_t getPreventPiImport(uint8_t* prevent) { return adapterData_->getPreventPiImport(prevent); }
    uint32_t setPreventPiImport(uint8_t* prevent) { return adapterData_->setPreventPiImport(prevent); }
    uint32_t getPiEnabled(uint8_t* enabled) { return adapterData_->getPiEnabled(enabled); }
    uint32_t setPiEnabled(uint8_t* enabled) { return adapterData_->setPiEnabled(enabled); }
    // The three emergency-spare settings have their own getters and setters, with no call that
    // handles them together. If the second of three writes fails, nothing in this class takes back
    // the first.
    uint32_t getEmergencyGhspEnabled(uint8_t* enabled) {
        return adapterData_->getEmergencyGhspEnabled(enabled);
    }
    uint32_t getEmergencyUgSpareEnabled(uint8_t* enabled) {
        return adapterData_->getEmergencyUgSpareEnabled(enabled);
    }
    uint32_t getEmergencySpareForSmarterEnabled(uint8_t* enabled) {
        return adapterData_->getEmergencySpareForSmarterEnabled(enabled);
    }
    uint32_t setEmergencyGhspEnabled(uint8_t* enabled) {
        return adapterData_->setEmergencyGhspEnabled(enabled);
    }
    uint32_t setEmergencyUgSpareEnabled(uint8_t* enabled) {
        return adapterData_->setEmergencyUgSpareEnabled(enabled);
    }
    uint32_t setEmergencySpareForSmarterEnabled(uint8_t* enabled) {
        return adapterData_->setEmergencySpareForSmarterEnabled(enabled);
    }
    uint32_t getUseDiskActivityForLocate(uint8_t* enabled) {
        return adapterData_->getUseDiskActivityForLocate(enabled);
    }
    // Takes the value itself although the getter needs an address, so after a read the variable is
    // passed without the ampersand.
    uint32_t setUseDiskActivityForLocate(uint8_t enabled) {
        return adapterData_->setUseDiskActivityForLocate(enabled);
    }
    uint32_t getDefaultLdPowerSavePolicy(uint8_t* policy) {
        return adapterData_->getDefaultLdPowerSavePolicy(policy);
    }
    uint32_t getPowerSaveDisabledInterval(uint8_t* interval) {
        return adapterData_->getPowerSaveDisabledInterval(interval);
    }
    // No unit is given for this 16-bit start or for the 8-bit interval above, and none is
    // converted here. The two differ in width, so they need separate variables.
    uint32_t getPowerSaveDisabledTime(uint16_t* start) {
        return adapterData_->getPowerSaveDisabledTime(start);
    }
    uint32_t getSpinupEnclDriveCount(uint8_t* count) { return adapterData_->getSpinupEnclDriveCount(count); }
    uint32_t getSpinupEnclDelay(uint8_t* delay) { return adapterData_->getSpinupEnclDelay(delay); }
    uint32_t setDefaultLdPowerSavePolicy(uint8_t policy) {
        return adapterData_->setDefaultLdPowerSavePolicy(policy);
    }
    uint32_t setPowerSaveDisabledInterval(uint8_t interval) {
        return adapterData_->setPowerSaveDisabledInterval(interval);
    }
    uint32_t setPowerSaveDisabledTime(uint16_t start) {
        return adapterData_->setPowerSaveDisabledTime(start);
    }
    // Separate from setSpinupDriveCount, and passed differently: a count of 4 goes in by value
    // here, but by the address of a variable holding 4 there.
    uint32_t setSpinupEnclDriveCount(uint8_t count) { return adapterData_->setSpinupEnclDriveCount(count); }
    uint32_t setSpinupEnclDelay(uint8_t delay) { return adapterData_->setSpinupEnclDelay(delay); }
    uint32_t getForceSgpio(uint8_t* force) { return adapterData_->getForceSgpio(force); }
    uint32_t setForceSgpio(uint8_t* force) { return adapterData_->setForceSgpio(force); }
    // These calls take no arguments and give back only a result. Each name is kept apart so that
    // it reaches the operation of the same name; do not merge them because they look alike.
    uint32_t reservedPropertiesOpA() { return adapterData_->reservedPropertiesOpA(); }
    uint32_t reservedPropertiesOpB() { return adapterData_->reservedPropertiesOpB(); }
    uint32_t reservedPropertiesOpC() { return adapterData_->reservedPropertiesOpC(); }
    uint32_t reservedPropertiesOpD() { return adapterData_->reservedPropertiesOpD(); }
    uint32_t reservedPropertiesOpE() { return adapterData_->reservedPropertiesOpE(); }
    uint32_t reservedPropertiesOpF() { return adapterData_->reservedPropertiesOpF(); }
    uint32_t reservedPropertiesTouchA() { return adapterData_->reservedPropertiesTouchA(); }
    uint32_t reservedPropertiesTouchB() { return adapterData_->reservedPropertiesTouchB(); }
    uint32_t getConnectorNameCount(uint8_t* count) { return adapterData_->getConnectorNameCount(count); }
    // The index comes first and the output second. The id found at a table position is an answer
    // of its own and should not be assumed to equal the index.
    uint32_t getConnectorTableEntryId(uint8_t index, uint8_t* id) {
        return adapterData_->getConnectorTableEntryId(index, id);
    }
    // Unlike the version texts, which fill a string of the caller's, this takes the address of a
    // string pointer. The caller passes a pointer variable, and the string it ends up with is not
    // freed by this class.
    uint32_t getConnectorName(uint8_t index, string** name) {
        return adapterData_->getConnectorName(index, name);
    }

    // Boot drive, BIOS, event log, patrol read, consistency-check schedule, alarm, maintenance
    uint32_t beginBootDriveUpdate() { return adapterData_->beginBootDriveUpdate(); }
    // Closes what beginBootDriveUpdate opens. The boot and BIOS setters below call neither of the
    // two, so a caller that wants its changes grouped has to put both calls around them and check
    // this result as well.
    uint32_t commitBootDriveUpdate() { return adapterData_->commitBootDriveUpdate(); }
    uint32_t getBiosEnabled(uint8_t* enabled) { return adapterData_->getBiosEnabled(enabled); }
    uint32_t setBiosEnabled(uint8_t enabled) { return adapterData_->setBiosEnabled(enabled); }
    uint32_t getBiosStopOnError(uint8_t* stop) { return adapterData_->getBiosStopOnError(stop); }
    uint32_t setBiosStopOnError(uint8_t stop) { return adapterData_->setBiosStopOnError(stop); }
    // The element pointer is passed on as it is, without a test for null or for belonging to this
    // controller.
    uint32_t setBootVd(VirtualDisk* vd) { return adapterData_->setBootVd(vd); }
    uint32_t setBootPd(PhysicalDevice* pd) { return adapterData_->setBootPd(pd); }
    // Needs the drive to be named, as setting it does, so the caller must know which one is the
    // boot drive before unsetting it.
    uint32_t unsetBootVd(VirtualDisk* vd) { return adapterData_->unsetBootVd(vd); }
    uint32_t unsetBootPd(PhysicalDevice* pd) { return adapterData_->unsetBootPd(pd); }
    // Gives back an id through a pointer to a pointer, although setBootVd takes the element. A
    // caller that wants to work on the drive has to look up the element from the id.
    uint32_t getBootVd(VdId** id) { return adapterData_->getBootVd(id); }
    // The physical drive is answered as a 16-bit device id written to the caller's variable, so
    // there is no object to release, unlike with the virtual drive above.
    uint32_t getBootPd(uint16_t* deviceId) { return adapterData_->getBootPd(deviceId); }
    uint32_t getKeyAgentFlags(uint8_t* flags) { return adapterData_->getKeyAgentFlags(flags); }
    uint32_t clearEventLog() { return adapterData_->clearEventLog(); }
    uint32_t getEventLogInfo(uint32_t** info) { return adapterData_->getEventLogInfo(info); }
    // The buffer comes first here, but second in getEventList. The sequence number and the class
    // and locale value are both 32 bits wide, so swapping them compiles.
    uint32_t getEventCount(void* buffer, uint32_t seqNum, uint32_t classLocale) {
        return adapterData_->getEventCount(buffer, seqNum, classLocale);
    }
    // The size describes the buffer, and this class cannot check one against the other. It stands
    // next to the class and locale value of the same type, so the order has to be watched.
    uint32_t getEventList(uint32_t seqNum, void* buffer, uint32_t size, uint32_t classLocale) {
        return adapterData_->getEventList(seqNum, buffer, size, classLocale);
    }
    uint32_t startPatrolRead() { return adapterData_->startPatrolRead(); }
    uint32_t stopPatrolRead() { return adapterData_->stopPatrolRead(); }
    uint32_t suspendPatrolRead() { return adapterData_->suspendPatrolRead(); }
    uint32_t resumePatrolRead() { return adapterData_->resumePatrolRead(); }
    uint32_t setPatrolReadMode(uint8_t mode) { return adapterData_->setPatrolReadMode(mode); }
    uint32_t setPatrolReadOnSsd(uint8_t on) { return adapterData_->setPatrolReadOnSsd(on); }
    uint32_t getPatrolReadOnSsd(uint8_t* on) { return adapterData_->getPatrolReadOnSsd(on); }
    // Unsigned, unlike the delay of the scheduled consistency check. A caller's -1 would arrive as
    // 4294967295 seconds.
    uint32_t setPatrolReadExecutionDelay(uint32_t seconds) {
        return adapterData_->setPatrolReadExecutionDelay(seconds);
    }
    // Fields of the tm follow the C library: the year counts from 1900 and the month from 0, so
    // March 2024 is tm_year 124 and tm_mon 2. Nothing is normalised or shifted between time zones
    // on the way.
    uint32_t setPatrolReadStartTime(const tm* start) { return adapterData_->setPatrolReadStartTime(start); }
    uint32_t setPatrolReadMaxConcurrentPds(uint8_t count) {
        return adapterData_->setPatrolReadMaxConcurrentPds(count);
    }
    // This and the other patrol-read getters just below return the value itself, with no result
    // code. A 0 from them is an answer and must not be taken for success.
    uint8_t getPatrolReadMode() { return adapterData_->getPatrolReadMode(); }
    uint32_t getPatrolReadExecutionDelay() { return adapterData_->getPatrolReadExecutionDelay(); }
    uint8_t getPatrolReadState() { return adapterData_->getPatrolReadState(); }
    uint32_t getPatrolReadIterations() { return adapterData_->getPatrolReadIterations(); }
    uint8_t getPatrolReadPdsCompleted() { return adapterData_->getPatrolReadPdsCompleted(); }
    bool getScheduledCcSupported() { return adapterData_->getScheduledCcSupported(); }
    // Sets mode, exclusions, start and delay in one call. The list of excluded drives is passed in
    // by a single pointer and stays the caller's as far as this class is concerned.
    uint32_t setScheduledCc(uint8_t mode, ArrayList<unsigned short>* excludedVds, const tm* start,
                            int32_t delay) {
        return adapterData_->setScheduledCc(mode, excludedVds, start, delay);
    }
    uint32_t setScheduledCcStartTime(const tm* start) { return adapterData_->setScheduledCcStartTime(start); }
    // Signed, so a negative delay reaches the data object as negative. The getter below answers in
    // an unsigned variable, where -1 would read as 4294967295.
    uint32_t setScheduledCcExecutionDelay(int32_t seconds) {
        return adapterData_->setScheduledCcExecutionDelay(seconds);
    }
    uint32_t getScheduledCcMode(uint8_t* mode) { return adapterData_->getScheduledCcMode(mode); }
    uint32_t getScheduledCcExecutionDelay(uint32_t* seconds) {
        return adapterData_->getScheduledCcExecutionDelay(seconds);
    }
    uint32_t getScheduledCcStartTime(tm* start) { return adapterData_->getScheduledCcStartTime(start); }
    uint32_t getScheduledCcState(uint8_t* state) { return adapterData_->getScheduledCcState(state); }
    uint32_t getScheduledCcIterations(uint32_t* iterations) {
        return adapterData_->getScheduledCcIterations(iterations);
    }
    uint32_t getScheduledCcVdsCompleted(uint8_t* count) {
        return adapterData_->getScheduledCcVdsCompleted(count);
    }
    // Takes a list the caller has already made, not the address of a list pointer as the
    // supported-levels call does. The elements are 16 bits wide, matching the list that
    // setScheduledCc takes.
    uint32_t getScheduledCcExcludedVds(ArrayList<unsigned short>* targetIds) {
        return adapterData_->getScheduledCcExcludedVds(targetIds);
    }
    uint32_t getAlarmStatus(uint8_t* status) { return adapterData_->getAlarmStatus(status); }
    // The action is a signed byte while the status above is unsigned. A value over 127 changes
    // sign on the way in: 200 becomes -56.
    uint32_t setAlarm(int8_t action) { return adapterData_->setAlarm(action); }
    uint32_t flushCache() { return adapterData_->flushCache(); }
    // No confirmation is asked for and the cache is not flushed by this class first. A caller that
    // wants flushCache to run before this has to call it and check its result.
    uint32_t shutdown(uint8_t value) { return adapterData_->shutdown(value); }
    uint32_t restart(uint8_t value) { return adapterData_->restart(value); }
    uint32_t runDiagnostic(uint32_t seconds) { return adapterData_->runDiagnostic(seconds); }
    uint32_t stopDiagnostic() { return adapterData_->stopDiagnostic(); }
    // Takes effect on the call alone, with no argument to confirm it, so any question to the user
    // has to be asked before.
    uint32_t restoreFactoryDefaults() { return adapterData_->restoreFactoryDefaults(); }
    // The mask is 64 bits wide. Testing its upper half needs a 64-bit one to shift: uint64_t{1} <<
    // 40 works, while 1 << 40 shifts an int past its width and is undefined.
    uint32_t getPreservedCacheList(uint64_t* mask) { return adapterData_->getPreservedCacheList(mask); }
    // Handles one target per call and does not consult the mask from the list call above.
    uint32_t discardPreservedCache(uint8_t targetId) { return adapterData_->discardPreservedCache(targetId); }

    // SSD-cache associations
    uint32_t getCacheAssociationList(uint32_t** out, uint8_t targetId) {
        // The list comes back through a pointer to a pointer and is not freed here. The target id
        // narrows the question, and is a byte.
        return adapterData_->getCacheAssociationList(out, targetId);
    }
    // Takes a bare pointer with no count beside it, so the number of records has to be known from
    // the data itself; this class can neither check nor add it.
    uint32_t setCacheAssociationList(uint32_t* records) {
        return adapterData_->setCacheAssociationList(records);
    }

    // Security keys, PHYs, pass-through, connector modes, event capture, drive performance monitoring,
    // performance mode
    uint32_t setSecurityKey(string* key, string* passPhrase, string* keyId, uint8_t flags) {
        // Key, pass phrase and key id are all string pointers in a row, so a wrong order compiles
        // and would store one as another. The strings are not copied here and must stay alive for
        // the length of the call.
        return adapterData_->setSecurityKey(key, passPhrase, keyId, flags);
    }
    uint32_t setEkmSecurityKey(uint8_t flags) { return adapterData_->setEkmSecurityKey(flags); }
    // The confirmation exists in two forms, with the key text and, below, without it. They are
    // separate operations of the data object, and a null key given to this one is not turned into
    // the other.
    uint32_t confirmSecurityKeyChange(string* key) { return adapterData_->confirmSecurityKeyChange(key); }
    uint32_t confirmSecurityKeyChangeNoKey() { return adapterData_->confirmSecurityKeyChangeNoKey(); }
    uint32_t setEscrowKey(string* key) { return adapterData_->setEscrowKey(key); }
    uint32_t verifySecurityKey(string* key, uint8_t flags) {
        return adapterData_->verifySecurityKey(key, flags);
    }
    uint32_t destroySecurityKey() { return adapterData_->destroySecurityKey(); }
    uint32_t getSecurityKeyId(string* out) { return adapterData_->getSecurityKeyId(out); }
    uint32_t setSecurityKeyId(string* keyId) { return adapterData_->setSecurityKeyId(keyId); }
    // Answers into a string just as getSecurityKeyId does, but reaches a different operation of
    // the data object. The two are therefore not interchangeable, even though their signatures
    // match.
    uint32_t getSecurityKeyIdDirect(string* out) { return adapterData_->getSecurityKeyIdDirect(out); }
    uint32_t getPhyCount(uint32_t* count) { return adapterData_->getPhyCount(count); }
    // The PHY number is signed here, unsigned in the counter calls and a single byte in
    // getPhyEntryRef. A caller's -1 arrives as -1, 4294967295 and 255 respectively, so bad numbers
    // should be caught before the call.
    uint32_t getPhyDisabled(int32_t phy, uint8_t* disabled) {
        return adapterData_->getPhyDisabled(phy, disabled);
    }
    // The counters go to a plain pointer, and the signature does not say how many are written. The
    // caller has to provide the room the data object expects; a single uint32_t should not be
    // assumed to be enough.
    uint32_t getPhyErrorCounters(uint32_t phy, uint32_t* counters) {
        return adapterData_->getPhyErrorCounters(phy, counters);
    }
    uint32_t getPhyErrorCountersExt(uint32_t phy, uint32_t* counters) {
        return adapterData_->getPhyErrorCountersExt(phy, counters);
    }
    uint32_t getPhyEntryRef(uint8_t* out, uint8_t phy) { return adapterData_->getPhyEntryRef(out, phy); }
    // The data pointer is passed by address and named as going both ways, so the caller should
    // read it again after the call. The size goes in by value, so no new length can come back
    // through it.
    uint32_t passThroughQuery(uint32_t function, uint32_t code, uint32_t page, uint32_t target,
                              int8_t alternate, void** inout, uint64_t size) {
        return adapterData_->passThroughQuery(function, code, page, target, alternate, inout, size);
    }
    // The function number is one byte here but 32 bits in the other two pass-through calls: 300
    // would arrive as 44. The length comes back through a signed variable, whereas the write call
    // uses an unsigned one.
    uint32_t passThroughReadPage(uint8_t function, uint64_t ignored, int32_t page, uint32_t target,
                                 uint8_t alternate, void** out, int32_t* outLength) {
        return adapterData_->passThroughReadPage(function, ignored, page, target, alternate, out, outLength);
    }
    // The length is passed by address, so it can change during the call. Keep a copy if the
    // original length is needed afterwards.
    uint32_t passThroughWritePage(int32_t function, uint32_t code, int32_t page, uint32_t target,
                                  uint8_t alternate, void** data, uint32_t* length) {
        return adapterData_->passThroughWritePage(function, code, page, target, alternate, data, length);
    }
    // As with the properties, loading and committing are left to the caller: reading or setting a
    // single connector's mode through this class triggers neither.
    uint32_t loadConnectorModes() { return adapterData_->loadConnectorModes(); }
    uint32_t getConnectorCount(uint8_t* count) { return adapterData_->getConnectorCount(count); }
    uint32_t getConnectorMode(uint8_t* mode, uint8_t connector) {
        return adapterData_->getConnectorMode(mode, connector);
    }
    // Mode first, connector second, both bytes, so a swap compiles unnoticed: setConnectorMode(1,
    // 0) asks for mode 1 on connector 0, not mode 0 on connector 1.
    uint32_t setConnectorMode(uint8_t mode, uint8_t connector) {
        return adapterData_->setConnectorMode(mode, connector);
    }
    uint32_t commitConnectorModes() { return adapterData_->commitConnectorModes(); }
    uint32_t startAdvancedEventCapture(uint32_t events) {
        return adapterData_->startAdvancedEventCapture(events);
    }
    uint32_t stopAec() { return adapterData_->stopAec(); }
    // Distinct from stopping the capture above; neither call implies the other in this class.
    uint32_t disableAec() { return adapterData_->disableAec(); }
    uint32_t setAecMode(uint8_t mode) { return adapterData_->setAecMode(mode); }
    // The mask is signed, so one with its top bit set shows up as a negative number: 0x80000000 is
    // -2147483648, with the same bits. Use bit operations on it and not comparisons of size.
    uint32_t setAecFilterMask(int32_t mask, uint8_t which) {
        return adapterData_->setAecFilterMask(mask, which);
    }
    // Takes the bits to clear, not the mask that should remain. The second argument has to match
    // the one used when setting them.
    uint32_t clearAecFilterMask(int32_t mask, uint8_t which) {
        return adapterData_->clearAecFilterMask(mask, which);
    }
    // The buffer is untyped and comes without a size in bytes, so the caller must make it large
    // enough beforehand. The count is passed by address and has to be a valid variable.
    uint32_t readAecData(void* buffer, uint8_t which, uint32_t* count) {
        return adapterData_->readAecData(buffer, which, count);
    }
    uint32_t getAecSettings(void* buffer) { return adapterData_->getAecSettings(buffer); }
    uint32_t getDpmConfig(uint8_t* state, uint32_t* config) {
        return adapterData_->getDpmConfig(state, config);
    }
    // Not the mirror of the getter: it takes two bytes by value, while the getter gives a byte and
    // a 32-bit value. What was read cannot simply be handed back.
    uint32_t setDpmConfig(uint8_t mode, uint8_t value) { return adapterData_->setDpmConfig(mode, value); }
    uint32_t getPerfMode(uint8_t* mode) { return adapterData_->getPerfMode(mode); }
    uint32_t setPerfMode(uint8_t mode) { return adapterData_->setPerfMode(mode); }
    uint32_t getPerfModeTuning(uint8_t mode, uint8_t* first, uint8_t* second) {
        return adapterData_->getPerfModeTuning(mode, first, second);
    }
    // Three bytes in a row, with the mode first. The tuning belongs to the mode named in the call,
    // and the call does not switch to that mode; setPerfMode is separate.
    uint32_t setPerfModeTuning(uint8_t mode, uint8_t first, uint8_t second) {
        return adapterData_->setPerfModeTuning(mode, first, second);
    }
    uint32_t downgradeController() { return adapterData_->downgradeController(); }

private:
    // Set once in the constructor and not changed afterwards. It is the base's data object under
    // its exact type, which saves a cast in each forward. This class has no destructor that
    // deletes it, so it must stay valid for as long as the element is used.
    AdapterData* adapterData_;
};
