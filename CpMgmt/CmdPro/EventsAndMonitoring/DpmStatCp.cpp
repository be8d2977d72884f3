/*
 * Clears one kind of a controller's drive performance statistics, or prints the monitor's
 * configuration and then one kind of statistics for one or all drives. The display reads the
 * configuration first, because its tick rate turns the drives' tick counts into milliseconds. It
 * then gathers the drives, by place or from the whole list, and hands each to the show method of
 * the requested kind. Those methods read raw little-endian buffers from the drive, pick fields by
 * byte offset and print cell by cell. A failed drive read ends the display.
 */
#include "CpMgmt/CmdPro/EventsAndMonitoring/DpmStatCp.h"

#include <algorithm>
#include <vector>

#include "CpMgmt/CpTextUtils.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/EnclSlotId.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxFormat.h"
#include "core/VxMessage.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

// Clear operation and the kind masks of the controller's statistics.
constexpr uint8_t kDpmClear = 2;
// One row per kind that can be cleared: the statistic's token, its single bit in the mask sent to
// the controller, and the text for either result.
struct KindClear {
    uint16_t kind;
    uint8_t mask;
    const char* failed;
    const char* done;
};
constexpr KindClear kClears[] = {
    {TOKEN_DPM_LCT, 2, "failed to Clear LCT", "Successfully cleared DPM Logest command statistics\n"},
    {TOKEN_DPM_HIST, 4, "failed to Clear HIST", "Successfully cleared DPM Histogram\n"},
    {TOKEN_RA, 8, "failed to Clear RA", "Successfully cleared DPM Running average statistics\n"},
    {TOKEN_DPM_EXT, 16, "failed to Clear EXT", "Successfully cleared DPM Extended drive statistics\n"},
};

// The monitor's configuration words.
constexpr uint32_t kConfigWords = 4;
constexpr uint32_t kConfigMaxCommands = 0;  // high half of word 0
constexpr uint32_t kConfigMaxLatency = 1;   // low half of word 1
constexpr uint32_t kConfigTickRate = 2;

// Pages and kinds of a drive's statistics.
constexpr uint32_t kLongestPage = 2;
constexpr uint32_t kHistogramKind = 3;
constexpr uint32_t kAveragesPage = 4;
// Seven 64-bit values. The offsets below count bytes in the page as readPage lays it out, so two
// u32 fields share one value: IOPS is the low half of value 0 and the transfer rate its high half.
constexpr uint32_t kPageSize = PdData::kPerfStatsValues * 8;
static_assert(kPageSize == 56);
constexpr uint32_t kIops = 0;
constexpr uint32_t kTransferRate = 4;
constexpr uint32_t kResponseTicks = 8;
constexpr uint32_t kQueueDepth = 12;
constexpr uint32_t kSectorsRead = 16;     // u64
constexpr uint32_t kSectorsWritten = 24;  // u64
constexpr uint32_t kSectorsFua = 32;      // u64
constexpr uint32_t kReadCommands = 40;
constexpr uint32_t kWriteCommands = 44;
constexpr uint32_t kFuaCommands = 48;
constexpr uint32_t kFlushCommands = 52;
static_assert(kFlushCommands + 4 == kPageSize);

// The longest commands: ten records.
constexpr uint32_t kLongestRecords = 10;
// The times and the stamp end at byte 24 and the 16 command bytes fill the rest; the first 12
// bytes are not used here.
constexpr uint32_t kLongestRecordSize = 40;
constexpr uint32_t kLongestStart = 12;
constexpr uint32_t kLongestEnd = 16;
constexpr uint32_t kLongestStamp = 20;
constexpr uint32_t kLongestCdb = 24;
constexpr uint32_t kCdbBytes = 16;
static_assert(kLongestRecords * kLongestRecordSize == PdData::kLongestCommandsSize);
static_assert(kLongestCdb + kCdbBytes == kLongestRecordSize);

constexpr uint32_t kHistogramBins = PdData::kHistogramSize / 4;
static_assert(kHistogramBins == 38);

