// What the firmware makes (a virtual drive, its array, a spare, an event, an
// imported foreign configuration) starts from the declared defaults of its
// kind, as `vxsim add` does: only the fields the command itself decides may
// differ from a fresh entity of the same kind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/InProcessToolRun.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimEntityKinds.h"

namespace {

using Fields = std::map<std::string, std::string>;

// The fields of `kind` entity `ref` ("0/2") as `vxsim show` prints them.
Fields shownFields(const sim::HostState& s, const char* kind, const std::string& ref) {
    std::ostringstream text;
    sim::SimEntityKinds::find(kind)->show(s, text);
    std::istringstream lines(text.str());
    const std::string header = std::string(kind) + " " + ref;
    Fields out;
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) {
            inside = line == header;
            continue;
        }
        if (!inside) continue;
        const size_t colon = line.find(": ");
        out[line.substr(2, colon - 2)] = line.substr(colon + 2);
    }
    return out;
}

// A fresh entity of `kind` made by `vxsim add` on a copy of `s`.
Fields addedFields(sim::HostState s, const char* kind) {
    std::string added, why;
    EXPECT_TRUE(sim::SimEntityKinds::find(kind)->add(s, "0/", {}, added, why)) << why;
    return shownFields(s, kind, added.substr(added.find(' ') + 1));
}

// The fields of `made` that differ from a fresh entity, less those that
// `decided` names.
std::set<std::string> undecided(const Fields& made, const Fields& fresh,
                                const std::set<std::string>& decided) {
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(made.size(), fresh.size());
    std::set<std::string> out;
    for (const auto& [name, value] : made) {
        auto it = fresh.find(name);
        if (decided.count(name) == 0 && (it == fresh.end() || it->second != value)) out.insert(name);
    }
    return out;
}

class FwNewEntitiesTest : public vxtest::InProcessToolRunTest {};

TEST_F(FwNewEntitiesTest, AConfigurationAddMakesItsEntitiesFromTheDeclaredDefaults) {
    installPreset("default", [](sim::ControllerModel& c) { c.mixSasSataSsd = true; });
    const sim::HostState before = host();
    auto r = run({"-CfgLdAdd", "-r1[252:5,252:6]", "-a0"});
    ASSERT_EQ(r.exitCode, 0u) << r.out;

    const Fields vd = shownFields(host(), "vd", "0/2");
    EXPECT_EQ(
        undecided(vd, addedFields(before, "vd"),
                  {"target", "name", "level", "strip-kb", "spans", "blocks", "write-policy", "read-policy",
                   "io-policy", "disk-cache", "state", "sequence", "consistent", "init", "allowed-ops"}),
        std::set<std::string>{});
    // Nothing has checked or initialised the new mirror, and it may be
    // checked, but nothing runs that could be suspended or resumed.
    EXPECT_EQ(vd.at("consistent"), "off");
    EXPECT_EQ(vd.at("init"), "none");
    const uint32_t ops = static_cast<uint32_t>(std::stoul(vd.at("allowed-ops"), nullptr, 16));
    EXPECT_NE(ops & (1u << 2), 0u) << vd.at("allowed-ops");
    EXPECT_EQ(ops & (3u << 17), 0u) << vd.at("allowed-ops");

    EXPECT_EQ(undecided(shownFields(host(), "array", "0/2"), addedFields(before, "array"),
                        {"id", "drives", "blocks"}),
              std::set<std::string>{});
    const sim::ControllerModel& c = host().controllers.at(0);
    ASSERT_FALSE(c.events.empty());
    EXPECT_EQ(
        undecided(shownFields(host(), "event", "0/" + std::to_string(c.events.back().sequence)),
                  addedFields(before, "event"), {"seq", "time", "code", "class", "locale", "description"}),
        std::set<std::string>{});
}

TEST_F(FwNewEntitiesTest, ASpareAndAnImportedForeignConfigurationStartFromTheDefaults) {
    installPreset("levels", [](sim::ControllerModel& c) {
        for (sim::DriveModel& d : c.drives)
            if (d.foreign) d.foreignConfig = 1;
    });
    const sim::HostState before = host();
    std::vector<std::string> free;
    for (const sim::DriveModel& d : host().controllers.at(0).drives)
        if (d.state == static_cast<uint8_t>(sim::DriveState::UnconfiguredGood) && !d.foreign)
            free.push_back(std::to_string(d.enclosure) + ":" + std::to_string(d.slot));
    ASSERT_GE(free.size(), 2u);
    auto r = run({"-CfgLdAdd", "-r0[" + free[0] + "]", "-Hsp[" + free[1] + "]", "-a0"});
    ASSERT_EQ(r.exitCode, 0u) << r.out;
    sim::ControllerModel& c = host().controllers.at(0);
    const std::string spare = "0/" + std::to_string(c.spares.back().drive);
    EXPECT_EQ(undecided(shownFields(host(), "spare", spare), addedFields(before, "spare"),
                        {"drive", "type", "arrays", "revertible"}),
              std::set<std::string>{});

    const size_t arrays = c.arrays.size(), vds = c.virtualDrives.size();
    sim::FwRequest import{c, kDcmdCfgImportForeign, {0xFF, 0, 0}, nullptr, 0, false, &host(), 0};
    ASSERT_EQ(sim::SimFirmware::builtIn(kDcmdCfgImportForeign)(import), sim::kFwOk);
    ASSERT_EQ(c.arrays.size(), arrays + 1);
    ASSERT_EQ(c.virtualDrives.size(), vds + 1);
    const std::string array = "0/" + std::to_string(c.arrays.back().id);
    const std::string vd = "0/" + std::to_string(c.virtualDrives.back().target);
    EXPECT_EQ(undecided(shownFields(host(), "array", array), addedFields(before, "array"), {"id", "drives"}),
              std::set<std::string>{});
    EXPECT_EQ(undecided(shownFields(host(), "vd", vd), addedFields(before, "vd"),
                        {"target", "name", "level", "strip-kb", "spans", "blocks"}),
              std::set<std::string>{});
}

}  // namespace
