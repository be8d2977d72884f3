/*
 * Builds a summary report for one adapter (system, controller, battery, enclosures, drives,
 * virtual drives) and sends it to the console or to a text file. run hands over to printSummary,
 * which opens the file if asked, finds the adapter's model and prints the system section.
 * readRecords must then come before the hardware sections, because the controller's status line is
 * printed first yet depends on the battery, drives, enclosures and virtual drives. The emit
 * functions print from the member buffers and from Run, and read details per device again. A
 * non-null outFile selects the file layout; write errors gather in fileWriteFailed until closeFile
 * reports them.
 */
#include "CpMgmt/CmdPro/AdapterInfo/ShowSummaryCp.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/FileIOLibStdC.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/PrintableText.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/apstring.h"
#include "core/messages/SummaryMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DriverCbxDPParams.h"
#include "parsers/AdapterInfo/ShowSummaryParser.h"
#include "platform/VxSystem.h"
#include "raid/Adapter.h"
#include "raid/PdData.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

namespace ctrlinfo = cbxctrlinfo;
namespace pdinfo = cbxpdinfo;
namespace pdlist = cbxpdlist;
namespace ldlist = cbxldlist;
namespace encllist = cbxencllist;

// The driver's PCI information and its own information.
constexpr uint32_t kPciBusNumber = 0;  // u32
// Read as a single byte, unlike the bus number before it.
constexpr uint32_t kPciDeviceNumber = 4;
// Fixed-width field: 12 + 16 = 28, where the OS version begins. It is therefore read with its size
// and not as a NUL-terminated string.
constexpr uint32_t kDriverOsName = 12;
constexpr uint32_t kDriverOsNameSize = 16;
constexpr uint32_t kDriverOsVersion = 28;
constexpr uint32_t kDriverOsVersionSize = 12;
constexpr uint32_t kDriverVersion = 60;  // NUL-terminated within the record
static_assert(kDriverVersion < ShowSummaryCp::kDriverInfoLength);

// Battery status and design information.
constexpr uint32_t kBbuType = 0;
// Consulted for battery type 5, where a nonzero value means the name comes from the design
// information.
constexpr uint32_t kBbuTypeDetail = 1;
constexpr uint32_t kBbuFwStatus = 8;  // u32 of status bits
constexpr uint32_t kBbuDeviceName = 26;
// The device name ends where the module's firmware version begins.
constexpr uint32_t kBbuDeviceNameSize = 49 - kBbuDeviceName;
// These checks tie the offsets to the buffer sizes at compile time, so shrinking a buffer or
// moving a field cannot turn into a read past the end.
static_assert(kBbuFwStatus + 4 <= ShowSummaryCp::kBbuStatusLength);
static_assert(kBbuDeviceName + kBbuDeviceNameSize <= ShowSummaryCp::kBbuDesignInfoLength);

// Enclosure list entry: the fields only this report reads.
constexpr uint32_t kEnclStatus = 9;  // nonzero: faulty
constexpr uint32_t kEnclType = 10;
static_assert(kEnclType < encllist::kEntrySize);

// Virtual-drive information.
constexpr uint32_t kLdInfoLength = 384;
constexpr uint32_t kLdTargetId = 0;
constexpr uint32_t kLdName = 4;
constexpr uint32_t kLdNameSize = 16;
constexpr uint32_t kLdPrimaryLevel = 32;
constexpr uint32_t kLdSpanDepth = 37;
constexpr uint32_t kLdState = 38;
constexpr uint32_t kLdSnapshotEnabled = 45;
constexpr uint32_t kLdSsdCacheVolume = 47;
constexpr uint32_t kLdSize = 256;              // u64, 512-byte blocks
constexpr uint32_t kLdActiveOperations = 264;  // u32 of bits
static_assert(kLdActiveOperations + 4 <= kLdInfoLength);
// The health check accepts just this value in the list entry; another state there turns the
// controller's status to Need Attention.
constexpr uint8_t kLdListStateOptimal = 3;
constexpr uint32_t kLdListState = 4;
static_assert(kLdListState < ldlist::kEntrySize);
constexpr uint8_t kRaid1Alias = 17;  // shown as level 1

// The connector-name table: up to eight entries of a location and a name.
constexpr uint32_t kConnectorTableLength = 168;
constexpr uint32_t kConnectorCount = 0;
constexpr uint32_t kConnectorEntries = 8;
constexpr uint32_t kConnectorEntrySize = 20;
constexpr uint32_t kConnectorSlots = 8;
constexpr uint32_t kConnectorLocation = 0;
constexpr uint32_t kConnectorName = 4;
constexpr uint32_t kConnectorNameSize = 16;
// 8 + 20 * 8 = 168, so the slots fill the table exactly and an index below 8 stays inside it.
static_assert(kConnectorEntries + kConnectorEntrySize * kConnectorSlots == kConnectorTableLength);

// Drive information beyond the shared layout.
constexpr uint32_t kPdPowerState = 358;
constexpr uint32_t kPdFdeCapable = 368;         // u16, bit 0
constexpr uint16_t kTypeGlobalSpare = 1u << 2;  // of the type word
// The interface sits in the top four bits of the 16-bit type word: 0x3000 >> 12 is 3, shown as
// SATA.
constexpr unsigned kTypeInterfaceShift = 12;
constexpr uint32_t kInquiryVendor = 8;
constexpr uint32_t kInquiryVendorSize = 8;
constexpr uint32_t kInquiryProduct = 16;
constexpr uint32_t kInquiryProductSize = 16;

// Firmware status of a read whose hardware is not there (no battery).
constexpr uint32_t kHardwareAbsent = 0x22;

constexpr size_t kVersionWordSize = 24;
// Must hold a whole label, up to 16 inquiry bytes and the NUL. inquiryText copies the label
// without checking its length, so a longer label needs a larger size here.
constexpr size_t kInquiryTextSize = 96;
constexpr size_t kSizeTextSize = 32;

