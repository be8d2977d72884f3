/*
 * Carries out the snapshot commands for virtual drives: turning snapshots on and off, taking and
 * deleting them, creating and deleting views, and printing what exists. SnapShotCp::run checks
 * that the feature is supported, looks up the source drive unless views are listed, and hands over
 * to a short-lived SnapshotRun with a method for each operation. Requests and answers are
 * little-endian byte blocks read through the offset constants, and snapshots are identified by a
 * seven-byte time stamp. Taking snapshots goes through takeSnapshotWithVolumeLock, which locks and
 * flushes the disks beforehand and unlocks them afterwards.
 */
#include "CpMgmt/CmdPro/VirtualDrive/SnapShotCp.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "core/messages/SnapshotMessages.h"
#include "core/messages/SsdCacheMessages.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/WinExpLd.h"
#include "platform/VxDevice.h"
#include "platform/VxSync.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

// ---- Firmware structures ----

constexpr uint32_t kRequestSize = 72;
// Filled with the value of ldReference, not with the plain drive number.
constexpr uint32_t kReqRef = 0;  // u32
constexpr uint32_t kReqTime = 4;
constexpr uint32_t kReqName = 12;
constexpr uint32_t kReqNameSize = 20;
// Counted in blocks, while the option is given in MB, so the callers convert.
constexpr uint32_t kReqViewBlocks = 32;  // u64
constexpr uint32_t kReqViewName = 40;
constexpr uint32_t kReqViewNameSize = 16;
constexpr uint32_t kReqViewTime = 56;
// An index into the texts of accessName: 0 is RW, 2 is RO and 3 is BLK.
constexpr uint32_t kReqAccess = 64;
// Left zero when a request is built; take prints it after the snapshot call as the target of the
// new view.
constexpr uint32_t kReqViewTarget = 65;
// The fields touch each other: 12 + 20 = 32 and 40 + 16 = 56. A name longer than its field would
// run into the block count or the view's time.
static_assert(kReqName + kReqNameSize == kReqViewBlocks && kReqViewName + kReqViewNameSize == kReqViewTime);
static_assert(kReqViewTarget < kRequestSize);
// A name fits its field with its NUL.
static_assert(SnapShotParser::kMaxName < kReqViewNameSize && SnapShotParser::kMaxName < kReqNameSize);

// Two bytes of year, then one byte each for month, day, hour, minute and second.
constexpr uint32_t kStampSize = 7;
// The flag for creating views too sits just above the low byte, which carries the number of
// requests.
constexpr uint32_t kTakeViewShift = 8;

// View entry: a request's layout, then status and used space.
constexpr uint32_t kViewEntrySize = 144;
constexpr uint32_t kViewStatus = 137;
// A share of kFullShare rather than a size; percentOf converts it.
constexpr uint32_t kViewUsed = 138;  // u16
static_assert(kViewUsed + 2 <= kViewEntrySize);

// Snapshot mapping of a source drive.
constexpr uint32_t kMapHead = 56;
constexpr uint32_t kMapSize = 16;  // u64 blocks
constexpr uint32_t kMapRepository = 24;
constexpr uint32_t kMapSnapshots = 32;
constexpr uint32_t kMapViews = 33;
constexpr uint32_t kMapState = 34;
constexpr uint32_t kMapSource = 35;
constexpr uint32_t kMapLeft = 36;  // u16
// Snapshot entries start at kMapHead and the views follow the last of them directly: with 2
// snapshots the first view begins at 56 + 88 * 2 = 232.
constexpr uint32_t kSnapEntrySize = 88;
constexpr uint32_t kSnapTime = 4;
constexpr uint32_t kSnapName = 12;
constexpr uint32_t kSnapNameSize = 16;
constexpr uint32_t kSnapRollback = 72;  // u16
constexpr uint32_t kSnapStatus = 76;
constexpr uint32_t kSnapState = 77;
constexpr uint32_t kSnapUsed = 78;  // u16
// The stamp at 4, its 7 bytes and one pad byte end at 12, where the name begins. createView
// depends on this when it copies stamp and pad in one piece.
static_assert(kSnapTime + kStampSize + 1 == kSnapName && kSnapUsed + 2 <= kSnapEntrySize);

// View list: its count, then the entries.
constexpr uint32_t kViewListCount = 4;  // u32
constexpr uint32_t kViewListEntries = 8;

// Repository mapping and space.
constexpr uint32_t kMappedCount = 4;  // u32
// One byte for each mapped drive, its target id.
constexpr uint32_t kMappedIds = 11;
constexpr uint32_t kSpaceCount = 8;
constexpr uint32_t kSpaceEntries = 16;
// The distance between two hole entries: entry 1 begins at 16 + 24 = 40 and its size field at 40 +
// 16 = 56.
constexpr uint32_t kHoleSize = 24;
constexpr uint32_t kHoleRecoverable = 0;
constexpr uint32_t kHoleSource = 1;
constexpr uint32_t kHoleMb = 16;  // u64

constexpr uint8_t kDeleteAll = 1;
constexpr uint16_t kDefaultBlockSize = 512;
constexpr uint64_t kMb = 1024 * 1024;
// Limits a single wait. The disks are handled one after the other, so the waits for several disks
// can add up.
constexpr uint32_t kLockWaitMs = 30000;
// The 16-bit value that stands for 100 percent.
constexpr uint32_t kFullShare = 65535;

// ---- Texts ----

void say(const char* text) { printMessage(msg::kLiteral, text); }
void newLine() { printMessage(msg::kNewLine); }
void sayLine(const char* text) {
    say(text);
    newLine();
}

// Values from 3 upward are shown as Optimal.
const char* statusName(uint8_t status) {
    switch (status) {
        case 0: return "Offline";
        case 1: return "Partially Degraded";
        case 2: return "Degraded";
        default: return "Optimal";
    }
}

// A policy byte outside the firmware's four values is shown as such.
const char* accessName(uint8_t policy) {
    // The empty text holds the place of policy 1, so that 2 and 3 index their own names.
    static const char* const kNames[] = {"RW", "", "RO", "BLK"};
    return policy < std::size(kNames) ? kNames[policy] : "Unknown";
}

