// The commands that act on a virtual drive (checks, initialization, suspend
// and resume, reconstruction, erase, security, flags, the mirror), the reads
// of its association list and mirror view, and the read of its first block.
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxDpParams.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/DcmdCbxDpPrvParams.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/VdDataCbx.h"

namespace {

// Same length as the mbox[12] that ldMailbox and sendDcmd take in the class, so each mailbox array
// built here has to be this long.
constexpr uint32_t kMailboxSize = 12;
constexpr uint32_t kMbTarget = 0;
// Bytes 4 to 7 lie past the 32-bit reference at the start of the mailbox, so setting them after
// ldMailbox leaves that reference as it was.
constexpr uint32_t kMbChoice = 4;  // the operation's form
constexpr uint32_t kMbErasePattern1 = 5;
constexpr uint32_t kMbErasePattern2 = 6;
constexpr uint32_t kMbEraseFlag = 7;
constexpr uint8_t kAllDrives = 255;

constexpr uint8_t kSuspend = 0;
constexpr uint8_t kResume = 1;
constexpr uint8_t kFastInit = 0;
constexpr uint8_t kFullInit = 1;
// The patterns an erase writes when the caller names none.
constexpr uint8_t kDefaultPattern1 = 0xAA;
constexpr uint8_t kDefaultPattern2 = 0x55;

// Reconstruction request.
constexpr uint32_t kReconSize = 136;
constexpr uint32_t kReconRef = 0;  // u32, the LD reference
constexpr uint32_t kReconOperation = 4;
constexpr uint32_t kReconLevel = 5;
constexpr uint32_t kReconCount = 6;
constexpr uint32_t kReconExtra = 7;
constexpr uint32_t kReconDrives = 8;  // u16 device id, u16 sequence number per drive
constexpr uint32_t kReconDriveSize = 4;
// 8 + 4 * 32 = 136: the drive table ends exactly where the request ends. The count check in
// reconstruct is the only bound on its index, so the size and the drive limit have to change
// together.
static_assert(kReconDrives + kReconDriveSize * VdData::kMaxReconstructDrives == kReconSize);
constexpr int8_t kAddDrives = 1;
constexpr int8_t kRemoveDrives = 2;

// READ (10) of one block at address 0.
constexpr uint8_t kRead10Cdb[10] = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
constexpr uint32_t kBlockSize = 512;
constexpr uint8_t kSenseSize = 32;
constexpr uint8_t kToHost = 2;

}  // namespace

// The mailbox is built anew for each command and is not initialized here, so ldMailbox has to fill
// it. Byte 4 is written afterwards in every case, as 0 for operations that have only one form.
uint32_t VdDataCbx::sendLdCommand(uint32_t opcode, uint8_t byte4) {
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    mbox[kMbChoice] = byte4;
    return sendDcmd(opcode, mbox, nullptr, 0);
}

// Goes to the controller directly, without ldMailbox or sendDcmd, and so does its own check for a
// controller. The data buffer stays the caller's and must hold `length` bytes until execute
// returns.
uint32_t VdDataCbx::sendWords(uint32_t opcode, uint32_t word0, uint32_t word1, void* data, uint32_t length) {
    if (getController() == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, word0, word1, 0, data, length, 0, 0);
    return getController()->execute(&params);
}

