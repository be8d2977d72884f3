// The information block that the virtual-drive commands print for one drive:
// a short form for an SSD caching drive, the full form for every other one.
// Every piece is formatted into one buffer that is large enough for the
// longest report, so that building it costs one allocation for the result.
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/NumberFormat.h"
#include "core/PrintableText.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxFormat.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "raid/Adapter.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidManager.h"
#include "raid/VdDataCbx.h"

namespace {

// Information block, beyond the properties and parameters.
constexpr uint32_t kInfoCapacity = 256;  // u64, blocks
constexpr uint32_t kInfoRunning = 264;   // bits 0-3, see kRunningLines
// Operation n has its entry at 268 + 4 * n, so the fourth, reconstruction, takes bytes 280 to 283.
constexpr uint32_t kInfoProgress = 268;  // u16 progress, u16 seconds per operation
constexpr uint32_t kProgressEntrySize = 4;
constexpr uint32_t kInfoFlags303 = 303;
// Four entries end at 268 + 16 = 284, short of the flag byte at 303.
static_assert(kInfoProgress + 4 * kProgressEntrySize <= kInfoFlags303);
static_assert(kInfoFlags303 < VdDataCbx::kInfoSize);

// Offsets within the properties and the parameters.
constexpr uint32_t kPropName = 4;
constexpr uint32_t kPropDefaultCache = 20;
constexpr uint32_t kPropAccess = 21;
constexpr uint32_t kPropDiskCache = 22;
constexpr uint32_t kPropCurrentCache = 23;
constexpr uint32_t kPropPowerSaveDefault = 26;
constexpr uint32_t kPropPowerSaveCurrent = 27;
constexpr uint32_t kParSecondaryLevel = 2;
constexpr uint32_t kParQualifier = 1;
constexpr uint32_t kParStripSize = 3;
constexpr uint32_t kParDrivesPerSpan = 4;
constexpr uint32_t kParSpanDepth = 5;
constexpr uint32_t kParState = 6;
constexpr uint32_t kParEncryption = 10;
constexpr uint32_t kParPreservedCache = 11;
constexpr uint32_t kParBadBlocks = 12;
constexpr uint32_t kParSsdCache = 15;
constexpr uint32_t kParPowerFlags = 16;
constexpr uint32_t kParPiType = 17;
constexpr uint32_t kParCacheVdOffline = 18;
constexpr uint32_t kParCurrentAccess = 19;
constexpr uint8_t kSsdCacheDriveKind = 1;
// These check the highest offset of each block, 27 and 19 against a size of 32, and so cover the
// smaller ones too. A new offset above them needs its own check.
static_assert(kPropPowerSaveCurrent < VdDataCbx::kPropertiesSize);
static_assert(kParCurrentAccess < VdDataCbx::kParametersSize);

// The controller's private query whose byte 11 makes a missing association
// list a reason to give no report at all.
constexpr uint32_t kOemInfoSize = 24;
constexpr uint32_t kOemAssociationsNeeded = 11;

constexpr uint16_t kQuickstackReadWriteBit = 1u << 9;  // of the controller's status flags

constexpr uint8_t kAccessBlocked = 3;
constexpr uint8_t kAccessReadOnly = 2;
constexpr uint8_t kAccessReadWrite = 0;

// The running operations in the order they are listed.
constexpr const char* kRunningLines[] = {
    "  Check Consistency        : Completed %d%%, Taken %d min.\n",
    "  Background Initialization: Completed %d%%, Taken %d min.\n",
    "  Foreground Initialization: Completed %d%%, Taken %d min.\n",
    "  Reconstruction           : Completed %d%%, Taken %d min.\n",
};

// A text under construction. The longest report is well under a kilobyte
// and a half; a piece that would not fit is cut, never written past the end.
class ReportText {
public:
    template <class... A>
    void add(const char* format, A... args) {
        // Stops once only the place for the closing NUL is left; later pieces are then dropped
        // without notice.
        if (used_ + 1 >= sizeof text_) return;
        // The next piece starts at used_, so vxFormatF has to return the number of characters it
        // stored, without the NUL. The arguments are passed on as they are and must match the
        // format.
        used_ += vxFormatF(text_ + used_, sizeof text_ - used_, format, args...);
    }
    string result() const { return string(text_); }

private:
    // Zeroed so that result() finds a closing NUL even when nothing has been added.
    char text_[4096] = {};
    size_t used_ = 0;
};

// Every value from 3 up reads as Optimal, including ones the controller may use for something
// else.
const char* stateText(uint8_t state) {
    switch (state) {
        case 0: return "Offline";
        case 1: return "Partially Degraded";
        case 2: return "Degraded";
        default: return "Optimal";
    }
}

// Bit 0 selects the write policy, bits 2 and 3 the read policy, bits 5 and 6 the I/O policy and
// bit 4 the behaviour with a bad battery. A policy of 0x05 gives "WriteBack, ReadAhead, Direct, No
// Write Cache if Bad BBU".
void addCachePolicy(ReportText& text, uint8_t policy) {
    text.add("%s", (policy & 0x01) != 0 ? "WriteBack, " : "WriteThrough, ");
    // Adaptive needs both bits: 0x04 alone is ReadAhead, and 0x08 alone falls through to
    // ReadAheadNone.
    const uint8_t readAhead = policy & 0x0C;
    text.add("%s", readAhead == 0x0C   ? "ReadAdaptive, "
                   : readAhead == 0x04 ? "ReadAhead, "
                                       : "ReadAheadNone, ");
    // Both bits must be set for Cached; 0x20 or 0x40 alone still shows as Direct.
    text.add("%s", (policy & 0x60) == 0x60 ? "Cached, " : "Direct, ");
    text.add("%s", (policy & 0x10) != 0 ? "Write Cache OK if Bad BBU" : "No Write Cache if Bad BBU");
}

// Code 6 is shown as plain "Maximum" when the adapter does not report the variant without caching.
// An unknown code gives an empty text, so its line in the report ends after the colon.
const char* powerSavingText(uint8_t policy, bool maxNoCacheSupported) {
    switch (policy) {
        case 0: return "Controller Defined";
        case 1:
        case 5: return "Automatic";
        case 2: return "Maximum";
        case 6: return maxNoCacheSupported ? "Maximum without caching" : "Maximum";
        case 254: return "None";
        default: return "";
    }
}

// An unknown default policy shows as Read/Write, whereas currentAccessText below shows an unknown
// current policy as a blank.
const char* defaultAccessText(uint8_t policy) {
    if (policy == kAccessBlocked) return "Blocked";
    if (policy == kAccessReadOnly) return "Read Only";
    return "Read/Write";
}

const char* currentAccessText(uint8_t policy) {
    switch (policy) {
        case kAccessBlocked: return "Blocked";
        case kAccessReadOnly: return "Read Only";
        case kAccessReadWrite: return "Read/Write";
        default: return " ";
    }
}

const char* encryptionText(uint8_t type) {
    switch (type) {
        case 0: return "None";
        case 1: return "FDE";
        case 2: return "Controller Based";
        default: return "Unknown";
    }
}

// The texts end in a newline of their own and the caller's format adds another, so an empty line
// follows the PI type in the report.
const char* piTypeText(uint8_t type) {
    static constexpr const char* kTexts[] = {
        "No PI\n",          "PI with type 1\n", "PI with type 2\n", "PI with type 3\n",    "PI with type 4\n",
        "PI with type 5\n", "PI with type 6\n", "PI with type 7\n", " Proprietary type\n",
    };
    // The bound comes from the table itself: types 0 to 8 have a text, and 9 and up are unknown.
    return type < sizeof kTexts / sizeof kTexts[0] ? kTexts[type] : "PI Unknown \n";
}

const char* yesNo(bool value) { return value ? "Yes" : "No"; }

// Blocks of the member sector size as a size text.
void addBlocks(ReportText& text, const char* format, uint64_t blocks, uint32_t sectorSize) {
    // Converts to KiB, taking an unknown sector size of 0 as 512. 2,097,152 blocks of 512 bytes
    // and 262,144 blocks of 4096 bytes both come to 1,048,576 KiB. With 512-byte blocks an odd
    // last block is rounded away.
    const uint64_t kib =
        sectorSize == 0 || sectorSize == 512 ? blocks / 2 : uint64_t{sectorSize / 1024} * blocks;
    char size[32] = {};
    formatSize(kib, size);
    text.add(format, size);
}

// An adapter capability; an adapter that cannot be asked has none.
template <class Query>
bool adapterAnswersYes(Adapter* adapter, Query query) {
    // The query's status and value both have to agree: a failed call counts as "no", whatever it
    // left in `value`.
    uint8_t value = 0;
    return adapter != nullptr && (adapter->*query)(&value) == 0 && value != 0;
}

// Frees the association list however the report ends.
struct ListHolder {
    uint8_t* list = nullptr;
    // Runs with a null list too, when no list was read. Pass the holder by reference or pointer,
    // because a copy would free the same list a second time.
    ~ListHolder() { vxFree(list); }
    uint32_t count() const {
        if (list == nullptr) return 0;
        // The buffer comes without its length, so this works it out again from the count in the
        // list: capped at kMaxIds and never below the probe length. It has to agree with how
        // readList sizes its buffers, since idCount relies on it as the limit.
        const uint32_t listed = std::min(getLe32(list + cbxtargetids::kCount), cbxtargetids::kMaxIds);
        const auto length = static_cast<uint32_t>(
            std::max<uint64_t>(cbxtargetids::kProbeLength, cbxtargetids::lengthFor(listed)));
        return cbxtargetids::idCount(list, length);
    }
    // Valid only for an index below count(), which is also what rules out a null list.
    uint8_t id(uint32_t i) const { return list[cbxtargetids::kIds + i]; }
};

// What both forms read: the information block with the properties and
// parameters the object uses, the association list, the drive's name.
struct ReportInput {
    VdDataCbx* vd;
    // These three point into blocks held for the VdDataCbx object. The properties and parameters
    // need not lie inside the information block: a drive of a configuration has them in its record
    // there.
    const uint8_t* info;
    const uint8_t* props;
    const uint8_t* params;
    // Like `name`, this points at a local of toString, so the struct must not outlive that call.
    const ListHolder* associations;
    const char* name;
    uint8_t level;
    uint8_t targetId;
};

void addAssociations(ReportText& text, const ListHolder& associations) {
    text.add("Target Id of the Associated LDs : ");
    const uint32_t count = associations.count();
    // Every id is followed by a comma, the last one too: targets 3 and 7 print as "3,7,".
    for (uint32_t i = 0; i < count; ++i) text.add("%d,", associations.id(i));
    if (count == 0) text.add("None ");
    text.add("\n");
}

// The form for an SSD caching drive. Its size comes straight from the capacity in the information
// block, and neither the adapter nor the spans are consulted.
string shortForm(const ReportInput& in) {
    ReportText text;
    text.add("Virtual Drive Type    : Quickstack \n");
    text.add("Name          : %s\n", in.name);
    text.add("RAID Level        : Primary-%d, ", in.level);
    text.add("Secondary-%d\n", in.params[kParSecondaryLevel]);
    text.add("State             :");
    text.add(" %s\n", stateText(in.params[kParState]));
    uint16_t sector = 0;
    // A failed read leaves 0, which addBlocks treats as 512-byte sectors, so the size is still
    // printed.
    if (in.vd->getMemberPdSummaryA(&sector) != 0) sector = 0;
    addBlocks(text, "Size          : %s\n", getLe64(in.info + kInfoCapacity), sector);
    addAssociations(text, *in.associations);
    text.add("Default Cache Policy  : ");
    addCachePolicy(text, in.props[kPropDefaultCache]);
    text.add("\n");
    text.add("Current Cache Policy  : ");
    addCachePolicy(text, in.props[kPropCurrentCache]);
    text.add("\n");
    return text.result();
}

void addRunningOperations(ReportText& text, const uint8_t* info) {
    // The mask keeps the four bits that have a line in kRunningLines and an entry in the progress
    // table. With none of them set, even the heading is left out.
    const uint8_t running = info[kInfoRunning] & 0x0F;
    if (running == 0) return;
    text.add("Ongoing Progresses:\n");
    for (unsigned op = 0; op < 4; ++op) {
        if ((running & (1u << op)) == 0) continue;
        const uint8_t* entry = info + kInfoProgress + op * kProgressEntrySize;
        // 65535 stands for 100 percent and the division rounds down: 32768 gives 50, and 65534
        // gives 99. The largest product, 6,553,500, fits easily in 32 bits.
        const uint32_t percent = uint32_t{getLe16(entry)} * 100 / 65535;
        // Whole minutes only: 3599 seconds show as 59.
        const uint32_t minutes = uint32_t{getLe16(entry + 2)} / 60;
        text.add(kRunningLines[op], percent, minutes);
    }
}

// Whether the drive is one of those an SSD caching drive serves, and how.
void addCachedBy(ReportText& text, const ReportInput& in, Controller* controller) {
    bool cached = false;
    const uint32_t count = in.associations->count();
    // The drive counts as cached when its own target id is in its association list; the search
    // stops at the first match.
    for (uint32_t i = 0; i < count && !cached; ++i) cached = in.associations->id(i) == in.targetId;
    if (!cached) {
        text.add("Is VD Cached: %s\n", "No");
        return;
    }
    uint8_t* ctrlInfo = static_cast<uint8_t*>(vxAlloc(cbxctrlinfo::kLength));
    bool haveInfo = false;
    // A failed allocation or a refused command costs only the line with the cache type; that the
    // drive is cached is already known from the list.
    if (ctrlInfo != nullptr) {
        std::memset(ctrlInfo, 0, cbxctrlinfo::kLength);
        DcmdCbxDpParams read(kDcmdCtrlGetInfo, 0, 0, 0, ctrlInfo, cbxctrlinfo::kLength, 0, 0);
        haveInfo = controller->execute(&read) == 0;
    }
    if (!haveInfo) {
        text.add("Is VD Cached: %s\n", "Yes\n");
    } else if ((getLe16(ctrlInfo + cbxctrlinfo::kStatusFlags) & kQuickstackReadWriteBit) != 0) {
        // The second line of output is carried inside the argument, so the format stays the same
        // for every outcome.
        text.add("Is VD Cached: %s\n", "Yes\nQuick stack Type : Read and Write");
    } else {
        text.add("Is VD Cached: %s\n", "Yes\nQuick stack Type : Read Only");
    }
    // The only release needed: the one early return comes before the allocation.
    vxFree(ctrlInfo);
}

string fullForm(const ReportInput& in, Controller* controller) {
    const uint8_t* props = in.props;
    const uint8_t* params = in.params;
    Adapter* adapter = nullptr;
    RaidManager* manager = RaidManager::getInstance(controller);
    // The report does not depend on an adapter. Without one, adapterAnswersYes says no to each
    // capability, and only the lines that hang on a capability are left out.
    if (manager == nullptr || manager->getAdapter(&adapter) != 0) adapter = nullptr;

    uint16_t sector = 0;
    if (in.vd->getMemberPdSummaryA(&sector) != 0) sector = 0;
    char strip[32] = {};
    // The code is an exponent: strip size in KiB = sector / 512 * 2^(code - 1). Code 7 gives 64
    // KiB with 512-byte sectors and 512 KiB with 4096-byte ones. Code 0 would need half a KiB,
    // which whole KiB cannot express, hence the fixed text below.
    const uint8_t stripCode = params[kParStripSize];
    if (stripCode != 0) {
        // This also changes the "Sector Size" line further down: an unreadable sector size is
        // printed as 512 here, but as 0 when the strip code is 0.
        if (sector == 0) sector = 512;
        // The exponent comes from the firmware: one past any size shows as 0.
        const unsigned shift = stripCode - 1u;
        // Shifting a 64-bit value by 64 or more is undefined, so code 65 must not reach the shift.
        formatSize(shift < 64 ? uint64_t{sector / 512u} << shift : 0, strip);
    } else {
        std::strcpy(strip, "512Bytes");
    }

    ReportText text;
    text.add("Name                :%s\n", in.name);
    text.add("RAID Level          : Primary-%d, ", in.level);
    text.add("Secondary-%d, RAID Level Qualifier-%d\n", params[kParSecondaryLevel], params[kParQualifier]);
    // With this bit set the size is the capacity in the information block and there is no mirror
    // or parity line. Otherwise both figures come from getMirrorParitySize, and a failure there
    // shows them as 0.
    const bool sizeFromInfo = (in.info[kInfoFlags303] & 1u) != 0;
    uint64_t data = 0, redundancy = 0;
    if (sizeFromInfo) {
        data = getLe64(in.info + kInfoCapacity);
    } else if (in.vd->getMirrorParitySize(&data, &redundancy) != 0) {
        data = redundancy = 0;
    }
    addBlocks(text, "Size                : %s\n", data, sector);
    text.add("Sector Size         : %d\n", sector);
    if (adapterAnswersYes(adapter, &Adapter::getLogicalSectorSizeSupported)) {
        uint16_t emulated = 0;
        if (in.vd->getMemberPdSummaryB(&emulated) != 0) emulated = 0;
        text.add(emulated != 0 ? "Is VD emulated      : Yes\n" : "Is VD emulated      : No\n");
    }
    if (!sizeFromInfo) {
        switch (in.level) {
            case 0: text.add("Parity Size         : 0\n"); break;
            case 1: addBlocks(text, "Mirror Data         : %s\n", redundancy, sector); break;
            case 5:
            case 6: addBlocks(text, "Parity Size         : %s\n", redundancy, sector); break;
            // Without a size from the information block, only levels 0, 1, 5 and 6 can be
            // reported. Any other level gives up the whole report, including the lines already
            // added.
            default: return string();
        }
    }
    text.add("State               : %s\n", stateText(params[kParState]));
    text.add("Strip Size          : %s\n", strip);
    const uint8_t depth = params[kParSpanDepth];
    // The two formats must each take exactly one number. Two spans of four drives print as 4
    // drives per span, followed by a span depth of 2.
    text.add(depth > 1 ? "Number Of Drives per span:%d\n" : "Number Of Drives    : %d\n",
             params[kParDrivesPerSpan]);
    text.add("Span Depth          : %d\n", depth);
    text.add("Default Cache Policy: ");
    addCachePolicy(text, props[kPropDefaultCache]);
    text.add("\n");
    text.add("Current Cache Policy: ");
    addCachePolicy(text, props[kPropCurrentCache]);
    text.add("\n");
    const uint8_t defaultAccess = props[kPropAccess];
    const uint8_t currentAccess = params[kParCurrentAccess];
    text.add("Default Access Policy: %s\n", defaultAccessText(defaultAccess));
    text.add("Current Access Policy: %s\n", currentAccessText(currentAccess));
    // Explains a block that the drive's own setting did not ask for. It is printed only for a
    // drive that is not a cache itself, whose default is something other than Blocked, and whose
    // parameters mark the caching drive as offline.
    if (params[kParSsdCache] == 0 && currentAccess == kAccessBlocked && defaultAccess != kAccessBlocked &&
        params[kParCacheVdOffline] == 1) {
        text.add(
            "Reason for difference in Access Policy: Associated Quickstack - SSD Caching virtual drive is "
            "offline\n");
    }
    const uint8_t diskCache = props[kPropDiskCache];
    text.add("Disk Cache Policy   : %s\n", diskCache == 0   ? "Disk's Default"
                                           : diskCache == 1 ? "Enabled"
                                                            : "Disabled");
    if (params[kParPreservedCache] != 0) text.add("Preserved Cache Data: Yes\n");
    addRunningOperations(text, in.info);
    text.add("Encryption Type     : %s\n", encryptionText(params[kParEncryption]));
    if (adapterAnswersYes(adapter, &Adapter::getLdPowerSaveSupported)) {
        // Asked once and used for both lines, so that code 6 reads the same as default and as
        // current policy.
        const bool maxNoCache = adapterAnswersYes(adapter, &Adapter::getPowerSaveMaxNoCacheSupported);
        const uint8_t flags = params[kParPowerFlags];
        text.add("Default Power Savings Policy: %s\n",
                 powerSavingText(props[kPropPowerSaveDefault], maxNoCache));
        text.add("Current Power Savings Policy: %s\n",
                 powerSavingText(props[kPropPowerSaveCurrent], maxNoCache));
        text.add("Can spin up in 1 minute: %s\n", yesNo((flags & 1u) != 0));
        text.add("LD has drives that support T10 power conditions: %s\n", yesNo((flags & 2u) != 0));
        text.add("LD's IO profile supports MAX power savings with cached writes: %s\n",
                 yesNo((flags & 4u) != 0));
    }
    if (adapterAnswersYes(adapter, &Adapter::getLdBbmSupported)) {
        text.add("Bad Blocks Exist: %s\n", yesNo(params[kParBadBlocks] != 0));
    }
    if (adapterAnswersYes(adapter, &Adapter::getPiSupported)) {
        text.add("PI type: %s\n", piTypeText(params[kParPiType]));
    }
    addCachedBy(text, in, controller);
    return text.result();
}

}  // namespace

