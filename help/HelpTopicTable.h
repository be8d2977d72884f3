// The table of help words: which usage text each word after -help, -h or ?
// leads to. Words are compared, exactly and in table order, with the word
// the user typed after normalising (one leading '-' dropped, letters
// upper-cased).
#pragma once

#include <cstddef>
#include <cstdint>

#include "help/UsagePrinter.h"

enum class HelpTopicKind : uint8_t {
    Printer,      // the entry's own usage printer
    Oem2Printer,  // the entry's printer, but a match only when the OEM id is 2
    Snapshot,     // every snapshot text, through the snapshot group printer
    HostCache,    // one host-cache text, chosen by the word
    FullUsage,    // the full usage text
};

struct HelpTopic {
    const char* word;
    HelpTopicKind kind;
    UsagePrinterFn printer;  // for Printer and Oem2Printer
};

// Buffer for a normalised help word, terminator included.
constexpr size_t kHelpWordBufferSize = 56;

// Normalises `word` into `out` (kHelpWordBufferSize bytes): drops one leading
// '-', upper-cases ASCII letters. Returns false when the result does not fit;
// `out` then holds its first kHelpWordBufferSize - 1 characters, which match
// no entry of the table (no help word is that long).
bool normaliseHelpWord(const char* word, char* out);

// The first entry whose word equals `normalisedWord` and that applies to
// `oemId`; null when none does.
const HelpTopic* findHelpTopic(const char* normalisedWord, uint8_t oemId);

// The whole table, in the order of comparison.
const HelpTopic* helpTopics(size_t* count);

// Prints every snapshot text, in the order the snapshot sub-commands are
// usually given.
void printSnapshotGroupUsage(uint8_t oemId, const char* programName);

// Prints the one host-cache text that `normalisedWord` names; nothing when it
// names none.
void printHostCacheGroupUsage(uint8_t oemId, const char* programName, const char* normalisedWord);