constexpr uint32_t kSinceStartMark = 0xFF000000;
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint16_t kNoEnclosure = EnclSlotId::kNoEnclosure;

// A text outside the message table: formatted here, printed as a literal.
template <class... A>
void say(const char* format, A... args) {
    char text[kConsoleMessageBufferSize];
    vxFormatF(text, sizeof text, format, args...);
    printMessage(msg::kLiteral, text);
}

// Ticks as milliseconds; a tick rate of 0 shows 0.
double ticksToMs(uint32_t ticks, uint32_t tickRate) {
    // The factor 1000.0 moves the product to double, so large tick counts do not overflow 32 bits.
    // At 2000 ticks a second, 5 ticks are 2.5 ms.
    return tickRate == 0 ? 0.0 : ticks * 1000.0 / tickRate;
}

uint32_t readPage(PhysicalDevice* pd, uint32_t page, uint8_t out[kPageSize]) {
    uint64_t values[PdData::kPerfStatsValues] = {};
    const uint32_t status = pd->getPerfStats(page, values);
    if (status != 0) return status;
    // Written back as little-endian bytes so that getLe32 and getLe64 find the fields at the same
    // offsets on every host. After a failed read `out` keeps what it had.
    for (uint32_t i = 0; i < PdData::kPerfStatsValues; ++i) putLe64(out + 8 * i, values[i]);
    return 0;
}

// Enclosure, then slot; a drive whose place cannot be read sorts as equal.
bool beforeByPlace(PhysicalDevice* a, PhysicalDevice* b) {
    uint16_t encA = 0, encB = 0;
    uint8_t slotA = 0, slotB = 0;
    if (a->getEnclDeviceId(&encA) != 0 || b->getEnclDeviceId(&encB) != 0 || a->getSlotNumber(&slotA) != 0 ||
        b->getSlotNumber(&slotB) != 0)
        return false;
    return encA != encB ? encA < encB : slotA < slotB;
}

}  // namespace

bool DpmStatCp::isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

std::string DpmStatCp::formatTimestamp(uint32_t stamp) {
    // A top byte of 0xFF marks a time since start, with the seconds in the low 24 bits. 0xFF015180
    // holds 86400 seconds and gives "1:0:0 ": days, hours and minutes, without seconds.
    const bool sinceStart = (stamp & kSinceStartMark) == kSinceStartMark;
    const uint32_t seconds = sinceStart ? stamp & ~kSinceStartMark : stamp;
    uint32_t days = seconds / kSecondsPerDay;
    const uint32_t rest = seconds % kSecondsPerDay;
    const uint32_t hours = rest / 3600;
    const uint32_t minutes = rest % 3600 / 60;
    const uint32_t secs = rest % 60;
    char text[64];
    if (sinceStart) {
        vxFormatF(text, sizeof text, "%d:%d:%d ", days, hours, minutes);
        return text;
    }
    int year = 2000;
    while (days >= 365) {
        // Day 365 of a leap year is its 31 December. Going on would take 366 from 365 and wrap the
        // unsigned count. 31536000 seconds stay in 2000 and come out as "00-12-31,00:00:00 ".
        if (days == 365 && isLeapYear(year)) break;
        days -= isLeapYear(year) ? 366 : 365;
        ++year;
    }
    static const uint32_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 1;
    // Ends at 12 with December's days left over; `days` is then counted from 0, hence the + 1 in
    // the text.
    for (; month < 12; ++month) {
        const uint32_t length = month == 2 && isLeapYear(year) ? 29 : kMonthDays[month - 1];
        if (days < length) break;
        days -= length;
    }
    // showLongestCommands cuts this text by position, date in characters 0 to 7 and time from 9,
    // so a change of the format must be made there too.
    vxFormatF(text, sizeof text, "%02d-%02d-%02d,%02d:%02d:%02d ", year - 2000, month, days + 1, hours,
              minutes, secs);
    return text;
}

