/*
 * Answers questions about one physical drive, mostly from an info block that the controller
 * firmware returns for its device id. The block is fetched on first need and kept in `pdInfo_`, so
 * the getters built on `readField`, `readBits` and `testBits` share one snapshot. The
 * allowed-operations word is different: it is fetched again for each question that goes through
 * `refreshAllowedOps`. Connector and position questions about a drive in an enclosure are passed
 * on to the enclosure's own `PhysicalDevice`, found through `RaidManager`. Inquiry and identify
 * data come from the device itself by pass-through commands, and `spinUp` sends a controller
 * command with bounded retries.
 */
#include "raid/PdDataCbx.h"

#include <bit>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/LastStatus.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "ctrl/FrameMemo.h"
#include "platform/VxPlatform.h"
#include "raid/Adapter.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/PhysicalDeviceId.h"
#include "raid/RaidManager.h"

namespace {

namespace pdinfo = cbxpdinfo;

// Serves both as the block's value for "no device" and as the starting value of locals, so an id
// that was never filled in cannot pass for a real one.
constexpr uint16_t kNoDevice = 0xFFFF;
// As the largest byte value it can never be below a byte-sized connector count, which
// `isBehindConnector` relies on.
constexpr uint8_t kNoConnector = 0xFF;
constexpr uint8_t kDiskType = 0;
constexpr uint8_t kNotFound = 0x0C;  // the firmware's "no such device"

// The allowed-operations word's bit that forbids importing a foreign drive.
constexpr unsigned kImportForbiddenBit = 13;

// The security key id reply: a NUL-terminated text.
constexpr uint32_t kKeyIdSize = 256;

// Pass-through: one byte of target id, LUN 0, data to the host.
constexpr uint32_t kMaxPassThroughTarget = 0xFF;
constexpr uint8_t kToHost = 2;
constexpr uint32_t kAtaIdentifySize = 512;
constexpr uint32_t kInquiryReplySize = 256;
// The request asks for 255 bytes while the reply buffer has 256, so a full reply fits and the
// field offsets below all lie inside it.
constexpr uint8_t kInquiryAllocation = 0xFF;

// ATA PASS-THROUGH(12) carrying IDENTIFY DEVICE, PIO data in.
constexpr uint8_t kAtaIdentifyCdb[12] = {0xA1, 0x08, 0x0B, 0, 0, 0, 0, 0, 0, 0xEC, 0, 0};

// Standard INQUIRY reply fields.
constexpr uint32_t kInqVendor = 8;
constexpr uint32_t kInqVendorSize = 8;
constexpr uint32_t kInqProduct = 16;
constexpr uint32_t kInqProductSize = 16;
constexpr uint32_t kInqSerial = 36;       // an enclosure's serial number, 8 bytes
constexpr uint32_t kInqPartNumber = 114;  // the part number the maker keeps in the vendor area
constexpr uint32_t kPartNumberSize = 12;
// The maker whose drives carry a part number, and its enclosures.
constexpr char kMakerVendor[] = "HLN-QRST";
// `sizeof` counts the terminating NUL, hence the minus one. `readInquiry` compares exactly eight
// raw bytes, so a name of another length would compare the wrong span.
static_assert(sizeof kMakerVendor - 1 == kInqVendorSize);
// Shorter than the eight-byte vendor field, so it is compared as text after trimming, not byte by
// byte against the raw reply.
constexpr char kEnclosureVendor[] = "HLN";
constexpr const char* kEnclosureProducts[] = {"KTV7031", "KTV7032"};
// The enclosure's vendor pages.
constexpr uint8_t kEnclosureIdPage = 0x01;
constexpr uint32_t kIdPageFru = 5;        // 3 bytes
constexpr uint32_t kIdPageEsmSerial = 8;  // 8 bytes
constexpr uint32_t kIdPageZoning = 42;    // 6 bytes
constexpr uint8_t kEnclosureZoningPage = 0xC3;
constexpr uint32_t kZoningPageMode = 8;  // u32

// Picks the little-endian reader by the size of `T`, so the caller's type decides how many bytes
// are consumed. The bytes 34 12 read as a `uint16_t` give 0x1234.
template <typename T>
T readLe(const uint8_t* p) {
    if constexpr (sizeof(T) == 1) return static_cast<T>(*p);
    else if constexpr (sizeof(T) == 2) return static_cast<T>(getLe16(p));
    else if constexpr (sizeof(T) == 4) return static_cast<T>(getLe32(p));
    else return static_cast<T>(getLe64(p));
}

// Copies a blank-padded field into `out` as a NUL-terminated text without
// the white space at either end.
void trimmedText(const uint8_t* field, uint32_t size, char* out) {
    // `begin` and `end` bound a half-open range that shrinks from both sides. "HLN" followed by
    // five blanks gives begin 0 and end 3, so three bytes are copied and the NUL goes to `out[3]`.
    // A field of blanks alone ends with begin equal to end and yields an empty text. A field
    // without blanks needs `size + 1` bytes in `out`.
    uint32_t begin = 0, end = size;
    auto blank = [](uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
    while (begin < end && blank(field[begin])) ++begin;
    while (end > begin && blank(field[end - 1])) --end;
    std::memcpy(out, field + begin, end - begin);
    out[end - begin] = '\0';
}

// Builds a six-byte SCSI INQUIRY. The page code has a meaning only together with the EVPD bit, so
// a standard inquiry passes page 0 and false.
void inquiryCdb(uint8_t cdb[6], uint8_t page, bool evpd) {
    std::memset(cdb, 0, 6);
    cdb[0] = 0x12;
    cdb[1] = evpd ? 1 : 0;
    cdb[2] = page;
    cdb[4] = kInquiryAllocation;
}

}  // namespace

// The cast leaves `pdId_` null when the id is null or of another kind, so methods that use it
// directly test it first.
PdDataCbx::PdDataCbx(Controller* controller, RaidElementId* id)
    : PdData(controller, id), pdId_(dynamic_cast<PdIdCbx*>(id)) {}

// The block is owned from a successful `loadInfo` until this point.
PdDataCbx::~PdDataCbx() { vxFree(pdInfo_); }

// Fetches the block once and returns at once on later calls. `pdInfo_` is set only after the
// command and the check have both passed, so a failure is not remembered and the next question
// asks the firmware again. Non-null `pdInfo_` therefore means a complete, accepted block.
uint32_t PdDataCbx::loadInfo() {
    if (pdInfo_ != nullptr) return 0;
    if (pdId_ == nullptr || getController() == nullptr) return kFailed;
    auto* block = static_cast<uint8_t*>(vxAlloc(kInfoSize));
    if (block == nullptr) return kFailed;
    // Bytes that the reply does not fill then read as zero instead of leftover heap contents.
    std::memset(block, 0, kInfoSize);
    DcmdCbxDpParams params(kDcmdPdGetInfo, pdId_->getDeviceId(), 0, 0, block, kInfoSize, 0, 0);
    uint32_t status = getController()->execute(&params);
    // A command can succeed and still deliver a block that is not accepted for this device id.
    // That counts as a failure, so the block is freed below and not cached.
    if (status == 0 && !pdinfo::describes(block, pdId_->getDeviceId())) status = kFailed;
    if (status != 0) {
        vxFree(block);
        return status;
    }
    pdInfo_ = block;
    return 0;
}

// Reads `sizeof(T)` bytes at `offset`, so the type of `out` must match the width of the field. On
// failure `out` keeps its old value and the load status is returned.
template <typename T>
uint32_t PdDataCbx::readField(uint32_t offset, T* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status == 0) *out = readLe<T>(pdInfo_ + offset);
    return status;
}

