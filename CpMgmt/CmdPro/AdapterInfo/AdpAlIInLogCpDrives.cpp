// The device and logical-drive sections of the all-in-one report.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <memory>
#include <string>

#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogCp.h"
#include "CpMgmt/CmdPro/AdapterInfo/AdpAlIInLogText.h"
#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "raid/Array.h"
#include "raid/DiskGroup.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

using namespace alilog;

namespace {

namespace pdl = cbxpdlist;
namespace pdi = cbxpdinfo;
namespace ldl = cbxldlist;

// Drive information fields beyond those the RAID model reads.
constexpr uint32_t kSasAddressSlots = 4;  // u64 each, from kSasAddresses
// Four addresses of eight bytes must end before the raw size field, so that a walk over all the
// slots stays clear of the sizes.
static_assert(pdi::kSasAddresses + 8 * kSasAddressSlots <= pdi::kRawBlocks);
constexpr uint32_t kRunningOps = 260;  // u32: bit 0 rebuild, 1 patrol read, 2 clear
constexpr uint32_t kOpProgress = 264;  // u16 progress, u16 elapsed seconds per bit
// The 12 bytes are the three pairs of progress and elapsed time, one for each operation bit; a
// fourth operation would need 16.
static_assert(pdi::kSlot < kRunningOps && kOpProgress + 12 <= pdi::kIdPageTail);

// Logical-drive list entry: the size after the reference.
constexpr uint32_t kLdListSize = 8;  // u64
// The size is the last field of the entry, so its end must equal the entry size of the shared list
// layout; if that layout changes, the build stops here.
static_assert(kLdListSize + 8 == ldl::kEntrySize);

// Logical-drive information.
namespace ldinfo {
constexpr uint32_t kLength = 384;
constexpr uint32_t kTargetId = 0;
constexpr uint32_t kSequence = 2;  // u16
constexpr uint32_t kName = 4;
constexpr uint32_t kNameSize = 16;
constexpr uint32_t kDefaultCache = 20;
constexpr uint32_t kAccess = 21;
constexpr uint32_t kDiskCache = 22;
constexpr uint32_t kCurrentCache = 23;
constexpr uint32_t kBgiDisabled = 24;
constexpr uint32_t kPrimaryLevel = 32;
constexpr uint32_t kLevelQualifier = 33;
constexpr uint32_t kSecondaryLevel = 34;
constexpr uint32_t kStripExponent = 35;
constexpr uint32_t kDrivesPerSpan = 36;
constexpr uint32_t kSpanDepth = 37;
constexpr uint32_t kState = 38;
constexpr uint32_t kInitState = 39;
constexpr uint32_t kConsistent = 40;
constexpr uint32_t kPreservedCache = 43;
constexpr uint32_t kSpans = 64;  // 24 bytes each: u64 start, u64 blocks, u16 array
constexpr uint32_t kSpanSize = 24;
constexpr uint32_t kMaxSpans = 8;
constexpr uint32_t kSize = 256;               // u64
constexpr uint32_t kActiveOperations = 264;   // u32: 0 CC, 1 BGI, 2 init, 3 reconstruction
// The bit number in kActiveOperations picks the pair, four bytes each: initialization, bit 2, has
// its progress at 268 + 8 = 276 and its seconds at 278.
constexpr uint32_t kOperationProgress = 268;  // u16 progress, u16 elapsed seconds per operation
constexpr uint32_t kOwnerDeviceId = 300;      // u16
// The spans must end exactly where the size begins: 64 + 24 * 8 = 256. The second half keeps the
// last field read inside the block.
static_assert(kSpans + kSpanSize * kMaxSpans == kSize && kOwnerDeviceId + 2 <= kLength);
}  // namespace ldinfo

// Pass-through of READ DEFECT DATA (12): the list byte picks the list
// (primary or grown) and the format; the reply's header carries the list's
// length in bytes, eight per entry.
constexpr uint8_t kReadDefectData12 = 0xB7;
// 0x10 asks for the primary list and 0x08, in the constant below, for the grown one. Both add
// format 5 in the low three bits, which is why one entry size serves for both lists.
constexpr uint8_t kPrimaryList = 0x15;
constexpr uint8_t kGrownList = 0x0D;
// The count is taken from the header at the front of the reply, so the list itself need not fit in
// here.
constexpr uint32_t kDefectReplyLength = 512;
constexpr uint32_t kDefectListLength = 4;  // u32, big-endian
constexpr uint32_t kDefectEntrySize = 8;
constexpr uint8_t kSenseLength = 32;
constexpr uint8_t kToHost = 2;
// The frame names a drive by one byte.
constexpr uint16_t kMaxPassThroughTarget = 0xFF;

// Memory from vxNewArray goes back through vxDeleteArray; the default deleter of unique_ptr would
// use delete[] and not match it.
struct FreeArray {
    void operator()(uint8_t* p) const { vxDeleteArray(p); }
};

template <typename... A>
std::string line100(const char* format, A... args) {
    return formatted<100>(format, args...);
}

// An inquiry field with every byte that does not print as a blank.
std::string printable(const uint8_t* bytes, size_t size) {
    // Inquiry fields have a fixed width and no terminator, so the text is built with an explicit
    // size. A zero byte becomes a blank and does not end the text, which keeps its full length.
    std::string text(reinterpret_cast<const char*>(bytes), size);
    // Where char is signed, bytes from 0x80 up compare as negative and are caught by the lower
    // bound; where it is unsigned, the upper bound catches them.
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = ' ';
    return text;
}

const char* deviceTypeName(uint8_t type) {
    switch (type) {
        case 0: return "DISK";
        case 1: return "TAPE";
        case 3: return "PROCESSOR";
        case 5: return "CDROM";
        case 13: return "SES ENCLOSURE";
        default: return "UNKNOWN";
    }
}

const char* stateName(uint16_t state, uint8_t powerState) {
    switch (state) {
        // The power state counts for this state alone, and any value other than 0 reads as spun
        // down.
        case 0: return powerState == 0 ? "Unconfigured(good), Spun Up" : "Unconfigured(good), Spun down";
        case 1: return "Unconfigured(bad)";
        case 2: return "Hotspare";
        case 16: return "Offline";
        case 17: return "Failed";
        case 20: return "Rebuild";
        case 24: return "Online";
        case 32: return "Copyback";
        default: return "Unknown";
    }
}

const char* speedName(uint8_t speed) {
    switch (speed) {
        case 1: return "1.5Gb/s";
        case 2: return "3.0Gb/s";
        case 3: return "6.0Gb/s";
        case 4: return "12.0Gb/s";
        default: return "Unknown";
    }
}

const char* interfaceName(uint16_t typeFlags) {
    // The interface is held in the top four bits of the word: 0x2000 shifts down to 2 and gives
    // "SAS". The lower twelve bits play no part.
    switch (typeFlags >> 12) {
        case 1: return "Parallel SCSI";
        case 2: return "SAS";
        case 3: return "SATA";
        case 4: return "FC";
        default: return "Unknown";
    }
}

// The SAS addresses in pairs; an odd count shows the next stored address
// too, and no more than the block stores.
void printSasAddresses(const uint8_t* pd) {
    // The path count comes from the device and may exceed the slots of the block, so it is clamped
    // before it drives the loop.
    const uint32_t paths = std::min<uint32_t>(pd[pdi::kPathCount], kSasAddressSlots);
    auto address = [pd](uint32_t i) { return getLe64(pd + pdi::kSasAddresses + 8 * i); };
    // With 3 paths i takes the values 0 and 2, and slot 3 is printed as well. As paths is at most
    // 4, i + 1 is at most 3 and stays within the slots; this relies on the number of slots being
    // even.
    for (uint32_t i = 0; i < paths; i += 2) {
        literal(line100("\n%s %d%s0x%-23" PRIx64, "SAS Address", static_cast<int>(i), ":     ", address(i)));
        literal(
            line100("%s %d%s0x%" PRIx64, "SAS Address", static_cast<int>(i + 1), ":       ", address(i + 1)));
    }
}

std::string sizeText(uint64_t blocks, uint16_t blockSize) {
    return line100("%" PRIu64 " MB", blocksToMb(blocks, blockSize));
}

struct ProgressName {
    unsigned bit;
    // The two tables use this field differently. For drives it is a plain name, printed through a
    // %s; for virtual drives it is a whole format with two %d, handed to line100 as the format
    // itself. A row moved between the tables would print wrongly.
    const char* format;
};
constexpr ProgressName kDriveOperations[] = {
    {0, "Rebuild in progress"}, {1, "Patrol Read in progress"}, {2, "Clear in progress"}};
constexpr ProgressName kVdOperations[] = {
    {0, "\tCheck Consistency in progress : Progress = %d; Elapsed Secs = %d\n"},
    {1, "\tBackground Initialization in progress : Progress = %d; Elapsed Secs = %d\n"},
    {2, "\tForeground Initialization in progress : Progress = %d; Elapsed Secs = %d\n"},
    {3, "\tReconstruction in progress : Progress = %d; Elapsed Secs = %d\n"},
};

void printDriveProgress(const uint8_t* pd) {
    const uint32_t running = getLe32(pd + kRunningOps);
    // The mask covers the three rows of kDriveOperations. A new operation needs its bit here as
    // well as its row, or it would show nothing when it runs alone.
    if ((running & 0x7) == 0) return;
    literal(line100("\n%-35s :", "Drive Progress Information"));
    for (const ProgressName& op : kDriveOperations) {
        if (((running >> op.bit) & 1u) == 0) continue;
        // The pair goes with the bit number, not with the position among the running operations:
        // clear, bit 2, is read from 264 + 8 = 272 even when it is the sole one running.
        const uint8_t* pair = pd + kOpProgress + 4 * op.bit;
        literal(line100("%-35s : Progress = %d; Elapsed Seconds = %d\n", op.format, percent(getLe16(pair)),
                        static_cast<int>(getLe16(pair + 2))));
    }
}

// Cache policy texts: the default and the current policy differ in a blank.
std::string readText(uint8_t policy, bool current) {
    // Bits 2 and 3 are read together as one value: 0x0C is adaptive, 0x04 is plain read ahead, and
    // 0x08 alone falls through to no read ahead. A policy of 0x0D therefore gives adaptive read
    // ahead here and write back in writeText.
    if ((policy & 0x0C) == 0x0C) return "Adaptive Read Ahead";
    if ((policy & 0x0C) == 0x04) return "Read Ahead";
    return current ? "No Read Ahead " : "No Read Ahead";
}
std::string writeText(uint8_t policy, bool current) {
    if ((policy & 0x01) != 0) return current ? "Write Back" : "WriteBack ";
    return "Write through";
}
// Both bits, 5 and 6, must be set for cached IO; one of them alone, such as 0x20, still reads as
// direct.
const char* ioText(uint8_t policy) { return (policy & 0x60) == 0x60 ? "Cached IO" : "Direct IO"; }

std::string initText(uint8_t state) {
    switch (state) {
        case 0: return "No init in progress";
        case 1: return "Quick init in progress";
        case 2: return "Full init in progress";
        default: return line100("Unknown Init State : %d", state);
    }
}
std::string vdStateText(uint8_t state) {
    switch (state) {
        case 0: return "OFFLINE";
        case 1: return "PARTIALLY DEGRADED";
        case 2: return "DEGRADED";
        case 3: return "OPTIMAL";
        default: return line100("Undefined; val = 0x%X\n", state);
    }
}
std::string consistentText(uint8_t consistent) {
    switch (consistent) {
        case 0: return "Not Consistent or Not Applicable";
        case 1: return "Consistent";
        default: return line100("Unknown State : %d", consistent);
    }
}

}  // namespace

