// The simulated firmware's key commands on their own: blocks a careful host
// never sends (a key without its terminator, an unknown mode) are refused
// and change nothing, and what is kept of a key is a salted hash, new salt
// for every key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/model/SimHash.h"

namespace {

constexpr uint16_t kToFirmware = 0x0F;
constexpr uint16_t kNoData = 0x07;

struct KeyCommands {
    sim::ControllerModel c = sim::newEntity<sim::ControllerModel>();

    KeyCommands() { c.securitySupported = true; }

    uint8_t setKey(const std::string& key, uint32_t flags, size_t keyBytes = 0) {
        std::vector<uint8_t> block(364);
        std::memcpy(block.data(), key.data(), keyBytes != 0 ? keyBytes : key.size());
        sim::FwRequest r{c, kDcmdCtrlSetSecurityKey, {flags, 0, 0}, block.data(), 364, false};
        return sim::SimFirmware::execute(r, kToFirmware, nullptr);
    }
    uint8_t destroy() {
        sim::FwRequest r{c, kDcmdCtrlDestroySecurityKey, {0, 0, 0}, nullptr, 0, false};
        return sim::SimFirmware::execute(r, kNoData, nullptr);
    }
};

TEST(FwSecurity, BlocksACarefulHostNeverSendsAreRefused) {
    KeyCommands k;
    // A key field of 36 characters has no room for its terminator.
    EXPECT_EQ(k.setKey(std::string(36, 'k'), 0), 0x03);
    EXPECT_EQ(k.setKey("", 0), 0x03) << "no key";
    EXPECT_EQ(k.setKey("Secret#1", 8), 0x03) << "no such mode";
    EXPECT_EQ(k.setKey("Secret#1", 4), 0x03) << "no key to change";
    EXPECT_EQ(k.setKey("", 16), 0x02) << "no external key manager";
    EXPECT_FALSE(k.c.keyAssigned);
    EXPECT_TRUE(k.c.keyHash.empty());
    EXPECT_TRUE(k.c.events.empty());

    k.c.securitySupported = false;
    EXPECT_EQ(k.setKey("Secret#1", 0), 0x02);
    EXPECT_EQ(k.destroy(), 0x02);
}

TEST(FwSecurity, EveryKeyIsKeptAsAHashUnderItsOwnSalt) {
    KeyCommands k;
    ASSERT_EQ(k.setKey("Secret#1", 0), 0x00);
    ASSERT_TRUE(k.c.keyAssigned);
    EXPECT_EQ(k.c.keyHash.size(), 64u);
    EXPECT_EQ(k.c.keySalt.size(), 32u);
    EXPECT_EQ(k.c.keyHash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(sim::SimHash::matches(k.c.keyHash, k.c.keySalt, "Secret#1", 8));
    EXPECT_TRUE(k.c.passPhraseHash.empty()) << "no pass phrase given";
    ASSERT_EQ(k.c.events.size(), 1u);
    EXPECT_EQ(k.c.events[0].description.find("Secret"), std::string::npos);

    const std::string firstHash = k.c.keyHash, firstSalt = k.c.keySalt;
    ASSERT_EQ(k.destroy(), 0x00);
    ASSERT_EQ(k.setKey("Secret#1", 0), 0x00);
    EXPECT_NE(k.c.keySalt, firstSalt);
    EXPECT_NE(k.c.keyHash, firstHash);
}

}  // namespace
