// The driver request and its answer handling, checked from the receiving side
// of the simulated host.
#include "ctrl/WindowsCbxDataProvider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/LastStatus.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "ctrl/StpCbxDpParams.h"
#include "ctrl/WindowsCtrlId.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/passthrough/SimPassThrough.h"
#include "sim/model/SimPresets.h"

namespace {

using sim::Fault;
using sim::FaultKind;
using sim::SimHost;

// What the test firmware handlers answer.
uint8_t g_status = 0;
// Differs from the 0x11, 0x22 and counting patterns the tests put into their own buffers, so a
// 0xAB in a caller's buffer can only have come back from the firmware.
uint8_t g_fill = 0xAB;
uint32_t g_mboxBack[3] = {0, 0, 0};
std::vector<uint8_t> g_received;  // the data area as the firmware got it

// Saves the data area before overwriting it: g_received then shows what the provider sent, and the
// fill shows whether the provider copied the area back. Commands that only send data get the fill
// too, so a wrong copy back would be visible there as well.
uint8_t fillAndAnswer(sim::FwRequest& r) {
    g_received.assign(r.data, r.data + r.length);
    std::memset(r.data, g_fill, r.length);
    return g_status;
}

uint8_t answerWithMailbox(sim::FwRequest& r) {
    for (int w = 0; w < 3; ++w) r.mbox[w] = g_mboxBack[w];
    return 0;
}

uint8_t senseAnswer(sim::FwPassThrough& p) {
    // Byte i holds i + 1, so the 32 values run from 1 to 32 and a test can tell from each value
    // which sense byte landed at which position.
    for (uint8_t i = 0; i < 32; ++i) p.sense[i] = static_cast<uint8_t>(i + 1);
    return g_status;
}

// A parameter kind that no send operation serves.
class LibraryParams : public DpParams {
public:
    LibraryParams() : DpParams(nullptr) {}
    uint32_t getKind() const override { return kDpKindLibrary; }
};

// Runs the provider against a simulated host with two controllers. The observer set in SetUp()
// counts the device calls and keeps a copy of the last request, while the firmware handlers above
// record or supply the data at the far end.
class WindowsCbxDataProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::HostState state;
        state.controllers.push_back(sim::SimPresets::makeController(0, 3, 1, 2));
        state.controllers.push_back(sim::SimPresets::makeController(1, 2, 0, 0));
        host().reset();
        host().install(state);
        id_ = new WindowsCtrlId(0x1000, 0x005D, 0x1000, 0x9A00, state.controllers[0].devicePath.c_str());
        takeLastStatus();
        g_status = 0;
        g_fill = 0xAB;
        g_received.clear();
        // The copy outlives the request, but the frame in it holds absolute addresses into the
        // original. sentAddress_ keeps that start address, so tests can check them as start plus
        // offset; it serves only as a number and is never dereferenced.
        host().setRequestObserver([this](const uint8_t* r, DWORD size) {
            ++calls_;
            sent_.assign(r, r + size);
            sentAddress_ = reinterpret_cast<uintptr_t>(r);
        });
    }
    void TearDown() override {
        EXPECT_EQ(host().openHandleCount(), 0u);  // every send closes its device
        host().setRequestObserver(nullptr);
        host().reset();
        delete id_;
    }
    static SimHost& host() { return SimHost::instance(); }
    static WindowsCbxDataProvider& provider() { return *WindowsCbxDataProvider::getInstance(0); }
    uint32_t send(DpParams& p) {
        // The id is only lent to the parameter object: the fixture deletes id_ itself, and one
        // test passes the address of a local id.
        p.setControllerId(id_);
        return provider().execute(&p);
    }
    void addFault(FaultKind kind, int32_t count, uint32_t error = 0) {
        Fault f;
        f.kind = kind;
        f.remaining = count;
        f.error = error;
        host().installedState().addFault(f);
    }

    WindowsCtrlId* id_ = nullptr;
    int calls_ = 0;
    std::vector<uint8_t> sent_;
    uintptr_t sentAddress_ = 0;
};

