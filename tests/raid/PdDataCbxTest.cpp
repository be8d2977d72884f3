// The drive data object on the simulated controller: every reader gives the
// model's value from one read of the drive information, a drive that cannot be
// read gives the firmware's status (and nothing is kept), the security key id
// and the pass-through commands reach the right drive, and a drive the
// pass-through frame cannot name is refused without a command.
#include "raid/PdDataCbx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "core/CBFunctor.h"
#include "core/VxAlloc.h"
#include "raid/Adapter.h"
#include "raid/AdapterDataCbx.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidManager.h"
#include "raid/RmData.h"
#include "raid/RmDataFactory.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/passthrough/SimPassThrough.h"

namespace {

using sim::DriveModel;

constexpr uint8_t kPdFrameDrivePassThrough = 4;

// Firmware state codes of the drive states, and interface codes.
uint16_t stateCode(uint8_t state) {
    switch (static_cast<sim::DriveState>(state)) {
        case sim::DriveState::UnconfiguredGood: return 0;
        case sim::DriveState::HotSpare: return 2;
        case sim::DriveState::Online: return 24;
        default: ADD_FAILURE() << "no code for state " << int{state}; return 0xFFFF;
    }
}
uint8_t interfaceCode(uint8_t interface) {
    return interface == static_cast<uint8_t>(sim::DriveInterface::Sas) ? 2 : 3;
}

// Reads one value of any width as u64, its output poisoned first so that a
// reader that writes too few bytes shows.
template <typename Out>
uint32_t widen(uint32_t (PdDataCbx::*reader)(Out*), PdDataCbx& pd, uint64_t& value) {
    Out out;
    std::memset(&out, 0xA5, sizeof out);
    const uint32_t status = (pd.*reader)(&out);
    value = static_cast<uint64_t>(out);
    return status;
}

struct Reader {
    const char* name;
    std::function<uint32_t(PdDataCbx&, uint64_t&)> read;
    std::function<uint64_t(const DriveModel&)> expect;
};

#define VX_READER(Name, expectation)                                                                    \
    Reader {                                                                                            \
#Name, [](PdDataCbx & pd, uint64_t & v) { return widen(&PdDataCbx::Name, pd, v); }, expectation \
    }

const std::vector<Reader>& plainReaders() {
    static const std::vector<Reader> readers = {
        VX_READER(getDeviceId, [](const DriveModel& d) { return d.id; }),
        VX_READER(getSequenceNumber, [](const DriveModel& d) { return d.sequence; }),
        VX_READER(getPdRef, [](const DriveModel& d) { return uint64_t{d.sequence} << 16 | d.id; }),
        VX_READER(getEnclDeviceId, [](const DriveModel& d) { return d.enclosure; }),
        VX_READER(getEnclIndex, [](const DriveModel&) { return 0; }),
        VX_READER(getSlotNumber, [](const DriveModel& d) { return d.slot; }),
        VX_READER(getScsiDeviceType, [](const DriveModel&) { return 0; }),
        VX_READER(getMediaErrorCount, [](const DriveModel& d) { return d.mediaErrors; }),
        VX_READER(getOtherErrorCount, [](const DriveModel& d) { return d.otherErrors; }),
        VX_READER(getPredictiveFailureCount, [](const DriveModel& d) { return d.predictiveFailures; }),
        VX_READER(getLastPredictiveFailureSeq,
                  [](const DriveModel& d) { return d.lastPredictiveFailureSeq; }),
        VX_READER(getRawSize, [](const DriveModel& d) { return d.blocks; }),
        VX_READER(getNonCoercedSize, [](const DriveModel& d) { return d.blocks; }),
        // The default preset coerces to 128 MiB.
        VX_READER(getCoercedSize,
                  [](const DriveModel& d) { return d.blocks - d.blocks % ((128ull << 20) / d.blockSize); }),
        VX_READER(getFwState, [](const DriveModel& d) { return stateCode(d.state); }),
        VX_READER(getDeviceSpeed, [](const DriveModel& d) { return d.speed; }),
        VX_READER(getLinkSpeed, [](const DriveModel& d) { return d.linkSpeed; }),
        VX_READER(getInterfaceType, [](const DriveModel& d) { return interfaceCode(d.interface); }),
        VX_READER(getMediaType, [](const DriveModel& d) { return d.media == 1 ? 1 : 0; }),
        VX_READER(getBlockSize, [](const DriveModel& d) { return d.blockSize; }),
        VX_READER(getEmulatedBlockSize, [](const DriveModel& d) { return d.sectorExponent; }),
        VX_READER(isNotCertified, [](const DriveModel& d) { return d.uncertified ? 1 : 0; }),
        VX_READER(isNotSupported, [](const DriveModel& d) { return d.unsupported ? 1 : 0; }),
        VX_READER(getForeignFlag, [](const DriveModel& d) { return d.foreign ? 1 : 0; }),
        VX_READER(getPowerState, [](const DriveModel& d) { return d.spunDown ? 1 : 0; }),
        VX_READER(getTemperature, [](const DriveModel& d) { return d.temperature; }),
        VX_READER(hasSataBridge, [](const DriveModel& d) { return d.sataBridge ? 1 : 0; }),
        VX_READER(getFdeCapable, [](const DriveModel& d) { return d.securityCapable ? 1 : 0; }),
        VX_READER(getSecured, [](const DriveModel& d) { return d.secured ? 1 : 0; }),
        VX_READER(getNeedsEkmAttention, [](const DriveModel& d) { return d.needsKeyManager ? 1 : 0; }),
        VX_READER(getPiCapable, [](const DriveModel& d) { return d.piEligible ? 1 : 0; }),
        VX_READER(getPiType, [](const DriveModel& d) { return d.piType; }),
        VX_READER(getWidePortCapable, [](const DriveModel& d) { return d.widePort ? 1 : 0; }),
        VX_READER(getAllowedOpBit14, [](const DriveModel& d) { return d.infoOps >> 14 & 1; }),
        VX_READER(getAllowedOpBit15, [](const DriveModel& d) { return d.infoOps >> 15 & 1; }),
        VX_READER(getReprovisionAllowed, [](const DriveModel& d) { return d.infoOps >> 17 & 1; }),
        VX_READER(getAllowedOpBit18, [](const DriveModel& d) { return d.infoOps >> 18 & 1; }),
        VX_READER(getRebuildSuspendAllowed, [](const DriveModel& d) { return d.infoOps >> 20 & 1; }),
        VX_READER(getRebuildResumeAllowed, [](const DriveModel& d) { return d.infoOps >> 21 & 1; }),
        VX_READER(getCopybackSuspendAllowed, [](const DriveModel& d) { return d.infoOps >> 22 & 1; }),
        VX_READER(getCopybackResumeAllowed, [](const DriveModel& d) { return d.infoOps >> 23 & 1; }),
    };
    return readers;
}

// Captures what a pass-through handler receives.
struct Captured {
    int calls = 0;
    uint8_t targetId = 0;
    uint8_t lun = 0xFF;
    std::vector<uint8_t> cdb;
    uint32_t length = 0;
};
Captured gCaptured;

uint8_t capture(sim::FwPassThrough& r) {
    ++gCaptured.calls;
    gCaptured.targetId = r.targetId;
    gCaptured.lun = r.lun;
    gCaptured.cdb.assign(r.cdb, r.cdb + r.cdbLength);
    gCaptured.length = r.length;
    std::memset(r.data, 0, r.length);
    return 0;
}

class PdDataCbxTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        gCaptured = Captured{};
        startPreset("default");
    }

    // A data object as the data layer makes it: by device id alone.
    PdDataCbx* pd(uint16_t deviceId) {
        objects_.push_back(std::make_unique<PdDataCbx>(controller(), new PdIdCbx(deviceId)));
        return objects_.back().get();
    }

    DriveModel& drive(uint16_t id) {
        for (DriveModel& d : model().drives)
            if (d.id == id) return d;
        ADD_FAILURE() << "no drive " << id;
        return model().drives.front();
    }

    void failInfo(uint16_t deviceId, uint8_t status, int32_t times = sim::Fault::kAlways) {
        failWith(kDcmdPdGetInfo, status, times, sim::FaultTarget::Drive, deviceId);
    }

    size_t passThroughsSent() const {
        size_t n = 0;
        for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
            if (r.frameCommand == kPdFrameDrivePassThrough) ++n;
        return n;
    }

