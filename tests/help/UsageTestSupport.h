// Runs one usage printer as the help command would, for a given OEM id, and
// returns what reached the console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "help/UsagePrinter.h"

namespace vxtest {

struct CapturedUsage {
    std::string text;                  // everything printed, in order
    std::vector<size_t> pieceLengths;  // length of each console write
};

CapturedUsage captureUsage(UsagePrinterFn printer, std::uint8_t oemId, const char* programName = "TorvaCli");

}  // namespace vxtest
