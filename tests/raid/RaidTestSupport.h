// A fixture for the RAID model's tests: a simulated host built from the typed
// model, its controllers discovered through the product as a run finds them,
// and the firmware commands they were sent counted from the host's trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/SimState.h"

class Controller;
class ControllerId;
template <typename T>
class ArrayList;

class RmData;

namespace vxtest {

// A firmware data access for the RAID manager that answers only the adapter
// (over the real firmware): for tests of what asks the manager for the
// controller's capabilities and nothing else. Null without a controller.
RmData* makeAdapterOnlyData(Controller* controller);

class RaidTest : public ::testing::Test {
protected:
    ~RaidTest() override;

    // Installs `state` in-process, discovers its controllers (in PCI order,
    // numbered from 0) and forgets the trace of the discovery. The
    // controllers of an earlier start are released first.
    void start(const sim::HostState& state);
    // The same with a preset (sim::SimPresets).
    void startPreset(const char* preset);

    // The discovered controller at `index`, or null.
    Controller* controller(size_t index = 0) const;
    // The installed topology, changeable between commands.
    sim::HostState& state();
    sim::ControllerModel& model(size_t index = 0) { return state().controllers.at(index); }

    // How many controller commands with `opcode` reached the firmware since
    // the start (or since `forgetTrace`).
    size_t sent(uint32_t opcode) const;
    // The data lengths of those commands, in order.
    std::vector<uint32_t> lengths(uint32_t opcode) const;
    // Their mailbox words 0, in order.
    std::vector<uint32_t> mailboxes(uint32_t opcode) const;
    void forgetTrace();

private:
    void releaseControllers();

    ArrayList<ControllerId*>* ids_ = nullptr;
    ArrayList<Controller*>* controllers_ = nullptr;
};

}  // namespace vxtest
