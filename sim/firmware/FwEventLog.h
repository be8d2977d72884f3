// The controller's event log as its firmware keeps it: numbered records,
// the newest last, with the sequence numbers of the last clear, the last
// clean shutdown and this boot beside them. Every change the firmware makes
// on its own account (a state change, an operation started or ended) is
// logged here, so that the log reads as a real controller's would.
//
// The host loads the event log only for commands that read it
// (FwNeeds::ModelAndEventLog). A handler that only logs events registers
// with FwNeeds::ModelAndNewEvents: the log on file then stays unread, and
// what it logs is appended after it; one that needs only the log's marks
// (newest() and oldest()) with FwNeeds::ModelAndLogEnds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/model/SimModel.h"

namespace sim {

// Locale bits of an event: what it is about.
namespace EventLocale {
constexpr uint16_t kVirtualDrive = 0x0001;
constexpr uint16_t kDrive = 0x0002;
constexpr uint16_t kBattery = 0x0008;
constexpr uint16_t kController = 0x0020;
constexpr uint16_t kConfiguration = 0x0040;
}  // namespace EventLocale

// How many values of each list of an event's arguments its record has room
// for.
namespace EventArgRoom {
constexpr size_t kSense = 64;
constexpr size_t kCdb = 16;
constexpr size_t kBytes = 96;  // the whole argument area
constexpr size_t kArrays = 42;
constexpr size_t kProps = 5;
constexpr size_t kPci = 4;
}  // namespace EventArgRoom

class FwEventLog {
public:
    // The most records the log holds; logging more drops the oldest.
    static constexpr size_t kCapacity = 16384;
    // The longest description a record carries.
    static constexpr size_t kDescriptionMax = 127;

    // The newest sequence number the controller has given out (an empty
    // log remembers the clear, shutdown and boot it last marked).
    static uint32_t newest(const ControllerModel& c);
    // The oldest record's, or the next to be given out when the log is empty.
    static uint32_t oldest(const ControllerModel& c);

    // The controller's clock: seconds since 2000-01-01 00:00:00.
    static uint32_t controllerTime(const ControllerModel& c);

    // Appends a record stamped with the next sequence number and the
    // controller's time; returns that sequence number.
    static uint32_t log(ControllerModel& c, uint16_t code, EventClass eventClass, uint16_t locale,
                        std::string description);

    // Writes the argument type and the argument area of `e` into its
    // 256-byte record (zeroed by the caller). An event with sense bytes and
    // no type carries them as a drive's command and sense data.
    static void putArguments(const EventModel& e, uint8_t* record);
};

}  // namespace sim
