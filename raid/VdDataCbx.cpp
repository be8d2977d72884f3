/*
 * Serves a virtual drive's properties, parameters, sizes and allowed operations from firmware
 * commands, local copies and the drive's list of spans. Getters go through loadProperties,
 * loadParameters or loadInfo, which fill a pointer on first use and later answer from memory; own
 * blocks or a configuration record already pointed to are used without a command. Setters need
 * beginUpdate first, change the bytes in place and mark them, and endUpdate sends the whole
 * property block or restores the saved copy on failure. Allowed operations and progress are asked
 * of the firmware anew at each call. Sizes are computed from the span list, which addPendingItem
 * must have filled.
 */
#include "raid/VdDataCbx.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Span.h"
#include "raid/VdId.h"

namespace {

// Information block: the properties, the parameters, then the fields below.
constexpr uint32_t kInfoProperties = 0;
// The properties take bytes 0 to 31 of the block, so the parameters start right behind them.
constexpr uint32_t kInfoParameters = 32;
constexpr uint32_t kInfoCapacity = 256;  // u64, blocks
constexpr uint32_t kInfoFlags303 = 303;
// Guards the fields read straight from the block: the parameters must end before the capacity, and
// the flag byte must lie inside what loadInfo allocates.
static_assert(kInfoParameters + VdDataCbx::kParametersSize <= kInfoCapacity);
static_assert(kInfoFlags303 < VdDataCbx::kInfoSize);

// Properties. The same 32 bytes open a logical-drive record of the
// configuration image, where the configuration builder points the object.
constexpr uint32_t kPropName = 4;
constexpr uint32_t kPropNameSize = 16;  // NUL-terminated
constexpr uint32_t kPropDefaultCache = 20;
constexpr uint32_t kPropAccess = 21;
constexpr uint32_t kPropDiskCache = 22;
constexpr uint32_t kPropCurrentCache = 23;
constexpr uint32_t kPropBgiDisabled = 24;
constexpr uint32_t kPropSnapshot = 25;  // bit 0 automatic snapshot, bit 1 delete the oldest
constexpr uint32_t kPropPowerSaveDefault = 26;
constexpr uint32_t kPropPowerSaveCurrent = 27;
static_assert(kPropPowerSaveCurrent < VdDataCbx::kPropertiesSize);
// ldProperties_ may point into a configuration record instead of the information block, so one set
// of offsets has to fit both layouts; a shift in either stops the build here.
static_assert(kPropName == cbxldrec::kName && kPropNameSize == cbxldrec::kNameSize);
static_assert(kPropDefaultCache == cbxldrec::kDefaultCache && kPropCurrentCache == cbxldrec::kCurrentCache);

// Parameters, from their own start.
constexpr uint32_t kParPrimaryLevel = 0;
constexpr uint32_t kParQualifier = 1;
constexpr uint32_t kParSecondaryLevel = 2;
constexpr uint32_t kParStripSize = 3;
constexpr uint32_t kParDrivesPerSpan = 4;
constexpr uint32_t kParSpanDepth = 5;
constexpr uint32_t kParState = 6;
constexpr uint32_t kParConsistent = 8;
constexpr uint32_t kParEncryption = 10;
constexpr uint32_t kParBadBlocks = 12;
// Byte 13 of the parameters is byte 45 of the information block (32 + 13), the byte hasInfoByte45
// tests.
constexpr uint32_t kParSnapshotsEnabled = 13;
constexpr uint32_t kParSsdCache = 15;
constexpr uint32_t kParPiType = 17;
constexpr uint32_t kParCacheVdOffline = 18;
constexpr uint32_t kParCurrentAccess = 19;
static_assert(kParCurrentAccess < VdDataCbx::kParametersSize);
// The parameters also sit 32 bytes into a configuration record, so the same offsets serve there;
// the SSD cache byte, 15 here, is byte 47 of the record.
static_assert(kInfoParameters == cbxldrec::kParams);
static_assert(cbxldrec::kParams + kParPrimaryLevel == cbxldrec::kPrimaryLevel);
static_assert(cbxldrec::kParams + kParSpanDepth == cbxldrec::kSpanDepth);
static_assert(cbxldrec::kParams + kParSsdCache == cbxldrec::kSsdCacheVolume);

constexpr uint8_t kRaidLevelOneManyDrives = 17;  // a mirror of three drives or more
constexpr uint8_t kSsdCacheDrive = 1;

// The id of a drive that is only planned.

// Mailbox bytes of virtual-drive commands.
constexpr uint32_t kMailboxSize = 12;
constexpr uint32_t kMbTarget = 0;
constexpr uint32_t kMbSequence = 2;  // u16

constexpr uint32_t kAllowedOpsSize = 4;
constexpr unsigned kOpExpansion = 4;
constexpr unsigned kOpSecure = 6;

constexpr uint8_t kSpanListCapacity = 4;
constexpr uint8_t kMemberListCapacity = 32;

}  // namespace

