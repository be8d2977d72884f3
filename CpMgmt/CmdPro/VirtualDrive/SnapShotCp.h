// Command processor of -Snapshot: turns snapshots of a virtual drive on and
// off, sets their properties, takes and deletes them, makes and deletes
// views, shows a drive's snapshots, a repository's sources and free space,
// and the controller's views, and cleans a repository.
//
// Taking snapshots locks the operating-system disk of every listed drive and
// flushes it first, so that each snapshot holds what the host had written;
// the locks are given back once the firmware has taken them. A drive that no
// disk exposes is taken without a lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/SnapShotParser.h"

class SnapShotCp : public FramedCp<SnapShotCp, SnapShotParsedObject> {
public:
    static constexpr CpStartup kStartup = {"SnapShotParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Adapter, true};

    // A view the user asked to protect (RO or BLOCKED) cannot be given with
    // the snapshots: refused before anything is sent.
    uint32_t precheck(const CpContext& cp, SnapShotParsedObject& record);
    // 0, kFailed or the firmware status of a refused change.
    uint32_t run(const CpContext& cp, SnapShotParsedObject& record);

    // Locks and flushes the disks "\\.\PhysicalDrive<N>" for each N of
    // `diskNumbers` (an empty one names no disk), takes the snapshots with
    // one firmware command, and unlocks the disks again. The status of the
    // take, or kFailed without a RAID manager; no lock or flush failure
    // changes it.
    static uint32_t takeSnapshotWithVolumeLock(CpController* cpc, uint32_t mailboxWord, void* requests,
                                               uint32_t length, const std::vector<std::string>& diskNumbers);
};