// Widened to 32 bits before multiplying, as 65535 * 100 does not fit in 16 bits. The result is
// rounded down: 32768 gives 50, 655 gives 0, and only 65535 gives 100.
int percentOf(uint16_t share) { return static_cast<int>(uint32_t{share} * 100 / kFullShare); }
// Expects blocks of 512 bytes and rounds down: 4095 blocks are shown as 1 MB.
int mbOf(uint64_t blocks) { return static_cast<int>(blocks * 512 / kMb); }

// ---- Time stamps ----

void putStamp(uint8_t* out, const SnapshotTimestamp& t) {
    // out needs room for kStampSize bytes. The fixed byte order makes equal times equal byte for
    // byte, so stamps can be compared with memcmp.
    putLe16(out, t.year);
    out[2] = t.month;
    out[3] = t.day;
    out[4] = t.hour;
    out[5] = t.minute;
    out[6] = t.second;
}

// The 8 bytes of a delete request: the stamp and a pad byte, in the order
// they are sent.
uint64_t timeWord(const uint8_t* stamp) {
    // Starts as zeros so that the pad byte is defined. 2024-03-05 10:20:30 becomes the bytes E8 07
    // 03 05 0A 14 1E 00, which read as the word 0x001E140A050307E8.
    uint8_t bytes[8] = {};
    std::memcpy(bytes, stamp, kStampSize);
    return getLe64(bytes);
}

uint64_t timeWord(const SnapshotTimestamp& t) {
    uint8_t stamp[kStampSize];
    putStamp(stamp, t);
    return timeWord(stamp);
}

// Passes month and day before the year, although the stamp stores the year first, so the messages
// used with it must expect that order.
void printTime(uint32_t id, const uint8_t* stamp) {
    printMessage(id, static_cast<int>(stamp[2]), static_cast<int>(stamp[3]), static_cast<int>(getLe16(stamp)),
                 static_cast<int>(stamp[4]), static_cast<int>(stamp[5]), static_cast<int>(stamp[6]));
}

// Copies a name into its field, NUL-terminated; the parser keeps names short
// enough.
void putName(uint8_t* field, size_t room, const std::string& name) {
    // Only the characters are copied: the closing NUL is the zero already in the field, so the
    // request must be cleared before. The limit of room - 1 leaves that last byte alone.
    std::memcpy(field, name.data(), std::min(name.size(), room - 1));
}

// ---- Drives ----

uint16_t targetOf(VirtualDisk* vd) {
    auto* id = dynamic_cast<VdIdCbx*>(vd->getId());
    return id != nullptr ? id->getTargetId() : 0;
}

uint32_t ldReference(VirtualDisk* vd) {
    auto* id = vd != nullptr ? dynamic_cast<VdIdCbx*>(vd->getId()) : nullptr;
    if (id == nullptr) return 0;
    // The target goes in the low byte and the sequence number in the upper half: target 5 with
    // sequence number 3 gives 0x00030005. A null drive or an id of another kind gives 0 instead.
    return (id->getTargetId() & 0xFFu) | (uint32_t{id->getSeqNum()} << 16);
}

uint16_t blockSizeOf(VirtualDisk* vd) {
    uint16_t size = 0;
    // A failed query and a reported size of zero both fall back to 512, because enable and take
    // divide by the result.
    if (vd->getMemberPdSummaryA(&size) != 0 || size == 0) size = kDefaultBlockSize;
    return size;
}

// The operating-system disk number of a drive as text, empty when no disk
// exposes it.
std::string diskNumberOf(uint16_t target, Controller* controller) {
    char name[ExpLd::kNameSize] = {};
    WinExpLd::getInstance(0)->getLdOsDriveName(target, name, controller);
    // Closes the text before strncmp and the string constructor read up to a NUL.
    name[sizeof name - 1] = '\0';
    // The prefix is five characters long, so "Disk 3" gives "3", which lockAndFlush appends to the
    // device path.
    return std::strncmp(name, "Disk ", 5) == 0 ? std::string(name + 5) : std::string();
}

// Returns the whole name for display, without the prefix test of diskNumberOf.
std::string viewDriveName(uint8_t target, Controller* controller) {
    char name[ExpLd::kNameSize] = {};
    WinExpLd::getInstance(0)->getViewOsDriveName(target, name, controller);
    name[sizeof name - 1] = '\0';
    return name;
}

// The blocks held by a Buffer are released with vxFree, so the default delete must not be used.
// unique_ptr does not call this for a null pointer.
struct Freed {
    void operator()(uint8_t* p) const { vxFree(p); }
};
using Buffer = std::unique_ptr<uint8_t, Freed>;

// One record's run: the sub-commands share the source drive and its reference.
class SnapshotRun {
public:
    // source may be null, as it is when views are listed; the reference is then 0, and the methods
    // that use source_ must not be called.
    SnapshotRun(const CpContext& cp, SnapShotParsedObject& record, VirtualDisk* source)
        : cp_(cp),
          record_(record),
          o_(record.options()),
          source_(source),
          ref_(ldReference(source)),
          sourceLd_(record.getLd(0)) {}

    uint32_t enable();
    uint32_t disable();
    uint32_t setProp();
    uint32_t clean();
    uint32_t take();
    uint32_t deleteSnapshots();
    uint32_t createView();
    uint32_t deleteView();
    uint32_t info();
    uint32_t viewInfo();

private:
    uint32_t repositoryInfo();
    uint32_t sourceInfo();
    // The mapping of the drive with `target`, or null after 0x37106 for `ld`.
    Buffer mappingOf(uint16_t target, uint8_t ld);
    void showView(const uint8_t* view, const std::string& osName);
    void showViewLines(const uint8_t* view);

    // The context, the record and its options are held by reference, so the object must not
    // outlive the call that created it.
    const CpContext& cp_;
    SnapShotParsedObject& record_;
    const SnapshotOptions& o_;
    VirtualDisk* source_;
    uint32_t ref_;
    uint8_t sourceLd_;
};