// Indexed by the battery type byte. emitBattery limits the index to 0 through 5, so a new entry
// also needs its test changed.
const char* const kBatteryTypes[] = {"No Battery", "Ravel", "BBU", "Q-Legacy", "RavelT3", "Ravel08"};
// The index is the bit number in the firmware status word: 0x4 is bit 2, "Temperature High". The
// order must follow the bits, and bits above 12 have no text.
const char* const kBatteryStatusTexts[] = {
    "Pack Missing",           "Voltage Low",           "Temperature High",     "Charge Active",
    "Discharge Active",       "Learn Cycle Requested", "Learn Cycle Active",   "Learn Cycle Failed",
    "Learn Cycle Timeout",    "i2c Errors Detected",   "Replace Battery pack", "Remaining Capacity is Low",
    "Periodic Learn Required"};
// The first entry doubles as the answer for types beyond the table.
const char* const kEnclosureTypes[] = {"Unknown", "SAFTE", "SES", "SGPIO"};
const char* const kConnectorLocations[] = {"Unknown", "", "Internal", "External"};

// The type is a raw byte from the firmware, so it is checked before it indexes the table: 3 gives
// SGPIO, 4 and above give Unknown.
const char* enclosureType(uint8_t type) {
    return type < std::size(kEnclosureTypes) ? kEnclosureTypes[type] : kEnclosureTypes[0];
}

// Same bound as for enclosure types. Location 0, which emitDriveConnector uses when it finds no
// table entry, also comes out as Unknown.
const char* connectorLocation(uint8_t location) {
    return location < std::size(kConnectorLocations) ? kConnectorLocations[location] : kConnectorLocations[0];
}

// State 2 is the one state whose text needs the type word: with type 0x2004 bit 2 is set and the
// drive is a global spare, with 0x2000 it is a dedicated one.
const char* driveState(uint16_t state, uint16_t type) {
    switch (state) {
        case 0: return "Unconfigured Good";
        case 1: return "Unconfigured Bad";
        case 2: return (type & kTypeGlobalSpare) != 0 ? "Global HotSpare" : "Dedicated HotSpare";
        case 16: return "Offline";
        case 17: return "Failed";
        case 20: return "Rebuild";
        case 24: return "Online";
        case 32: return "Copyback";
        case 64: return "System";
        default: return "Unknown";
    }
}

// The texts end in a comma because emitDrives prints the encryption mark and the media kind
// straight after them, as in "SAS,FDE,Hard Disk Device".
const char* driveInterface(uint16_t type) {
    switch (type >> kTypeInterfaceShift) {
        case 1: return "Parallel SCSI,";
        case 2: return "SAS,";
        case 3: return "SATA,";
        case 4: return "FC,";
        default: return "Unknown,";
    }
}

// emitDrives recognises a patrol read by comparing pointers, not text, so driveOperation has to
// return this very constant and not an equal literal.
constexpr const char* kPatrolRead = "Patrol Read";

// The first operation that applies, in the order they are looked for.
const char* driveOperation(uint32_t active) {
    // The order of the tests is the priority, not the order of the bits. With 0x6 both clear and
    // patrol read are set, and "Clear" is returned; patrol read shows when none of the other three
    // bits is set.
    if ((active & 0x1) != 0) return "Rebuild";
    if ((active & 0x4) != 0) return "Clear";
    if ((active & 0x8) != 0) return "Copyback";
    if ((active & 0x2) != 0) return kPatrolRead;
    return nullptr;
}

// Any value other than 0, 1 and 2 is shown as Optimal, so a new degraded state needs its own case
// here.
const char* vdState(uint8_t state) {
    switch (state) {
        case 0: return "Offline";
        case 1: return "Partially Degraded";
        case 2: return "Degraded";
        default: return "Optimal";
    }
}

// The index is the bit number in the active-operations word. emitVirtualDrives masks that word
// with 0xF to match these four texts, so a fifth text needs a wider mask too.
const char* const kVdOperations[] = {"Consistency Check", "Background Initialization", "Initialization",
                                     "Reconstruction"};

// The drive states that count against the controller's health.
bool driveNeedsAttention(uint16_t state) { return state == 1 || state == 16 || state == 17; }

// A label followed by inquiry bytes, each unprintable byte shown as a blank.
void inquiryText(char (&out)[kInquiryTextSize], const char* label, const uint8_t* bytes, size_t count) {
    // Clearing the buffer supplies the terminating NUL, and the loop stops one byte short of the
    // end to keep it. The bytes are unsigned, so isprint gets a value in the range it accepts.
    std::memset(out, 0, sizeof out);
    size_t at = std::strlen(label);
    std::memcpy(out, label, at);
    for (size_t i = 0; i < count && at + 1 < sizeof out; ++i)
        out[at++] = std::isprint(bytes[i]) != 0 ? static_cast<char>(bytes[i]) : ' ';
}

// Halving turns 512-byte blocks into KiB before formatting: 2097152 blocks become 1048576 KiB,
// which is 1 GiB. An odd last block is dropped.
std::string sizeText(uint64_t blocks) {
    char text[kSizeTextSize] = {};
    formatSize(blocks >> 1, text);
    return text;
}

// For records of the controller as a whole. Reads aimed at one drive or virtual drive fill a
// mailbox with its id instead. Callers take 0 as success and pass other values on as the error.
uint32_t readDcmd(Controller* controller, uint32_t opcode, void* buffer, uint32_t length) {
    DcmdCbxDpParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
    return controller->execute(&params);
}

// The mailbox starts with the device id, low byte first: id 0x0012 is sent as 12 00. The buffer
// must hold pdinfo::kSize bytes, and its contents count only when 0 is returned.
uint32_t readPdInfo(Controller* controller, uint16_t deviceId, uint8_t* buffer) {
    uint8_t mbox[12] = {};
    putLe16(mbox, deviceId);
    DcmdCbxDpParams params(kDcmdPdGetInfo, mbox, buffer, pdinfo::kSize, 0, 0);
    const uint32_t status = controller->execute(&params);
    if (status != 0) return status;
    // A reply about another device is no answer about this one.
    return pdinfo::describes(buffer, deviceId) ? 0 : kFailed;
}

// Like readDcmd, but with the driver's own command type. Both callers treat a failure as missing
// detail, clear the buffer and let the report go on.
uint32_t readDriver(Controller* controller, uint32_t opcode, void* buffer, uint32_t length) {
    DriverCbxDPParams params(opcode, 0, 0, 0, buffer, length, 0, 0);
    return controller->execute(&params);
}

