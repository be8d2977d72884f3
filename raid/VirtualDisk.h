// A virtual drive as an element of the RAID model. Every operation of its
// data interface has an operation of the same name here that forwards to the
// data object and returns its result unchanged; the element adds the
// dedicated spares of its arrays and whether a member drive is foreign.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/RaidElement.h"
#include "raid/VdData.h"

// A declaration is enough here, as the header only handles pointers to spares; the source file
// includes the full type.
class Spare;

// The element holds no drive values of its own. Its forwards use the data pointer without a null
// check, so an element must be built with real data, which create makes sure of.
class VirtualDisk : public RaidElement {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The same pointer goes to the base as general element data and is kept here with its own
    // type, so that the forwards need no cast.
    VirtualDisk(VdData* data, Controller* controller) : RaidElement(data, controller), vdData_(data) {}
    // Deletes the list of dedicated spares, not the spares.
    ~VirtualDisk() override;

    string toString() override { return vdData_->toString(); }

    // The spares dedicated to the drive's arrays, each once; built on the
    // first call and kept (the list, not the spares). Null when there is none.
    uint32_t getDedicatedSpares(ArrayList<Spare*>** out);
    // 1 when a present member drive of a present array holds a foreign
    // configuration.
    uint32_t hasForeignPd(uint8_t* out);

    // ---- Properties ----
    uint32_t getName(const char** out) { return vdData_->getName(out); }
    // The getters in this group write their value through out and return a status, 0 for success;
    // the value should be used only after a 0.
    uint32_t getDefaultCachePolicy(uint8_t* out) { return vdData_->getDefaultCachePolicy(out); }
    uint32_t getAccessPolicy(uint8_t* out) { return vdData_->getAccessPolicy(out); }
    uint32_t getDiskCachePolicy(uint8_t* out) { return vdData_->getDiskCachePolicy(out); }
    uint32_t getCurrentCachePolicy(uint8_t* out) { return vdData_->getCurrentCachePolicy(out); }
    uint32_t getBgiDisabled(uint8_t* out) { return vdData_->getBgiDisabled(out); }
    uint32_t getProperty25Bit0(uint8_t* out) { return vdData_->getProperty25Bit0(out); }
    uint32_t getProperty25Bit1(uint8_t* out) { return vdData_->getProperty25Bit1(out); }
    uint32_t getDefaultPowerSavingPolicy(uint8_t* out) { return vdData_->getDefaultPowerSavingPolicy(out); }
    uint32_t getCurrentPowerSavingPolicy(uint8_t* out) { return vdData_->getCurrentPowerSavingPolicy(out); }

    // ---- Parameters ----
    uint32_t getRaidLevel(uint8_t* out) { return vdData_->getRaidLevel(out); }
    uint32_t getRaidLevelQualifier(uint8_t* out) { return vdData_->getRaidLevelQualifier(out); }
    uint32_t getSecondaryRaidLevel(uint8_t* out) { return vdData_->getSecondaryRaidLevel(out); }
    uint32_t getStripSize(uint8_t* out) { return vdData_->getStripSize(out); }
    uint32_t getNumberOfDrives(uint8_t* out) { return vdData_->getNumberOfDrives(out); }
    uint32_t getSpanDepth(uint8_t* out) { return vdData_->getSpanDepth(out); }
    uint32_t getState(uint8_t* out) { return vdData_->getState(out); }
    uint32_t getConsistent(uint8_t* out) { return vdData_->getConsistent(out); }
    uint32_t getParam10(uint8_t* out) { return vdData_->getParam10(out); }
    uint32_t getBadBlocksFlag(uint8_t* out) { return vdData_->getBadBlocksFlag(out); }
    uint32_t getParam17(uint8_t* out) { return vdData_->getParam17(out); }
    uint32_t getParam18(uint8_t* out) { return vdData_->getParam18(out); }
    uint32_t getCurrentAccessPolicy(uint8_t* out) { return vdData_->getCurrentAccessPolicy(out); }
    // The answer is a plain bool with no status beside it, unlike the parameters above.
    bool isSsdCacheVd() { return vdData_->isSsdCacheVd(); }

