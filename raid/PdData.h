// What the command layer can ask of a physical drive and tell it, over the
// firmware. Most answers come from the drive's 512-byte information block,
// read once per data object; the allowed-operations word is asked anew every
// time. The physical-drive element forwards each operation of the same name.
//
// Results: 0, kFailed, or the firmware status of the command that failed;
// values go out through the pointers, untouched on failure. Operations that
// answer a bool or a byte say so.
#pragma once

#include <cstdint>

#include "core/Result.h"
#include "core/apstring.h"
#include "raid/RaidElementData.h"

class Array;
class PhysicalDevice;
template <typename T>
class ArrayList;

class PdData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

    // ---- Report texts ----
    // toString (the element's description) gives identity, place and error
    // counters; these two the sizes, state, firmware level and inquiry text,
    // and the security, speeds, temperature, protection information and
    // ports. Each is empty when the drive cannot be read or is a tape; they
    // print nothing and fail nothing.
    virtual void getSizeStateText(string* out) = 0;
    virtual void getSecurityLinkText(string* out) = 0;

    // ---- Identity and place ----
    virtual uint32_t getDeviceId(uint16_t* out) = 0;
    virtual uint32_t getSequenceNumber(uint16_t* out) = 0;
    // Device id in the low half, sequence number in the high half: what
    // drive commands carry in mailbox bytes 0 to 3.
    virtual uint32_t getPdRef(uint32_t* out) = 0;
    virtual uint32_t getEnclDeviceId(uint16_t* out) = 0;
    virtual uint32_t getEnclIndex(uint8_t* out) = 0;
    virtual uint32_t getSlotNumber(uint8_t* out) = 0;
    virtual uint32_t getScsiDeviceType(uint8_t* out) = 0;
    virtual uint32_t getEnclPosition(uint8_t* out) = 0;
    virtual uint32_t getConnectorIndex(uint8_t* out) = 0;
    // A new string the caller deletes.
    virtual uint32_t getConnector(string** out) = 0;
    virtual uint32_t getConnectorEx(uint8_t* out) = 0;
    virtual bool isBehindConnector() = 0;
    virtual bool isEnclosureFieldUnset() = 0;
    virtual uint32_t getEnclPartnerId(uint16_t* out) = 0;
    virtual uint32_t getPartnerPd(PhysicalDevice** out) = 0;

    // ---- Counters, sizes (blocks), state ----
    virtual uint32_t getMediaErrorCount(uint32_t* out) = 0;
    virtual uint32_t getOtherErrorCount(uint32_t* out) = 0;
    virtual uint32_t getPredictiveFailureCount(uint32_t* out) = 0;
    virtual uint32_t getLastPredictiveFailureSeq(uint32_t* out) = 0;
    virtual uint32_t getRawSize(uint64_t* out) = 0;
    virtual uint32_t getNonCoercedSize(uint64_t* out) = 0;
    virtual uint32_t getCoercedSize(uint64_t* out) = 0;
    virtual uint32_t getFwState(uint16_t* out) = 0;
    virtual uint32_t getPowerState(uint16_t* out) = 0;
    virtual uint32_t getTemperature(uint8_t* out) = 0;
    // 1 when the drive does not answer (0 returned whatever the reason; a
    // drive the firmware does not know clears the last-status word).
    virtual uint32_t isNotPresent(uint8_t* out) = 0;
    virtual uint32_t isUnconfiguredGood(uint8_t* out) = 0;

    // ---- Kind and link ----
    virtual uint32_t getInterfaceType(uint8_t* out) = 0;  // 1 SCSI, 2 SAS, 3 SATA, 4 FC
    virtual uint32_t getMediaType(uint8_t* out) = 0;      // 0 hard disk, else solid state
    virtual uint32_t getBlockSize(uint16_t* out) = 0;
    virtual uint32_t getEmulatedBlockSize(uint16_t* out) = 0;
    virtual uint32_t getDeviceSpeed(uint8_t* out) = 0;
    virtual uint32_t getLinkSpeed(uint8_t* out) = 0;
    virtual uint32_t getWidePortCapable(uint8_t* out) = 0;
    virtual bool isWidePortCapable() = 0;
    virtual uint32_t hasSataBridge(uint8_t* out) = 0;
    virtual uint32_t isNotCertified(uint8_t* out) = 0;
    virtual uint32_t isNotSupported(uint8_t* out) = 0;
    // Pointers into the information block: the two SAS addresses (2 x u64,
    // little-endian) and the kInquiryLength bytes of standard INQUIRY data.
    static constexpr uint32_t kInquiryLength = 96;
    virtual uint32_t getSasAddresses(const uint8_t** out) = 0;
    virtual uint32_t getInquiryData(const uint8_t** out) = 0;

    // ---- Foreign, spares, security, protection information ----
    virtual uint32_t getForeignFlag(uint8_t* out) = 0;
    virtual bool isForeign() = 0;
    virtual bool isForeignImportable() = 0;
    virtual bool isCommissionedSpare() = 0;
    virtual bool isEmergencySpare() = 0;
    virtual uint32_t getFdeCapable(uint16_t* out) = 0;
    virtual uint32_t getSecured(uint16_t* out) = 0;
    // These two answer true when the information cannot be read.
    virtual bool getSecurityForeign(uint8_t* out) = 0;
    virtual bool getLocked(uint8_t* out) = 0;
    virtual uint32_t getNeedsEkmAttention(uint8_t* out) = 0;
    virtual uint32_t getSecurityKeyId(string* out) = 0;
    virtual uint32_t getPiCapable(uint16_t* out) = 0;
    virtual uint32_t getPiType(uint16_t* out) = 0;

    // ---- Allowed operations ----
    // Bits of the drive's allowed-operations word, asked anew each time;
    // 1 when the controller does not report the word.
    virtual uint32_t getAllowedOpBit0(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit1(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit2(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit3(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit4(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit5(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit6(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit7(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit8(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit9(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit10(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit11(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit12(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit16(uint8_t* out) = 0;
    virtual bool getAllowedOpBit24() = 0;
    virtual bool isEraseAllowed() = 0;
    // 1 in `out` when firmware download to the drive is not allowed (bit 16
    // of the word asked anew, or of the information block's word when the
    // controller does not report it).
    virtual uint32_t isFwDownloadBlocked(uint8_t* /*out*/) { return kFailed; }
    // Bits of the word inside the information block.
    virtual uint32_t getAllowedOpBit14(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit15(uint8_t* out) = 0;
    virtual uint32_t getReprovisionAllowed(uint8_t* out) = 0;
    virtual uint32_t getAllowedOpBit18(uint8_t* out) = 0;
    virtual uint32_t getRebuildSuspendAllowed(uint8_t* out) = 0;
    virtual uint32_t getRebuildResumeAllowed(uint8_t* out) = 0;
    virtual uint32_t getCopybackSuspendAllowed(uint8_t* out) = 0;
    virtual uint32_t getCopybackResumeAllowed(uint8_t* out) = 0;

    // ---- What the configuration builder records in the drive ----
    // A state taken from a (foreign) configuration: 0xFFFF when not set.
    virtual uint32_t setCfgStateWord(uint16_t state) = 0;
    virtual uint32_t getCfgStateWord(uint16_t* out) = 0;
    virtual uint32_t setCfgFlag() = 0;
    virtual uint8_t getCfgFlag() = 0;

    // ---- Operations ----
    // Spins the drive up when the controller can and the drive is spun
    // down; while the firmware answers that a power-state update is in
    // progress it asks again every kSpinUpRetryMs, kSpinUpSends times at
    // most, and returns the last answer.
    static constexpr uint32_t kSpinUpRetryMs = 5000;
    static constexpr uint32_t kSpinUpSends = 12;
    virtual uint32_t spinUp() = 0;

    // ---- Drive operations ----
    // Each sends one firmware command naming the drive by the reference of
    // its information block (so that the firmware refuses a command meant for
    // the drive as it was before a change) or by its device id, and answers
    // the firmware's status. A data object without them fails each (kFailed).
    static constexpr uint32_t kProgressWords = 8;    // the progress block: 32 bytes
    static constexpr uint32_t kPerfStatsValues = 7;  // a performance page: 56 bytes
    static constexpr uint32_t kLongestCommandsKind = 2;
    static constexpr uint32_t kLongestCommandsSize = 400;
    static constexpr uint32_t kStatisticsSize = 40;  // any other kind
    static constexpr uint32_t kHistogramSize = 152;

    // The firmware state (0 unconfigured good, 16 offline, 24 online, 64
    // JBOD). A drive that has the state already is refused without a command.
    // 0x5F (the controller may convert no more drives out of JBOD) is
    // returned as it is; any other refusal gives kFailed, its status staying
    // in the last-status word. On success the data object shows the new
    // state.
    virtual uint32_t setState(uint8_t /*state*/) { return kFailed; }
    virtual uint32_t startRebuild() { return kFailed; }
    virtual uint32_t stopRebuild() { return kFailed; }
    virtual uint32_t startClear() { return kFailed; }
    virtual uint32_t stopClear() { return kFailed; }
    virtual uint32_t startLocate(uint16_t /*value*/) { return kFailed; }
    virtual uint32_t stopLocate() { return kFailed; }
    virtual uint32_t markMissing() { return kFailed; }
    virtual uint32_t prepareForRemoval() { return kFailed; }
    virtual uint32_t undoPrepareForRemoval() { return kFailed; }
    // A copyback from this drive, an array member, to `destination`; a
    // destination that cannot be read is refused with its status before
    // anything is sent.
    virtual uint32_t startCopyback(PhysicalDevice* /*destination*/) { return kFailed; }
    virtual uint32_t stopCopyback() { return kFailed; }
    virtual uint32_t instantSecureErase() { return kFailed; }
    virtual uint32_t reprovision() { return kFailed; }
    virtual uint32_t suspendRebuild() { return kFailed; }
    virtual uint32_t resumeRebuild() { return kFailed; }
    virtual uint32_t suspendCopyback() { return kFailed; }
    virtual uint32_t resumeCopyback() { return kFailed; }
    // Pattern bytes of 0 are sent as 0xAA and 0x55.
    virtual uint32_t startErase(uint8_t /*type*/, uint8_t /*pattern1*/, uint8_t /*pattern2*/) {
        return kFailed;
    }
    virtual uint32_t stopErase() { return kFailed; }
    virtual uint32_t removeHotSpare() { return kFailed; }
    // A global spare without `arrays`, else one dedicated to them (at most
    // the 16 a spare record holds: a longer list is refused with kFailed
    // before anything is sent). The revertible bit is sent only where the controller has
    // revertible spares.
    virtual uint32_t makeHotSpare(ArrayList<Array*>* /*arrays*/, uint8_t /*revertible*/,
                                  uint8_t /*enclosureAffinity*/) {
        return kFailed;
    }
    // An operation the drive's firmware interface does not have.
    virtual uint32_t unsupportedOp() { return kFailed; }

    // The drive's progress block, copied to `out` on success.
    virtual uint32_t getProgress(uint32_t /*out*/[kProgressWords]) { return kFailed; }
    // The performance monitor's pages: a page of seven u64 values; the
    // statistics of a kind (kLongestCommandsSize bytes for the longest
    // commands, kStatisticsSize for the others); the response-time histogram.
    virtual uint32_t getPerfStats(uint32_t /*page*/, uint64_t /*out*/[kPerfStatsValues]) { return kFailed; }
    virtual uint32_t getStatistics(uint32_t /*kind*/, uint8_t* /*out*/) { return kFailed; }
    virtual uint32_t getResponseTimeHistogram(uint8_t /*out*/[kHistogramSize]) { return kFailed; }

    // ---- Pass-through ----
    // IDENTIFY DEVICE of a SATA drive: 512 bytes.
    virtual uint32_t readAtaIdentify(uint8_t* buffer) = 0;
    // `makerFlag` 1 and the 12-byte part number when the drive is of the
    // maker that keeps one in its INQUIRY data.
    virtual uint32_t readInquiry(uint8_t* makerFlag, char partNumber[12]) = 0;
    virtual uint32_t getEnclosureInquiry(uint8_t* knownEnclosure, uint64_t* serial, uint8_t fru[3],
                                         uint64_t* esmSerial, uint8_t zoning[6], uint32_t* zoningMode) = 0;
};