private:
    std::vector<std::unique_ptr<PdDataCbx>> objects_;
};

// Drives of every kind in the preset, each with its own values in the fields
// the block carries, so that a reader looking at a neighbour's offset shows.
TEST_F(PdDataCbxTest, EveryReaderGivesTheModelsValueFromOneRead) {
    DriveModel& sasHdd = drive(0);
    sasHdd.mediaErrors = 0x01020304;
    sasHdd.otherErrors = 0x05060708;
    sasHdd.predictiveFailures = 0x090A0B0C;
    sasHdd.lastPredictiveFailureSeq = 0x0D0E0F10;
    sasHdd.speed = static_cast<uint8_t>(sim::DriveSpeed::Rate12G);
    sasHdd.linkSpeed = static_cast<uint8_t>(sim::DriveSpeed::Rate3G);
    sasHdd.temperature = 38;
    sasHdd.widePort = true;
    sasHdd.securityCapable = true;
    sasHdd.secured = true;
    sasHdd.needsKeyManager = true;
    sasHdd.piType = 2;
    sasHdd.piEligible = true;
    sasHdd.infoOps = (1u << 14) | (1u << 17) | (1u << 20) | (1u << 23);
    sasHdd.sequence = 0x4321;
    DriveModel& sataHdd = drive(2);
    sataHdd.foreign = true;
    sataHdd.uncertified = true;
    sataHdd.sataBridge = true;
    sataHdd.spunDown = true;
    sataHdd.piType = 5;
    sataHdd.infoOps = (1u << 15) | (1u << 18) | (1u << 21) | (1u << 22);
    DriveModel& sasSsd = drive(5);
    sasSsd.blockSize = 4096;
    sasSsd.blocks = 117212886;
    sasSsd.sectorExponent = 3;
    sasSsd.unsupported = true;
    sasSsd.otherErrors = 9;
    drive(6).linkSpeed = static_cast<uint8_t>(sim::DriveSpeed::Rate1_5G);

    for (uint16_t id : {0, 2, 5, 6, 7}) {
        forgetTrace();
        PdDataCbx* data = pd(id);
        for (const Reader& r : plainReaders()) {
            SCOPED_TRACE(std::string(r.name) + " of drive " + std::to_string(id));
            uint64_t value = 0;
            ASSERT_EQ(r.read(*data, value), 0u);
            EXPECT_EQ(value, r.expect(drive(id)));
        }
        EXPECT_EQ(lengths(kDcmdPdGetInfo), std::vector<uint32_t>{512}) << "drive " << id;
        EXPECT_EQ(mailboxes(kDcmdPdGetInfo), std::vector<uint32_t>{id});
    }
}

