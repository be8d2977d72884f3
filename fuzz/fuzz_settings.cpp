// The settings-file reader: a file of KEY=value lines applied to the
// manufacturing defaults, and the same file compared with them. The first
// byte chooses the block's valid length and what the controller allows; the
// rest is the file.
//
// What must hold for every file:
//  - the bytes no key names (the valid length, the undefined bytes, extended
//    flags 16 to 31) keep their value, whatever the file says;
//  - a refused value names a settings key, upper-cased; every key reported
//    as invalid is one the block does not take;
//  - a file that applies applies again to its own result without a change:
//    every line sets a value, none toggles one;
//  - a regular file reads to its end.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdapterSettings/MfgSettingsFile.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "fuzz/FuzzSupport.h"
#include "raid/CbxListFormats.h"

namespace {

namespace mfg = cbxmfgdefaults;

constexpr uint32_t kUndefinedBytes[] = {61, mfg::kValidLength, 69, 70, 71};
constexpr uint32_t kUndefinedFlags = 0xFFFF0000;
constexpr uint8_t kValidLengths[] = {0, 64, 72};

class Recorder : public MfgSettingsFile::Events {
public:
    void invalidKey(const char* key) override {
        keys.push_back(key);
        text += std::string("invalid ") + key + "\n";
    }
    void oemName(const char* value) override { text += std::string("OEM =") + value + "\n"; }
    void difference(const char* label) override { text += label; }
    std::vector<std::string> keys;
    std::string text;
};

bool upperCase(const std::string& key) {
    for (char c : key)
        if (std::islower(static_cast<unsigned char>(c)) != 0) return false;
    return !key.empty();
}

MfgSettingsFile::Result applyOnce(const MfgSettingsFile::Limits& limits, uint8_t* block, Recorder& events) {
    FileIO* io = FileIOLibStdC::getInstance();
    FileHandle* file = io->open("settings", "r");
    VX_FUZZ_CHECK(file != nullptr, "the file just written opens");
    const MfgSettingsFile::Result result = MfgSettingsFile::applyFile(io, file, limits, block, events);
    io->close(file);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vxfuzz::InTempDir inTemp;
    {
        std::ofstream file("settings", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    MfgSettingsFile::Limits limits;
    limits.validLength = kValidLengths[data[0] % 3];
    limits.minStripSizeExponent = static_cast<uint8_t>(data[0] >> 2 & 0x07);
    limits.maxStripSizeExponent = static_cast<uint8_t>(limits.minStripSizeExponent + (data[0] >> 5));
    limits.biosContinueOnErrorExtended = (data[0] & 0x80) != 0;

    uint8_t original[mfg::kLength];
    for (uint32_t i = 0; i < mfg::kLength; ++i) original[i] = static_cast<uint8_t>(i * 37 + 11);
    original[mfg::kValidLength] = static_cast<uint8_t>(limits.validLength);
    uint8_t block[mfg::kLength];
    std::memcpy(block, original, sizeof block);

    Recorder events;
    const MfgSettingsFile::Result result = applyOnce(limits, block, events);
    VX_FUZZ_CHECK(result.outcome != MfgSettingsFile::Outcome::ReadFailed, "a regular file reads to its end");
    for (uint32_t offset : kUndefinedBytes)
        VX_FUZZ_CHECK(block[offset] == original[offset], "byte " + std::to_string(offset) + " is kept");
    VX_FUZZ_CHECK(((getLe32(block + mfg::kExtendedFlags) ^ getLe32(original + mfg::kExtendedFlags)) &
                   kUndefinedFlags) == 0,
                  "extended flags 16 to 31 are kept");
    for (const std::string& key : events.keys) {
        const MfgSettingsFile::Key* found = MfgSettingsFile::findSettingsKey(key.c_str());
        VX_FUZZ_CHECK(found == nullptr || !MfgSettingsFile::available(*found, limits.validLength), key);
    }
    if (result.outcome == MfgSettingsFile::Outcome::ValueRefused) {
        VX_FUZZ_CHECK(upperCase(result.key), result.key);
        VX_FUZZ_CHECK(MfgSettingsFile::findSettingsKey(result.key.c_str()) != nullptr, result.key);
    } else {
        uint8_t again[mfg::kLength];
        std::memcpy(again, block, sizeof again);
        Recorder second;
        const MfgSettingsFile::Result repeat = applyOnce(limits, again, second);
        VX_FUZZ_CHECK(repeat.outcome == MfgSettingsFile::Outcome::Applied, repeat.key);
        VX_FUZZ_CHECK(std::memcmp(again, block, sizeof block) == 0,
                      "a file applies to its own result unchanged");
        VX_FUZZ_CHECK(second.text == events.text, second.text);
    }

    // The verification reads every line and names at most one difference each.
    uint8_t pci[cbxmfgpcidata::kLength] = {0x00, 0x10, 0x28, 0x10, 0x00, 0x10, 0x5D, 0x00};
    uint8_t oem[cbxoeminfo::kLength] = {8, 0, 1, 32};
    FileIO* io = FileIOLibStdC::getInstance();
    FileHandle* file = io->open("settings", "r");
    VX_FUZZ_CHECK(file != nullptr, "the file opens again");
    Recorder compared;
    MfgSettingsFile::Outcome outcome = MfgSettingsFile::Outcome::ReadFailed;
    const uint32_t differences =
        MfgSettingsFile::compareFile(io, file, limits.validLength, block, pci, oem, compared, &outcome);
    io->close(file);
    VX_FUZZ_CHECK(outcome == MfgSettingsFile::Outcome::Applied, "a regular file verifies to its end");
    VX_FUZZ_CHECK(differences <= size, std::to_string(differences));
    return 0;
}
