// A storage-library command packet and the parameter object that carries it
// to the storage-library data provider.
#pragma once

#include <cstdint>

#include "ctrl/BzUt2Commands.h"
#include "ctrl/DpParams.h"

// 40 bytes, handed to the library by address; the library writes its answer
// into the data buffer.
struct BzUt2Packet {
    uint8_t commandType = 0;
    uint8_t command = 0;
    uint8_t reserved0[2] = {};
    uint32_t controllerId = 0;
    uint8_t reserved1[8] = {};
    uint8_t parameter = 0;
    uint8_t reserved2[11] = {};
    uint32_t dataSize = 0;
    void* data = nullptr;
};
static_assert(sizeof(BzUt2Packet) == 40, "the library takes a 40-byte packet");

class BzUt2DpParams : public DpParams {
public:
    explicit BzUt2DpParams(BzUt2Packet* packet) : DpParams(nullptr), packet_(packet) {}
    uint32_t getKind() const override { return kDpKindLibrary; }
    BzUt2Packet* getPacket() const { return packet_; }

private:
    BzUt2Packet* packet_;
};