uint32_t VdDataCbx::startConsistencyCheck() { return sendLdCommand(kDcmdLdStartConsistencyCheck); }
uint32_t VdDataCbx::stopConsistencyCheck() { return sendLdCommand(kDcmdLdStopConsistencyCheck); }
// Both forms of initialization share one opcode; byte 4 tells them apart, 0 for the fast one and 1
// for the full one.
uint32_t VdDataCbx::startInit() { return sendLdCommand(kDcmdLdStartInit, kFastInit); }
uint32_t VdDataCbx::startFullInit() { return sendLdCommand(kDcmdLdStartInit, kFullInit); }
uint32_t VdDataCbx::stopInit() { return sendLdCommand(kDcmdLdStopInit); }
// Suspend and resume are likewise one opcode with 0 or 1 in byte 4, here and for the
// reconstruction below.
uint32_t VdDataCbx::suspendLdOperation() { return sendLdCommand(kDcmdLdPauseOperation, kSuspend); }
uint32_t VdDataCbx::resumeLdOperation() { return sendLdCommand(kDcmdLdPauseOperation, kResume); }
uint32_t VdDataCbx::suspendReconstruction() { return sendLdCommand(kDcmdLdPauseReconstruction, kSuspend); }
uint32_t VdDataCbx::resumeReconstruction() { return sendLdCommand(kDcmdLdPauseReconstruction, kResume); }
uint32_t VdDataCbx::makeSecure() { return sendLdCommand(kDcmdLdMakeSecure); }
uint32_t VdDataCbx::stopSecureErase() { return sendLdCommand(kDcmdLdStopSecureErase); }
uint32_t VdDataCbx::ldOp14() { return sendLdCommand(kDcmdLdDisableProtectionInfo); }
uint32_t VdDataCbx::ldOp11Set() { return sendLdCommand(kDcmdLdMirrorOp0100); }
// The source travels in byte 4, where other operations carry their form.
uint32_t VdDataCbx::joinMirror(uint8_t source) { return sendLdCommand(kDcmdLdJoinMirror, source); }

// Unlike sendLdCommand this does not write byte 4, which goes out as ldMailbox left it.
uint32_t VdDataCbx::clearBadBlockTable() {
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    return sendDcmd(kDcmdLdClearBadBlockTable, mbox, nullptr, 0);
}

// For every drive the target is 255; the sequence number stays this drive's.
uint32_t VdDataCbx::removeBlockedAccess(bool allDrives) {
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    // Has to follow ldMailbox, which fills in this drive's own target id.
    if (allDrives) mbox[kMbTarget] = kAllDrives;
    return sendDcmd(kDcmdLdRemoveBlockedAccess, mbox, nullptr, 0);
}

// Uses the private command set with the target id and the value as two plain words. No LD mailbox
// is built, so no sequence number goes with it.
uint32_t VdDataCbx::setConsistent(uint8_t value) {
    if (getController() == nullptr) return kFailed;
    DcmdCbxDpPrvParams params(kPrvLdSetConsistent, targetId(), value, 0, nullptr, 0, 0, 0);
    return getController()->execute(&params);
}

uint32_t VdDataCbx::startSecureErase(uint8_t mode, uint8_t flag, uint8_t pattern1, uint8_t pattern2) {
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    mbox[kMbChoice] = mode;
    // A pattern of 0 stands for "not named", so a zero pattern cannot be asked for. Mode 2, flag 0
    // and patterns 0 and 0x0F give bytes 4 to 7 as 2, 0xAA, 0x0F, 0.
    mbox[kMbErasePattern1] = pattern1 != 0 ? pattern1 : kDefaultPattern1;
    mbox[kMbErasePattern2] = pattern2 != 0 ? pattern2 : kDefaultPattern2;
    mbox[kMbEraseFlag] = flag;
    return sendDcmd(kDcmdLdStartSecureErase, mbox, nullptr, 0);
}

// The request holds 32 drives: a longer list is refused rather than cut, so
// that a caller never reconstructs onto fewer drives than it named.
uint32_t VdDataCbx::reconstruct(uint8_t raidLevel, int8_t operation, ArrayList<PhysicalDevice*>* drives,
                                uint8_t extra) {
    // A null list counts as an empty one: the request then goes out with a drive count of 0.
    const uint8_t count = drives != nullptr ? drives->getCount() : 0;
    if (count > kMaxReconstructDrives) return kFailed;
    uint8_t request[kReconSize] = {};
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    // The same word opens the request and becomes word 0 of the mailbox, so the two cannot name
    // different drives.
    const uint32_t ref = getLe32(mbox);
    putLe32(request + kReconRef, ref);
    // Only 1 and 2 are passed on; any other operation is sent as 0, and only then does `extra` go
    // along. With operation 1, byte 7 stays 0 whatever the caller gave. The drives are listed in
    // either case.
    const bool listsDrives = operation == kAddDrives || operation == kRemoveDrives;
    request[kReconOperation] = listsDrives ? static_cast<uint8_t>(operation) : 0;
    if (!listsDrives) request[kReconExtra] = extra;
    request[kReconLevel] = raidLevel;
    request[kReconCount] = count;
    for (uint8_t i = 0; i < count; ++i) {
        PhysicalDevice* pd = drives->get(i);
        // A null entry or a failed read ends the call before sendWords, so a partly filled request
        // is never sent.
        if (pd == nullptr) return kFailed;
        uint16_t deviceId = 0;
        uint16_t sequence = 0;
        uint32_t status = pd->getDeviceId(&deviceId);
        if (status == 0) status = pd->getSequenceNumber(&sequence);
        if (status != 0) return status;
        // Drive 3 starts at 8 + 4 * 3 = 20, with its device id at 20 and its sequence number at
        // 22.
        uint8_t* entry = request + kReconDrives + kReconDriveSize * i;
        putLe16(entry, deviceId);
        putLe16(entry + 2, sequence);
    }
    return sendWords(kDcmdLdReconstruct, ref, 0, request, kReconSize);
}