// Blocks come from vxAlloc, so they must go back through vxFree; the default deleter of unique_ptr
// would use delete[] on them.
struct FreeBlock {
    void operator()(uint8_t* block) const { vxFree(block); }
};
using Block = std::unique_ptr<uint8_t[], FreeBlock>;

// Returns a zeroed block, or an empty holder when memory runs out, so the caller must test the
// result before using it.
Block allocateBlock(size_t size) {
    auto* block = static_cast<uint8_t*>(vxAlloc(size));
    if (block != nullptr) std::memset(block, 0, size);
    return Block(block);
}

}  // namespace

// State of one report, living on printSummary's stack. The blocks are owned and freed with it on
// early returns too; the controller, manager and adapter are plain pointers that are not released
// here.
struct ShowSummaryCp::Run {
    uint8_t adapterNumber = 0;
    Controller* controller = nullptr;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    Block pdList;
    // The length that was allocated and requested, kept because the bounds checks on the drive
    // list need it when the list is walked again for printing.
    uint32_t pdListLength = 0;
    Block enclosureList;
    // One scratch buffer, refilled for each enclosure while they are printed.
    Block enclosurePdInfo;
    uint8_t ldList[ldlist::kLength] = {};
    bool bbuPresent = false;
    // The three health flags start as true and are just cleared, by readDrives, readEnclosures and
    // readRecords. One bad device is thus enough, and later good ones cannot hide it.
    bool allPdsGood = true;
    bool allEnclosuresOk = true;
    bool allVdsOptimal = true;
};

ShowSummaryCp::ShowSummaryCp() {
    std::memset(info, 0, sizeof info);
    std::memset(pciInfo, 0, sizeof pciInfo);
    std::memset(bbuStatus, 0, sizeof bbuStatus);
    std::memset(driverInfo, 0, sizeof driverInfo);
    std::memset(mfgDefaults, 0, sizeof mfgDefaults);
    std::memset(bbuDesignInfo, 0, sizeof bbuDesignInfo);
    std::memset(osVersionText, 0, sizeof osVersionText);
}

// Covers an object that goes away with its file still open. After a normal report outFile is
// already null and this does nothing; the result is dropped because no caller could receive it.
ShowSummaryCp::~ShowSummaryCp() { closeFile(); }

// One set for the whole process, shared by all objects of the class, since each adapter's report
// may come from a different object. Names are compared as plain text, so two spellings of the same
// path count as two files.
std::set<std::string>& ShowSummaryCp::reportFilesBegun() {
    static std::set<std::string> names;
    return names;
}

// After this the next report to a name used before opens it with "w" again and replaces its
// contents.
void ShowSummaryCp::forgetReportFiles() { reportFilesBegun().clear(); }

uint32_t ShowSummaryCp::run(const CpContext& cp, ShowSummaryPo& record) {
    return printSummary(cp.cpController, &record);
}

void ShowSummaryCp::formatOsVersion() {
    std::memset(osVersionText, 0, sizeof osVersionText);
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    // Windows requires the structure size to be set before the call and uses it to tell which
    // layout the caller has.
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    // One byte longer than the field, so the text is terminated even if the service pack name
    // fills it.
    char servicePack[sizeof version.szCSDVersion + 1] = {};
    std::memcpy(servicePack, version.szCSDVersion, sizeof version.szCSDVersion);
    // The major number is followed by a fixed ".0", and the minor number goes after "Rev": version
    // 6.1 build 7601 prints as "6.0 Rev 1 Bld 7601" and then the service pack.
    std::snprintf(osVersionText, sizeof osVersionText, "%-20s%s %d.0 Rev %d Bld %d %s\n",
                  "\tOperating system:", "Microsoft Windows Ver:", static_cast<int>(version.dwMajorVersion),
                  static_cast<int>(version.dwMinorVersion), static_cast<int>(version.dwBuildNumber),
                  servicePack);
}

// Returns 0 when the report is complete, otherwise the status that stopped it. Sections already
// printed are not taken back.
uint32_t ShowSummaryCp::printSummary(CpController* cpController, ShowSummaryPo* record) {
    Run run;
    // Used just in messages; which adapter is read follows from the controller of cpController.
    run.adapterNumber = record->getAdapterNumber();
    run.controller = cpController != nullptr ? cpController->getController() : nullptr;
    // Checked before the file is opened, so a missing controller leaves an existing report file
    // untouched.
    if (run.controller == nullptr) return kFailed;

    // Exactly 1 asks for a file; with other values no file is opened here.
    if (record->writeToFile == 1) {
        // The first adapter of the run begins the file; the others add their
        // reports to it.
        const string name = record->getFileName();
        const std::string key = name.c_str();
        const bool begun = reportFilesBegun().count(key) != 0;
        outFile = FileIOLibStdC::getInstance()->open(name.c_str(), begun ? "a" : "w");
        // Clears what an earlier report may have left, because closeFile would otherwise report
        // that old failure for this one.
        fileWriteFailed = false;
        if (outFile == nullptr) {
            printMessage(msg::kLiteral, "Failed to open the file\n");
            return kFailed;
        }
        // Recorded after the open has succeeded, so that a failed first attempt does not make the
        // next one append to an old file.
        reportFilesBegun().insert(key);
    }
    // The body is a lambda so that its early returns yield a result here instead of leaving
    // printSummary, and closing the file below still runs.
    const uint32_t result = [&] {
        run.manager = RaidManager::getInstance(run.controller);
        if (run.manager == nullptr) {
            printMessage(msg::kNoRaidManager, run.adapterNumber);
            return kFailed;
        }
        if (run.manager->getAdapter(&run.adapter) != 0 || run.adapter == nullptr) {
            printMessage(msg::kAdapterUnreachable, run.adapterNumber);
            return kFailed;
        }
        std::memset(driverInfo, 0, sizeof driverInfo);
        // Not fatal: the buffer is cleared of a partial reply and emitSystem leaves out the lines
        // taken from it.
        const bool driverInfoFailed =
            readDriver(run.controller, kDriverGetInfo, driverInfo, sizeof driverInfo) != 0;
        if (driverInfoFailed) std::memset(driverInfo, 0, sizeof driverInfo);
        formatOsVersion();
        // Printed before the controller is asked for its records, so the system section appears
        // even when one of those reads fails.
        emitSystem(driverInfoFailed);

        uint32_t status = readRecords(run);
        if (status != 0) return status;
        // Any set battery bit denies Optimal, even a harmless-sounding one such as 0x8, "Charge
        // Active". Without a battery readRecords has zeroed the record, so that test passes.
        const bool optimal = getLe16(info + ctrlinfo::kMemoryUncorrectableErrors) == 0 &&
                             getLe32(bbuStatus + kBbuFwStatus) == 0 && run.allEnclosuresOk &&
                             run.allVdsOptimal && run.allPdsGood;
        emitController(optimal);
        if (run.bbuPresent) emitBattery();
        status = emitEnclosures(run);
        // The enclosure buffers are released before the status is looked at; the drive section
        // does not need them.
        run.enclosureList.reset();
        run.enclosurePdInfo.reset();
        if (status != 0) return status;
        status = emitDrives(run);
        run.pdList.reset();
        if (status != 0) return status;
        return emitVirtualDrives(run);
    }();
    // The file is closed on every path; what was written stays. A report
    // that did not reach the file whole is a failure, whatever else the run
    // met.
    if (!closeFile()) {
        printMessage(msg::kFileWriteFailed);
        // The earlier error wins. A write failure replaces the result only if the report itself
        // succeeded.
        return result != 0 ? result : kFailed;
    }
    return result;
}