TEST_F(PdDataCbxTest, BoolQueriesAndTheFieldsInsideTheBlock) {
    DriveModel& d = drive(3);
    d.foreign = true;
    d.commissionedSpare = true;
    d.widePort = true;
    d.locked = true;
    d.sasAddress2 = 0x5000C500ABCDEF01ull;
    drive(4).emergencySpare = true;
    drive(4).foreignKey = true;

    PdDataCbx* three = pd(3);
    EXPECT_TRUE(three->isForeign());
    EXPECT_TRUE(three->isCommissionedSpare());
    EXPECT_FALSE(three->isEmergencySpare());
    EXPECT_TRUE(three->isWidePortCapable());
    uint8_t bit = 0xAA;
    EXPECT_FALSE(three->getLocked(&bit));
    EXPECT_EQ(bit, 1);
    EXPECT_FALSE(three->getSecurityForeign(&bit));
    EXPECT_EQ(bit, 0);
    const uint8_t* addresses = nullptr;
    ASSERT_EQ(three->getSasAddresses(&addresses), 0u);
    EXPECT_EQ(getLe64(addresses), d.sasAddress);
    EXPECT_EQ(getLe64(addresses + 8), d.sasAddress2);
    const uint8_t* inquiry = nullptr;
    ASSERT_EQ(three->getInquiryData(&inquiry), 0u);
    // Vendor, product and revision at INQUIRY bytes 8, 16 and 32.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inquiry) + 8, 8), "VXSIM   ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inquiry) + 16, 16), "SATA HDD 2T     ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inquiry) + 32, 4), d.revision);

    PdDataCbx* four = pd(4);
    EXPECT_FALSE(four->isForeign());
    EXPECT_TRUE(four->isEmergencySpare());
    EXPECT_FALSE(four->isWidePortCapable());
    EXPECT_FALSE(four->getSecurityForeign(&bit));
    EXPECT_EQ(bit, 1);
}

