// SHA-256, for the simulated firmware's secrets: it keeps a security key, a
// pass phrase and an escrow key only as the hash of a random salt followed by
// the secret, so that neither the model, the state file nor a trace ever holds
// one in the clear.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

class SimHash {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest sha256(const void* data, size_t length);
    static std::string toHex(const uint8_t* bytes, size_t length);

    // A fresh random salt of 16 bytes, as 32 hex digits.
    static std::string newSalt();
    // The hex SHA-256 of `salt` (as its hex text) followed by the secret.
    static std::string saltedHash(const std::string& salt, const void* secret, size_t length);
    // Whether `secret` hashes with `salt` to `hash`; an empty hash matches
    // nothing. The comparison takes the same time wherever the texts differ.
    static bool matches(const std::string& hash, const std::string& salt, const void* secret, size_t length);
};

}  // namespace sim