// Everything the status word depends on, in the order the firmware is asked.
uint32_t ShowSummaryCp::readRecords(Run& run) {
    // Required, as the product name, package version and memory error count come from it. The
    // buffer is cleared on failure so no partial reply remains in the object.
    uint32_t status = readDcmd(run.controller, kDcmdCtrlGetInfo, info, sizeof info);
    if (status != 0) {
        std::memset(info, 0, sizeof info);
        printMessage(msg::kOperationFailed, run.adapterNumber, "AdpAll information");
        return status;
    }
    // Optional: if the driver does not answer, the zeros remain and the product line shows Bus 0,
    // Dev 0.
    std::memset(pciInfo, 0, sizeof pciInfo);
    if (readDriver(run.controller, kDriverGetPciInfo, pciInfo, sizeof pciInfo) != 0)
        std::memset(pciInfo, 0, sizeof pciInfo);
    // Required, unlike the PCI information, because the SAS address is taken from this record.
    status = readDcmd(run.controller, kDcmdCtrlGetMfgDefaults, mfgDefaults, sizeof mfgDefaults);
    if (status != 0) {
        std::memset(mfgDefaults, 0, sizeof mfgDefaults);
        printMessage(msg::kOperationFailed, run.adapterNumber, "AdpAll information");
        return status;
    }

    // A battery is assumed until the firmware says otherwise. Success keeps it, kHardwareAbsent
    // marks it missing and the report goes on, and any other status ends the report.
    run.bbuPresent = true;
    std::memset(bbuStatus, 0, sizeof bbuStatus);
    status = readDcmd(run.controller, kDcmdBbuGetStatus, bbuStatus, sizeof bbuStatus);
    if (status == 0) {
        // Optional as well: it supplies just the device name used for batteries without a fixed
        // type name.
        std::memset(bbuDesignInfo, 0, sizeof bbuDesignInfo);
        if (readDcmd(run.controller, kDcmdBbuGetDesignInfo, bbuDesignInfo, sizeof bbuDesignInfo) != 0)
            std::memset(bbuDesignInfo, 0, sizeof bbuDesignInfo);
    } else if (status == kHardwareAbsent) {
        run.bbuPresent = false;
        // printSummary tests the status bits whether or not a battery is present, so bytes left by
        // the failed read must not stay here.
        std::memset(bbuStatus, 0, sizeof bbuStatus);
    } else {
        printMessage(msg::kLiteral, "Failed to get BBU Information\n");
        return status;
    }

    status = readDrives(run);
    if (status != 0) return status;

    uint8_t supported = 0;
    if (run.adapter->getConnectorNameSupported(&supported) != 0) {
        printMessage(msg::kAdapterUnreachable, run.adapterNumber);
        return kFailed;
    }
    if (supported != 0) {
        // Reads the connector names once; the drive lines take them from the model.
        uint8_t count = 0;
        if (run.adapter->getConnectorNameCount(&count) != 0) {
            printMessage(msg::kAdapterUnreachable, run.adapterNumber);
            return kFailed;
        }
    }

    status = readEnclosures(run);
    if (status != 0) return status;

    std::memset(run.ldList, 0, sizeof run.ldList);
    status = readDcmd(run.controller, kDcmdLdGetList, run.ldList, sizeof run.ldList);
    // A reply whose count does not fit the buffer is turned into a failure. Later loops over this
    // list, here and in emitVirtualDrives, rely on that check for their bounds.
    if (status == 0 && !ldlist::fits(run.ldList)) status = kFailed;
    if (status != 0) return status;
    // The health flag uses the state byte in the list entry, whereas the state printed later comes
    // from each virtual drive's own record.
    const uint32_t lds = ldlist::entryCount(run.ldList);
    for (uint32_t i = 0; i < lds; ++i)
        if (ldlist::entry(run.ldList, i)[kLdListState] != kLdListStateOptimal) run.allVdsOptimal = false;
    return 0;
}

