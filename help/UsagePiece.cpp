/*
 * Prints a usage text held as data by walking its pieces in order, skipping those not meant for
 * the given OEM id and handing the rest to the layout's printers. An empty span prints nothing.
 */
#include "help/UsagePiece.h"

#include "help/UsagePrinter.h"

void printUsagePieces(std::span<const UsagePiece> pieces, std::uint8_t oemId, const char* programName) {
    for (const UsagePiece& piece : pieces) {
        if (!piece.appliesTo(oemId)) continue;
        switch (piece.block) {
            // Only this case needs the program name, since the shared blocks print fixed text.
            case UsagePiece::Block::Text: printUsagePiece(piece.text, programName); break;
            case UsagePiece::Block::ParametersLine: printUsageParametersLine(); break;
            case UsagePiece::Block::AdapterLine: printUsageAdapterLine(); break;
            case UsagePiece::Block::AdapterBlock1: printUsageAdapterBlock1(); break;
            case UsagePiece::Block::AdapterBlock2: printUsageAdapterBlock2(); break;
            case UsagePiece::Block::DriveListBlock: printUsageDriveListBlock(); break;
        }
    }
}