TEST_F(WindowsCbxDataProviderTest, ControllerInformationReadRequestAndReply) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetInfo, fillAndAnswer);
    std::vector<uint8_t> info(2048, 0x11);
    DcmdCbxDpParams p(kDcmdCtrlGetInfo, 0, 0, 0, info.data(), 0, 0, 0);
    EXPECT_EQ(send(p), 0u);

    ASSERT_EQ(calls_, 1);
    // 28 bytes of header, 160 for the frame area, 2048 of data and one byte more make 2237. The
    // length field at offset 24 leaves out the header and that last byte: 160 + 2048 = 2208.
    ASSERT_EQ(sent_.size(), 2237u);
    const uint8_t* r = sent_.data();
    EXPECT_EQ(getLe32(r), 28u);
    EXPECT_EQ(0, std::memcmp(r + 4, "KORTRONX", 8));
    EXPECT_EQ(getLe32(r + 12), 0u);
    EXPECT_EQ(getLe32(r + 16), 0u);
    EXPECT_EQ(getLe32(r + 20), 0u);
    EXPECT_EQ(getLe32(r + 24), 2208u);
    // The frame copy: entry count 1, bit 0 of the flags cleared, the data
    // address pointing into the request; the caller's frame stays as built.
    const uint8_t* f = r + 28;
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(f[2], 0xFF);
    EXPECT_EQ(f[7], 1);
    EXPECT_EQ(f[16], 0x16);
    EXPECT_EQ(getLe32(f + 20), 2048u);
    EXPECT_EQ(getLe32(f + 24), kDcmdCtrlGetInfo);
    EXPECT_EQ(getLe64(f + 40), sentAddress_ + 188);
    EXPECT_EQ(getLe32(f + 48), 2048u);
    // Covers the rest of the frame area, the data area and the last byte. For a read the caller's
    // 0x11 bytes are not sent along, and the zeros also show that the observer copied the request
    // before the firmware filled it.
    for (size_t i = 28 + 64; i < sent_.size(); ++i) ASSERT_EQ(r[i], 0) << i;
    // 0x17 with bit 0 cleared is the 0x16 seen above. Because the edits go into the copy, the same
    // parameter object can be executed again, as the device call test does.
    EXPECT_EQ(p.getFrame()->getFrame()[16], 0x17);
    EXPECT_EQ(getLe64(p.getFrame()->getFrame() + 40), reinterpret_cast<uintptr_t>(info.data()));

    EXPECT_EQ(info, std::vector<uint8_t>(2048, 0xAB));
    EXPECT_EQ(takeLastStatus(), 0u);

    ASSERT_EQ(host().trace().size(), 1u);
    const sim::TraceRecord& t = host().trace().back();
    EXPECT_EQ(t.controller, 0);
    EXPECT_EQ(t.frameCommand, 5);
    EXPECT_EQ(t.opcode, kDcmdCtrlGetInfo);
    EXPECT_EQ(t.dataLength, 2048u);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.error, 0u);
}

TEST_F(WindowsCbxDataProviderTest, DataForTheFirmwareGoesInAndIsNotCopiedBack) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlSetProperties, fillAndAnswer);
    std::vector<uint8_t> block(64);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> original = block;
    DcmdCbxDpParams p(kDcmdCtrlSetProperties, 0, 0, 0, block.data(), 0, 0, 0);
    EXPECT_EQ(send(p), 0u);
    EXPECT_EQ(sent_.size(), 189u + 64);
    EXPECT_EQ(std::vector<uint8_t>(sent_.begin() + 188, sent_.begin() + 252), original);
    // The handler overwrote its data area with 0xAB after saving it, so an unchanged block means
    // that nothing was copied back.
    EXPECT_EQ(g_received, original);
    EXPECT_EQ(block, original);
}

TEST_F(WindowsCbxDataProviderTest, StatusRules) {
    struct Case {
        uint32_t opcode;  // its table row fixes length and direction
        uint8_t status;
        uint32_t word;  // last-status word afterwards
        bool copied;    // the firmware's bytes reached the caller
    };
    // A recorded status appears as 0x02010000 | status, for example 0x0C as 0x0201000C. execute()
    // returns the firmware status in each case, also where the word stays 0: 0x55 on a command
    // with data is copied back and not recorded, yet still returned as 0x55.
    const Case cases[] = {
        {kDcmdCtrlGetProperties, 0x00, 0, true},
        {kDcmdCtrlGetProperties, 0x59, 0, true},          // done after a reboot: as for success
        {kDcmdCtrlEnableAlarm, 0x55, 0x02010055, false},  // no data: as any other status
        {kDcmdCtrlGetProperties, 0x55, 0, true},
        {kDcmdCtrlSetProperties, 0x55, 0, true},  // either direction bit copies back
        {kDcmdPdQueryList, 0x02, 0, false},       // status 2 of this one is not recorded
        {kDcmdPdGetList, 0x02, 0x02010002, false},
        {kDcmdCtrlGetProperties, 0x0C, 0x0201000C, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " status " << int(c.status));
        sim::SimHost::instance().firmwareOverrides().set(c.opcode, fillAndAnswer);
        g_status = c.status;
        std::vector<uint8_t> buffer(64, 0x11);
        DcmdCbxDpParams p(c.opcode, 0, 0, 0, buffer.data(), 64, 0, 0);
        EXPECT_EQ(send(p), c.status);
        EXPECT_EQ(takeLastStatus(), c.word);
        // The effective length can be shorter than the 64 bytes offered, so just that many are
        // compared. For a command without data both vectors are empty and the copied column has no
        // effect.
        const uint32_t length = p.getDataLength();
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + length),
                  std::vector<uint8_t>(length, c.copied ? 0xAB : 0x11));
    }
}

