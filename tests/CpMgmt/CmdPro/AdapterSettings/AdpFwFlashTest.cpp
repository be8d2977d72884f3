// The controller firmware flash on the simulated host: the checks before the
// transfer, the transfer and the flash, each refusal with its message and
// result, and what the firmware was sent.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterSettings/AdpFwFlashCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxPrint.h"
#include "ctrl/CbxOpcodes.h"
#include "parsers/AdapterSettings/AdpFlashParser.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimPresets.h"
#include "sim/model/SimStateFile.h"
#include "support/FwImageBuilder.h"
#include "support/TestSupport.h"
#include "tests/cli/ParserTestSupport.h"

namespace {

using vxtest::ImageComponent;

// The controller as the fixtures set it up.
constexpr const char* kRunning = "4.720.00-8218";
// The expected texts further down spell these versions out as literals, so a change here has to be
// made there as well.
constexpr const char* kPackage = "24.21.0-0012";
constexpr const char* kModule = "2.05.00";

// Every run starts from these three versions. The function is handed to startPreset as a callback,
// and the process test calls it directly on the state it saves.
void setUpController(sim::ControllerModel& c) {
    c.firmwareVersion = kRunning;
    c.packageVersion = kPackage;
    c.moduleFwVersion = kModule;
}

// An empty package changes which versions the command compares. With a package, the report and the
// comparison use the package versions, such as 24.22.0-0020 against 24.21.0-0012. Without one,
// they use the application versions.
ImageComponent app(const char* version, const char* package = "") {
    ImageComponent c;
    c.version = version;
    c.package = package;
    return c;
}

// The component name is what directs the comparison to the module: 2.04.99 is then held against
// moduleFwVersion 2.05.00, not against the running 4.720.00-8218.
ImageComponent cacheModule(const char* version) {
    ImageComponent c;
    c.name = fwimage::kCacheModuleComponent;
    c.version = version;
    return c;
}

// The lines printed ahead of the version report. Refusals that come earlier, such as a bad file
// size or an unknown firmware type, are expected without them. Both IDs are padded to at least
// four hexadecimal digits, and the text fits the 64 bytes even with eight digits for each.
std::string adapterLines(const sim::ControllerModel& c) {
    char ids[64];
    std::snprintf(ids, sizeof ids, "Vendor ID: 0x%.4X, Device ID: 0x%.4X\n\n", c.vendorId, c.deviceId);
    return "Adapter 0: " + c.product + "\n" + ids;
}

// The same text is expected for an equal version and for an older one.
const std::string kNotNewer =
    "ERROR: The image file has older version than or same as that on the \n"
    "       controller. The controller is not flashed.\n\n";
// A 65536-byte image goes out as two chunks of 32768, and each chunk moves the display by 5, so it
// ends at 10 and not at 100. The carriage returns redraw one line. The five trailing spaces bring
// the last text to 24 characters, the length of "10 %  Download Completed", so nothing of it stays
// on screen.
const std::string kTwoChunksShown =
    "\r5 %  Download Completed\r10 %  Download Completed\rDownload Completed.     \n";

// The cases fill this by position, so the order of the members matters: {newer, 0, false, false,
// true} sets noVerChk alone. By default both checks are on and the reset is left to the user.
struct Flash {
    std::vector<uint8_t> image;  // empty: no file at all
    uint8_t fwType = 0;
    bool resetNow = false, noSigChk = false, noVerChk = false;
};

// Runs the command object inside the test process, against the model that RaidTest provides, so a
// test can change the model or make an opcode fail before a run and read the trace afterwards.
class AdpFwFlashRun : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default", setUpController);
        OsVxPrint::getInstance()->setOutputMode(VxPrint::kConsoleOn);  // no console-copy log
    }

    // Runs the flash of `f` on adapter 0 (from `file` when one is named);
    // its result, the console in console_.
    uint32_t run(const Flash& f, const std::string& file = "") {
        const std::string path = file.empty() ? dir_.file("fw.rom") : file;
        // An empty image writes nothing but also deletes nothing. A file left by an earlier run in
        // the same directory would still be found, so a loop over cases has to remove it first.
        if (!f.image.empty()) vxtest::writeFwImage(path, f.image);
        // The path is held in a named local, so the pointer from c_str() stays valid until execute
        // has returned.
        auto* po =
            new AdpFwFlashPo(TOKEN_ADPFWFLASH, path.c_str(), f.fwType, f.resetNow, f.noSigChk, f.noVerChk, 0);
        CpController cp(controller(), po);
        AdpFwFlashCp flash;
        // Capturing starts after the objects are built, so console_ holds what execute printed.
        // The text has to be taken while the capture is still in scope.
        vxtest::ConsoleCapture capture;
        const uint32_t result = flash.execute(&cp, po);
        console_ = capture.text();
        return result;
    }
    std::string path() const { return dir_.file("fw.rom"); }

    vxtest::ScopedTempDir dir_;
    std::string console_;
};