// ---- Devices ----

uint32_t AdpAlIInLogCp::printDevices(CpController* cpController, uint8_t /*adapterNumber*/) {
    Controller* controller = cpController->getController();
    // The list is read twice: a short probe tells how many devices the controller announces, and
    // from that number the length of the full read is worked out.
    uint8_t probe[pdl::kProbeLength] = {};
    DcmdCbxDpParams probeParams(kDcmdPdGetList, 0, 0, 0, probe, sizeof probe, 0, 0);
    uint32_t status = controller->execute(&probeParams);
    if (status != 0) return status;
    const uint32_t announced = getLe32(probe + pdl::kCount);
    // The announced number comes from outside and is checked before it sizes an allocation; the
    // narrowing to 32 bits in the next line relies on this.
    if (!pdl::announcedFits(probe)) return kFailed;
    const auto length = static_cast<uint32_t>(pdl::lengthFor(announced));
    std::unique_ptr<uint8_t[], FreeArray> list(vxNewArray<uint8_t>(length));
    if (!list) return kFailed;
    std::memset(list.get(), 0, length);
    DcmdCbxDpParams listParams(kDcmdPdGetList, 0, 0, 0, list.get(), length, 0, 0);
    status = controller->execute(&listParams);
    if (status != 0) return status;
    // Devices can come or go between the two reads, so the second reply is checked against the
    // real length of the buffer and not against the count from the probe.
    if (!pdl::fits(list.get(), length)) return kFailed;

    literal("\n                              Device Information");
    literal("\n                              ==================");
    newLine();
    // Taken from the second reply, the one whose entries are walked below; the count of the probe
    // is no longer used.
    const uint32_t count = pdl::entryCount(list.get(), length);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t deviceId = getLe16(pdl::entry(list.get(), i) + pdl::kDeviceId);
        // A fresh, zeroed block for each device, so that a short reply cannot show values of the
        // device before it.
        uint8_t pd[pdi::kSize] = {};
        DcmdCbxDpParams params(kDcmdPdGetInfo, deviceId, 0, 0, pd, sizeof pd, 0, 0);
        status = controller->execute(&params);
        // One device that cannot be read ends the section and, through printReport, the whole
        // report; the devices printed before it stay.
        if (status != 0) return status;
        // A reply about another device is no answer about this one.
        if (!pdi::describes(pd, deviceId)) return kFailed;
        printDevice(cpController, pd);
        newLine();
        newLine();
    }
    return 0;
}

