/*
 * Builds the controller frame that carries a SATA FIS. The constructor stores the request's
 * values, copies the FIS and then calls buildFrame, which writes them into the frame obtained by
 * the base class. The response and data buffers are passed on by address.
 */
#include "ctrl/StpCbxDpParams.h"

#include <algorithm>
#include <cstring>

StpCbxDpParams::StpCbxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun, const uint8_t* fis,
                               uint32_t fisLength, void* responseBuffer, uint32_t dataLength, void* buffer,
                               uint8_t direction, uint32_t stpFlags, uint8_t senseLength, void* senseBuffer,
                               uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(frameCommand, buffer),
      targetId_(targetId),
      lun_(lun),
      fisLength_(std::min(fisLength, kMaxFisLength)),
      responseBuffer_(responseBuffer),
      dataLength_(dataLength),
      flags_(static_cast<uint16_t>(cbxframe::kFlagsNoData | ((direction & 3) << 3))),
      stpFlags_(stpFlags),
      senseLength_(senseLength),
      senseBuffer_(senseBuffer),
      timeout_(timeout),
      controlCode_(controlCode) {
    // Must precede buildFrame, which copies fis_ into the frame. The length is already capped at
    // 20, so a longer FIS is cut.
    if (fis != nullptr) std::memcpy(fis_, fis, fisLength_);
    buildFrame();
}

void StpCbxDpParams::buildFrame() {
    // Without a frame the object keeps its values but writes nothing.
    if (frame_ == nullptr) return;
    using namespace cbxframe;
    CbxFrame& f = *frame_;
    f.setU8(kCommand, static_cast<uint8_t>(getFrameCommand()));
    f.setU8(kSenseLength, 0);
    f.setU8(kStatus, kStatusNotAnswered);
    f.setU8(kScsiStatus, 0);
    f.setU8(kTargetId, targetId_);
    f.setU8(kSgCount, 2);
    // The context is the frame's own address.
    f.setU64(kContext, reinterpret_cast<uintptr_t>(f.getFrame()));
    f.setU16(kFlags, flags_);
    f.setU16(kTimeout, kFrameTimeout);
    f.setU32(kTransferLength, dataLength_);
    // Writes all 20 bytes whatever the FIS length; the bytes behind a shorter FIS are zero.
    for (uint32_t i = 0; i < kMaxFisLength; ++i) f.setU8(static_cast<uint8_t>(kFis + i), fis_[i]);
    f.setU32(kStpFlags, stpFlags_);
    f.setU64(kFirstSgAddress, reinterpret_cast<uintptr_t>(responseBuffer_));
    f.setU32(kFirstSgLength, fisLength_);
    // Only the low half of the second data address fits in the frame (the
    // setter drops the high half); the data provider completes it in the
    // request.
    const uint64_t data = reinterpret_cast<uintptr_t>(buffer_);
    f.setU32(kSecondSgAddress, static_cast<uint32_t>(data));
    f.setU32(kSecondSgAddress + 4, static_cast<uint32_t>(data >> 32));
}