Buffer SnapshotRun::mappingOf(uint16_t target, uint8_t ld) {
    uint8_t* raw = nullptr;
    // A bad status and a missing block are treated alike, so callers only test the result for
    // null. On success the block belongs to the caller through the Buffer.
    if (cp_.manager->getSnapshotMapping(static_cast<uint8_t>(target), &raw) != 0 || raw == nullptr) {
        vxFree(raw);
        printMessage(msg::kSnapInfoFailed, static_cast<int>(ld));
        return nullptr;
    }
    return Buffer(raw);
}

uint32_t SnapshotRun::enable() {
    // A repository cannot become a source as well, and this is tested before the drive's own
    // snapshot state so that it gets its own message.
    if (source_->isInfoBit303() != 0) {
        say("\nThis VD is Snapshot repository. can not Enable snapshot\n");
        return kFailed;
    }
    if (source_->hasInfoByte45() != 0) {
        sayLine("Snapshot is already enabled on this VD");
        return kFailed;
    }
    uint64_t size = 0;
    if (const uint32_t status = source_->getSize(&size); status != 0) {
        sayLine("Failed to get the Ld size");
        return status;
    }
    // The repository is checked against the configuration first, so a wrong number is reported as
    // an unknown drive and not as a failed lookup.
    if (!cp_.manager->isVdInConfig(o_.targetLd, 0)) {
        printMessage(msg::kNoSuchVd, cp_.adapterNumber, static_cast<int>(o_.targetLd));
        return kFailed;
    }
    VdIdCbx repositoryId(0, o_.targetLd, VdIdCbx::kNoSeqNum);
    VirtualDisk* repository = nullptr;
    if (cp_.manager->getVirtualDisk(&repositoryId, &repository) != 0 || repository == nullptr) {
        printMessage(msg::kFailedToGet, "VD object");
        return kFailed;
    }
    // Widened before the multiplication, so that large sizes do not overflow. 1024 MB is 2097152
    // blocks of 512 bytes or 262144 blocks of 4096 bytes, which is why the repository's own block
    // size is used.
    const uint64_t blocks = uint64_t{o_.sizeMb} * kMb / blockSizeOf(repository);
    VdId* boot = nullptr;
    // A repository's space is written over: without the boot drive the
    // check that keeps it from being the repository cannot be made.
    if (const uint32_t status = cp_.adapter->getBootVd(&boot); status != 0) {
        printMessage(msg::kOperationFailed, cp_.adapterNumber, "Get Boot Drive");
        return status;
    }
    // A zero status with a null id means that there is no boot drive to compare with. Otherwise
    // the id belongs to this method, and owned releases it whether or not the drives match.
    if (boot != nullptr) {
        std::unique_ptr<VdId> owned(boot);
        if (boot->getTargetId() == targetOf(repository)) {
            // Straight to the console, past the message table and its log copy.
            std::printf(
                "Virtual Drive %d is configured as a Boot drive. Cannot be used as snapshot repository",
                static_cast<int>(boot->getVdNumber()));
            std::fflush(stdout);
            return kFailed;
        }
    }
    // Only an option of exactly 1 turns automatic snapshots on; the value is needed again for the
    // property update below.
    const uint8_t automatic = o_.autoSnapshot == 1 ? 1 : 0;
    if (const uint32_t status =
            source_->enableSnapshot(blocks, static_cast<uint8_t>(targetOf(repository)), automatic);
        status != 0) {
        sayLine("Failed to enable the snapshot");
        return status;
    }
    sayLine("Snapshot is Enabled");
    // Snapshots are enabled by now, and the property is a separate step: if it fails, its error is
    // returned while snapshots stay enabled.
    if (o_.autoDeleteOldestSnapshot == SnapshotOptions::kUnset) return 0;
    if (source_->beginUpdate() != 0) {
        newLine();
        sayLine("beginUpdate() failed on Vd object");
        return kFailed;
    }
    // The properties were read before the enable: the automatic-snapshot
    // bit is written as the enable just set it.
    uint32_t status = source_->setProperty25Bit0(automatic == 1);
    if (status == 0) status = source_->setProperty25Bit1(false);
    if (status != 0) {
        sayLine("Failed to update VD property autoDeleteOldestSnapshot");
        return status;
    }
    if (const uint32_t ended = source_->endUpdate(); ended != 0) {
        newLine();
        sayLine("endUpdate() failed on Vd object");
        return ended;
    }
    sayLine("\nAutodeleteoldestSnapshot is set on Vd object");
    return 0;
}

uint32_t SnapshotRun::disable() {
    // Asked before anything is sent, so that a drive which does not permit the operation gets its
    // own message.
    if (source_->getLdAllowedOpBit8() == 0) {
        say("Disabling Snapshot is not allowed on this VD");
        return kFailed;
    }
    // Uses the full reference, which includes the sequence number, and not just the target.
    const uint32_t status = source_->disableSnapshotB(ref_);
    say(status == 0 ? "Snapshot is disabled" : "Failed to disable to Snapshot on Vd object");
    return status;
}

uint32_t SnapshotRun::setProp() {
    // The property bits are changed between beginUpdate and endUpdate. Options left unset are not
    // written.
    if (source_->beginUpdate() != 0) {
        newLine();
        sayLine("beginUpdate() failed on Vd object");
        return kFailed;
    }
    uint32_t status = 0;
    if (o_.autoSnapshot != SnapshotOptions::kUnset) status = source_->setProperty25Bit0(o_.autoSnapshot == 1);
    // Bit 1 has the opposite sense of the option: an option of 0 sets it and any other given value
    // clears it.
    if (o_.autoDeleteOldestSnapshot != SnapshotOptions::kUnset)
        status = source_->setProperty25Bit1(o_.autoDeleteOldestSnapshot == 0);
    if (status != 0) {
        newLine();
        sayLine("Failed to set the property on Vd object");
        return status;
    }
    if (const uint32_t ended = source_->endUpdate(); ended != 0) {
        newLine();
        sayLine("endUpdate() failed on Vd object");
        return ended;
    }
    newLine();
    sayLine("Succesfully updated the VD property");
    return 0;
}

