// A drive's data object over the firmware. The drive's 512-byte information
// block is read on first use and kept for the life of the object, so the
// object shows the drive as it was then; a failed read keeps nothing, and the
// next question tries again. The allowed-operations word is not kept: each
// question about it asks the firmware anew.
//
// Pass-through commands address a drive by one byte; a drive whose device id
// does not fit in it is refused without sending anything, so that no command
// reaches another drive.
#pragma once

#include <cstdint>

#include "raid/PdData.h"

class Adapter;
class PdReportText;
class PdIdCbx;

class PdDataCbx : public PdData {
public:
    static constexpr uint32_t kInfoSize = 512;
    static constexpr uint16_t kCfgStateUnset = 0xFFFF;

    // `id` (a PdIdCbx) is owned; without one every reader fails.
    PdDataCbx(Controller* controller, RaidElementId* id);
    ~PdDataCbx() override;

    // ---- Report texts ----
    string toString() override;
    void getSizeStateText(string* out) override;
    void getSecurityLinkText(string* out) override;

    // ---- Identity and place ----
    uint32_t getDeviceId(uint16_t* out) override;
    uint32_t getSequenceNumber(uint16_t* out) override;
    uint32_t getPdRef(uint32_t* out) override;
    uint32_t getEnclDeviceId(uint16_t* out) override;
    uint32_t getEnclIndex(uint8_t* out) override;
    uint32_t getSlotNumber(uint8_t* out) override;
    uint32_t getScsiDeviceType(uint8_t* out) override;
    uint32_t getEnclPosition(uint8_t* out) override;
    uint32_t getConnectorIndex(uint8_t* out) override;
    uint32_t getConnector(string** out) override;
    uint32_t getConnectorEx(uint8_t* out) override;
    bool isBehindConnector() override;
    bool isEnclosureFieldUnset() override;
    uint32_t getEnclPartnerId(uint16_t* out) override;
    uint32_t getPartnerPd(PhysicalDevice** out) override;

    // ---- Counters, sizes (blocks), state ----
    uint32_t getMediaErrorCount(uint32_t* out) override;
    uint32_t getOtherErrorCount(uint32_t* out) override;
    uint32_t getPredictiveFailureCount(uint32_t* out) override;
    uint32_t getLastPredictiveFailureSeq(uint32_t* out) override;
    uint32_t getRawSize(uint64_t* out) override;
    uint32_t getNonCoercedSize(uint64_t* out) override;
    uint32_t getCoercedSize(uint64_t* out) override;
    uint32_t getFwState(uint16_t* out) override;
    uint32_t getPowerState(uint16_t* out) override;
    uint32_t getTemperature(uint8_t* out) override;
    uint32_t isNotPresent(uint8_t* out) override;
    uint32_t isUnconfiguredGood(uint8_t* out) override;

    // ---- Kind and link ----
    uint32_t getInterfaceType(uint8_t* out) override;
    uint32_t getMediaType(uint8_t* out) override;
    uint32_t getBlockSize(uint16_t* out) override;
    uint32_t getEmulatedBlockSize(uint16_t* out) override;
    uint32_t getDeviceSpeed(uint8_t* out) override;
    uint32_t getLinkSpeed(uint8_t* out) override;
    uint32_t getWidePortCapable(uint8_t* out) override;
    bool isWidePortCapable() override;
    uint32_t hasSataBridge(uint8_t* out) override;
    uint32_t isNotCertified(uint8_t* out) override;
    uint32_t isNotSupported(uint8_t* out) override;
    uint32_t getSasAddresses(const uint8_t** out) override;
    uint32_t getInquiryData(const uint8_t** out) override;

    // ---- Foreign, spares, security, protection information ----
    uint32_t getForeignFlag(uint8_t* out) override;
    bool isForeign() override;
    bool isForeignImportable() override;
    bool isCommissionedSpare() override;
    bool isEmergencySpare() override;
    uint32_t getFdeCapable(uint16_t* out) override;
    uint32_t getSecured(uint16_t* out) override;
    bool getSecurityForeign(uint8_t* out) override;
    bool getLocked(uint8_t* out) override;
    uint32_t getNeedsEkmAttention(uint8_t* out) override;
    uint32_t getSecurityKeyId(string* out) override;
    uint32_t getPiCapable(uint16_t* out) override;
    uint32_t getPiType(uint16_t* out) override;

