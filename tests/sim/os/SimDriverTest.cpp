// The simulated driver and firmware as seen through the device calls, with
// requests built by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "platform/VxDevice.h"
#include "sim/os/SimDriver.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::HostState;
using sim::SimHost;
using sim::SimPresets;

// A controller-command request as the data provider lays it out.
std::vector<uint8_t> dcmdRequest(uint32_t opcode, uint32_t length, uint16_t flags, uint32_t controlCode = 0) {
    // With a length of 64 this gives 253 bytes: a 28-byte header, a 160-byte frame, the data from
    // offset 188, and one spare byte at the end. Because of the spare byte, &r[188] can be indexed
    // even when length is 0.
    std::vector<uint8_t> r(189 + length, 0);
    putLe32(&r[0], 28);
    std::memcpy(&r[4], "KORTRONX", 8);
    putLe32(&r[16], controlCode);
    // Counts frame and data but not the header or the spare byte: 224 for 64 bytes of data.
    putLe32(&r[24], 160 + length);
    uint8_t* f = &r[28];
    f[0] = 5;
    // Seeds the frame's status byte, r[30] in the whole request, with a value no test expects, so
    // a status of 0 afterwards must have been written by the receiver.
    f[2] = 0xFF;
    f[7] = 1;
    // Bit 0 of the caller's flags is dropped, so 0x17 is sent as 0x16 and 0x0F as 0x0E. Bits 0x10
    // and 0x08 tell the direction: the tests read properties with 0x17 and write them with 0x0F.
    f[16] = static_cast<uint8_t>(flags & ~1);
    putLe32(f + 20, length);
    putLe32(f + 24, opcode);
    // The data length is stated twice in the frame, here and at offset 20, and the two must agree
    // or the device call fails.
    putLe32(f + 48, length);
    return r;
}

