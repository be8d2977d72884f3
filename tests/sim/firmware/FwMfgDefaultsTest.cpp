// The simulated controller's manufacturing defaults written back whole, and
// its manufacturing PCI identity: a write changes the fields whose bytes
// changed, or is refused whole and changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidTestSupport.h"

namespace {

namespace mfg = cbxmfgdefaults;
using Block = std::vector<uint8_t>;

// Reads the manufacturing defaults as one block, changes bytes in it, writes the whole block back
// and compares the status, the model's fields and a second read. The firmware sets only the fields
// whose bytes differ from what it would show, and one unacceptable byte refuses all the changes
// beside it. A write therefore has to start from a block just read. The PCI identity is a separate
// command that is only read here.
constexpr uint32_t kStatusInvalidArgs = 0x03;

class FwMfgDefaultsTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default", [](sim::ControllerModel& c) {
            c.mfgValidLength = 72;
            // With limits of 8 and 1024 KiB, strip exponent 9 (256 KiB) is allowed and exponent 3
            // (2^3 * 512 bytes = 4 KiB) is too small.
            c.minStripKb = 8;
            c.maxStripKb = 1024;
            c.mfgStripKb = 64;
            c.maxVdsPerArray = 16;
        });
    }

    Block read() {
        Block block(mfg::kLength, 0);
        DcmdCbxDpParams p(kDcmdCtrlGetMfgDefaults, 0, 0, 0, block.data(), mfg::kLength, 0, 0);
        // ASSERT returns without a value and would not compile in a function that returns a Block.
        // After a failure here the caller goes on with whatever the block holds.
        EXPECT_EQ(controller()->execute(&p), 0u);
        return block;
    }
    // Takes a copy, so the caller's block stays as it was sent and can be compared with a later
    // read().
    uint32_t write(Block block) {
        DcmdCbxDpParams p(kDcmdCtrlSetMfgDefaults, 0, 0, 0, block.data(), mfg::kLength, 0, 0);
        return controller()->execute(&p);
    }
};

TEST_F(FwMfgDefaultsTest, WriteChangesTheFieldsWhoseBytesChanged) {
    Block block = read();
    block[mfg::kBackgroundRate] = 55;
    block[mfg::kAlarmEnable] = 0;
    block[mfg::kStripSizeExponent] = 9;  // 256 KiB: 2^9 blocks of 512 bytes
    // A code and not a count: 1 makes the limit 64 virtual drives per array, and 2 is refused.
    block[mfg::kMaxLdsPerArray] = 1;
    block[mfg::kQuadPortConnectorMap] = 0xA5;
    block[mfg::kAllowHddSsdMixInVd] = 1;
    putLe16(&block[mfg::kDefaultSpinDownTime], 90);
    putLe64(&block[mfg::kSasAddress], 0x5006000000000001ull);
    // Flips two flags and keeps the others as read, since a change to an undefined flag would
    // refuse the whole block.
    putLe32(&block[mfg::kExtendedFlags], getLe32(&block[mfg::kExtendedFlags]) ^ (1u << 13 | 1u << 0));
    // Kept from before the write, because its flag is flipped and not set to a known value; the
    // later check can only ask for a difference.
    const bool terminalLog = model().mfgTerminalLogInFlash;
    ASSERT_EQ(write(block), 0u);

    // Shows that the changed bytes were taken as sent and also that no other byte moved with them.
    EXPECT_EQ(read(), block);
    const sim::ControllerModel& c = model();
    EXPECT_EQ(c.mfgBackgroundRate, 55);
    // The byte enables the alarm and the field disables it, so writing 0 makes the field true.
    EXPECT_TRUE(c.mfgAlarmDisabled);
    EXPECT_EQ(c.mfgStripKb, 256);
    EXPECT_EQ(c.maxVdsPerArray, 64);
    EXPECT_EQ(c.mfgQuadPortMap, 0xA5);
    EXPECT_TRUE(c.mixSsdHdd);
    EXPECT_EQ(c.mfgSpinDownTime, 90);
    EXPECT_EQ(c.sasAddress, 0x5006000000000001ull);
    EXPECT_TRUE(c.mfgHiiDisabled);
    EXPECT_NE(c.mfgTerminalLogInFlash, terminalLog);
}

TEST_F(FwMfgDefaultsTest, UnchangedBytesKeepFieldsTheBlockCannotShowExactly) {
    // 100 KiB has no strip code of its own: the block shows 64 KiB, and
    // writing that back must not round the field.
    model().mfgStripKb = 100;
    Block block = read();
    block[mfg::kFlushTime] = 7;
    ASSERT_EQ(write(block), 0u);
    // Converting each byte of the block, changed or not, would have stored 64 here.
    EXPECT_EQ(model().mfgStripKb, 100);
    EXPECT_EQ(model().mfgFlushTime, 7);
}

TEST_F(FwMfgDefaultsTest, RefusedBlockChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(Block&)> change;
    };
    const Case cases[] = {
        {"the valid length is the controller's", [](Block& b) { b[mfg::kValidLength] = 64; }},
        {"an undefined byte", [](Block& b) { b[mfg::kViewSpace + 1] = 1; }},
        {"an undefined extended flag",
         [](Block& b) { putLe32(&b[mfg::kExtendedFlags], getLe32(&b[mfg::kExtendedFlags]) | 1u << 20); }},
        {"a yes-or-no byte above 1", [](Block& b) { b[mfg::kAllowMixInEnclosure] = 2; }},
        {"a rate above 100", [](Block& b) { b[mfg::kBackgroundRate] = 101; }},
        {"an unknown coercion", [](Block& b) { b[mfg::kCoercionMode] = 3; }},
        {"a strip below the controller's", [](Block& b) { b[mfg::kStripSizeExponent] = 3; }},
        {"a strip of no size", [](Block& b) { b[mfg::kStripSizeExponent] = 0; }},
        {"virtual drives per array", [](Block& b) { b[mfg::kMaxLdsPerArray] = 2; }},
    };
    const Block before = read();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one bad byte does not carry over into the next and
        // hide which check refused it.
        Block block = before;
        // Adding 1 makes the byte differ whatever it was, since the cast wraps 255 to 0.
        block[mfg::kFlushTime] =
            static_cast<uint8_t>(before[mfg::kFlushTime] + 1);  // a good change beside it
        c.change(block);
        EXPECT_EQ(write(block), kStatusInvalidArgs);
        // The flush time has to be the old one too, so no field may be set before the whole block
        // has passed its checks.
        EXPECT_EQ(read(), before);
    }
}

TEST_F(FwMfgDefaultsTest, PciIdentityFromTheControllersIds) {
    // The four ids all differ, so two fields exchanged in the block would be noticed.
    model().vendorId = 0x1000;
    model().deviceId = 0x005D;
    model().subVendorId = 0x1028;
    model().subDeviceId = 0x1F47;
    Block pci(cbxmfgpcidata::kLength, 0);
    DcmdCbxDpParams p(kDcmdCtrlGetMfgPciData, 0, 0, 0, pci.data(), cbxmfgpcidata::kLength, 0, 0);
    ASSERT_EQ(controller()->execute(&p), 0u);
    EXPECT_EQ(getLe16(&pci[cbxmfgpcidata::kSubVendorId]), 0x1028);
    EXPECT_EQ(getLe16(&pci[cbxmfgpcidata::kSubDeviceId]), 0x1F47);
    EXPECT_EQ(getLe16(&pci[cbxmfgpcidata::kVendorId]), 0x1000);
    EXPECT_EQ(getLe16(&pci[cbxmfgpcidata::kDeviceId]), 0x005D);
}

}  // namespace