    // ---- Allowed operations ----
    uint32_t getAllowedOpBit0(uint8_t* out) override { return allowedOpBit(0, out); }
    uint32_t getAllowedOpBit1(uint8_t* out) override { return allowedOpBit(1, out); }
    uint32_t getAllowedOpBit2(uint8_t* out) override { return allowedOpBit(2, out); }
    uint32_t getAllowedOpBit3(uint8_t* out) override { return allowedOpBit(3, out); }
    uint32_t getAllowedOpBit4(uint8_t* out) override { return allowedOpBit(4, out); }
    uint32_t getAllowedOpBit5(uint8_t* out) override { return allowedOpBit(5, out); }
    uint32_t getAllowedOpBit6(uint8_t* out) override { return allowedOpBit(6, out); }
    uint32_t getAllowedOpBit7(uint8_t* out) override { return allowedOpBit(7, out); }
    uint32_t getAllowedOpBit8(uint8_t* out) override { return allowedOpBit(8, out); }
    uint32_t getAllowedOpBit9(uint8_t* out) override { return allowedOpBit(9, out); }
    uint32_t getAllowedOpBit10(uint8_t* out) override { return allowedOpBit(10, out); }
    uint32_t getAllowedOpBit11(uint8_t* out) override { return allowedOpBit(11, out); }
    uint32_t getAllowedOpBit12(uint8_t* out) override { return allowedOpBit(12, out); }
    uint32_t getAllowedOpBit16(uint8_t* out) override;
    bool getAllowedOpBit24() override { return allowedOpOrTrue(24); }
    bool isEraseAllowed() override { return allowedOpOrTrue(25); }
    uint32_t isFwDownloadBlocked(uint8_t* out) override;
    uint32_t getAllowedOpBit14(uint8_t* out) override;
    uint32_t getAllowedOpBit15(uint8_t* out) override;
    uint32_t getReprovisionAllowed(uint8_t* out) override;
    uint32_t getAllowedOpBit18(uint8_t* out) override;
    uint32_t getRebuildSuspendAllowed(uint8_t* out) override;
    uint32_t getRebuildResumeAllowed(uint8_t* out) override;
    uint32_t getCopybackSuspendAllowed(uint8_t* out) override;
    uint32_t getCopybackResumeAllowed(uint8_t* out) override;

    // ---- What the configuration builder records in the drive ----
    uint32_t setCfgStateWord(uint16_t state) override;
    uint32_t getCfgStateWord(uint16_t* out) override;
    uint32_t setCfgFlag() override;
    uint8_t getCfgFlag() override { return cfgFlag_; }

    // ---- Operations ----
    uint32_t spinUp() override;

    // ---- Drive operations ----
    uint32_t setState(uint8_t state) override;
    uint32_t startRebuild() override;
    uint32_t stopRebuild() override;
    uint32_t startClear() override;
    uint32_t stopClear() override;
    uint32_t startLocate(uint16_t value) override;
    uint32_t stopLocate() override;
    uint32_t markMissing() override;
    uint32_t prepareForRemoval() override;
    uint32_t undoPrepareForRemoval() override;
    uint32_t startCopyback(PhysicalDevice* destination) override;
    uint32_t stopCopyback() override;
    uint32_t instantSecureErase() override;
    uint32_t reprovision() override;
    uint32_t suspendRebuild() override;
    uint32_t resumeRebuild() override;
    uint32_t suspendCopyback() override;
    uint32_t resumeCopyback() override;
    uint32_t startErase(uint8_t type, uint8_t pattern1, uint8_t pattern2) override;
    uint32_t stopErase() override;
    uint32_t removeHotSpare() override;
    uint32_t makeHotSpare(ArrayList<Array*>* arrays, uint8_t revertible, uint8_t enclosureAffinity) override;
    uint32_t unsupportedOp() override;
    uint32_t getProgress(uint32_t out[kProgressWords]) override;
    uint32_t getPerfStats(uint32_t page, uint64_t out[kPerfStatsValues]) override;
    uint32_t getStatistics(uint32_t kind, uint8_t* out) override;
    uint32_t getResponseTimeHistogram(uint8_t out[kHistogramSize]) override;

