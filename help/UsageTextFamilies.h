// The usage texts of the property, physical-drive, configuration,
// virtual-drive and snapshot, host-cache and event families as data: each
// printer with the pieces it prints, so that a text can also be printed for
// an OEM id given directly.
#pragma once

#include <cstdint>
#include <span>

#include "help/UsagePiece.h"
#include "help/UsagePrinter.h"

struct UsageText {
    UsagePrinterFn printer;
    std::span<const UsagePiece> pieces;
};

std::span<const UsageText> controllerPropertyUsageTexts();
std::span<const UsageText> physicalDriveUsageTexts();
std::span<const UsageText> configurationUsageTexts();
std::span<const UsageText> virtualDriveUsageTexts();  // snapshot texts included
std::span<const UsageText> hostCacheAndEventUsageTexts();

// The text that `printer` prints, for `oemId`, with `programName`. False
// (and nothing printed) when the printer is not one of these families'.
bool printUsageTextForOem(UsagePrinterFn printer, std::uint8_t oemId, const char* programName);