// Installs two controllers in the host and keeps a handle open on the first. Requests go through
// send(), and controller() then shows what they did to the live state.
class SimDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostState state;
        // Bus 0x12, device 3, function 1: the PCI information test expects these numbers back.
        state.controllers.push_back(SimPresets::makeController(0, 0x12, 3, 1));
        state.controllers.push_back(SimPresets::makeController(1, 2, 0, 0));
        SimHost::instance().reset();
        SimHost::instance().install(state);
        device_ = CreateFileA(state.controllers[0].devicePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(device_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override { SimHost::instance().reset(); }

    // Sends the request; returns the device-call error (0 on success).
    DWORD send(std::vector<uint8_t>& r) {
        DWORD returned = 0;
        const DWORD size = static_cast<DWORD>(r.size());
        if (DeviceIoControl(device_, IOCTL_SCSI_MINIPORT, r.data(), size, r.data(), size, &returned, nullptr))
            return 0;
        return GetLastError();
    }
    // An answered request comes back with its signature changed, while a failed one keeps it. A
    // buffer that was answered therefore needs its signature restored before it can be sent again.
    static bool handled(const std::vector<uint8_t>& r) { return std::memcmp(&r[4], "KORTRONX", 8) != 0; }
    // Refers to the installed state itself, not to the local copy built in SetUp, so changes made
    // by a request are visible through it.
    sim::ControllerModel& controller(size_t i) { return SimHost::instance().installedState().controllers[i]; }

    HANDLE device_ = INVALID_HANDLE_VALUE;
};

// Each malformed request fails the device call and stays unhandled.
TEST_F(SimDriverTest, MalformedRequestsFailTheCall) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Each entry spoils one thing in a good 64-byte request. The signature case alters r[11], the
    // last of its eight bytes, so a comparison of fewer bytes would be caught. The short request
    // loses two bytes because the first one cut is just the spare: 28 + 224 needs 252 bytes, and
    // 251 remain.
    const Case cases[] = {
        {"header length", [](auto& r) { putLe32(&r[0], 24); }},
        {"signature", [](auto& r) { r[11] = 'Y'; }},
        {"length field", [](auto& r) { putLe32(&r[24], getLe32(&r[24]) + 1); }},
        {"frame data length", [](auto& r) { putLe32(&r[28 + 20], 63); }},
        {"scatter-gather length", [](auto& r) { putLe32(&r[28 + 48], 65); }},
        {"frame command", [](auto& r) { r[28] = 7; }},
        {"unknown control code", [](auto& r) { putLe32(&r[16], 0x12340000); }},
        {"control code of another family", [](auto& r) { putLe32(&r[16], kDriverFamily02); }},
        {"request shorter than its length", [](auto& r) { r.resize(r.size() - 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
        c.spoil(r);
        // Copied after spoiling, so the comparison below detects changes made by the driver rather
        // than by the case.
        const std::vector<uint8_t> sent = r;
        EXPECT_EQ(send(r), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(r, sent);  // returned untouched
    }
    // The same request unspoiled must pass; otherwise the failures above could come from the base
    // request instead of the spoiled field.
    std::vector<uint8_t> ok = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
    EXPECT_EQ(send(ok), 0u);
    EXPECT_TRUE(handled(ok));
}

TEST_F(SimDriverTest, DriverAnswersPciAndDriverInformation) {
    std::vector<uint8_t> pci = dcmdRequest(kDriverGetPciInfo, 112, 0x17, kDriverInfoFamily);
    pci[28 + 7] = 0;
    // Zero bytes are part of the expected answer, so the buffer is filled with something else
    // first to prove they were written.
    std::memset(&pci[188], 0xEE, 112);
    ASSERT_EQ(send(pci), 0u);
    EXPECT_EQ(pci[30], 0);
    const uint8_t location[6] = {0x12, 0, 0, 0, 3, 1};  // bus as a u32, device, function
    EXPECT_EQ(0, std::memcmp(&pci[188], location, 6));

    std::vector<uint8_t> info = dcmdRequest(kDriverGetInfo, 112, 0x17, kDriverInfoFamily);
    ASSERT_EQ(send(info), 0u);
    // The string fields start at 12, 28, 40 and 60, which leaves 16, 12 and 20 bytes for the first
    // three, terminator included. An unterminated one would run on into its neighbour and fail the
    // comparison.
    EXPECT_STREQ(reinterpret_cast<const char*>(&info[188 + 12]), controller(0).osName.c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(&info[188 + 28]), controller(0).osVersion.c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(&info[188 + 40]), controller(0).driverName.c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(&info[188 + 60]), controller(0).driverVersion.c_str());

    std::vector<uint8_t> other = dcmdRequest(kDriverInfoOp0300, 1536, 0x17, kDriverInfoFamily);
    std::memset(&other[188], 0xEE, 1536);
    ASSERT_EQ(send(other), 0u);
    EXPECT_EQ(other[30], 0);
    // The end is moved back by one to leave out the spare byte, so exactly 1536 data bytes are
    // compared.
    EXPECT_EQ(std::vector<uint8_t>(other.begin() + 188, other.end() - 1), std::vector<uint8_t>(1536, 0));

    // A driver command is not passed to the firmware, even with control code 0.
    std::vector<uint8_t> viaFirmware = dcmdRequest(kDriverGetPciInfo, 112, 0x17, 0);
    ASSERT_EQ(send(viaFirmware), 0u);
    EXPECT_EQ(viaFirmware[30], sim::kFwUnknownOpcode);
}

// Stands in as a handler that accepts whatever reaches it, so a refusal must come from the checks
// made before it.
uint8_t answerOk(sim::FwRequest&) { return sim::kFwOk; }

// The firmware and the driver judge a frame by their own rules: a length or
// direction that disagrees is refused before any handler runs.
TEST_F(SimDriverTest, FramesAreCheckedAgainstTheReceiversOwnRules) {
    constexpr uint32_t kNoSuchOpcode = 0x01990000;
    // The two overrides differ in their rules: the first opcode takes a length chosen by the
    // caller, while the second has no rule at all and is refused although a handler is set.
    sim::SimHost::instance().firmwareOverrides().set(kDcmdPdGetList, answerOk);
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlMfgOp0385, answerOk);
    struct Case {
        const char* what;
        uint32_t opcode;
        uint32_t length;
        uint16_t flags;
        uint32_t controlCode;
        uint8_t status;
    };
    // kFwInvalidArgs marks a command that is known but framed wrongly, such as 63 or 65 bytes
    // where the property block has 64. kFwUnknownOpcode marks a command the receiver has no answer
    // for, whatever its frame says.
    const Case cases[] = {
        {"as expected", kDcmdCtrlGetProperties, 64, 0x17, 0, sim::kFwOk},
        {"shorter", kDcmdCtrlGetProperties, 63, 0x17, 0, sim::kFwInvalidArgs},
        {"longer", kDcmdCtrlSetProperties, 65, 0x0F, 0, sim::kFwInvalidArgs},
        {"wrong direction", kDcmdCtrlGetProperties, 64, 0x0F, 0, sim::kFwInvalidArgs},
        {"no direction", kDcmdCtrlSetProperties, 64, 0x07, 0, sim::kFwInvalidArgs},
        {"caller-sized", kDcmdPdGetList, 600, 0x17, 0, sim::kFwOk},
        {"caller-sized but empty", kDcmdPdGetList, 0, 0x17, 0, sim::kFwInvalidArgs},
        {"handler without a rule", kDcmdCtrlMfgOp0385, 8, 0x17, 0, sim::kFwInvalidArgs},
        {"unknown opcode", kNoSuchOpcode, 16, 0x17, 0, sim::kFwUnknownOpcode},
        {"listed by the host, no handler", kDcmdCtrlMfgDefaultsOp0203, 72, 0x17, 0, sim::kFwUnknownOpcode},
        {"driver, shorter", kDriverGetPciInfo, 111, 0x17, kDriverInfoFamily, sim::kFwInvalidArgs},
        {"driver, wrong direction", kDriverGetInfo, 112, 0x0F, kDriverInfoFamily, sim::kFwInvalidArgs},
        {"driver command it does not answer", kDriverOp020300, 4, 0x17, kDriverFamily02,
         sim::kFwUnknownOpcode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> r = dcmdRequest(c.opcode, c.length, c.flags, c.controlCode);
        if (c.controlCode != 0) r[28 + 7] = 0;
        // A bad frame is not a malformed request: the device call succeeds and the refusal is
        // found in the status byte.
        ASSERT_EQ(send(r), 0u);
        EXPECT_EQ(r[30], c.status);
    }
}

TEST_F(SimDriverTest, PropertyBlockIsWrittenWholeOrRefused) {
    std::vector<uint8_t> read = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
    ASSERT_EQ(send(read), 0u);
    std::vector<uint8_t> block(read.begin() + 188, read.begin() + 188 + 64);
    // The block is laid out from the named fields: poll interval u16 at 2,
    // rebuild rate at 8, coercion at 17, on/off word at 32.
    EXPECT_EQ(getLe16(&block[2]), controller(0).predFailPollInterval);
    EXPECT_EQ(block[8], controller(0).rebuildRate);
    EXPECT_EQ(block[17], controller(0).coercion);
    // All switches start off, so setting bit 13 below turns on JBOD alone.
    EXPECT_EQ(getLe32(&block[32]), 0u);

    block[8] = 60;            // rebuild rate
    block[32 + 1] = 0x20;     // bit 13: JBOD enabled
    putLe16(&block[38], 45);  // spin-down time
    std::vector<uint8_t> write = dcmdRequest(kDcmdCtrlSetProperties, 64, 0x0F);
    std::memcpy(&write[188], block.data(), 64);
    ASSERT_EQ(send(write), 0u);
    EXPECT_EQ(write[30], 0);
    EXPECT_EQ(controller(0).rebuildRate, 60);
    EXPECT_TRUE(controller(0).jbod);
    EXPECT_EQ(controller(0).spinDownTime, 45);
    EXPECT_NE(controller(1).rebuildRate, 60);  // the other controller keeps its own
    read = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
    ASSERT_EQ(send(read), 0u);
    EXPECT_EQ(getLe16(&read[188]), getLe16(block.data()) + 1) << "the write moved the sequence number on";
    // The comparison starts at byte 2 because the u16 before it is the sequence number, which the
    // write has just moved.
    EXPECT_EQ(0, std::memcmp(&read[188 + 2], block.data() + 2, 62)) << "what was written reads back";
    // With the current sequence number taken over, the refused blocks below differ from the stored
    // settings just in the bytes spoiled on purpose.
    putLe16(block.data(), getLe16(&read[188]));

    struct Refused {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    const Refused refused[] = {{"rate above 100 %", 9, 101}, {"unknown coercion mode", 17, 3}};
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> bad = block;
        bad[r.offset] = r.value;
        bad[10] = 77;  // a good value beside it is not taken either
        std::memcpy(&write[188], bad.data(), 64);
        // The buffer was answered before, which changed its signature; without this the device
        // call itself would fail and no status would be set.
        std::memcpy(&write[4], "KORTRONX", 8);
        ASSERT_EQ(send(write), 0u);
        EXPECT_EQ(write[30], sim::kFwInvalidArgs);
        EXPECT_EQ(controller(0).rebuildRate, 60);
        // Byte 10 holds this rate. It stays unchanged because the whole block is checked before a
        // field is stored.
        EXPECT_NE(controller(0).bgiRate, 77);
    }
}

TEST_F(SimDriverTest, FaultsFireForTheirCountAndController) {
    HostState& st = SimHost::instance().installedState();
    sim::Fault call;
    call.kind = sim::FaultKind::DeviceCall;
    call.error = 0x1F;
    // The first two sends fail with 0x1F and the third gets through. The same buffer can be resent
    // because a failed call leaves its signature in place.
    call.remaining = 2;
    st.addFault(call);
    sim::Fault status;
    status.kind = sim::FaultKind::FirmwareStatus;
    status.opcode = kDcmdCtrlGetProperties;
    status.status = 0x0C;
    status.controller = 1;  // another controller: never fires here
    status.remaining = sim::Fault::kAlways;
    st.addFault(status);

    std::vector<uint8_t> r = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
    EXPECT_EQ(send(r), 0x1Fu);
    EXPECT_EQ(send(r), 0x1Fu);
    EXPECT_EQ(send(r), 0u);
    EXPECT_EQ(r[30], 0);
    ASSERT_EQ(st.faults.size(), 1u);  // the used-up fault is gone

    // Index 0 is now the status fault, since the device-call fault ahead of it was removed.
    // Editing it in the live state makes it apply to controller 0 from the next request on.
    st.faults[0].controller = sim::Fault::kAnyController;
    for (int i = 0; i < 3; ++i) {
        // Built anew each round, because an injected firmware status still counts as an answer and
        // uses up the signature.
        std::vector<uint8_t> again = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
        ASSERT_EQ(send(again), 0u);
        EXPECT_EQ(again[30], 0x0C);
    }
    EXPECT_EQ(st.faults.size(), 1u);  // always stays

    // The count is left at its default, which covers a single open: the first CreateFileA fails
    // and the second succeeds.
    sim::Fault open;
    open.kind = sim::FaultKind::DeviceOpen;
    open.error = ERROR_ACCESS_DENIED;
    st.addFault(open);
    const char* path = controller(0).devicePath.c_str();
    EXPECT_EQ(CreateFileA(path, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE h = CreateFileA(path, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(SimDriverTest, HandlesResolveOnlyKnownNames) {
    EXPECT_EQ(CreateFileA("/dev/sda", 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Device paths compare without regard to case, as on the real platform.
    std::string upper = controller(1).devicePath;
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    HANDLE h = CreateFileA(upper.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Index 1 shows that the name was matched to the second controller, not merely accepted.
    EXPECT_EQ(SimHost::instance().controllerOf(h), 1);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The request is well formed, so the closed handle is the one reason left for the call to
    // fail. It is sent directly because send() uses the fixture's own handle.
    std::vector<uint8_t> r = dcmdRequest(kDcmdCtrlGetProperties, 64, 0x17);
    DWORD returned = 0;
    EXPECT_FALSE(DeviceIoControl(h, IOCTL_SCSI_MINIPORT, r.data(), static_cast<DWORD>(r.size()), r.data(),
                                 static_cast<DWORD>(r.size()), &returned, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Only a controller command whose handler reads or logs events has the
// event log read in: driver requests, pass-through and every other command
// run without it.
TEST_F(SimDriverTest, OnlyCommandsThatNeedTheEventLogReachIt) {
    constexpr uint32_t kOpcode = 0x7F010000;  // answered by no handler of the firmware
    const auto answer = [](sim::FwRequest&) -> uint8_t { return sim::kFwOk; };
    // Asks the driver about the raw bytes without sending them. The size is passed separately so
    // that a full request can be presented as a truncated one.
    const auto reaches = [](const std::vector<uint8_t>& request, size_t size) {
        return sim::SimDriver::reachesEventLog(SimHost::instance(), request.data(), static_cast<DWORD>(size));
    };
    std::vector<uint8_t> r = dcmdRequest(kOpcode, 64, 0x17);
    EXPECT_FALSE(reaches(r, r.size())) << "no handler";
    SimHost::instance().firmwareOverrides().set(kOpcode, answer);
    EXPECT_FALSE(reaches(r, r.size()));
    // Set again for the same opcode, now declaring that the handler needs the event log; that
    // declaration, not the handler's presence, changes the answer to true.
    SimHost::instance().firmwareOverrides().set(kOpcode, answer, sim::FwNeeds::ModelAndEventLog);
    EXPECT_TRUE(reaches(r, r.size()));
    // The log-needing handler is still set for this opcode, so the control code alone makes the
    // difference here, and the frame command alone in the pass-through request below.
    std::vector<uint8_t> driver = dcmdRequest(kOpcode, 64, 0x17, kDriverInfoFamily);
    EXPECT_FALSE(reaches(driver, driver.size()));
    std::vector<uint8_t> passThrough = r;
    passThrough[28] = 4;
    EXPECT_FALSE(reaches(passThrough, passThrough.size()));
    // The opcode occupies bytes 52 to 55 (28 + 24 onwards), so 40 bytes end before it and it must
    // not be read.
    EXPECT_FALSE(reaches(r, 40)) << "too short to hold an opcode";
}

}  // namespace