uint32_t SnapshotRun::clean() {
    const uint32_t status = source_->snapshotOp0D();
    say(status == 0 ? "collected the garbage for Snapshot Repository"
                    : "Failed to collect the garbage for Snapshot Repository");
    return status;
}

uint32_t SnapshotRun::take() {
    const uint8_t count = record_.getLdCount();
    if (count == 0) {
        printMessage(msg::kLdInfoNoVd, cp_.adapterNumber);
        return kFailed;
    }
    // Each drive that is not configured is named before the command gives up. No request has been
    // sent by then, so a wrong number in the list means that no snapshot is taken at all.
    bool missing = false;
    for (uint8_t i = 0; i < count; ++i) {
        if (cp_.manager->isVdInConfig(record_.getLd(i), 0)) continue;
        printMessage(msg::kNoSuchVd, cp_.adapterNumber, static_cast<int>(record_.getLd(i)));
        missing = true;
    }
    if (missing) return kFailed;
    // A single block with 72 zeroed bytes for each drive, so the request of the third drive starts
    // at 144. The zeros end the names and leave the view fields empty when no view is wanted.
    std::vector<uint8_t> requests(kRequestSize * count, 0);
    std::vector<std::string> disks;
    for (uint8_t i = 0; i < count; ++i) {
        VdIdCbx id(0, record_.getLd(i), VdIdCbx::kNoSeqNum);
        VirtualDisk* vd = nullptr;
        if (cp_.manager->getVirtualDisk(&id, &vd) != 0 || vd == nullptr) {
            printMessage(msg::kSnapVdFailed, static_cast<int>(record_.getLd(i)));
            return kFailed;
        }
        uint8_t* r = requests.data() + kRequestSize * i;
        putLe32(r + kReqRef, ldReference(vd));
        putName(r + kReqName, kReqNameSize, o_.snapshotName);
        if (o_.createView != 0) {
            putName(r + kReqViewName, kReqViewNameSize, o_.viewName);
            putLe64(r + kReqViewBlocks, uint64_t{o_.sizeMb} * kMb / blockSizeOf(vd));
            r[kReqAccess] = 0;  // the only policy a view taken with its snapshot gets (precheck)
        }
        // One entry for each drive, in the order of the requests; the text is empty where the
        // system shows no disk for the drive.
        disks.push_back(diskNumberOf(targetOf(vd), cp_.controller));
    }
    // The count fills the low byte and the view flag is bit 8: three drives with views give 0x103,
    // without views 0x003.
    const uint32_t word = (uint32_t{o_.createView != 0 ? 1u : 0u} << kTakeViewShift) | count;
    const uint32_t status = SnapShotCp::takeSnapshotWithVolumeLock(
        cp_.cpController, word, requests.data(), static_cast<uint32_t>(requests.size()), disks);
    // One call covers all the drives, so there is one status for them together, and the message
    // names the first drive.
    if (status != 0) {
        printMessage(msg::kSnapTakeFailed, static_cast<int>(record_.getLd(0)));
        return status;
    }
    // The times come from the request buffer, where they were zero before the call; the buffer
    // therefore has to stay alive and in drive order until here.
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t* r = requests.data() + kRequestSize * i;
        const uint8_t* t = r + kReqTime;
        printMessage(msg::kSnapTaken, o_.snapshotName.c_str(), static_cast<int>(getLe16(t)),
                     static_cast<int>(t[2]), static_cast<int>(t[3]), static_cast<int>(t[4]),
                     static_cast<int>(t[5]), static_cast<int>(t[6]), static_cast<int>(record_.getLd(i)));
        if (!o_.viewName.empty()) {
            const uint8_t* v = r + kReqViewTime;
            printMessage(msg::kSnapViewCreated, o_.viewName.c_str(), static_cast<int>(getLe16(v)),
                         static_cast<int>(v[2]), static_cast<int>(v[3]), static_cast<int>(v[4]),
                         static_cast<int>(v[5]), static_cast<int>(v[6]), static_cast<int>(r[kReqViewTarget]));
        }
        newLine();
    }
    return 0;
}

// A failure on any drive is what the command answers, even when a later
// drive's delete succeeds.
uint32_t SnapshotRun::deleteSnapshots() {
    // Without the option only the notice is printed, and the answer is 0 because asking for
    // confirmation does not count as a failure.
    if (o_.force == 0) {
        sayLine("This is a destructive Operation. If you are sure, then please use -force/-y option");
        return 0;
    }
    uint32_t failed = 0;
    for (uint8_t i = 0; i < record_.getLdCount(); ++i) {
        const uint8_t ld = record_.getLd(i);
        // The first drive was already looked up by run, so only the later ones need a lookup here.
        VirtualDisk* vd = source_;
        if (i > 0) {
            VdIdCbx id(0, ld, VdIdCbx::kNoSeqNum);
            if (cp_.manager->getVirtualDisk(&id, &vd) != 0 || vd == nullptr) {
                printMessage(msg::kSnapVdFailed, static_cast<int>(ld));
                return kFailed;
            }
        }
        uint32_t status = 0;
        // The scope narrows in three steps: every snapshot of the drive, the one with the given
        // time, or, with neither option, the one in the first entry of the mapping.
        if (o_.all != 0) {
            status = vd->deleteSnapshot(kDeleteAll, 0);
        } else if (o_.snapshotTime.year != SnapshotTimestamp::kUnset) {
            status = vd->deleteSnapshot(0, timeWord(o_.snapshotTime));
        } else {
            Buffer mapping = mappingOf(targetOf(vd), ld);
            if (mapping == nullptr) return kFailed;
            // Must come before the stamp is read: without snapshots the bytes at kMapHead are not
            // a snapshot entry.
            if (mapping.get()[kMapSnapshots] == 0) {
                printMessage(msg::kSnapNoSnapshots, static_cast<int>(ld));
                return kFailed;
            }
            status = vd->deleteSnapshot(0, timeWord(mapping.get() + kMapHead + kSnapTime));
        }
        // Keeps the first error and does not end the loop: results of 0, 5 and 7 make the command
        // return 5 after all three drives were tried.
        if (failed == 0) failed = status;
    }
    if (failed != 0) {
        sayLine("Failed to delete the snapshot");
        return failed;
    }
    sayLine("Successfully deleted snapshot");
    return 0;
}

