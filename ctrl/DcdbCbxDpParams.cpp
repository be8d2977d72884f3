/*
 * Builds the frame that carries a SCSI command block to a device behind the controller. The
 * constructor stores the arguments and then fills the frame from them. The frame holds addresses
 * of the data and sense buffers, not copies, so both must stay alive until the command has
 * finished.
 */
#include "ctrl/DcdbCbxDpParams.h"

#include <algorithm>
#include <cstring>

DcdbCbxDpParams::DcdbCbxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun, uint8_t cdbLength,
                                 const uint8_t* cdb, uint32_t dataLength, void* buffer, uint8_t direction,
                                 uint8_t senseLength, void* senseBuffer, uint16_t timeout,
                                 uint32_t controlCode)
    : CbxDpParams(frameCommand, buffer),
      targetId_(targetId),
      lun_(lun),
      cdbLength_(std::min(cdbLength, kMaxCdbLength)),
      dataLength_(dataLength),
      flags_(static_cast<uint16_t>(cbxframe::kFlagsNoData | ((direction & 3) << 3))),
      senseLength_(senseLength),
      senseBuffer_(senseBuffer),
      timeout_(timeout),
      controlCode_(controlCode) {
    if (cdb != nullptr) std::memcpy(cdb_, cdb, cdbLength_);
    buildFrame();
}

void DcdbCbxDpParams::buildFrame() {
    if (frame_ == nullptr) return;
    using namespace cbxframe;
    CbxFrame& f = *frame_;
    f.setU8(kCommand, static_cast<uint8_t>(getFrameCommand()));
    f.setU8(kSenseLength, senseLength_);
    // Preset so that a frame nobody answered can be told from a completed one.
    f.setU8(kStatus, kStatusNotAnswered);
    f.setU8(kScsiStatus, 0);
    f.setU8(kTargetId, targetId_);
    f.setU8(kLun, lun_);
    f.setU8(kCdbLength, cdbLength_);
    f.setU8(kSgCount, 1);
    f.setU64(kContext, reinterpret_cast<uintptr_t>(f.getFrame()));
    f.setU16(kFlags, flags_);
    // The frame gets the fixed timeout; the caller's value stays in timeout_.
    f.setU16(kTimeout, kFrameTimeout);
    f.setU32(kTransferLength, dataLength_);
    f.setU64(kSenseAddress, reinterpret_cast<uintptr_t>(senseBuffer_));
    for (uint8_t i = 0; i < kMaxCdbLength; ++i) f.setU8(static_cast<uint8_t>(kCdb + i), cdb_[i]);
    f.setU64(kScsiSgAddress, reinterpret_cast<uintptr_t>(buffer_));
    // The single scatter-gather entry covers the whole transfer, so its length equals the transfer
    // length above.
    f.setU32(kScsiSgLength, dataLength_);
}