// Reads the drive list in two steps: a short probe to learn the count, then the full list in a
// block sized for that count. It then asks each entry for its state, and one failed read ends the
// report.
uint32_t ShowSummaryCp::readDrives(Run& run) {
    uint8_t probe[pdlist::kProbeLength] = {};
    uint32_t status = readDcmd(run.controller, kDcmdPdGetList, probe, sizeof probe);
    if (status != 0) return status;
    // A count that does not fit the list's own size is not a list, nor is a
    // second reply that counts more than it holds.
    const uint32_t count = getLe32(probe + pdlist::kCount);
    if (!pdlist::announcedFits(probe)) return kFailed;
    // The count was checked against the announced size just above, so the length passed to the
    // allocation comes from a plausible number.
    run.pdListLength = static_cast<uint32_t>(pdlist::lengthFor(count));
    run.pdList = allocateBlock(run.pdListLength);
    if (run.pdList == nullptr) return kFailed;
    status = readDcmd(run.controller, kDcmdPdGetList, run.pdList.get(), run.pdListLength);
    if (status == 0 && !pdlist::fits(run.pdList.get(), run.pdListLength)) status = kFailed;
    if (status != 0) {
        // A list that failed its read or check is dropped at once, so a non-null pdList stands for
        // a checked one.
        run.pdList.reset();
        return status;
    }
    uint8_t pdInfo[pdinfo::kSize];
    const uint32_t drives = pdlist::entryCount(run.pdList.get(), run.pdListLength);
    for (uint32_t i = 0; i < drives; ++i) {
        std::memset(pdInfo, 0, sizeof pdInfo);
        const uint16_t deviceId = getLe16(pdlist::entry(run.pdList.get(), i) + pdlist::kDeviceId);
        status = readPdInfo(run.controller, deviceId, pdInfo);
        if (status != 0) return status;
        // States 1, 16 and 17 clear the flag; a rebuilding drive, state 20, does not. Entries that
        // emitDrives later skips as enclosures are tested here too.
        if (driveNeedsAttention(getLe16(pdInfo + pdinfo::kFwState))) run.allPdsGood = false;
    }
    return 0;
}

// Leaves the list and the scratch buffer in run for emitEnclosures. On failure whatever was
// allocated is freed together with run.
uint32_t ShowSummaryCp::readEnclosures(Run& run) {
    run.enclosureList = allocateBlock(encllist::kLength);
    if (run.enclosureList == nullptr) {
        printMessage(msg::kNoMemoryFor, "Enclosure list");
        return kFailed;
    }
    // Allocated here although it is first used when printing, so a lack of memory is found before
    // the hardware section begins.
    run.enclosurePdInfo = allocateBlock(pdinfo::kSize);
    if (run.enclosurePdInfo == nullptr) {
        printMessage(msg::kNoMemoryFor, "Enclosure Pd Info");
        return kFailed;
    }
    uint32_t status = readDcmd(run.controller, kDcmdEnclGetList, run.enclosureList.get(), encllist::kLength);
    if (status == 0 && !encllist::fits(run.enclosureList.get())) status = kFailed;
    if (status != 0) {
        printMessage(msg::kEnclosureListFailed);
        return status;
    }
    // fits has accepted the list, so entries up to this count lie inside the block. Any nonzero
    // status byte clears the flag.
    const uint32_t count = encllist::entryCount(run.enclosureList.get());
    for (uint32_t i = 0; i < count; ++i)
        if (encllist::entry(run.enclosureList.get(), i)[kEnclStatus] != 0) run.allEnclosuresOk = false;
    return 0;
}

// Takes two texts because the layouts differ in line ends. The file text goes through "%s", so a
// percent sign in a device name is not read as a format. A negative result is remembered rather
// than returned, which lets the emit functions go on without checking each write.
void ShowSummaryCp::put(const char* fileText, const char* consoleText) {
    if (outFile == nullptr) printMessage(msg::kLiteral, consoleText);
    else if (FileIOLibStdC::getInstance()->printf(outFile, "%s", fileText) < 0) fileWriteFailed = true;
}

// Does not look at outFile, so a call outside an outFile test reaches the console during a file
// report as well.
void ShowSummaryCp::putConsole(const char* text) { printMessage(msg::kLiteral, text); }

void ShowSummaryCp::putConsoleNumber(uint32_t value) { printMessage(msg::kNumber, static_cast<int>(value)); }

// Does nothing without an open file. The text is formatted into a fixed buffer first, so one call
// writes at most 1023 characters and longer text is cut. It is then written through "%s" so that
// percent signs from device data are not interpreted a second time.
void ShowSummaryCp::putFile(const char* format, ...) {
    if (outFile == nullptr) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (FileIOLibStdC::getInstance()->printf(outFile, "%s", text) < 0) fileWriteFailed = true;
}

// Returns true if there was no file or if all its writes and the close succeeded. A second call
// finds no file and returns true, so the outcome has to be taken from the first.
bool ShowSummaryCp::closeFile() {
    if (outFile == nullptr) return true;
    // Closing flushes what the stream still holds: a full disk shows here.
    if (FileIOLibStdC::getInstance()->close(outFile) != 0) fileWriteFailed = true;
    // Cleared even when closing failed, since the stream may not be used or closed again; the
    // destructor relies on this.
    outFile = nullptr;
    return !fileWriteFailed;
}

void ShowSummaryCp::emitSystem(bool driverInfoFailed) {
    putBoth("System\n");
    putBoth(osVersionText);
    if (!driverInfoFailed) {
        const std::string osName = printableText(driverInfo + kDriverOsName, kDriverOsNameSize);
        const std::string osVersion = printableText(driverInfo + kDriverOsVersion, kDriverOsVersionSize);
        // The version has no fixed width, so the limit is the rest of the record after its offset.
        const std::string driverVersion =
            printableText(driverInfo + kDriverVersion, kDriverInfoLength - kDriverVersion);
        // Labels and spacing differ between file and console, so a field added to one branch has
        // to be added to the other by hand.
        if (outFile != nullptr) {
            putFile("\tOperating Version:   %s ", osName.c_str());
            putFile("\tVer:   %s \n", osVersion.c_str());
            putFile("\tDriver Version:   %s \n", driverVersion.c_str());
        } else {
            putConsole("\tOperating Version:  ");
            putConsole(osName.c_str());
            putConsole("  Ver:  ");
            putConsole(osVersion.c_str());
            putConsole("\n");
            putConsole("\tDriver version:     ");
            putConsole(driverVersion.c_str());
            putConsole("\n");
        }
    }
    char version[AppVersionCp::kVersionTextSize + 1] = {};
    AppVersionCp::getVersionString(version);
    char word[kVersionWordSize + 1] = {};
    // Keeps the first word of the version text, up to 24 characters: "1.2.3 Build 4" gives
    // "1.2.3". The zero-filled array supplies the terminator.
    for (size_t i = 0; i < kVersionWordSize && version[i] != '\0' && version[i] != ' '; ++i)
        word[i] = version[i];
    if (outFile != nullptr) {
        // The file needs the blank line here; on the console the Hardware heading brings its own
        // leading line end.
        putFile("\tCLI Version: %s\n\n", word);
    } else {
        putConsole("\tCLI Version: ");
        putConsole(word);
        putConsole("\n");
    }
}