uint32_t SnapshotRun::createView() {
    Buffer mapping = mappingOf(targetOf(source_), sourceLd_);
    if (mapping == nullptr) return kFailed;
    const uint8_t* m = mapping.get();
    const uint8_t* entry = nullptr;
    // Without a time no entry is searched for, and the command ends with the same message as for a
    // time that matches nothing.
    if (o_.snapshotTime.year != SnapshotTimestamp::kUnset) {
        uint8_t wanted[kStampSize];
        putStamp(wanted, o_.snapshotTime);
        for (uint8_t j = 0; j < m[kMapSnapshots] && entry == nullptr; ++j) {
            const uint8_t* e = m + kMapHead + kSnapEntrySize * j;
            if (std::memcmp(e + kSnapTime, wanted, kStampSize) == 0) entry = e;
        }
    }
    if (entry == nullptr) {
        printMessage(msg::kSnapTimeNotFound, static_cast<int>(sourceLd_));
        return kFailed;
    }
    uint8_t request[kRequestSize] = {};
    putLe32(request + kReqRef, ref_);
    // Copies 8 bytes, the stamp and its pad byte, so the request carries exactly the time stored
    // in the mapping.
    std::memcpy(request + kReqTime, entry + kSnapTime, kSnapName - kSnapTime);
    // One byte less than the field, so that the zero already in the request ends the name even
    // when the source fills its field.
    std::memcpy(request + kReqName, entry + kSnapName, kSnapNameSize - 1);
    putName(request + kReqViewName, kReqViewNameSize, o_.viewName);
    putLe64(request + kReqViewBlocks, uint64_t{o_.sizeMb} * kMb / kDefaultBlockSize);
    // An access policy that was not given becomes 0, which is RW.
    request[kReqAccess] = o_.viewAccessPolicy != SnapshotOptions::kUnset ? o_.viewAccessPolicy : 0;
    const uint32_t status = source_->createView(request);
    if (status != 0) {
        sayLine("Failed to create the view");
        return status;
    }
    say("Successfully created the view");
    return 0;
}

uint32_t SnapshotRun::deleteView() {
    uint64_t time = 0;
    // A view is addressed by the time of its snapshot, not by its own creation time. A given time
    // saves reading the mapping.
    if (o_.snapshotTime.year != SnapshotTimestamp::kUnset) {
        time = timeWord(o_.snapshotTime);
    } else {
        Buffer mapping = mappingOf(targetOf(source_), sourceLd_);
        if (mapping == nullptr) return kFailed;
        const uint8_t* m = mapping.get();
        if (m[kMapSnapshots] == 0) {
            printMessage(msg::kSnapNoSnapshots, static_cast<int>(sourceLd_));
            return kFailed;
        }
        if (m[kMapViews] == 0) {
            sayLine("There are no views to delete");
            return kFailed;
        }
        // Skips the head and the snapshot entries to reach the first view: with 2 snapshots it
        // starts at 232 and its snapshot time is at 236. Both counts were tested above, so this
        // entry exists.
        time = timeWord(m + kMapHead + kSnapEntrySize * m[kMapSnapshots] + kReqTime);
    }
    const uint32_t status = source_->deleteView(time);
    if (status != 0) {
        sayLine("Failed to delete the View");
        return status;
    }
    sayLine("Successfully deleted the View");
    return 0;
}

uint32_t SnapshotRun::info() {
    // The repository test comes first, so a drive for which both tests hold is shown as a
    // repository.
    if (source_->isInfoBit303() != 0) return repositoryInfo();
    if (source_->hasInfoByte45() != 0) return sourceInfo();
    printMessage(msg::kSnapNeitherSourceNorRepository, static_cast<int>(sourceLd_));
    return kFailed;
}

uint32_t SnapshotRun::repositoryInfo() {
    newLine();
    sayLine("Logical Drive Information ");
    sayLine("=========================");
    printMessage(msg::kVdHeading, "", static_cast<int>(record_.getSourceLd()),
                 static_cast<int>(targetOf(source_)));
    say(source_->toString().c_str());
    uint8_t* raw = nullptr;
    if (const uint32_t status = source_->getSnapshotInfoB(&raw); status != 0) {
        sayLine("Failed to get Repository Mapping Information");
        return status;
    }
    // Takes over the block, while raw stays a plain pointer for reading; it may be reused further
    // down because mapped still owns the first block.
    Buffer mapped(raw);
    // A missing block is read as zero mapped drives, and the space section below is still printed.
    const uint32_t n = raw != nullptr ? getLe32(raw + kMappedCount) : 0;
    if (n == 0) {
        sayLine("Number of Targets Mapped to the repository LD: 0");
    } else {
        ArrayList<VirtualDisk*>* vds = nullptr;
        // The list the refresh read: without it the drives cannot be found.
        if (cp_.manager->getVdList(&vds) != 0 || vds == nullptr) {
            printMessage(msg::kFailedToGet, "VD object");
            return kFailed;
        }
        cp_.manager->sortVdList(vds);
        newLine();
        sayLine("Number of Targets Mapped to the repository LD");
        sayLine("---------------------------------------------");
        printMessage(msg::kNumber, static_cast<int>(n));
        newLine();
        sayLine("Source VD Information");
        sayLine("----------------------");
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t target = raw[kMappedIds + i];
            printMessage(msg::kNumber, static_cast<int>(target));
            // The mapping holds only target ids, so the drive is searched by target. One that is
            // not in the list is printed as Missing and does not fail the command.
            VirtualDisk* found = nullptr;
            for (uint8_t k = 0; k < vds->getCount() && found == nullptr; ++k)
                if (vds->get(k) != nullptr && targetOf(vds->get(k)) == target) found = vds->get(k);
            const char* name = nullptr;
            if (found != nullptr && found->getName(&name) == 0 && name != nullptr)
                printMessage(msg::kSnapMappedName, (std::string(name) + " ").c_str());
            else printMessage(msg::kPreservedCacheTarget, static_cast<int>(target), "Missing");
            newLine();
        }
    }
    raw = nullptr;
    if (const uint32_t status = source_->getViewInfo(&raw); status != 0) {
        sayLine("Failed to get repository space information");
        return status;
    }
    Buffer space(raw);
    // A missing block counts as zero holes, so the loop below does not run without data.
    const uint8_t holes = raw != nullptr ? raw[kSpaceCount] : 0;
    if (holes == 0) {
        printMessage(msg::kSnapHoleCount, 0);
        return 0;
    }
    sayLine("Snapshot Repository Space Info");
    sayLine("------------------------------");
    printMessage(msg::kSnapHoleCount, static_cast<int>(holes));
    for (uint8_t h = 0; h < holes; ++h) {
        const uint8_t* e = raw + kSpaceEntries + kHoleSize * h;
        printMessage(msg::kSnapHole, static_cast<int>(h));
        printMessage(msg::kSnapHoleRecoverable, e[kHoleRecoverable] != 0 ? "YES" : "NO");
        printMessage(msg::kSnapHoleSource, static_cast<int>(e[kHoleSource]));
        printMessage(msg::kSnapHoleSize, static_cast<long long>(getLe64(e + kHoleMb)));
    }
    return 0;
}

