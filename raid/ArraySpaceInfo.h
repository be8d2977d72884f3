// One segment of an array, the same on each member drive: the blocks a
// virtual drive occupies, or free space (no virtual drive).
#pragma once

#include <cstdint>

class VirtualDisk;

class ArraySpaceInfo {
public:
    // `vd` is not owned; null for free space.
    ArraySpaceInfo(uint64_t startBlock, uint64_t blockCount, VirtualDisk* vd)
        : startBlock_(startBlock), blockCount_(blockCount), vd_(vd) {}
    virtual ~ArraySpaceInfo() = default;

    uint64_t getStartBlock() const { return startBlock_; }
    uint64_t getBlockCount() const { return blockCount_; }
    VirtualDisk* getVd() const { return vd_; }

    // Two segments are equal when they cover the same blocks, whoever holds them.
    bool operator==(const ArraySpaceInfo& other) const {
        return startBlock_ == other.startBlock_ && blockCount_ == other.blockCount_;
    }

private:
    uint64_t startBlock_;
    uint64_t blockCount_;
    VirtualDisk* vd_;
};