// A missing information block, a refused private query, or an association
// list that the controller says must be there and is not, give no text.
string VdDataCbx::toString() {
    // Has to come first: the two fallbacks below and the report itself use ldInfo_.
    if (loadInfo() != 0) return string();
    // Only a missing pointer is filled in, so a drive of a configuration or a planned one keeps
    // its own blocks. The properties are the first 32 bytes of the information block and the
    // parameters the next 32. Both pointers stay set after the call.
    if (ldProperties_ == nullptr) ldProperties_ = ldInfo_;
    if (ldParameters_ == nullptr) ldParameters_ = ldInfo_ + kPropertiesSize;
    Controller* controller = getController();
    if (controller == nullptr) return string();

    uint8_t oemInfo[kOemInfoSize] = {};
    DcmdCbxDpPrvParams query(kDcmdCtrlGetOemInfo, 0, 0, 0, oemInfo, sizeof oemInfo, 0, 0);
    if (controller->execute(&query) != 0) return string();
    const bool associationsNeeded = oemInfo[kOemAssociationsNeeded] != 0;

    // Declared ahead of the returns below, so that its destructor frees the list on each of them.
    ListHolder associations;
    if (getAssociatedLdList(&associations.list) != 0) {
        if (associationsNeeded) return string();
        // With a null list count() is 0: the report then shows no associated drives and a drive
        // that is not cached.
        associations.list = nullptr;
    }

    uint8_t level = 0;
    if (getRaidLevel(&level) != 0) return string();
    // The name field need not end in a NUL.
    char name[kMaxNameLength + 2] = {};
    // Copies the 16 bytes at offset 4; the 17th byte of `name` stays 0 and ends a name that fills
    // the whole field.
    std::memcpy(name, ldProperties_ + kPropName, kMaxNameLength + 1);

    // Kept in a variable of its own because `in` holds only its c_str() pointer, which has to stay
    // valid until the form is built.
    const std::string shownName = printableText(name, sizeof name);
    const ReportInput in{this,          ldInfo_,           ldProperties_, ldParameters_,
                         &associations, shownName.c_str(), level,         targetId()};
    // Kind 1 gets the short form; every other value, known or not, gets the full one.
    return ldParameters_[kParSsdCache] == kSsdCacheDriveKind ? shortForm(in) : fullForm(in, controller);
}