// The id is kept a second time under its own type, because the target id and sequence number are
// read through it for each command.
VdDataCbx::VdDataCbx(Controller* controller, VdIdCbx* id) : VdData(controller, id), vdId_(id) {}

// Builds a planned drive, which has nothing in the firmware to read. The given values go into
// blocks of the object's own, in the same layout as the firmware's, so the ordinary getters work
// on them unchanged.
VdDataCbx::VdDataCbx(Controller* controller, VdIdCbx* id, uint8_t raidLevel, uint8_t stripSize,
                     uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType,
                     uint8_t defaultPowerSavingPolicy)
    : VdDataCbx(controller, id) {
    ownProperties_ = vxNewArray<uint8_t>(kPropertiesSize);
    ownParameters_ = vxNewArray<uint8_t>(kParametersSize);
    if (ownParameters_ != nullptr) {
        ownParameters_[kParPrimaryLevel] = raidLevel;
        ownParameters_[kParStripSize] = stripSize;
        ownParameters_[kParEncryption] = encryptionType;
    }
    if (ownProperties_ != nullptr) {
        ownProperties_[kPropCurrentCache] = currentCachePolicy;
        ownProperties_[kPropDefaultCache] = defaultCachePolicy;
        ownProperties_[kPropPowerSaveDefault] = defaultPowerSavingPolicy;
    }
    // With these pointers set, loadProperties and loadParameters return at once, so the getters of
    // a planned drive answer from the own blocks and send no command.
    ldProperties_ = ownProperties_;
    ldParameters_ = ownParameters_;
}

// The own blocks are freed by whether the object made them, not by what its
// id says: a planned drive's id gets its target and sequence number once the
// drive exists, and an existing drive may hold the configuration's bytes.
VdDataCbx::~VdDataCbx() {
    // ldProperties_ and ldParameters_ are not freed: they only point into one of these blocks or
    // into bytes the object does not own. The spans go with their list, since addPendingItem took
    // them over.
    vxFree(ldInfo_);
    vxDeleteArray(ownProperties_);
    vxDeleteArray(ownParameters_);
    deleteListAndMembers(spans_);
}

// An object without an id answers as a planned drive does. The id is cut to a byte because the
// mailbox has one byte for the target.
uint8_t VdDataCbx::targetId() const {
    return vdId_ != nullptr ? static_cast<uint8_t>(vdId_->getTargetId()) : VdIdCbx::kPlannedTargetId;
}

uint16_t VdDataCbx::seqNum() const { return vdId_ != nullptr ? vdId_->getSeqNum() : VdIdCbx::kNoSeqNum; }

// Fills the mailbox of a command that names the drive: target in byte 0, sequence number
// little-endian in bytes 2 and 3, the rest zero. Target 5 with sequence 0x0102 gives 05 00 02 01
// and then eight zero bytes.
void VdDataCbx::ldMailbox(uint8_t mbox[kMailboxSize]) const {
    std::memset(mbox, 0, kMailboxSize);
    mbox[kMbTarget] = targetId();
    putLe16(mbox + kMbSequence, seqNum());
}

// The common way out for the commands here. The buffer stays the caller's and must live until the
// call returns; without a controller nothing is sent and the answer is kFailed.
uint32_t VdDataCbx::sendDcmd(uint32_t opcode, const uint8_t mbox[12], void* buffer, uint32_t length) {
    if (getController() == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, mbox, buffer, length, 0, 0);
    return getController()->execute(&params);
}