uint32_t DpmStatCp::run(const CpContext& cp, DpmStatParsedObject& record) {
    // Whatever is not a clear is taken as a display.
    if (record.getAction() == TOKEN_CLEAR) return clearStatistics(cp, record.getStatKind());
    return display(cp, record);
}

uint32_t DpmStatCp::clearStatistics(const CpContext& cp, uint16_t kind) {
    for (const KindClear& k : kClears) {
        if (k.kind != kind) continue;
        // The operation and the mask go together, so one call clears one kind. The controller's
        // status is returned as it came.
        const uint32_t status = cp.adapter->setDpmConfig(kDpmClear, k.mask);
        printMessage(msg::kLiteral, status != 0 ? k.failed : k.done);
        return status;
    }
    // A kind without a row fails with nothing sent and nothing printed.
    return kFailed;
}

uint32_t DpmStatCp::display(const CpContext& cp, DpmStatParsedObject& record) {
    uint8_t state = 0;
    uint32_t config[kConfigWords] = {};
    if (cp.adapter->getDpmConfig(&state, config) != 0) {
        printMessage(msg::kOperationFailed, cp.adapterNumber, "get DPM performance monitoring configuration");
        return kFailed;
    }
    const uint32_t tickRate = config[kConfigTickRate];
    say("Drive Performance Monitor Configuration for %d\n", cp.adapterNumber);
    say("Performance Monitor: %s\n", state != 0 ? "ON" : "OFF");
    // Each limit is half of its word: 0x00140000 shifted by 16 is 20. The next one masks the low
    // half instead.
    say("Max commands for averaging: %d\n", config[kConfigMaxCommands] >> 16);
    say("Max latency commands to save: %d\n", config[kConfigMaxLatency] & 0xFFFF);
    printMessage(msg::kNewLine);
    const uint16_t kind = record.getStatKind();
    // The averages form one table with a line per drive, so their heading is printed once, before
    // the loop. The other kinds print a heading for each drive in their show methods.
    if (kind == TOKEN_RA) {
        say("Requested data: Running Average Drive Statistics\n");
        say("\n");
        say("Enclosure   Slot                           Queue      Xfer       Resp\n");
        say("Device ID | Number | Device Id |  IOPs  |  Depth  |   Rate    |  Time\n");
        say("          |        |           |        |         |   (MB/s)  |  (ms)\n");
        say("\n");
    }

    std::vector<PhysicalDevice*> drives;
    if (record.namesDrive()) {
        uint16_t enclosure = record.getDriveEnclosure();
        // The enclosure is passed by address, and the lookup and the message below use the value
        // it holds after this call.
        const uint32_t resolved = resolveEnclosureId(cp.cpController, &enclosure);
        if (resolved != 0) return resolved;
        EnclSlotId place(enclosure, record.getDriveSlot());
        PhysicalDevice* pd = cp.manager->getPdByEnclSlot(&place);
        // An empty place is reported by this message alone: `drives` stays empty, the loop has
        // nothing to do and the result is 0.
        if (pd == nullptr)
            printMessage(msg::kPdNotFound, record.getAdapterNumber(), formatEnclosureId(enclosure),
                         record.getDriveSlot());
        else drives.push_back(pd);
    } else {
        ArrayList<PhysicalDevice*>* list = nullptr;
        const uint32_t status = cp.manager->getPdList(&list);
        if (status != 0 || list == nullptr) {
            printMessage(msg::kOperationFailed, cp.adapterNumber, "get PD list");
            // A null list with a status of 0 still has to count as a failure.
            return status != 0 ? status : kFailed;
        }
        for (uint8_t i = 0; i < list->getCount(); ++i)
            if (list->get(i) != nullptr) drives.push_back(list->get(i));
        std::stable_sort(drives.begin(), drives.end(), beforeByPlace);
    }

    for (PhysicalDevice* pd : drives) {
        uint16_t enclosure = 0;
        // A drive whose enclosure cannot be read is passed over without a message, and the others
        // are still shown.
        if (pd->getEnclDeviceId(&enclosure) != 0) continue;
        // The averages print the place within their table row. For the other kinds it comes first
        // as separate lines, and a slot or device id that cannot be read skips the drive's
        // statistics, after the lines already printed.
        if (kind != TOKEN_RA) {
            uint8_t slot = 0;
            if (pd->getSlotNumber(&slot) != 0) continue;
            if (enclosure == kNoEnclosure) say("Enclosure Device ID: %s\n", "N/A");
            else say("Enclosure Device ID: %d\n", enclosure);
            say("Slot Number: %d\n", slot);
            uint16_t deviceId = 0;
            if (pd->getDeviceId(&deviceId) != 0) continue;
            say("Device Id: %d\n", deviceId);
        }
        // Stays kFailed for a kind the switch does not know, so such a request ends in the message
        // below at the first drive.
        uint32_t status = kFailed;
        switch (kind) {
            case TOKEN_RA: status = showRunningAverage(pd, enclosure, tickRate); break;
            case TOKEN_DPM_LCT: status = showLongestCommands(pd, tickRate); break;
            case TOKEN_DPM_HIST: status = showHistogram(pd); break;
            case TOKEN_DPM_EXT: status = showExtendedStats(pd); break;
            default: break;
        }
        // Drives after the failed one are not tried, and the caller gets kFailed in place of the
        // drive's own status.
        if (status != 0) {
            printMessage(msg::kOperationFailed, cp.adapterNumber, "get DPM data");
            return kFailed;
        }
    }
    return 0;
}