    // ---- Pass-through ----
    uint32_t readAtaIdentify(uint8_t* buffer) override;
    uint32_t readInquiry(uint8_t* makerFlag, char partNumber[12]) override;
    uint32_t getEnclosureInquiry(uint8_t* knownEnclosure, uint64_t* serial, uint8_t fru[3],
                                 uint64_t* esmSerial, uint8_t zoning[6], uint32_t* zoningMode) override;

private:
    // Reads the information block unless it is held: 0, or the status of the
    // failed read (kFailed without an id).
    uint32_t loadInfo();
    // One field of the block, little-endian, of the output's width.
    template <typename T>
    uint32_t readField(uint32_t offset, T* out);
    // Bits `mask` of the u8/u16/u32 at `offset`, shifted down to bit 0.
    template <typename Word, typename T>
    uint32_t readBits(uint32_t offset, Word mask, T* out);
    // A bool question on the block: false when the block cannot be read.
    template <typename Word>
    bool testBits(uint32_t offset, Word mask);

    // How the allowed-operations word was last asked for.
    enum class OpsAnswer : uint8_t {
        Read,         // the firmware answered (allowedOps_ holds the word)
        Unsupported,  // the controller does not report the word, or cannot say
        Failed,       // no RAID manager or adapter, or the read failed
    };
    OpsAnswer refreshAllowedOps(uint32_t* status);
    uint32_t allowedOpBit(unsigned bit, uint8_t* out);
    bool allowedOpOrTrue(unsigned bit);

    // The controller's adapter, through its RAID manager; null when either
    // cannot be had.
    Adapter* adapter();
    // The device the drive sits in is asked for what an enclosure answers for
    // its drives; null when there is none.
    PhysicalDevice* enclosurePd(uint16_t enclDeviceId);
    bool isEnclosure() const;
    // The gate of the connector and position queries: the drive sits behind
    // a connector and the controller names its connectors. The adapter when
    // it passes, else null.
    Adapter* connectorGate();
    // The connector index of an enclosure: its first working path with a
    // connector; `out` unchanged when there is none.
    void ownConnectorIndex(uint8_t* out) const;

    // A drive command without data: mailbox word 0 the drive's reference,
    // word 1 `word1`.
    uint32_t sendWithRef(uint32_t opcode, uint32_t word1 = 0);
    // A performance-monitor page of `length` bytes into `buffer`.
    uint32_t readStatsPage(uint32_t page, void* buffer, uint32_t length);
    // The firmware state in the information block, after a change.
    void storeFwState(uint16_t state);

    // A SCSI command to the drive, its data to the host.
    uint32_t passThrough(const uint8_t* cdb, uint8_t cdbLength, uint8_t* buffer, uint32_t length);

    // Pieces of the report texts; the block is loaded.
    bool isTape();
    // The state the reports show (the configuration's when it set one) and
    // the power state.
    uint8_t reportState(uint16_t* state);
    uint32_t findPosition(uint32_t* group, uint32_t* span, uint32_t* arm);
    void addSizeText(PdReportText& text);
    void addStateText(PdReportText& text);
    void addIdentityText(PdReportText& text);
    void addSecurityText(PdReportText& text);
    void addLinkText(PdReportText& text);
    void addTemperatureText(PdReportText& text);
    void addBridgeText(PdReportText& text);

    PdIdCbx* pdId_;
    uint8_t* pdInfo_ = nullptr;
    uint32_t allowedOps_ = 0;
    uint16_t cfgStateWord_ = kCfgStateUnset;
    uint8_t cfgFlag_ = 0;
};