    // ---- The information block ----
    uint32_t getCapacity(uint64_t* out) { return vdData_->getCapacity(out); }
    // Bit 303 marks a snapshot repository, the condition that VdDataCbx tests before it reads the
    // mapped drives in getSnapshotInfo. There is no out parameter, so the return value is all the
    // caller gets.
    uint32_t isInfoBit303() { return vdData_->isInfoBit303(); }
    uint32_t isInfoBit303b() { return vdData_->isInfoBit303b(); }
    uint32_t hasInfoByte45() { return vdData_->hasInfoByte45(); }

    // ---- Property changes ----
    uint32_t beginUpdate() { return vdData_->beginUpdate(); }
    // The element keeps no record of an open update; the calls reach the data object in the order
    // the caller makes them.
    uint32_t endUpdate() { return vdData_->endUpdate(); }
    uint32_t setName(const char* name) { return vdData_->setName(name); }
    uint32_t setDefaultCachePolicy(uint8_t value) { return vdData_->setDefaultCachePolicy(value); }
    uint32_t setAccessPolicy(uint8_t value) { return vdData_->setAccessPolicy(value); }
    uint32_t setDiskCachePolicy(uint8_t value) { return vdData_->setDiskCachePolicy(value); }
    uint32_t setCurrentCachePolicy(uint8_t value) { return vdData_->setCurrentCachePolicy(value); }
    uint32_t setBgiDisabled(uint8_t value) { return vdData_->setBgiDisabled(value); }
    uint32_t setDefaultPowerSavingPolicy(uint8_t value) {
        return vdData_->setDefaultPowerSavingPolicy(value);
    }
    uint32_t setProperty25Bit0(bool value) { return vdData_->setProperty25Bit0(value); }
    uint32_t setProperty25Bit1(bool value) { return vdData_->setProperty25Bit1(value); }
    uint32_t setParam17(uint8_t value) { return vdData_->setParam17(value); }
    uint32_t checkInfo62(bool value) { return vdData_->checkInfo62(value); }

    // ---- Allowed operations, asked anew each time ----
    uint32_t getAllowedOperations(uint32_t* out) { return vdData_->getAllowedOperations(out); }
    uint32_t getLdAllowedOpBit0(uint8_t* out) { return vdData_->getLdAllowedOpBit0(out); }
    uint32_t getLdAllowedOpBit1(uint8_t* out) { return vdData_->getLdAllowedOpBit1(out); }
    uint32_t getLdAllowedOpBit2(uint8_t* out) { return vdData_->getLdAllowedOpBit2(out); }
    uint32_t getLdAllowedOpBit3(uint8_t* out) { return vdData_->getLdAllowedOpBit3(out); }
    uint32_t getExpansionAllowed(uint8_t* out) { return vdData_->getExpansionAllowed(out); }
    uint32_t getLdAllowedOpBit5(uint8_t* out) { return vdData_->getLdAllowedOpBit5(out); }
    uint32_t getSecureAllowed(uint8_t* out) { return vdData_->getSecureAllowed(out); }
    uint32_t getLdAllowedOpBit14(uint8_t* out) { return vdData_->getLdAllowedOpBit14(out); }
    uint32_t getLdAllowedOpBit24(uint8_t* out) { return vdData_->getLdAllowedOpBit24(out); }
    uint32_t getLdAllowedOpBit25(uint8_t* out) { return vdData_->getLdAllowedOpBit25(out); }
    // From here to the end of the group the value itself is returned and no status, so a caller
    // cannot see from the result whether a read failed.
    uint8_t getLdAllowedOpBit7() { return vdData_->getLdAllowedOpBit7(); }
    uint8_t getLdAllowedOpBit8() { return vdData_->getLdAllowedOpBit8(); }
    uint8_t getLdAllowedOpBit9() { return vdData_->getLdAllowedOpBit9(); }
    uint8_t getLdAllowedOpBit15() { return vdData_->getLdAllowedOpBit15(); }
    uint8_t getLdAllowedOpBit16() { return vdData_->getLdAllowedOpBit16(); }
    uint8_t getLdAllowedOpBit21() { return vdData_->getLdAllowedOpBit21(); }
    uint8_t getLdAllowedOpBit22() { return vdData_->getLdAllowedOpBit22(); }
    uint8_t getLdAllowedOpBit26() { return vdData_->getLdAllowedOpBit26(); }