void AdpAlIInLogCp::printDevice(CpController* cpController, const uint8_t* pd) {
    const uint8_t* inquiry = pd + pdi::kInquiry;
    literal("\nDevice Name:       ");
    // The offsets are those of standard SCSI inquiry data: the vendor in bytes 8 to 15, the
    // product in 16 to 31, the revision in 32 to 35 and vendor-specific bytes in 36 to 55. The
    // vendor field is what appears as the device name.
    printMessage(msg::kPadded25, printable(inquiry + 8, 8).c_str());
    literal("Product Id:          ");
    literal(printable(inquiry + 16, 16));
    literal("\nRev:               ");
    printMessage(msg::kPadded25, printable(inquiry + 32, 4).c_str());
    literal("Vendor Specific:     ");
    literal(printable(inquiry + 36, 20));

    const uint16_t deviceId = getLe16(pd + pdi::kDeviceId);
    const uint8_t type = pd[pdi::kScsiType];
    const int pathCount = pd[pdi::kPathCount];
    // Type 0 is a disk. Any other type gets this shorter form with the enclosure and sequence
    // number, and returns before the error counts, defect lists and sizes that are printed for
    // disks.
    if (type != 0) {
        literal(line100("%-s%-25d", "\nDevice ID:         ", deviceId));
        literal(line100("%s%d\n", "Sequence Number:     ", getLe16(pd + pdi::kSequence)));
        literal(line100("%s%-25d", "Enclosure's ID:    ", getLe16(pd + pdi::kEnclDeviceId)));
        literal(line100("%s%d", "Enclosure index:     ", pd[pdi::kEnclIndex]));
        literal("\nDevice Type:       ");
        printMessage(msg::kPadded25, deviceTypeName(type));
        literal(line100("%s%d\n", "Path Count:          ", pathCount));
        printSasAddresses(pd);
        return;
    }
    literal("\nDevice Type:       ");
    printMessage(msg::kPadded25, "DISK");
    literal("Device ID:           ");
    number(deviceId);
    printSasAddresses(pd);
    literal(line100("%-s%-25d", "\nMedia Error:       ", static_cast<int>(getLe32(pd + pdi::kMediaErrors))));
    literal(line100("%-s%d", "Other Error:         ", static_cast<int>(getLe32(pd + pdi::kOtherErrors))));
    literal(line100("%-s%-25d", "\nPredictiveFail:    ", static_cast<int>(getLe32(pd + pdi::kPredFailures))));
    literal("Firmware State:      ");
    literal(stateName(getLe16(pd + pdi::kFwState), pd[pdi::kPowerState]));
    literal("\nSpeed:             ");
    printMessage(msg::kPadded25, speedName(pd[pdi::kDeviceSpeed]));
    literal("DDF State:           ");
    literal(interfaceName(getLe16(pd + pdi::kTypeWord)));
    // The status is not used: a drive that rejects the defect commands shows dashes in this line,
    // and its remaining lines still follow.
    printDefectCounts(cpController, deviceId);
    const uint16_t blockSize = getLe16(pd + pdi::kBlockSize);
    literal("\nRaw size:          ");
    printMessage(msg::kPadded25, sizeText(getLe64(pd + pdi::kRawBlocks), blockSize).c_str());
    literal("Non-coerced size:    ");
    literal(sizeText(getLe64(pd + pdi::kNonCoercedBlocks), blockSize));
    literal("\nCoerced size:      ");
    printMessage(msg::kPadded25, sizeText(getLe64(pd + pdi::kCoercedBlocks), blockSize).c_str());
    literal("Enclosure index:     ");
    number(pd[pdi::kEnclIndex]);
    literal(line100("\n%s%-25d", "Path Count:        ", pathCount));
    literal("Slot Number          ");
    number(pd[pdi::kSlot]);
    printDriveProgress(pd);
}

