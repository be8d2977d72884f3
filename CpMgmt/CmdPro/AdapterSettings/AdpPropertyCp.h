// Command processor of -AdpGetProp and -AdpSetProp: shows or changes one
// controller property. Most live in the controller's property block, which a
// change edits in the adapter's held copy and sends back once, at the end;
// the alarm and drive performance monitoring are firmware commands of their
// own, and whether write-back is possible now is worked out from the
// battery and the running operations.
#pragma once

#include <cstdint>
#include <string>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterSettings/AdpPropertyParser.h"
#include "raid/CbxListFormats.h"

class Adapter;

class AdpPropertyCp : public FramedCp<AdpPropertyCp, AdpPropertyPo> {
public:
    static constexpr uint32_t kBbuStatusLength = 64;

    static constexpr CpStartup kStartup = {"AdpPropertyPo *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    // 0, kFailed (the reason printed), or the firmware status of the
    // operation that failed.
    uint32_t run(const CpContext& cp, AdpPropertyPo& parsed);

    // 0 when write-back caching is possible now; otherwise prints why not
    // and gives kFailed.
    uint32_t checkWriteBackPossible(CpController* cpController);

    // One DCMD with an empty mailbox and the opcode's own length; its status.
    uint32_t sendDcmd(uint32_t opcode, void* buffer, CpController* cpController);

private:
    // What one run works with: the record, the adapter, and the
    // controller information read at its start.
    struct Run {
        CpController* cpController;
        const AdpPropertyPo* record;
        Adapter* adapter;
        int adapterNumber;
        uint32_t oemId;
        uint32_t result;
        std::string description;  // of a successful change
    };

    // Each ends with the row's result; `atOnce` set when the row's own
    // message stands alone (no failure line after it).
    uint32_t runGet(Run& run, bool& atOnce);
    uint32_t runSet(Run& run, bool& atOnce);
    uint32_t getEmergencySpares(Run& run);
    uint32_t getPerfTuningValues(Run& run);
    uint32_t setPowerSavePolicy(Run& run, bool& atOnce);
    uint32_t setPowerSaveWindow(Run& run, bool& atOnce);
    uint32_t setPerfMode(Run& run, bool& atOnce);
    uint32_t setSpinDown(Run& run);

    bool infoBit(uint32_t offset, unsigned bit) const;

    uint8_t info[cbxctrlinfo::kLength];
};