// The private table's direction steers the copy, not the frame's flags word.
TEST_F(WindowsCbxDataProviderTest, PrivateCommandsCopyByTheirOwnDirection) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetOemInfo, fillAndAnswer);
    std::vector<uint8_t> oemInfo(24, 0x11);
    DcmdCbxDpPrvParams read(kDcmdCtrlGetOemInfo, 0, 0, 0, oemInfo.data(), 0, 0, 0);
    EXPECT_EQ(send(read), 0u);
    EXPECT_EQ(oemInfo, std::vector<uint8_t>(24, 0xAB));

    sim::SimHost::instance().firmwareOverrides().set(kPrvCtrlMfgOp0382, fillAndAnswer);
    std::vector<uint8_t> keyBlock(32, 0x22);
    DcmdCbxDpPrvParams write(kPrvCtrlMfgOp0382, 0, 0, 0, keyBlock.data(), 0, 0, 0);
    EXPECT_EQ(send(write), 0u);
    EXPECT_EQ(g_received, std::vector<uint8_t>(32, 0x22));
    EXPECT_EQ(keyBlock, std::vector<uint8_t>(32, 0x22));
}

TEST_F(WindowsCbxDataProviderTest, UnhandledRequestIsSentThreeTimesAtMost) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetProperties, fillAndAnswer);
    addFault(FaultKind::SignatureUnchanged, Fault::kAlways);
    std::vector<uint8_t> buffer(64, 0x11);
    // A marker value: a request that the driver left unhandled records nothing, so the word has to
    // survive all three tries.
    setLastStatus(0x1234);
    DcmdCbxDpParams p(kDcmdCtrlGetProperties, 0, 0, 0, buffer.data(), 0, 0, 0);
    EXPECT_EQ(send(p), 1u);
    EXPECT_EQ(calls_, 3);
    EXPECT_EQ(takeLastStatus(), 0x1234u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0x11));

    // Left unhandled twice, answered on the third try.
    host().installedState().faults.clear();
    // The permanent fault had to be cleared first. Now the first two calls go unanswered and the
    // third fills the buffer, which makes three calls and result 0.
    addFault(FaultKind::SignatureUnchanged, 2);
    calls_ = 0;
    DcmdCbxDpParams again(kDcmdCtrlGetProperties, 0, 0, 0, buffer.data(), 0, 0, 0);
    EXPECT_EQ(send(again), 0u);
    EXPECT_EQ(calls_, 3);
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xAB));
}

TEST_F(WindowsCbxDataProviderTest, DeviceCallErrorIsRecordedAndCutTo16Bits) {
    struct Case {
        uint32_t error;
        uint32_t sendResult;
        uint32_t executeResult;
        uint32_t word;
    };
    // The recorded word is the error with bit 1 set: 0x10 | 2 = 0x12, while 0x1F has that bit
    // already. sendFrame() returns the error whole; execute() keeps the low 16 bits, 0x12345 &
    // 0xFFFF = 0x2345, but the recorded word is not cut and reads 0x12347.
    const Case cases[] = {
        {0x1F, 0x1F, 0x1F, 0x1F},
        {0x10, 0x10, 0x10, 0x12},
        {0x12345, 0x12345, 0x2345, 0x12347},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<uint8_t> buffer(64);
        // Two strikes, one for sendFrame() and one for execute(). A retry in either would push
        // calls_ above 2.
        addFault(FaultKind::DeviceCall, 2, c.error);
        calls_ = 0;
        DcmdCbxDpParams p(kDcmdCtrlGetProperties, 0, 0, 0, buffer.data(), 0, 0, 0);
        p.setControllerId(id_);
        EXPECT_EQ(provider().sendFrame(&p), c.sendResult);
        EXPECT_EQ(takeLastStatus(), c.word);
        EXPECT_EQ(provider().execute(&p), c.executeResult);
        EXPECT_EQ(takeLastStatus(), c.word);
        EXPECT_EQ(calls_, 2);  // no retry after a failing call
    }
}

