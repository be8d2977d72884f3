/*
 * Hashes secrets for storage and checks a candidate secret against a stored hash. A new salt is
 * stored beside the hash it yields; to check, the same salt and the candidate are hashed again and
 * the hex texts compared. All of it rests on a block-by-block SHA-256 whose eight state words
 * carry the result from one block to the next. No state is kept between calls.
 */
#include "sim/model/SimHash.h"

#include <cstring>
#include <random>

namespace sim {
namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must stay within 1 to 31: at 0 the left shift would be by 32, which is undefined.
constexpr uint32_t rotr(uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

void compress(uint32_t state[8], const uint8_t block[64]) {
    uint32_t w[64];
    // Bytes are read most significant first whatever the host's order: 61 62 63 80 becomes
    // 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 =
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // Shift from h upwards, so that each variable takes its neighbour's old value; e needs d
        // before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

}  // namespace

SimHash::Digest SimHash::sha256(const void* data, size_t length) {
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    // Subtracting cannot wrap, since done never passes length. 0 to 63 bytes are left for the
    // tail.
    for (; length - done >= 64; done += 64) compress(state, bytes + done);
    // The tail, the 0x80 mark and the bit length, in one or two blocks.
    uint8_t tail[128] = {};
    const size_t rest = length - done;
    // Empty input may come with a null pointer, which memcpy must not get.
    if (rest != 0) std::memcpy(tail, bytes + done, rest);
    tail[rest] = 0x80;
    // The mark and the length take 9 bytes: a rest of 55 just fills one block, 56 needs a second.
    const size_t tailLength = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(length) * 8;
    // Big-endian, ending at the last byte: 3 bytes of input give 24 bits, so the block ends in
    // 0x18.
    for (int i = 0; i < 8; ++i) tail[tailLength - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    compress(state, tail);
    if (tailLength == 128) compress(state, tail + 64);
    Digest out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
    return out;
}

std::string SimHash::toHex(const uint8_t* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (size_t i = 0; i < length; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

std::string SimHash::newSalt() {
    std::random_device device;
    uint8_t salt[16];
    for (size_t i = 0; i < sizeof salt; i += 4) {
        const uint32_t word = device();
        std::memcpy(salt + i, &word, 4);
    }
    return toHex(salt, sizeof salt);
}

std::string SimHash::saltedHash(const std::string& salt, const void* secret, size_t length) {
    // The salt goes in as text, not decoded; changing that would invalidate every stored hash.
    std::string input = salt;
    input.append(static_cast<const char*>(secret), length);
    const Digest digest = sha256(input.data(), input.size());
    // The copy held the secret: clear it before it is freed.
    volatile char* p = input.data();
    // Volatile writes cannot be optimised away as dead stores.
    for (size_t i = 0; i < input.size(); ++i) p[i] = 0;
    return toHex(digest.data(), digest.size());
}

bool SimHash::matches(const std::string& hash, const std::string& salt, const void* secret, size_t length) {
    if (hash.empty()) return false;
    const std::string candidate = saltedHash(salt, secret, length);
    // Also keeps the loop below within candidate.
    if (candidate.size() != hash.size()) return false;
    uint8_t differ = 0;
    // Differences are gathered without an early exit. Case counts: upper-case hex does not match.
    for (size_t i = 0; i < hash.size(); ++i) differ |= static_cast<uint8_t>(hash[i] ^ candidate[i]);
    return differ == 0;
}

}  // namespace sim
