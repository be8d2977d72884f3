#include "CpMgmt/CmdPro/EventsAndMonitoring/TerminalLogReader.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/AllInOneLogMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"

namespace {}  // namespace

uint32_t TerminalLogReader::printLog(Controller* controller) {
    if (controller == nullptr) return kFailed;
    uint8_t chunk[kBufferSize];
    uint32_t offset = 0;
    for (;;) {
        std::memset(chunk, 0, sizeof chunk);
        DcmdCbxDpParams params(kDcmdCtrlReadTerminalLog, offset, 0, 0, chunk, kTransferLength, 0, 0);
        const uint32_t status = controller->execute(&params);
        if (status != 0) {
            printMessage(msg::kTermLogReadFailed);
            return status;
        }
        printMessage(msg::kLiteral, reinterpret_cast<const char*>(chunk + kText));
        const uint32_t bytes = getLe32(chunk + kChunkBytes);
        // Only a full chunk has a next one: a short or empty chunk is the
        // last, and a count beyond what a chunk holds, or one that would wrap
        // the offset back, ends the log as well.
        if (bytes != kFullChunk || offset + bytes <= offset) return 0;
        offset += bytes;
    }
}
