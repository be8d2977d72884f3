// The drive operations of the firmware data object: each one firmware
// command that names the drive by the reference of its information block or
// by its device id.
#include <cstring>

#include "core/ArrayList.h"
#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"
#include "raid/Array.h"
#include "raid/CbxListFormats.h"
#include "raid/PdDataCbx.h"
#include "raid/PhysicalDevice.h"

namespace {

// The firmware refuses to convert the drive out of JBOD: the controller's
// conversions are used up. Passed on as it is.
constexpr uint32_t kJbodConversionsUsedUp = 0x5F;

// Erase patterns that a 0 stands for.
constexpr uint8_t kDefaultPattern1 = 0xAA;
// Complement of the first default: 0xAA is 10101010, 0x55 is 01010101, so the two passes together
// write each bit as both 1 and 0.
constexpr uint8_t kDefaultPattern2 = 0x55;

// Suspend or resume, in mailbox byte 4.
constexpr uint32_t kSuspend = 0;
constexpr uint32_t kResume = 1;

// Page number that getResponseTimeHistogram hands to readStatsPage.
constexpr uint32_t kHistogramKind = 3;

}  // namespace

// Without a reference nothing is sent and the status of getPdRef comes back; otherwise the caller
// gets the status of the command itself. The information block is not touched here, so an
// operation that changes a field held there has to update it itself, as setState does.
uint32_t PdDataCbx::sendWithRef(uint32_t opcode, uint32_t word1) {
    uint32_t ref = 0;
    const uint32_t status = getPdRef(&ref);
    if (status != 0) return status;
    DcmdCbxDpParams params(opcode, ref, word1, 0, nullptr, 0, 0, 0);
    return getController()->execute(&params);
}

// Asking for the state the drive already has counts as a failure and sends nothing: with 24 held,
// a request for 24 gives kFailed, while a request for 16 sends 16 in word 1.
uint32_t PdDataCbx::setState(uint8_t state) {
    uint16_t current = 0;
    const uint32_t status = getFwState(&current);
    if (status != 0) return status;
    if (current == state) return kFailed;
    const uint32_t answer = sendWithRef(kDcmdPdSetState, state);
    if (answer == 0) {
        // The block is read only once, so the new state must be written into it; otherwise
        // getFwState and the comparison above would go on using the old one.
        storeFwState(state);
        return 0;
    }
    // The one refusal a caller can tell apart keeps its own code; other refusals of the command
    // become kFailed.
    return answer == kJbodConversionsUsedUp ? answer : kFailed;
}

uint32_t PdDataCbx::startRebuild() { return sendWithRef(kDcmdPdStartRebuild); }
uint32_t PdDataCbx::stopRebuild() { return sendWithRef(kDcmdPdStopRebuild); }
uint32_t PdDataCbx::startClear() { return sendWithRef(kDcmdPdStartClear); }
uint32_t PdDataCbx::stopClear() { return sendWithRef(kDcmdPdStopClear); }
uint32_t PdDataCbx::markMissing() { return sendWithRef(kDcmdPdMarkMissing); }
uint32_t PdDataCbx::prepareForRemoval() { return sendWithRef(kDcmdPdPrepareForRemoval); }
uint32_t PdDataCbx::undoPrepareForRemoval() { return sendWithRef(kDcmdPdUndoPrepareForRemoval); }
uint32_t PdDataCbx::stopCopyback() { return sendWithRef(kDcmdPdStopCopyback); }
uint32_t PdDataCbx::instantSecureErase() { return sendWithRef(kDcmdPdInstantSecureErase); }
uint32_t PdDataCbx::reprovision() { return sendWithRef(kDcmdPdReprovision); }
// Suspend and resume share one opcode, and word 1 alone tells them apart; the copyback pair below
// works the same way.
uint32_t PdDataCbx::suspendRebuild() { return sendWithRef(kDcmdPdPauseRebuild, kSuspend); }
uint32_t PdDataCbx::resumeRebuild() { return sendWithRef(kDcmdPdPauseRebuild, kResume); }
uint32_t PdDataCbx::suspendCopyback() { return sendWithRef(kDcmdPdPauseCopyback, kSuspend); }
uint32_t PdDataCbx::resumeCopyback() { return sendWithRef(kDcmdPdPauseCopyback, kResume); }
uint32_t PdDataCbx::stopErase() { return sendWithRef(kDcmdPdStopErase); }
uint32_t PdDataCbx::removeHotSpare() { return sendWithRef(kDcmdCfgRemoveHotSpare); }
// Sends nothing to the firmware.
uint32_t PdDataCbx::unsupportedOp() { return kFailed; }