// Unconfigured good: supported, state 0, no configuration use, not foreign,
// a disk. The preset's unconfigured SSDs are; members, spares and an
// unconfigured drive that is foreign or not supported are not.
TEST_F(PdDataCbxTest, UnconfiguredGoodNeedsEveryCondition) {
    drive(5).foreign = true;
    model().enclosures[0].slots = 16;
    model().drives.push_back(model().drives[6]);
    model().drives.back().id = 8;
    model().drives.back().slot = 8;
    model().drives.back().unsupported = true;
    const struct {
        uint16_t id;
        uint8_t expected;
    } cases[] = {{6, 1}, {5, 0}, {8, 0}, {0, 0}, {7, 0}, {252, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        uint8_t out = 0xAA;
        ASSERT_EQ(pd(c.id)->isUnconfiguredGood(&out), 0u);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(PdDataCbxTest, AnEnclosureDescribesItself) {
    PdDataCbx* enclosure = pd(252);
    uint16_t id = 0, encl = 0;
    uint8_t type = 0;
    ASSERT_EQ(enclosure->getDeviceId(&id), 0u);
    ASSERT_EQ(enclosure->getEnclDeviceId(&encl), 0u);
    ASSERT_EQ(enclosure->getScsiDeviceType(&type), 0u);
    EXPECT_EQ(id, 252);
    EXPECT_EQ(encl, 252);
    EXPECT_EQ(type, 0x0D);  // enclosure services
    EXPECT_FALSE(enclosure->isForeign());
}

// Every reader gives the firmware's status and leaves its output alone; the
// bool questions say no (the two security questions say the drive could not
// be read); the block is asked for again each time.
TEST_F(PdDataCbxTest, AnUnreadableDriveGivesTheStatusEverywhere) {
    for (uint8_t status : {uint8_t{0x0C}, uint8_t{0x2D}}) {
        SCOPED_TRACE(int{status});
        state().faults.clear();
        failInfo(3, status);
        forgetTrace();
        PdDataCbx* data = pd(3);
        for (const Reader& r : plainReaders()) {
            SCOPED_TRACE(r.name);
            uint64_t value = 0;
            EXPECT_EQ(r.read(*data, value), status);
            EXPECT_EQ(value & 0xFF, 0xA5u) << "output written";
        }
        const uint8_t* pointer = nullptr;
        EXPECT_EQ(data->getSasAddresses(&pointer), status);
        EXPECT_EQ(data->getInquiryData(&pointer), status);
        EXPECT_EQ(pointer, nullptr);
        uint8_t out = 0xA5;
        EXPECT_EQ(data->isUnconfiguredGood(&out), status);
        EXPECT_FALSE(data->isForeign());
        EXPECT_FALSE(data->isCommissionedSpare());
        EXPECT_FALSE(data->isEmergencySpare());
        EXPECT_FALSE(data->isWidePortCapable());
        EXPECT_FALSE(data->isForeignImportable());
        EXPECT_TRUE(data->getLocked(&out));
        EXPECT_TRUE(data->getSecurityForeign(&out));
        EXPECT_EQ(out, 0xA5);
        char part[12];
        EXPECT_EQ(data->readInquiry(&out, part), status);
        EXPECT_EQ(passThroughsSent(), 0u);
        EXPECT_GE(sent(kDcmdPdGetInfo), plainReaders().size());

        // Not present: an answer, not a failure; "no such device" leaves no
        // status for the run's exit code, any other status stays.
        setLastStatus(0);
        out = 0;
        EXPECT_EQ(data->isNotPresent(&out), 0u);
        EXPECT_EQ(out, 1);
        EXPECT_EQ(takeLastStatus(), status == 0x0C ? 0u : 0x02010000u | status);
    }
}

TEST_F(PdDataCbxTest, AFailedReadKeepsNothingAndTheNextReadCounts) {
    failInfo(1, 0x2D, 1);
    PdDataCbx* data = pd(1);
    uint16_t state = 0xAAAA;
    EXPECT_EQ(data->getFwState(&state), 0x2Du);
    EXPECT_EQ(state, 0xAAAA);
    ASSERT_EQ(data->getFwState(&state), 0u);
    EXPECT_EQ(state, 24);
    uint8_t out = 1;
    EXPECT_EQ(data->isNotPresent(&out), 0u);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 2u);

    // Without an id nothing is sent.
    PdDataCbx noId(controller(), nullptr);
    EXPECT_EQ(noId.getFwState(&state), kFailed);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 2u);
}

TEST_F(PdDataCbxTest, TheConfigurationsWordsStayInTheObject) {
    PdDataCbx* data = pd(0);
    uint16_t word = 0;
    ASSERT_EQ(data->getCfgStateWord(&word), 0u);
    EXPECT_EQ(word, 0xFFFF);
    EXPECT_EQ(data->getCfgFlag(), 0);
    data->setCfgStateWord(16);
    data->setCfgFlag();
    ASSERT_EQ(data->getCfgStateWord(&word), 0u);
    EXPECT_EQ(word, 16);
    EXPECT_EQ(data->getCfgFlag(), 1);
    EXPECT_EQ(sent(kDcmdPdGetInfo), 0u);
}

TEST_F(PdDataCbxTest, SecurityKeyIdOfTheDrive) {
    drive(4).keyId = "Key-Id-2026-SV00000000-0004";
    string keyId = "unchanged";
    ASSERT_EQ(pd(4)->getSecurityKeyId(&keyId), 0u);
    EXPECT_STREQ(keyId.c_str(), "Key-Id-2026-SV00000000-0004");
    EXPECT_EQ(lengths(kDcmdCtrlGetDeviceSecurityKeyId), std::vector<uint32_t>{256});
    EXPECT_EQ(mailboxes(kDcmdCtrlGetDeviceSecurityKeyId), std::vector<uint32_t>{4});

    // The longest id the field holds comes back whole.
    drive(5).keyId = std::string(255, 'k');
    ASSERT_EQ(pd(5)->getSecurityKeyId(&keyId), 0u);
    EXPECT_EQ(keyId.length(), 255);

    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdCtrlGetDeviceSecurityKeyId;
    f.status = 0x2D;
    f.target = sim::FaultTarget::Drive;
    f.targetId = 4;
    state().addFault(f);
    keyId = "unchanged";
    EXPECT_EQ(pd(4)->getSecurityKeyId(&keyId), 0x2Du);
    EXPECT_STREQ(keyId.c_str(), "unchanged");
}

// The frame names the drive by one byte: a device id above 255 would reach
// the drive with its low byte. Such a drive gets no pass-through at all.
TEST_F(PdDataCbxTest, PassThroughToADeviceIdAbove255IsRefusedUnsent) {
    sim::SimHost::instance().passThroughOverrides().set(
        {sim::PtTarget::Drive, sim::PtProtocol::Scsi, 0x12, sim::kPtNoPage}, capture);
    model().enclosures[0].slots = 16;
    DriveModel far = model().drives[3];
    far.id = 300;  // low byte 44
    far.slot = 9;
    model().drives.push_back(far);
    far.id = 44;
    far.slot = 10;
    model().drives.push_back(far);

    PdDataCbx* data = pd(300);
    uint16_t id = 0;
    ASSERT_EQ(data->getDeviceId(&id), 0u);
    ASSERT_EQ(id, 300);
    uint8_t buffer[512];
    uint8_t flag = 0xAA;
    char part[12];
    EXPECT_EQ(data->readAtaIdentify(buffer), kFailed);
    EXPECT_EQ(data->readInquiry(&flag, part), kFailed);
    uint64_t serial = 0, esm = 0;
    uint8_t fru[3], zoning[6];
    uint32_t mode = 7;
    EXPECT_EQ(data->getEnclosureInquiry(&flag, &serial, fru, &esm, zoning, &mode), kFailed);
    EXPECT_EQ(passThroughsSent(), 0u);
    EXPECT_EQ(gCaptured.calls, 0);

    // 255 still fits.
    far.id = 255;
    far.slot = 11;
    model().drives.push_back(far);
    ASSERT_EQ(pd(255)->readInquiry(&flag, part), 0u);
    EXPECT_EQ(gCaptured.calls, 1);
    EXPECT_EQ(gCaptured.targetId, 255);
}

TEST_F(PdDataCbxTest, AtaIdentifyAndInquiryAsSent) {
    const sim::PtKey ataIdentify{sim::PtTarget::Drive, sim::PtProtocol::Scsi, 0xA1, 0xEC};
    sim::SimHost::instance().passThroughOverrides().set(ataIdentify, capture);
    sim::SimHost::instance().passThroughOverrides().set(
        {sim::PtTarget::Drive, sim::PtProtocol::Scsi, 0x12, sim::kPtNoPage}, capture);
    uint8_t buffer[512];
    ASSERT_EQ(pd(6)->readAtaIdentify(buffer), 0u);
    EXPECT_EQ(gCaptured.targetId, 6);
    EXPECT_EQ(gCaptured.lun, 0);
    EXPECT_EQ(gCaptured.length, 512u);
    // ATA PASS-THROUGH(12), PIO data in, IDENTIFY DEVICE.
    EXPECT_EQ(gCaptured.cdb, (std::vector<uint8_t>{0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xEC, 0, 0}));

    uint8_t flag = 0xAA;
    char part[12];
    ASSERT_EQ(pd(2)->readInquiry(&flag, part), 0u);
    EXPECT_EQ(gCaptured.targetId, 2);
    EXPECT_EQ(gCaptured.lun, 0);
    EXPECT_EQ(gCaptured.length, 256u);
    EXPECT_EQ(gCaptured.cdb, (std::vector<uint8_t>{0x12, 0, 0, 0, 0xFF, 0}));
    EXPECT_EQ(gCaptured.calls, 2);
}

// IDENTIFY DEVICE as a SATA drive answers it: the serial number in words 10
// to 19 (two characters a word, the first in the high byte) and the 48-bit
// sector count in words 100 to 103. A SAS drive refuses it.
TEST_F(PdDataCbxTest, AtaIdentifyOfTheSimulatedDrives) {
    const DriveModel& sata = drive(6);
    uint8_t id[512] = {};
    ASSERT_EQ(pd(6)->readAtaIdentify(id), 0u);
    std::string serial;
    for (int w = 10; w < 20; ++w) {
        serial += static_cast<char>(id[2 * w + 1]);
        serial += static_cast<char>(id[2 * w]);
    }
    EXPECT_EQ(serial.substr(0, sata.serial.size()), sata.serial);
    EXPECT_EQ(getLe64(id + 200), sata.blocks);
    EXPECT_NE(pd(0)->readAtaIdentify(id), 0u);
}

// The drives of one maker keep a part number in their INQUIRY data; other
// drives leave the text alone.
TEST_F(PdDataCbxTest, InquiryFindsTheMakersDrives) {
    drive(3).vendor = "HLN-QRST";
    uint8_t flag = 0xAA;
    char part[12];
    std::memset(part, 'x', sizeof part);
    ASSERT_EQ(pd(3)->readInquiry(&flag, part), 0u);
    EXPECT_EQ(flag, 1);
    // The simulated drive's INQUIRY data ends at 96 bytes: no part number.
    EXPECT_EQ(std::string(part, 12), std::string(12, '\0'));

    std::memset(part, 'x', sizeof part);
    ASSERT_EQ(pd(4)->readInquiry(&flag, part), 0u);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(std::string(part, 12), std::string(12, 'x'));
}

// Enclosures of the maker's two products answer their vendor pages; any
// other enclosure is asked the standard INQUIRY only.
TEST_F(PdDataCbxTest, EnclosureInquiryOfTheMakersEnclosures) {
    sim::EnclosureModel& e = model().enclosures[0];
    e.vendor = "HLN";
    e.serial = "ENC00001";
    e.fru = "F12";
    e.esmSerial = "ESM00042";
    e.zoning = "ZONE01";
    e.zoningMode = "0002";
    const struct {
        const char* product;
        bool known;
    } cases[] = {{"KTV7031", true}, {"KTV7032", true}, {"KTV7033", false}, {"KTV70311", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        e.product = c.product;
        forgetTrace();
        PdDataCbx* enclosure = pd(252);
        uint8_t flag = 0xAA, fru[3] = {}, zoning[6] = {};
        uint64_t serial = 0, esm = 0;
        uint32_t mode = 7;
        // The drive information must have been read first.
        EXPECT_EQ(enclosure->getEnclosureInquiry(&flag, &serial, fru, &esm, zoning, &mode), kFailed);
        EXPECT_EQ(passThroughsSent(), 0u);
        uint16_t id = 0;
        ASSERT_EQ(enclosure->getDeviceId(&id), 0u);
        ASSERT_EQ(enclosure->getEnclosureInquiry(&flag, &serial, fru, &esm, zoning, &mode), 0u);
        EXPECT_EQ(flag, c.known ? 1 : 0);
        EXPECT_EQ(passThroughsSent(), c.known ? 3u : 1u);
        if (!c.known) {
            EXPECT_EQ(mode, 0u);
            continue;
        }
        EXPECT_EQ(serial, getLe64(reinterpret_cast<const uint8_t*>(e.serial.data())));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(fru), 3), e.fru);
        EXPECT_EQ(esm, getLe64(reinterpret_cast<const uint8_t*>(e.esmSerial.data())));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(zoning), 6), e.zoning);
        EXPECT_EQ(mode, getLe32(reinterpret_cast<const uint8_t*>(e.zoningMode.data())));
    }
}

}  // namespace

