// The layout every usage text shares: how a printer is called, how it prints
// one piece, and the pieces that many texts repeat.
#pragma once

#include <cstdint>

// A usage printer prints the usage text of one command in the edition of
// `oemId` (the OEM id of the controller the help runs for); the program name
// replaces each "%s" of the text.
using UsagePrinterFn = void (*)(uint8_t oemId, const char* programName);

// Size of the buffer one piece is formatted in, terminator included.
constexpr unsigned kUsagePieceBufferSize = 512;

// Formats one piece of a usage text and prints it as a literal text
// (message 1): "%s" becomes the program name, "%%" one '%'. Any other '%'
// is kept as it stands. A piece longer than the buffer is cut at
// kUsagePieceBufferSize - 1 bytes. A null program name prints as empty.
void printUsagePiece(const char* piece, const char* programName = nullptr);

// Formats one piece into `out` (of `outSize` bytes, terminator included) by
// the rules of printUsagePiece and returns the length written.
unsigned formatUsagePiece(const char* piece, const char* programName, char* out, unsigned outSize);

// The program name every usage text shows: "Vexaro2" for OEM id 8,
// "TorvaCli" for every other id.
const char* usageProgramName(uint8_t oemId);

// True when the OEM-id-2 wording (Passphrase, Secure, ...) applies.
inline bool usageIsOem2(uint8_t oemId) { return oemId == 2; }

// ---- shared pieces -----------------------------------------------------------
extern const char* const kUsageParametersLine;  // "        The possible parameters are:\n"
extern const char* const kUsageAdapterLine;     // "          -aN         N specifies ..."

void printUsageParametersLine();
void printUsageAdapterLine();
// The adapter line, "-a0,1,2 ... You can", "select two or more ...", "-aALL ...".
void printUsageAdapterBlock1();
// The adapter line, "-a0,1,2 ... More than one adapter can be selected.", "-aALL ...".
void printUsageAdapterBlock2();
// "-PhysDrv[E0:S0,E1:S1....] List of physical drives, ..." in two pieces.
void printUsageDriveListBlock();

// The usual headings between the parts of a usage text.
void printUsageDescriptionHeading();  // "\nDescription: \n"
void printUsageConventionHeading();   // "\nConvention:   \n"
