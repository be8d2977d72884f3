// A planner for a new virtual drive: it collects what the drive will be
// (RAID level, strip size, cache policies, name, size, and the drives or the
// free space it takes), answers which levels are possible and how large the
// drive can be, and checks the plan before the firmware data layer composes
// the configuration from it. Two kinds: on unconfigured drives
// (UnCfgdVdOnFreshPd) and on a free segment of a disk group
// (UnCfgdVdOnFreeSpOnPd).
//
// Results: 0, kFailed for a plan that breaks a limit or lacks what it
// needs, or the status of a RAID-model query that failed. Nothing is
// printed here.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/Result.h"

class Adapter;
class ArraySpaceInfo;
class Controller;
class DiskGroup;
class PhysicalDevice;
class RaidManager;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdIdCbx;

class UnConfiguredVd {
public:
    static constexpr uint8_t kNoRaidLevel = 255;
    // The smallest drive a request is turned into, and the smallest free
    // segment offered for one, in blocks.
    static constexpr uint64_t kMinVdSize = 204800;
    static constexpr uint32_t kNameSize = 16;

    // RAID level codes.
    static constexpr uint8_t kRaid0 = 0;
    static constexpr uint8_t kRaid1 = 1;
    static constexpr uint8_t kRaid5 = 5;
    static constexpr uint8_t kRaid6 = 6;
    static constexpr uint8_t kRaid10 = 32;
    static constexpr uint8_t kRaid50 = 33;
    static constexpr uint8_t kRaid60 = 34;
    static constexpr uint8_t kPrl11 = 35;

    // A new planner with the adapter's defaults (the caller deletes it), or
    // null when a default cannot be read or the controller reports both span
    // slicing and SRL 3.
    static UnCfgdVdOnFreshPd* createOnFreshPds(Controller* controller);
    static UnCfgdVdOnFreeSpOnPd* createOnFreeSpace(Controller* controller, DiskGroup* diskGroup);

    virtual ~UnConfiguredVd();
    UnConfiguredVd(const UnConfiguredVd&) = delete;
    UnConfiguredVd& operator=(const UnConfiguredVd&) = delete;

    // A new list of the level codes the plan can have (the caller deletes
    // it); kFailed when there is none.
    virtual uint32_t getPossibleRaidLevels(ArrayList<unsigned char>** out) = 0;
    // The size the drive gets for the requested size, in blocks.
    virtual uint32_t computeSize(uint64_t* out) = 0;
    // 0 with `ok` 1 when the plan is valid.
    virtual uint32_t validate(uint8_t* ok) = 0;

    uint32_t getRaidLevel(uint8_t* out) const { return give(raidLevel_, out); }
    uint32_t getStripeSize(uint8_t* out) const { return give(stripeSize_, out); }
    uint32_t getIoPolicy(uint8_t* out) const { return give(ioPolicy_, out); }
    uint32_t getReadPolicy(uint8_t* out) const { return give(readPolicy_, out); }
    uint32_t getWritePolicy(uint8_t* out) const { return give(writePolicy_, out); }
    uint32_t getBadBbuPolicy(uint8_t* out) const { return give(badBbuPolicy_, out); }
    uint32_t getDiskCachePolicy(uint8_t* out) const { return give(diskCachePolicy_, out); }
    uint32_t getEncryptionType(uint8_t* out) const { return give(encryptionType_, out); }
    uint32_t getRecordByte26(uint8_t* out) const { return give(recordByte26_, out); }
    uint32_t getSsdCacheVolume(uint8_t* out) const { return give(ssdCacheVolume_, out); }
    uint32_t getCreateFlags(uint8_t* out) const { return give(createFlags_, out); }
    // The requested size, in blocks.
    uint32_t getSize(uint64_t* out) const { return give(size_, out); }
    // The 16-byte, NUL-terminated name.
    uint32_t getName(const char** out) const;
    // The new drive's id, null until the data layer composed the drive. The
    // planner owns it.
    uint32_t getVdId(VdIdCbx** out) const { return give(vdId_, out); }
    // All ones above the strip's exponent: ANDed with a block count, it
    // aligns the count down to whole strips.
    uint32_t getStripeMask(uint64_t* out) const;

