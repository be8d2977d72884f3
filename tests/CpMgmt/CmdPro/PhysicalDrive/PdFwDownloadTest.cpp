// Drive firmware download as runs of the tool on the simulated `default`
// controller (enclosure 252, slots 0-7, device id = slot; 0-1 SAS members of
// the RAID 1 array, 2-4 SATA members of the RAID 5 array, 5 an unconfigured
// SAS SSD, 6 an unconfigured SATA SSD): the command blocks of each transfer
// form, the prepare command and its retries on the virtual clock, the
// refusals that send nothing, and the revision the drive takes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/FwDriveFirmware.h"
#include "sim/model/SimModel.h"
#include "sim/os/SimClock.h"
#include "sim/passthrough/SimPassThrough.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

using Cdb = std::vector<uint8_t>;

// Bit 16 of a drive's allowedOps forbids the download while it is set. SetUp clears it on each
// drive, and one refusal case sets it again for drive 6.
constexpr uint32_t kDownloadBlocked = 1u << 16;

// What reached the drives: each transfer command's block and data length.
struct Transfer {
    // Holds exactly cdbLength bytes, so comparing two transfers also tells a 10-byte block from a
    // 16-byte one that starts alike.
    Cdb cdb;
    uint32_t length;
    bool operator==(const Transfer&) const = default;
};
// Filled by passOn and shared with the tests. SetUp empties it, and a test that starts several
// runs must clear it itself when it wants the transfers of one run alone.
std::vector<Transfer> gTransfers;
// Set by a test: the file the next transfer cuts short, and the command
// the drive refuses.
std::string gShrinkAfterFirst;
// Compared with byte 1 of WRITE BUFFER. Zero refuses none of the transfers expected here, whose
// modes are 5, 7, 0x0E and 0x0F.
uint8_t gRefusedMode = 0;

// Stands in front of the simulator's own handler. It records first, so a transfer that is then
// refused still counts in gTransfers: the refused activation is the third entry of the deferred
// run.
uint8_t passOn(sim::FwPassThrough& r) {
    gTransfers.push_back({Cdb(r.cdb, r.cdb + r.cdbLength), r.length});
    // Cuts the file to 100 bytes while the tool is between two segments. Clearing the name makes
    // this happen once, so the later whole-image attempt finds the file at that size.
    if (!gShrinkAfterFirst.empty()) {
        std::filesystem::resize_file(gShrinkAfterFirst, 100);
        gShrinkAfterFirst.clear();
    }
    if (r.cdb[0] == fwdownload::kWriteBuffer && r.cdb[1] == gRefusedMode)
        return sim::SimPassThrough::checkCondition(r, sim::ptsense::kIllegalRequest,
                                                   sim::ptsense::kInvalidFieldInCdb);
    // The request goes on to the handler found for its key, with no override table passed. Finding
    // passOn again at this point would recurse without end.
    return sim::SimPassThrough::findHandler(sim::SimPassThrough::keyOf(r), nullptr)(r);
}

class PdFwDownload : public vxtest::InProcessToolRunTest {
protected:
    // Besides running before each test, this is called directly for each case of
    // RefusalsSendNothing, so it has to bring globals, model and handlers back to the same start
    // however often it runs.
    void SetUp() override {
        gTransfers.clear();
        gShrinkAfterFirst.clear();
        gRefusedMode = 0;
        // Downloads are opened on all drives here, so that a test which expects a refusal for this
        // reason has to block the drive itself.
        installPreset("default", [](sim::ControllerModel& c) {
            for (sim::DriveModel& d : c.drives) d.allowedOps &= ~kDownloadBlocked;
        });
        using sim::PtKey;
        // Two keys cover the two transfer forms: WRITE BUFFER for SAS drives and the 12-byte ATA
        // pass-through for SATA drives. The second key also names the ATA command, which leaves
        // other pass-through commands with their usual handler.
        sim::PtOverrides& overrides = sim::SimHost::instance().passThroughOverrides();
        overrides.set(PtKey{sim::PtTarget::Drive, sim::PtProtocol::Scsi, fwdownload::kWriteBuffer}, passOn);
        overrides.set(PtKey{sim::PtTarget::Drive, sim::PtProtocol::Scsi, fwdownload::kAtaPassThrough12,
                            fwdownload::kAtaDownloadMicrocode},
                      passOn);
    }