// Prints from info, pciInfo and mfgDefaults, so readRecords must have succeeded first. The verdict
// is passed in because it also covers devices this section does not show.
void ShowSummaryCp::emitController(bool optimal) {
    put("Hardware\n", "\nHardware\n");
    putBoth("        Controller\n");
    const std::string product = printableText(info + ctrlinfo::kProductName, ctrlinfo::kProductNameSize);
    const uint32_t bus = getLe32(pciInfo + kPciBusNumber);
    const uint32_t device = pciInfo[kPciDeviceNumber];
    const uint64_t sasAddress = getLe64(mfgDefaults + cbxmfgdefaults::kSasAddress);
    const std::string package =
        printableText(info + ctrlinfo::kPackageVersion, ctrlinfo::kPackageVersionSize);
    if (outFile != nullptr) {
        putFile("                 ProductName       : %s(Bus %d, Dev %d)\n", product.c_str(),
                static_cast<int>(bus), static_cast<int>(device));
        // Printed in hexadecimal without a prefix or leading zeros: 0x5000 appears as 5000.
        putFile("                 SAS Address       : %llx\n", static_cast<unsigned long long>(sasAddress));
        putFile("                 FW Package Version: %.96s\n", package.c_str());
        putFile("%s", optimal ? "                 Status            : Optimal\n"
                              : "                 Status            : Need Attention\n");
    } else {
        printMessage(msg::kSummaryProductName, product.c_str(), static_cast<int>(bus),
                     static_cast<int>(device));
        printMessage(msg::kSummarySasAddress, sasAddress);
        printMessage(msg::kSummaryPackageVersion, package.c_str());
        // The console line is left open; when the battery or enclosure section follows, its first
        // output is the line end.
        putConsole(optimal ? "                 Status            : Optimal"
                           : "                 Status            : Need Attention");
    }
}

void ShowSummaryCp::emitBattery() {
    const uint8_t type = bbuStatus[kBbuType];
    const uint8_t detail = bbuStatus[kBbuTypeDetail];
    const uint32_t fwStatus = getLe32(bbuStatus + kBbuFwStatus);
    const std::string deviceName = printableText(bbuDesignInfo + kBbuDeviceName, kBbuDeviceNameSize);
    // Types 0 to 4 have a fixed name, and type 5 has one when its detail byte is 0. Type 5 with
    // detail 2, or type 6, uses the device name instead. The test also keeps the index inside the
    // six-entry table.
    const bool named = type < 5 || (type == 5 && detail == 0);
    const char* typeText = named ? kBatteryTypes[type] : deviceName.c_str();
    const char* statusText = nullptr;
    // The lowest set bit wins: 0x28 has bits 3 and 5 set and shows "Charge Active". If only bits
    // above 12 are set, the text stays null, which the output below tests for.
    for (unsigned bit = 0; bit < std::size(kBatteryStatusTexts) && statusText == nullptr; ++bit)
        if ((fwStatus >> bit & 1u) != 0) statusText = kBatteryStatusTexts[bit];
    if (fwStatus == 0) statusText = "Healthy";
    if (outFile != nullptr) {
        putFile("        BBU\n");
        putFile("                 BBU Type          : %s\n", typeText);
        if (statusText != nullptr) putFile("                 Status            : %s\n", statusText);
        return;
    }
    putConsole("\n");
    putConsole("        BBU");
    putConsole("\n");
    putConsole("                 BBU Type          : ");
    // The console names an unnamed type only by a variant's device name.
    if (named) putConsole(typeText);
    else if (detail != 0) putConsole(deviceName.c_str());
    putConsole("\n");
    putConsole("\n");
    putConsole("                 Status            : ");
    // No line end here either; the enclosure heading starts with one.
    if (statusText != nullptr) putConsole(statusText);
}

uint32_t ShowSummaryCp::emitEnclosures(Run& run) {
    const uint8_t* list = run.enclosureList.get();
    const uint32_t count = encllist::entryCount(list);
    // Without enclosures the heading is left out too.
    if (count == 0) return 0;
    putBoth("\n        Enclosure\n");
    uint8_t* pdInfo = run.enclosurePdInfo.get();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = encllist::entry(list, i);
        const uint16_t deviceId = getLe16(entry + encllist::kDeviceId);
        // An enclosure the model does not know is passed over silently, whereas emitDrives fails
        // in the same case.
        if (run.manager->getPd(deviceId) == nullptr) continue;
        // The buffer is shared by all the enclosures, so the previous one's data is wiped before
        // the next read.
        std::memset(pdInfo, 0, pdinfo::kSize);
        const uint32_t status = readPdInfo(run.controller, deviceId, pdInfo);
        if (status != 0) {
            printMessage(msg::kAdapterText, static_cast<int>(run.adapterNumber),
                         "Failed to get Inquiry data of the Enclosure\n");
            return status;
        }
        char product[kInquiryTextSize];
        inquiryText(product,
                    "                 Product Id        : ", pdInfo + pdinfo::kInquiry + kInquiryProduct,
                    kInquiryProductSize);
        putBoth(product);
        putBoth("\n");
        const char* type = enclosureType(entry[kEnclType]);
        // The same byte that cleared allEnclosuresOk, so a Faulty line here goes with Need
        // Attention above.
        const char* health = entry[kEnclStatus] != 0 ? "Faulty" : "OK";
        if (outFile != nullptr) {
            putFile("                 Type              : %s\n", type);
            putFile("                 Status            : %s\n\n", health);
        } else {
            putConsole("                 Type              : ");
            putConsole(type);
            putConsole("\n");
            putConsole("                 Status            : ");
            putConsole(health);
            putConsole("\n");
            putConsole("\n");
        }
    }
    return 0;
}

