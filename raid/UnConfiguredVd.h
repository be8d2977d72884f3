// Planners for new virtual drives: what the configuration commands collect
// about a drive to be made (level, strip, cache policies, name, size, and
// the drives or the free segment it occupies), read back by the firmware data
// access when it composes the configuration, which stores the new drive's id
// here.
//
// Only what the composers read is here: the accessors, the span list and the
// span sizes, the maximum size and the validity check. Results: 0, kFailed
// (-1), or the status of a drive's query.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class ArraySpaceInfo;
class Controller;
class DiskGroup;
class PhysicalDevice;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdIdCbx;

class UnConfiguredVd {
public:
    static constexpr uint8_t kNoLevel = 255;
    static constexpr uint32_t kNameSize = 16;

    // New planners; null for a missing controller (or disk group).
    static UnCfgdVdOnFreshPd* createOnFreshPds(Controller* controller);
    static UnCfgdVdOnFreeSpOnPd* createOnFreeSpace(Controller* controller, DiskGroup* diskGroup);

    virtual ~UnConfiguredVd();
    UnConfiguredVd(const UnConfiguredVd&) = delete;
    UnConfiguredVd& operator=(const UnConfiguredVd&) = delete;

    // `*ok` 1 when the plan can be made as it stands.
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
    uint32_t getSize(uint64_t* out) const { return give(size_, out); }
    // All ones above the strip: a size ANDed with it is whole strips.
    uint32_t getStripeMask(uint64_t* out) const;
    uint32_t getName(const char** out) const;
    uint32_t getVdId(VdIdCbx** out) const;

    uint32_t setRaidLevel(uint8_t level);
    uint32_t setStripeSize(uint8_t exponent);
    uint32_t setIoPolicy(uint8_t value);
    uint32_t setReadPolicy(uint8_t value);
    uint32_t setWritePolicy(uint8_t value);
    uint32_t setBadBbuPolicy(uint8_t value);
    uint32_t setDiskCachePolicy(uint8_t value);
    uint32_t setEncryptionType(uint8_t value);
    uint32_t setRecordByte26(uint8_t value);
    uint32_t setSsdCacheVolume(uint8_t value);
    uint32_t setCreateFlags(uint8_t value);
    uint32_t setSize(uint64_t blocks);
    // kFailed for a name longer than 15 characters.
    uint32_t setName(const char* name);
    // The planner owns the id (and deletes one it held before); kFailed for null.
    uint32_t setVdId(VdIdCbx* id);

protected:
    explicit UnConfiguredVd(Controller* controller) : controller_(controller) {}
    Controller* controller() const { return controller_; }

private:
    template <class T>
    static uint32_t give(T value, T* out) {
        if (out == nullptr) return 0xFFFFFFFF;
        *out = value;
        return 0;
    }

    Controller* controller_;
    uint64_t size_ = 0;
    uint8_t raidLevel_ = kNoLevel;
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

// A new virtual drive on unconfigured drives, one drive list per span.
class UnCfgdVdOnFreshPd : public UnConfiguredVd {
public:
    explicit UnCfgdVdOnFreshPd(Controller* controller) : UnConfiguredVd(controller) {}

    // The command installs its span list here and keeps owning it.
    ArrayList<ArrayList<PhysicalDevice*>*>** getSpanListRef() { return &spans_; }
    // The smallest coerced size of the span's drives.
    uint32_t getSpanMinSize(ArrayList<PhysicalDevice*>* span, uint64_t* out);
    // The largest drive the spans can hold at the planner's level.
    uint32_t getMaxSize(uint64_t* out);
    uint32_t validate(uint8_t* ok) override;

private:
    ArrayList<ArrayList<PhysicalDevice*>*>* spans_ = nullptr;
};

// A new virtual drive in a free segment of an existing disk group.
class UnCfgdVdOnFreeSpOnPd : public UnConfiguredVd {
public:
    UnCfgdVdOnFreeSpOnPd(Controller* controller, DiskGroup* diskGroup)
        : UnConfiguredVd(controller), diskGroup_(diskGroup) {}

    // Neither is owned.
    DiskGroup* getDiskGroup() const { return diskGroup_; }
    ArraySpaceInfo* getFreeSpace() const { return freeSpace_; }
    uint32_t setFreeSpace(ArraySpaceInfo* segment);
    uint32_t getMaxSize(uint64_t* out);
    uint32_t validate(uint8_t* ok) override;

private:
    DiskGroup* diskGroup_;
    ArraySpaceInfo* freeSpace_ = nullptr;
};
