// What the simulated drives answer to the pass-through commands the tool
// sends them, checked against the SCSI and ATA layouts.
#include <gtest/gtest.h>

#include "sim/passthrough/SimPassThrough.h"
#include "sim/passthrough/PtTestSupport.h"

namespace {

using vxtest::be16;
using vxtest::be32;
using vxtest::text;

class PtDriveTest : public vxtest::PtTest {
protected:
    void SetUp() override {
        PtTest::SetUp();
        // Drive 0 is a SAS disk, drive 2 a SATA disk in the default preset.
        sim::DriveModel& sas = model().drives[0];
        sas.vendor = "HGST";
        sas.product = "HUC101860CSS200";
        sas.revision = "A3B0";
        sas.serial = "0BGK3XYZ";
        sas.sasAddress = 0x5000CCA0123456F1ull;
        sim::DriveModel& sata = model().drives[2];
        sata.vendor = "WDC";
        sata.product = "WD2000FYYZ-01UL";
        sata.revision = "01.01K02";
        sata.serial = "WD-WMC1P0D12345";
        sata.sasAddress = 0x50014EE2B1C2D3E4ull;
        sata.blocks = 3907029168ull;
    }
};

// The 6-byte INQUIRY the drive information sends (allocation 0xFF into 256
// bytes), and shorter allocations.
TEST_F(PtDriveTest, StandardInquiryCarriesTheIdentityAndHonoursTheAllocationLength) {
    auto a = drive(0, {0x12, 0, 0, 0, 0xFF, 0}, 256);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[0], 0x00);  // direct-access disk
    EXPECT_EQ(a.data[4] + 5, 96);
    EXPECT_EQ(text(a.data, 8, 8), "HGST    ");
    EXPECT_EQ(text(a.data, 16, 16), "HUC101860CSS200 ");
    EXPECT_EQ(text(a.data, 32, 4), "A3B0");
    EXPECT_EQ(text(a.data, 36, 8), "0BGK3XYZ");
    EXPECT_EQ(a.data[96], 0);  // nothing past the data, up to the buffer's end
    EXPECT_EQ(a.data[255], 0);

    a = drive(0, {0x12, 0, 0, 0, 36, 0}, 256);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(text(a.data, 32, 4), "A3B0");
    EXPECT_EQ(a.data[36], 0) << "the serial lies past the allocation length";

    a = drive(0, {0x12, 0, 0, 0, 0xFF, 0}, 20);  // a buffer shorter than the allocation
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(text(a.data, 8, 12), "HGST    HUC1");
}

TEST_F(PtDriveTest, VitalProductDataPages) {
    auto a = drive(0, {0x12, 1, 0x00, 0, 0xFF, 0}, 64);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[1], 0x00);
    ASSERT_EQ(be16(a.data, 2), 3u);
    EXPECT_EQ(a.data[4], 0x00);
    EXPECT_EQ(a.data[5], 0x80);
    EXPECT_EQ(a.data[6], 0x83);

    a = drive(0, {0x12, 1, 0x80, 0, 0xFF, 0}, 64);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[1], 0x80);
    ASSERT_EQ(be16(a.data, 2), 8u);
    EXPECT_EQ(text(a.data, 4, 8), "0BGK3XYZ");
}

// The device identification page of a SAS drive: the NAA name first, and
// the name as a SCSI name string, from which the drive report takes the WWN
// behind its "naa." prefix.
TEST_F(PtDriveTest, SasDeviceIdentificationNamesTheSasAddress) {
    auto a = drive(0, {0x12, 1, 0x83, 0, 0xFF, 0}, 128);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[1], 0x83);
    const size_t end = 4 + be16(a.data, 2);
    ASSERT_LE(end, 128u);
    EXPECT_EQ(a.data[5] & 0x0F, 3) << "first designator: NAA";
    EXPECT_EQ(a.data[7], 8);
    EXPECT_EQ(be32(a.data, 8), 0x5000CCA0u);
    EXPECT_EQ(be32(a.data, 12), 0x123456F1u);
    std::string name;
    for (size_t at = 4; at + 4 <= end; at += 4 + a.data[at + 3])
        if ((a.data[at + 1] & 0x0F) == 8) name = text(a.data, at + 4, 20);
    EXPECT_EQ(name, "naa.5000CCA0123456F1");
}

// A SATA drive's page starts with its world wide name, which the drive
// report reads at page offsets 8 to 15.
TEST_F(PtDriveTest, SataDeviceIdentificationStartsWithTheWorldWideName) {
    auto a = drive(2, {0x12, 1, 0x83, 0, 0xFF, 0}, 128);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[5] & 0x0F, 3);
    EXPECT_EQ(be32(a.data, 8), 0x50014EE2u);
    EXPECT_EQ(be32(a.data, 12), 0xB1C2D3E4u);
}

// READ DEFECT DATA (12) as the all-in-one report sends it: allocation 8 into
// 512 bytes, primary list then grown list, format 5; the count is the list
// length / 8.
TEST_F(PtDriveTest, DefectListLengthsCountTheModelsDefects) {
    model().drives[0].primaryDefects = 3;
    model().drives[0].grownDefects = 2;
    model().drives[1].primaryDefects = 0;
    auto primary = drive(0, {0xB7, 0x15, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0}, 512);
    ASSERT_EQ(primary.status, 0u);
    EXPECT_EQ(primary.data[1], 0x15);  // primary list valid, format 5
    EXPECT_EQ(be32(primary.data, 4), 3u * 8);
    EXPECT_EQ(primary.data[8], 0) << "only the header fits the allocation";
    auto grown = drive(0, {0xB7, 0x0D, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0}, 512);
    ASSERT_EQ(grown.status, 0u);
    EXPECT_EQ(be32(grown.data, 4), 2u * 8);

    // The whole of both lists, in the short block format of the 10-byte
    // command: ascending block addresses within each list.
    auto both = drive(0, {0x37, 0, 0x18, 0, 0, 0, 0, 0x02, 0x00, 0}, 512);
    ASSERT_EQ(both.status, 0u);
    EXPECT_EQ(both.data[1], 0x18);
    ASSERT_EQ(be16(both.data, 2), 5u * 4);
    EXPECT_LT(be32(both.data, 4), be32(both.data, 8));
    EXPECT_LT(be32(both.data, 8), be32(both.data, 12));
    EXPECT_LT(be32(both.data, 16), be32(both.data, 20));
    EXPECT_EQ(both.data[24], 0);

    auto none = drive(1, {0xB7, 0x15, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 0, 0}, 512);
    ASSERT_EQ(none.status, 0u);
    EXPECT_EQ(be32(none.data, 4), 0u);
}

