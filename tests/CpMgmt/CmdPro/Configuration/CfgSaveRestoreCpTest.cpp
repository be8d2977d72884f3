// -CfgSave and -CfgRestore in this process on the simulated `default`
// controller: a saved file that is missing, cut short or changed is refused
// whole before anything is sent, and a save that cannot be made leaves no
// file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/model/SimModel.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// The tests compare a run's whole output with these texts, so spaces and newlines count. This one
// is expected for every refused file, whatever is wrong with it.
const std::string kSrRestoreFailed = "Failed to restore config data.\n";
const std::string kSrStateDescription =
    "\nFW error description: \n The specified device is in a state that doesn't support the requested "
    "command.  \n";

// The saved file's layout, as its writer documents it: an 88-byte header
// (image size at 40, checksum at 44, total length at 48), the configuration
// image (its array count at byte 4), then the 64 property bytes.
constexpr size_t kSrHeader = 88;
// These three are offsets from the start of the file. The array count is a place inside the image,
// so it is counted from the end of the header: 88 + 4 = byte 92.
constexpr size_t kSrImageSize = 40;
constexpr size_t kSrChecksum = 44;
constexpr size_t kSrTotal = 48;
constexpr size_t kSrArrayCount = kSrHeader + 4;

// Reads little-endian. Each char goes through uint8_t so that a byte of 0x80 or more is not
// sign-extended over the others, and the top byte is widened to unsigned before it is shifted into
// bit 31. Nothing checks the range: at + 3 must lie inside the string.
uint32_t srGet32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
void srPut32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
// Makes the checksum agree with the image again, so that only the change
// itself is left to be found.
void srReseal(std::string& b) {
    const uint32_t size = srGet32(b, kSrImageSize);
    uint32_t sum = 0;
    // Adds the image as 32-bit words, wrapping on overflow; a tail shorter than four bytes is left
    // out. The size comes from the header, so it must still be true when this is called.
    for (uint32_t i = 0; i + 4 <= size; i += 4) sum += srGet32(b, kSrHeader + i);
    // The negated sum is stored, so words and checksum add up to zero: a sum of 0x10 is stored as
    // 0xFFFFFFF0.
    srPut32(b, kSrChecksum, 0u - sum);
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string srRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void srWrite(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next run opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class CfgSaveRestoreCpTest : public vxtest::InProcessToolRunTest {
protected:
    // The `default` configuration saved, then cleared; the saved bytes.
    std::string savedThenCleared() {
        installPreset("default");
        EXPECT_EQ(run({"-CfgSave", "-f", "saved.cfg", "-a0"}).exitCode, 0u);
        // Clearing leaves the controller without virtual drives, so any found later can only have
        // come from a restore.
        EXPECT_EQ(run({"-CfgClr", "-Force", "-a0"}).exitCode, 0u);
        return srRead(dir_.file("saved.cfg"));
    }
    // Holds only after savedThenCleared(): the last check needs a controller that was empty before
    // the restore was tried.
    void expectNothingSent() {
        EXPECT_TRUE(sent(kDcmdCfgAdd).empty());
        EXPECT_TRUE(sent(kDcmdCtrlSetProperties).empty());
        EXPECT_TRUE(model().virtualDrives.empty());
    }
};

TEST_F(CfgSaveRestoreCpTest, TheSavedFileRestores) {
    const std::string good = savedThenCleared();
    ASSERT_GT(good.size(), kSrHeader);
    auto r = run({"-CfgRestore", "-f", "saved.cfg", "-a0"});
    EXPECT_EQ(r.out, clearLine() + "Config data is restored to the adapter.\n" + exitLine(0));
    EXPECT_EQ(sent(kDcmdCfgAdd).size(), 1u);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties).size(), 1u);
    EXPECT_EQ(model().virtualDrives.size(), 2u);
}

TEST_F(CfgSaveRestoreCpTest, AMissingOrDamagedFileIsRefusedBeforeAnythingIsSent) {
    const std::string good = savedThenCleared();
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }},
        {"one byte short", [](std::string& b) { b.pop_back(); }},
        {"one byte more", [](std::string& b) { b.push_back('\0'); }},
        {"a byte of the image changed", [](std::string& b) { b[kSrHeader + 40] ^= 0x01; }},
        {"the signature changed", [](std::string& b) { b[8] ^= 0x20; }},
        {"the image size beyond the file",
         [](std::string& b) { srPut32(b, kSrImageSize, srGet32(b, kSrImageSize) + 4096); }},
        {"the total length wrong", [](std::string& b) { srPut32(b, kSrTotal, srGet32(b, kSrTotal) + 1); }},
        {"more arrays counted than the image holds, checksum made right",
         [](std::string& b) {
             // Both bytes of the count become 0xFF, which makes 65535 arrays, while the image size
             // and total length stay true.
             b[kSrArrayCount] = static_cast<char>(0xFF);
             b[kSrArrayCount + 1] = static_cast<char>(0xFF);
             // Must follow the change to the count; otherwise the checksum alone would be reason
             // enough to refuse the file.
             srReseal(b);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case damages a fresh copy, so the changes do not add up from one case to the next.
        std::string bytes = good;
        k.damage(bytes);
        srWrite(dir_.file("damaged.cfg"), bytes);
        auto r = run({"-CfgRestore", "-f", "damaged.cfg", "-a0"});
        EXPECT_EQ(r.out, clearLine() + kSrRestoreFailed + exitLine(1));
        EXPECT_EQ(r.exitCode, 1u);
        expectNothingSent();
    }

    // The second name exists but is a directory, so finding the path is not enough for a restore.
    for (const char* name : {"missing.cfg", "."}) {
        SCOPED_TRACE(name);
        auto r = run({"-CfgRestore", "-f", name, "-a0"});
        EXPECT_EQ(r.out, clearLine() + kSrRestoreFailed + exitLine(1));
        expectNothingSent();
    }
}

TEST_F(CfgSaveRestoreCpTest, ASaveThatFailsLeavesNoFile) {
    installPreset("default");
    auto unwritable = run({"-CfgSave", "-f", "no-such-dir/saved.cfg", "-a0"});
    EXPECT_EQ(unwritable.out, clearLine() + "Failed to get config data.\n" + exitLine(1));
    struct stat st {};
    EXPECT_NE(stat(dir_.file("no-such-dir").c_str(), &st), 0);

    // The saved file ends with the controller's properties, so refusing the command that reads
    // them makes the save fail. The fault stays in force for good, so trying again would not help.
    sim::Fault f;
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdCtrlGetProperties;
    f.status = 0x32;
    f.remaining = sim::Fault::kAlways;
    host().addFault(f);
    auto refused = run({"-CfgSave", "-f", "saved.cfg", "-a0"});
    EXPECT_EQ(refused.out,
              clearLine() + "Failed to get config data.\n" + kSrStateDescription + exitLine(0x32));
    // The firmware's status becomes the exit code, unlike the plain 1 of a file that cannot be
    // written.
    EXPECT_EQ(refused.exitCode, 0x32u);
    EXPECT_NE(stat(dir_.file("saved.cfg").c_str(), &st), 0) << "no file, not even a part of one";
}

}  // namespace