    // Searches by device id, not by position, and returns a reference into the live model, so a
    // test can change the drive before a run and read it after. An unknown id throws and fails the
    // test.
    sim::DriveModel& drive(uint16_t id) {
        for (sim::DriveModel& d : model().drives)
            if (d.id == id) return d;
        throw std::runtime_error("no drive");
    }
    // Writes an image of the given size that carries the revision the drive should later report. A
    // second call with the same name replaces the earlier file, so images needed together must
    // have different names.
    std::string image(const std::string& revision, size_t size, const char* name = "fw.bin") {
        const std::string path = dir_.file(name);
        const std::vector<uint8_t> bytes = sim::FwDriveFirmware::image(revision, size);
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the tool can open the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // A run with its direct standard output (the transfer lines) kept apart.
    vxtest::ToolRun download(std::vector<std::string> words, std::string* lines = nullptr) {
        // The capture must enclose the whole run and be collected before returning, because gtest
        // allows one standard output capture at a time.
        testing::internal::CaptureStdout();
        vxtest::ToolRun r = run(std::move(words));
        const std::string out = testing::internal::GetCapturedStdout();
        if (lines != nullptr) *lines = out;
        return r;
    }
    // Tests subtract a reading taken before the run, so that time waited earlier does not count.
    static int64_t waited() { return sim::SimClock::instance().runWaitedMs(); }
    // Counts the latest run only: the retry test expects 7 after its first run and 3 after its
    // second, not 10.
    size_t prepares() const { return sent(kDcmdCtrlPrepareDriveFirmware).size(); }

    // Builds the progress line from bytes 6 to 8 of the block, the transfer length with its high
    // byte first. For 4464 bytes it shows 0x1170 and then 0x0 0x11 0x70. The longest possible line
    // is 73 characters, which fits the buffer.
    static std::string flashing(uint32_t length, const Cdb& cdb) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "Flashing firmware image size 0x%x (0x%x 0x%x 0x%x). Please wait...\n", length, cdb[6],
                      cdb[7], cdb[8]);
        return line;
    }
};

// Pads a block to its full length, so the tables only spell out the leading bytes. The total must
// not be smaller than the head, since resize would then cut bytes off.
Cdb zeros(Cdb head, size_t total) {
    head.resize(total, 0);
    return head;
}

TEST_F(PdFwDownload, SegmentsOfASasDriveAndTheRevisionItTakes) {
    // 70000 bytes make two segments of 32768 and a last one of 4464 (0x1170).
    const std::string fw = image("B002", 70000);
    std::string lines;
    // Slot 9 is empty. It is reported, yet the drive in slot 0 is still flashed and the run ends
    // with 0.
    auto r = download({"-PdFwDownload", "-PhysDrv[252:0,252:9]", "-f", fw, "-a0"}, &lines);
    EXPECT_EQ(r.out, clearLine() + "\n" + "Adapter 0: Device at Enclosure - 252, Slot - 9 is not found.\n" +
                         exitLine(0));
    // Bytes 3 to 5 hold the offset in the image and bytes 6 to 8 the length. The offsets are 0,
    // 0x8000 and 0x10000, each the sum of the lengths before it.
    const std::vector<Transfer> expected = {
        {{0x3B, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}, 32768},
        {{0x3B, 0x07, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x00}, 32768},
        {{0x3B, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x11, 0x70, 0x00}, 4464},
    };
    EXPECT_EQ(gTransfers, expected);
    std::string shown;
    for (const Transfer& t : expected) shown += flashing(t.length, t.cdb);
    EXPECT_EQ(lines, shown);
    // One prepare command announces the whole download, however many segments follow.
    ASSERT_EQ(sent(kDcmdCtrlPrepareDriveFirmware), (std::vector<std::array<uint32_t, 3>>{{0, 0, 0}}));
    EXPECT_EQ(drive(0).fwDownloadCommands, 3);
    EXPECT_EQ(drive(0).fwDownloadSize, 70000u);
    EXPECT_EQ(drive(0).revision, "B002");
    EXPECT_EQ(drive(0).fwDownloadState, static_cast<uint8_t>(sim::FwDownloadState::None));
}

