// A physical drive (or another device of the controller, such as an
// enclosure) as an element of the RAID model. Every operation of its data
// interface has an operation of the same name here that forwards to the data
// object and returns its result unchanged; the element adds the array and
// the spare the configuration builder records in it.
#pragma once

#include <cstdint>

#include "raid/PdData.h"
#include "raid/RaidElement.h"

// Declared, not included, because this header only holds and passes pointers to them. Code that
// converts a Spare to its base, as toString() does, needs the full definition from its own header.
class Array;
class Spare;

// The forwards keep nothing of what they return, so two calls ask the data object twice. Beside
// its typed data pointer, the only state this class adds is the array and spare pointers.
class PhysicalDevice : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The same object goes to the base, which takes ownership, and stays here under its own type.
    // It must not be null: the forwards dereference it without a check, and create() is what turns
    // null away.
    PhysicalDevice(PdData* data, Controller* controller) : RaidElement(data, controller), pdData_(data) {}

    // The array the drive is a member of, or null; always 0.
    uint32_t getArray(Array** out) {
        *out = array_;
        // A drive outside an array also gives 0, so the caller has to test the pointer it
        // received, not the return value.
        return 0;
    }
    // Replaces the earlier pointer without freeing it; null takes the drive out of its array as
    // far as this element knows. The array's own record of its drives is not touched.
    uint32_t setArray(Array* array) {
        array_ = array;
        return 0;
    }
    // Returned directly, not through an out parameter as in getArray(); null means that no spare
    // has been recorded.
    Spare* getSpare() const { return spare_; }
    // The pointer is not owned, yet toString() calls through it, so the spare must stay alive
    // until it is replaced or set to null here.
    uint32_t setSpare(Spare* spare) {
        spare_ = spare;
        return 0;
    }

    // The drive's text, then the spare's description when the drive is a
    // hot spare, else a line end.
    string toString() override;
    // The data object's size-and-state and security-and-link texts, each
    // followed by a line end.
    string getSizeStateText();
    string getSecurityText();

    // ---- Forwards: Identity and place ----
    uint32_t getDeviceId(uint16_t* out) { return pdData_->getDeviceId(out); }
    uint32_t getSequenceNumber(uint16_t* out) { return pdData_->getSequenceNumber(out); }
    uint32_t getPdRef(uint32_t* out) { return pdData_->getPdRef(out); }
    uint32_t getEnclDeviceId(uint16_t* out) { return pdData_->getEnclDeviceId(out); }
    uint32_t getEnclIndex(uint8_t* out) { return pdData_->getEnclIndex(out); }
    uint32_t getSlotNumber(uint8_t* out) { return pdData_->getSlotNumber(out); }
    uint32_t getScsiDeviceType(uint8_t* out) { return pdData_->getScsiDeviceType(out); }
    uint32_t getEnclPosition(uint8_t* out) { return pdData_->getEnclPosition(out); }
    uint32_t getConnectorIndex(uint8_t* out) { return pdData_->getConnectorIndex(out); }
    // The caller receives a pointer to a string, whereas getSecurityKeyId() fills a string object
    // that the caller supplies.
    uint32_t getConnector(string** out) { return pdData_->getConnector(out); }
    uint32_t getConnectorEx(uint8_t* out) { return pdData_->getConnectorEx(out); }
    // The forwards that return bool and take no argument carry the answer itself, so they have no
    // separate channel to report that the data could not be obtained.
    bool isBehindConnector() { return pdData_->isBehindConnector(); }
    bool isEnclosureFieldUnset() { return pdData_->isEnclosureFieldUnset(); }
    uint32_t getEnclPartnerId(uint16_t* out) { return pdData_->getEnclPartnerId(out); }
    // The partner comes back as an element of the model, not as a data object, so its array and
    // spare can be asked for directly.
    uint32_t getPartnerPd(PhysicalDevice** out) { return pdData_->getPartnerPd(out); }

    // ---- Forwards: Counters, sizes (blocks), state ----
    uint32_t getMediaErrorCount(uint32_t* out) { return pdData_->getMediaErrorCount(out); }
    uint32_t getOtherErrorCount(uint32_t* out) { return pdData_->getOtherErrorCount(out); }
    uint32_t getPredictiveFailureCount(uint32_t* out) { return pdData_->getPredictiveFailureCount(out); }
    uint32_t getLastPredictiveFailureSeq(uint32_t* out) { return pdData_->getLastPredictiveFailureSeq(out); }
    uint32_t getRawSize(uint64_t* out) { return pdData_->getRawSize(out); }
    uint32_t getNonCoercedSize(uint64_t* out) { return pdData_->getNonCoercedSize(out); }
    uint32_t getCoercedSize(uint64_t* out) { return pdData_->getCoercedSize(out); }
    // The state is 16 bits wide here, but setState() takes 8 bits. Passing this value on would
    // drop the high byte: 0x0118 would arrive as 0x18.
    uint32_t getFwState(uint16_t* out) { return pdData_->getFwState(out); }
    uint32_t getPowerState(uint16_t* out) { return pdData_->getPowerState(out); }
    uint32_t getTemperature(uint8_t* out) { return pdData_->getTemperature(out); }
    // Despite the name, the answer is the byte written to out; the return value is the call's
    // result code. Using the call itself as a condition would test the code, not the drive.
    uint32_t isNotPresent(uint8_t* out) { return pdData_->isNotPresent(out); }
    uint32_t isUnconfiguredGood(uint8_t* out) { return pdData_->isUnconfiguredGood(out); }

    // ---- Forwards: Kind and link ----
    uint32_t getInterfaceType(uint8_t* out) { return pdData_->getInterfaceType(out); }
    uint32_t getMediaType(uint8_t* out) { return pdData_->getMediaType(out); }
    uint32_t getBlockSize(uint16_t* out) { return pdData_->getBlockSize(out); }
    uint32_t getEmulatedBlockSize(uint16_t* out) { return pdData_->getEmulatedBlockSize(out); }
    uint32_t getDeviceSpeed(uint8_t* out) { return pdData_->getDeviceSpeed(out); }
    uint32_t getLinkSpeed(uint8_t* out) { return pdData_->getLinkSpeed(out); }
    uint32_t getWidePortCapable(uint8_t* out) { return pdData_->getWidePortCapable(out); }
    // Shares its name with no other forward, but sits beside getWidePortCapable(), which delivers
    // its value through out; this one can be used directly in a condition.
    bool isWidePortCapable() { return pdData_->isWidePortCapable(); }
    uint32_t hasSataBridge(uint8_t* out) { return pdData_->hasSataBridge(out); }
    uint32_t isNotCertified(uint8_t* out) { return pdData_->isNotCertified(out); }
    uint32_t isNotSupported(uint8_t* out) { return pdData_->isNotSupported(out); }
    // Gives read access to bytes through a const pointer and passes no length, so the caller must
    // already know how many may be read. getInquiryData() works the same way.
    uint32_t getSasAddresses(const uint8_t** out) { return pdData_->getSasAddresses(out); }
    uint32_t getInquiryData(const uint8_t** out) { return pdData_->getInquiryData(out); }

    // ---- Forwards: Foreign, spares, security, protection information ----
    uint32_t getForeignFlag(uint8_t* out) { return pdData_->getForeignFlag(out); }
    bool isForeign() { return pdData_->isForeign(); }
    bool isForeignImportable() { return pdData_->isForeignImportable(); }
    bool isCommissionedSpare() { return pdData_->isCommissionedSpare(); }
    bool isEmergencySpare() { return pdData_->isEmergencySpare(); }
    uint32_t getFdeCapable(uint16_t* out) { return pdData_->getFdeCapable(out); }
    uint32_t getSecured(uint16_t* out) { return pdData_->getSecured(out); }
    // Two results come back, a bool and the byte in out, and they must not be mistaken for each
    // other. getLocked() has the same form.
    bool getSecurityForeign(uint8_t* out) { return pdData_->getSecurityForeign(out); }
    bool getLocked(uint8_t* out) { return pdData_->getLocked(out); }
    uint32_t getNeedsEkmAttention(uint8_t* out) { return pdData_->getNeedsEkmAttention(out); }
    uint32_t getSecurityKeyId(string* out) { return pdData_->getSecurityKeyId(out); }
    uint32_t getPiCapable(uint16_t* out) { return pdData_->getPiCapable(out); }
    uint32_t getPiType(uint16_t* out) { return pdData_->getPiType(out); }

    // ---- Forwards: Allowed operations ----
    uint32_t getAllowedOpBit0(uint8_t* out) { return pdData_->getAllowedOpBit0(out); }
    uint32_t getAllowedOpBit1(uint8_t* out) { return pdData_->getAllowedOpBit1(out); }
    uint32_t getAllowedOpBit2(uint8_t* out) { return pdData_->getAllowedOpBit2(out); }
    uint32_t getAllowedOpBit3(uint8_t* out) { return pdData_->getAllowedOpBit3(out); }
    uint32_t getAllowedOpBit4(uint8_t* out) { return pdData_->getAllowedOpBit4(out); }
    uint32_t getAllowedOpBit5(uint8_t* out) { return pdData_->getAllowedOpBit5(out); }
    uint32_t getAllowedOpBit6(uint8_t* out) { return pdData_->getAllowedOpBit6(out); }
    uint32_t getAllowedOpBit7(uint8_t* out) { return pdData_->getAllowedOpBit7(out); }
    uint32_t getAllowedOpBit8(uint8_t* out) { return pdData_->getAllowedOpBit8(out); }
    uint32_t getAllowedOpBit9(uint8_t* out) { return pdData_->getAllowedOpBit9(out); }
    uint32_t getAllowedOpBit10(uint8_t* out) { return pdData_->getAllowedOpBit10(out); }
    uint32_t getAllowedOpBit11(uint8_t* out) { return pdData_->getAllowedOpBit11(out); }
    uint32_t getAllowedOpBit12(uint8_t* out) { return pdData_->getAllowedOpBit12(out); }
    // The numbered accessors do not run in order: after 12 come 16 and 24, then 14 and 15, and
    // later 18. Look a bit up by name, not by position.
    uint32_t getAllowedOpBit16(uint8_t* out) { return pdData_->getAllowedOpBit16(out); }
    // Returns the answer directly, so it cannot be called in the same way as the other numbered
    // accessors, which write a byte to out.
    bool getAllowedOpBit24() { return pdData_->getAllowedOpBit24(); }
    bool isEraseAllowed() { return pdData_->isEraseAllowed(); }
    uint32_t isFwDownloadBlocked(uint8_t* out) { return pdData_->isFwDownloadBlocked(out); }
    uint32_t getAllowedOpBit14(uint8_t* out) { return pdData_->getAllowedOpBit14(out); }
    uint32_t getAllowedOpBit15(uint8_t* out) { return pdData_->getAllowedOpBit15(out); }
    uint32_t getReprovisionAllowed(uint8_t* out) { return pdData_->getReprovisionAllowed(out); }
    uint32_t getAllowedOpBit18(uint8_t* out) { return pdData_->getAllowedOpBit18(out); }
    uint32_t getRebuildSuspendAllowed(uint8_t* out) { return pdData_->getRebuildSuspendAllowed(out); }
    uint32_t getRebuildResumeAllowed(uint8_t* out) { return pdData_->getRebuildResumeAllowed(out); }
    uint32_t getCopybackSuspendAllowed(uint8_t* out) { return pdData_->getCopybackSuspendAllowed(out); }
    uint32_t getCopybackResumeAllowed(uint8_t* out) { return pdData_->getCopybackResumeAllowed(out); }

    // ---- Forwards: What the configuration builder records in the drive ----
    uint32_t setCfgStateWord(uint16_t state) { return pdData_->setCfgStateWord(state); }
    uint32_t getCfgStateWord(uint16_t* out) { return pdData_->getCfgStateWord(out); }
    // Takes no value, and this class offers no call that clears the flag again.
    uint32_t setCfgFlag() { return pdData_->setCfgFlag(); }
    uint8_t getCfgFlag() { return pdData_->getCfgFlag(); }

    // ---- Forwards: Operations ----
    uint32_t spinUp() { return pdData_->spinUp(); }
    uint32_t setState(uint8_t state) { return pdData_->setState(state); }
    uint32_t startRebuild() { return pdData_->startRebuild(); }
    uint32_t stopRebuild() { return pdData_->stopRebuild(); }
    uint32_t startClear() { return pdData_->startClear(); }
    uint32_t stopClear() { return pdData_->stopClear(); }
    uint32_t startLocate(uint16_t value) { return pdData_->startLocate(value); }
    uint32_t stopLocate() { return pdData_->stopLocate(); }
    uint32_t markMissing() { return pdData_->markMissing(); }
    uint32_t prepareForRemoval() { return pdData_->prepareForRemoval(); }
    uint32_t undoPrepareForRemoval() { return pdData_->undoPrepareForRemoval(); }
    // The destination is given as an element, not as its data object. The stop, suspend and resume
    // calls for a copyback take no drive argument and act through the element they are called on.
    uint32_t startCopyback(PhysicalDevice* destination) { return pdData_->startCopyback(destination); }
    uint32_t stopCopyback() { return pdData_->stopCopyback(); }
    uint32_t instantSecureErase() { return pdData_->instantSecureErase(); }
    uint32_t reprovision() { return pdData_->reprovision(); }
    // Nothing here consults getRebuildSuspendAllowed() first; the request goes straight to the
    // data object. The resume call and the copyback pair likewise leave that question to the
    // caller or the data object.
    uint32_t suspendRebuild() { return pdData_->suspendRebuild(); }
    uint32_t resumeRebuild() { return pdData_->resumeRebuild(); }
    uint32_t suspendCopyback() { return pdData_->suspendCopyback(); }
    uint32_t resumeCopyback() { return pdData_->resumeCopyback(); }
    // The three arguments share one type, so swapping them compiles without complaint; the order
    // is type, first pattern, second pattern.
    uint32_t startErase(uint8_t type, uint8_t pattern1, uint8_t pattern2) {
        return pdData_->startErase(type, pattern1, pattern2);
    }
    uint32_t stopErase() { return pdData_->stopErase(); }
    // Leaves the recorded spare pointer alone, so getSpare() and toString() go on using it until
    // setSpare() is called.
    uint32_t removeHotSpare() { return pdData_->removeHotSpare(); }
    // Forwards the request without recording a spare in this element; that is a separate step
    // through setSpare().
    uint32_t makeHotSpare(ArrayList<Array*>* arrays, uint8_t revertible, uint8_t enclosureAffinity) {
        return pdData_->makeHotSpare(arrays, revertible, enclosureAffinity);
    }
    uint32_t unsupportedOp() { return pdData_->unsupportedOp(); }
    // An array parameter is really a pointer, so the compiler does not check the bound. The caller
    // must provide room for kProgressWords 32-bit words.
    uint32_t getProgress(uint32_t out[PdData::kProgressWords]) { return pdData_->getProgress(out); }
    // The buffer holds kPerfStatsValues values of 8 bytes each, so its size in bytes is eight
    // times that constant.
    uint32_t getPerfStats(uint32_t page, uint64_t out[PdData::kPerfStatsValues]) {
        return pdData_->getPerfStats(page, out);
    }
    // No length is passed, so the caller must size the buffer to suit the kind it asks for.
    uint32_t getStatistics(uint32_t kind, uint8_t* out) { return pdData_->getStatistics(kind, out); }
    uint32_t getResponseTimeHistogram(uint8_t out[PdData::kHistogramSize]) {
        return pdData_->getResponseTimeHistogram(out);
    }

    // ---- Forwards: Pass-through ----
    uint32_t readAtaIdentify(uint8_t* buffer) { return pdData_->readAtaIdentify(buffer); }
    // The 12 in the signature is not enforced; the caller has to supply at least that many
    // characters.
    uint32_t readInquiry(uint8_t* makerFlag, char partNumber[12]) {
        return pdData_->readInquiry(makerFlag, partNumber);
    }
    // One call has six outputs, among them byte arrays of 3 and 6 elements whose sizes the
    // compiler does not check.
    uint32_t getEnclosureInquiry(uint8_t* knownEnclosure, uint64_t* serial, uint8_t fru[3],
                                 uint64_t* esmSerial, uint8_t zoning[6], uint32_t* zoningMode) {
        return pdData_->getEnclosureInquiry(knownEnclosure, serial, fru, esmSerial, zoning, zoningMode);
    }

protected:
    // Gives derived classes the drive interface without a cast; the base's data() returns the same
    // object under its general type.
    PdData* pdData() const { return pdData_; }

private:
    // A second, typed pointer to the object the base owns. It must not be deleted here, since the
    // base destructor does that and the object would be freed twice.
    PdData* pdData_;
    // Not owned: destroying the drive leaves the array alone. Null until setArray() is called.
    Array* array_ = nullptr;
    // Not owned either; whether it is null decides how toString() ends its text.
    Spare* spare_ = nullptr;
};
