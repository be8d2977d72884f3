// The simulated firmware's flash transfer: opened for a size, chunks in
// order, written (or ended); the image it received is searched for its
// components, and the new versions wait for the reboot unless the controller
// can start them at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/FwImageSignatures.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimEntityKinds.h"
#include "support/FwImageBuilder.h"

namespace {

using vxtest::ImageComponent;

// Flashes built images through the controller and checks the status, the model's version fields
// and the list of pending changes. The firmware keeps a transfer open between commands, so flash()
// has to send open, chunks and write in that order. A successful write in mode 0 leaves the
// versions in the pending list until reboot() applies them; mode 1 applies them at once if the
// controller supports online update. Statuses are compared as raw numbers, and each test starts
// from the old versions that SetUp puts in the model.
constexpr uint32_t kChunk = 32768;

class FwFlashTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default", [](sim::ControllerModel& c) {
            // The baseline for the version checks: 4.740 counts as newer than this, 4.700 as
            // older.
            c.firmwareVersion = "4.720.00-8218";
            c.packageVersion = "24.21.0-0012";
            c.biosVersion = "7.20.01.0";
        });
    }

    // Hands back the firmware's status instead of asserting, so that refusals can be tested too.
    // mbox0 is the image size for an open, the byte offset for a chunk and the mode for a write.
    uint32_t send(uint32_t opcode, uint32_t mbox0, uint8_t* data = nullptr, uint32_t length = 0) {
        DcmdCbxDpParams p(opcode, mbox0, 0, 0, data, length, 0, 0);
        return controller()->execute(&p);
    }
    // The whole image in chunks, then the write; the write's status, or
    // the first failing command's.
    uint32_t flash(std::vector<uint8_t> image, uint32_t mode = 0) {
        // An early return sends no close. A refused chunk leaves its transfer open, so another
        // flash() after one would already fail at its open with 0x0F.
        if (uint32_t s = send(kDcmdCtrlOpenFlash, static_cast<uint32_t>(image.size())); s != 0) return s;
        for (uint32_t at = 0; at < image.size(); at += kChunk) {
            // The last chunk may be short: 70000 bytes would go as 32768, 32768 and 4464. Offsets
            // have to follow on without gaps, or the firmware answers 0x13.
            const auto n = static_cast<uint32_t>(std::min<size_t>(kChunk, image.size() - at));
            if (uint32_t s = send(kDcmdCtrlSendFlashChunk, at, image.data() + at, n); s != 0) return s;
        }
        return send(kDcmdCtrlWriteFlash, mode);
    }
    std::vector<std::string> pendingFields() {
        // Keeps the order of the list, so the comparisons also fix the order in which the changes
        // were queued.
        std::vector<std::string> out;
        for (const sim::PendingChange& p : state().pending) out.push_back(p.field + "=" + p.value);
        return out;
    }
};

TEST_F(FwFlashTest, CommandsOutOfSequenceAreRefused) {
    std::vector<uint8_t> data(16, 0);
    EXPECT_EQ(send(kDcmdCtrlSendFlashChunk, 0, data.data(), 16), 0x14u) << "a chunk without a transfer";
    EXPECT_EQ(send(kDcmdCtrlWriteFlash, 0), 0x14u) << "a write without a transfer";
    EXPECT_EQ(send(kDcmdCtrlCloseFlash, 0), 0u) << "ending no transfer is harmless";
    EXPECT_EQ(send(kDcmdCtrlOpenFlash, 0), 0x0Eu) << "nothing to hold";
    EXPECT_EQ(send(kDcmdCtrlOpenFlash, 64u << 20), 0x0Eu) << "more than the controller holds";

    // Succeeds only if none of the refused commands above left a transfer open. The 32 bytes are
    // meant for two chunks of 16.
    ASSERT_EQ(send(kDcmdCtrlOpenFlash, 32), 0u);
    EXPECT_EQ(send(kDcmdCtrlOpenFlash, 32), 0x0Fu) << "one transfer at a time";
    // A refused chunk does not move the position: the transfer still stands at 0, which is why the
    // next chunk is taken there.
    EXPECT_EQ(send(kDcmdCtrlSendFlashChunk, 8, data.data(), 16), 0x13u) << "not where the last chunk ended";
    ASSERT_EQ(send(kDcmdCtrlSendFlashChunk, 0, data.data(), 16), 0u);
    std::vector<uint8_t> tooMuch(17, 0);
    // The offset is right this time, but 16 + 17 = 33 is one byte more than was announced.
    EXPECT_EQ(send(kDcmdCtrlSendFlashChunk, 16, tooMuch.data(), 17), 0x13u) << "past the announced size";
    EXPECT_EQ(send(kDcmdCtrlWriteFlash, 0), 0x12u) << "half an image";
    // The same chunk would have completed the image before the write; now it gets the status of a
    // chunk without a transfer.
    EXPECT_EQ(send(kDcmdCtrlSendFlashChunk, 16, data.data(), 16), 0x14u) << "the refused write ended it";
    EXPECT_TRUE(state().pending.empty());
}