// ---- The information block ----

uint32_t VdDataCbx::loadInfo() {
    // One successful read serves the object for its whole life, so later changes in the firmware
    // are not seen through this block. A failed read stores nothing, and the next call asks again.
    if (ldInfo_ != nullptr) return 0;
    auto* block = static_cast<uint8_t*>(vxAlloc(kInfoSize));
    if (block == nullptr) return kFailed;
    std::memset(block, 0, kInfoSize);
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    const uint32_t status = sendDcmd(kDcmdLdGetInfo, mbox, block, kInfoSize);
    if (status != 0) {
        // Only a failed command is tolerated; a failed allocation above still answers kFailed.
        // Without tolerance the block is freed, so ldInfo_ stays null.
        if (tolerateMissingInfo_ == 0) {
            vxFree(block);
            return status;
        }
        // The failed command may have left part of an answer in the buffer, so it is cleared
        // again. The zero block is then kept like a real one, and the drive is not asked a second
        // time.
        std::memset(block, 0, kInfoSize);
    }
    ldInfo_ = block;
    return 0;
}

// Sets the pointer on first use. A pointer that is already set wins, whichever bytes it refers to,
// and the information block is then not needed for properties.
uint32_t VdDataCbx::loadProperties() {
    if (ldProperties_ != nullptr) return 0;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    ldProperties_ = ldInfo_ + kInfoProperties;
    return 0;
}

// Works like loadProperties for the parameters. The two pointers are set separately, so one may
// refer to other bytes while the other still leads to the information block.
uint32_t VdDataCbx::loadParameters() {
    if (ldParameters_ != nullptr) return 0;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    ldParameters_ = ldInfo_ + kInfoParameters;
    return 0;
}

// The base of the one-byte property getters. The offset counts from the start of the properties
// and is not checked here, so callers must pass one of the kProp constants.
uint32_t VdDataCbx::getPropertyByte(uint32_t offset, uint8_t* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadProperties();
    if (status == 0) *out = ldProperties_[offset];
    return status;
}

// Reads the whole byte first and then picks the bit as 0 or 1: a byte of 0x02 answers 0 for bit 0
// and 1 for bit 1.
uint32_t VdDataCbx::getPropertyBit(uint32_t offset, unsigned bit, uint8_t* out) {
    uint8_t byte = 0;
    const uint32_t status = getPropertyByte(offset, &byte);
    if (status == 0) *out = (byte >> bit) & 1u;
    return status;
}

// The counterpart of getPropertyByte; offsets count from the start of the parameters, not of the
// information block.
uint32_t VdDataCbx::getParameterByte(uint32_t offset, uint8_t* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadParameters();
    if (status == 0) *out = ldParameters_[offset];
    return status;
}

// The pointer handed out leads into the property bytes themselves: it is good only as long as
// those bytes are, and a later setName changes the text behind it. The terminator goes to byte 19
// (4 + 16 - 1) of the properties.
uint32_t VdDataCbx::getName(const char** out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadProperties();
    if (status != 0) return status;
    // The firmware's field need not end in a NUL; the last byte is kept one.
    ldProperties_[kPropName + kPropNameSize - 1] = 0;
    *out = reinterpret_cast<const char*>(ldProperties_ + kPropName);
    return 0;
}

uint32_t VdDataCbx::getDefaultCachePolicy(uint8_t* out) { return getPropertyByte(kPropDefaultCache, out); }
uint32_t VdDataCbx::getAccessPolicy(uint8_t* out) { return getPropertyByte(kPropAccess, out); }
uint32_t VdDataCbx::getDiskCachePolicy(uint8_t* out) { return getPropertyByte(kPropDiskCache, out); }
uint32_t VdDataCbx::getCurrentCachePolicy(uint8_t* out) { return getPropertyByte(kPropCurrentCache, out); }
uint32_t VdDataCbx::getBgiDisabled(uint8_t* out) { return getPropertyByte(kPropBgiDisabled, out); }
uint32_t VdDataCbx::getProperty25Bit0(uint8_t* out) { return getPropertyBit(kPropSnapshot, 0, out); }
uint32_t VdDataCbx::getProperty25Bit1(uint8_t* out) { return getPropertyBit(kPropSnapshot, 1, out); }
uint32_t VdDataCbx::getDefaultPowerSavingPolicy(uint8_t* out) {
    return getPropertyByte(kPropPowerSaveDefault, out);
}
uint32_t VdDataCbx::getCurrentPowerSavingPolicy(uint8_t* out) {
    return getPropertyByte(kPropPowerSaveCurrent, out);
}