// A parameter object whose frame could not be allocated is never sent.
TEST_F(WindowsCbxDataProviderTest, ParamsWithoutAFrameAreNotSent) {
    std::vector<uint8_t> buffer(64, 0x11);
    testing::internal::CaptureStdout();
    // Armed just around the constructor, so that its frame allocation is the one that fails; -1
    // turns the failure off again before the send.
    vxAllocFailAfter(0);
    DcmdCbxDpParams p(kDcmdCtrlGetProperties, 0, 0, 0, buffer.data(), 0, 0, 0);
    vxAllocFailAfter(-1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "!!! SYSTEM IS OUT OF MEMORY !!!\n");
    EXPECT_EQ(p.getFrame(), nullptr);
    EXPECT_EQ(send(p), 1u);
    EXPECT_EQ(calls_, 0);
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0x11));
}

TEST_F(WindowsCbxDataProviderTest, DeviceThatCannotBeOpened) {
    std::vector<uint8_t> buffer(64);
    DcmdCbxDpParams faulty(kDcmdCtrlGetProperties, 0, 0, 0, buffer.data(), 0, 0, 0);
    // Strikes once, at the first send. The second attempt fails because no device has the path of
    // unknown, the third because noId was never given a controller id. Each ends in result 1 and
    // one printed line before any device call, and the open error does not reach the last-status
    // word.
    addFault(FaultKind::DeviceOpen, 1, ERROR_ACCESS_DENIED);
    WindowsCtrlId unknown(0x1000, 0x005D, 0, 0, "\\\\.\\Scsi9:");
    DcmdCbxDpParams noId(kDcmdCtrlGetProperties, 0, 0, 0, buffer.data(), 0, 0, 0);

    testing::internal::CaptureStdout();
    EXPECT_EQ(send(faulty), 1u);
    faulty.setControllerId(&unknown);
    EXPECT_EQ(provider().execute(&faulty), 1u);
    EXPECT_EQ(provider().execute(&noId), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n Invalid device handle. \n\n Invalid device handle. \n\n Invalid device handle. \n");
    EXPECT_EQ(calls_, 0);
    EXPECT_EQ(takeLastStatus(), 0u);
}

TEST_F(WindowsCbxDataProviderTest, SenseBytesAreCopiedUpToTheBufferAndThe32ByteArea) {
    using sim::PtKey;
    const uint8_t tur = sim::ptcmd::kTestUnitReady;
    sim::SimHost::instance().passThroughOverrides().set(
        PtKey{sim::PtTarget::Drive, sim::PtProtocol::Scsi, tur}, senseAnswer);
    sim::SimHost::instance().passThroughOverrides().set(
        PtKey{sim::PtTarget::VirtualDrive, sim::PtProtocol::Scsi, tur}, senseAnswer);
    const uint8_t testUnitReady[6] = {0, 0, 0, 0, 0, 0};
    // 18 lies below the 32-byte sense area and 64 above it, so 18 and 32 bytes are copied. The
    // caller's buffer holds 80 bytes of 0xCC, which exposes a copy that runs too far.
    for (uint8_t senseLength : {18, 64}) {
        SCOPED_TRACE(int(senseLength));
        g_status = 0x2D;
        std::vector<uint8_t> sense(80, 0xCC);
        DcdbCbxDpParams p(4, 7, 0, 6, testUnitReady, 0, nullptr, 0, senseLength, sense.data(), 0, 0);
        EXPECT_EQ(send(p), 0x2Du);
        EXPECT_EQ(takeLastStatus(), 0x0201002Du);
        const size_t copied = senseLength < 32 ? senseLength : 32;
        for (size_t i = 0; i < sense.size(); ++i) EXPECT_EQ(sense[i], i < copied ? i + 1 : 0xCC) << i;
        EXPECT_EQ(sent_[28 + 7], 1);
        EXPECT_EQ(getLe32(&sent_[24]), 160u);
        EXPECT_EQ(getLe64(&sent_[28 + 24]), reinterpret_cast<uintptr_t>(sense.data()));
    }
    // Without a sense buffer nothing is copied, whatever the length says.
    DcdbCbxDpParams none(3, 0, 0, 6, testUnitReady, 0, nullptr, 0, 18, nullptr, 0, 0);
    EXPECT_EQ(send(none), 0x2Du);
}

TEST_F(WindowsCbxDataProviderTest, SataRequestCarriesResponseAreaThenData) {
    const uint8_t fis[20] = {0x27, 0x80, 0xEC};
    uint8_t response[20] = {}, data[512] = {};
    StpCbxDpParams p(8, 4, 0, fis, 20, response, 512, data, 2, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(send(p), sim::kFwNoDevice);  // the firmware has no drives yet
    // No extra byte here: 188 + 20 + 512 = 720. The response area starts at 188 and the data at
    // 208, and the two address and length pairs in the frame point at them.
    ASSERT_EQ(sent_.size(), 188u + 20 + 512);
    const uint8_t* f = &sent_[28];
    EXPECT_EQ(getLe32(&sent_[24]), 160u + 20 + 512);
    EXPECT_EQ(f[7], 2);
    EXPECT_EQ(getLe64(f + 48), sentAddress_ + 188);
    EXPECT_EQ(getLe32(f + 56), 20u);
    EXPECT_EQ(getLe64(f + 60), sentAddress_ + 188 + 20);
    EXPECT_EQ(getLe32(f + 68), 512u);
    EXPECT_EQ(0, std::memcmp(f + 24, fis, 20));
}

// The firmware's mailbox comes back separately; what the caller gave stays.
TEST_F(WindowsCbxDataProviderTest, ReturnedMailboxIsKeptApartFromTheGivenOne) {
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetEventLogInfo, answerWithMailbox);
    g_mboxBack[0] = 42;
    g_mboxBack[1] = 0xC0FFEE;
    g_mboxBack[2] = 7;
    std::vector<uint8_t> buffer(20);
    DcmdCbxDpParams p(kDcmdCtrlGetEventLogInfo, 1, 2, 3, buffer.data(), 0, 0, 0);
    EXPECT_EQ(p.getReturnedMbox0(), 1u);
    EXPECT_EQ(send(p), 0u);
    EXPECT_EQ(p.getReturnedMbox0(), 42u);
    EXPECT_EQ(p.getReturnedMbox1(), 0xC0FFEEu);
    EXPECT_EQ(p.getReturnedMbox2(), 7u);
    EXPECT_EQ(p.getMbox0(), 1u);
    EXPECT_EQ(p.getMbox1(), 2u);
    EXPECT_EQ(p.getMbox2(), 3u);
    // The frame still holds the given word 1 at offset 28, so the firmware's words are taken from
    // the request and stored apart from the frame.
    EXPECT_EQ(getLe32(p.getFrame()->getFrame() + 28), 1u);
}

TEST_F(WindowsCbxDataProviderTest, DriverCommandsAndKindsWithoutASendOperation) {
    std::vector<uint8_t> pci(112, 0xEE);
    DriverCbxDPParams p(kDriverGetPciInfo, 0, 0, 0, pci.data(), 0, 0, 0);
    EXPECT_EQ(send(p), 0u);
    EXPECT_EQ(getLe32(&sent_[16]), kDriverInfoFamily);
    EXPECT_EQ(getLe32(&sent_[12]), 180u);
    EXPECT_EQ(sent_[28 + 7], 1);
    EXPECT_EQ(getLe32(pci.data()), 3u);
    EXPECT_EQ(pci[4], 1);
    EXPECT_EQ(pci[5], 2);
    // id_ was constructed without PCI numbers, yet after the send it reports the location: 0x300 |
    // 8 | 2 = 0x30A.
    EXPECT_EQ(id_->getPciLocation(), 0x030A);  // 3 << 8 | 1 << 3 | 2

    LibraryParams library;
    // No controller id is set on this object; its kind alone leads to 0xFFFFFFFF.
    EXPECT_EQ(provider().execute(&library), 0xFFFFFFFFu);
    for (uint32_t kind : {0u, 1u, 2u, 3u, 0x10002u}) EXPECT_TRUE(provider().supportsKind(kind));
    EXPECT_FALSE(provider().supportsKind(4));
}

}  // namespace
