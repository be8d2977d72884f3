// Pass-through requests reach the handler registered for their target kind,
// protocol, command and page, through the real driver path; a request that
// none answers is refused by the device, or gets 0x0C without one.
#include "sim/passthrough/SimPassThrough.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/ByteOrder.h"
#include "platform/VxDevice.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::PtKey;
using sim::PtProtocol;
using sim::PtTarget;
namespace ptcmd = sim::ptcmd;

// Each handler answers with its own status and says whom it was asked about.
uint8_t g_targetId = 0;
// The status is a template argument, so every instantiation is a function of its own that fits a
// plain handler slot, and the value that comes back tells which table entry was picked.
template <uint8_t Status>
uint8_t answer(sim::FwPassThrough& p) {
    g_targetId = p.targetId;
    // A request may carry no data buffer, so the first byte is written only when there is room for
    // it.
    if (p.length > 0) p.data[0] = Status;
    return Status;
}

class SimPassThroughTest : public ::testing::Test {
protected:
    // Builds a host with one controller and opens its device. The host is installed before
    // CreateFileA so that the simulated path exists when it is opened; a failed assertion here
    // keeps the test body from running.
    void SetUp() override {
        sim::HostState state;
        state.controllers.push_back(sim::SimPresets::makeController(0, 3, 0, 0));
        sim::ControllerModel& c = state.controllers[0];
        c.enclosures.push_back(sim::newEntity<sim::EnclosureModel>());
        c.enclosures.back().id = 20;
        c.drives.push_back(sim::newEntity<sim::DriveModel>());
        c.drives.back().id = 9;
        c.drives.back().enclosure = 20;
        c.virtualDrives.push_back(sim::newEntity<sim::VirtualDriveModel>());
        // Deliberately the same number as the drive's id: a request to 9 means the drive in frame
        // 4 and the virtual drive in frame 3, so a mix-up of target kinds shows.
        c.virtualDrives.back().target = 9;
        sim::SimHost::instance().install(state);
        device_ =
            CreateFileA(state.controllers[0].devicePath.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(device_, INVALID_HANDLE_VALUE);
    }

    // Sends a SCSI (frame 3 or 4) or SATA (frame 8) pass-through reading 16
    // bytes; returns the frame status, the first data byte in `first` and the
    // additional sense code in `asc`.
    uint8_t send(uint8_t frameCommand, uint8_t targetId, std::vector<uint8_t> command, uint8_t& first,
                 uint8_t& asc) {
        const uint32_t length = 16;
        const bool stp = frameCommand == 8;
        const uint32_t response = stp ? 20 : 0;
        // 28 bytes of header, 160 of frame, then the response and the data: 204 bytes for SCSI and
        // 224 for SATA, whose 20-byte response comes before the data.
        std::vector<uint8_t> r(188 + response + length, 0);
        putLe32(&r[0], 28);
        std::memcpy(&r[4], "KORTRONX", 8);
        // Counts what follows the 28-byte header, so 176 for SCSI and 196 for SATA.
        putLe32(&r[24], 160 + response + length);
        // Frame offsets are relative to byte 28 of the buffer, so the results read below as r[30]
        // and r[31] are frame bytes 2 and 3.
        uint8_t* f = &r[28];
        f[0] = frameCommand;
        f[4] = targetId;
        f[6] = static_cast<uint8_t>(command.size());
        f[16] = 0x10;
        putLe32(f + 20, length);
        // The command must end before offset 56, where the lengths are written next: at most 32
        // bytes for SATA and 24 for SCSI. The size is not checked here.
        std::memcpy(f + (stp ? 24 : 32), command.data(), command.size());
        if (stp) {
            putLe32(f + 56, response);
            putLe32(f + 68, length);
        } else {
            putLe32(f + 56, length);
        }
        DWORD returned = 0;
        const DWORD size = static_cast<DWORD>(r.size());
        EXPECT_TRUE(DeviceIoControl(device_, IOCTL_SCSI_MINIPORT, r.data(), size, r.data(), size, &returned,
                                    nullptr));
        // The data begins after the response: at byte 188 for SCSI, at 208 for SATA.
        first = r[188 + response];
        // The sense data starts at frame byte 128 (28 + 128 = 156), and fixed-format sense keeps
        // the additional sense code in its byte 12.
        asc = r[156 + 12];
        // Checked on every request: the SCSI status is CHECK CONDITION exactly when the frame
        // status reports a SCSI error, otherwise zero.
        EXPECT_EQ(r[31], r[30] == sim::kFwScsiError ? sim::kScsiCheckCondition : 0);
        return r[30];
    }

    HANDLE device_ = INVALID_HANDLE_VALUE;
};

TEST_F(SimPassThroughTest, RequestsReachTheHandlerOfTheirTargetCommandAndPage) {
    // Inquiry to a drive is registered both without a page and for page 0x83, so the lookup has to
    // tell the two apart. For an ATA command inside a SCSI CDB the page part of the key is the ATA
    // opcode.
    const std::pair<PtKey, sim::FwPassThroughHandler> handlers[] = {
        {PtKey{PtTarget::Drive, PtProtocol::Scsi, ptcmd::kInquiry}, answer<0x41>},
        {PtKey{PtTarget::Drive, PtProtocol::Scsi, ptcmd::kInquiry, 0x83}, answer<0x42>},
        {PtKey{PtTarget::VirtualDrive, PtProtocol::Scsi, ptcmd::kModeSense6, sim::kPtAnyPage}, answer<0x43>},
        {PtKey{PtTarget::Drive, PtProtocol::Ata, ptcmd::kAtaIdentify}, answer<0x44>},
        {PtKey{PtTarget::Drive, PtProtocol::Scsi, ptcmd::kLogSense, sim::kPtAnyPage}, answer<0x45>},
        {PtKey{PtTarget::Drive, PtProtocol::Ata, ptcmd::kAtaSmart, 0xD0}, answer<0x46>},
        {PtKey{PtTarget::Enclosure, PtProtocol::Scsi, ptcmd::kInquiry}, answer<0x47>},
        {PtKey{PtTarget::Drive, PtProtocol::Scsi, ptcmd::kAtaPassThrough12, ptcmd::kAtaIdentify},
         answer<0x48>},
    };
    for (const auto& [key, handler] : handlers)
        sim::SimHost::instance().passThroughOverrides().set(key, handler);
    struct Case {
        const char* what;
        uint8_t frameCommand;
        uint8_t target;
        std::vector<uint8_t> command;
        uint8_t status;
        uint8_t asc;  // with CHECK CONDITION
    };
    const uint8_t refused = sim::kFwScsiError;
    const uint8_t none = sim::kFwNoDevice;
    // In an inquiry, bit 0 of byte 1 (EVPD) decides whether byte 2 is a page: 12 01 83 reaches
    // answer 0x42, while 12 00 83 falls to 0x41. A known command with an unregistered subcommand
    // gives sense code 0x24 (invalid field), an unknown opcode 0x20. A missing target wins over an
    // unknown command, as the last case shows.
    const Case cases[] = {
        {"standard inquiry to a drive", 4, 9, {0x12, 0, 0, 0, 16, 0}, 0x41, 0},
        {"its device-identification page", 4, 9, {0x12, 1, 0x83, 0, 16, 0}, 0x42, 0},
        {"a page byte without EVPD is no page", 4, 9, {0x12, 0, 0x83, 0, 16, 0}, 0x41, 0},
        {"an enclosure's device id", 4, 20, {0x12, 0, 0, 0, 16, 0}, 0x47, 0},
        {"any page of a virtual drive", 3, 9, {0x1A, 0, 0x3F, 0, 16, 0}, 0x43, 0},
        {"log sense, any page", 4, 9, {0x4D, 0, 0x6F, 0, 0, 0, 0, 0, 16, 0}, 0x45, 0},
        {"ATA identify over SATA", 8, 9, {0x27, 0x80, 0xEC}, 0x44, 0},
        {"ATA identify in a SCSI CDB", 4, 9, {0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xEC, 0, 0}, 0x48, 0},
        {"SMART read data over SATA", 8, 9, {0x27, 0x80, 0xB0, 0xD0}, 0x46, 0},
        {"another SMART subcommand", 8, 9, {0x27, 0x80, 0xB0, 0xD8}, refused, 0x24},
        {"the ATA opcode as a SCSI command", 4, 9, {0xEC, 0, 0, 0, 0, 0}, refused, 0x20},
        {"a command nobody answers", 4, 9, {0xC5, 0, 0, 0, 0, 0}, refused, 0x20},
        {"a drive that does not exist", 4, 10, {0x12, 1, 0x80, 0, 16, 0}, none, 0},
        {"a virtual drive that does not exist", 3, 10, {0x28, 0, 0, 0, 0, 0, 0, 0, 0, 0}, none, 0},
        {"a command nobody answers, to nobody", 4, 10, {0xC5, 0, 0, 0, 0, 0}, none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t first = 0, asc = 0;
        // Cleared for each case, so an id left by the previous handler cannot satisfy the check
        // below.
        g_targetId = 0;
        EXPECT_EQ(send(c.frameCommand, c.target, c.command, first, asc), c.status);
        if (c.asc != 0) {
            EXPECT_EQ(asc, c.asc);
        }
        // Refusals come from no handler of this test, so data byte and target id are compared only
        // for the statuses that a handler returned.
        if (c.status != none && c.status != refused) {
            EXPECT_EQ(first, c.status);  // the handler's data reaches the caller
            EXPECT_EQ(g_targetId, c.target);
        }
    }
}

}  // namespace