// Prints the connector line for one drive and returns nonzero if the name table cannot be read, by
// which time the label is already out. The details come from the model for a drive behind a
// connector, and from the firmware's table otherwise.
uint32_t ShowSummaryCp::emitDriveConnector(Run& run, PhysicalDevice* device, const uint8_t* pdInfo) {
    putBoth("                Connector          : ");
    if (device->isBehindConnector()) {
        // getConnector hands over a string that this function must delete. It may stay null, in
        // which case the name is printed blank.
        string* name = nullptr;
        uint8_t location = 0;
        uint8_t position = 0;
        device->getConnector(&name);
        device->getConnectorEx(&location);
        device->getEnclPosition(&position);
        const std::string connector = name != nullptr ? printableText(name->c_str()) : "";
        // The text was copied into connector above, so the original can go now; deleting null does
        // nothing.
        delete name;
        if (outFile != nullptr) {
            putFile("%s", connector.c_str());
            putFile("<%s>", connectorLocation(location));
            putFile("<Encl Pos %d>", position);
        } else {
            putConsole(connector.c_str());
            putConsole("<");
            putConsole(connectorLocation(location));
            putConsole(">");
            putConsole("<");
            putConsole("Encl Pos ");
            putConsoleNumber(position);
            putConsole(">");
        }
    } else {
        uint8_t table[kConnectorTableLength] = {};
        // Read again for each drive that takes this branch; nothing is kept between calls.
        const uint32_t status = readDcmd(run.controller, kDcmdConnectorGetNames, table, sizeof table);
        if (status != 0) return status;
        // A connector the table does not hold has no name and an unknown place.
        const uint8_t index = pdInfo[pdinfo::kConnectors];
        // The count comes from the firmware and is limited to the eight slots. The highest index
        // is then 7, whose entry starts at 8 + 20 * 7 = 148 and ends at 168, the table's length.
        const uint32_t count = std::min<uint32_t>(table[kConnectorCount], kConnectorSlots);
        std::string connector;
        uint8_t location = 0;
        if (index < count) {
            const uint8_t* entry = table + kConnectorEntries + kConnectorEntrySize * index;
            connector = printableText(entry + kConnectorName, kConnectorNameSize);
            location = entry[kConnectorLocation];
        }
        if (outFile != nullptr) {
            putFile("%s", connector.c_str());
            putFile("<%s> ", connectorLocation(location));
        } else {
            putConsole(connector.c_str());
            putConsole("<");
            putConsole(connectorLocation(location));
            putConsole(">");
        }
    }
    // The slot comes from the drive's own record in both branches and completes the line they
    // started.
    const uint8_t slot = pdInfo[pdinfo::kSlot];
    if (outFile != nullptr) {
        putFile(": Slot %d\n", slot);
    } else {
        putConsole(":");
        putConsole(" Slot ");
        putConsoleNumber(slot);
        putConsole("\n");
    }
    return 0;
}

// Walks the list kept by readDrives, which must not have been released yet, and prints one block
// per drive.
uint32_t ShowSummaryCp::emitDrives(Run& run) {
    const uint8_t* list = run.pdList.get();
    const uint32_t drives = pdlist::entryCount(list, run.pdListLength);
    if (drives != 0) put("        PD \n", "        PD ");
    putConsole("\n");
    uint8_t pdInfo[pdinfo::kSize];
    for (uint32_t i = 0; i < drives; ++i) {
        const uint16_t deviceId = getLe16(pdlist::entry(list, i) + pdlist::kDeviceId);
        std::memset(pdInfo, 0, sizeof pdInfo);
        // Each drive is asked again, as readDrives kept just the health flag. A state that changed
        // in between can therefore differ from the one behind the controller's status.
        uint32_t status = readPdInfo(run.controller, deviceId, pdInfo);
        if (status != 0) return status;
        PhysicalDevice* device = run.manager->getPd(deviceId);
        // The connector and progress are taken from the model, so a device missing there ends the
        // report.
        if (device == nullptr) return kFailed;
        // An entry naming itself as its enclosure is skipped: device 32 with enclosure id 32 is
        // left out, device 5 with enclosure id 32 is printed.
        if (getLe16(pdInfo + pdinfo::kEnclDeviceId) == deviceId) continue;  // an enclosure

        status = emitDriveConnector(run, device, pdInfo);
        if (status != 0) return status;

        char vendor[kInquiryTextSize];
        inquiryText(vendor,
                    "                Vendor Id          : ", pdInfo + pdinfo::kInquiry + kInquiryVendor,
                    kInquiryVendorSize);
        putBoth(vendor);
        putBoth("\n");
        char product[kInquiryTextSize];
        inquiryText(product,
                    "                Product Id         : ", pdInfo + pdinfo::kInquiry + kInquiryProduct,
                    kInquiryProductSize);
        putBoth(product);
        if (outFile != nullptr) {
            // inquiryText adds no line end, so this one closes the Product Id line.
            putFile("\n                State              : ");
        } else {
            putConsole("\n");
            putConsole("                State              : ");
        }

        // One word supplies the foreign flag, the spare kind and the interface. The foreign flag
        // takes precedence, and the firmware state is then not shown.
        const uint16_t type = getLe16(pdInfo + pdinfo::kTypeWord);
        if ((type & pdinfo::kForeign) != 0) {
            putBoth("Foreign\n");
        } else {
            const char* state = driveState(getLe16(pdInfo + pdinfo::kFwState), type);
            if (outFile != nullptr) {
                putFile("%s\n", state);
            } else {
                putConsole(state);
                putConsole("\n");
            }
        }

        const std::string capacity = sizeText(getLe64(pdInfo + pdinfo::kCoercedBlocks));
        // Zeroed first, so a call that fills nothing reads as no operation in progress. Word 0
        // holds the operation bits.
        uint32_t progress[PdData::kProgressWords] = {};
        device->getProgress(progress);
        const char* interface = driveInterface(type);
        const bool fde = (getLe16(pdInfo + kPdFdeCapable) & 1u) != 0;
        const bool ssd = pdInfo[pdinfo::kMediaType] != 0;
        // Power state 0 counts as active; any other value is shown as spun down.
        const bool active = pdInfo[kPdPowerState] == 0;
        const char* operation = driveOperation(progress[0]);
        // The Disk Type line is built from up to three pieces: type 0x2000 with the encryption bit
        // set and media type 0 gives "SAS,FDE,Hard Disk Device".
        if (outFile != nullptr) {
            putFile("                Disk Type          : ");
            putFile("%s", interface);
            if (fde) putFile("FDE,");
            putFile("%s", ssd ? "Solid State Device\n" : "Hard Disk Device\n");
            putFile("                Capacity           : %s\n", capacity.c_str());
            putFile("                Power State        : ");
            putFile("%s", active ? "Active\n" : "Spun down\n");
            if (operation != nullptr) {
                putFile("                Operation In Progress : ");
                // The patrol-read line is ended by the block's closing line end.
                putFile("%s%s", operation, operation == kPatrolRead ? "" : "\n");
            }
            // Leaves a blank line between drives, except after a patrol read, where it just ends
            // that line.
            putFile("\n");
        } else {
            putConsole("                Disk Type          : ");
            putConsole(interface);
            if (fde) putConsole("FDE,");
            putConsole(ssd ? "Solid State Device" : "Hard Disk Device");
            putConsole("\n");
            putConsole("                Capacity           : ");
            putConsole(capacity.c_str());
            putConsole("\n");
            putConsole("                Power State        : ");
            putConsole(active ? "Active" : "Spun down");
            putConsole("\n");
            if (operation != nullptr) {
                putConsole("                Operation In Progress : ");
                putConsole(operation);
                putConsole("\n");
            }
            putConsole("\n");
        }
    }
    return 0;
}