// The status of the read is not what the caller asks: only whether the
// drive could be reached at all.
bool VdDataCbx::readFirstSector() {
    // Returns true without sending anything when there is no data provider or controller; once the
    // read has been issued the answer is false, whatever execute returned.
    if (WindowsCbxDataProvider::getInstance(0) == nullptr || getController() == nullptr) return true;
    uint8_t block[kBlockSize] = {};
    uint8_t sense[kSenseSize] = {};
    DcdbCbxDpParams params(kFrameLdScsi, targetId(), 0, sizeof kRead10Cdb, kRead10Cdb, kBlockSize, block,
                           kToHost, kSenseSize, sense, 0, 0);
    getController()->execute(&params);
    return false;
}

// ---- Lists and records ----

uint32_t VdDataCbx::readTargetList(uint32_t opcode, bool copyEmpty, uint8_t** out) {
    // Only the target id is set and the rest stays zero; these list reads do not carry the
    // sequence number that ldMailbox would add.
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    // readList supplies the buffer and length of each pass, while the lambda sends the same opcode
    // and mailbox every time.
    return cbxtargetids::readList(
        [&](uint8_t* buffer, uint32_t length) { return sendDcmd(opcode, mbox, buffer, length); }, copyEmpty,
        out);
}

// With copyEmpty set, an empty list is still handed out as a buffer, which the caller has to
// release with vxFree.
uint32_t VdDataCbx::getAssociatedLdList(uint8_t** out) {
    return readTargetList(kDcmdLdGetCacheAssociations, true, out);
}

// The first read takes an image with one record of each kind; one that
// counts more is read again whole.
uint32_t VdDataCbx::getMirrorView(uint8_t** out, uint32_t* length) {
    if (out == nullptr) return kFailed;
    uint8_t mbox[kMailboxSize];
    ldMailbox(mbox);
    auto* probe = static_cast<uint8_t*>(vxAlloc(cbxcfg::kProbeLength));
    if (probe == nullptr) return kFailed;
    std::memset(probe, 0, cbxcfg::kProbeLength);
    uint32_t status = sendDcmd(kDcmdLdGetMirrorConfig, mbox, probe, cbxcfg::kProbeLength);
    if (status != 0) {
        vxFree(probe);
        return status;
    }
    // The length is held in 64 bits and compared with the probe before it is narrowed to the 32
    // bits that the command takes.
    const uint64_t full =
        cbxcfg::readLength(getLe16(probe + cbxcfg::kArrayCount), getLe16(probe + cbxcfg::kLdCount),
                           getLe16(probe + cbxcfg::kSpareCount));
    if (full <= cbxcfg::kProbeLength) {
        *out = probe;
        // The probe already holds the whole image and passes to the caller, who frees it. `length`
        // may be null, and on every failure `out` and `length` stay untouched.
        if (length != nullptr) *length = cbxcfg::kProbeLength;
        return 0;
    }
    vxFree(probe);
    const auto size = static_cast<uint32_t>(full);
    auto* image = static_cast<uint8_t*>(vxAlloc(size));
    if (image == nullptr) return kFailed;
    std::memset(image, 0, size);
    status = sendDcmd(kDcmdLdGetMirrorConfig, mbox, image, size);
    if (status != 0) {
        vxFree(image);
        return status;
    }
    *out = image;
    // This is the size of the buffer as worked out from the counts of the first read.
    if (length != nullptr) *length = size;
    return 0;
}
