// What the simulated enclosures answer: INQUIRY and the enclosure-services
// pages, read the way the enclosure commands read them.
#include <gtest/gtest.h>

#include <map>

#include "sim/passthrough/SimPassThrough.h"
#include "sim/passthrough/PtTestSupport.h"

namespace {

using vxtest::be16;
using vxtest::text;

// Fills the first enclosure of the preset with a known identity and a known set of elements, then
// sends it INQUIRY and diagnostic CDBs and compares the reply bytes with those values. Each
// request installs the model afresh, so a test may change the model between two requests and see
// the change in the next answer. The status page carries no types of its own here: its elements
// are located with the headers of the configuration page, which therefore has to be read first.
constexpr uint8_t kEnclosure = 252;  // the default preset's

class PtEnclosureTest : public vxtest::PtTest {
protected:
    // The base class builds the preset that model() reads, so it must run before the enclosure is
    // touched. The numbers for supplies and fans come back as element status codes in the low four
    // bits, such as 5 for the fan that is not installed.
    void SetUp() override {
        PtTest::SetUp();
        sim::EnclosureModel& e = model().enclosures[0];
        e.vendor = "LSI";
        e.product = "SAS2X28";
        e.revision = "0e12";
        e.serial = "50080E52";
        e.powerSupplies = {1, 2};
        e.fans = {1, 1, 5};
        e.fanSpeed = 4;
        e.temperatures = {25, 41};
        e.alarms = {1};
        e.simModules = {1};
        e.voltages = {5000, 12000};
    }

    // The pages as the enclosure commands read them: CDB 1C 01 page and the
    // allocation length, as many bytes as that.
    vxtest::PtAnswer diagnostic(uint8_t page, uint16_t length) {
        // The length goes in high byte first, so 1008 (0x03F0) is sent as 0x03, 0xF0; it is also
        // the buffer size, so the allocation always fits.
        return drive(kEnclosure,
                     {0x1C, 0x01, page, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0},
                     length);
    }
};

TEST_F(PtEnclosureTest, InquiryShowsAnEnclosureServicesDevice) {
    auto a = drive(kEnclosure, {0x12, 0, 0, 0, 0xFF, 0}, 256);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[0], 0x0D);
    EXPECT_EQ(a.data[6] & 0x40, 0x40) << "enclosure services";
    // Vendor, product and revision are padded with spaces to 8, 16 and 4 characters, 28 in all.
    EXPECT_EQ(text(a.data, 8, 28), "LSI     SAS2X28         0e12");
    EXPECT_EQ(text(a.data, 36, 20), "50080E52            ");

    a = drive(kEnclosure, {0x12, 1, 0x83, 0, 0xFF, 0}, 64);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[0], 0x0D);
    EXPECT_EQ(a.data[5] & 0x0F, 3);
}

// The identity an enclosure keeps in vendor pages, read as the enclosure
// information does: INQUIRY pages 1 (bytes 5-7, 8-15 and 42-47) and 0xC3
// (bytes 8-11); an enclosure without them refuses both.
TEST_F(PtEnclosureTest, VendorPagesCarryTheIdentityOfEnclosuresThatHaveThem) {
    // The fixture sets none of the four vendor-page fields, so the page is refused until they are
    // filled in below.
    auto a = drive(kEnclosure, {0x12, 1, 0x01, 0, 0xFF, 0}, 256);
    EXPECT_EQ(a.status, sim::kFwScsiError);
    EXPECT_EQ(a.asc(), 0x24);

    sim::EnclosureModel& e = model().enclosures[0];
    e.fru = "A1B";
    e.esmSerial = "ESM12345";
    e.zoning = "ZONE01";
    e.zoningMode = "Z4ON";
    a = drive(kEnclosure, {0x12, 1, 0x01, 0, 0xFF, 0}, 256);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.data[1], 0x01);
    EXPECT_EQ(text(a.data, 5, 3), "A1B");
    EXPECT_EQ(text(a.data, 8, 8), "ESM12345");
    EXPECT_EQ(text(a.data, 42, 6), "ZONE01");
    a = drive(kEnclosure, {0x12, 1, 0xC3, 0, 0xFF, 0}, 256);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(text(a.data, 8, 4), "Z4ON");
    a = drive(kEnclosure, {0x12, 1, 0x00, 0, 0xFF, 0}, 256);
    ASSERT_EQ(be16(a.data, 2), 5u);
    // The explicit length is needed because the list starts with a zero byte, at which a plain C
    // string would end.
    EXPECT_EQ(text(a.data, 4, 5), std::string("\x00\x01\x80\x83\xC3", 5));
}

