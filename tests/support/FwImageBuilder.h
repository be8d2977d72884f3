// Firmware image files for the tests, built from components and versions:
// each component starts in a 64 KB block of its own, with its header at the
// chosen probe offset. The layout is written here on its own, apart from the
// program's reader and the simulated firmware's, so that a wrong offset on
// either side shows up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ctrl/FwImageSignatures.h"

namespace vxtest {

struct ImageComponent {
    std::string name = fwimage::kApplicationComponent;
    std::string version;
    std::string package;                 // a PACKAGE= text when not empty
    std::vector<std::string> keyValues;  // texts of the key-value block before PACKAGE=
    uint32_t signature = fwimage::kSignatures[0];
    uint32_t probe = 0;   // where the header stands in its first block
    uint32_t blocks = 1;  // the component's length, in 64 KB blocks
    // Header words written as given instead of as built (crafted images).
    std::optional<uint32_t> componentLength;
    std::optional<uint32_t> versionOffset;
    std::optional<uint32_t> keyValueOffset;
    std::optional<uint32_t> keyValueLength;
};

constexpr uint32_t kImageBlock = 65536;

// The components one after another; `extraBytes` of zeros after them.
std::vector<uint8_t> buildFwImage(const std::vector<ImageComponent>& components, uint32_t extraBytes = 0);

void writeFwImage(const std::string& path, const std::vector<uint8_t>& image);

}  // namespace vxtest
