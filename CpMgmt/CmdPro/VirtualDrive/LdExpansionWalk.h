// What the expansion report and the expansion share: the opening checks
// (the controller grows drives without added drives, the virtual-drive
// count) and the walk over the selected virtual drives and their arrays.
#pragma once

#include <cstdint>
#include <functional>

#include "CpMgmt/CpFrame.h"

class Array;
class LdParsedObject;
class VirtualDisk;

namespace ldexpansion {

// What a step over one drive or array asks of the walk: go on (recording
// `status` as the command's result when it is not 0), or end the command
// with `status`.
struct Step {
    bool end = false;
    uint32_t status = 0;
};
inline Step goOn(uint32_t recorded = 0) { return {false, recorded}; }
inline Step endWith(uint32_t status) { return {true, status}; }

// The checks before the drives: 0 to go on; otherwise `*result` is the
// command's result (the failure or refusal has been reported).
// `unsupportedResult` is the result when the controller cannot grow drives
// without added drives; `check`, when given, checks the record after the
// count (0 to go on, else the result).
bool open(const CpContext& cp, LdParsedObject& record, uint32_t unsupportedResult,
          const std::function<uint32_t()>& check, uint8_t* vdCount, uint32_t* result);

// Calls `eachDrive` for each selected drive (number, target id) in turn; a
// drive that does not exist is reported and recorded as a failure. The last
// failure recorded, or the value a step ended the command with.
uint32_t walkDrives(const CpContext& cp, LdParsedObject& record, uint8_t vdCount,
                    const std::function<Step(VirtualDisk*, uint8_t number, uint16_t target)>& eachDrive);

// Calls `eachArray` for each present array of the drive's spans; a missing
// array record is passed over.
Step walkArrays(VirtualDisk* vd, const std::function<Step(Array*)>& eachArray);

// A size in blocks as the reports print it (kilobytes and a unit).
const char* sizeText(uint64_t blocks, char (&text)[32]);

}  // namespace ldexpansion
