// Small stand-ins for the drive and virtual-drive data behind the elements
// that the configuration objects link: each answers the few questions the
// arrays, spares and virtual drives ask, from plain fields, and fails every
// other operation.
#pragma once

#include <cstdint>

#include <array>
#include <deque>
#include <vector>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "raid/Array.h"
#include "raid/ArrayId.h"
#include "raid/CbxListFormats.h"
#include "raid/DiskGroup.h"
#include "raid/PdData.h"
#include "raid/PhysicalDevice.h"
#include "raid/RmCfg.h"
#include "raid/Span.h"
#include "raid/Spare.h"
#include "raid/VdData.h"
#include "raid/VirtualDisk.h"

namespace vxtest {

// Filled by position, as in makePd({3, 1000}), which sets the device id and the coerced size.
// Reordering the fields would silently change what such calls mean.
struct PdFacts {
    uint16_t deviceId = 0;
    uint64_t coercedSize = 0;
    uint8_t notPresent = 0;
    uint8_t foreign = 0;
    uint32_t sizeStatus = 0;  // what getCoercedSize answers
    uint32_t flagStatus = 0;  // what getForeignFlag answers
};

// The base gets null for both of its pointers, so the answers have to come from the facts alone.
// An override that fell back on base behaviour could end up using those nulls.
class PdDouble : public PdData {
public:
    explicit PdDouble(const PdFacts& facts) : PdData(nullptr, nullptr), f(facts) {}
    string toString() override { return string(); }
    void getSizeStateText(string* out) override { *out = string(); }
    void getSecurityLinkText(string* out) override { *out = string(); }

    uint32_t getDeviceId(uint16_t* out) override {
        *out = f.deviceId;
        return 0;
    }
    uint32_t getCoercedSize(uint64_t* out) override {
        // On failure the caller's variable is left alone, so a test can tell whether the code
        // under test looks at the status before using the value.
        if (f.sizeStatus == 0) *out = f.coercedSize;
        return f.sizeStatus;
    }
    uint32_t isNotPresent(uint8_t* out) override {
        *out = f.notPresent;
        return 0;
    }
    uint32_t getForeignFlag(uint8_t* out) override {
        // Follows the same rule as the coerced size: the flag is written only when the status is
        // 0.
        if (f.flagStatus == 0) *out = f.foreign;
        return f.flagStatus;
    }