// view must point to an entry with the view layout: the request fields in front, status and used
// space behind them.
void SnapshotRun::showView(const uint8_t* view, const std::string& osName) {
    sayLine("View Information");
    printMessage(msg::kViewTarget, static_cast<int>(view[kReqViewTarget]));
    printMessage(msg::kSnapViewOsDrive, osName.c_str());
    // One byte longer than the field and zeroed, because a name that fills the field has no NUL of
    // its own.
    char name[kReqViewNameSize + 1] = {};
    std::memcpy(name, view + kReqViewName, kReqViewNameSize);
    printMessage(msg::kSnapViewName, name);
    printTime(msg::kSnapViewCreationTime, view + kReqViewTime);
    char snapshotName[kSnapNameSize + 1] = {};
    // Copies 16 bytes, the width of a name in a snapshot entry, although the request layout gives
    // this field 20.
    std::memcpy(snapshotName, view + kReqName, kSnapNameSize);
    printMessage(msg::kSnapViewSnapshotName, snapshotName);
    printTime(msg::kSnapViewSnapshotTime, view + kReqTime);
    printMessage(msg::kSnapViewCapacity, mbOf(getLe64(view + kReqViewBlocks)));
    printMessage(msg::kSnapViewUsed, percentOf(getLe16(view + kViewUsed)));
    printMessage(msg::kSnapViewStatus, statusName(view[kViewStatus]));
    printMessage(msg::kSnapViewAccess, accessName(view[kReqAccess]));
}

uint32_t SnapshotRun::sourceInfo() {
    const uint16_t target = targetOf(source_);
    Buffer mapping = mappingOf(target, sourceLd_);
    if (mapping == nullptr) return kFailed;
    const uint8_t* m = mapping.get();
    uint8_t automatic = 0, keepOldest = 0;
    source_->getProperty25Bit0(&automatic);
    source_->getProperty25Bit1(&keepOldest);
    char osName[ExpLd::kNameSize] = {};
    WinExpLd::getInstance(0)->getLdOsDriveName(target, osName, cp_.controller);
    osName[sizeof osName - 1] = '\0';
    // The two flags choose the output: with neither, the drive and its snapshots are printed; with
    // a snapshot time, only the matching snapshot; with a view time, only the matching view.
    const bool snapshotTime = o_.snapshotTime.year != SnapshotTimestamp::kUnset;
    const bool viewTime = o_.viewTime.year != SnapshotTimestamp::kUnset;
    if (!snapshotTime && !viewTime) {
        printMessage(msg::kSnapInfoHeading, static_cast<int>(sourceLd_));
        sayLine("=======================");
        printMessage(msg::kSnapOsDrive, osName);
        printMessage(msg::kSnapSize, mbOf(getLe64(m + kMapSize)));
        printMessage(msg::kSnapSourceTarget, static_cast<int>(m[kMapSource]));
        printMessage(msg::kSnapRepositoryTarget, static_cast<int>(m[kMapRepository]));
        printMessage(msg::kSnapCapacityLeft, percentOf(getLe16(m + kMapLeft)));
        printMessage(msg::kSnapMappingState, m[kMapState] == 0 ? "Operational" : "Non-operational");
        printMessage(msg::kSnapAuto, automatic != 0 ? "YES" : "NO");
        // The bit means that the oldest snapshot is kept, so a set bit is printed as NO for
        // automatic deletion.
        printMessage(msg::kSnapAutoDeleteOldest, keepOldest != 0 ? "NO" : "YES");
    }
    const uint8_t snapshots = m[kMapSnapshots];
    // The views lie behind the last snapshot entry, so their start depends on the number of
    // snapshots: 56 + 88 * 3 = 320 for three of them. Null stands for a mapping without views.
    const uint8_t* firstView = m[kMapViews] > 0 ? m + kMapHead + kSnapEntrySize * snapshots : nullptr;
    uint8_t wantedSnapshot[kStampSize], wantedView[kStampSize];
    // Both stamps are filled in either case, but each is compared only when its flag is set.
    putStamp(wantedSnapshot, o_.snapshotTime);
    putStamp(wantedView, o_.viewTime);
    bool snapshotFound = false, viewFound = false;
    for (uint8_t j = 0; j < snapshots; ++j) {
        const uint8_t* e = m + kMapHead + kSnapEntrySize * j;
        // When a view is wanted, the snapshot part is passed over and the loop serves only to
        // reach the view test below.
        if (!viewTime) {
            if (snapshotTime && std::memcmp(e + kSnapTime, wantedSnapshot, kStampSize) != 0) continue;
            if (snapshotTime) {
                sayLine("Snapshot Information");
            } else {
                printMessage(msg::kSnapNumberHeading, static_cast<int>(j));
                newLine();
            }
            char name[kSnapNameSize + 1] = {};
            std::memcpy(name, e + kSnapName, kSnapNameSize);
            printMessage(msg::kSnapName, name);
            printTime(msg::kSnapCreationTime, e + kSnapTime);
            printMessage(msg::kSnapStatus, statusName(e[kSnapStatus]));
            printMessage(msg::kSnapState, e[kSnapState] == 0 ? "Normal" : "Rollback");
            // The progress field is printed only while the state byte is 1.
            if (e[kSnapState] == 1) printMessage(msg::kSnapRollback, percentOf(getLe16(e + kSnapRollback)));
            printMessage(msg::kSnapUsed, percentOf(getLe16(e + kSnapUsed)));
            // View and snapshot belong together when the snapshot time stored in the view equals
            // the snapshot's own stamp.
            if (firstView != nullptr && std::memcmp(firstView + kReqTime, e + kSnapTime, kStampSize) == 0)
                printMessage(msg::kSnapViewTarget, static_cast<int>(firstView[kReqViewTarget]));
            newLine();
            if (snapshotTime) {
                snapshotFound = true;
                break;
            }
        }
        // A search for one snapshot prints no view details; the target line above is all it shows
        // of the view.
        if (snapshotTime || firstView == nullptr) continue;
        // With a view time the view's creation time decides. Without one the view is printed right
        // after the snapshot it was made from.
        const bool shown = viewTime ? std::memcmp(firstView + kReqViewTime, wantedView, kStampSize) == 0
                                    : std::memcmp(firstView + kReqTime, e + kSnapTime, kStampSize) == 0;
        if (!shown) continue;
        showView(firstView, viewDriveName(firstView[kReqViewTarget], cp_.controller));
        if (viewTime) {
            viewFound = true;
            break;
        }
    }
    // A time that matches nothing is reported, but the command still returns 0.
    if (viewTime && !viewFound) sayLine("View with the specified time is not available");
    if (snapshotTime && !snapshotFound) sayLine("Snapshot with the specified time is not available");
    return 0;
}

