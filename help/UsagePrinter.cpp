/*
 * Turns single pieces of usage text into printed messages, and supplies the lines that many usage
 * texts repeat. Each piece goes through printUsagePiece, which expands it in a local buffer with
 * formatUsagePiece and then prints the result as one literal message. The shared blocks are short
 * runs of such calls, so their line order is the call order. No state is kept between calls.
 */
#include "help/UsagePrinter.h"

#include <algorithm>
#include <cstring>

#include "core/MessageIds.h"
#include "core/VxMessage.h"

const char* const kUsageParametersLine = "        The possible parameters are:\n";
const char* const kUsageAdapterLine =
    "          -aN         N specifies the adapter number for the command.\n";

const char* usageProgramName(uint8_t oemId) { return oemId == 8 ? "Vexaro2" : "TorvaCli"; }

// Copies the stretches between '%' signs and the replacements through one bounded helper, so
// truncation needs no separate check per case. With no room even for a terminator it returns 0 and
// leaves `out` untouched; a null piece gives an empty string.
unsigned formatUsagePiece(const char* piece, const char* programName, char* out, unsigned outSize) {
    if (out == nullptr || outSize == 0) return 0;
    unsigned n = 0;
    const unsigned limit = outSize - 1;
    // The text between the '%' signs is copied whole, cut at the limit.
    auto put = [&](const char* text, size_t size) {
        // n never exceeds limit, so this unsigned subtraction cannot wrap. With outSize 512 and n
        // at 508, an 8-byte name keeps 3 bytes.
        const size_t kept = std::min<size_t>(size, limit - n);
        std::memcpy(out + n, text, kept);
        n += static_cast<unsigned>(kept);
    };
    const char* name = programName ? programName : "";
    for (const char* p = piece; p != nullptr && *p != '\0' && n < limit;) {
        const char* sign = std::strchr(p, '%');
        if (sign == nullptr) {
            put(p, std::strlen(p));
            break;
        }
        // The sign itself is not copied here; the branches below decide what stands in its place.
        put(p, static_cast<size_t>(sign - p));
        if (sign[1] == '%') {
            put("%", 1);
            p = sign + 2;
        } else if (sign[1] == 's') {
            put(name, std::strlen(name));
            p = sign + 2;
        } else {
            // Stepping past the sign alone lets the next round copy what follows, so "%d" stays
            // "%d". A '%' at the very end is kept too, and the loop then stops at the terminator.
            put("%", 1);
            p = sign + 1;
        }
    }
    // limit leaves one byte spare, so the terminator fits even after a cut.
    out[n] = '\0';
    return n;
}

void printUsagePiece(const char* piece, const char* programName) {
    char buffer[kUsagePieceBufferSize];
    formatUsagePiece(piece, programName, buffer, sizeof buffer);
    printMessage(msg::kLiteral, buffer);
}

void printUsageParametersLine() { printUsagePiece(kUsageParametersLine); }

void printUsageAdapterLine() { printUsagePiece(kUsageAdapterLine); }

void printUsageAdapterBlock1() {
    // These pieces hold no "%s", so the default null program name does no harm.
    printUsagePiece(kUsageAdapterLine);
    printUsagePiece("          -a0,1,2     Specifies the command is for adapters 0, 1, and 2. You can \n");
    printUsagePiece("             \t      select two or more adapters in this manner.\n");
    printUsagePiece("          -aALL       Specifies the command is for all adapters.\n");
}

void printUsageAdapterBlock2() {
    printUsagePiece(kUsageAdapterLine);
    printUsagePiece(
        "          -a0,1,2     Specifies the command is for adapters 0, 1, and 2. More than one adapter can be "
        "selected.\n");
    printUsagePiece("          -aALL       Specifies the command is for all adapters.\n");
}

void printUsageDriveListBlock() {
    printUsagePiece("          -PhysDrv[E0:S0,E1:S1....]  List of physical drives, E specifies enclosure \n");
    printUsagePiece("                     id and S specifies Slot number of physical drive.  \n");
}

void printUsageDescriptionHeading() { printUsagePiece("\nDescription: \n"); }

void printUsageConventionHeading() { printUsagePiece("\nConvention:   \n"); }
