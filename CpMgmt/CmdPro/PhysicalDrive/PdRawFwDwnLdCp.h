// Command processor of the drive firmware download: for each named drive (or
// device id) it checks that a download is allowed, announces the download to
// the controller with the prepare command (retried while another update is
// in progress) and sends the image file to the device through pass-through
// commands: WRITE BUFFER in 32 KB segments, in one command, or with a
// deferred activation, and ATA DOWNLOAD MICROCODE for SATA drives.
//
// The image is the user's file and its bytes are data only: it is opened
// through openBoundedFile, every read is bounded by the buffer, and an image
// that the transfer's fields cannot carry whole (the prepare command's count,
// the 24-bit offsets and lengths, the ATA sector count, a SATA image whose
// tail is not a whole sector) is refused before anything is announced.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "core/FileIOLimits.h"
#include "parsers/PhysicalDrive/PdFwDownloadParser.h"

class CpController;

class PdRawFwDwnLdCp : public FramedCp<PdRawFwDwnLdCp, PdFwDownloadPo> {
public:
    static constexpr CpStartup kStartup = {"PdFwDownloadPo *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    static constexpr uint32_t kSegmentSize = 32768;
    static constexpr uint8_t kSenseSize = 32;
    static constexpr uint32_t kPrepareTries = 7;
    static constexpr uint32_t kPrepareWaitMs = 30000;
    static constexpr uint8_t kSataInterface = 3;
    // What the transfer's fields can express.
    static constexpr uint32_t kMaxTransferCommands = 0xFF;  // the prepare block's count byte
    static constexpr uint32_t kMaxCdbBytes = 0xFFFFFF;      // WRITE BUFFER offsets and lengths
    static constexpr uint32_t kMaxAtaSectors = 0xFFFF;      // DOWNLOAD MICROCODE's block count
    static constexpr uint16_t kMaxTargetId = 0xFF;          // the pass-through's target field
    // The largest image any form can carry (the ATA whole-image command).
    static constexpr FileLimit kImageLimit = {"drive firmware image", uint64_t{kMaxAtaSectors} * 512};

    uint32_t run(const CpContext& cp, PdFwDownloadPo& record);

    // 0 and the image's size, or kFailed (nothing printed).
    uint32_t getFileSize(const char* name, uint32_t* size);
    // The size and the number of transfer commands that will follow the
    // prepare command; kFailed after msg::kOpenFileFailed (or the bounded
    // open's refusal).
    uint32_t computeTransferCount(const char* name, uint32_t* size, uint32_t* count, uint32_t mode,
                                  uint8_t forceActivate);
    // Whether an image of `size` bytes can be sent in `mode` to a device of
    // `interfaceType`; prints why not.
    static bool imageFits(const char* name, uint32_t size, uint32_t mode, uint8_t forceActivate,
                          uint8_t interfaceType);
    // The prepare command, retried while the controller answers that an
    // update is in progress: 0, a firmware status, or kFailed.
    uint32_t prepareDownload(CpController* cpController, uint16_t deviceId, const char* name, uint32_t mode,
                             uint8_t forceActivate, uint8_t interfaceType);
    // Whether the controller still answers after the prepare command.
    uint32_t checkControllerInfo(CpController* cpController);
    uint32_t downloadSegmented(CpController* cpController, uint16_t deviceId, const char* name,
                               uint8_t bridge, uint8_t interfaceType, uint8_t forceActivate);
    uint32_t downloadWhole(CpController* cpController, uint16_t deviceId, const char* name,
                           uint8_t interfaceType);
    // One pass-through command (its size line goes straight to standard
    // output): its status, or kFailed.
    uint32_t sendToDrive(CpController* cpController, uint8_t targetId, uint8_t direction, uint8_t cdbLength,
                         const uint8_t* cdb, uint32_t length, void* data, void* sense, uint8_t senseLength);
    // The buffer id a bridge drive takes the file's kind of image in; kFailed
    // (with its message) for a file of another kind.
    static uint32_t getBridgeBufferId(uint8_t* bufferId, const char* name);

private:
    uint32_t downloadTo(const CpContext& cp, PdFwDownloadPo& record, uint16_t enclosure, uint8_t slot);

    uint8_t segment_[kSegmentSize] = {};
    uint8_t sense_[kSenseSize] = {};
};