TEST_F(PdFwDownload, WholeAtaAndDeferredForms) {
    struct Case {
        const char* name;
        std::vector<std::string> words;  // before -f
        size_t size;
        uint16_t device;
        // How many transfer commands the prepare announces. An activation counts too: 40000 bytes
        // in deferred form are two segments plus the activation, so 3.
        uint8_t announced;
        // Also selects the form: a case with a single transfer is run with -Mode 5, the others
        // without it.
        std::vector<Transfer> transfers;
    };
    // ATA blocks carry the length in byte 4 as 512-byte sectors: 32768 bytes are 64, 4096 are 8
    // and the whole 69632 are 136, or 0x88. The SCSI blocks carry bytes: 70000 is 0x011170, and
    // the second deferred segment is 40000 - 32768 = 7232, or 0x1C40.
    const Case cases[] = {
        {"mode 5",
         {"-PhysDrv[252:5]"},
         70000,
         5,
         1,
         {{zeros({0x3B, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x11, 0x70}, 16), 70000}}},
        {"SATA segments",
         {"-PhysDrv[252:6]"},
         69632,
         6,
         3,
         {{zeros({0xA1, 0x0A, 0x06, 0x07, 64, 0, 0, 0, 0xA0, 0x92}, 12), 32768},
          {zeros({0xA1, 0x0A, 0x06, 0x07, 64, 0, 0, 0, 0xA0, 0x92}, 12), 32768},
          {zeros({0xA1, 0x0A, 0x06, 0x07, 8, 0, 0, 0, 0xA0, 0x92}, 12), 4096}}},
        {"SATA whole",
         {"-PhysDrv[252:6]"},
         69632,
         6,
         1,
         {{zeros({0xA1, 0x0A, 0x06, 0x07, 0x88, 0, 0, 0, 0xA0, 0x92}, 12), 69632}}},
        {"device id, deferred activation",
         {"-ForceActivate", "-EncdevId[5]"},
         40000,
         5,
         3,
         {{{0x3B, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00}, 32768},
          {{0x3B, 0x0E, 0x00, 0x00, 0x80, 0x00, 0x00, 0x1C, 0x40, 0x00}, 7232},
          {{0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp ran once for all the cases, so the transfers of the case before have to be dropped
        // here.
        gTransfers.clear();
        std::vector<std::string> words = {"-PdFwDownload"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // The revision is derived from the size, 69632 giving C632, and the check at the end of
        // the loop builds it the same way.
        words.insert(words.end(), {"-f", image("C" + std::to_string(c.size % 1000), c.size)});
        if (c.transfers.size() == 1) words.insert(words.end(), {"-Mode", "5"});
        words.push_back("-a0");
        auto r = download(words);
        EXPECT_EQ(r.exitCode, 0u) << r.out;
        EXPECT_EQ(gTransfers, c.transfers);
        EXPECT_EQ(drive(c.device).fwDownloadCommands, c.announced);
        EXPECT_EQ(drive(c.device).revision, "C" + std::to_string(c.size % 1000));
    }
}

// A deferred image that is never activated, and an image cut short, leave
// the drive on its firmware.
TEST_F(PdFwDownload, TheDriveKeepsItsRevisionUntilTheImageIsWholeAndActive) {
    // The two data segments pass and only the activation that follows them is refused.
    gRefusedMode = fwdownload::kModeActivate;
    auto deferred =
        download({"-PdFwDownload", "-ForceActivate", "-EncdevId[5]", "-f", image("D001", 40000), "-a0"});
    EXPECT_EQ(deferred.exitCode, 0x2Du);
    EXPECT_EQ(gTransfers.size(), 3u) << "no whole-image attempt after a deferred transfer";
    EXPECT_EQ(drive(5).revision, "A001");
    // The image is complete but waits for its activation, which is why the old revision is still
    // reported.
    EXPECT_EQ(drive(5).fwDownloadState, static_cast<uint8_t>(sim::FwDownloadState::Activation));

    // The file shrinks after the first segment: the read that finds nothing
    // ends the segments, and the whole-image attempt is refused by the drive.
    gRefusedMode = 0;
    // The three transfers of the deferred run must go, or the count and the index used below would
    // be wrong.
    gTransfers.clear();
    const std::string fw = image("D002", 70000);
    gShrinkAfterFirst = fw;
    auto cut = download({"-PdFwDownload", "-PhysDrv[252:0]", "-f", fw, "-a0"});
    EXPECT_NE(cut.out.find("ERROR: Failed to read file " + fw + ".\n"), std::string::npos) << cut.out;
    EXPECT_EQ(cut.exitCode, 0x2Du);
    // One segment sent before the cut, then the whole-image attempt. That one uses mode 5 in a
    // 16-byte block and carries the 100 bytes left in the file.
    ASSERT_EQ(gTransfers.size(), 2u);
    EXPECT_EQ(gTransfers[1].cdb, zeros({0x3B, 0x05, 0, 0, 0, 0, 0, 0, 100}, 16));
    EXPECT_EQ(drive(0).revision, "A001");
}

TEST_F(PdFwDownload, PrepareRetriesOnTheVirtualClock) {
    const std::string fw = image("E001", 1000);
    const std::string busy = "\nMicroCode Update is already in progress. Please wait...";
    // The number of prepare commands the drive answers with busy. Seven is as many as the tool
    // sends before it gives up, so no attempt succeeds.
    drive(5).fwDownloadBusy = 7;
    int64_t before = waited();
    auto r = download({"-PdFwDownload", "-PhysDrv[252:5]", "-f", fw, "-a0"});
    std::string expected = clearLine();
    for (int i = 0; i < 7; ++i) expected += busy;
    expected +=
        "\nMicroCode Update is already in progress. try again later\n"
        "Firmware Download on Device at Enclosure - 252, Slot - 5 in Adapter 0 Failed \n";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_EQ(r.exitCode, 50u);
    EXPECT_EQ(prepares(), 7u);
    // Each busy answer costs 30 seconds, the seventh included: 210000 ms in all, spent on the
    // virtual clock and not in real time.
    EXPECT_EQ(waited() - before, 7 * 30000);
    EXPECT_TRUE(gTransfers.empty());

    // Two busy answers, then the third prepare is accepted. That gives two messages, three
    // commands and 60000 ms of waiting before the image goes out.
    drive(5).fwDownloadBusy = 2;
    before = waited();
    auto later = download({"-PdFwDownload", "-PhysDrv[252:5]", "-f", fw, "-a0"});
    EXPECT_EQ(later.out, clearLine() + busy + busy + "\n" + exitLine(0));
    EXPECT_EQ(prepares(), 3u);
    EXPECT_EQ(waited() - before, 2 * 30000);
    EXPECT_EQ(drive(5).revision, "E001");
}

TEST_F(PdFwDownload, PrepareRefusals) {
    const std::string fw = image("F001", 1000);
    const std::string failed =
        "Firmware Download on Device at Enclosure - 252, Slot - 5 in Adapter 0 Failed \n";
    // The exit code repeats the status for the statuses that have a text of their own. Status 99
    // gets the general message and ends with 1.
    const struct {
        uint8_t status;
        std::string text;
        uint32_t result;
    } cases[] = {
        {1, "\nFw doesnt support microcode update to multiple PDs\n", 1},
        {3, "\nOne or more input Parameters is invalid\n", 3},
        {12, "\ninvalid device ID\n", 12},
        {32, "\nFW can't allocate sufficient memory - try again later\n", 32},
        {64, "\nOnly one PD can be updated within an array, at one time\n", 64},
        {99, "\nExecution of QX_DCMD_CTRL_PD_FW_DOWNLOAD_PREPARE command failed\n ", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        drive(5).fwDownloadRefusal = c.status;
        auto r = download({"-PdFwDownload", "-PhysDrv[252:5]", "-f", fw, "-a0"});
        // The firmware's own description of the status follows.
        const std::string shown = clearLine() + c.text + failed;
        EXPECT_EQ(r.out.substr(0, shown.size()), shown);
        EXPECT_EQ(r.exitCode, c.result);
        // Unlike busy, a refusal is final: the prepare is not sent a second time.
        EXPECT_EQ(prepares(), 1u);
    }
    // The list is not cleared between the cases, so this one check after the loop covers all of
    // them.
    EXPECT_TRUE(gTransfers.empty());
    EXPECT_EQ(drive(5).revision, "A001");
}

// Each refusal is printed before anything is announced to the controller.
TEST_F(PdFwDownload, RefusalsSendNothing) {
    const std::string small = image("G001", 1000);
    const std::string odd = image("G002", 70000, "odd.bin");
    // One byte over 255 segments of 32768, so a 256th command would be needed. The next image is
    // exactly 255 segments and goes over the limit only when an activation is added.
    const std::string many = image("G003", 255 * 32768 + 1, "many.bin");
    const std::string full = image("G004", 255 * 32768, "full.bin");
    // 0x1000000 is one more than the largest length that three bytes can hold, 0xFFFFFF.
    const std::string huge = image("G005", 0x1000000, "huge.bin");
    const std::string dab = image("G006", 1000, "fw.dab");
    const std::string failed =
        "Firmware Download on Device at Enclosure - 252, Slot - 6 in Adapter 0 Failed \n";
    // With -EncdevId[6] the drive is named by device id alone, and the failure line then shows
    // that id as the enclosure, with slot 0.
    const struct {
        const char* name;
        std::vector<std::string> words;
        // Alters the fresh model before the run; null where the preset serves as it is.
        std::function<void(sim::ControllerModel&)> change;
        std::string text;
    } cases[] = {
        {"download not allowed",
         {"-PhysDrv[252:6]", "-f", small},
         [](sim::ControllerModel& c) { c.drives.at(6).allowedOps |= kDownloadBlocked; },
         "Firmware Download on Device at Enclosure - 252, Slot - 6 in Adapter 0 is not allowed\n"},
        {"no bridge",
         {"-SataBridge", "-PhysDrv[252:6]", "-f", dab},
         nullptr,
         "Adapter 0: Device at Enclosure - 252, Slot - 6 is not SAS SATA Bridge .\n"},
        {"not a bridge image",
         {"-SataBridge", "-PhysDrv[252:6]", "-f", small},
         [](sim::ControllerModel& c) { c.drives.at(6).sataBridge = true; },
         "Invalid firmware type for Brio device -- valid Brio firmware required\n"},
        {"no file",
         {"-PhysDrv[252:6]", "-f", dir_.file("none.bin")},
         nullptr,
         "ERROR: Failed to open file " + dir_.file("none.bin") + ".\n" + failed},
        {"SATA image not whole sectors",
         {"-PhysDrv[252:6]", "-f", odd},
         nullptr,
         "Firmware image " + odd +
             " (70000 bytes) is not a whole number of 512-byte sectors: a SATA drive would not receive its "
             "end.\n" +
             failed},
        {"more segments than the count holds",
         {"-PhysDrv[252:5]", "-f", many},
         nullptr,
         "Firmware image " + many +
             " (8355841 bytes) needs 256 transfer commands; the controller can be told of at most 255.\n"
             "Firmware Download on Device at Enclosure - 252, Slot - 5 in Adapter 0 Failed \n"},
        {"255 segments and the activation",
         {"-ForceActivate", "-EncdevId[6]", "-f", full},
         nullptr,
         "Firmware image " + full +
             " (8355840 bytes) needs 256 transfer commands; the controller can be told of at most 255.\n"
             "Firmware Download on Device at Enclosure - 6, Slot - 0 in Adapter 0 Failed \n"},
        {"one command past 24 bits",
         {"-PhysDrv[252:5]", "-f", huge, "-Mode", "5"},
         nullptr,
         "Firmware image " + huge +
             " (16777216 bytes) is larger than one transfer command can carry.\n"
             "Firmware Download on Device at Enclosure - 252, Slot - 5 in Adapter 0 Failed \n"},
        {"a device id past the target field",
         {"-PhysDrv[252:5]", "-f", small},
         [](sim::ControllerModel& c) { c.drives.at(5).id = 300; },
         "Device at Enclosure - 252, Slot - 5 has device id 300, which a pass-through command cannot "
         "address.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the change of the case before. Without it drive 6 would stay blocked, and the
        // cases after the first would all meet that refusal first.
        SetUp();
        if (c.change) c.change(model());
        std::vector<std::string> words = {"-PdFwDownload"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.push_back("-a0");
        auto r = download(words);
        EXPECT_EQ(r.out, clearLine() + c.text + exitLine(1));
        EXPECT_EQ(prepares(), 0u);
        EXPECT_TRUE(gTransfers.empty());
    }
}

// The image kind is what follows the name's first '.': the file is named
// from its own folder.
TEST_F(PdFwDownload, BridgeImagesGoToTheirBuffer) {
    // The -SataBridge option is refused for a drive without this flag.
    drive(5).sataBridge = true;
    image("H001", 1000, "fw.dab");
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir_.file(""));
    auto r = download({"-PdFwDownload", "-SataBridge", "-PhysDrv[252:5]", "-f", "fw.dab", "-a0"});
    // Restored before the checks, since the working directory belongs to the whole process and
    // later tests would otherwise run in this folder.
    std::filesystem::current_path(home);
    EXPECT_EQ(r.exitCode, 0u) << r.out;
    // Byte 2, zero in the other WRITE BUFFER transfers, is 0xEF for a bridge image. The length
    // 1000 is 0x03E8.
    EXPECT_EQ(gTransfers, (std::vector<Transfer>{{{0x3B, 0x07, 0xEF, 0, 0, 0, 0, 0x03, 0xE8, 0}, 1000}}));
    EXPECT_EQ(drive(5).revision, "H001");
}

}  // namespace
