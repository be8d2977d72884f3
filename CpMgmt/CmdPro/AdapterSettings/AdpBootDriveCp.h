// Command processor of the boot drive: names a virtual drive or a JBOD drive
// as the drive the host boots from, clears it, or shows it.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"

class Adapter;
class AdpBootDriveParsedObject;
class RaidManager;

class AdpBootDriveCp : public FramedCp<AdpBootDriveCp> {
public:
    // The record's type is checked by run, after the adapter, with a message
    // of its own.
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Manager, false};

    // 0, kFailed, or the status of the step that failed.
    uint32_t run(const CpContext& cp, ParsedObject& record);

private:
    static uint32_t showBootDrive(RaidManager* manager, Adapter* adp, int adapter);
    static uint32_t changeBootVd(RaidManager* manager, Adapter* adp, AdpBootDriveParsedObject* request,
                                 int adapter);
    uint32_t changeBootPd(CpController* cpController, RaidManager* manager, Adapter* adp,
                          AdpBootDriveParsedObject* request, int adapter);
};