    // ---- Sizes (blocks), spans, members ----
    uint32_t getSize(uint64_t* out) { return vdData_->getSize(out); }
    // Both results come from one call, in the order data, then redundancy; the two pointers have
    // the same type, so a swap would compile.
    uint32_t getMirrorParitySize(uint64_t* data, uint64_t* redundancy) {
        return vdData_->getMirrorParitySize(data, redundancy);
    }
    // The source of both walks in the source file. They treat a null list with status 0 as a
    // failure, expect that single entries can be null, and do not free the list.
    uint32_t getSpanList(ArrayList<Span*>** out) { return vdData_->getSpanList(out); }
    uint32_t getFirstSpanStartBlock(uint64_t* out) { return vdData_->getFirstSpanStartBlock(out); }
    uint32_t getSpanValue(uint64_t* out, uint8_t index) { return vdData_->getSpanValue(out, index); }
    // Leaves dedicatedSpares_ alone: a spare list that was already built stays as it is after this
    // call.
    uint32_t addPendingItem(Span* span) { return vdData_->addPendingItem(span); }
    uint32_t getMemberPdSummaryA(uint16_t* out) { return vdData_->getMemberPdSummaryA(out); }
    uint32_t getMemberPdSummaryB(uint16_t* out) { return vdData_->getMemberPdSummaryB(out); }
    uint32_t setTolerateMissingInfo() { return vdData_->setTolerateMissingInfo(); }

    // ---- Running operations ----
    uint32_t getProgress(uint8_t out[VdData::kProgressSize]) { return vdData_->getProgress(out); }

    // ---- Operations on the drive ----
    uint32_t startConsistencyCheck() { return vdData_->startConsistencyCheck(); }
    uint32_t stopConsistencyCheck() { return vdData_->stopConsistencyCheck(); }
    uint32_t startInit() { return vdData_->startInit(); }
    uint32_t startFullInit() { return vdData_->startFullInit(); }
    uint32_t stopInit() { return vdData_->stopInit(); }
    uint32_t suspendLdOperation() { return vdData_->suspendLdOperation(); }
    uint32_t resumeLdOperation() { return vdData_->resumeLdOperation(); }
    uint32_t suspendReconstruction() { return vdData_->suspendReconstruction(); }
    uint32_t resumeReconstruction() { return vdData_->resumeReconstruction(); }
    uint32_t makeSecure() { return vdData_->makeSecure(); }
    uint32_t clearBadBlockTable() { return vdData_->clearBadBlockTable(); }
    uint32_t removeBlockedAccess(bool allDrives) { return vdData_->removeBlockedAccess(allDrives); }
    uint32_t setConsistent(uint8_t value) { return vdData_->setConsistent(value); }
    // All four parameters have one type, so the compiler accepts them in a wrong order; keep the
    // order of the data interface.
    uint32_t startSecureErase(uint8_t mode, uint8_t flag, uint8_t pattern1, uint8_t pattern2) {
        return vdData_->startSecureErase(mode, flag, pattern1, pattern2);
    }
    uint32_t stopSecureErase() { return vdData_->stopSecureErase(); }
    uint32_t ldOp14() { return vdData_->ldOp14(); }
    uint32_t ldOp11Set() { return vdData_->ldOp11Set(); }
    uint32_t joinMirror(uint8_t source) { return vdData_->joinMirror(source); }
    // The list of drives is handed on as a pointer; the element neither copies nor frees it.
    uint32_t reconstruct(uint8_t raidLevel, int8_t operation, ArrayList<PhysicalDevice*>* drives,
                         uint8_t extra) {
        return vdData_->reconstruct(raidLevel, operation, drives, extra);
    }
    uint32_t noOperation() { return vdData_->noOperation(); }
    // Gives a bool, not a status where 0 means success, so it must not be tested like its
    // neighbours.
    bool readFirstSector() { return vdData_->readFirstSector(); }

