#include "CpMgmt/CmdPro/AdapterSettings/AdpCacheFlushCp.h"

#include "core/VxMessage.h"
#include "raid/Adapter.h"

namespace {

constexpr uint32_t kMsgFlushed = 0x31200;
constexpr uint32_t kMsgFlushFailed = 0x31201;

}  // namespace

uint32_t AdpCacheFlushCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    if (cp.adapter->flushCache() != 0) {
        printMessage(kMsgFlushFailed, cp.adapterNumber);
        return kFailed;
    }
    printMessage(kMsgFlushed, cp.adapterNumber);
    return 0;
}