// The configuration page walked as the enclosure status reads it: H type
// headers from byte 12 + byte 11; then each element found in the status page
// at 8 + 4 x (header + 1 + elements of the headers before + index).
TEST_F(PtEnclosureTest, ConfigurationAndStatusPagesDescribeEveryElement) {
    model().drives[3].state = static_cast<uint8_t>(sim::DriveState::Failed);
    // Later drives move down one index, yet element 6 is expected to be the empty one, so slots
    // cannot simply follow positions in the vector.
    model().drives.erase(model().drives.begin() + 6);  // slot 6 empty
    auto config = diagnostic(0x01, 1008);
    ASSERT_EQ(config.status, 0u);
    ASSERT_EQ(config.data[0], 0x01);
    // The length field leaves out the first 4 bytes of the page, hence the 4 added on the left.
    EXPECT_EQ(be16(config.data, 2) + 4u, 12u + config.data[11] + 4u * config.data[10]);
    EXPECT_EQ(text(config.data, 20, 8), "LSI     ");

    // Element type to expected count, matching the lists in SetUp; type 1 stays at 8 because an
    // empty slot keeps its element.
    const std::map<uint8_t, unsigned> counts = {{1, 8}, {2, 2}, {3, 3},  {4, 2},
                                                {6, 1}, {7, 1}, {14, 1}, {18, 2}};
    std::map<uint8_t, std::pair<unsigned, unsigned>> types;  // type -> header index, elements before
    unsigned before = 0;
    for (unsigned h = 0; h < config.data[10]; ++h) {
        const size_t at = 12u + config.data[11] + 4 * h;
        types[config.data[at]] = {h, before};
        before += config.data[at + 1];
        // Checked first, as at() would throw on a type the map lacks.
        ASSERT_EQ(counts.count(config.data[at]), 1u) << "type " << int(config.data[at]);
        EXPECT_EQ(config.data[at + 1], counts.at(config.data[at])) << "type " << int(config.data[at]);
    }
    // A repeated type would overwrite its entry, so eight entries, all found in counts, mean that
    // every expected type is present.
    EXPECT_EQ(types.size(), 8u);

    auto status = diagnostic(0x02, 2048);
    ASSERT_EQ(status.status, 0u);
    ASSERT_EQ(status.data[0], 0x02);
    EXPECT_EQ(status.data[1] & 0x02, 0x02) << "something is critical";
    // Each type has one overall element ahead of its own, which is why h + 1 is added. With header
    // index 1 and 8 elements before it, index 1 lies at 8 + 4 x (1 + 1 + 8 + 1) = 52.
    auto el = [&](uint8_t type, unsigned index) {
        const auto [h, s] = types.at(type);
        return &status.data[8 + 4 * (h + 1 + s + index)];
    };
    EXPECT_EQ(el(1, 0)[0] & 0x0F, 1) << "a drive in slot 0";
    EXPECT_EQ(el(1, 3)[0] & 0x0F, 2) << "a failed drive";
    EXPECT_EQ(el(1, 6)[0] & 0x0F, 5) << "an empty slot";
    EXPECT_EQ(el(2, 0)[0] & 0x0F, 1);
    EXPECT_EQ(el(2, 1)[0] & 0x0F, 2);
    EXPECT_EQ(el(2, 1)[3] & 0x01, 0x01) << "DC failed";
    EXPECT_EQ(el(3, 0)[3] & 0x07, 4) << "speed code of a running fan";
    EXPECT_EQ(el(3, 2)[0] & 0x0F, 5);
    EXPECT_EQ(el(3, 2)[3] & 0x07, 0) << "a fan not installed does not run";
    // Temperatures are stored with 20 added, so 41 degrees reads as 61.
    EXPECT_EQ(el(4, 1)[2], 41 + 20);
    EXPECT_EQ(el(7, 0)[2] & 0x01, 1) << "the module that reports";
    EXPECT_EQ(el(14, 0)[0] & 0x0F, 1);
    // 12000 mV becomes 1200, or 0x04B0, split into bytes 2 and 3.
    EXPECT_EQ(el(18, 1)[2] << 8 | el(18, 1)[3], 1200) << "12 V in units of 10 mV";
}

TEST_F(PtEnclosureTest, ShortReadsKeepTheFullPageLength) {
    auto whole = diagnostic(0x01, 1008);
    // The buffer is far larger than the 8 bytes allowed and starts out as 0xEE, so the zero at
    // byte 10 shows both that the header count was cut off and that the rest was cleared.
    auto head = drive(kEnclosure, {0x1C, 0x01, 0x01, 0, 8, 0}, 1008);
    ASSERT_EQ(head.status, 0u);
    EXPECT_EQ(be16(head.data, 2), be16(whole.data, 2));
    EXPECT_EQ(head.data[10], 0) << "past the allocation length";

    auto pages = diagnostic(0x00, 64);
    ASSERT_EQ(pages.status, 0u);
    ASSERT_EQ(be16(pages.data, 2), 3u);
    EXPECT_EQ(pages.data[5], 0x01);
    EXPECT_EQ(pages.data[6], 0x02);
}

TEST_F(PtEnclosureTest, UnknownPagesAreRefused) {
    // In order: a diagnostic page not offered, a diagnostic request without the page-code-valid
    // bit, and a vendor INQUIRY page while its fields are unset.
    for (const std::vector<uint8_t>& cdb :
         std::vector<std::vector<uint8_t>>{{0x1C, 0x01, 0x07, 0x04, 0x00, 0},
                                           {0x1C, 0x00, 0x00, 0x04, 0x00, 0},
                                           {0x12, 1, 0xC3, 0, 0xFF, 0}}) {
        auto a = drive(kEnclosure, cdb, 1024);
        EXPECT_EQ(a.status, sim::kFwScsiError);
        EXPECT_EQ(a.senseKey(), 0x05);
        EXPECT_EQ(a.asc(), 0x24);
    }
}

}  // namespace