// The mask's type sets how many bytes are read, and its lowest set bit sets the shift. With mask 1
// << 20, the word 0x00300000 is masked to 0x00100000 and shifted right by 20, giving 1. The mask
// must not be zero: the count of trailing zeros would be 32, and shifting a 32-bit word that far
// is undefined.
template <typename Word, typename T>
uint32_t PdDataCbx::readBits(uint32_t offset, Word mask, T* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    const uint32_t word = readLe<Word>(pdInfo_ + offset) & mask;
    *out = static_cast<T>(word >> std::countr_zero(static_cast<uint32_t>(mask)));
    return 0;
}

// A block that cannot be loaded also gives false, so false does not prove that the bit is clear.
// Callers that must tell the two apart use `readBits`.
template <typename Word>
bool PdDataCbx::testBits(uint32_t offset, Word mask) {
    return loadInfo() == 0 && (readLe<Word>(pdInfo_ + offset) & mask) != 0;
}

// ---- Identity and place ----

uint32_t PdDataCbx::getDeviceId(uint16_t* out) { return readField(pdinfo::kDeviceId, out); }
uint32_t PdDataCbx::getSequenceNumber(uint16_t* out) { return readField(pdinfo::kSequence, out); }
// Starts at the same offset as `getDeviceId` but reads four bytes, so the device id is the low
// half and the two bytes after it are the high half.
uint32_t PdDataCbx::getPdRef(uint32_t* out) { return readField(pdinfo::kDeviceId, out); }
uint32_t PdDataCbx::getEnclDeviceId(uint16_t* out) { return readField(pdinfo::kEnclDeviceId, out); }
uint32_t PdDataCbx::getEnclIndex(uint8_t* out) { return readField(pdinfo::kEnclIndex, out); }
uint32_t PdDataCbx::getSlotNumber(uint8_t* out) { return readField(pdinfo::kSlot, out); }
uint32_t PdDataCbx::getScsiDeviceType(uint8_t* out) { return readField(pdinfo::kScsiType, out); }