// Prints both counts on one line, with one command for each list. If the primary read fails, the
// grown list is not asked for and both columns show dashes; if the grown read alone fails, the
// primary count stands and just the second column shows dashes.
uint32_t AdpAlIInLogCp::printDefectCounts(CpController* cpController, uint16_t deviceId) {
    Controller* controller = cpController->getController();
    // Checked before any command is built. Without an instance the message takes the place of the
    // whole defect line.
    if (WindowsCbxDataProvider::getInstance(0) == nullptr) {
        printMessage(msg::kNoCbxInstance,
                     static_cast<int>(controller->getControllerId()->getAdapterNumber()));
        return kFailed;
    }
    // A device id past one byte would reach another drive: its counts are
    // not known here.
    auto readDefects = [&](uint8_t lists, uint32_t* count) -> uint32_t {
        // The cast in the frame below would turn device id 258, 0x102, into 2. Failing here makes
        // the columns show dashes instead.
        if (deviceId > kMaxPassThroughTarget) return kFailed;
        // Bytes 6 to 9 are the allocation length, high byte first, here 8: just the header is
        // requested. The list length in that header still describes the full list, so the count
        // does not depend on the entries being sent.
        const uint8_t cdb[12] = {kReadDefectData12, lists, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0};
        uint8_t reply[kDefectReplyLength] = {};
        uint8_t sense[kSenseLength] = {};
        DcdbCbxDpParams params(kFramePdScsi, static_cast<uint8_t>(deviceId), 0, sizeof cdb, cdb, sizeof reply,
                               reply, kToHost, sizeof sense, sense, 0, 0);
        const uint32_t status = controller->execute(&params);
        // SCSI replies are big-endian, unlike the controller's own records, which are read with
        // the getLe functions. A list of 80 bytes gives 80 / 8 = 10 defects. The count is written
        // on success alone, so the caller's 0 remains after a failure.
        if (status == 0) *count = getBe32(reply + kDefectListLength) / kDefectEntrySize;
        return status;
    };
    uint32_t primary = 0;
    uint32_t status = readDefects(kPrimaryList, &primary);
    if (status != 0) {
        literal(formatted<128>("\n%-19s%-25s%-21s---", "Primary Defect:", "---", "Grown Defect:"));
        return status;
    }
    literal(formatted<128>("\n%-19s%-25d", "Primary Defect:", static_cast<int>(primary)));
    uint32_t grown = 0;
    status = readDefects(kGrownList, &grown);
    if (status != 0) literal(formatted<128>("%-21s---", "Grown Defect:"));
    else literal(formatted<128>("%-21s%-25d", "Grown Defect:", static_cast<int>(grown)));
    return status;
}