    // Stores the level; on a controller of OEM id 2 the write policy becomes
    // write back.
    uint32_t setRaidLevel(uint8_t level);
    uint32_t setStripeSize(uint8_t exponent) { return take(stripeSize_, exponent); }
    uint32_t setIoPolicy(uint8_t policy) { return take(ioPolicy_, policy); }
    uint32_t setReadPolicy(uint8_t policy) { return take(readPolicy_, policy); }
    uint32_t setWritePolicy(uint8_t policy) { return take(writePolicy_, policy); }
    uint32_t setDiskCachePolicy(uint8_t policy) { return take(diskCachePolicy_, policy); }
    uint32_t setBadBbuPolicy(uint8_t policy) { return take(badBbuPolicy_, policy); }
    uint32_t setEncryptionType(uint8_t type) { return take(encryptionType_, type); }
    uint32_t setRecordByte26(uint8_t value) { return take(recordByte26_, value); }
    uint32_t setSsdCacheVolume(uint8_t value) { return take(ssdCacheVolume_, value); }
    uint32_t setCreateFlags(uint8_t flags) { return take(createFlags_, flags); }
    uint32_t setSize(uint64_t blocks) { return take(size_, blocks); }
    // The planner takes `id` over (and deletes one it held); kFailed for null.
    uint32_t setVdId(VdIdCbx* id);
    // kFailed, and the name kept, when `name` is longer than 15 characters.
    uint32_t setName(const char* name);

    Controller* getController() const { return controller_; }

protected:
    explicit UnConfiguredVd(Controller* controller) : controller_(controller) {}

    // The controller's RAID manager and its adapter (kept by the manager).
    uint32_t getAdapter(Adapter** out) const;
    RaidManager* manager() const;

    // The blocks of one span's share: `d` drives of `blocks` each, of which
    // the level keeps the data drives. Levels without a formula give kFailed.
    static uint32_t dataBlocks(uint8_t level, uint64_t drives, uint64_t blocks, bool prl11Halves,
                               uint64_t* out);
    // The blocks a span of `d` drives gives for a `share` of the request:
    // each drive's part aligned down to whole strips. A span too small for
    // the level's formula gives kFailed instead of a division by zero.
    uint32_t extentFor(uint64_t share, uint64_t drives, uint64_t* out) const;
    // The fewest drives a span needs for the level's size formulas.
    static uint64_t formulaMinDrives(uint8_t level);

    uint64_t size_ = 0;
    uint8_t raidLevel_ = kNoRaidLevel;

private:
    // Reads the adapter's defaults into the planner; kFailed on any failure.
    uint32_t loadDefaults();

    template <class T>
    static uint32_t give(const T& value, T* out) {
        if (out == nullptr) return kFailed;
        *out = value;
        return 0;
    }
    template <class T>
    static uint32_t take(T& field, T value) {
        field = value;
        return 0;
    }

    Controller* controller_;
    uint8_t stripeSize_ = 0;
    uint8_t createFlags_ = 0;
    uint8_t ioPolicy_ = 0;
    uint8_t readPolicy_ = 0;
    uint8_t writePolicy_ = 0;
    uint8_t badBbuPolicy_ = 0;
    uint8_t diskCachePolicy_ = 0;
    char name_[kNameSize] = {};
    VdIdCbx* vdId_ = nullptr;
    uint8_t encryptionType_ = 0;
    uint8_t recordByte26_ = 0;
    uint8_t ssdCacheVolume_ = 0;
};