    // ---- Snapshots ----
    uint32_t disableSnapshot() { return vdData_->disableSnapshot(); }
    // With VdDataCbx the word replaces this drive's own reference, so the caller decides which
    // drive the command names.
    uint32_t disableSnapshotB(uint32_t word) { return vdData_->disableSnapshotB(word); }
    uint32_t enableSnapshot(uint64_t first, uint8_t second, uint8_t third) {
        return vdData_->enableSnapshot(first, second, third);
    }
    // VdDataCbx needs a name that is not null and has at most kMaxSnapshotName characters, and
    // snapshots must be enabled beforehand; otherwise it returns kFailed.
    uint32_t takeSnapshot(const char* name) { return vdData_->takeSnapshot(name); }
    // An array parameter is only a pointer, so the compiler does not check its size: data must
    // have kViewDataSize readable bytes.
    uint32_t createViewB(const char* name, const uint8_t data[VdData::kViewDataSize], uint8_t third,
                         int32_t fourth, uint64_t fifth) {
        return vdData_->createViewB(name, data, third, fourth, fifth);
    }
    // The request must be complete, with the drive's reference in its first four bytes;
    // createViewB is the call that builds one from separate values.
    uint32_t createView(const uint8_t request[VdData::kViewRequestSize]) {
        return vdData_->createView(request);
    }
    // Swapped arguments would still compile and lose bits: 0x1234 passed as value arrives as 0x34.
    uint32_t deleteSnapshot(uint8_t value, uint64_t data) { return vdData_->deleteSnapshot(value, data); }
    uint32_t deleteView(uint64_t data) { return vdData_->deleteView(data); }
    uint32_t snapshotOp07(uint64_t data) { return vdData_->snapshotOp07(data); }
    uint32_t snapshotOp0D() { return vdData_->snapshotOp0D(); }

    // ---- Lists and records ----
    uint32_t getAssociatedLdList(uint8_t** out) { return vdData_->getAssociatedLdList(out); }
    uint32_t getMirrorView(uint8_t** out, uint32_t* length) { return vdData_->getMirrorView(out, length); }
    // Give targetIds room for VdDataCbx's kMaxSnapshotTargets entries and set count to 0 before
    // the call, because a status of 0 can leave both unwritten.
    uint32_t getSnapshotInfo(uint32_t* targetIds, uint32_t* count) {
        return vdData_->getSnapshotInfo(targetIds, count);
    }
    uint32_t getSnapshotInfoB(uint8_t** out) { return vdData_->getSnapshotInfoB(out); }
    // With VdDataCbx the buffer passes to the caller, who releases it with vxFree. Set the pointer
    // to null first: a repository without views returns 0 and does not write it.
    uint32_t getViewInfo(uint8_t** out) { return vdData_->getViewInfo(out); }

protected:
    // Gives derived elements the typed data object; it stays the same one for the life of the
    // element as far as this class is concerned.
    VdData* vdData() const { return vdData_; }

private:
    // Set by the constructor and not deleted by this class's destructor.
    VdData* vdData_;
    // Owned by the element, while the spares in it are not. Null means either not yet asked or
    // nothing found, and in both cases getDedicatedSpares walks the spans again.
    ArrayList<Spare*>* dedicatedSpares_ = nullptr;
};
