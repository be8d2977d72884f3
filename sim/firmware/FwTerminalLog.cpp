// The firmware's terminal log, read a chunk at a time from the byte offset
// in mailbox word 0: the log's whole length, the bytes of this chunk, then
// its text, as much as the data area holds after the eight-byte head. An
// offset at or past the end gives an empty chunk, which tells the reader it
// has everything.
#include <algorithm>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwReply.h"

namespace sim {
namespace {

constexpr uint32_t kLogLength = 0;   // u32
constexpr uint32_t kChunkBytes = 4;  // u32
constexpr uint32_t kText = 8;

uint8_t readTerminalLog(FwRequest& r) {
    const std::string& log = r.controller.terminalLog;
    const size_t offset = std::min<size_t>(r.mbox[0], log.size());
    const size_t room = r.length > kText ? r.length - kText : 0;
    const size_t bytes = std::min(room, log.size() - offset);
    std::vector<uint8_t> reply(kText + bytes);
    putLe32(&reply[kLogLength], static_cast<uint32_t>(log.size()));
    putLe32(&reply[kChunkBytes], static_cast<uint32_t>(bytes));
    std::copy_n(log.begin() + static_cast<std::ptrdiff_t>(offset), bytes, reply.begin() + kText);
    return answerWith(r, reply);
}

const FwRegistration registration(kDcmdCtrlReadTerminalLog, readTerminalLog);

}  // namespace
}  // namespace sim
