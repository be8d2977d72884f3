#include "ctrl/DcdbCbxDpParams.h"

#include <algorithm>
#include <cstring>

DcdbCbxDpParams::DcdbCbxDpParams(uint32_t frameCommand, uint8_t targetId, uint8_t lun,
                                 uint8_t cdbLength, const uint8_t* cdb, uint32_t dataLength,
                                 void* buffer, uint8_t direction, uint8_t senseLength,
                                 void* senseBuffer, uint16_t timeout, uint32_t controlCode)
    : CbxDpParams(frameCommand, buffer),
      targetId_(targetId),
      lun_(lun),
      cdbLength_(std::min(cdbLength, kMaxCdbLength)),
      dataLength_(dataLength),
      flags_(static_cast<uint16_t>(0x07 | ((direction & 3) << 3))),
      senseLength_(senseLength),
      senseBuffer_(senseBuffer),
      timeout_(timeout),
      controlCode_(controlCode) {
    if (cdb != nullptr) std::memcpy(cdb_, cdb, cdbLength_);
    buildFrame();
}

void DcdbCbxDpParams::buildFrame() {
    if (frame_ == nullptr) return;
    CbxFrame& f = *frame_;
    f.setU8(0, static_cast<uint8_t>(getFrameCommand()));
    f.setU8(1, senseLength_);
    f.setU8(2, 0xFF);
    f.setU8(3, 0);
    f.setU8(4, targetId_);
    f.setU8(5, lun_);
    f.setU8(6, cdbLength_);
    f.setU8(7, 1);
    f.setU64(8, reinterpret_cast<uintptr_t>(f.getFrame()));
    f.setU16(16, flags_);
    f.setU16(18, kFrameTimeout);
    f.setU32(20, dataLength_);
    f.setU64(24, reinterpret_cast<uintptr_t>(senseBuffer_));
    for (uint8_t i = 0; i < kMaxCdbLength; ++i) f.setU8(static_cast<uint8_t>(32 + i), cdb_[i]);
    f.setU64(48, reinterpret_cast<uintptr_t>(buffer_));
    f.setU32(56, dataLength_);
}