TEST_F(FwFlashTest, FlashedVersionsWaitForTheReboot) {
    ImageComponent app;
    app.version = "4.740.00-8452";
    app.package = "24.22.0-0020";
    ImageComponent bios;
    bios.name = fwimage::kBiosComponent;
    bios.version = "7.21.00.0";
    bios.probe = 0x2020;
    // Counted first, so that the later check sees only what the flash itself adds.
    const size_t eventsBefore = model().events.size();

    ASSERT_EQ(flash(vxtest::buildFwImage({app, bios})), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSendFlashChunk), 4u) << "128 KB in 32 KB chunks";
    EXPECT_EQ(model().firmwareVersion, "4.720.00-8218") << "still running the old one";
    // Two components give three entries, because the application carries the package version along
    // with its own.
    EXPECT_EQ(pendingFields(),
              (std::vector<std::string>{"version.firmware=4.740.00-8452", "version.package=24.22.0-0020",
                                        "version.bios=7.21.00.0"}));
    EXPECT_EQ(model().events.size(), eventsBefore + 1) << "the firmware logs the flash";

    std::vector<std::string> notes;
    // Applies the pending changes to the model directly, without a command. The notes are required
    // by the call but not checked.
    sim::SimEntityKinds::reboot(state(), notes);
    EXPECT_EQ(model().firmwareVersion, "4.740.00-8452");
    EXPECT_EQ(model().packageVersion, "24.22.0-0020");
    EXPECT_EQ(model().biosVersion, "7.21.00.0");
}

TEST_F(FwFlashTest, StartingAtOnceNeedsOnlineUpdate) {
    ImageComponent app;
    app.version = "4.740.00-8452";
    // A nonzero status does not always mean that nothing happened: 0x69 comes back although the
    // version has been queued.
    EXPECT_EQ(flash(vxtest::buildFwImage({app}), 1), 0x69u) << "flashed, but it waits for the reboot";
    EXPECT_EQ(pendingFields(), std::vector<std::string>{"version.firmware=4.740.00-8452"});

    // Started now, it also takes the place of the image that was waiting.
    model().onlineFwUpdateSupported = true;
    app.version = "4.750.00-8500";
    ASSERT_EQ(flash(vxtest::buildFwImage({app}), 1), 0u);
    // If 4.740 were still waiting, the next reboot would put it in place of the newer 4.750 that
    // is running.
    EXPECT_TRUE(state().pending.empty());
    EXPECT_EQ(model().firmwareVersion, "4.750.00-8500");
}

TEST_F(FwFlashTest, RefusedImagesChangeNothing) {
    ImageComponent newer;
    newer.version = "4.740.00-8452";
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        uint32_t status;
    };
    ImageComponent foreign = newer;
    foreign.signature = fwimage::kSignatures[5];
    ImageComponent older = newer;
    older.version = "4.700.00-8000";
    ImageComponent noVersion = newer;
    noVersion.versionOffset = 5000;  // outside the header
    ImageComponent tooLong = newer;
    tooLong.version = std::string(40, '9');
    std::vector<uint8_t> blank(vxtest::kImageBlock, 0);
    const Case cases[] = {
        {"no header", blank, 0x11},
        {"another family's signature", vxtest::buildFwImage({foreign}), 0x68},
        {"older firmware without the permission for older images", vxtest::buildFwImage({older}), 0x68},
        {"an application without a version", vxtest::buildFwImage({noVersion}), 0x11},
        {"a version longer than the controller holds", vxtest::buildFwImage({tooLong}), 0x11},
    };
    // The cases share one controller, so a refused image must not leave its transfer open either,
    // or the next case would get 0x0F from its open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t events = model().events.size();
        EXPECT_EQ(flash(c.image), c.status);
        EXPECT_TRUE(state().pending.empty());
        EXPECT_EQ(model().firmwareVersion, "4.720.00-8218");
        EXPECT_EQ(model().events.size(), events);
    }
    // Sends the same older image again with only the permission changed, which ties the earlier
    // 0x68 to the version and not to the image's form.
    model().olderFirmwareAllowed = true;
    EXPECT_EQ(flash(vxtest::buildFwImage({older})), 0u);
    EXPECT_EQ(pendingFields(), std::vector<std::string>{"version.firmware=4.700.00-8000"});
}

}  // namespace
