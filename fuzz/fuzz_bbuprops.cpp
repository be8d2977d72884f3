// The battery properties file: key=value lines applied to a copy of the
// module's 32-byte properties. The first byte chooses what the module says
// about itself; the rest is the file.
//
// What must hold for every file:
//  - a refused file changes nothing;
//  - an accepted one changes only the learn delay, the automatic learn mode
//    and the operating mode, each to a value the module takes;
//  - it applies again to its own result without a change.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "CpMgmt/CmdPro/EventsAndMonitoring/AdpBbuLayouts.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/BbuPropertiesFile.h"
#include "core/FileIOLibStdC.h"
#include "fuzz/FuzzSupport.h"

namespace {

BbuPropertiesFile::Outcome applyOnce(const BbuPropertiesFile::Module& module, uint8_t* properties) {
    FileIO* io = FileIOLibStdC::getInstance();
    FileHandle* file = io->open("properties", "r");
    VX_FUZZ_CHECK(file != nullptr, "the file just written opens");
    const BbuPropertiesFile::Outcome outcome = BbuPropertiesFile::apply(io, file, module, properties);
    io->close(file);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vxfuzz::InTempDir inTemp;
    {
        std::ofstream file("properties", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    BbuPropertiesFile::Module module;
    module.type = static_cast<uint8_t>(data[0] & 0x07);
    module.transparentLearn = (data[0] & 0x08) != 0;
    module.modesSupported = (data[0] & 0x10) != 0;

    uint8_t original[bbu::kPropertiesSize];
    for (uint32_t i = 0; i < sizeof original; ++i) original[i] = static_cast<uint8_t>(i * 37 + 11);
    uint8_t properties[bbu::kPropertiesSize];
    std::memcpy(properties, original, sizeof properties);

    const BbuPropertiesFile::Outcome outcome = applyOnce(module, properties);
    if (outcome != BbuPropertiesFile::Outcome::Changed) {
        VX_FUZZ_CHECK(std::memcmp(properties, original, sizeof original) == 0,
                      "a refused file changes nothing");
        return 0;
    }
    for (uint32_t i = 0; i < sizeof original; ++i) {
        if (i == bbu::kLearnDelay || i == bbu::kAutoLearnMode || i == bbu::kBbuMode) continue;
        VX_FUZZ_CHECK(properties[i] == original[i], "byte " + std::to_string(i) + " is kept");
    }
    const uint8_t autoLearn = properties[bbu::kAutoLearnMode];
    if (autoLearn != original[bbu::kAutoLearnMode]) {
        VX_FUZZ_CHECK(autoLearn <= bbu::kAutoLearnWarn, std::to_string(autoLearn));
        VX_FUZZ_CHECK(!(module.transparentLearn && autoLearn == bbu::kAutoLearnWarn), "no warn mode");
    }
    if (properties[bbu::kBbuMode] != original[bbu::kBbuMode]) {
        VX_FUZZ_CHECK(module.modesSupported && module.type == bbu::kTypeRavel08, "a mode only where taken");
        VX_FUZZ_CHECK(properties[bbu::kBbuMode] != 0, "mode 0 is never set");
    }
    uint8_t again[bbu::kPropertiesSize];
    std::memcpy(again, properties, sizeof again);
    VX_FUZZ_CHECK(applyOnce(module, again) == BbuPropertiesFile::Outcome::Changed, "applies again");
    VX_FUZZ_CHECK(std::memcmp(again, properties, sizeof again) == 0,
                  "a file applies to its own result unchanged");
    return 0;
}
