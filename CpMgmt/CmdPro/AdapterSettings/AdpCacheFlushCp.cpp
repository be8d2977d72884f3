/*
 * Asks the adapter to flush its caches and prints one of two messages. A nonzero flush status is
 * turned into kFailed here.
 */
#include "CpMgmt/CmdPro/AdapterSettings/AdpCacheFlushCp.h"

#include "core/VxMessage.h"
#include "core/messages/AdapterMaintenanceMessages.h"
#include "raid/Adapter.h"

uint32_t AdpCacheFlushCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    if (cp.adapter->flushCache() != 0) {
        printMessage(msg::kCacheFlushFailed, cp.adapterNumber);
        return kFailed;
    }
    printMessage(msg::kCacheFlushed, cp.adapterNumber);
    return 0;
}