// Serves both an entry fetched alone and one inside the view list, since they share the same
// layout.
void SnapshotRun::showViewLines(const uint8_t* view) {
    printMessage(msg::kViewTarget, static_cast<int>(view[kReqViewTarget]));
    printMessage(msg::kViewOsDrive, viewDriveName(view[kReqViewTarget], cp_.controller).c_str());
    char name[kReqViewNameSize + 1] = {};
    std::memcpy(name, view + kReqViewName, kReqViewNameSize);
    printMessage(msg::kViewName, name);
    printTime(msg::kViewCreationTime, view + kReqViewTime);
    printTime(msg::kViewSnapshotTime, view + kReqTime);
    printMessage(msg::kViewCapacity, mbOf(getLe64(view + kReqViewBlocks)));
    printMessage(msg::kViewUsed, percentOf(getLe16(view + kViewUsed)));
    printMessage(msg::kViewStatus, static_cast<int>(view[kViewStatus]));
    printMessage(msg::kViewAccess, accessName(view[kReqAccess]));
}

uint32_t SnapshotRun::viewInfo() {
    uint8_t* raw = nullptr;
    // A zero status without a block still has to be a failure, so kFailed takes the place of the
    // zero on return.
    if (const uint32_t status = cp_.manager->getViewList(&raw); status != 0 || raw == nullptr) {
        vxFree(raw);
        sayLine("Failed to get View Information");
        return status != 0 ? status : kFailed;
    }
    Buffer list(raw);
    const uint32_t count = getLe32(raw + kViewListCount);
    if (count == 0) {
        sayLine("There are no Views on the Controller");
        return 0;
    }
    // With a target given, that one entry is fetched into a local buffer and the list has served
    // only to show that views exist.
    if (o_.targetLd != SnapshotOptions::kNoTarget) {
        uint8_t entry[kViewEntrySize] = {};
        if (const uint32_t status = cp_.manager->getViewInfo(o_.targetLd, entry); status != 0) {
            printMessage(msg::kViewInfoFailed, static_cast<int>(o_.targetLd));
            return status;
        }
        printMessage(msg::kViewInfoHeading);
        showViewLines(entry);
        return 0;
    }
    for (uint32_t v = 0; v < count; ++v) {
        printMessage(msg::kViewNumberHeading, static_cast<int>(v));
        // The entries follow an 8-byte head: view 2 starts at 8 + 144 * 2 = 296.
        showViewLines(raw + kViewListEntries + kViewEntrySize * v);
    }
    return 0;
}

// The lock of one disk, held until the snapshots are taken.
struct DiskLock {
    // The default values mean that nothing has been acquired, and unlock uses them to see which
    // handles it has to close.
    HANDLE disk = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    // The system refers to this structure while an overlapped request is pending, so it must not
    // be moved or copied in that time.
    OVERLAPPED overlapped{};
};

// Opens, locks and flushes one disk; a disk that cannot be opened is passed
// over. A lock that has not been granted within the wait is not flushed.
void lockAndFlush(const std::string& number, DiskLock& lock) {
    char path[256] = {};
    std::snprintf(path, sizeof path, "\\\\.\\PhysicalDrive%s", number.c_str());
    // Straight to the console, past the message table and its log copy.
    std::printf("flushing %s\n", path);
    std::fflush(stdout);
    // Opened for overlapped use so that the wait for the lock can be limited. Sharing read and
    // write lets the open succeed while others have the disk open in those modes.
    lock.disk = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (lock.disk == INVALID_HANDLE_VALUE) return;
    // A manual-reset event that starts unsignalled. If it cannot be created, the disk stays open
    // without a lock, and unlock still closes it.
    lock.event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    lock.overlapped.hEvent = lock.event;
    if (lock.event == nullptr) return;
    // The lock can be granted at once, and then there is nothing to wait for before the flush.
    if (DeviceIoControl(lock.disk, FSCTL_LOCK_VOLUME, nullptr, 0, nullptr, 0, nullptr, &lock.overlapped)) {
        FlushFileBuffers(lock.disk);
        return;
    }
    DWORD error = GetLastError();
    // The variable now takes the result of the wait: 0 when the event was signalled, another value
    // on a time-out or a failed wait. An error other than pending is kept as it is.
    if (error == ERROR_IO_PENDING) error = WaitForSingleObject(lock.event, kLockWaitMs);
    if (error != 0) return;
    if (FlushFileBuffers(lock.disk)) {
        std::printf("\nFlushFileBuffers success");
        std::fflush(stdout);
    }
}

