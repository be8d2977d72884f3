// The firmware image reader. Whatever the bytes, the header search ends,
// keeps at most 255 headers, and what it takes from a header (its name,
// version text and package version) lies inside the bytes that were read;
// the version rule answers every pair of texts. The first byte picks the
// firmware type (1 lets a file of any size through to the search).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "CpMgmt/CmdPro/AdapterSettings/AdpFwFlashCp.h"
#include "core/FileIOLibStdC.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vxfuzz::InTempDir inTemp;
    const uint8_t fwType = data[0] & 1;
    {
        std::ofstream file("image.rom", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    auto cp = std::make_unique<AdpFwFlashCp>();
    cp->setFwType(fwType);
    VX_FUZZ_CHECK(cp->getImageFileSize("image.rom") == size - 1, "the size is the file's");
    FileHandle* file = FileIOLibStdC::getInstance()->open("image.rom", "rb");
    VX_FUZZ_CHECK(file != nullptr, "the image opens");
    const uint32_t result = cp->readImageHeaders(file, static_cast<uint32_t>(size - 1));
    FileIOLibStdC::getInstance()->close(file);

    ArrayList<FlashHdr*>* headers = cp->getHeaders();
    const uint8_t count = headers != nullptr ? headers->getCount() : 0;
    VX_FUZZ_CHECK((result == 0) == (count > 0), "usable exactly when a header was found");
    for (uint8_t i = 0; i < count; ++i) {
        const FlashHdr* h = headers->get(i);
        VX_FUZZ_CHECK(h->validBytes >= 4 && h->validBytes <= FlashHdr::kSize, std::to_string(h->validBytes));
        VX_FUZZ_CHECK(std::strlen(h->componentName().c_str()) <= 8, "the name stays in its field");
        string version, package;
        if (h->versionText(&version))
            VX_FUZZ_CHECK(static_cast<uint32_t>(version.length()) < h->validBytes, version.c_str());
        if (h->packageVersion(&package))
            VX_FUZZ_CHECK(static_cast<uint32_t>(package.length()) < h->validBytes, package.c_str());
        const int16_t forward = AdpFwFlashCp::compareVersionStrings(version.c_str(), package.c_str());
        const int16_t self = AdpFwFlashCp::compareVersionStrings(version.c_str(), version.c_str());
        VX_FUZZ_CHECK(self == 0, version.c_str());
        (void)forward;
    }
    return 0;
}
