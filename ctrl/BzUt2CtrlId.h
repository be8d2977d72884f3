// The identifier of a controller driven through the storage library.
#pragma once

#include <cstdint>

#include "ctrl/ControllerId.h"

class BzUt2CtrlId : public ControllerId {
public:
    explicit BzUt2CtrlId(uint32_t libraryId) : libraryId_(libraryId) {}
    uint32_t getLibraryId() const { return libraryId_; }

private:
    uint32_t libraryId_;
};