TEST_F(AdpFwFlashRun, NewerImageIsSentInChunksAndWaitsForTheReboot) {
    // A copy, so the expected header is built from the controller as it was before the flash.
    const sim::ControllerModel before = model();
    ASSERT_EQ(run({vxtest::buildFwImage({app("4.740.00-8452", "24.22.0-0020")})}), 0u);
    EXPECT_EQ(console_, adapterLines(before) + "Package version on the controller: 24.21.0-0012 \n" +
                            "Package version of the image file: 24.22.0-0020 \n" + kTwoChunksShown +
                            "Flashing image to adapter...\nAdapter 0: Flash Completed.\n"
                            "Please reboot the system for the changes to take effect\n");
    // The mailbox of a chunk carries its offset in the image, so the second chunk starts where the
    // 32768 bytes of the first end.
    EXPECT_EQ(mailboxes(kDcmdCtrlSendFlashChunk), (std::vector<uint32_t>{0, 32768}));
    EXPECT_EQ(lengths(kDcmdCtrlSendFlashChunk), (std::vector<uint32_t>{32768, 32768}));
    // The open announces the whole size, 65536, which is the sum of the two chunk lengths.
    EXPECT_EQ(mailboxes(kDcmdCtrlOpenFlash), std::vector<uint32_t>{65536});
    // The mailbox of the write carries the reset choice: 0 leaves the new firmware for the next
    // start, 1 starts it at once.
    EXPECT_EQ(mailboxes(kDcmdCtrlWriteFlash), std::vector<uint32_t>{0});
    EXPECT_EQ(sent(kDcmdCtrlCloseFlash), 1u) << "only the end of an earlier transfer, before the open";
    // The running version does not change yet. The new one waits among the pending changes, as the
    // reboot notice tells the user.
    EXPECT_EQ(model().firmwareVersion, kRunning);
    ASSERT_EQ(state().pending.size(), 2u);
    EXPECT_EQ(state().pending[0].value, "4.740.00-8452");
}

TEST_F(AdpFwFlashRun, ResetNowStartsTheFirmwareWhereTheControllerCan) {
    const std::vector<uint8_t> image = vxtest::buildFwImage({app("4.740.00-8452")});
    // Without online update the image is downloaded, then the transfer ends.
    EXPECT_EQ(run({image, 0, true}), kFailed);
    EXPECT_EQ(console_, adapterLines(model()) + "FW version on the controller: 4.720.00-8218 \n" +
                            "FW version of the image file: 4.740.00-8452 \n" + kTwoChunksShown +
                            "Flashing image to adapter...\nOnline FW update not supported");
    EXPECT_EQ(sent(kDcmdCtrlSendFlashChunk), 2u);
    EXPECT_EQ(sent(kDcmdCtrlWriteFlash), 0u);
    // One close goes out before the open, as in every run that gets that far. The second ends the
    // transfer that was opened and then given up.
    EXPECT_EQ(sent(kDcmdCtrlCloseFlash), 2u);
    EXPECT_TRUE(state().pending.empty());

    model().onlineFwUpdateSupported = true;
    // Drops the commands of the first run, so the mailbox list below belongs to the second run
    // alone.
    forgetTrace();
    EXPECT_EQ(run({image, 0, true}), 0u);
    const std::string tail = "Flashing image to adapter...\nAdapter 0: Flash Completed.\n";
    // Comparing the end of the output is enough to rule out the notice, because it would follow
    // the completion line and push it away from the end.
    EXPECT_EQ(console_.substr(console_.size() - tail.size()), tail) << "no reboot notice";
    EXPECT_EQ(mailboxes(kDcmdCtrlWriteFlash), std::vector<uint32_t>{1});
    // With the online reset the new version is the running one as soon as the command returns,
    // with no restart of the host in between.
    EXPECT_EQ(model().firmwareVersion, "4.740.00-8452");
}

