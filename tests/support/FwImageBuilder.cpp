#include "support/FwImageBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/ByteOrder.h"

namespace vxtest {

namespace {

// A component header as an image file carries it.
constexpr uint32_t kSignature = 0;
constexpr uint32_t kName = 16;
constexpr uint32_t kNameRoom = 8;
constexpr uint32_t kLength = 24;
constexpr uint32_t kVersionOffset = 28;
constexpr uint32_t kKeyValueOffset = 40;
// Where this builder puts the texts, inside the 1084 bytes a reader takes.
constexpr uint32_t kVersionText = 64;
constexpr uint32_t kKeyValueBlock = 128;

void putText(std::vector<uint8_t>& image, size_t at, const std::string& text) {
    if (at + text.size() + 1 > image.size()) image.resize(at + text.size() + 1);
    std::memcpy(image.data() + at, text.data(), text.size());
    image[at + text.size()] = 0;
}

}  // namespace

std::vector<uint8_t> buildFwImage(const std::vector<ImageComponent>& components, uint32_t extraBytes) {
    size_t total = extraBytes;
    for (const ImageComponent& c : components) total += size_t{c.blocks} * kImageBlock;
    std::vector<uint8_t> image(total, 0);
    size_t start = 0;
    for (const ImageComponent& c : components) {
        const size_t at = start + c.probe;
        uint8_t* h = image.data() + at;
        const uint32_t length = c.componentLength.value_or(c.blocks * kImageBlock);
        putLe32(h + kSignature, c.signature);
        std::memcpy(h + kName, c.name.data(), std::min<size_t>(c.name.size(), kNameRoom));
        putLe32(h + kLength, length);
        putLe32(h + kVersionOffset, c.versionOffset.value_or(kVersionText));
        putText(image, at + kVersionText, c.version);
        std::vector<std::string> texts = c.keyValues;
        if (!c.package.empty()) texts.push_back("PACKAGE=" + c.package);
        // Without texts the block lies past the component, so no reader takes it.
        putLe32(image.data() + at + kKeyValueOffset,
                c.keyValueOffset.value_or(texts.empty() ? length : kKeyValueBlock));
        size_t text = at + kKeyValueBlock + 4;
        for (const std::string& t : texts) {
            putText(image, text, t);
            text += t.size() + 1;
        }
        // A header without texts has no block (near a block's end there is no room for one).
        if (!texts.empty() || c.keyValueLength) {
            const auto stated = static_cast<uint32_t>(text - (at + kKeyValueBlock + 4));
            if (at + kKeyValueBlock + 4 > image.size()) image.resize(at + kKeyValueBlock + 4);
            putLe32(image.data() + at + kKeyValueBlock, c.keyValueLength.value_or(stated));
        }
        start += size_t{c.blocks} * kImageBlock;
    }
    return image;
}

void writeFwImage(const std::string& path, const std::vector<uint8_t>& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

}  // namespace vxtest