uint32_t DpmStatCp::showRunningAverage(PhysicalDevice* pd, uint16_t enclosure, uint32_t tickRate) {
    uint8_t page[kPageSize] = {};
    uint8_t statistics[PdData::kStatisticsSize] = {};
    // Both reads come before the first cell, so a failure leaves no half-printed row in the table.
    if (readPage(pd, kAveragesPage, page) != 0 || pd->getStatistics(kAveragesPage, statistics) != 0)
        return kFailed;
    // The cells of a row are separate prints without a line end; their widths follow the three
    // heading lines in display and must change with them.
    if (enclosure == kNoEnclosure) say("%12s", "N/A");
    else say("%-12d", enclosure);
    uint8_t slot = 0;
    // A slot that cannot be read shows as 0 and the row goes on.
    if (pd->getSlotNumber(&slot) != 0) slot = 0;
    say("%-9d", slot);
    uint16_t deviceId = 0;
    // Without a device id the row is closed early and still counts as success, so display
    // continues with the next drive.
    if (pd->getDeviceId(&deviceId) != 0) {
        say("\n");
        return 0;
    }
    say("%-11d", deviceId);
    say("%-9d", getLe32(page + kIops));
    say("%-10d", getLe32(page + kQueueDepth));
    // Divided by 1024 for the MB/s column: a raw 2560 prints as 2.5000.
    say("%-12.4f ", getLe32(page + kTransferRate) / 1024.0);
    say("%-10.4f ", ticksToMs(getLe32(page + kResponseTicks), tickRate));
    say("\n");
    return 0;
}

uint32_t DpmStatCp::showLongestCommands(PhysicalDevice* pd, uint32_t tickRate) {
    uint8_t page[kPageSize] = {};
    uint8_t records[PdData::kLongestCommandsSize] = {};
    if (readPage(pd, kLongestPage, page) != 0 || pd->getStatistics(kLongestPage, records) != 0)
        return kFailed;
    say("                    Resp \n");
    say("Date    |   Time  | Time(ms) | CDB/ATA Task File(hex)\n");
    say("-----------------------------------------------------------------------------\n");
    say("\n");
    for (uint32_t i = 0; i < kLongestRecords; ++i) {
        // Record 9, the last, covers bytes 360 to 399 of the 400.
        const uint8_t* record = records + kLongestRecordSize * i;
        const uint32_t stamp = getLe32(record + kLongestStamp);
        // A stamp of 0 shows a 0 in both columns, where formatTimestamp would give the first
        // second of 2000. The rest of the row is printed all the same.
        if (stamp == 0) {
            say("%-9d", 0);
            say("%-9d", 0);
        } else {
            const std::string text = formatTimestamp(stamp);
            say("%-9s", text.substr(0, 8).c_str());
            // substr throws when its start lies past the end, so a short text such as "1:0:0 "
            // gets a blank time column instead.
            say(" %-9s", text.size() > 9 ? text.substr(9).c_str() : "");
        }
        // Unsigned subtraction gives the right span even when the tick counter wrapped in between:
        // from 0xFFFFFFF0 to 0x10 is 32 ticks.
        const uint32_t ticks = getLe32(record + kLongestEnd) - getLe32(record + kLongestStart);
        say(" %-10.4f", ticksToMs(ticks, tickRate));
        // All 16 bytes are printed, whatever the length of the command in them.
        for (uint32_t b = 0; b < kCdbBytes; ++b) say("%02x ", record[kLongestCdb + b]);
        say("\n");
    }
    say("\n");
    return 0;
}

