// The frame every command processor runs in. The steps that start a command
// are the same everywhere and differ only in a few choices, so a processor
// states them as one row (its kStartup) and writes only its own steps (run):
//
//   class AdpCacheFlushCp : public FramedCp<AdpCacheFlushCp> {
//   public:
//       static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Adapter, false};
//       uint32_t run(const CpContext& cp, ParsedObject& record);
//   };
//
// run (and precheck, where there is one) are public: the frame calls them.
// The processor is registered, and created, by its row in app/CpRegistrations.cpp.
//
// The frame, in this order: no controller fails quietly; the record is cast to
// the processor's record type ("Adapter #%d: Dynamic cast failed on %s.\n", also
// for a missing record; adapter 0 when the number comes from that record);
// the processor's optional `precheck` (a check of the record alone that sends
// nothing); the RAID manager ("Failed to get RM instance"); the refresh (whose
// read failures the reports show as missing data); the adapter element
// ("Failed communicating to adapter").
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "cli/ParsedObject.h"
#include "core/Result.h"

class Adapter;
class Controller;
class CpController;
class RaidManager;

// Where the adapter number that the messages print comes from.
enum class AdapterFrom : uint8_t { Controller, Record };

// What the processor's own steps use beyond the controller.
enum class CpNeeds : uint8_t { Controller, Manager, Adapter };

struct CpStartup {
    // The record type's name in the cast-failure message; null when the
    // processor takes any record (it still needs one).
    const char* recordClass;
    AdapterFrom adapterFrom;
    CpNeeds needs;
    // Refresh the RAID manager's snapshot before the processor's own steps.
    bool refresh;
};

// What the frame found, handed to the processor's own steps.
struct CpContext {
    CpController* cpController = nullptr;
    Controller* controller = nullptr;
    int adapterNumber = 0;
    RaidManager* manager = nullptr;  // set unless the row needs the controller only
    Adapter* adapter = nullptr;      // set when the row needs the adapter
};

namespace cpframe {

// The steps up to the cast: 0 and the controller and adapter number in `cp`,
// or kFailed (reported when the record has the wrong type).
uint32_t begin(const CpStartup& startup, CpController* cpController, ParsedObject* record, bool recordFits,
               CpContext* cp);
// The steps after the precheck: the manager, the refresh and the adapter, as
// the row needs them. 0 or kFailed (reported).
uint32_t finish(const CpStartup& startup, CpContext* cp);

}  // namespace cpframe

template <class Self, class Record = ParsedObject>
class FramedCp : public CommandProcessor {
public:
    uint32_t execute(CpController* cpController, ParsedObject* record) final {
        const CpStartup& startup = Self::kStartup;
        auto* typed = dynamic_cast<Record*>(record);
        CpContext cp;
        uint32_t status = cpframe::begin(startup, cpController, record, typed != nullptr, &cp);
        if (status != 0) return status;
        Self& self = static_cast<Self&>(*this);
        if constexpr (requires(Self & s, const CpContext& c, Record& r) { s.precheck(c, r); }) {
            status = self.precheck(cp, *typed);
            if (status != 0) return status;
        }
        status = cpframe::finish(startup, &cp);
        if (status != 0) return status;
        return self.run(cp, *typed);
    }
};