// ---- Questions that go through the controller's RAID manager ----

namespace {

// The RAID manager's data access, as far as the drive questions need it: the
// adapter, the drive objects and the enclosure list, all from the simulated
// firmware.
class DrivesAndAdapter : public RmData {
public:
    using RmData::RmData;
    ~DrivesAndAdapter() override { clearCache(); }

    uint32_t clearCache() override {
        for (auto& [id, pd] : drives_) delete pd;
        drives_.clear();
        return 0;
    }
    uint32_t getAdapter(Adapter** out) override {
        *out = new Adapter(new AdapterDataCbx(getController()), getController());
        return 0;
    }
    PhysicalDevice* getPd(uint16_t deviceId) override {
        PhysicalDevice*& pd = drives_[deviceId];
        if (pd == nullptr)
            pd = new PhysicalDevice(new PdDataCbx(getController(), new PdIdCbx(deviceId)), getController());
        return pd;
    }
    uint32_t getEnclosureField13(uint16_t enclosureDeviceId, uint8_t* out) override {
        uint8_t* list = nullptr;
        const uint32_t status = CbxData::getInstance(getController())->getEnclosureList(&list);
        for (uint32_t i = 0; status == 0 && i < cbxencllist::entryCount(list); ++i) {
            const uint8_t* entry = cbxencllist::entry(list, i);
            if (getLe16(entry + cbxencllist::kDeviceId) == enclosureDeviceId)
                *out = entry[cbxencllist::kField13];
        }
        vxFree(list);
        return status;
    }

private:
    std::map<uint16_t, PhysicalDevice*> drives_;
};

RmData* makeDrivesAndAdapter(Controller* controller) { return new DrivesAndAdapter(controller); }

class PdDataCbxModelTest : public PdDataCbxTest {
protected:
    void SetUp() override {
        PdDataCbxTest::SetUp();
        RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&makeDrivesAndAdapter));
    }
    // The RAID manager keeps what it read until its snapshot is rebuilt.
    void refreshModel() {
        RaidManager* manager = RaidManager::getInstance(controller());
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->refresh(), 0u);
    }

    // Bits 0 to 12 of the word, as the drive answers them.
    std::vector<uint8_t> lowBits(PdDataCbx& pd, uint32_t expectedStatus = 0) {
        uint32_t (PdDataCbx::*const bits[])(uint8_t*) = {
            &PdDataCbx::getAllowedOpBit0,  &PdDataCbx::getAllowedOpBit1,  &PdDataCbx::getAllowedOpBit2,
            &PdDataCbx::getAllowedOpBit3,  &PdDataCbx::getAllowedOpBit4,  &PdDataCbx::getAllowedOpBit5,
            &PdDataCbx::getAllowedOpBit6,  &PdDataCbx::getAllowedOpBit7,  &PdDataCbx::getAllowedOpBit8,
            &PdDataCbx::getAllowedOpBit9,  &PdDataCbx::getAllowedOpBit10, &PdDataCbx::getAllowedOpBit11,
            &PdDataCbx::getAllowedOpBit12,
        };
        std::vector<uint8_t> out;
        for (auto bit : bits) {
            uint8_t value = 0xAA;
            EXPECT_EQ((pd.*bit)(&value), expectedStatus);
            out.push_back(value);
        }
        return out;
    }
};

