// The full usage text: the syntax of every command, the global options and
// the general notes.
#pragma once

#include <cstdint>

// Each line is formatted in a buffer of this size, terminator included.
constexpr unsigned kFullUsageLineBufferSize = 256;

// Prints the whole text for the edition of `oemId` through the console printer,
// one line per literal message.
void printFullUsageText(uint8_t oemId);