    // From here on the operations fail without writing to their output parameters. Code under test
    // that starts to depend on one of them sees kFailed, not a plausible value. Move an operation
    // into PdFacts before relying on it.
    uint32_t getSequenceNumber(uint16_t*) override { return kFailed; }
    uint32_t getPdRef(uint32_t*) override { return kFailed; }
    uint32_t getEnclDeviceId(uint16_t*) override { return kFailed; }
    uint32_t getEnclIndex(uint8_t*) override { return kFailed; }
    uint32_t getSlotNumber(uint8_t*) override { return kFailed; }
    uint32_t getScsiDeviceType(uint8_t*) override { return kFailed; }
    uint32_t getEnclPosition(uint8_t*) override { return kFailed; }
    uint32_t getConnectorIndex(uint8_t*) override { return kFailed; }
    uint32_t getConnector(string**) override { return kFailed; }
    uint32_t getConnectorEx(uint8_t*) override { return kFailed; }
    // A bool result has no room for a status, so such questions are answered with false, which a
    // caller cannot tell from a real no.
    bool isBehindConnector() override { return false; }
    bool isEnclosureFieldUnset() override { return false; }
    uint32_t getEnclPartnerId(uint16_t*) override { return kFailed; }
    uint32_t getPartnerPd(PhysicalDevice**) override { return kFailed; }
    uint32_t getMediaErrorCount(uint32_t*) override { return kFailed; }
    uint32_t getOtherErrorCount(uint32_t*) override { return kFailed; }
    uint32_t getPredictiveFailureCount(uint32_t*) override { return kFailed; }
    uint32_t getLastPredictiveFailureSeq(uint32_t*) override { return kFailed; }
    uint32_t getRawSize(uint64_t*) override { return kFailed; }
    uint32_t getNonCoercedSize(uint64_t*) override { return kFailed; }
    uint32_t getFwState(uint16_t*) override { return kFailed; }
    uint32_t getPowerState(uint16_t*) override { return kFailed; }
    uint32_t getTemperature(uint8_t*) override { return kFailed; }
    uint32_t isUnconfiguredGood(uint8_t*) override { return kFailed; }
    uint32_t getInterfaceType(uint8_t*) override { return kFailed; }
    uint32_t getMediaType(uint8_t*) override { return kFailed; }
    uint32_t getBlockSize(uint16_t*) override { return kFailed; }
    uint32_t getEmulatedBlockSize(uint16_t*) override { return kFailed; }
    uint32_t getDeviceSpeed(uint8_t*) override { return kFailed; }
    uint32_t getLinkSpeed(uint8_t*) override { return kFailed; }
    uint32_t getWidePortCapable(uint8_t*) override { return kFailed; }
    bool isWidePortCapable() override { return false; }
    uint32_t hasSataBridge(uint8_t*) override { return kFailed; }
    uint32_t isNotCertified(uint8_t*) override { return kFailed; }
    uint32_t isNotSupported(uint8_t*) override { return kFailed; }
    uint32_t getSasAddresses(const uint8_t**) override { return kFailed; }
    uint32_t getInquiryData(const uint8_t**) override { return kFailed; }
    bool isForeign() override { return false; }
    bool isForeignImportable() override { return false; }
    bool isCommissionedSpare() override { return false; }
    bool isEmergencySpare() override { return false; }
    uint32_t getFdeCapable(uint16_t*) override { return kFailed; }
    uint32_t getSecured(uint16_t*) override { return kFailed; }
    bool getSecurityForeign(uint8_t*) override { return false; }
    bool getLocked(uint8_t*) override { return false; }
    uint32_t getNeedsEkmAttention(uint8_t*) override { return kFailed; }
    uint32_t getSecurityKeyId(string*) override { return kFailed; }
    uint32_t getPiCapable(uint16_t*) override { return kFailed; }
    uint32_t getPiType(uint16_t*) override { return kFailed; }
    uint32_t getAllowedOpBit0(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit1(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit2(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit3(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit4(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit5(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit6(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit7(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit8(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit9(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit10(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit11(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit12(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit16(uint8_t*) override { return kFailed; }
    bool getAllowedOpBit24() override { return false; }
    bool isEraseAllowed() override { return false; }
    uint32_t getAllowedOpBit14(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit15(uint8_t*) override { return kFailed; }
    uint32_t getReprovisionAllowed(uint8_t*) override { return kFailed; }
    uint32_t getAllowedOpBit18(uint8_t*) override { return kFailed; }
    uint32_t getRebuildSuspendAllowed(uint8_t*) override { return kFailed; }
    uint32_t getRebuildResumeAllowed(uint8_t*) override { return kFailed; }
    uint32_t getCopybackSuspendAllowed(uint8_t*) override { return kFailed; }
    uint32_t getCopybackResumeAllowed(uint8_t*) override { return kFailed; }
    uint32_t setCfgStateWord(uint16_t) override { return kFailed; }
    uint32_t getCfgStateWord(uint16_t*) override { return kFailed; }
    uint32_t setCfgFlag() override { return kFailed; }
    uint8_t getCfgFlag() override { return 0; }
    uint32_t spinUp() override { return kFailed; }
    uint32_t readAtaIdentify(uint8_t*) override { return kFailed; }
    uint32_t readInquiry(uint8_t*, char*) override { return kFailed; }
    // All six outputs stay unwritten, so callers must not read them after this status.
    uint32_t getEnclosureInquiry(uint8_t*, uint64_t*, uint8_t*, uint64_t*, uint8_t*, uint32_t*) override {
        return kFailed;
    }

    // Public and changeable, so a test can alter a drive after it has been linked into a
    // configuration. The next query sees the new value, because nothing is copied out in advance.
    PdFacts f;
};

// The element's own text is not what these tests look at.
class TestPd : public PhysicalDevice {
public:
    using PhysicalDevice::PhysicalDevice;
    string toString() override { return string(); }
    // The cast is unchecked and holds only while the data object really is a PdDouble, which
    // makePd guarantees.
    PdFacts& facts() { return static_cast<PdDouble*>(pdData())->f; }
};

// The facts behind a drive that makePd made.
inline PdFacts& factsOf(PhysicalDevice* pd) { return static_cast<TestPd*>(pd)->facts(); }

// The device is allocated with new and belongs to the caller. LinkedConfig, for one, keeps its
// drives in a list and deletes them itself.
inline PhysicalDevice* makePd(const PdFacts& facts) { return new TestPd(new PdDouble(facts), nullptr); }

// Also filled by position: level, secondary level, drives per span, span depth, size, start. The
// defaults describe a single span of one drive with no blocks.
struct VdFacts {
    uint8_t level = 0;  // as getRaidLevel answers it
    uint8_t secondary = 0;
    uint8_t drivesPerSpan = 1;
    uint8_t spanDepth = 1;
    uint64_t size = 0;         // blocks
    uint64_t start = 0;        // first span's start block
    uint32_t startStatus = 0;  // what getFirstSpanStartBlock answers
};

// Holds its spans as the real data object does.
class VdDouble : public VdData {
public:
    explicit VdDouble(const VdFacts& facts) : VdData(nullptr, nullptr), f(facts) {}
    // The spans are deleted one by one before the list that holds them. The arrays they point to
    // are left alone, because they belong to the configuration. A drive that was never given a
    // span has no list at all, hence the early return.
    ~VdDouble() override {
        if (spans == nullptr) return;
        for (uint8_t i = 0; i < spans->getCount(); ++i) delete spans->get(i);
        delete spans;
    }
    string toString() override { return string(); }

    uint32_t getRaidLevel(uint8_t* out) override { return put(out, f.level); }
    uint32_t getSecondaryRaidLevel(uint8_t* out) override { return put(out, f.secondary); }
    // Answers the drives in one span, not the total. Two spans of two drives answer 2 here, and
    // the total of 4 has to be worked out with the span depth.
    uint32_t getNumberOfDrives(uint8_t* out) override { return put(out, f.drivesPerSpan); }
    // Comes from the facts and is not counted from the span list, so a test that adds spans must
    // keep the two in step, or differ on purpose.
    uint32_t getSpanDepth(uint8_t* out) override { return put(out, f.spanDepth); }
    uint32_t getSize(uint64_t* out) override { return put(out, f.size); }
    // The start block is written only on success, so a failing status leaves the caller's variable
    // as it was.
    uint32_t getFirstSpanStartBlock(uint64_t* out) override {
        if (f.startStatus == 0) *out = f.start;
        return f.startStatus;
    }
    // Hands out the list itself, not a copy, and this object goes on owning it. Success with a
    // null list is possible when no span was ever added.
    uint32_t getSpanList(ArrayList<Span*>** out) override {
        if (spanListStatus == 0) *out = spans;
        return spanListStatus;
    }

    // As in PdDouble, the remaining operations fail and leave their outputs unwritten.
    uint32_t getName(const char**) override { return kFailed; }
    uint32_t getDefaultCachePolicy(uint8_t*) override { return kFailed; }
    uint32_t getAccessPolicy(uint8_t*) override { return kFailed; }
    uint32_t getDiskCachePolicy(uint8_t*) override { return kFailed; }
    uint32_t getCurrentCachePolicy(uint8_t*) override { return kFailed; }
    uint32_t getBgiDisabled(uint8_t*) override { return kFailed; }
    uint32_t getProperty25Bit0(uint8_t*) override { return kFailed; }
    uint32_t getProperty25Bit1(uint8_t*) override { return kFailed; }
    uint32_t getDefaultPowerSavingPolicy(uint8_t*) override { return kFailed; }
    uint32_t getCurrentPowerSavingPolicy(uint8_t*) override { return kFailed; }
    uint32_t getRaidLevelQualifier(uint8_t*) override { return kFailed; }
    uint32_t getStripSize(uint8_t*) override { return kFailed; }
    uint32_t getState(uint8_t*) override { return kFailed; }
    uint32_t getConsistent(uint8_t*) override { return kFailed; }
    uint32_t getParam10(uint8_t*) override { return kFailed; }
    uint32_t getBadBlocksFlag(uint8_t*) override { return kFailed; }
    uint32_t getParam17(uint8_t*) override { return kFailed; }
    uint32_t getParam18(uint8_t*) override { return kFailed; }
    uint32_t getCurrentAccessPolicy(uint8_t*) override { return kFailed; }
    bool isSsdCacheVd() override { return false; }
    uint32_t getCapacity(uint64_t*) override { return kFailed; }
    uint32_t isInfoBit303() override { return kFailed; }
    uint32_t isInfoBit303b() override { return kFailed; }
    uint32_t hasInfoByte45() override { return kFailed; }
    // Updates cannot be opened, and the setters below fail too, so the facts change only when a
    // test writes to them directly.
    uint32_t beginUpdate() override { return kFailed; }
    uint32_t endUpdate() override { return kFailed; }
    uint32_t setName(const char*) override { return kFailed; }
    uint32_t setDefaultCachePolicy(uint8_t) override { return kFailed; }
    uint32_t setAccessPolicy(uint8_t) override { return kFailed; }
    uint32_t setDiskCachePolicy(uint8_t) override { return kFailed; }
    uint32_t setCurrentCachePolicy(uint8_t) override { return kFailed; }
    uint32_t setBgiDisabled(uint8_t) override { return kFailed; }
    uint32_t setDefaultPowerSavingPolicy(uint8_t) override { return kFailed; }
    uint32_t setProperty25Bit0(bool) override { return kFailed; }
    uint32_t setProperty25Bit1(bool) override { return kFailed; }
    uint32_t setParam17(uint8_t) override { return kFailed; }
    uint32_t checkInfo62(bool) override { return kFailed; }
    uint32_t getAllowedOperations(uint32_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit0(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit1(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit2(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit3(uint8_t*) override { return kFailed; }
    uint32_t getExpansionAllowed(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit5(uint8_t*) override { return kFailed; }
    uint32_t getSecureAllowed(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit14(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit24(uint8_t*) override { return kFailed; }
    uint32_t getLdAllowedOpBit25(uint8_t*) override { return kFailed; }
    // These return the answer itself and not a status, so 0 means that the operation is not
    // allowed.
    uint8_t getLdAllowedOpBit7() override { return 0; }
    uint8_t getLdAllowedOpBit8() override { return 0; }
    uint8_t getLdAllowedOpBit9() override { return 0; }
    uint8_t getLdAllowedOpBit15() override { return 0; }
    uint8_t getLdAllowedOpBit16() override { return 0; }
    uint8_t getLdAllowedOpBit21() override { return 0; }
    uint8_t getLdAllowedOpBit22() override { return 0; }
    uint8_t getLdAllowedOpBit26() override { return 0; }
    uint32_t getMirrorParitySize(uint64_t*, uint64_t*) override { return kFailed; }
    uint32_t getSpanValue(uint64_t*, uint8_t) override { return kFailed; }
    uint32_t addPendingItem(Span*) override { return kFailed; }
    uint32_t getMemberPdSummaryA(uint16_t*) override { return kFailed; }
    uint32_t getMemberPdSummaryB(uint16_t*) override { return kFailed; }
    uint32_t setTolerateMissingInfo() override { return kFailed; }
    uint32_t getProgress(uint8_t*) override { return kFailed; }

    VdFacts f;
    // Stays null until addSpan creates it. That makes a drive without spans different from one
    // with an empty list, and the destructor depends on the distinction.
    ArrayList<Span*>* spans = nullptr;
    // Kept outside VdFacts, so it is set through the data pointer that makeVd gives back, at any
    // time after construction.
    uint32_t spanListStatus = 0;

private:
    // T is deduced from both arguments, so a fact must have exactly the type that its getter
    // writes. A uint32_t fact behind a uint8_t output fails to compile and is not silently cut
    // short.
    template <class T>
    static uint32_t put(T* out, T value) {
        *out = value;
        return 0;
    }
};

// `data`, when given, receives the data object so that a test can hand it spans.
inline VirtualDisk* makeVd(const VdFacts& facts, VdDouble** data = nullptr) {
    auto* d = new VdDouble(facts);
    // The caller gets the very object that the virtual disk uses, so spans added later show up in
    // the disk. It is a borrowed pointer, not one to delete.
    if (data != nullptr) *data = d;
    return new VirtualDisk(d, nullptr);
}

// A span on `array`, appended to the virtual drive's span list.
inline void addSpan(VdDouble* vd, Array* array) {
    // The list is made with the first span. Its capacity argument of 4 is enough for the two spans
    // that LinkedConfig adds.
    if (vd->spans == nullptr) vd->spans = new ArrayList<Span*>(4);
    auto* span = new Span(new SpanDataCbx(nullptr, nullptr), nullptr);
    // Links in one direction only, from span to array. The array learns of the virtual drive
    // through addVd, which the caller must call as well.
    span->setArray(array);
    vd->spans->add(span);
}

// Spare data that counts its deletions.
class CountedSpareData : public SpareDataCbx {
public:
    // Keeps a pointer to the caller's counter, which therefore has to outlive this object.
    explicit CountedSpareData(int* deleted) : SpareDataCbx(nullptr, nullptr), deleted_(deleted) {}
    // Adds one per destroyed object. A spare reachable through several arrays must still count
    // once, so a higher count would reveal a double deletion and a lower one a leak.
    ~CountedSpareData() override { ++*deleted_; }

private:
    int* deleted_;
};

// A configuration linked as the builder links one: two arrays (references 0
// and 1) in one disk group, each with two member drives, a virtual drive
// spanning both, a spare dedicated to both arrays, a second spare on that
// same drive and a third on its own drive dedicated to array 1, and a
// global spare. The drives stay with the test, as with the drive cache.
struct LinkedConfig {
    // Builds from the bottom up, so that each link can point to an object that already exists:
    // arrays and their drives, then the virtual drive and its spans, then the spares, and at last
    // the configuration that takes the four lists.
    LinkedConfig() {
        auto* arrays = new ArrayList<Array*>(4);
        auto* groups = new ArrayList<DiskGroup*>(4);
        auto* group = new DiskGroup(nullptr, nullptr);
        groups->add(group);
        for (uint16_t ref = 0; ref < 2; ++ref) {
            // A deque does not move its elements when it grows at the end, so the record address
            // given to setRecord stays valid when the second record is added. The new record
            // starts zeroed, and only its reference is filled in.
            arrayRecords.emplace_back();
            putLe16(arrayRecords.back().data() + cbxarray::kArrayRef, ref);
            arrayData[ref] = new ArrayDataCbx(nullptr, new ArrayIdCbx(ref));
            arrayData[ref]->setRecord(arrayRecords.back().data());
            array[ref] = new ArrayHmg(arrayData[ref], nullptr);
            arrays->add(array[ref]);
            group->addArray(array[ref]);
            // The group already lists the array, and this adds the way back. Both directions are
            // needed, since code may start from either end.
            array[ref]->setDiskGroup(group);
            for (uint16_t m = 0; m < 2; ++m) {
                // The ids run on across the arrays: array 0 gets drives 0 and 1, array 1 gets
                // drives 2 and 3. Each has a coerced size of 1000.
                drives.push_back(makePd({static_cast<uint16_t>(2 * ref + m), 1000}));
                array[ref]->addPd(drives.back());
                drives.back()->setArray(array[ref]);
            }
        }
        // By position: level 1, secondary level 3, two drives per span, two spans, 2000 blocks,
        // start block 0. The size fits two spans that contribute 1000 blocks each.
        vd = makeVd({1, 3, 2, 2, 2000, 0}, &vdData);
        auto* vds = new ArrayList<VirtualDisk*>(4);
        vds->add(vd);
        for (Array* a : array) {
            // The span leads from the virtual drive to the array, and addVd on the next line leads
            // back.
            addSpan(vdData, a);
            a->addVd(vd);
        }
        // This spare and the next share device id 7 but not a PhysicalDevice, because makeSpare
        // creates one per call. Code that is to recognise them as the same drive must compare ids,
        // not pointers.
        shared = makeSpare(7, {array[0], array[1]});
        sameDrive = makeSpare(7, {array[1]});
        own = makeSpare(9, {array[1]});
        global = makeSpare(5, {});
        // Only the global spare goes into the configuration's own list. The three dedicated ones
        // can be reached only through their arrays.
        auto* globals = new ArrayList<Spare*>(4);
        globals->add(global);
        cfg = new RmCfg();
        cfg->setArrayList(arrays);
        cfg->setDiskGroupList(groups);
        cfg->setVdList(vds);
        cfg->setSpareList(globals);
    }
    ~LinkedConfig() {
        // The configuration goes first, while the drives that its objects point to still exist.
        // The array records and the deletion counter are members, so they outlive this whole body.
        delete cfg;
        for (PhysicalDevice* pd : drives) delete pd;
    }

    // Links the spare with its drive and with each listed array, in both directions. An empty list
    // makes a global spare, which the caller must then put into the configuration's list.
    Spare* makeSpare(uint16_t deviceId, std::vector<Array*> dedicatedTo) {
        auto* spare = new Spare(new CountedSpareData(&sparesDeleted), nullptr);
        // Only the id is given, so the drive's coerced size stays 0. The device joins the drives
        // list and is deleted by the destructor, not by the spare.
        drives.push_back(makePd({deviceId}));
        spare->setPd(drives.back());
        drives.back()->setSpare(spare);
        for (Array* a : dedicatedTo) {
            spare->addArray(a);
            a->addDedicatedSpare(spare);
        }
        return spare;
    }

    std::deque<std::array<uint8_t, cbxcfg::kArraySize>> arrayRecords;
    // Owns four member drives followed by one device for each of the four spares, eight in all.
    std::vector<PhysicalDevice*> drives;
    // These pointers, like the virtual drive and spare pointers below, are borrowed for the tests'
    // convenience and must not be used once cfg has been deleted.
    Array* array[2] = {};
    ArrayDataCbx* arrayData[2] = {};
    VirtualDisk* vd = nullptr;
    VdDouble* vdData = nullptr;
    Spare* shared = nullptr;
    Spare* sameDrive = nullptr;
    Spare* own = nullptr;
    Spare* global = nullptr;
    // A test that deletes the configuration itself must set this to null afterwards. The
    // destructor deletes it again, and only deleting null does nothing.
    RmCfg* cfg = nullptr;
    // Set to 0 before the constructor body runs, so makeSpare can already hand out its address
    // there. For that reason the struct must stay where it was built: a copy's spares would still
    // count here.
    int sparesDeleted = 0;
};

}  // namespace vxtest