// Looks the adapter up again on each call and keeps no pointer to it. Null stands for both a
// missing manager and a failed lookup, so callers test the result.
Adapter* PdDataCbx::adapter() {
    RaidManager* manager = RaidManager::getInstance(getController());
    Adapter* found = nullptr;
    if (manager == nullptr || manager->getAdapter(&found) != 0) return nullptr;
    return found;
}

// Reads the block without loading it, so the caller must have had a successful load first;
// otherwise `pdInfo_` may be null.
bool PdDataCbx::isEnclosure() const {
    return readLe<uint16_t>(pdInfo_ + pdinfo::kEnclDeviceId) == readLe<uint16_t>(pdInfo_ + pdinfo::kDeviceId);
}

// Only a device that describes itself as an enclosure (its own device id in
// both fields) answers for the drives in it, from its own block: a drive
// named as the enclosure of another drive would send the question on, and
// two such drives naming each other would never answer. So the walk is one
// step long, and a drive is never asked on its own behalf.
PhysicalDevice* PdDataCbx::enclosurePd(uint16_t enclDeviceId) {
    if (pdId_ == nullptr || enclDeviceId == pdId_->getDeviceId()) return nullptr;
    RaidManager* manager = RaidManager::getInstance(getController());
    PhysicalDevice* enclosure = manager != nullptr ? manager->getPd(enclDeviceId) : nullptr;
    uint16_t itsId = kNoDevice;
    uint16_t itsEnclosure = kNoDevice;
    // The order matters: the null test comes first, and the comparison of id objects stops before
    // any question is put to a device that shares this object's id. Both ids start as `kNoDevice`,
    // and the device must confirm the requested id in both fields.
    if (enclosure == nullptr || enclosure->getId() == pdId_ || enclosure->getDeviceId(&itsId) != 0 ||
        itsId != enclDeviceId || enclosure->getEnclDeviceId(&itsEnclosure) != 0 ||
        itsEnclosure != enclDeviceId)
        return nullptr;
    return enclosure;
}

bool PdDataCbx::isBehindConnector() {
    uint16_t encl = kNoDevice;
    // Here a failed load does mean no, as does a block that names no enclosure.
    if (getEnclDeviceId(&encl) != 0 || encl == kNoDevice) return false;
    if (isEnclosure()) return true;
    // From here on a question that cannot be answered counts as yes.
    Adapter* a = adapter();
    uint8_t named = 0;
    if (a == nullptr || a->getConnectorNameSupported(&named) != 0 || named == 0) return true;
    PhysicalDevice* enclosure = enclosurePd(encl);
    uint8_t index = kNoConnector;
    uint8_t count = 0;
    if (enclosure == nullptr || enclosure->getConnectorIndex(&index) != 0 ||
        a->getConnectorNameCount(&count) != 0)
        return true;
    // `index` starts at 255, so an enclosure that succeeds without naming a connector is not
    // counted: 255 is not below any `uint8_t` count. With a count of 4, indexes 0 to 3 give true.
    return index < count;
}

// Stricter than `isBehindConnector`, which answers yes when the adapter cannot name connectors or
// cannot be asked. The gate repeats that question and closes in those cases, so a non-null result
// means that connector names are supported.
Adapter* PdDataCbx::connectorGate() {
    if (!isBehindConnector()) return nullptr;
    Adapter* a = adapter();
    uint8_t named = 0;
    if (a == nullptr || a->getConnectorNameSupported(&named) != 0 || named == 0) return nullptr;
    return a;
}

// Takes the first path whose flag bit is clear and whose connector is set. With two paths, flags
// 0x01 and connectors 3 and 5, path 0 is skipped and the result is 5. If no path qualifies, `out`
// is left alone, which is why callers preset it to `kNoConnector`. The block must already be
// loaded.
void PdDataCbx::ownConnectorIndex(uint8_t* out) const {
    const uint8_t paths = pdInfo_[pdinfo::kPathCount];
    const uint8_t flags = pdInfo_[pdinfo::kPathFlags];
    // The path count comes from the firmware, so the second bound keeps the index inside the
    // connector array whatever the count says.
    for (uint32_t n = 0; n < paths && n < pdinfo::kPaths; ++n) {
        const uint8_t connector = pdInfo_[pdinfo::kConnectors + n];
        if ((flags & (1u << n)) == 0 && connector != kNoConnector) {
            *out = connector;
            return;
        }
    }
}

