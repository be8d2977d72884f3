/*
 * Writes a configuration image and its property block behind a header, and reads such a file back.
 * write() derives the header from the image's own size word and gives the finished file its name
 * only after a clean close. read() runs a chain of checks in which each step relies on the ones
 * before: file length, header fields, image checksum, record counts, then the properties. A
 * failure anywhere leaves the object empty, so image and properties are held together or not at
 * all.
 */
#include "raid/SavedConfigFile.h"

#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Origins of FileIO::seek.
constexpr int32_t kFromStart = -2;
constexpr int32_t kFromEnd = -1;

// The temporary file sits beside the target, so that the rename stays
// within one directory (and one file system).
constexpr char kTemporarySuffix[] = ".partial";

// The item goes out as one element of `size` bytes, so the answer 1 means all of it was written.
bool writeItem(FileIO* io, FileHandle* file, const void* bytes, size_t size) {
    return size == 0 || io->write(bytes, size, 1, file) == 1;
}

bool readItem(FileIO* io, FileHandle* file, void* bytes, size_t size) {
    return size == 0 || io->read(bytes, size, 1, file) == 1;
}

void buildHeader(uint8_t* header, const uint8_t* image, uint32_t imageSize) {
    std::memset(header, 0, savedcfg::kHeaderSize);
    std::memcpy(header + savedcfg::kVersion, savedcfg::kVersionText, sizeof savedcfg::kVersionText);
    std::memcpy(header + savedcfg::kSignature, savedcfg::kSignatureText, sizeof savedcfg::kSignatureText);
    putLe32(header + savedcfg::kImageSize, imageSize);
    putLe32(header + savedcfg::kChecksum, savedcfg::checksum(image, imageSize));
    putLe64(header + savedcfg::kTotalLength, savedcfg::totalFor(imageSize));
}

}  // namespace

uint32_t savedcfg::checksum(const uint8_t* image, uint32_t size) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size / 4; ++i) sum += getLe32(image + 4 * i);
    // Words 1 and 2 give 0xFFFFFFFD, which added to their sum 3 wraps to zero.
    return 0u - sum;
}

SavedConfigFile::~SavedConfigFile() { forget(); }

// Clearing the pointer keeps a later read() or the destructor from freeing the same block twice.
void SavedConfigFile::forget() {
    vxFree(image_);
    image_ = nullptr;
    imageSize_ = 0;
    std::memset(properties_, 0, sizeof properties_);
}

uint32_t SavedConfigFile::write(const char* fileName, const uint8_t* image, const uint8_t* properties) {
    if (fileName == nullptr || image == nullptr || properties == nullptr) return kFailed;
    // The buffer's real length is not known here: the caller must ensure it holds as many bytes as
    // this word says, as RmDataCbx::saveConfig does.
    const uint32_t imageSize = getLe32(image + cbxcfg::kSize);
    uint8_t header[savedcfg::kHeaderSize];
    buildHeader(header, image, imageSize);

    const std::string temporary = std::string(fileName) + kTemporarySuffix;
    FileIO* io = FileIOLibStdC::getInstance();
    FileHandle* file = io->open(temporary.c_str(), "wb");
    if (file == nullptr) return kFailed;
    bool written = writeItem(io, file, header, sizeof header) && writeItem(io, file, image, imageSize) &&
                   writeItem(io, file, properties, savedcfg::kPropertiesSize);
    // Closing flushes what the stream still holds: a full disk shows here.
    if (io->close(file) != 0) written = false;
    if (written && io->rename(temporary.c_str(), fileName) == 0) return 0;
    // Reached after a failed rename as well as a failed write.
    io->remove(temporary.c_str());
    return kFailed;
}

bool SavedConfigFile::isImageSound(const uint8_t* image, uint32_t size) {
    if (image == nullptr || size < cbxcfg::kHeaderSize || getLe32(image + cbxcfg::kSize) != size)
        return false;
    // The loops below step by the compiled-in record sizes, so an image that declares others would
    // be read at wrong offsets.
    if (getLe16(image + cbxcfg::kArrayRecordSize) != cbxcfg::kArraySize ||
        getLe16(image + cbxcfg::kLdRecordSize) != cbxcfg::kLdSize ||
        getLe16(image + cbxcfg::kSpareRecordSize) != cbxcfg::kSpareSize)
        return false;
    const uint32_t arrays = getLe16(image + cbxcfg::kArrayCount);
    const uint32_t lds = getLe16(image + cbxcfg::kLdCount);
    const uint32_t spares = getLe16(image + cbxcfg::kSpareCount);
    // Must come before the loops: it keeps every record they touch inside the image.
    if (cbxcfg::detail::recordsLength(arrays, lds, spares) > size) return false;

    // One pointer walks all three kinds, since arrays, logical drives and spares lie back to back
    // in that order.
    const uint8_t* record = image + cbxcfg::kHeaderSize;
    for (uint32_t a = 0; a < arrays; ++a, record += cbxcfg::kArraySize)
        if (record[cbxarray::kDriveCount] > cbxarray::kMaxMembers) return false;
    for (uint32_t l = 0; l < lds; ++l, record += cbxcfg::kLdSize)
        if (record[cbxldrec::kSpanDepth] > cbxldrec::kMaxSpans) return false;
    for (uint32_t s = 0; s < spares; ++s, record += cbxcfg::kSpareSize)
        if (record[cbxspare::kArrayCount] > cbxspare::kMaxArrays) return false;
    return true;
}

uint32_t SavedConfigFile::read(const char* fileName) {
    forget();
    if (fileName == nullptr) return kFailed;
    FileIO* io = FileIOLibStdC::getInstance();
    FileHandle* file = openBoundedFile(io, fileName, "rb", savedcfg::kFileLimit, nullptr);
    if (file == nullptr) return kFailed;

    bool ok = io->seek(file, 0, kFromEnd) == 0;
    const int64_t length = ok ? int64_t{io->tell(file)} : -1;
    ok = ok && length >= 0 && io->seek(file, 0, kFromStart) == 0;

    uint8_t header[savedcfg::kHeaderSize] = {};
    ok = ok && readItem(io, file, header, sizeof header);
    // After a failed read these may hold zeros, but `ok` is already false and stays so.
    const uint64_t total = getLe64(header + savedcfg::kTotalLength);
    const uint32_t size = getLe32(header + savedcfg::kImageSize);
    // For a 1000-byte image the header's total and the real length must both be 88 + 1000 + 64 =
    // 1152.
    ok = ok && total == static_cast<uint64_t>(length) &&
         std::memcmp(header + savedcfg::kSignature, savedcfg::kSignatureText,
                     sizeof savedcfg::kSignatureText) == 0 &&
         size >= cbxcfg::kHeaderSize && total == savedcfg::totalFor(size);

    // The size is now bounded by the file's own length.
    if (ok) {
        image_ = static_cast<uint8_t*>(vxAlloc(size));
        imageSize_ = size;
        // The order matters: the checksum needs the whole image in memory, and the properties
        // follow the image in the stream.
        ok = image_ != nullptr && readItem(io, file, image_, size) &&
             savedcfg::checksum(image_, size) == getLe32(header + savedcfg::kChecksum) &&
             isImageSound(image_, size) && readItem(io, file, properties_, sizeof properties_);
    }
    io->close(file);
    if (ok) return 0;
    forget();
    return kFailed;
}