// Reads into a local first so that 17 can be turned into 1 before the caller sees it. The size
// calculation relies on this, as its switch knows mirrors only as level 1.
uint32_t VdDataCbx::getRaidLevel(uint8_t* out) {
    uint8_t level = 0;
    const uint32_t status = getParameterByte(kParPrimaryLevel, &level);
    if (status == 0) *out = level == kRaidLevelOneManyDrives ? 1 : level;
    return status;
}

uint32_t VdDataCbx::getRaidLevelQualifier(uint8_t* out) { return getParameterByte(kParQualifier, out); }
uint32_t VdDataCbx::getSecondaryRaidLevel(uint8_t* out) { return getParameterByte(kParSecondaryLevel, out); }
uint32_t VdDataCbx::getStripSize(uint8_t* out) { return getParameterByte(kParStripSize, out); }
uint32_t VdDataCbx::getNumberOfDrives(uint8_t* out) { return getParameterByte(kParDrivesPerSpan, out); }
uint32_t VdDataCbx::getSpanDepth(uint8_t* out) { return getParameterByte(kParSpanDepth, out); }
uint32_t VdDataCbx::getState(uint8_t* out) { return getParameterByte(kParState, out); }
uint32_t VdDataCbx::getConsistent(uint8_t* out) { return getParameterByte(kParConsistent, out); }
uint32_t VdDataCbx::getParam10(uint8_t* out) { return getParameterByte(kParEncryption, out); }
uint32_t VdDataCbx::getBadBlocksFlag(uint8_t* out) { return getParameterByte(kParBadBlocks, out); }
uint32_t VdDataCbx::getParam17(uint8_t* out) { return getParameterByte(kParPiType, out); }
uint32_t VdDataCbx::getParam18(uint8_t* out) { return getParameterByte(kParCacheVdOffline, out); }
uint32_t VdDataCbx::getCurrentAccessPolicy(uint8_t* out) { return getParameterByte(kParCurrentAccess, out); }

// A drive whose parameters cannot be read counts as an SSD caching drive,
// so that a caller does not treat it as an ordinary one.
bool VdDataCbx::isSsdCacheVd() {
    uint8_t kind = 0;
    if (getParameterByte(kParSsdCache, &kind) != 0) return true;
    return kind == kSsdCacheDrive;
}

// The capacity lies outside both the properties and the parameters, so it needs the information
// block even when the other two pointers already refer to bytes from elsewhere.
uint32_t VdDataCbx::getCapacity(uint64_t* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status == 0) *out = getLe64(ldInfo_ + kInfoCapacity);
    return status;
}

uint32_t VdDataCbx::isInfoBit303() {
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    return ldInfo_[kInfoFlags303] & 1u;
}

uint32_t VdDataCbx::isInfoBit303b() { return isInfoBit303(); }

uint32_t VdDataCbx::hasInfoByte45() {
    uint8_t enabled = 0;
    const uint32_t status = getParameterByte(kParSnapshotsEnabled, &enabled);
    if (status != 0) return status;
    return enabled != 0 ? 1 : 0;
}

uint32_t VdDataCbx::snapshotsEnabled(uint8_t* out) { return getParameterByte(kParSnapshotsEnabled, out); }

// Gives the same bit as isInfoBit303, but through the pointer, so the status stays apart from the
// value.
uint32_t VdDataCbx::infoFlag303(uint8_t* out) {
    const uint32_t status = loadInfo();
    if (status == 0) *out = ldInfo_[kInfoFlags303] & 1u;
    return status;
}

// Matters only when loadInfo next sends its command; a block already loaded is not affected. A
// read that failed earlier left nothing behind, so after this call the next one is tried again and
// can end in the zero block.
uint32_t VdDataCbx::setTolerateMissingInfo() {
    tolerateMissingInfo_ = 1;
    return 0;
}

