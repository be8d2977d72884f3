// The saved-configuration file reader. Whatever the bytes, a file is either
// refused with nothing kept, or accepted with an image whose records all lie
// within it; the image and properties accepted are the file's own bytes, and
// writing them out again gives a file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "core/Result.h"
#include "fuzz/FuzzSupport.h"
#include "raid/SavedConfigFile.h"

namespace {

void writeInput(const char* name, const uint8_t* data, size_t size) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vxfuzz::InTempDir inTemp;
    writeInput("saved.cfg", data, size);

    SavedConfigFile file;
    const uint32_t status = file.read("saved.cfg");
    if (status != 0) {
        VX_FUZZ_CHECK(status == kFailed, "a refusal is a plain failure");
        VX_FUZZ_CHECK(file.image() == nullptr && file.imageSize() == 0, "a refused file leaves nothing kept");
        return 0;
    }

    const uint32_t imageSize = file.imageSize();
    VX_FUZZ_CHECK(size == savedcfg::totalFor(imageSize), "the file is as long as its parts");
    VX_FUZZ_CHECK(SavedConfigFile::isImageSound(file.image(), imageSize), "the records lie within the image");
    VX_FUZZ_CHECK(std::memcmp(file.image(), data + savedcfg::kHeaderSize, imageSize) == 0,
                  "the image is the file's");
    VX_FUZZ_CHECK(std::memcmp(file.properties(), data + savedcfg::kHeaderSize + imageSize,
                              savedcfg::kPropertiesSize) == 0,
                  "the properties are the file's");

    VX_FUZZ_CHECK(SavedConfigFile::write("again.cfg", file.image(), file.properties()) == 0,
                  "an accepted image writes out");
    SavedConfigFile again;
    VX_FUZZ_CHECK(again.read("again.cfg") == 0, "what was written reads back");
    VX_FUZZ_CHECK(again.imageSize() == imageSize &&
                      std::memcmp(again.image(), file.image(), imageSize) == 0 &&
                      std::memcmp(again.properties(), file.properties(), savedcfg::kPropertiesSize) == 0,
                  "and reads back the same");
    return 0;
}
