// The firmware's terminal log, read and printed chunk by chunk from its
// start. Each chunk names how many text bytes it carries; the reader goes on
// to the next offset only after a full chunk, and never trusts a count that
// its chunk cannot hold or one that would not move it forward, so that a
// confused firmware cannot keep it reading forever.
#pragma once

#include <cstdint>

class Controller;

class TerminalLogReader {
public:
    static constexpr uint32_t kTransferLength = 1024;
    // Four zero bytes past the transfer end every chunk's text.
    static constexpr uint32_t kBufferSize = kTransferLength + 4;
    static constexpr uint32_t kChunkBytes = 4;  // u32
    static constexpr uint32_t kText = 8;
    static constexpr uint32_t kFullChunk = kTransferLength - kText;

    // Prints every chunk's text through the message table; a failed read
    // prints its message and ends the log. The status of the last read.
    static uint32_t printLog(Controller* controller);
};
