// Command processor of the background operations of virtual drives
// (-LDCC, -LDInit, -LDBI): for each selected virtual drive in turn it
// starts, aborts, suspends or resumes the operation, shows its progress in
// one line, or switches background initialization on or off and shows that
// setting; or it runs the live progress display of the selected drives.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/VirtualDrive/VdProgressBlock.h"
#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdOperationParser.h"

class VirtualDisk;

class LdOperationCp : public FramedCp<LdOperationCp, LdOperationParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdOperationParsedObject", AdapterFrom::Controller,
                                           CpNeeds::Manager, false};

    // The step status of the last selected drive (0, kFailed or a firmware
    // status), or kFailed on a failure before the first drive.
    uint32_t run(const CpContext& cp, LdOperationParsedObject& record);

private:
    uint32_t operate(const CpContext& cp, LdOperationParsedObject& record, VirtualDisk* vd, uint8_t number);
    uint32_t abort(uint16_t command, VirtualDisk* vd, uint8_t number);
    uint32_t showProgress(uint16_t command, VirtualDisk* vd, uint8_t number);
    // The live display: the status of its last drive or progress read.
    uint32_t displayProgress(const CpContext& cp, LdOperationParsedObject& record);

    uint8_t progress_[vdprogress::kSize] = {};  // the last progress read
};