// ---- Logical drives ----

uint64_t AdpAlIInLogCp::redundantBlocks(uint8_t primaryLevel, uint64_t size, uint8_t drivesPerSpan,
                                        uint8_t spanDepth) {
    switch (primaryLevel) {
        case 1:
        // Levels 1 and 17 share one rule that does not look at the drives per span: a size of 1000
        // blocks with a span depth of 1 gives 1000 blocks of copies.
        case 17: return size * spanDepth;
        // Parity needs at least one data drive beside it: with fewer drives
        // per span there is nothing to divide by, and nothing to count.
        case 5: return drivesPerSpan < 2 ? 0 : size / (drivesPerSpan - 1u) * spanDepth;
        // Two drives per span hold parity, hence the divisor less 2 and the factor 2: 4000 blocks
        // on 6 drives in one span give 4000 / 4 * 2 = 2000. Level 5 works the same way with one
        // drive: 3000 blocks on 4 drives give 3000 / 3 = 1000. The integer division comes first,
        // so a remainder is dropped before the multiplication.
        case 6: return drivesPerSpan < 3 ? 0 : size / (drivesPerSpan - 2u) * 2 * spanDepth;
        default: return 0;
    }
}

uint32_t AdpAlIInLogCp::printRedundantSpace(const uint8_t* ld, uint16_t blockSize) {
    const uint64_t blocks = redundantBlocks(ld[ldinfo::kPrimaryLevel], getLe64(ld + ldinfo::kSize),
                                            ld[ldinfo::kDrivesPerSpan], ld[ldinfo::kSpanDepth]);
    literal(formatted<50>("\n%s %u\n", "Total Redundant space(MB)       :",
                          static_cast<unsigned>(blocksToMb(blocks, blockSize))));
    return 0;
}