// The temperature log page as the drive report reads it (current cumulative
// values, allocation 32): the temperature in byte 9.
TEST_F(PtDriveTest, TemperatureLogPage) {
    model().drives[0].temperature = 40;
    auto a = drive(0, {0x4D, 0, 0x4D, 0, 0, 0, 0, 0, 32, 0}, 32);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[0] & 0x3F, 0x0D);
    EXPECT_EQ(a.data[9], 40);
    a = drive(0, {0x4D, 0, 0x40, 0, 0, 0, 0, 0, 32, 0}, 32);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(be16(a.data, 2), 2u);
    EXPECT_EQ(a.data[5], 0x0D);
}

void expectAtaString(const std::vector<uint8_t>& d, size_t from, const std::string& expected) {
    std::string swapped;
    for (size_t i = 0; i < expected.size(); i += 2) {
        swapped += static_cast<char>(d[from + i + 1]);
        swapped += static_cast<char>(d[from + i]);
    }
    EXPECT_EQ(swapped, expected);
}

// IDENTIFY DEVICE in the ATA PASS-THROUGH (12) CDB that the drive report
// sends, and as a FIS: strings with the bytes of each word swapped, the
// capacity, the world wide name and the integrity word.
TEST_F(PtDriveTest, AtaIdentifyOfASataDrive) {
    const std::vector<uint8_t> cdb = {0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xEC, 0, 0};
    for (bool fis : {false, true}) {
        SCOPED_TRACE(fis ? "FIS" : "CDB");
        auto a = fis ? sata(2, {0x27, 0x80, 0xEC}, 512) : drive(2, cdb, 512);
        ASSERT_EQ(a.status, 0u);
        expectAtaString(a.data, 20, "WD-WMC1P0D12345     ");
        expectAtaString(a.data, 46, "01.01K02");
        expectAtaString(a.data, 54, "WDC WD2000FYYZ-01UL                     ");
        uint64_t sectors = 0;
        for (int w = 3; w >= 0; --w)
            sectors = sectors << 16 | (a.data[200 + 2 * w] | a.data[201 + 2 * w] << 8);
        EXPECT_EQ(sectors, 3907029168ull);
        EXPECT_EQ(a.data[216] | a.data[217] << 8, 0x5001);  // word 108: the name's top 16 bits
        EXPECT_EQ(a.data[510], 0xA5);
        uint8_t sum = 0;
        for (uint8_t b : a.data) sum = static_cast<uint8_t>(sum + b);
        EXPECT_EQ(sum, 0);
    }
    auto shortRead = drive(2, cdb, 60);
    ASSERT_EQ(shortRead.status, 0u);
    expectAtaString(shortRead.data, 54, "WDC WD");

    // A SAS drive knows no ATA command.
    auto sas = drive(0, cdb, 512);
    EXPECT_EQ(sas.status, sim::kFwScsiError);
    EXPECT_EQ(sas.asc(), 0x20);
}

TEST_F(PtDriveTest, RefusedRequests) {
    struct Case {
        const char* what;
        uint8_t target;
        std::vector<uint8_t> cdb;
        uint8_t lun;
        uint32_t status;
        uint8_t asc;
    } cases[] = {
        {"a page the drive does not have", 0, {0x12, 1, 0xB0, 0, 0xFF, 0}, 0, sim::kFwScsiError, 0x24},
        {"a page code without EVPD", 0, {0x12, 0, 0x80, 0, 0xFF, 0}, 0, sim::kFwScsiError, 0x24},
        {"a command the drive does not have", 0, {0xC5, 0, 0, 0, 0, 0}, 0, sim::kFwScsiError, 0x20},
        {"a log page the drive does not keep (SATA bridge)",
         0,
         {0x4D, 0, 0x75, 0, 0, 0, 0, 0, 158, 0},
         0,
         sim::kFwScsiError,
         0x24},
        {"a defect list format it does not know",
         0,
         {0xB7, 0x11, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0},
         0,
         sim::kFwScsiError,
         0x24},
        {"an ATA command other than IDENTIFY",
         2,
         {0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xB0, 0, 0},
         0,
         sim::kFwScsiError,
         0x24},
        {"logical unit 1", 0, {0x12, 0, 0, 0, 0xFF, 0}, 1, sim::kFwScsiError, 0x25},
        {"a drive that does not exist", 99, {0x12, 0, 0, 0, 0xFF, 0}, 0, sim::kFwNoDevice, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = scsi(4, c.target, c.cdb, 64, c.lun);
        EXPECT_EQ(a.status, c.status);
        if (c.asc == 0) continue;
        EXPECT_EQ(a.sense[0], 0x70);  // fixed format, current
        EXPECT_EQ(a.senseKey(), 0x05);
        EXPECT_EQ(a.asc(), c.asc);
        EXPECT_EQ(a.ascq(), 0);
    }
}

}  // namespace