TEST_F(AdpFwFlashRun, RefusalsAndFailures) {
    // The header is built once from this copy. It holds for all the cases because each one starts
    // again from the same preset and the same versions.
    const sim::ControllerModel c = model();
    const std::string header = adapterLines(c);
    const std::vector<uint8_t> newer = vxtest::buildFwImage({app("4.740.00-8452")});
    ImageComponent foreignApp = app("4.740.00-8452");
    foreignApp.signature = fwimage::kSignatures[3];
    const std::string open = "ERROR: Failed to open file " + path() + ".\n";
    // One refusal or failure with its expected outcome. The setUp step changes the fresh model or
    // makes a firmware command fail; cases that need neither pass nullptr.
    struct Case {
        const char* name;
        Flash flash;
        std::function<void()> setUp;
        uint32_t result;
        std::string console;
        size_t opens;  // flash transfers opened
    };
    // The order of the checks can be read from opens and from the text. File size, firmware type
    // and controller information fail without the adapter header; signature and version fail after
    // it, still with 0 opens. Result 17 occurs on both sides: with 0 opens the tool refused the
    // image, while with both checks off the firmware did, after one open and a full download.
    const Case cases[] = {
        {"another family's image",
         {vxtest::buildFwImage({foreignApp})},
         nullptr,
         17,
         header + "ERROR: The image file is invalid and could not be flashed to the controller!!!\n",
         0},
        {"no header",
         {std::vector<uint8_t>(65536, 0)},
         nullptr,
         17,
         header + "ERROR: The image file is invalid and could not be flashed to the controller!!!\n",
         0},
        {"the package version on the controller",
         {vxtest::buildFwImage({app("4.740.00-8452", kPackage)})},
         nullptr,
         kFailed,
         header +
             "Package version on the controller: 24.21.0-0012 \n"
             "Package version of the image file: 24.21.0-0012 \n" +
             kNotNewer,
         0},
        {"the running application version",
         {vxtest::buildFwImage({app(kRunning)})},
         nullptr,
         kFailed,
         header +
             "FW version on the controller: 4.720.00-8218 \nFW version of the image file: 4.720.00-8218 \n" +
             kNotNewer,
         0},
        {"a module equal in its first six characters",
         {vxtest::buildFwImage({cacheModule("2.05.09")})},
         nullptr,
         0,
         header + "FW version on the controller: 2.05.00 \nFW version of the image file: 2.05.09 \n" +
             kTwoChunksShown +
             "Flashing image to adapter...\nAdapter 0: Flash Completed.\n"
             "Please reboot the system for the changes to take effect\n",
         1},
        {"an older module",
         {vxtest::buildFwImage({cacheModule("2.04.99")})},
         nullptr,
         kFailed,
         header + "FW version on the controller: 2.05.00 \nFW version of the image file: 2.04.99 \n" +
             kNotNewer,
         0},
        {"no module to ask",
         {vxtest::buildFwImage({cacheModule("2.06.00")})},
         [this] { model().batteries.clear(); },
         kFailed,
         header + "Adapter 0: Get BBU Design Info Failed.\n",
         0},
        {"a transfer already in progress",
         {newer},
         [this] { failWith(kDcmdCtrlOpenFlash, 15); },
         15,
         header +
             "FW version on the controller: 4.720.00-8218 \nFW version of the image file: 4.740.00-8452 \n"
             "Flash download is already in progress. Stop!!!\n",
         1},
        {"no memory for the image",
         {newer, 0, false, false, true},
         [this] { failWith(kDcmdCtrlOpenFlash, 14); },
         14,
         header + "Firmware Failed to Allocate Memory for Flash. Stop!!!\n",
         1},
        {"the open refused otherwise",
         {newer, 0, false, false, true},
         [this] { failWith(kDcmdCtrlOpenFlash, 3); },
         3,
         header + "Failed to open flash. Stop!!!\n",
         1},
        {"a chunk refused",
         {newer, 0, false, false, true},
         [this] { failWith(kDcmdCtrlSendFlashChunk, 0x10); },
         0x10,
         header + "ERROR: Failed to Download Flash. Stop!!!\n",
         1},
        // With both checks off nothing is read of the image: the firmware refuses it.
        {"no checks, no header",
         {std::vector<uint8_t>(65536, 0), 0, false, true, true},
         nullptr,
         0x11,
         header + kTwoChunksShown + "Flashing image to adapter...\nFirmware Failed to FLASH flash. Stop!!!\n",
         1},
        {"no controller information",
         {newer},
         [this] { failWith(kDcmdCtrlGetInfo, 4); },
         4,
         "ERROR: Failed to get controller information! Stop!!!\n",
         0},
        {"firmware type 2", {newer, 2}, nullptr, kFailed, "Invalid FW Type\n", 0},
        {"0x18000 bytes",
         {vxtest::buildFwImage({app("4.740.00-8452")}, 0x8000)},
         nullptr,
         17,
         "ERROR: Failed to Validate The Image File " + path() + ". Stop!!!\n",
         0},
        {"no file",
         {},
         nullptr,
         17,
         open + "ERROR: Failed to Validate The Image File " + path() + ". Stop!!!\n",
         0},
        {"no file, firmware type 1", {{}, 1}, nullptr, kFailed, open + open, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Without this, the cases that expect no file would find the image of the case before
        // them.
        std::remove(path().c_str());
        // A new preset also gives each case its own command counts and undoes the earlier step,
        // such as the cleared batteries or a failing opcode. It has to come before setUp, which
        // works on the new model.
        startPreset("default", setUpController);
        if (k.setUp) k.setUp();
        EXPECT_EQ(run(k.flash), k.result);
        EXPECT_EQ(console_, k.console);
        // A refused open is counted too: the three cases that fail it with 15, 14 and 3 expect 1
        // here.
        EXPECT_EQ(sent(kDcmdCtrlOpenFlash), k.opens);
        // A failure after the open ends the transfer; a failed open has none to end.
        const bool openFailed = k.result == 3 || k.result == 14 || k.result == 15;
        // Results 3, 14 and 15 are the statuses injected into the open, so only the close sent
        // ahead of it is expected. A refused chunk or write comes after a successful open and adds
        // a second close.
        if (k.opens == 1 && k.result != 0) {
            EXPECT_EQ(sent(kDcmdCtrlCloseFlash), openFailed ? 1u : 2u);
        }
        // A failed run must leave nothing that a later restart would install.
        if (k.result != 0) {
            EXPECT_TRUE(state().pending.empty());
        }
    }
}

// The whole run as a user sees it, the progress written straight to the
// console among the messages.
// What is not an image file is refused before a byte of it is read or a
// transfer opened: a device that never ends, a directory, a FIFO nobody
// writes to, and a file beyond the limit (whole 64 KB blocks, so that only
// its length is wrong).
TEST_F(AdpFwFlashRun, WhatIsNotAnImageFileIsRefusedUnread) {
    const std::string fifo = dir_.file("fifo");
    // The FIFO is made only where the platform has such files. Opening one for reading normally
    // blocks until a writer appears, so a missing check would show as a test that hangs.
    if (vxtest::kPosixSpecialFiles) {
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    const std::string big = dir_.file("big.rom");
    // The file has to exist before resize_file can extend it. Its final length is 134283264 bytes,
    // which is 2049 blocks of 65536, one block over the limit.
    vxtest::writeFile(big, "");
    std::filesystem::resize_file(big, (uint64_t{128} << 20) + 65536);  // sparse
    struct Case {
        std::string path;
        std::string refusal;
    };
    std::vector<Case> cases = {
        {dir_.path(), "ERROR: " + dir_.path() + " is not a regular file.\n"},
        {big, "ERROR: " + big + " is larger than a firmware image can be (134217728 bytes).\n"},
    };
    if (vxtest::kPosixSpecialFiles) {
        cases.push_back({"/dev/zero", "ERROR: /dev/zero is not a regular file.\n"});
        cases.push_back({fifo, "ERROR: " + fifo + " is not a regular file.\n"});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        // The model is not restarted between these cases, so the trace is cleared to let the count
        // at the end cover just the two runs of this case.
        forgetTrace();
        // The image stays empty, so run writes nothing to the named path and the device, directory
        // or large file is used as it is.
        Flash checked;
        EXPECT_EQ(run(checked, k.path), 17u);
        EXPECT_EQ(console_, k.refusal + "ERROR: Failed to Validate The Image File " + k.path + ". Stop!!!\n");
        // Without the checks the size is not needed, and the open refuses again.
        Flash anyType;
        anyType.fwType = 1;
        // Firmware type 1 gets past the size validation, so its message is missing. The refusal is
        // expected twice, and the result is kFailed instead of 17.
        EXPECT_EQ(run(anyType, k.path), kFailed);
        EXPECT_EQ(console_, k.refusal + k.refusal);
        EXPECT_EQ(sent(kDcmdCtrlOpenFlash), 0u);
    }
}

TEST(AdpFwFlashProcess, FlashByteForByte) {
    vxtest::ScopedTempDir dir;
    sim::HostState s;
    ASSERT_TRUE(sim::SimPresets::build("default", s));
    setUpController(s.controllers[0]);
    std::string error;
    // The tool runs as its own process, so the simulated host reaches it through this file, named
    // in the environment.
    ASSERT_TRUE(sim::SimStateFile::save(dir.file("host.state"), s, error)) << error;
    vxtest::writeFwImage(dir.file("fw.rom"), vxtest::buildFwImage({app("4.740.00-8452")}));
    const std::map<std::string, std::string> env{{"VXSIM_STATE", dir.file("host.state")}};

    const auto r = vxtest::runTool({"-AdpFwFlash", "-f", "fw.rom", "-a0"}, "", env);
    // The "5%   Completed" pieces appear here and not in kTwoChunksShown, because the in-process
    // capture does not see progress written straight to the console. The exit code line comes from
    // the tool around the command.
    EXPECT_EQ(r.out,
              "\r" + std::string(37, ' ') + "\n" + adapterLines(s.controllers[0]) +
                  "FW version on the controller: 4.720.00-8218 \n"
                  "FW version of the image file: 4.740.00-8452 \n"
                  "\r5%   Completed\r5 %  Download Completed\r10%   Completed\r10 %  Download Completed"
                  "\rDownload Completed.     \n"
                  "Flashing image to adapter...\nAdapter 0: Flash Completed.\n"
                  "Please reboot the system for the changes to take effect\n"
                  "\nExit Code: 0x00\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    // The file is refused before the adapter header is printed. The status 17 is the 0x11 of the
    // exit code line.
    const auto missing = vxtest::runTool({"-AdpFwFlash", "-f", "none.rom", "-a0"}, "", env);
    EXPECT_EQ(missing.out,
              "\r" + std::string(37, ' ') + "\n" + "ERROR: Failed to open file none.rom.\n" +
                  "ERROR: Failed to Validate The Image File none.rom. Stop!!!\n\nExit Code: 0x11\n");
    EXPECT_EQ(missing.status, 17);
}

}  // namespace