// ---- Running operations ----

// Read into a block of our own, so that a failed read leaves `out` as it was.
uint32_t VdDataCbx::getProgress(uint8_t out[kProgressSize]) {
    if (out == nullptr) return kFailed;
    uint8_t block[kProgressSize] = {};
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    const uint32_t status = sendDcmd(kDcmdLdGetProgress, mbox, block, kProgressSize);
    if (status == 0) std::memcpy(out, block, kProgressSize);
    return status;
}

// ---- Property changes ----

uint32_t VdDataCbx::beginUpdate() { return loadProperties(); }

// Has to run before the first byte is changed, as it saves the state the firmware last knew.
// Further changes in the same update leave the copy alone: after setting the access and then the
// disk cache policy, it still holds both old values. Callers must have checked that ldProperties_
// is set.
void VdDataCbx::markChanged() {
    if (propertiesDirty_ != 0) return;
    std::memcpy(sentProperties_, ldProperties_, kPropertiesSize);
    propertiesDirty_ = 1;
}

uint32_t VdDataCbx::endUpdate() {
    if (propertiesDirty_ == 0) return 0;
    // Cleared before sending, so the update is over whatever the status; a repeated endUpdate
    // sends nothing, and the next setter saves a fresh copy.
    propertiesDirty_ = 0;
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    putLe16(mbox + kMbSequence, seqNum());
    const uint32_t status = sendDcmd(kDcmdLdSetProperties, mbox, ldProperties_, kPropertiesSize);
    // On failure the changed bytes were not accepted, so all 32 go back to the saved copy and the
    // getters do not report values that were refused.
    if (status != 0) std::memcpy(ldProperties_, sentProperties_, kPropertiesSize);
    return status;
}

// Fails until the properties are loaded, which beginUpdate does. The old value is not compared, so
// setting a byte to what it already holds still makes endUpdate send the block.
uint32_t VdDataCbx::setPropertyByte(uint32_t offset, uint8_t value) {
    if (ldProperties_ == nullptr) return kFailed;
    markChanged();
    ldProperties_[offset] = value;
    return 0;
}

// The length is checked before the change is marked, so a name that is too long leaves the update
// as it was.
uint32_t VdDataCbx::setName(const char* name) {
    if (ldProperties_ == nullptr || name == nullptr) return kFailed;
    const size_t length = std::strlen(name);
    if (length > kMaxNameLength) return kFailed;
    markChanged();
    // The whole field is cleared because the copy below brings no terminator: writing "db" over
    // "database" without this would read as "dbtabase".
    std::memset(ldProperties_ + kPropName, 0, kPropNameSize);
    std::memcpy(ldProperties_ + kPropName, name, length);
    return 0;
}

uint32_t VdDataCbx::setDefaultCachePolicy(uint8_t value) { return setPropertyByte(kPropDefaultCache, value); }
uint32_t VdDataCbx::setAccessPolicy(uint8_t value) { return setPropertyByte(kPropAccess, value); }
uint32_t VdDataCbx::setDiskCachePolicy(uint8_t value) { return setPropertyByte(kPropDiskCache, value); }
uint32_t VdDataCbx::setCurrentCachePolicy(uint8_t value) { return setPropertyByte(kPropCurrentCache, value); }
uint32_t VdDataCbx::setBgiDisabled(uint8_t value) { return setPropertyByte(kPropBgiDisabled, value); }
uint32_t VdDataCbx::setDefaultPowerSavingPolicy(uint8_t value) {
    return setPropertyByte(kPropPowerSaveDefault, value);
}

// Bits 0 and 1 of the byte are separate settings, so the other bits are carried over: 0x02 with
// true becomes 0x03, and with false stays 0x02.
uint32_t VdDataCbx::setProperty25Bit0(bool value) {
    if (ldProperties_ == nullptr) return kFailed;
    const uint8_t byte = ldProperties_[kPropSnapshot];
    return setPropertyByte(kPropSnapshot, static_cast<uint8_t>((byte & ~1u) | (value ? 1u : 0u)));
}