// Prints one block per entry of the list that readRecords checked, asking the firmware for each
// virtual drive's full record. A failed read ends the report, with the earlier blocks already
// written.
uint32_t ShowSummaryCp::emitVirtualDrives(Run& run) {
    const uint32_t count = ldlist::entryCount(run.ldList);
    if (count != 0) {
        if (outFile != nullptr) {
            putFile("Storage\n\n");
            putFile("       Virtual Drives\n");
        } else {
            putConsole("Storage\n\n");
            putConsole("       Virtual Drives");
        }
    }
    putConsole("\n");
    uint8_t snapshots = 0;
    // Asked once for the adapter. If the call fails, the snapshot lines are left out and the
    // report goes on.
    const bool snapshotSupported = run.adapter->getSnapshotSupported(&snapshots) == 0 && snapshots != 0;
    uint8_t ldInfo[kLdInfoLength];
    for (uint32_t i = 0; i < count; ++i) {
        std::memset(ldInfo, 0, sizeof ldInfo);
        uint8_t mbox[12] = {};
        // The target id from the list goes in the first mailbox byte and selects the virtual
        // drive.
        mbox[0] = ldlist::entry(run.ldList, i)[ldlist::kTargetId];
        DcmdCbxDpParams params(kDcmdLdGetInfo, mbox, ldInfo, sizeof ldInfo, 0, 0);
        const uint32_t status = run.controller->execute(&params);
        if (status != 0) return status;

        const uint8_t target = ldInfo[kLdTargetId];
        const std::string name = printableText(ldInfo + kLdName, kLdNameSize);
        const std::string size = sizeText(getLe64(ldInfo + kLdSize));
        const char* state = vdState(ldInfo[kLdState]);
        // Keeps the four bits that have a text. Without the mask a higher bit would print the
        // label with nothing after it.
        const uint32_t operations = getLe32(ldInfo + kLdActiveOperations) & 0xF;
        if (outFile != nullptr) {
            putFile("                Virtual drive      : Target Id %d,VD name %s\n", target, name.c_str());
            putFile("                Size               : %s\n", size.c_str());
            putFile("                State              : ");
            putFile("%s\n", state);
            if (operations != 0) {
                putFile("                Operation In Progress : ");
                // Unlike a physical drive, a virtual drive shows each operation that is set: 0x3
                // lists the consistency check and then the background initialization.
                for (unsigned bit = 0; bit < std::size(kVdOperations); ++bit)
                    if ((operations >> bit & 1u) != 0) putFile("%s\n", kVdOperations[bit]);
            }
            putFile("                RAID Level         : ");
        } else {
            putConsole("                Virtual drive      : Target Id ");
            putConsoleNumber(target);
            putConsole(",VD name ");
            putConsole(name.c_str());
            putConsole("\n");
            putConsole("                Size               : ");
            putConsole(size.c_str());
            putConsole("\n");
            putConsole("                State              : ");
            putConsole(state);
            putConsole("\n");
            if (operations != 0) {
                putConsole("                Operation In Progress : ");
                for (unsigned bit = 0; bit < std::size(kVdOperations); ++bit)
                    if ((operations >> bit & 1u) != 0) putConsole(kVdOperations[bit]);
                putConsole("\n");
            }
            putConsole("                RAID Level         : ");
        }

        // A cache volume shows this word in place of a RAID level, and its level and span bytes
        // are not looked at.
        if (ldInfo[kLdSsdCacheVolume] != 0) {
            put("Quickstack\n", "Quickstack \n");
        } else {
            uint8_t level = ldInfo[kLdPrimaryLevel];
            // Mapped before the digits are made, so a spanned drive with level 17 prints as 10,
            // just like one with level 1.
            if (level == kRaid1Alias) level = 1;
            // A spanned level is its primary level's digits followed by 0.
            const bool spanned = ldInfo[kLdSpanDepth] > 1;
            char digits[16] = {};
            uintToString(level, digits);
            // With more than one span the digits are printed first and then a 0: level 5 with
            // depth 2 gives "5" and "0", read as 50. With depth 1 the level is printed alone as 5.
            if (outFile != nullptr) {
                if (spanned) putFile("%s", digits);
                putFile("%d\n", spanned ? 0 : level);
            } else {
                if (spanned) putConsole(digits);
                putConsoleNumber(spanned ? 0 : level);
            }
            putConsole("\n");
        }
        if (snapshotSupported) {
            const bool enabled = ldInfo[kLdSnapshotEnabled] != 0;
            if (outFile != nullptr) {
                putFile("%s", enabled ? "                Snapshot State     : Enabled\n"
                                      : "                Snapshot State     : Disabled\n");
            } else {
                putConsole("                Snapshot State     : ");
                putConsole(enabled ? "Enabled" : "Disabled");
                putConsole("\n");
            }
        }
        putBoth("\n");
    }
    return 0;
}
