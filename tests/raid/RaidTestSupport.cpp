/*
 * Installs a simulated host, has the product discover its controllers and reads the host's trace
 * to tell which firmware commands were sent. A start releases the previous controllers, installs
 * the state, numbers the ids, creates the controllers from them and clears the trace, in that
 * order. The fixture keeps the id and controller lists until the next start or its destruction, so
 * controller pointers held by a test end there. Faults and model changes go to the installed state
 * and therefore have to follow a start.
 */
#include "raid/RaidTestSupport.h"

#include "core/ArrayList.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/WindowsControllerMgmt.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RmData.h"
#include "sim/os/SimDriver.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"

namespace vxtest {

namespace {
constexpr uint8_t kAllAdapters = 255;
}

RaidTest::~RaidTest() { releaseControllers(); }

void RaidTest::releaseControllers() {
    if (controllers_ != nullptr) {
        // Controllers are given back with release, while the ids below are deleted; in both cases
        // deleting the list does not free its elements.
        for (uint8_t i = 0; i < controllers_->getCount(); ++i) controllers_->get(i)->release();
        delete controllers_;
        // The null pointers let a later start or the destructor call this again without releasing
        // anything twice.
        controllers_ = nullptr;
    }
    if (ids_ != nullptr) {
        for (uint8_t i = 0; i < ids_->getCount(); ++i) delete ids_->get(i);
        delete ids_;
        ids_ = nullptr;
    }
}

void RaidTest::start(const sim::HostState& state) {
    releaseControllers();
    sim::SimHost::instance().install(state);
    ControllerMgmt* mgmt = WindowsControllerMgmt::getInstance(kAllAdapters);
    // A failed ASSERT leaves only this function, so the test body goes on; tests check
    // controller() or what they create from it.
    ASSERT_NE(mgmt, nullptr);
    ids_ = mgmt->getControllerIdList();
    ASSERT_NE(ids_, nullptr);
    // The numbers follow the list order and must be set before getControllers receives the ids.
    for (uint8_t i = 0; i < ids_->getCount(); ++i) ids_->get(i)->setAdapterNumber(i);
    controllers_ = mgmt->getControllers(ids_);
    ASSERT_NE(controllers_, nullptr);
    ASSERT_EQ(controllers_->getCount(), ids_->getCount());
    forgetTrace();
}

void RaidTest::startPreset(const char* preset, const std::function<void(sim::ControllerModel&)>& change) {
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build(preset, s)) << preset;
    if (change) {
        ASSERT_FALSE(s.controllers.empty()) << preset;
        change(s.controllers.front());
    }
    start(s);
}

void RaidTest::failWith(uint32_t opcode, uint8_t status, int32_t times, sim::FaultTarget target,
                        uint16_t targetId) {
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = opcode;
    f.status = status;
    f.remaining = times;
    f.target = target;
    f.targetId = targetId;
    state().addFault(f);
}

Controller* RaidTest::controller(size_t index) const {
    // The check is made on the full size_t; after the cast below an index of 256 would have become
    // 0 and given the first controller.
    if (controllers_ == nullptr || index >= controllers_->getCount()) return nullptr;
    return controllers_->get(static_cast<uint8_t>(index));
}

sim::HostState& RaidTest::state() { return sim::SimHost::instance().installedState(); }

size_t RaidTest::sent(uint32_t opcode) const { return lengths(opcode).size(); }

namespace {

// One field of every firmware command with `opcode` in the trace, in order
// (driver commands travel as commands too, with a control code).
template <class Field>
std::vector<uint32_t> fieldOfEach(uint32_t opcode, Field field) {
    std::vector<uint32_t> out;
    for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
        if (r.frameCommand == sim::kFrameDcmd && r.controlCode == 0 && r.opcode == opcode)
            out.push_back(field(r));
    return out;
}

}  // namespace

std::vector<uint32_t> RaidTest::lengths(uint32_t opcode) const {
    return fieldOfEach(opcode, [](const sim::TraceRecord& r) { return r.dataLength; });
}

std::vector<uint32_t> RaidTest::mailboxes(uint32_t opcode) const {
    return fieldOfEach(opcode, [](const sim::TraceRecord& r) { return r.mbox[0]; });
}

void RaidTest::forgetTrace() { sim::SimHost::instance().clearTrace(); }

}  // namespace vxtest