// Changes bit 1 in the same way: 0x03 with false becomes 0x01, leaving bit 0 set.
uint32_t VdDataCbx::setProperty25Bit1(bool value) {
    if (ldProperties_ == nullptr) return kFailed;
    const uint8_t byte = ldProperties_[kPropSnapshot];
    return setPropertyByte(kPropSnapshot, static_cast<uint8_t>((byte & ~2u) | (value ? 2u : 0u)));
}

// The parameters are never written back; the change only marks the update.
uint32_t VdDataCbx::setParam17(uint8_t value) {
    if (ldProperties_ == nullptr) return kFailed;
    const uint32_t status = loadParameters();
    if (status != 0) return status;
    markChanged();
    ldParameters_[kParPiType] = value;
    return 0;
}

uint32_t VdDataCbx::checkInfo62(bool value) {
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    if (ldProperties_ == nullptr) return kFailed;
    ldProperties_ = ldInfo_ + kInfoProperties;
    const uint8_t byte = ldProperties_[kPropSnapshot];
    return setPropertyByte(kPropSnapshot, static_cast<uint8_t>((byte & ~2u) | (value ? 2u : 0u)));
}

// ---- Allowed operations ----

uint32_t VdDataCbx::refreshAllowedOps(OpsRead* reached) {
    *reached = OpsRead::NotStarted;
    // The adapter has to say whether the firmware reports allowed operations before the drive is
    // asked. `reached` tells the callers how far this got: NotStarted comes with a failure status,
    // Unsupported with 0, and Sent with the status of the command itself.
    RaidManager* manager = RaidManager::getInstance(getController());
    if (manager == nullptr) return kFailed;
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    uint8_t reported = 0;
    const uint32_t status = adapter->getAllowedOpsSupported(&reported);
    if (status != 0) return status;
    if (reported == 0) {
        *reached = OpsRead::Unsupported;
        return 0;
    }
    *reached = OpsRead::Sent;
    // The old word is dropped before asking, so after a failed command each bit reads 0 instead of
    // repeating an earlier answer.
    allowedOps_ = 0;
    uint8_t word[kAllowedOpsSize] = {};
    uint8_t mbox[kMailboxSize] = {};
    mbox[kMbTarget] = targetId();
    const uint32_t sent = sendDcmd(kDcmdLdGetAllowedOps, mbox, word, kAllowedOpsSize);
    if (sent == 0) allowedOps_ = getLe32(word);
    return sent;
}

// When the adapter does not report allowed operations the answer is 0 and `out` keeps its value,
// so a caller should set it beforehand.
uint32_t VdDataCbx::getAllowedOperations(uint32_t* out) {
    if (out == nullptr) return kFailed;
    OpsRead reached = OpsRead::NotStarted;
    const uint32_t status = refreshAllowedOps(&reached);
    if (status != 0) return status;
    if (reached == OpsRead::Sent) *out = allowedOps_;
    return 0;
}

// An adapter that does not report the operations counts as allowing them, so the bit answers 1.
// Otherwise a word of 0x50 has bits 4 and 6 set: getExpansionAllowed and getSecureAllowed give 1,
// and getLdAllowedOpBit5 gives 0.
uint32_t VdDataCbx::getAllowedBit(unsigned bit, uint8_t* out) {
    if (out == nullptr) return kFailed;
    OpsRead reached = OpsRead::NotStarted;
    const uint32_t status = refreshAllowedOps(&reached);
    if (status != 0) return status;
    *out = reached == OpsRead::Unsupported ? 1 : static_cast<uint8_t>((allowedOps_ >> bit) & 1u);
    return 0;
}

// For the answers without a status: a word that could not be asked for
// answers `unsupported`, a word whose read failed answers 0 (not allowed).
uint8_t VdDataCbx::allowedBitOr(unsigned bit, uint8_t unsupported) {
    OpsRead reached = OpsRead::NotStarted;
    // The status is dropped because `reached` and the cleared word already carry all that the
    // answer needs.
    refreshAllowedOps(&reached);
    if (reached != OpsRead::Sent) return unsupported;
    return static_cast<uint8_t>((allowedOps_ >> bit) & 1u);
}

