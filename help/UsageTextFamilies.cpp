/*
 * Finds a usage text by the address of its printer and prints its pieces for a given OEM id,
 * without calling the printer itself.
 */
#include "help/UsageTextFamilies.h"

bool printUsageTextForOem(UsagePrinterFn printer, std::uint8_t oemId, const char* programName) {
    for (auto family : {controllerPropertyUsageTexts, physicalDriveUsageTexts, configurationUsageTexts,
                        virtualDriveUsageTexts, hostCacheAndEventUsageTexts}) {
        for (const UsageText& text : family()) {
            if (text.printer == printer) {
                printUsagePieces(text.pieces, oemId, programName);
                // Stopping at the first match keeps a printer listed twice from printing twice.
                return true;
            }
        }
    }
    return false;
}
