// The kinds of entity in the simulated host's model (controller, enclosure,
// drive, array, virtual drive, spare, event, pending change), each built from
// its field declarations. Everything that reads, writes, shows or changes an
// entity goes through its kind, so adding a field or a kind is one
// declaration in SimEntityKinds.cpp.
//
// Entities are named on vxsim's command line as `KIND REF`: a controller by
// its index (`controller 0`), anything a controller holds by its key field,
// on controller 0 (`drive 5`) or on controller C (`drive 1/5`).
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/model/SimFields.h"
#include "sim/model/SimState.h"

namespace sim {

// One line of the state file, as views into the line: its record type, its
// positional words and its key=value words (values still escaped), in the
// order the line gives them.
struct StateRecord {
    std::string_view type;
    std::vector<std::string_view> args;
    std::vector<std::pair<std::string_view, std::string_view>> values;
};

// One kind's records in two states (before and now), each list in
// state-file order: what a change is found from without writing a record
// that it left as it was.
class RecordComparison {
public:
    virtual ~RecordComparison() = default;
    virtual size_t before() const = 0;
    virtual size_t now() const = 0;
    // Whether record `i` before and record `j` now are the same line: the
    // same declared fields, at the same place where the line names it.
    virtual bool same(size_t i, size_t j) const = 0;
    // Record `j` now, as `write` has it.
    virtual void write(size_t j, std::string& out) const = 0;
};

class EntityKind {
public:
    virtual ~EntityKind() = default;
    virtual const char* name() const = 0;

    // The state file: every entity of the kind as one record each, and one
    // record read back. `checkKeys` runs once the whole file is read.
    virtual void write(const HostState& state, std::string& out) const = 0;
    virtual bool read(const StateRecord& record, HostState& state, std::string& why) const = 0;
    // The same for a line as `write` makes it (one blank between words, the
    // fields in declared order, each once): read in one walk, without
    // splitting it into words first. False, and `state` untouched, for any
    // other line or a value that `read` would refuse: `read` then reads it
    // and says what is wrong.
    virtual bool readWritten(std::string_view line, HostState& state) const = 0;
    // Room for the records about to be read: `total` of them, of which
    // `perController[c]` name controller c (for a kind whose records are
    // each controller's), so that reading them moves no entity.
    virtual void reserve(HostState& state, const std::vector<size_t>& perController, size_t total) const = 0;
    virtual bool checkKeys(const HostState& state, std::string& why) const = 0;
    virtual size_t count(const HostState& state) const = 0;
    // Both states must outlive the comparison.
    virtual std::unique_ptr<RecordComparison> compare(const HostState& before,
                                                      const HostState& now) const = 0;

    // The declarations, in order.
    virtual std::vector<FieldSpec> fields() const = 0;

    // `vxsim show` and `vxsim fields`.
    virtual void show(const HostState& state, std::ostream& out) const = 0;
    virtual void describe(std::ostream& out) const = 0;

    // Changes by name, all or nothing: on false `state` is as it was and `why`
    // says what was refused. `set` applies FIELD=VALUE words; a field declared
    // as taking effect at reboot becomes a pending change unless `now`.
    virtual bool set(HostState& state, const std::string& ref, const std::vector<std::string>& assignments,
                     bool now, std::string& why) const = 0;
    // `ref` may be empty (controller 0, next free key), `C/` or a full REF;
    // `added` names the new entity.
    virtual bool add(HostState& state, const std::string& ref, const std::vector<std::string>& assignments,
                     std::string& added, std::string& why) const = 0;
    virtual bool remove(HostState& state, const std::string& ref, std::string& why) const = 0;
};

class SimEntityKinds {
public:
    // In state-file order.
    static const std::vector<const EntityKind*>& all();
    static const EntityKind* find(const std::string& name);

    // Applies every pending change and drops it; a change that no longer
    // applies (its entity was removed) is dropped and reported in `notes`.
    // True when the state changed.
    static bool reboot(HostState& state, std::vector<std::string>& notes);

    // Whether every field of `c` holds a value its declaration allows.
    static bool valid(const ControllerModel& c, std::string& why);
};

// An entity with every declared field at its default.
template <typename T>
T newEntity();

// Shorthands for presets and fixtures: an entity at its defaults with the
// fields that place it.
ArrayModel newArray(uint16_t id, std::vector<uint32_t> drives, uint64_t blocks = 0);
ConnectorModel newConnector(uint8_t id, std::string name, uint8_t mode = 0);

}  // namespace sim
