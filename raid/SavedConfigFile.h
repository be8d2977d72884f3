// The saved-configuration file: a controller's configuration image and its
// property block behind a header, so that the configuration can be written
// back to the same controller or another one later.
//
// Layout, little-endian, with no gaps: the 88-byte header, the image (as the
// configuration read gives it, S bytes), then the 64 property bytes. The
// header's checksum makes the sum of the image's first S / 4 words zero; the
// last S mod 4 bytes of the image are not covered by it.
//
// The file comes from outside: a reader never trusts a size or a count in it
// beyond what it has checked against the file's own length.
#pragma once

#include <cstdint>

#include "core/FileIOLimits.h"
#include "raid/CbxListFormats.h"

namespace savedcfg {
constexpr uint32_t kVersion = 0;  // NUL-terminated text; a reader does not compare it
constexpr uint32_t kVersionSize = 8;
constexpr uint32_t kSignature = 8;  // NUL-terminated, zero-filled to its size
constexpr uint32_t kSignatureSize = 32;
constexpr uint32_t kImageSize = 40;    // u32
constexpr uint32_t kChecksum = 44;     // u32
constexpr uint32_t kTotalLength = 48;  // u64, the whole file
constexpr uint32_t kReserved = 56;
constexpr uint32_t kHeaderSize = 88;
static_assert(kVersion + kVersionSize == kSignature && kSignature + kSignatureSize == kImageSize);
static_assert(kReserved + 32 == kHeaderSize);

constexpr uint32_t kPropertiesSize = cbxctrlinfo::kPropertiesSize;
constexpr uint32_t kPropertiesSeqNum = 0;  // u16, the controller's, replaced on restoring

constexpr char kVersionText[] = "1.00.00";
constexpr char kSignatureText[] = "KORSASCONFIGSTRUCT";
static_assert(sizeof kVersionText <= kVersionSize && sizeof kSignatureText <= kSignatureSize);

constexpr uint64_t totalFor(uint32_t imageSize) {
    return kHeaderSize + uint64_t{imageSize} + kPropertiesSize;
}

// The image's header counts its arrays, logical drives and spares in 16-bit
// words, so no image of the layout is longer than that many records of each;
// a file longer than such an image with its header and properties is not a
// saved configuration, and is refused before it is read.
constexpr uint64_t kMaxImageSize = cbxcfg::detail::recordsLength(0xFFFF, 0xFFFF, 0xFFFF);
constexpr FileLimit kFileLimit = {"saved configuration", kHeaderSize + kMaxImageSize + kPropertiesSize};

// The two's-complement negation of the wrap-around sum of the first
// size / 4 words.
uint32_t checksum(const uint8_t* image, uint32_t size);
}  // namespace savedcfg

class SavedConfigFile {
public:
    SavedConfigFile() = default;
    ~SavedConfigFile();
    SavedConfigFile(const SavedConfigFile&) = delete;
    SavedConfigFile& operator=(const SavedConfigFile&) = delete;

    // Writes the file for `image` (as long as its own size word says) and
    // the 64 property bytes. The file appears whole or not at all: it is
    // written next to its place under a temporary name and renamed over it,
    // and a failed write removes the temporary file. 0, or kFailed.
    static uint32_t write(const char* fileName, const uint8_t* image, const uint8_t* properties);

    // Reads a file and checks it: its length against the header's total, the
    // signature, the image's size and checksum, and that the records the
    // image's header counts lie within the image with no more members,
    // spans or spare arrays than a record holds. A directory, a device or a
    // file longer than kFileLimit is refused unread. 0 with the image and the
    // properties kept here, or kFailed with nothing kept.
    uint32_t read(const char* fileName);

    // Valid after a successful read, until the object goes.
    uint8_t* image() const { return image_; }
    uint32_t imageSize() const { return imageSize_; }
    uint8_t* properties() { return properties_; }

    // Whether an image of `size` bytes holds the records its header counts,
    // at the record sizes and within the per-record counts of the firmware's
    // layout.
    static bool isImageSound(const uint8_t* image, uint32_t size);

private:
    void forget();

    uint8_t* image_ = nullptr;
    uint32_t imageSize_ = 0;
    uint8_t properties_[savedcfg::kPropertiesSize] = {};
};
