// Command processor of the controller firmware flash: looks inside the image
// file for its component headers, checks that they fit the controller and
// (unless told not to) that the image is newer than what the controller
// runs, sends the image in chunks and has the controller write it to flash.
//
// The image file is the user's to name and its bytes are data only: every
// offset and length read from it is bounded by the bytes actually read, so a
// crafted file can make the search find nothing, never make it read astray.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "core/ArrayList.h"
#include "core/FileIOLimits.h"
#include "core/apstring.h"
#include "parsers/AdapterSettings/AdpFlashParser.h"

class FileHandle;

// One component header as read from the image: its first kSize bytes, zero
// past the end of the file.
struct FlashHdr {
    static constexpr uint32_t kSize = 1084;
    uint8_t bytes[kSize];
    uint32_t validBytes;  // how many of them the file held

    uint32_t signature() const;
    uint32_t componentLength() const;
    // The component name (at most 8 characters, up to its NUL).
    string componentName() const;
    // False when the version text lies outside what was read or has no end there.
    bool versionText(string* out) const;
    // The PACKAGE= value of the key-value block; false when there is none
    // or the block lies outside what was read.
    bool packageVersion(string* out) const;
};

class AdpFwFlashCp : public FramedCp<AdpFwFlashCp, AdpFwFlashPo> {
public:
    static constexpr uint32_t kBlockSize = 65536;
    static constexpr uint32_t kChunkSize = 32768;
    static constexpr uint32_t kNoSize = 0xFFFFFFFF;
    static constexpr uint32_t kImageNotAccepted = 17;
    static constexpr uint32_t kInfoSize = 2048;
    // The image is announced to the controller in a 32-bit size word and
    // measured through a 32-bit file position; the images of these
    // controllers are a few megabytes. 128 MiB takes any of them many times
    // over and stays far below where those words wrap.
    static constexpr FileLimit kImageLimit = {"firmware image", uint64_t{128} << 20};

    ~AdpFwFlashCp() override;

    static constexpr CpStartup kStartup = {"AdpFwFlashPo *", AdapterFrom::Controller, CpNeeds::Controller,
                                           false};

    uint32_t run(const CpContext& cp, AdpFwFlashPo& flash);

    // The file's size in bytes, or kNoSize (with a message when it cannot be
    // opened or is not a regular file within kImageLimit).
    uint32_t getImageFileSize(const char* name);
    // Fills the header list from the open file: 0 when at least one header
    // was found, 1 when the file is not usable. At most 255 headers are kept.
    uint32_t readImageHeaders(FileHandle* file, uint32_t size);
    // The first header in the 64 KB blocks from `start` on within `length`
    // bytes, or null; the caller owns it.
    FlashHdr* findImageHeader(FileHandle* file, uint32_t start, uint32_t length);
    // Positive when a is newer than b, 0 when equal, negative when older:
    // the digit runs compare as numbers, field by field.
    static int16_t compareVersionStrings(const char* a, const char* b);

    uint32_t sendFlashCommand(uint32_t opcode, uint32_t mbox0, void* buffer, CpController* cpController,
                              uint32_t length);

    void setFwType(uint8_t type) { fwType = type; }
    ArrayList<FlashHdr*>* getHeaders() { return headers; }

private:
    // The version rule; sets *notNewer. 0, or kFailed when the module's
    // version cannot be read.
    uint32_t checkVersion(CpController* cpController, int adapter, bool* notNewer);
    uint32_t downloadAndFlash(CpController* cpController, int adapter, FileHandle* file, uint32_t size,
                              bool resetNow);
    uint32_t endTransfer(CpController* cpController, uint32_t status);

    ArrayList<FlashHdr*>* headers = nullptr;
    uint8_t fwType = 0;
    uint8_t info[kInfoSize] = {};
    uint8_t chunk[kChunkSize] = {};
};