uint32_t AdpAlIInLogCp::printLogicalDrives(CpController* cpController, uint8_t /*adapterNumber*/) {
    Controller* controller = cpController->getController();
    // This list has a fixed length, so unlike the device list it needs no probe and no allocation.
    uint8_t list[ldl::kLength] = {};
    DcmdCbxDpParams params(kDcmdLdGetList, 0, 0, 0, list, sizeof list, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status != 0) return status;
    // The reply's count is checked before any entry is read, since the loop below takes its bounds
    // from the same reply.
    if (!ldl::fits(list)) return kFailed;
    literal("\n\n# of Logical Drives :");
    // The number shown is the low 16 bits of the count field, while the loop goes by entryCount.
    number(static_cast<int>(getLe32(list + ldl::kCount) & 0xFFFF));
    newLine();
    const uint32_t count = ldl::entryCount(list);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t result = printLogicalDrive(cpController, static_cast<uint8_t>(i), ldl::entry(list, i));
        if (result != 0) return result;
    }
    return 0;
}

// Prints the lines from the list entry first and then reads the information block for the details.
// If that read fails, the short lines are already in the report and the status ends it.
uint32_t AdpAlIInLogCp::printLogicalDrive(CpController* cpController, uint8_t index, const uint8_t* entry) {
    const uint8_t targetId = entry[ldl::kTargetId];
    literal("\nLogical Drive# ");
    number(index);
    literal("\n================");
    literal("\n        Target ID            : ");
    number(targetId);
    literal("\n        Sequence Number      : ");
    number(getLe16(entry + ldl::kSequence));

    // The block size of the virtual drive is its first drive's.
    uint16_t blockSize = 0;
    // The block size stays 0 when there is no manager or the model knows no drive for this target.
    // Every size in MB for this virtual drive, from the list entry to the spans, is worked out
    // from this one value, so it has to be found first.
    if (raidManager != nullptr) {
        ArrayList<PhysicalDevice*> drives(32);
        raidManager->getVdPdList(&drives, targetId);
        if (drives.getCount() > 0 && drives.get(0) != nullptr) drives.get(0)->getBlockSize(&blockSize);
    }
    literal(line100("\n        Size                 : %" PRIu64 " MB",
                    blocksToMb(getLe64(entry + kLdListSize), blockSize)));

    uint8_t ld[ldinfo::kLength] = {};
    DcmdCbxDpParams params(kDcmdLdGetInfo, targetId, 0, 0, ld, sizeof ld, 0, 0);
    const uint32_t status = cpController->getController()->execute(&params);
    if (status != 0) return status;
    literal("\n\nDetail Logical Drive Information");
    literal("\n--------------------------------");
    newLine();
    literal("\nTarget ID                      : ");
    number(ld[ldinfo::kTargetId]);
    literal("\nSequence Number                : ");
    number(ld[ldinfo::kSequence]);
    literal("\nLogical Drive name             : ");
    literal(printableText(ld + ldinfo::kName, ldinfo::kNameSize));
    // Needs both the information block and the block size, so it cannot move above the read.
    printRedundantSpace(ld, blockSize);

    const uint8_t defaultPolicy = ld[ldinfo::kDefaultCache];
    const uint8_t currentPolicy = ld[ldinfo::kCurrentCache];
    const uint8_t diskCache = ld[ldinfo::kDiskCache];
    const uint8_t access = ld[ldinfo::kAccess];
    std::string policies;
    policies += line100("\nDefault Read Policy            : %s", readText(defaultPolicy, false).c_str());
    policies += line100("\nDefault Write Policy           : %s", writeText(defaultPolicy, false).c_str());
    policies += line100("\nDefault Cache Policy           : %s", ioText(defaultPolicy));
    policies += line100("\nCurrent Read Policy            : %s", readText(currentPolicy, true).c_str());
    policies += line100("\nCurrent Write Policy           : %s", writeText(currentPolicy, true).c_str());
    policies += line100("\nCurrent Cache Policy           : %s", ioText(currentPolicy));
    // 0 and 1 have texts of their own; any other value reads as disabled.
    policies += line100("\nPD Cache Policy                : %s", diskCache == 0   ? "UNCHANGED"
                                                                 : diskCache == 1 ? "ENABLED"
                                                                                  : "DISABLED");
    // Only 3 and 2 restrict access here; any other value is shown as Read/Write.
    policies += line100("\nAccess Policy                  : %s", access == 3   ? "Blocked"
                                                                 : access == 2 ? "Read Only"
                                                                               : "Read/Write");
    literal(policies);

    const uint8_t exponent = ld[ldinfo::kStripExponent];
    // The exponent counts in units of 512 bytes, and halving gives KB: 7 gives 128 / 2 = 64K, and
    // 0 gives 0 because half a KB is rounded down. Exponents from 31 up show 0K, which keeps the
    // shift within 32 bits and the result within int.
    const int stripKb = exponent < 31 ? static_cast<int>((uint32_t{1} << exponent) / 2) : 0;
    std::string geometry;
    geometry += line100("\nBackground Initialization      : %s",
                        ld[ldinfo::kBgiDisabled] != 0 ? "Disabled" : "Enabled");
    geometry += line100("\nPrimary RAID Level             : %d", ld[ldinfo::kPrimaryLevel]);
    geometry += line100("\nRAID Level Qualifier           : %d", ld[ldinfo::kLevelQualifier]);
    geometry += line100("\nSecondary RAID Level           : %d", ld[ldinfo::kSecondaryLevel]);
    geometry += line100("\nStrip Size per DDF            : %d (%dK)", exponent, stripKb);
    geometry += line100("\n# of drivers per span          : %d", ld[ldinfo::kDrivesPerSpan]);
    geometry += line100("\n# of spans                     : %d", ld[ldinfo::kSpanDepth]);
    // The line is printed only when the byte is set, so its absence means there is none to report.
    if (ld[ldinfo::kPreservedCache] != 0) geometry += "\nPreserved Cache Data\t\t   : Yes";
    geometry += line100("\nInit Progress State            : %s", initText(ld[ldinfo::kInitState]).c_str());
    geometry += line100("\nState                          : %s", vdStateText(ld[ldinfo::kState]).c_str());
    geometry +=
        line100("\nConsistentcy                   : %s", consistentText(ld[ldinfo::kConsistent]).c_str());
    literal(geometry);

    // The span depth is a byte and can say up to 255, but the block stores eight spans. Without
    // the limit the loop would read the size and the fields after it as spans.
    const uint32_t spans = std::min<uint32_t>(ld[ldinfo::kSpanDepth], ldinfo::kMaxSpans);
    for (uint32_t j = 0; j < spans; ++j) {
        // Span 2 starts at 64 + 24 * 2 = 112, with its start block there, its number of blocks at
        // 120 and its array at 128.
        const uint8_t* span = ld + ldinfo::kSpans + ldinfo::kSpanSize * j;
        std::string text = formatted<250>("\nSpan# %d                        :", static_cast<int>(j));
        text += formatted<250>("\n Start Block     : %" PRIu64 "MB", blocksToMb(getLe64(span), blockSize));
        text +=
            formatted<250>("\n # blocks        : %" PRIu64 "MB", blocksToMb(getLe64(span + 8), blockSize));
        text += formatted<250>("\n Array Index     : %d", getLe16(span + 16));
        literal(text);
    }
    literal(formatted<1024>("\n\nTotal size of the logical drive: %" PRIu64 "MB",
                            blocksToMb(getLe64(ld + ldinfo::kSize), blockSize)));

    const uint32_t running = getLe32(ld + ldinfo::kActiveOperations);
    // The mask covers the four rows of kVdOperations, so the heading appears only when at least
    // one line follows it. A new row needs its bit added here.
    if ((running & 0xF) != 0) {
        literal("Progress Information\n");
        for (const ProgressName& op : kVdOperations) {
            if (((running >> op.bit) & 1u) == 0) continue;
            const uint8_t* pair = ld + ldinfo::kOperationProgress + 4 * op.bit;
            // The format comes from the table and expects exactly two ints, which is why the
            // elapsed seconds are cast.
            literal(line100(op.format, percent(getLe16(pair)), static_cast<int>(getLe16(pair + 2))));
        }
    }
    literal(
        line100("\n%-30s: %d\n", "Logical Drive owner's Device ID", getLe16(ld + ldinfo::kOwnerDeviceId)));
    const uint32_t result = printArrayDevices(ld[ldinfo::kTargetId]);
    if (result != 0) return result;
    newLine();
    newLine();
    return 0;
}