uint32_t VdDataCbx::getLdAllowedOpBit0(uint8_t* out) { return getAllowedBit(0, out); }
uint32_t VdDataCbx::getLdAllowedOpBit1(uint8_t* out) { return getAllowedBit(1, out); }
uint32_t VdDataCbx::getLdAllowedOpBit2(uint8_t* out) { return getAllowedBit(2, out); }
uint32_t VdDataCbx::getLdAllowedOpBit3(uint8_t* out) { return getAllowedBit(3, out); }
uint32_t VdDataCbx::getExpansionAllowed(uint8_t* out) { return getAllowedBit(kOpExpansion, out); }
uint32_t VdDataCbx::getLdAllowedOpBit5(uint8_t* out) { return getAllowedBit(5, out); }
uint32_t VdDataCbx::getSecureAllowed(uint8_t* out) { return getAllowedBit(kOpSecure, out); }
uint32_t VdDataCbx::getLdAllowedOpBit14(uint8_t* out) { return getAllowedBit(14, out); }
uint32_t VdDataCbx::getLdAllowedOpBit24(uint8_t* out) { return getAllowedBit(24, out); }
uint32_t VdDataCbx::getLdAllowedOpBit25(uint8_t* out) { return getAllowedBit(25, out); }
uint8_t VdDataCbx::getLdAllowedOpBit7() { return allowedBitOr(7, 1); }
uint8_t VdDataCbx::getLdAllowedOpBit8() { return allowedBitOr(8, 1); }
uint8_t VdDataCbx::getLdAllowedOpBit9() { return allowedBitOr(9, 1); }
uint8_t VdDataCbx::getLdAllowedOpBit15() { return allowedBitOr(15, 1); }
uint8_t VdDataCbx::getLdAllowedOpBit16() { return allowedBitOr(16, 1); }
uint8_t VdDataCbx::getLdAllowedOpBit21() { return allowedBitOr(21, 1); }
uint8_t VdDataCbx::getLdAllowedOpBit22() { return allowedBitOr(22, 1); }
// The one bit here that answers 0, not 1, when the word could not be asked for.
uint8_t VdDataCbx::getLdAllowedOpBit26() { return allowedBitOr(26, 0); }

// ---- Sizes, spans, members ----

uint32_t VdDataCbx::sizes(uint64_t* data, uint64_t* redundancy) {
    // Adds up data and redundancy blocks span by span. The drive count and level are the same for
    // each span, while the block count per drive comes from the span itself. The results are
    // stored only after the last span, so a failure midway leaves the caller's values alone; a
    // depth of 0 gives two zeros.
    uint8_t drives = 0, depth = 0, level = 0;
    uint32_t status = getNumberOfDrives(&drives);
    if (status == 0) status = getSpanDepth(&depth);
    if (status == 0) status = getRaidLevel(&level);
    if (status != 0) return status;
    // Widened to 64 bits so that the products below are formed in 64 bits.
    const uint64_t n = drives;
    uint64_t dataTotal = 0, redundancyTotal = 0;
    for (uint8_t i = 0; i < depth; ++i) {
        uint64_t s = 0;
        status = getSpanValue(&s, i);
        if (status != 0) return status;
        switch (level) {
            case 0: dataTotal += n * s; break;
            // A mirror splits its blocks evenly: two spans of 2 drives with 1000 blocks each give
            // 2000 data and 2000 redundancy blocks.
            case 1:
                dataTotal += n * s / 2;
                redundancyTotal += n * s / 2;
                break;
            // Fewer drives than the parity takes is not a layout a size can
            // be taken from (and would wrap around).
            case 5:
                // One drive's worth of each span goes to parity: 4 drives of 1000 blocks add 3000
                // data and 1000 redundancy blocks.
                if (n < 1) return kFailed;
                dataTotal += (n - 1) * s;
                redundancyTotal += s;
                break;
            case 6:
                // Two drives' worth go to parity: 6 drives of 1000 blocks add 4000 data and 2000
                // redundancy blocks.
                if (n < 2) return kFailed;
                dataTotal += (n - 2) * s;
                redundancyTotal += 2 * s;
                break;
            // Any other level fails the whole calculation, so no partial total is reported.
            default: return kFailed;
        }
    }
    *data = dataTotal;
    *redundancy = redundancyTotal;
    return 0;
}

