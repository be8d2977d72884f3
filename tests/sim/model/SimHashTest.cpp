// SHA-256 against the standard test vectors, and the salted hashes the
// simulated firmware keeps in place of its secrets.
#include "sim/model/SimHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sim::SimHash;

std::string hexOf(const std::string& text) {
    const SimHash::Digest d = SimHash::sha256(text.data(), text.size());
    return SimHash::toHex(d.data(), d.size());
}

TEST(SimHash, Sha256MatchesTheStandardVectors) {
    EXPECT_EQ(hexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first padded block.
    EXPECT_EQ(hexOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hexOf(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(SimHash, ASaltedHashMatchesItsSecretOnly) {
    const std::string salt = SimHash::newSalt();
    EXPECT_EQ(salt.size(), 32u);
    EXPECT_NE(SimHash::newSalt(), salt);
    const std::string hash = SimHash::saltedHash(salt, "Secret#1", 8);
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_TRUE(SimHash::matches(hash, salt, "Secret#1", 8));
    EXPECT_FALSE(SimHash::matches(hash, salt, "Secret#2", 8));
    EXPECT_FALSE(SimHash::matches(hash, salt, "Secret#", 7));
    EXPECT_FALSE(SimHash::matches(hash, SimHash::newSalt(), "Secret#1", 8));
    EXPECT_FALSE(SimHash::matches("", "", "", 0)) << "no hash matches nothing";
    // The same secret under another salt hashes apart.
    EXPECT_NE(SimHash::saltedHash(SimHash::newSalt(), "Secret#1", 8), hash);
}

}  // namespace