uint32_t PdDataCbx::startLocate(uint16_t value) {
    uint16_t deviceId = 0;
    const uint32_t status = getDeviceId(&deviceId);
    if (status != 0) return status;
    // Locate commands name the drive by device id, not by reference. The id fills the low half of
    // word 0 and `value` the high half: id 0x0012 with value 0x003C gives 0x003C0012. `value` is
    // widened to 32 unsigned bits before the shift, because a uint16_t would be promoted to int
    // and values from 0x8000 on would overflow it.
    DcmdCbxDpParams params(kDcmdPdStartLocate, deviceId | uint32_t{value} << 16, 0, 0, nullptr, 0, 0, 0);
    return getController()->execute(&params);
}

uint32_t PdDataCbx::stopLocate() {
    uint16_t deviceId = 0;
    const uint32_t status = getDeviceId(&deviceId);
    if (status != 0) return status;
    DcmdCbxDpParams params(kDcmdPdStopLocate, deviceId, 0, 0, nullptr, 0, 0, 0);
    return getController()->execute(&params);
}

// Word 0 names the destination, word 1 this drive.
uint32_t PdDataCbx::startCopyback(PhysicalDevice* destination) {
    // sendWithRef cannot serve here, since it puts this drive's reference in word 0. Both
    // references are fetched before the command is built, so a failure on either side starts
    // nothing.
    if (destination == nullptr) return kFailed;
    uint32_t to = 0;
    uint32_t status = destination->getPdRef(&to);
    if (status != 0) return status;
    uint32_t from = 0;
    status = getPdRef(&from);
    if (status != 0) return status;
    DcmdCbxDpParams params(kDcmdPdStartCopyback, to, from, 0, nullptr, 0, 0, 0);
    return getController()->execute(&params);
}

// Mailbox bytes 4 to 6: the erase type and the two patterns.
uint32_t PdDataCbx::startErase(uint8_t type, uint8_t pattern1, uint8_t pattern2) {
    const uint32_t first = pattern1 != 0 ? pattern1 : kDefaultPattern1;
    const uint32_t second = pattern2 != 0 ? pattern2 : kDefaultPattern2;
    // Packs the bytes from the lowest up: type 1 with both patterns 0 gives 0x01 | 0xAA00 |
    // 0x550000 = 0x55AA01. Since 0 selects a default, a pattern of zeros cannot be requested.
    return sendWithRef(kDcmdPdStartErase, type | first << 8 | second << 16);
}

