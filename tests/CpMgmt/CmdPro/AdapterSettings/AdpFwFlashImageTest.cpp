// Reading a firmware image file: where component headers are found, what
// is taken from them, the version rule, and that offsets and lengths from
// the file never lead a read outside the bytes that were read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterSettings/AdpFwFlashCp.h"
#include "core/FileIOLibStdC.h"
#include "support/FwImageBuilder.h"
#include "support/TestSupport.h"

namespace {

using vxtest::ImageComponent;
using vxtest::kImageBlock;

class FwImageRead : public vxtest::TempDirTest {
protected:
    // Writes the image and reads its headers with firmware type `fwType`;
    // the reader's result.
    uint32_t read(const std::vector<uint8_t>& image, uint8_t fwType = 0) {
        const std::string path = dir_.file("image.rom");
        vxtest::writeFwImage(path, image);
        FileHandle* file = FileIOLibStdC::getInstance()->open(path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        cp_->setFwType(fwType);
        const uint32_t result = cp_->readImageHeaders(file, static_cast<uint32_t>(image.size()));
        FileIOLibStdC::getInstance()->close(file);
        return result;
    }
    void fresh() { cp_ = std::make_unique<AdpFwFlashCp>(); }
    size_t count() { return cp_->getHeaders() != nullptr ? cp_->getHeaders()->getCount() : 0; }
    const FlashHdr& header(uint8_t i) { return *cp_->getHeaders()->get(i); }
    std::string name(uint8_t i) { return header(i).componentName().c_str(); }
    std::string version(uint8_t i) {
        string v;
        return header(i).versionText(&v) ? v.c_str() : "<none>";
    }
    std::string package(uint8_t i) {
        string v;
        return header(i).packageVersion(&v) ? v.c_str() : "<none>";
    }

    std::unique_ptr<AdpFwFlashCp> cp_ = std::make_unique<AdpFwFlashCp>();
};

ImageComponent component(const char* name, const char* version, uint32_t probe = 0, uint32_t blocks = 1) {
    ImageComponent c;
    c.name = name;
    c.version = version;
    c.probe = probe;
    c.blocks = blocks;
    return c;
}

TEST_F(FwImageRead, HeadersAtTheProbeOffsetsOfEachBlock) {
    // One 64 KB component: one header, and the search ends after it.
    ASSERT_EQ(read(vxtest::buildFwImage({component("APP ", "4.740.00-8452")})), 0u);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(header(0).signature(), fwimage::kSignatures[0]);
    EXPECT_EQ(name(0), "APP ");
    EXPECT_EQ(version(0), "4.740.00-8452");
    EXPECT_EQ(header(0).validBytes, FlashHdr::kSize);

    // Each later component where its predecessor's length points; in its
    // block the earliest probe that matches wins.
    ImageComponent late = component("BIOS", "7.21.00.0", 0x2020);
    ImageComponent earlier = component("NVDT", "4.1", 0x0020);
    std::vector<uint8_t> image = vxtest::buildFwImage({component("APP ", "1"), late});
    const std::vector<uint8_t> decoy = vxtest::buildFwImage({component("APP ", "1"), earlier});
    // The decoy's header at 0x20 of the second block goes into the image too.
    std::copy(decoy.begin() + kImageBlock + 0x20, decoy.begin() + kImageBlock + 0x20 + 1084,
              image.begin() + kImageBlock + 0x20);
    fresh();
    ASSERT_EQ(read(image), 0u);
    ASSERT_EQ(count(), 2u);
    EXPECT_EQ(name(1), "NVDT");

    ImageComponent last = component("FBCM", "2.06", 0xFF80);
    fresh();
    ASSERT_EQ(read(vxtest::buildFwImage({component("APP ", "1"), last})), 0u);
    ASSERT_EQ(count(), 2u);
    EXPECT_EQ(name(1), "FBCM");
    EXPECT_EQ(version(1), "2.06");
}

TEST_F(FwImageRead, UnusableFiles) {
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        uint8_t fwType;
        uint32_t result;
        size_t headers;
    };
    ImageComponent foreign = component("APP ", "1");
    foreign.signature = 0x30505041;  // no family's
    ImageComponent odd = component("APP ", "1");
    const Case cases[] = {
        {"no header", std::vector<uint8_t>(2 * kImageBlock, 0), 0, 1, 0},
        {"a signature of no family", vxtest::buildFwImage({foreign}), 0, 1, 0},
        {"0x18000 bytes", vxtest::buildFwImage({odd}, 0x8000), 0, 1, 0},
        {"0x18000 bytes, firmware type 1", vxtest::buildFwImage({odd}, 0x8000), 1, 0, 1},
        {"empty, firmware type 1", {}, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        EXPECT_EQ(read(c.image, c.fwType), c.result);
        EXPECT_EQ(count(), c.headers);
    }
}

TEST_F(FwImageRead, LengthsThatDoNotMoveOnEndTheSearch) {
    // A length of 0 would find the same header for ever.
    ImageComponent stuck = component("APP ", "1", 0, 2);
    stuck.componentLength = 0;
    ASSERT_EQ(read(vxtest::buildFwImage({stuck, component("BIOS", "2")})), 0u);
    EXPECT_EQ(count(), 1u);
    fresh();

    // A length past the end leaves nothing to search; one that would wrap
    // the position around must not start the search again at the front.
    ImageComponent huge = component("APP ", "1");
    huge.componentLength = 0xFFFFFFF0;
    ASSERT_EQ(read(vxtest::buildFwImage({huge, component("BIOS", "2")})), 0u);
    EXPECT_EQ(count(), 1u);
}

TEST_F(FwImageRead, AtMost255Headers) {
    std::vector<ImageComponent> many(256, component("APP ", "1"));
    ASSERT_EQ(read(vxtest::buildFwImage(many)), 0u);
    EXPECT_EQ(count(), 255u);
}

TEST_F(FwImageRead, OffsetsFromTheFileStayInsideWhatWasRead) {
    ImageComponent farVersion = component("APP ", "1");
    farVersion.versionOffset = 0x7FFFFFFF;
    ImageComponent edgeVersion = component("APP ", "1");
    edgeVersion.versionOffset = FlashHdr::kSize;
    ImageComponent farBlock = component("APP ", "1");
    farBlock.package = "21.2.1";
    farBlock.keyValueOffset = FlashHdr::kSize - 2;  // the length word would end past the header
    ImageComponent longBlock = component("APP ", "1");
    longBlock.package = "21.2.1";
    longBlock.keyValueLength = 0xFFFFFFFF;
    ImageComponent pastComponent = component("APP ", "1");
    pastComponent.package = "21.2.1";
    pastComponent.componentLength = 128;  // the block starts at 128: not inside the component
    ImageComponent prefixed = component("APP ", "1");
    prefixed.keyValues = {"PACKAGEX=1"};
    prefixed.package = "21.2.1";
    ImageComponent shortBlock = component("APP ", "1");
    shortBlock.keyValues = {"A=1"};
    shortBlock.package = "21.2.1";
    shortBlock.keyValueLength = 3;  // PACKAGE= would start one byte past the block

    struct Case {
        const char* name;
        ImageComponent c;
        const char* version;
        const char* package;
    };
    const Case cases[] = {
        {"version far outside", farVersion, "<none>", "<none>"},
        {"version just past the header", edgeVersion, "<none>", "<none>"},
        {"key-value block at the header's end", farBlock, "1", "<none>"},
        {"key-value block longer than the header", longBlock, "1", "21.2.1"},
        {"key-value block outside the component", pastComponent, "1", "<none>"},
        {"PACKAGEX is not PACKAGE", prefixed, "1", "21.2.1"},
        {"a block too short for PACKAGE=", shortBlock, "1", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ASSERT_EQ(read(vxtest::buildFwImage({c.c})), 0u);
        EXPECT_EQ(version(0), c.version);
        EXPECT_EQ(package(0), c.package);
    }
}

TEST_F(FwImageRead, HeaderCutShortByTheEndOfTheFile) {
    // With firmware type 1 the file may end anywhere: here 40 bytes into a
    // header at 0xFF80, before its version and key-value words' targets.
    ImageComponent cut = component("APP ", "4.740.00-8452", 0xFF80);
    cut.package = "21.2.1";
    std::vector<uint8_t> image = vxtest::buildFwImage({cut});
    image.resize(0xFF80 + 44);
    ASSERT_EQ(read(image, 1), 0u);
    EXPECT_EQ(header(0).validBytes, 44u);
    EXPECT_EQ(name(0), "APP ");
    EXPECT_EQ(version(0), "<none>");
    EXPECT_EQ(package(0), "<none>");
}

TEST(FwImageVersions, FieldsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"21.2.0-0014", "21.1.9", 1},
        {"3.1", "3.1.2", -1},
        {"3.1.2", "3.1", 1},
        {"5.10", "5.9", 1},
        {"1.10", "1.9", 1},
        {"4.7", "4.7", 0},
        {"", "", 0},
        {"", "1", -1},
        {"4.720.00-8218", "4.720.00-8452", -1},
        {"2.0", "2.0x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = AdpFwFlashCp::compareVersionStrings(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // Texts longer than the working buffers are cut, not overrun.
    const std::string longer(300, '7');
    EXPECT_EQ(AdpFwFlashCp::compareVersionStrings(longer.c_str(), longer.c_str()), 0);
}

}  // namespace
