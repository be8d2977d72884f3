// A fixture for the RAID model's tests: a simulated host built from the typed
// model, its controllers discovered through the product as a run finds them,
// and the firmware commands they were sent counted from the host's trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RmData.h"
#include "sim/model/SimFault.h"
#include "sim/model/SimState.h"

class Controller;
class ControllerId;
template <typename T>
class ArrayList;

namespace vxtest {

// A firmware data access for the RAID manager that answers only the adapter,
// over the adapter data `Data` (the real firmware's, or one that changes
// some of its answers): for tests of what asks the manager for the
// controller's capabilities and nothing else.
template <class Data = AdapterDataCbx>
class AdapterOnlyData : public RmData {
public:
    using RmData::RmData;
    uint32_t clearCache() override { return 0; }
    uint32_t getAdapter(Adapter** out) override {
        *out = new Adapter(new Data(getController()), getController());
        return 0;
    }
};

// The creator to register with the data factory; null without a controller.
template <class Data = AdapterDataCbx>
RmData* makeAdapterOnlyData(Controller* controller) {
    return controller != nullptr ? new AdapterOnlyData<Data>(controller) : nullptr;
}

class RaidTest : public ::testing::Test {
protected:
    ~RaidTest() override;

    // Installs `state` in-process, discovers its controllers (in PCI order,
    // numbered from 0) and forgets the trace of the discovery. The
    // controllers of an earlier start are released first.
    void start(const sim::HostState& state);
    // The same with a preset (sim::SimPresets), its first controller
    // changed by `change` (when given) before it starts.
    void startPreset(const char* preset, const std::function<void(sim::ControllerModel&)>& change = nullptr);

    // The firmware answers `opcode` with `status`, `times` times
    // (sim::Fault::kAlways: every time), to every command or only to those
    // addressed to `target` `targetId`.
    void failWith(uint32_t opcode, uint8_t status, int32_t times = 1,
                  sim::FaultTarget target = sim::FaultTarget::None, uint16_t targetId = 0);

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