uint32_t PdDataCbx::makeHotSpare(ArrayList<Array*>* arrays, uint8_t revertible, uint8_t enclosureAffinity) {
    // The record has room for so many array references: a longer list would
    // make a spare that serves only some of the arrays asked for.
    if (arrays != nullptr && arrays->getCount() > cbxspare::kMaxArrays) return kFailed;
    Adapter* owner = adapter();
    if (owner == nullptr) return kFailed;
    uint16_t revertibleSupported = 1;
    uint32_t status = owner->getRevertibleHspSupported(&revertibleSupported);
    if (status != 0) return status;
    // With the block loaded here, the device id and sequence number below come from held data,
    // which is why their statuses are not looked at.
    status = loadInfo();
    if (status != 0) return status;

    uint8_t record[cbxcfg::kSpareSize] = {};
    uint16_t deviceId = 0;
    uint16_t sequence = 0;
    getDeviceId(&deviceId);
    getSequenceNumber(&sequence);
    putLe16(record + cbxspare::kDeviceId, deviceId);
    putLe16(record + cbxspare::kSequence, sequence);
    uint8_t type = 0;
    // A null list leaves kDedicated out; a list that is given sets it, whatever its length.
    if (arrays != nullptr) type |= cbxspare::kDedicated;
    // A revertible spare asked of a controller that does not support it is made without the flag,
    // not refused. Only bit 0 of the two caller flags counts.
    if (revertibleSupported != 0 && (revertible & 1) != 0) type |= cbxspare::kRevertible;
    if ((enclosureAffinity & 1) != 0) type |= cbxspare::kEnclosureAffinity;
    record[cbxspare::kType] = type;
    if (arrays != nullptr) {
        record[cbxspare::kArrayCount] = arrays->getCount();
        for (uint8_t i = 0; i < arrays->getCount(); ++i) {
            Array* array = arrays->get(i);
            uint16_t ref = 0;
            // One null array or unreadable reference gives up the whole request; the command comes
            // after the loop, so no partly filled record is sent.
            status = array != nullptr ? array->getArrayRef(&ref) : kFailed;
            if (status != 0) return status;
            putLe16(record + cbxspare::kArrayRefs + 2 * i, ref);
        }
    }
    // The mailbox words stay 0 because the record itself names the drive.
    DcmdCbxDpParams params(kDcmdCfgMakeHotSpare, 0, 0, 0, record, sizeof record, 0, 0);
    return getController()->execute(&params);
}

// ---- Progress and statistics ----

uint32_t PdDataCbx::getProgress(uint32_t out[kProgressWords]) {
    if (out == nullptr) return kFailed;
    uint16_t deviceId = 0;
    uint32_t status = getDeviceId(&deviceId);
    if (status != 0) return status;
    // The reply goes into a local block and is decoded only after success, so a failure leaves
    // `out` as it was.
    uint8_t block[kProgressWords * 4] = {};
    DcmdCbxDpParams params(kDcmdPdGetProgress, deviceId, 0, 0, block, sizeof block, 0, 0);
    status = getController()->execute(&params);
    if (status != 0) return status;
    for (uint32_t i = 0; i < kProgressWords; ++i) out[i] = getLe32(block + 4 * i);
    return 0;
}

// The drive's reference goes in word 0 and the page in word 1. `buffer` must have room for
// `length` bytes.
uint32_t PdDataCbx::readStatsPage(uint32_t page, void* buffer, uint32_t length) {
    uint32_t ref = 0;
    const uint32_t status = getPdRef(&ref);
    if (status != 0) return status;
    DcmdCbxDpParams params(kDcmdDpmGetStatistics, ref, page, 0, buffer, length, 0, 0);
    return getController()->execute(&params);
}

uint32_t PdDataCbx::getPerfStats(uint32_t page, uint64_t out[kPerfStatsValues]) {
    if (out == nullptr) return kFailed;
    uint8_t values[kPerfStatsValues * 8] = {};
    const uint32_t status = readStatsPage(page, values, sizeof values);
    if (status != 0) return status;
    for (uint32_t i = 0; i < kPerfStatsValues; ++i) out[i] = getLe64(values + 8 * i);
    return 0;
}

uint32_t PdDataCbx::getStatistics(uint32_t kind, uint8_t* out) {
    if (out == nullptr) return kFailed;
    // The kind is also the page number, and one kind has a reply of its own length. `out` must
    // have room for the length chosen here, and the local buffer, sized for that one kind, must be
    // able to hold the other length too.
    const uint32_t length = kind == kLongestCommandsKind ? kLongestCommandsSize : kStatisticsSize;
    uint8_t buffer[kLongestCommandsSize] = {};
    const uint32_t status = readStatsPage(kind, buffer, length);
    if (status == 0) std::memcpy(out, buffer, length);
    return status;
}

uint32_t PdDataCbx::getResponseTimeHistogram(uint8_t out[kHistogramSize]) {
    if (out == nullptr) return kFailed;
    // The page is read straight into the caller's buffer, without the local copy getStatistics
    // uses. It is cleared first, so bytes the command does not fill read as 0, and a failure does
    // not preserve the old contents.
    std::memset(out, 0, kHistogramSize);
    return readStatsPage(kHistogramKind, out, kHistogramSize);
}