// Walks disk groups, their arrays and the virtual disks of each array, and lists the drives of
// every array that holds the target. A virtual drive spread over several arrays gets one list for
// each of them; one that is found nowhere prints nothing and still returns 0.
uint32_t AdpAlIInLogCp::printArrayDevices(uint8_t targetId) {
    if (raidManager == nullptr) return kFailed;
    if (!modelRefreshed) {
        if (raidManager->refresh() != 0) return kFailed;
        // Set only after a refresh that worked. Later virtual drives of the same report then use
        // the same state of the model, until run clears the flag.
        modelRefreshed = true;
    }
    ArrayList<DiskGroup*>* groups = nullptr;
    uint32_t status = raidManager->getDiskGroupList(&groups);
    // A null list counts as a failure even when the status is 0, and kFailed then replaces that 0,
    // which the callers would take as success. The same pattern guards the other lists below.
    if (status != 0 || groups == nullptr) {
        printMessage(msg::kNoDiskGroupList);
        return status != 0 ? status : kFailed;
    }
    for (uint32_t g = 0; g < groups->getCount(); ++g) {
        ArrayList<Array*>* arrays = nullptr;
        status = groups->get(g)->getArrayList(&arrays);
        if (status != 0 || arrays == nullptr) {
            printMessage(msg::kFailedToGet, "Array List");
            return status != 0 ? status : kFailed;
        }
        for (uint32_t a = 0; a < arrays->getCount(); ++a) {
            Array* array = arrays->get(a);
            if (array == nullptr) {
                printMessage(msg::kFailedToGet, "Array");
                return kFailed;
            }
            ArrayList<VirtualDisk*>* vds = nullptr;
            status = array->getVdList(&vds);
            if (status != 0 || vds == nullptr) {
                printMessage(msg::kFailedToGet, "VD");
                return status != 0 ? status : kFailed;
            }
            for (uint32_t v = 0; v < vds->getCount(); ++v) {
                // A missing virtual disk, or an id that is not a VdId, ends up as null and is
                // passed over, whereas a missing list or array ends the walk with an error.
                const auto* id = vds->get(v) != nullptr ? dynamic_cast<VdId*>(vds->get(v)->getId()) : nullptr;
                if (id == nullptr || id->getTargetId() != targetId) continue;
                ArrayList<PhysicalDevice*>* drives = nullptr;
                status = array->getPdList(&drives);
                if (status != 0 || drives == nullptr) {
                    printMessage(msg::kFailedToGet, "PD");
                    return status != 0 ? status : kFailed;
                }
                literal("Number of Physical Devices  : ");
                number(drives->getCount());
                newLine();
                for (uint32_t j = 0; j < drives->getCount(); ++j) {
                    // Set to 0 anew for each drive, so an empty place in the list shows as 0 and
                    // not as the id of the drive before it.
                    uint16_t deviceId = 0;
                    if (drives->get(j) != nullptr) drives->get(j)->getDeviceId(&deviceId);
                    if (j % 16 != 0) newLine();
                    literal("Device IDs:     ");
                    number(deviceId);
                }
                // Leaves the loop over virtual disks alone: this array has been listed, and the
                // search goes on in the next one.
                break;
            }
        }
    }
    return 0;
}