void unlock(DiskLock& lock) {
    // The disk is opened before the event is created, so without a disk there is nothing else to
    // release.
    if (lock.disk == INVALID_HANDLE_VALUE) return;
    // Uses the same structure and event as the lock. A pending unlock is waited for before the
    // handles are closed, as the request still refers to them.
    if (lock.event != nullptr &&
        !DeviceIoControl(lock.disk, FSCTL_UNLOCK_VOLUME, nullptr, 0, nullptr, 0, nullptr, &lock.overlapped) &&
        GetLastError() == ERROR_IO_PENDING)
        WaitForSingleObject(lock.event, kLockWaitMs);
    if (lock.event != nullptr) CloseHandle(lock.event);
    CloseHandle(lock.disk);
}

}  // namespace

uint32_t SnapShotCp::takeSnapshotWithVolumeLock(CpController* cpc, uint32_t mailboxWord, void* requests,
                                                uint32_t length,
                                                const std::vector<std::string>& diskNumbers) {
    // Each step needs the one before it, so a null anywhere in the chain ends in the single test
    // below.
    Controller* controller = cpc != nullptr ? cpc->getController() : nullptr;
    RaidManager* manager = controller != nullptr ? RaidManager::getInstance(controller) : nullptr;
    if (manager == nullptr) {
        // The number is only for the message, and 0 is used when there is no controller to ask.
        const int adapter =
            controller != nullptr ? static_cast<int>(controller->getControllerId()->getAdapterNumber()) : 0;
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    // Created at full size and never grown, because growing would move the OVERLAPPED structures
    // that pending lock requests refer to.
    std::vector<DiskLock> locks(diskNumbers.size());
    for (size_t i = 0; i < diskNumbers.size(); ++i) lockAndFlush(diskNumbers[i], locks[i]);
    // Sent while the locks are held, after the loop above has finished with every disk. The
    // outcome of the locking is not part of the status: disks that could not be opened do not hold
    // back the snapshot.
    const uint32_t status = manager->takeSnapshot(mailboxWord, requests, length);
    // Releases in reverse order, whether or not the snapshot succeeded, so no disk stays locked
    // after a failure.
    for (size_t i = locks.size(); i-- > 0;) unlock(locks[i]);
    return status;
}

uint32_t SnapShotCp::precheck(const CpContext&, SnapShotParsedObject& record) {
    const SnapshotOptions& o = record.options();
    // Policies 2 and 3 are RO and BLK. They are refused only when the view is created together
    // with its snapshot, since take writes 0 into that request; createView passes the policy on.
    if (o.operation == SnapshotOperation::TakeSnapshot && o.createView != 0 &&
        (o.viewAccessPolicy == 2 || o.viewAccessPolicy == 3)) {
        sayLine("Invalid view access policy");
        return kFailed;
    }
    return 0;
}

uint32_t SnapShotCp::run(const CpContext& cp, SnapShotParsedObject& record) {
    const SnapshotOperation op = record.getOperation();
    // A view listing concerns the whole controller, so the drive checks below are skipped and
    // source stays null.
    const bool views = op == SnapshotOperation::GetViewInfo;
    uint8_t supported = 0;
    // Comes first, before any drive is looked up; a failed query is treated the same as a
    // controller without the feature.
    if (cp.adapter->getSnapshotSupported(&supported) != 0 || supported != 1) {
        newLine();
        sayLine("This feature is not supported");
        return kFailed;
    }
    const uint8_t first = record.getLd(0);
    if (!views && !cp.manager->isVdInConfig(first, 0)) {
        printMessage(msg::kNoSuchVd, cp.adapterNumber, static_cast<int>(first));
        return kFailed;
    }
    VdIdCbx sourceId(0, first, VdIdCbx::kNoSeqNum);
    VirtualDisk* source = nullptr;
    if (!views) {
        if (cp.manager->getVirtualDisk(&sourceId, &source) != 0 || source == nullptr) {
            printMessage(msg::kFailedToGet, "VD object");
            return kFailed;
        }
        uint8_t vdCount = 0;
        if (cp.manager->getVdCount(&vdCount) != 0) {
            printMessage(msg::kOperationFailed, cp.adapterNumber, "LD");
            return kFailed;
        }
    }
    // Lives only for this call and borrows cp, record and source. The checks above are what its
    // methods rely on when they use the source drive without testing it.
    SnapshotRun run(cp, record, source);
    switch (op) {
        case SnapshotOperation::Enable: return run.enable();
        case SnapshotOperation::Disable: return run.disable();
        case SnapshotOperation::SetProperty: return run.setProp();
        case SnapshotOperation::Clean: return run.clean();
        // Recognised but not carried out: the message is printed and the answer is 0.
        case SnapshotOperation::Rollback: sayLine("This option is invalid"); return 0;
        case SnapshotOperation::TakeSnapshot: return run.take();
        case SnapshotOperation::DeleteSnapshot: return run.deleteSnapshots();
        case SnapshotOperation::CreateView: return run.createView();
        case SnapshotOperation::DeleteView: return run.deleteView();
        case SnapshotOperation::Info: return run.info();
        case SnapshotOperation::GetViewInfo: return run.viewInfo();
        case SnapshotOperation::None: return 0;
    }
    return 0;
}
