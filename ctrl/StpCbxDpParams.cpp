#include "ctrl/StpCbxDpParams.h"

#include <algorithm>
#include <cstring>

StpCbxDpParams::StpCbxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun,
                               const uint8_t* fis, uint32_t fisLength, void* responseBuffer,
                               uint32_t dataLength, void* buffer, uint8_t direction,
                               uint32_t stpFlags, uint8_t senseLength, void* senseBuffer,
                               uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(frameCommand, buffer),
      targetId_(targetId),
      lun_(lun),
      fisLength_(std::min(fisLength, kMaxFisLength)),
      responseBuffer_(responseBuffer),
      dataLength_(dataLength),
      flags_(static_cast<uint16_t>(0x07 | ((direction & 3) << 3))),
      stpFlags_(stpFlags),
      senseLength_(senseLength),
      senseBuffer_(senseBuffer),
      timeout_(timeout),
      controlCode_(controlCode) {
    if (fis != nullptr) std::memcpy(fis_, fis, fisLength_);
    buildFrame();
}

void StpCbxDpParams::buildFrame() {
    if (frame_ == nullptr) return;
    CbxFrame& f = *frame_;
    f.setU8(0, static_cast<uint8_t>(getFrameCommand()));
    f.setU8(1, 0);
    f.setU8(2, 0xFF);
    f.setU8(3, 0);
    f.setU8(4, targetId_);
    f.setU8(7, 2);
    f.setU64(8, reinterpret_cast<uintptr_t>(f.getFrame()));
    f.setU16(16, flags_);
    f.setU16(18, kFrameTimeout);
    f.setU32(20, dataLength_);
    for (uint32_t i = 0; i < kMaxFisLength; ++i) f.setU8(static_cast<uint8_t>(24 + i), fis_[i]);
    f.setU32(44, stpFlags_);
    f.setU64(48, reinterpret_cast<uintptr_t>(responseBuffer_));
    f.setU32(56, fisLength_);
    // The second data address starts at 60: only its low half fits in the
    // frame; the data provider completes it in the request.
    const uint64_t data = reinterpret_cast<uintptr_t>(buffer_);
    f.setU32(60, static_cast<uint32_t>(data));
    f.setU32(64, static_cast<uint32_t>(data >> 32));
}
