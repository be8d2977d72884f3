// Command processor of secure erase: starts or stops the erase of each named
// drive or virtual drive, prints a progress line per target, or shows the
// erase's live progress. A target whose erase cannot start is reported and
// the walk goes on; the first such refusal is the command's result.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/SecureEraseParser.h"
#include "raid/VdData.h"

class SecureEraseCp : public FramedCp<SecureEraseCp, SecureErasePo> {
public:
    static constexpr CpStartup kStartup = {"SecureErasePo *", AdapterFrom::Record, CpNeeds::Adapter, false};

    // 0, kFailed, a firmware status, or the code of an enclosure that could
    // not be resolved.
    uint32_t run(const CpContext& cp, SecureErasePo& record);

private:
    uint32_t drives(const CpContext& cp, SecureErasePo& record);
    uint32_t virtualDrives(const CpContext& cp, SecureErasePo& record);
    uint32_t displayProgress(const CpContext& cp, SecureErasePo& record);
    uint32_t displayVdProgress(const CpContext& cp, SecureErasePo& record);

    // The progress block of the virtual drive last read.
    uint8_t block_[VdData::kProgressSize] = {};
};
