// Command processor of -CfgLdAdd and -CfgSpanAdd: checks the request against
// the controller, turns the drive lists of the command line into drives of
// the RAID model, and creates one virtual drive per size option (one when
// none is given): the first on the given drives when they are all
// unconfigured, the others, or all of them when the drives already form a
// disk group, in the free space of that disk group. Then the hot spares of
// -Hsp and, with -Cache, the association of each new drive with the SSD
// cache. Processors that create virtual drives in other ways derive from it
// and reuse the drive lists, the creation on fresh drives, the spin-up wait,
// the hot spares and the association.
//
// Results: 0, a firmware or model status, kFailed, kOsUpdateFailed, or the
// codes below.
#pragma once

#include <cstdint>
#include <memory>

#include "CpMgmt/ConfigurationCp.h"
#include "core/ArrayList.h"
#include "core/PdIdListObject.h"

class CfgAddParsedObject;
class Controller;
class DiskGroup;
class PhysicalDevice;
class Array;
class VdId;

class LdAddCp : public ConfigurationCp {
public:
    using PdLists = ArrayList<ArrayList<PhysicalDevice*>*>;

    // The command's own result codes.
    static constexpr uint32_t kNotPossibleAsGiven = 3;
    static constexpr uint32_t kListLengthsDiffer = 9;
    static constexpr uint32_t kNotPossibleNow = 11;
    static constexpr uint32_t kDriveMissing = 12;
    static constexpr uint32_t kSizeTooLarge = 13;
    static constexpr uint32_t kDiskGroupFull = 26;
    static constexpr uint32_t kLevelNotSupported = 30;
    static constexpr uint32_t kWrongAttributes = 38;
    // The drive was made, its association with the SSD cache failed.
    static constexpr uint32_t kAssociationFailed = 0xFFFFFFFDu;
    static constexpr uint8_t kNoAfterLd = 0xFF;

    LdAddCp();
    ~LdAddCp() override;
    LdAddCp(const LdAddCp&) = delete;
    LdAddCp& operator=(const LdAddCp&) = delete;

    // Its own start-up, not the common frame's: the command's log line is
    // written and printed before the controller is looked up.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Rebuilds driveLists from the record's drive lists and sets the two
    // solid-state flags.
    uint32_t buildDriveLists(CpController* cpController, CfgAddParsedObject* record);
    // Spins up the listed drives that are spun down and waits until the
    // controller has done so.
    uint32_t spinUpDrives(CpController* cpController, CfgAddParsedObject* record, PdLists* lists);
    // Makes the listed drives hot spares, dedicated to the arrays of newVd
    // when it is given, else global.
    uint32_t addHotSpares(CpController* cpController, ArrayList<PdIdListObject*>* spares, VdId* newVd);
    // Associates the virtual drive with the first SSD-cache virtual drive;
    // also for processors that are no LdAddCp.
    static uint32_t assignVdToCachePool(CpController* cpController, uint8_t vdNumber,
                                        CfgAddParsedObject* record, RaidManager* manager);
    // Plan and add one virtual drive: on the drives of driveLists, or with
    // the index-th size on a free segment of the disk group (after the
    // virtual drive numbered afterLd, kNoAfterLd for the first free one).
    // *newVd receives the new drive's id, the caller's.
    uint32_t createOnFreshDrives(CpController* cpController, CfgAddParsedObject* record, VdId** newVd);
    uint32_t createOnFreeSpace(CpController* cpController, CfgAddParsedObject* record, DiskGroup* diskGroup,
                               VdId** newVd, uint8_t index, uint8_t afterLd);

protected:
    // The drives of each drive list of the command line, in order; the
    // lists are owned, the drives are the RAID manager's.
    PdLists* driveLists;

    void deleteDriveLists();
    // The arrays under the spans of the virtual drive, in span order, into
    // *out: 0, the status of a failed read, kNotPossibleAsGiven for a drive
    // or span that is not there, kFailed when the list cannot grow.
    uint32_t arraysOf(VdId* vdId, std::unique_ptr<ArrayList<Array*>>* out);

private:
    // The power-save policy the planned drive gets for the record's one,
    // after the controller's rules; kFailed (with its message) when a rule
    // refuses it.
    uint32_t choosePowerSavePolicy(Controller* controller, CfgAddParsedObject* record, uint8_t* policy);
    // The announcement of a new drive and, with -Cache, its association.
    uint32_t announce(CpController* cpController, CfgAddParsedObject* record, uint8_t vdNumber);
};