std::vector<uint8_t> bitsOf(uint32_t word, unsigned count) {
    std::vector<uint8_t> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(word >> i & 1));
    return out;
}

// Asked anew every time, for the drive's own device id.
TEST_F(PdDataCbxModelTest, AllowedOperationsFromTheDrive) {
    drive(2).allowedOps = 0x02A5'9A5Bu;  // bit 16 clear, bit 24 clear, bit 25 set
    PdDataCbx* data = pd(2);
    EXPECT_EQ(lowBits(*data), bitsOf(0x02A5'9A5Bu, 13));
    uint8_t bit16 = 0xAA;
    ASSERT_EQ(data->getAllowedOpBit16(&bit16), 0u);
    EXPECT_EQ(bit16, 1);
    EXPECT_FALSE(data->getAllowedOpBit24());
    EXPECT_TRUE(data->isEraseAllowed());
    EXPECT_EQ(lengths(kDcmdPdGetAllowedOps), std::vector<uint32_t>(16, 4));
    EXPECT_EQ(mailboxes(kDcmdPdGetAllowedOps), std::vector<uint32_t>(16, 2));

    drive(2).allowedOps = 0x0100'0000u;
    EXPECT_TRUE(data->getAllowedOpBit24());
    EXPECT_FALSE(data->isEraseAllowed());
}

// A controller that does not report the word: everything counts as
// allowed and nothing is asked; bit 16 keeps the last word read (none: 0).
TEST_F(PdDataCbxModelTest, AllowedOperationsWithoutControllerSupport) {
    model().allowedOpsSupported = false;
    drive(2).allowedOps = 0;
    refreshModel();
    PdDataCbx* data = pd(2);
    EXPECT_EQ(lowBits(*data), std::vector<uint8_t>(13, 1));
    uint8_t bit16 = 0xAA;
    ASSERT_EQ(data->getAllowedOpBit16(&bit16), 0u);
    EXPECT_EQ(bit16, 0);
    EXPECT_TRUE(data->getAllowedOpBit24());
    EXPECT_TRUE(data->isEraseAllowed());
    EXPECT_EQ(sent(kDcmdPdGetAllowedOps), 0u);
}

// A refused read: the bit queries give the status, the two bool queries no.
TEST_F(PdDataCbxModelTest, AllowedOperationsThatCannotBeRead) {
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdPdGetAllowedOps;
    f.status = 0x2D;
    f.target = sim::FaultTarget::Drive;
    f.targetId = 2;
    f.remaining = sim::Fault::kAlways;
    state().addFault(f);
    PdDataCbx* data = pd(2);
    EXPECT_EQ(lowBits(*data, 0x2D), std::vector<uint8_t>(13, 0xAA));
    uint8_t bit16 = 0xAA;
    EXPECT_EQ(data->getAllowedOpBit16(&bit16), 0x2Du);
    EXPECT_EQ(bit16, 0xAA);
    EXPECT_FALSE(data->getAllowedOpBit24());
    EXPECT_FALSE(data->isEraseAllowed());
}

TEST_F(PdDataCbxModelTest, AForeignDriveIsImportableUnlessBit13Forbids) {
    const struct {
        const char* name;
        bool foreign;
        bool supported;
        uint32_t word;
        bool importable;
    } cases[] = {
        {"foreign, bit 13 clear", true, true, 0xFFFF'DFFFu, true},
        {"foreign, bit 13 set", true, true, 1u << 13, false},
        {"foreign, word not reported", true, false, 1u << 13, true},
        {"not foreign", false, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive(3).foreign = c.foreign;
        drive(3).allowedOps = c.word;
        model().allowedOpsSupported = c.supported;
        refreshModel();
        EXPECT_EQ(pd(3)->isForeignImportable(), c.importable);
    }
}

// The preset's enclosure sits behind connector index 0; the connectors'
// ids differ from their indexes so that one is never taken for the other.
TEST_F(PdDataCbxModelTest, ConnectorAndPositionOfADriveAndItsEnclosure) {
    model().connectors = {sim::newConnector(0x21, "Port 0 - 3"), sim::newConnector(0x42, "Port 4 - 7")};
    model().enclosures[0].position = 3;
    refreshModel();
    for (uint16_t id : {uint16_t{4}, uint16_t{252}}) {
        SCOPED_TRACE(id);
        PdDataCbx* data = pd(id);
        EXPECT_TRUE(data->isBehindConnector());
        uint8_t index = 0xAA, position = 0xAA, entryId = 0xAA;
        ASSERT_EQ(data->getConnectorIndex(&index), 0u);
        EXPECT_EQ(index, 0);
        ASSERT_EQ(data->getEnclPosition(&position), 0u);
        EXPECT_EQ(position, 3);
        ASSERT_EQ(data->getConnectorEx(&entryId), 0u);
        EXPECT_EQ(entryId, 0x21);
        string* name = nullptr;
        ASSERT_EQ(data->getConnector(&name), 0u);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name->c_str(), "Port 0 - 3");
        delete name;
        EXPECT_FALSE(data->isEnclosureFieldUnset());
    }

    // The first path broken: the second one's connector.
    model().enclosures[0].paths = 2;
    model().enclosures[0].connector1 = 1;
    model().enclosures[0].brokenPaths = 0x1;
    refreshModel();
    uint8_t index = 0xAA;
    ASSERT_EQ(pd(5)->getConnectorIndex(&index), 0u);
    EXPECT_EQ(index, 1);
}

// Both paths broken: the enclosure names no connector (its index stays as
// the caller set it, and the name asked for is that of connector 255, which
// does not exist); its drives are not behind a connector.
TEST_F(PdDataCbxModelTest, AnEnclosureWithBothPathsBroken) {
    model().enclosures[0].paths = 2;
    model().enclosures[0].connector1 = 1;
    model().enclosures[0].brokenPaths = 0x3;
    refreshModel();
    PdDataCbx* enclosure = pd(252);
    EXPECT_TRUE(enclosure->isBehindConnector());
    uint8_t index = 0x77;
    ASSERT_EQ(enclosure->getConnectorIndex(&index), 0u);
    EXPECT_EQ(index, 0x77);
    string* name = nullptr;
    EXPECT_EQ(enclosure->getConnector(&name), kFailed);
    EXPECT_EQ(name, nullptr);
    EXPECT_TRUE(enclosure->isEnclosureFieldUnset());

    PdDataCbx* member = pd(1);
    EXPECT_FALSE(member->isBehindConnector());
    EXPECT_EQ(member->getConnectorIndex(&index), kFailed);
    EXPECT_EQ(member->getConnector(&name), kFailed);
    EXPECT_EQ(index, 0x77);
}

// Without an enclosure, or on a controller that does not name its
// connectors, the connector and position questions fail.
TEST_F(PdDataCbxModelTest, NoConnectorWithoutEnclosureOrNames) {
    DriveModel loose = drive(6);
    loose.id = 9;
    loose.enclosure = 0xFFFF;
    model().drives.push_back(loose);
    PdDataCbx* data = pd(9);
    EXPECT_FALSE(data->isBehindConnector());
    uint8_t out = 0xAA;
    EXPECT_EQ(data->getConnectorIndex(&out), kFailed);
    EXPECT_EQ(data->getEnclPosition(&out), kFailed);
    EXPECT_EQ(data->getConnectorEx(&out), kFailed);
    EXPECT_EQ(out, 0xAA);
    string* name = nullptr;
    EXPECT_EQ(data->getConnector(&name), kFailed);
    EXPECT_EQ(name, nullptr);

    model().connectorNamesSupported = false;
    refreshModel();
    PdDataCbx* member = pd(1);
    EXPECT_TRUE(member->isBehindConnector());
    EXPECT_EQ(member->getConnectorIndex(&out), kFailed);
    EXPECT_EQ(member->getEnclPosition(&out), kFailed);
    EXPECT_EQ(sent(kDcmdConnectorGetNames), 0u);
}

// Firmware that names two drives as each other's enclosure: the model cannot
// hold that, so the real answer is changed in the one field (offset 256).
sim::FwHandler gRealDriveInfo = nullptr;
uint8_t crossedEnclosures(sim::FwRequest& r) {
    const uint8_t status = gRealDriveInfo(r);
    const uint16_t id = static_cast<uint16_t>(r.mbox[0]);
    if (status == 0 && (id == 1 || id == 2)) putLe16(r.data + 256, id == 1 ? 2 : 1);
    return status;
}

// Only a device that describes itself as an enclosure answers for the drives
// in it, so drives that name each other cannot send the question round for
// ever.
TEST_F(PdDataCbxModelTest, DrivesNamingEachOtherAsEnclosureGetNoConnector) {
    gRealDriveInfo = sim::SimFirmware::builtIn(kDcmdPdGetInfo);
    sim::SimHost::instance().firmwareOverrides().set(kDcmdPdGetInfo, crossedEnclosures);
    PdDataCbx* data = pd(1);
    uint8_t out = 0xAA;
    EXPECT_EQ(data->getConnectorIndex(&out), kFailed);
    EXPECT_EQ(data->getEnclPosition(&out), kFailed);
    EXPECT_EQ(out, 0xAA);
}

TEST_F(PdDataCbxModelTest, PartnersOfADrive) {
    drive(0).partner = 1;
    drive(0).enclosurePartner = 0x0123;
    PdDataCbx* data = pd(0);
    PhysicalDevice* partner = nullptr;
    ASSERT_EQ(data->getPartnerPd(&partner), 0u);
    ASSERT_NE(partner, nullptr);
    uint16_t id = 0;
    ASSERT_EQ(partner->getDeviceId(&id), 0u);
    EXPECT_EQ(id, 1);
    partner = nullptr;
    EXPECT_EQ(pd(1)->getPartnerPd(&partner), kFailed);  // 0xFFFF: none
    EXPECT_EQ(partner, nullptr);

    // The enclosure partner only where the controller reports it.
    uint16_t encl = 0xAAAA;
    EXPECT_EQ(data->getEnclPartnerId(&encl), kFailed);
    EXPECT_EQ(encl, 0xAAAA);
    model().adapterOpsBit24 = true;
    refreshModel();
    ASSERT_EQ(pd(0)->getEnclPartnerId(&encl), 0u);
    EXPECT_EQ(encl, 0x0123);
}

// A spun-down drive is spun up with one request when the firmware takes it;
// while it answers that a power-state update is going on it is asked again
// every 5 s, twelve times at most, and the last answer is the result.
TEST_F(PdDataCbxModelTest, SpinUpAsksAgainWhileAPowerUpdateIsGoingOnButNotForever) {
    const struct {
        const char* name;
        bool supported;
        bool spunDown;
        uint8_t busyStatus;  // 0: none
        int32_t busyAnswers;
        uint32_t result;
        size_t sends;
        bool spunUp;
    } cases[] = {
        {"no spin-up on this controller", false, true, 0, 0, 0, 0, false},
        {"already spinning", true, false, 0, 0, 0, 0, true},
        {"spun up at once", true, true, 0, 0, 0, 1, true},
        {"busy twice", true, true, 0x55, 2, 0, 3, true},
        {"another update, twice", true, true, 0x56, 2, 0, 3, true},
        {"busy for ever", true, true, 0x56, sim::Fault::kAlways, 0x56, 12, false},
        {"another failure", true, true, 0x0C, 1, 0x0C, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startPreset("default", [&](sim::ControllerModel& m) {
            m.pdSpinUpSupported = c.supported;
            m.drives[5].spunDown = c.spunDown;
        });
        refreshModel();
        if (c.busyStatus != 0) failWith(kDcmdPdSpinUp, c.busyStatus, c.busyAnswers);
        sim::SimClock& clock = sim::SimHost::instance().clock();
        const int64_t before = clock.unsavedWaitMs();
        EXPECT_EQ(pd(5)->spinUp(), c.result);
        EXPECT_EQ(sent(kDcmdPdSpinUp), c.sends);
        const int64_t waited = clock.unsavedWaitMs() - before;
        EXPECT_EQ(waited, c.sends > 1 ? int64_t{5000} * (c.sends - 1) : 0);
        EXPECT_EQ(!drive(5).spunDown, c.spunUp);
        if (c.sends > 0) {
            EXPECT_EQ(lengths(kDcmdPdSpinUp).back(), 12u);
        }
        RaidManager::deleteAll();
    }
}

}  // namespace
