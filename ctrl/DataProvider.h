// Something that can deliver a parameter object's command to a controller.
#pragma once

#include <cstdint>

#include "ctrl/DpParams.h"

class DataProvider {
public:
    virtual uint32_t execute(DpParams* params) = 0;
    virtual bool supportsKind(uint32_t kind) = 0;
    virtual ~DataProvider() = default;
};