uint32_t VdDataCbx::getSize(uint64_t* out) {
    if (out == nullptr) return kFailed;
    uint64_t redundancy = 0;
    // `out` can be passed on directly because sizes writes it only on success.
    return sizes(out, &redundancy);
}

uint32_t VdDataCbx::getMirrorParitySize(uint64_t* data, uint64_t* redundancy) {
    if (data == nullptr || redundancy == nullptr) return kFailed;
    return sizes(data, redundancy);
}

// The span belongs to this object from the call on, even when adding fails: it is then deleted
// here, and the caller must not use or free it. The list is made with the first span, and spans
// keep the order in which they are added.
uint32_t VdDataCbx::addPendingItem(Span* span) {
    if (span == nullptr) return kFailed;
    if (spans_ == nullptr) spans_ = vxNew<ArrayList<Span*>>(kSpanListCapacity);
    if (spans_ == nullptr || !spans_->add(span)) {
        delete span;
        return kFailed;
    }
    return 0;
}

// Hands out the object's own list, not a copy, so the caller must not delete it or its spans.
// Before the first span is added there is no list, and the answer is kFailed.
uint32_t VdDataCbx::getSpanList(ArrayList<Span*>** out) {
    if (out == nullptr || spans_ == nullptr) return kFailed;
    *out = spans_;
    return 0;
}

uint32_t VdDataCbx::getFirstSpanStartBlock(uint64_t* out) {
    if (out == nullptr || spans_ == nullptr || spans_->getCount() == 0) return kFailed;
    return spans_->get(0)->getStartBlock(out);
}

// Indexes count from 0 in the order the spans were added. An index past the end fails, which also
// makes sizes fail when the parameters name more spans than were added.
uint32_t VdDataCbx::getSpanValue(uint64_t* out, uint8_t index) {
    if (out == nullptr || spans_ == nullptr || index >= spans_->getCount()) return kFailed;
    return spans_->get(index)->getNumBlocks(out);
}

// Finds the members through the manager by target id, not through the span list, so it does not
// depend on addPendingItem.
uint32_t VdDataCbx::memberDrives(ArrayList<PhysicalDevice*>* list) {
    RaidManager* manager = RaidManager::getInstance(getController());
    if (manager == nullptr) return kFailed;
    return manager->getVdPdList(list, targetId());
}

uint32_t VdDataCbx::getMemberPdSummaryA(uint16_t* out) {
    if (out == nullptr) return kFailed;
    ArrayList<PhysicalDevice*> members(kMemberListCapacity);
    const uint32_t status = memberDrives(&members);
    if (status != 0) return status;
    uint16_t blockSize = 0;
    for (uint8_t i = 0; i < members.getCount(); ++i) {
        PhysicalDevice* pd = members.get(i);
        // Starts as 1 so that a drive counts as present only when it says so; a null entry or one
        // whose presence cannot be read is passed over.
        uint8_t notPresent = 1;
        if (pd == nullptr || pd->isNotPresent(&notPresent) != 0 || notPresent != 0) continue;
        // The first present member decides. If its block size cannot be read the answer is 0 with
        // status 0, and no further member is tried.
        if (pd->getBlockSize(&blockSize) != 0) blockSize = 0;
        break;
    }
    *out = blockSize;
    return 0;
}

uint32_t VdDataCbx::getMemberPdSummaryB(uint16_t* out) {
    if (out == nullptr) return kFailed;
    ArrayList<PhysicalDevice*> members(kMemberListCapacity);
    const uint32_t status = memberDrives(&members);
    if (status != 0) return status;
    uint16_t code = 0;
    // Stops at the first nonzero code, so codes of 0, 0, 2, 1 give 2. Unlike getMemberPdSummaryA,
    // presence is not checked, and a member that cannot be read is skipped; 0 means that none gave
    // a code.
    for (uint8_t i = 0; i < members.getCount() && code == 0; ++i) {
        PhysicalDevice* pd = members.get(i);
        if (pd == nullptr || pd->getEmulatedBlockSize(&code) != 0) code = 0;
    }
    *out = code;
    return 0;
}
