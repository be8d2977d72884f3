/*
 * Controls the controller's performance monitor and saves its results. run first reads the
 * controller information and goes on only if the support bit is set, then acts on the requested
 * action. Starting and stopping are one command that differs in its interval. Fetching prepares
 * the output file, sizes a buffer from the drive counts, reads the results and commits the file
 * only after the text was written.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/PerfMonCp.h"

#include <vector>

#include "CpMgmt/CmdPro/EventsAndMonitoring/EventFile.h"
#include "CpMgmt/CmdPro/EventsAndMonitoring/PerfMonResultsCsv.h"
#include "core/ByteOrder.h"
#include "core/LogFiles.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint8_t kLogLevelError = 3;

// An interval of 0 stops the collection, any other value starts it. The command carries no data
// buffer.
uint32_t sendStartStop(Controller* controller, uint16_t interval) {
    DcmdCbxDpParams params(kDcmdCtrlStartStopPerfMon, interval, 0, 0, nullptr, 0, 0, 0);
    return controller->execute(&params);
}

}  // namespace

uint32_t PerfMonCp::run(const CpContext& cp, PerfMonParsedObject& record) {
    uint8_t info[cbxctrlinfo::kLength] = {};
    DcmdCbxDpParams readInfo(kDcmdCtrlGetInfo, 0, 0, 0, info, sizeof info, 0, 0);
    uint32_t status = cp.controller->execute(&readInfo);
    if (status != 0) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, "PerfMon");
        return status;
    }
    // The shift binds tighter than the mask, so this tests bit 11 alone: a word of 0x00000800
    // passes.
    if ((getLe32(info + cbxctrlinfo::kVdOperations) >> kSupportBit & 1u) == 0) {
        printMessage(msg::kLiteral, "Performance Monitor is not supported\n");
        return kFailed;
    }
    switch (record.getAction()) {
        case perfmon::kStart: {
            // A value of 0 must not reach the command, where it would mean stop, so it becomes 5
            // minutes.
            const uint16_t interval = record.getValue() != 0 ? record.getValue() : kDefaultInterval;
            status = sendStartStop(cp.controller, interval);
            break;
        }
        case perfmon::kStop: status = sendStartStop(cp.controller, 0); break;
        case perfmon::kGetResults:
            status = getResults(cp, record);
            if (status == kFailed) return status;  // reported where it happened
            break;
        default: return kFailed;
    }
    if (status != 0) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, "PerfMonCp");
        return status;
    }
    return 0;
}

// kFailed once reported; otherwise the fetch's status (the caller reports a
// failed fetch).
uint32_t PerfMonCp::getResults(const CpContext& cp, PerfMonParsedObject& record) {
    const string name = record.getFileName();
    EventFile file;
    // Opened before the fetch, so an unusable name fails without a results command being sent.
    // Each return before commit leaves the temporary file to EventFile's destructor, which removes
    // it.
    if (!file.open(name.c_str(), true)) {
        logDebugMessage(__FILE__, __LINE__, kLogModuleCommandTool, kLogLevelError, logid::kOpenFileFailed,
                        name.c_str());
        return kFailed;
    }
    RaidManager* manager = RaidManager::getInstance(cp.controller);
    if (manager == nullptr) {
        printMessage(msg::kNoRaidManager, cp.adapterNumber);
        return kFailed;
    }
    // Counts that cannot be read size the results as for none.
    uint8_t vds = 0;
    uint8_t cacheVds = 0;
    if (manager->getVdCount(&vds) != 0) vds = 0;
    if (manager->getSsdCacheVdCount(&cacheVds) != 0) cacheVds = 0;
    // The total includes the cache drives, which have their own record size. With 5 drives of
    // which 2 are cache drives, the buffer is the fixed part plus 3 * kPerLd plus 2 * kPerSsc.
    const auto ordinary = static_cast<uint8_t>(vds - cacheVds);
    const uint32_t size =
        perfmoncsv::kFixedSize + perfmoncsv::kPerLd * ordinary + perfmoncsv::kPerSsc * cacheVds;
    std::vector<uint8_t> results(size, 0);
    DcmdCbxDpParams fetch(kDcmdCtrlGetPerfMonResults, 0, 0, 0, results.data(), size, 0, 0);
    const uint32_t status = cp.controller->execute(&fetch);
    if (status != 0) return status;  // nothing was read: the file stays as it was
    // The order matters: commit runs only if the text was written, since it gives the temporary
    // file the real name.
    if (perfmoncsv::writeResultsCsv(results.data(), size, file.handle()) != 0 || !file.commit()) {
        printMessage(msg::kFileWriteFailed);
        return kFailed;
    }
    return 0;
}