uint32_t DpmStatCp::showHistogram(PhysicalDevice* pd) {
    uint8_t histogram[PdData::kHistogramSize] = {};
    uint8_t statistics[PdData::kStatisticsSize] = {};
    if (pd->getResponseTimeHistogram(histogram) != 0 || pd->getStatistics(kHistogramKind, statistics) != 0)
        return kFailed;
    const char* dashes = "------------------------------------------  \n";
    say("\n");
    say(dashes);
    say("Bin       Respose Time (ms)   IO Count \n");
    say(dashes);
    // The upper bounds are not in the data but counted here: 1 to 10 by 1, then to 100 by 10, to
    // 1000 by 100 and to 10000 by 1000. That is 10 + 9 + 9 + 9 = 37 bins, and the 38th holds what
    // took longer.
    int bound = 1;
    int step = 1;
    for (uint32_t bin = 0; bin < kHistogramBins; ++bin) {
        say("%-4d     ", bin + 1);
        // The last bin is open-ended and must be tested first, since its `bound` has already gone
        // past 10000 and would match the next case.
        if (bin + 1 == kHistogramBins) say(" %d+ %-6s", 10000, " ");
        else if (bound >= 10000) say(" %d  %-6s", 10000, " ");
        else say(" %-10d   ", bound);
        say("       %d\n", getLe32(histogram + 4 * bin));
        // The step grows before it is added: at bound 10 it becomes 10 and the next bound is 20.
        // In the other order 11 would follow.
        if (bound == 10 * step) step *= 10;
        bound += step;
    }
    say(dashes);
    say("\n");
    say("\n");
    say("\n");
    return 0;
}

uint32_t DpmStatCp::showExtendedStats(PhysicalDevice* pd) {
    uint8_t page[kPageSize] = {};
    uint8_t statistics[PdData::kStatisticsSize] = {};
    // The same page as for the running averages; here the counters from byte 16 on are shown.
    if (readPage(pd, kAveragesPage, page) != 0 || pd->getStatistics(kAveragesPage, statistics) != 0)
        return kFailed;
    say("  Sectors                                      Commands\n");
    say("-------------------------------------------------------------------------------\n");
    say("Read        Write       Write-FUA      Read        Write       Write-FUA  Flush \n");
    say("------------------------------------------------------------------------------- \n");
    // The sector counts are 64 bits wide, unlike the commands. Their widths of 12, 12 and 15 bring
    // the command columns to position 39, as in the heading.
    say("%-12llu", getLe64(page + kSectorsRead));
    say("%-12llu", getLe64(page + kSectorsWritten));
    say("%-15llu", getLe64(page + kSectorsFua));
    for (uint32_t at : {kReadCommands, kWriteCommands, kFuaCommands}) {
        const uint32_t count = getLe32(page + at);
        // A count of all ones is shown as hashes, not as a number.
        if (count == 0xFFFFFFFF) say("%-12s", "########");
        else say("%-12d", count);
    }
    say("%-10d\n", getLe32(page + kFlushCommands));
    say("\n");
    return 0;
}
