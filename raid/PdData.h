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

#include "core/apstring.h"
#include "raid/RaidElementData.h"

class PhysicalDevice;

class PdData : public RaidElementData {
public:
    using RaidElementData::RaidElementData;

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

    // ---- Pass-through ----
    // IDENTIFY DEVICE of a SATA drive: 512 bytes.
    virtual uint32_t readAtaIdentify(uint8_t* buffer) = 0;
    // `makerFlag` 1 and the 12-byte part number when the drive is of the
    // maker that keeps one in its INQUIRY data.
    virtual uint32_t readInquiry(uint8_t* makerFlag, char partNumber[12]) = 0;
    virtual uint32_t getEnclosureInquiry(uint8_t* knownEnclosure, uint64_t* serial, uint8_t fru[3],
                                         uint64_t* esmSerial, uint8_t zoning[6], uint32_t* zoningMode) = 0;
};