uint32_t PdDataCbx::getConnectorIndex(uint8_t* out) {
    if (out == nullptr || connectorGate() == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    // An enclosure answers from its own block, which ends the walk. A drive asks its enclosure
    // instead and receives the result in a local, so the caller's value changes only on success.
    if (isEnclosure()) {
        ownConnectorIndex(out);
        return 0;
    }
    PhysicalDevice* enclosure = enclosurePd(readLe<uint16_t>(pdInfo_ + pdinfo::kEnclDeviceId));
    uint8_t index = kNoConnector;
    if (enclosure == nullptr || enclosure->getConnectorIndex(&index) != 0) return kFailed;
    *out = index;
    return 0;
}

// A failed index lookup keeps its own status, while a failure of the adapter's name lookup is
// reported as `kFailed`.
uint32_t PdDataCbx::getConnector(string** out) {
    uint8_t index = kNoConnector;
    const uint32_t status = getConnectorIndex(&index);
    if (status != 0) return status;
    Adapter* a = adapter();
    if (a == nullptr || a->getConnectorName(index, out) != 0) return kFailed;
    return 0;
}

uint32_t PdDataCbx::getConnectorEx(uint8_t* out) {
    uint8_t index = kNoConnector;
    const uint32_t status = getConnectorIndex(&index);
    if (status != 0) return status;
    Adapter* a = adapter();
    if (a == nullptr || a->getConnectorTableEntryId(index, out) != 0) return kFailed;
    return 0;
}

// Follows the same two branches as `getConnectorIndex`. The gate comes first, so the position is
// refused when the adapter does not support connector names, even though the block holds it.
uint32_t PdDataCbx::getEnclPosition(uint8_t* out) {
    if (out == nullptr || connectorGate() == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    if (isEnclosure()) {
        *out = pdInfo_[pdinfo::kEnclPosition];
        return 0;
    }
    PhysicalDevice* enclosure = enclosurePd(readLe<uint16_t>(pdInfo_ + pdinfo::kEnclDeviceId));
    uint8_t position = 0;
    if (enclosure == nullptr || enclosure->getEnclPosition(&position) != 0) return kFailed;
    *out = position;
    return 0;
}

bool PdDataCbx::isEnclosureFieldUnset() {
    uint16_t encl = kNoDevice;
    if (getEnclDeviceId(&encl) != 0) return false;
    RaidManager* manager = RaidManager::getInstance(getController());
    uint8_t field = 0xFF;
    if (manager == nullptr || manager->getEnclosureField13(encl, &field) != 0) return false;
    // For a byte, above 254 means exactly 255, which is also the starting value. A lookup that
    // fails has already returned false, so false covers both "set" and "could not be asked".
    return field > 254;
}

// The adapter must report the feature before the field is read; without it the answer is
// `kFailed`, whatever the block contains. A null `out` is caught by `readField`.
uint32_t PdDataCbx::getEnclPartnerId(uint16_t* out) {
    Adapter* a = adapter();
    uint8_t reported = 0;
    if (a == nullptr || a->getAdapterOpsBit24(&reported) != 0 || reported == 0) return kFailed;
    return readField(pdinfo::kEnclPartnerId, out);
}

// The pointer goes out just as `getPd` returns it, so a caller should test it for null, as
// `enclosurePd` does with the same call.
uint32_t PdDataCbx::getPartnerPd(PhysicalDevice** out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    RaidManager* manager = RaidManager::getInstance(getController());
    const uint16_t partner = readLe<uint16_t>(pdInfo_ + pdinfo::kPartnerId);
    if (manager == nullptr || partner == kNoDevice) return kFailed;
    *out = manager->getPd(partner);
    return 0;
}

// ---- Counters, sizes, state ----

uint32_t PdDataCbx::getMediaErrorCount(uint32_t* out) { return readField(pdinfo::kMediaErrors, out); }
uint32_t PdDataCbx::getOtherErrorCount(uint32_t* out) { return readField(pdinfo::kOtherErrors, out); }
uint32_t PdDataCbx::getPredictiveFailureCount(uint32_t* out) { return readField(pdinfo::kPredFailures, out); }
uint32_t PdDataCbx::getLastPredictiveFailureSeq(uint32_t* out) {
    return readField(pdinfo::kLastPredFailSeq, out);
}
uint32_t PdDataCbx::getRawSize(uint64_t* out) { return readField(pdinfo::kRawBlocks, out); }
uint32_t PdDataCbx::getNonCoercedSize(uint64_t* out) { return readField(pdinfo::kNonCoercedBlocks, out); }
uint32_t PdDataCbx::getCoercedSize(uint64_t* out) { return readField(pdinfo::kCoercedBlocks, out); }
uint32_t PdDataCbx::getFwState(uint16_t* out) { return readField(pdinfo::kFwState, out); }
// Changes only the cached copy and sends nothing to the firmware. Later calls to `getFwState` and
// `isUnconfiguredGood` see the new state. Without a loaded block the value is dropped, and the
// next load brings the firmware's own.
void PdDataCbx::storeFwState(uint16_t state) {
    if (pdInfo_ != nullptr) putLe16(pdInfo_ + pdinfo::kFwState, state);
}
// The field is one byte although `out` is two. The byte-wide mask keeps the read to that byte,
// where `readField` would also take in its neighbour.
uint32_t PdDataCbx::getPowerState(uint16_t* out) { return readBits(pdinfo::kPowerState, uint8_t{0xFF}, out); }
uint32_t PdDataCbx::getTemperature(uint8_t* out) { return readField(pdinfo::kTemperature, out); }

// Turns the load status itself into the answer: any failure gives 1, and the call still returns 0.
// Once the block is cached the answer stays 0 without asking the firmware again.
uint32_t PdDataCbx::isNotPresent(uint8_t* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    *out = status != 0 ? 1 : 0;
    // A device the firmware does not know is an answer, not a failure of the run.
    if (status == kNotFound) setLastStatus(0);
    return 0;
}

uint32_t PdDataCbx::isUnconfiguredGood(uint8_t* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    const uint16_t type = readLe<uint16_t>(pdInfo_ + pdinfo::kTypeWord);
    // All the conditions must hold together: the drive is supported, its firmware state is 0, it
    // has neither a configuration-use bit nor the foreign bit, and its SCSI type is disk.
    const bool good =
        pdInfo_[pdinfo::kNotSupported] == 0 && readLe<uint16_t>(pdInfo_ + pdinfo::kFwState) == 0 &&
        (type & (pdinfo::kCfgUseBits | pdinfo::kForeign)) == 0 && pdInfo_[pdinfo::kScsiType] == kDiskType;
    *out = good ? 1 : 0;
    return 0;
}

// ---- Kind and link ----

uint32_t PdDataCbx::getInterfaceType(uint8_t* out) {
    return readBits(pdinfo::kTypeWord, pdinfo::kInterfaceMask, out);
}
uint32_t PdDataCbx::getMediaType(uint8_t* out) { return readField(pdinfo::kMediaType, out); }
uint32_t PdDataCbx::getBlockSize(uint16_t* out) { return readField(pdinfo::kBlockSize, out); }
uint32_t PdDataCbx::getEmulatedBlockSize(uint16_t* out) {
    return readBits(pdinfo::kEmulatedBlocks, uint8_t{0xFF}, out);
}
uint32_t PdDataCbx::getDeviceSpeed(uint8_t* out) { return readField(pdinfo::kDeviceSpeed, out); }
uint32_t PdDataCbx::getLinkSpeed(uint8_t* out) { return readField(pdinfo::kLinkSpeed, out); }
uint32_t PdDataCbx::getWidePortCapable(uint8_t* out) {
    return readBits(pdinfo::kPathFlags, pdinfo::kWidePort, out);
}
bool PdDataCbx::isWidePortCapable() { return testBits(pdinfo::kPathFlags, pdinfo::kWidePort); }

uint32_t PdDataCbx::hasSataBridge(uint8_t* out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    // Any nonzero byte becomes 1, so callers get a plain flag and not the raw field value.
    if (status == 0) *out = pdInfo_[pdinfo::kBridgePresent] != 0 ? 1 : 0;
    return status;
}

uint32_t PdDataCbx::isNotCertified(uint8_t* out) { return readField(pdinfo::kNotCertified, out); }
uint32_t PdDataCbx::isNotSupported(uint8_t* out) { return readField(pdinfo::kNotSupported, out); }

uint32_t PdDataCbx::getSasAddresses(const uint8_t** out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    // Hands out a pointer into the cached block, not a copy. It stays valid only as long as this
    // object lives, and the caller must not free it. `getInquiryData` works the same way.
    if (status == 0) *out = pdInfo_ + pdinfo::kSasAddresses;
    return status;
}

uint32_t PdDataCbx::getInquiryData(const uint8_t** out) {
    if (out == nullptr) return kFailed;
    const uint32_t status = loadInfo();
    if (status == 0) *out = pdInfo_ + pdinfo::kInquiry;
    return status;
}

// ---- Foreign, spares, security, protection information ----

uint32_t PdDataCbx::getForeignFlag(uint8_t* out) {
    return readBits(pdinfo::kTypeWord, pdinfo::kForeign, out);
}
bool PdDataCbx::isForeign() { return testBits(pdinfo::kTypeWord, pdinfo::kForeign); }

bool PdDataCbx::isForeignImportable() {
    if (!isForeign()) return false;
    uint32_t status = 0;
    refreshAllowedOps(&status);
    // The bit forbids, so clear means importable. A refresh that fails after the word has been
    // reset leaves it at zero, and the foreign drive then counts as importable.
    return (allowedOps_ & (1u << kImportForbiddenBit)) == 0;
}

bool PdDataCbx::isCommissionedSpare() { return testBits(pdinfo::kProperties, pdinfo::kCommissionedSpare); }
bool PdDataCbx::isEmergencySpare() { return testBits(pdinfo::kProperties, pdinfo::kEmergencySpare); }
uint32_t PdDataCbx::getFdeCapable(uint16_t* out) {
    return readBits(pdinfo::kSecurity, pdinfo::kFdeCapable, out);
}
uint32_t PdDataCbx::getSecured(uint16_t* out) { return readBits(pdinfo::kSecurity, pdinfo::kSecured, out); }

// These two answer whether the drive could not be read; the bit itself goes
// out through `out`.
bool PdDataCbx::getSecurityForeign(uint8_t* out) {
    return readBits(pdinfo::kSecurity, pdinfo::kSecuredByForeignKey, out) != 0;
}
bool PdDataCbx::getLocked(uint8_t* out) { return readBits(pdinfo::kSecurity, pdinfo::kLocked, out) != 0; }

uint32_t PdDataCbx::getNeedsEkmAttention(uint8_t* out) {
    return readBits(pdinfo::kSecurity, pdinfo::kNeedsEkmAttention, out);
}

uint32_t PdDataCbx::getSecurityKeyId(string* out) {
    if (out == nullptr) return kFailed;
    uint16_t deviceId = 0;
    uint32_t status = getDeviceId(&deviceId);
    if (status != 0) return status;
    // One byte longer than the size given to the command and zeroed, so the text still ends in a
    // NUL when the reply fills all 256 bytes.
    char text[kKeyIdSize + 1] = {};
    DcmdCbxDpParams params(kDcmdCtrlGetDeviceSecurityKeyId, deviceId, 0, 0, text, kKeyIdSize, 0, 0);
    status = getController()->execute(&params);
    if (status == 0) *out = text;
    return status;
}

uint32_t PdDataCbx::getPiCapable(uint16_t* out) {
    return readBits(pdinfo::kProperties, pdinfo::kPiEligible, out);
}
uint32_t PdDataCbx::getPiType(uint16_t* out) { return readBits(pdinfo::kProperties, pdinfo::kPiType, out); }

// ---- Allowed operations ----

PdDataCbx::OpsAnswer PdDataCbx::refreshAllowedOps(uint32_t* status) {
    Adapter* a = adapter();
    if (a == nullptr) {
        *status = kFailed;
        return OpsAnswer::Failed;
    }
    uint8_t reported = 0;
    *status = a->getAllowedOpsSupported(&reported);
    // Unsupported covers two cases that `status` tells apart: nonzero when the adapter could not
    // be asked, zero when it answered that it does not report the word. Callers that care must
    // look at both results.
    if (*status != 0 || reported == 0) return OpsAnswer::Unsupported;
    // Cleared before the command, so a failure from here on leaves no bits from an earlier answer.
    // The returns above leave the word as it was.
    allowedOps_ = 0;
    uint16_t deviceId = 0;
    *status = getDeviceId(&deviceId);
    if (*status != 0) return OpsAnswer::Failed;
    uint8_t word[4] = {};
    DcmdCbxDpParams params(kDcmdPdGetAllowedOps, deviceId, 0, 0, word, sizeof word, 0, 0);
    *status = getController()->execute(&params);
    if (*status != 0) return OpsAnswer::Failed;
    // Stored only after a successful command. The reply is decoded from bytes so that the bit
    // numbers do not depend on the host's byte order.
    allowedOps_ = getLe32(word);
    return OpsAnswer::Read;
}

uint32_t PdDataCbx::allowedOpBit(unsigned bit, uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint32_t status = 0;
    const OpsAnswer answer = refreshAllowedOps(&status);
    // Tested before the answer, so an adapter that could not be asked gives an error and is not
    // taken for one that lacks the feature. In the latter case the operation counts as allowed.
    // Otherwise the bit is extracted: for bit 5, the word 0x20 gives 1.
    if (status != 0) return status;
    *out = answer == OpsAnswer::Unsupported ? 1 : static_cast<uint8_t>((allowedOps_ >> bit) & 1u);
    return 0;
}

uint32_t PdDataCbx::getAllowedOpBit16(uint8_t* out) {
    if (out == nullptr) return kFailed;
    uint32_t status = 0;
    refreshAllowedOps(&status);
    if (status != 0) return status;
    *out = static_cast<uint8_t>((allowedOps_ >> 16) & 1u);
    return 0;
}

uint32_t PdDataCbx::isFwDownloadBlocked(uint8_t* out) {
    if (out == nullptr) return kFailed;
    constexpr uint32_t kFwDownloadBlocked = 1u << 16;
    uint32_t status = 0;
    switch (refreshAllowedOps(&status)) {
        case OpsAnswer::Read: *out = (allowedOps_ & kFwDownloadBlocked) != 0 ? 1 : 0; return 0;
        case OpsAnswer::Unsupported:
            if (status != 0) return status;
            // An adapter that does not report the separate word still leaves the same bit in the
            // drive's info block, so the answer comes from there. This is done only when the
            // adapter itself answered without error.
            return readBits(pdinfo::kInfoOps, kFwDownloadBlocked, out);
        case OpsAnswer::Failed: break;
    }
    return status != 0 ? status : kFailed;
}

bool PdDataCbx::allowedOpOrTrue(unsigned bit) {
    uint32_t status = 0;
    switch (refreshAllowedOps(&status)) {
        // Here a failed question to the adapter also counts as allowed, because the status is not
        // looked at; `allowedOpBit` returns an error in that case. A failed read of the word
        // itself gives false.
        case OpsAnswer::Unsupported: return true;
        case OpsAnswer::Read: return ((allowedOps_ >> bit) & 1u) != 0;
        case OpsAnswer::Failed: break;
    }
    return false;
}

// This getter and those below read the operations word inside the cached info block, not the one
// `refreshAllowedOps` fetches, so their answers are as old as that block.
uint32_t PdDataCbx::getAllowedOpBit14(uint8_t* out) { return readBits(pdinfo::kInfoOps, 1u << 14, out); }
uint32_t PdDataCbx::getAllowedOpBit15(uint8_t* out) { return readBits(pdinfo::kInfoOps, 1u << 15, out); }
uint32_t PdDataCbx::getReprovisionAllowed(uint8_t* out) { return readBits(pdinfo::kInfoOps, 1u << 17, out); }
uint32_t PdDataCbx::getAllowedOpBit18(uint8_t* out) { return readBits(pdinfo::kInfoOps, 1u << 18, out); }
uint32_t PdDataCbx::getRebuildSuspendAllowed(uint8_t* out) {
    return readBits(pdinfo::kInfoOps, 1u << 20, out);
}
uint32_t PdDataCbx::getRebuildResumeAllowed(uint8_t* out) {
    return readBits(pdinfo::kInfoOps, 1u << 21, out);
}
uint32_t PdDataCbx::getCopybackSuspendAllowed(uint8_t* out) {
    return readBits(pdinfo::kInfoOps, 1u << 22, out);
}
uint32_t PdDataCbx::getCopybackResumeAllowed(uint8_t* out) {
    return readBits(pdinfo::kInfoOps, 1u << 23, out);
}

// ---- What the configuration builder records ----

uint32_t PdDataCbx::setCfgStateWord(uint16_t state) {
    // Kept in this object only. Neither the cached block nor the firmware is touched, and
    // `getCfgStateWord` returns it without loading anything.
    cfgStateWord_ = state;
    return 0;
}

uint32_t PdDataCbx::getCfgStateWord(uint16_t* out) {
    if (out == nullptr) return kFailed;
    *out = cfgStateWord_;
    return 0;
}

uint32_t PdDataCbx::setCfgFlag() {
    cfgFlag_ = 1;
    return 0;
}

// ---- Pass-through ----

uint32_t PdDataCbx::passThrough(const uint8_t* cdb, uint8_t cdbLength, uint8_t* buffer, uint32_t length) {
    // The provider is only tested for existence; the command itself goes through the controller.
    if (WindowsCbxDataProvider::getInstance(0) == nullptr || pdId_ == nullptr) return kFailed;
    // The frame names the drive by one byte: a larger id would reach the drive
    // that has its low byte.
    const uint16_t deviceId = pdId_->getDeviceId();
    // For example, id 0x0105 cut to one byte would be 0x05, so it is refused before the cast
    // below.
    if (deviceId > kMaxPassThroughTarget) return kFailed;
    // The direction is fixed to the host, so callers can only read data with this. `buffer` must
    // have room for `length` bytes.
    DcdbCbxDpParams params(kFramePdScsi, static_cast<uint8_t>(deviceId), 0, cdbLength, cdb, length, buffer,
                           kToHost, 0, nullptr, 0, 0);
    return getController()->execute(&params);
}

uint32_t PdDataCbx::readAtaIdentify(uint8_t* buffer) {
    if (buffer == nullptr) return kFailed;
    // The load comes first so that a drive whose block cannot be read fails here and gets no
    // pass-through command. `buffer` must hold 512 bytes.
    const uint32_t status = loadInfo();
    if (status != 0) return status;
    return passThrough(kAtaIdentifyCdb, sizeof kAtaIdentifyCdb, buffer, kAtaIdentifySize);
}

uint32_t PdDataCbx::readInquiry(uint8_t* makerFlag, char partNumber[12]) {
    if (makerFlag == nullptr || partNumber == nullptr) return kFailed;
    uint32_t status = loadInfo();
    if (status != 0) return status;
    *makerFlag = 0;
    uint8_t cdb[6];
    inquiryCdb(cdb, 0, false);
    uint8_t reply[kInquiryReplySize] = {};
    status = passThrough(cdb, sizeof cdb, reply, sizeof reply);
    if (status != 0) return status;
    // The maker's name fills the whole field, so no trimming is needed. `partNumber` is written
    // only on a match and holds 12 raw bytes without a NUL, so the caller must check `makerFlag`
    // before using it.
    if (std::memcmp(reply + kInqVendor, kMakerVendor, kInqVendorSize) == 0) {
        *makerFlag = 1;
        std::memcpy(partNumber, reply + kInqPartNumber, kPartNumberSize);
    }
    return 0;
}

uint32_t PdDataCbx::getEnclosureInquiry(uint8_t* knownEnclosure, uint64_t* serial, uint8_t fru[3],
                                        uint64_t* esmSerial, uint8_t zoning[6], uint32_t* zoningMode) {
    // Requires a block that is already loaded and does not load it itself, unlike `readInquiry`.
    if (pdInfo_ == nullptr || knownEnclosure == nullptr || serial == nullptr || fru == nullptr ||
        esmSerial == nullptr || zoning == nullptr || zoningMode == nullptr)
        return kFailed;
    *knownEnclosure = 0;
    *zoningMode = 0;
    uint8_t cdb[6];
    inquiryCdb(cdb, 0, false);
    uint8_t reply[kInquiryReplySize] = {};
    uint32_t status = passThrough(cdb, sizeof cdb, reply, sizeof reply);
    if (status != 0) return status;
    char vendor[kInqVendorSize + 1];
    char product[kInqProductSize + 1];
    trimmedText(reply + kInqVendor, kInqVendorSize, vendor);
    trimmedText(reply + kInqProduct, kInqProductSize, product);
    bool known = std::strcmp(vendor, kEnclosureVendor) == 0;
    if (known) {
        // The vendor alone is not enough; the trimmed product must also equal one of the listed
        // names.
        known = false;
        for (const char* p : kEnclosureProducts) known = known || std::strcmp(product, p) == 0;
    }
    // An unknown enclosure is not an error: the status is 0, `knownEnclosure` stays 0, and the
    // serial, `fru`, `esmSerial` and `zoning` outputs are left unwritten.
    if (!known) return 0;
    *serial = getLe64(reply + kInqSerial);

    inquiryCdb(cdb, kEnclosureIdPage, true);
    // The buffer is reused, so it is cleared to keep bytes of the previous reply from showing
    // through where this one is shorter.
    std::memset(reply, 0, sizeof reply);
    status = passThrough(cdb, sizeof cdb, reply, sizeof reply);
    // `serial` is already written by now, but `knownEnclosure` is still 0. The flag is set only
    // once the id page has been read.
    if (status != 0) return status;
    *knownEnclosure = 1;
    std::memcpy(fru, reply + kIdPageFru, 3);
    *esmSerial = getLe64(reply + kIdPageEsmSerial);
    std::memcpy(zoning, reply + kIdPageZoning, 6);

    inquiryCdb(cdb, kEnclosureZoningPage, true);
    std::memset(reply, 0, sizeof reply);
    status = passThrough(cdb, sizeof cdb, reply, sizeof reply);
    // A failure here returns an error although `knownEnclosure` is already 1 and the id page
    // fields are filled in. Only the zoning mode is lacking, and it stays 0.
    if (status != 0) return status;
    *zoningMode = getLe32(reply + kZoningPageMode);
    return 0;
}

// ---- Operations ----

namespace {

// Firmware statuses of a power-state update that is still going on.
constexpr uint32_t kPowerUpdateInProgress = 0x55;
constexpr uint32_t kOtherPowerUpdateInProgress = 0x56;

}  // namespace

// A drive the firmware keeps busy is asked again a bounded number of times:
// a firmware that never stops answering "busy" does not hang the command.
uint32_t PdDataCbx::spinUp() {
    Adapter* owner = adapter();
    if (owner == nullptr) return kFailed;
    uint8_t supported = 0;
    uint32_t status = owner->getPdSpinUpSupported(&supported);
    if (status != 0) return status;
    // Without adapter support there is nothing to send, and that counts as success. A power state
    // of 0 ends the same way below; that state comes from the cached block.
    if (supported == 0) return 0;
    uint16_t powerState = 0;
    status = getPowerState(&powerState);
    if (status != 0) return status;
    if (powerState == 0) return 0;
    uint16_t deviceId = 0;
    status = getDeviceId(&deviceId);
    if (status != 0) return status;

    // The request has room for exactly one device id, matching the count of 1 written below.
    constexpr uint32_t kLength = static_cast<uint32_t>(cbxspinup::lengthFor(1));
    uint8_t first[kLength] = {};
    putLe32(first + cbxspinup::kSize, kLength);
    putLe32(first + cbxspinup::kCount, 1);
    putLe16(first + cbxspinup::kIds, deviceId);
    // `sent` counts the sends, the current one included. If the limit were 3, a drive that stays
    // busy would get three sends with two waits between them. The limit must be at least 1,
    // because the equality test would otherwise not stop a busy loop.
    for (uint32_t sent = 1;; ++sent) {
        uint8_t request[kLength];
        // The command receives a writable buffer, so each send starts from a fresh copy of the
        // prepared request and does not depend on what an earlier attempt left there.
        std::memcpy(request, first, kLength);
        DcmdCbxDpParams params(kDcmdPdSpinUp, 0, 0, 0, request, kLength, 0, 0);
        status = getController()->execute(&params);
        const bool busy = status == kPowerUpdateInProgress || status == kOtherPowerUpdateInProgress;
        // Success and any other error end the loop at once. When the sends run out, the last busy
        // status is returned, so the caller can see that the drive had not finished.
        if (!busy || sent == kSpinUpSends) return status;
        FrameMemo::waitMs(kSpinUpRetryMs);
    }
}