// The planner of a virtual drive on unconfigured drives: the command chooses
// the spans (one list of drives each, installed through getSpanListRef);
// the planner keeps the controller's unconfigured-good drives to tell which
// drives are usable and which levels they allow, checks the spans against
// the level's limits and sizes the drive from its smallest drives.
class UnCfgdVdOnFreshPd : public UnConfiguredVd {
public:
    using SpanList = ArrayList<ArrayList<PhysicalDevice*>*>;

    explicit UnCfgdVdOnFreshPd(Controller* controller) : UnConfiguredVd(controller) {}
    // Deletes the unconfigured-drive list (not its drives), not the spans.
    ~UnCfgdVdOnFreshPd() override;

    // Keeps the controller's unconfigured-good drives, in the manager's
    // order, and gives the list out (the planner still owns it). kFailed,
    // with nothing kept, when none is good or an entry is missing.
    uint32_t collectUnconfiguredPds(ArrayList<PhysicalDevice*>** out);
    // Where the command installs its spans; the command owns them.
    SpanList** getSpanListRef() { return &spanList_; }
    // For RAID 1 and RAID 10 an odd count is taken down to even.
    uint32_t setDrivesPerSpan(uint8_t count);
    uint8_t getDrivesPerSpan() const { return drivesPerSpan_; }

    // Whether enough kept drives may share a virtual drive with `pd` for the
    // planned level.
    bool isPdUsable(PhysicalDevice* pd);
    // Whether `pd` may join the last span (drive kinds) and finds room there
    // or in a new span.
    bool canAddPd(PhysicalDevice* pd);
    // The smallest coerced size of the span's drives; kFailed for a null or
    // empty span or a missing drive.
    uint32_t getSpanMinSize(ArrayList<PhysicalDevice*>* span, uint64_t* out);
    // The largest drive the spans allow. A spanned level without a drives-
    // per-span value gives 0 and nothing out.
    uint32_t getMaxSize(uint64_t* out);

    uint32_t getPossibleRaidLevels(ArrayList<unsigned char>** out) override;
    uint32_t computeSize(uint64_t* out) override;
    uint32_t validate(uint8_t* ok) override;

private:
    // The spans against the level's limits: 0 with `ok` 1 when they fit;
    // 0 with `ok` 0 for a spanned level without a drives-per-span value.
    uint32_t checkSpans(uint8_t* ok);
    uint32_t sizeForRequest(uint64_t* out);

    uint8_t drivesPerSpan_ = 0;
    SpanList* spanList_ = nullptr;
    ArrayList<PhysicalDevice*>* unconfigured_ = nullptr;
};

// The planner of a virtual drive in a free segment of an existing disk
// group: the level follows the group's first virtual drive, and the drive
// takes the same blocks of the segment on every array of the group.
class UnCfgdVdOnFreeSpOnPd : public UnConfiguredVd {
public:
    // Neither the disk group nor the segment is owned.
    UnCfgdVdOnFreeSpOnPd(Controller* controller, DiskGroup* diskGroup)
        : UnConfiguredVd(controller), diskGroup_(diskGroup) {}

    // A new list of the first array's free segments (the caller deletes the
    // list and its segments) large enough for a drive of kMinVdSize blocks;
    // possibly empty. 0x1A when the array has no free segment.
    uint32_t getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out);
    uint32_t setFreeSpace(ArraySpaceInfo* segment);
    ArraySpaceInfo* getFreeSpace() const { return freeSpace_; }
    DiskGroup* getDiskGroup() const { return diskGroup_; }
    // The largest drive the chosen segment holds over all arrays of the group.
    uint32_t getMaxSize(uint64_t* out);

    // The group's own level, which the planner takes.
    uint32_t getPossibleRaidLevels(ArrayList<unsigned char>** out) override;
    uint32_t computeSize(uint64_t* out) override;
    uint32_t validate(uint8_t* ok) override;

private:
    uint32_t sizeForRequest(uint64_t* out);

    DiskGroup* diskGroup_;
    ArraySpaceInfo* freeSpace_ = nullptr;
};
