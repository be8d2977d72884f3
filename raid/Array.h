// An array of the configuration: a set of drives of equal use, the virtual
// drives that have a span on it, its disk group and the spares dedicated to
// it, all linked by the configuration builder. Members, virtual drives and
// spares are not owned (the drive cache and the configuration own them); the
// lists holding them are. The space computation turns the virtual drives on
// the array into its occupied and free segments.
//
// Results: 0, kFailed, or the status of the query that failed. Operations on
// the array's record fail with kFailed when the configuration holds none.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "raid/ArrayData.h"
#include "raid/ArraySpaceInfo.h"
#include "raid/RaidElement.h"

class DiskGroup;
class PhysicalDevice;
class Spare;
class VirtualDisk;

class Array : public RaidElement {
public:
    // Leaves the array lists of its dedicated spares, which must still exist,
    // and the member drives that still name it as their array.
    ~Array() override;

    // The data text, then the numbers of members, virtual drives and
    // dedicated spares.
    string toString() override;
    virtual bool isHomogeneous() = 0;
    // 1 when the array's first virtual drive has a redundant level.
    virtual uint32_t isRedundant(uint8_t* out) = 0;

    uint32_t getPdList(ArrayList<PhysicalDevice*>** out);
    uint32_t getVdList(ArrayList<VirtualDisk*>** out);
    uint32_t getDiskGroup(DiskGroup** out);
    // The list, or null when no spare is dedicated to the array; always 0.
    uint32_t getDedicatedSpareList(ArrayList<Spare*>** out);

    uint32_t getSize(uint64_t* out);
    uint32_t getArrayRef(uint16_t* out);
    uint32_t getMaxVdsPerArray(uint8_t* out);
    uint32_t isMissing(uint8_t* out) { return arrayData_->isMissing(out); }
    // The smallest coerced size among the members that are present, 0 when
    // none is.
    uint32_t getMinPdCoercedSize(uint64_t* out);
    // Gives the array the smallest coerced size of its present members. An
    // array none of whose members is present is refused (kFailed) rather than
    // given a size of 0.
    uint32_t resizeToSmallestPd();
    // 1 when a present member holds a foreign configuration.
    uint32_t hasForeignPd(uint8_t* out);

    // The segments of the array in block order, occupied and free; the list
    // and its segments belong to the caller.
    uint32_t getSpaceList(ArrayList<ArraySpaceInfo*>** out);
    // Only the free segments; kNoFreeSpace when there is none (the status
    // callers pass on as "no more virtual drives fit").
    static constexpr uint32_t kNoFreeSpace = 0x1A;
    uint32_t getFreeSpaceList(ArrayList<ArraySpaceInfo*>** out);

    // What the configuration builder links; kFailed only when memory runs out.
    uint32_t addPd(PhysicalDevice* pd);
    uint32_t addVd(VirtualDisk* vd);
    uint32_t addDedicatedSpare(Spare* spare);
    uint32_t setDiskGroup(DiskGroup* diskGroup) {
        diskGroup_ = diskGroup;
        return 0;
    }

protected:
    Array(ArrayData* data, Controller* controller) : RaidElement(data, controller), arrayData_(data) {}
    ArrayData* arrayData() const { return arrayData_; }
    // 0 when the configuration holds the array's record, else the failing
    // query's status or kFailed.
    uint32_t checkRecord();
    ArrayList<PhysicalDevice*>* pdList() const { return pdList_; }
    ArrayList<VirtualDisk*>* vdList() const { return vdList_; }

private:
    ArrayData* arrayData_;
    ArrayList<PhysicalDevice*>* pdList_ = nullptr;
    ArrayList<VirtualDisk*>* vdList_ = nullptr;
    DiskGroup* diskGroup_ = nullptr;
    ArrayList<Spare*>* dedicatedSpares_ = nullptr;
};

// An array whose members all serve alike: the only kind the firmware builds.
class ArrayHmg : public Array {
public:
    // The creator the element factory holds: null without data.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    ArrayHmg(ArrayData* data, Controller* controller) : Array(data, controller) {}

    bool isHomogeneous() override { return true; }
    uint32_t isRedundant(uint8_t* out) override;
    // The capacity a virtual drive at the level of the array's first virtual
    // drive could have on `segment`. A member count that no level could have
    // (none; one for RAID 5; two or fewer for RAID 6) is refused.
    uint32_t getUsableSize(const ArraySpaceInfo* segment, uint64_t* out);
};
