// The 512-byte information block of one device, addressed by the device id in
// mailbox bytes 0-1: a drive, or an enclosure (which describes itself as a
// device of the enclosure type). Fields the model has no value for read as
// zero, or as "none" where the layout names a value for it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "ctrl/CbxOpcodes.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/firmware/FwDevices.h"
#include "sim/firmware/FwPatrolRead.h"
#include "sim/firmware/FwReply.h"
#include "sim/passthrough/PtIdentity.h"

namespace sim {
namespace {

constexpr uint32_t kBlockSize = 512;

// Bits of the operations word that follow the drive's own operation: a
// running rebuild or copyback may be suspended, a suspended one resumed.
uint32_t pauseOps(const DriveModel& d) {
    // These bits are combined with the drive's own infoOps, and at most one of the four is set,
    // since a drive has a single operation that is either paused or running.
    constexpr uint32_t kRebuildSuspend = 1u << 20, kRebuildResume = 1u << 21;
    constexpr uint32_t kCopybackSuspend = 1u << 22, kCopybackResume = 1u << 23;
    if (d.operation == static_cast<uint8_t>(DriveOp::Rebuild))
        return d.operationPaused ? kRebuildResume : kRebuildSuspend;
    if (d.operation == static_cast<uint8_t>(DriveOp::Copyback))
        return d.operationPaused ? kCopybackResume : kCopybackSuspend;
    return 0;
}
constexpr uint32_t kDeviceId = 0;  // u16
constexpr uint32_t kSequence = 2;  // u16
constexpr uint32_t kInquiry = 4;   // 96 bytes of standard INQUIRY data
constexpr uint32_t kInquirySize = 96;
constexpr uint32_t kIdPageHead = 100;  // device identification page, bytes 0-63
constexpr uint32_t kIdPagePart = 64;
constexpr uint32_t kUnsupported = 164;
constexpr uint32_t kDeviceType = 165;
constexpr uint32_t kPorts = 166;  // connected ports: a bitmap, or path 0 low nibble, path 1 high
constexpr uint32_t kDeviceSpeed = 167;
constexpr uint32_t kMediaErrors = 168;            // u32
constexpr uint32_t kOtherErrors = 172;            // u32
constexpr uint32_t kPredictiveFailures = 176;     // u32
constexpr uint32_t kLastPredictiveFailure = 180;  // u32, an event sequence number
constexpr uint32_t kFirmwareState = 184;          // u16
constexpr uint32_t kLinkSpeed = 187;
constexpr uint32_t kTypeWord = 188;  // u16
constexpr uint32_t kPathCount = 192;
constexpr uint32_t kPathFlags = 193;  // bits 0-3 path n broken, bit 7 wide port
constexpr uint32_t kConnector0 = 194;
constexpr uint32_t kConnector1 = 195;
constexpr uint32_t kSasAddress0 = 200;  // u64
constexpr uint32_t kSasAddress1 = 208;  // u64
constexpr uint32_t kRawBlocks = 232;    // u64
constexpr uint32_t kNonCoercedBlocks = 240;
constexpr uint32_t kCoercedBlocks = 248;
constexpr uint32_t kEnclosureId = 256;  // u16
constexpr uint32_t kEnclosureIndex = 258;
constexpr uint32_t kSlot = 259;
// The drive's running operations: a bit each (0 rebuild, 1 patrol read, 2
// clear), then the progress and elapsed seconds of each, u16 pairs in the
// order of the bits.
constexpr uint32_t kRunning = 260;  // u32
constexpr uint32_t kProgressPairs = 264;
// Each bit number is also the index of the operation's pair: clear, bit 2, has its progress at 264
// + 4 * 2 = 272 and its elapsed seconds at 274.
constexpr unsigned kRebuildBit = 0;
constexpr unsigned kPatrolReadBit = 1;
constexpr unsigned kClearBit = 2;
constexpr uint32_t kIdPageTail = 294;  // and bytes 64-127
// Three pairs of four bytes end at 276, below 294. A further operation needs its own pair, and the
// check has to name the highest bit in use.
static_assert(kProgressPairs + 4 * (kClearBit + 1) <= kIdPageTail);
constexpr uint32_t kPowerState = 358;
constexpr uint32_t kEnclosurePosition = 359;
constexpr uint32_t kInfoOps = 360;             // u32
constexpr uint32_t kPartnerId = 364;           // u16
constexpr uint32_t kEnclosurePartnerId = 366;  // u16
constexpr uint32_t kSecurity = 368;
constexpr uint32_t kMedia = 370;
constexpr uint32_t kUncertified = 371;
// The widths of the bridge texts are computed as the distance to the next offset, here 380 - 372 =
// 8, so a field put between these constants would change how much is written.
constexpr uint32_t kBridgeVendor = 372;    // 8 bytes
constexpr uint32_t kBridgeProduct = 380;   // 16 bytes
constexpr uint32_t kBridgeRevision = 396;  // 4 bytes
constexpr uint32_t kBridgePresent = 400;
constexpr uint32_t kInterface = 401;
constexpr uint32_t kTemperature = 402;
constexpr uint32_t kSectorExponent = 403;
constexpr uint32_t kUserBlockSize = 404;  // u16
constexpr uint32_t kProperties = 408;     // u32
constexpr uint32_t kDiagYear = 412;       // u16, then month, day, hour, minute, second
constexpr uint32_t kDiagMonth = 414;
constexpr uint32_t kDiagDay = 415;
constexpr uint32_t kDiagHour = 416;
constexpr uint32_t kDiagMinute = 417;
constexpr uint32_t kDiagSecond = 418;
constexpr uint32_t kShieldCounter = 420;
constexpr uint32_t kOtherPortSpeed = 421;
// This guards the block's end only as long as kOtherPortSpeed is the highest offset; a field added
// after it has to take its place here.
static_assert(kOtherPortSpeed < kBlockSize);

// INQUIRY data fields.
constexpr uint32_t kInqVersion = 2;
constexpr uint32_t kInqFormat = 3;
constexpr uint32_t kInqAdditionalLength = 4;
constexpr uint32_t kInqVendor = 8;
constexpr uint32_t kInqProduct = 16;
constexpr uint32_t kInqRevision = 32;
constexpr uint32_t kInqSerial = 36;  // vendor-specific area
constexpr uint32_t kInqSerialSize = 20;

// Type word: what the drive does in the configuration, foreign, interface.
constexpr uint16_t kUseSpare = 1u << 1;
constexpr uint16_t kUseGlobalSpare = 1u << 2;
constexpr uint16_t kUseArrayMember = 1u << 3;
constexpr uint16_t kForeign = 1u << 4;
// The interface code fills the top four bits of the word, clear of the flags below: code 2
// contributes 0x2000.
constexpr unsigned kInterfaceShift = 12;

// Security bits.
constexpr uint8_t kFdeCapable = 1u << 0;
constexpr uint8_t kFdeEnabled = 1u << 1;
constexpr uint8_t kSecured = 1u << 2;
constexpr uint8_t kLocked = 1u << 3;
constexpr uint8_t kForeignKey = 1u << 4;
constexpr uint8_t kNeedsKeyManager = 1u << 5;

constexpr uint8_t kWidePort = 1u << 7;

// Drive properties.
constexpr uint32_t kPiTypeMask = 0x7;
constexpr uint32_t kPiFormatted = 1u << 3;
constexpr uint32_t kPiEligible = 1u << 4;
constexpr uint32_t kCommissionedSpare = 1u << 7;
constexpr uint32_t kEmergencySpare = 1u << 8;

constexpr uint8_t kSpunDown = 1;
constexpr uint8_t kPowerTransition = 255;
constexpr uint8_t kBrokenPathBits = 0x0F;
constexpr uint8_t kNoConnector = 0xFF;
constexpr uint16_t kNoPartner = 0xFFFF;

// Drives and enclosures share this layout. The text widths follow from neighbouring offsets
// (vendor 8, product 16, revision 4), and the serial ends at byte 56, leaving the rest of the 96
// bytes as the caller's zeros.
void putInquiry(uint8_t* inq, uint8_t deviceType, const std::string& vendor, const std::string& product,
                const std::string& revision, const std::string& serial) {
    inq[0] = deviceType;
    inq[kInqVersion] = 6;
    inq[kInqFormat] = 2;
    // The length counts the bytes after this one, which is byte 4: 96 - 5 = 91.
    inq[kInqAdditionalLength] = kInquirySize - 5;
    putBlankPadded(inq + kInqVendor, kInqProduct - kInqVendor, vendor);
    putBlankPadded(inq + kInqProduct, kInqRevision - kInqProduct, product);
    putBlankPadded(inq + kInqRevision, kInqSerial - kInqRevision, revision);
    putBlankPadded(inq + kInqSerial, kInqSerialSize, serial);
}

// Copybacks and erases have no place in this block (the progress block
// shows them).
void putProgress(const ControllerModel& c, const DriveModel& d, uint8_t* b) {
    // Bits are gathered here and written once at the end. Rebuild and clear exclude each other,
    // since both are values of the one operation field, but a patrol read can be reported beside
    // either.
    uint32_t running = 0;
    auto put = [&](unsigned bit, uint16_t progress, uint16_t elapsed) {
        running |= 1u << bit;
        putLe16(b + kProgressPairs + 4 * bit, progress);
        putLe16(b + kProgressPairs + 4 * bit + 2, elapsed);
    };
    if (d.operation == static_cast<uint8_t>(DriveOp::Rebuild))
        put(kRebuildBit, d.operationProgress, d.operationElapsed);
    if (d.operation == static_cast<uint8_t>(DriveOp::Clear))
        put(kClearBit, d.operationProgress, d.operationElapsed);
    // Patrol read is a state of the controller rather than of the drive, so the drive is asked
    // about only while one is active. Its pair stays zero; the bit alone tells that it runs.
    if (c.patrolState == static_cast<uint8_t>(ActivityState::Active) && FwPatrolRead::covers(c, d))
        put(kPatrolReadBit, 0, 0);
    putLe32(b + kRunning, running);
}

// Relies on a zeroed block: several fields are written only when they apply. The connectors are
// left at the caller's "none" value, and the running operations are added by putProgress()
// afterwards.
void describeDrive(const FwDevices& devices, const DriveModel& d, uint8_t* b) {
    putLe16(b + kDeviceId, d.id);
    putLe16(b + kSequence, d.sequence);
    putInquiry(b + kInquiry, d.deviceType, d.vendor, d.product, d.revision, d.serial);
    b[kDeviceType] = d.deviceType;
    b[kPorts] = d.ports;
    putLe16(b + kFirmwareState, devices.firmwareState(d));
    uint16_t type = static_cast<uint16_t>(FwDevices::interfaceCode(d) << kInterfaceShift);
    if (devices.isArrayMember(d.id)) type |= kUseArrayMember;
    // The spare kind is one more than the SpareType, leaving 0 for "not a spare". Every spare gets
    // kUseSpare, and a global one gets both bits.
    if (const uint8_t spare = devices.spareKind(d.id); spare != 0) {
        type |= kUseSpare;
        if (spare == 1 + static_cast<uint8_t>(SpareType::Global)) type |= kUseGlobalSpare;
    }
    if (d.foreign) type |= kForeign;
    putLe16(b + kTypeWord, type);
    b[kUnsupported] = d.unsupported ? 1 : 0;
    b[kDeviceSpeed] = d.speed;
    b[kLinkSpeed] = d.linkSpeed;
    b[kOtherPortSpeed] = d.linkSpeed2;
    putLe32(b + kMediaErrors, d.mediaErrors);
    putLe32(b + kOtherErrors, d.otherErrors);
    putLe32(b + kPredictiveFailures, d.predictiveFailures);
    putLe32(b + kLastPredictiveFailure, d.lastPredictiveFailureSeq);
    // A path is counted by its address: a drive with only sasAddress set has one path, one with
    // both addresses has two.
    b[kPathCount] = static_cast<uint8_t>((d.sasAddress != 0 ? 1 : 0) + (d.sasAddress2 != 0 ? 1 : 0));
    // The mask keeps the model's broken path bits out of the upper half, where bit 7 means a wide
    // port: 0x83 in brokenPaths contributes only 0x03.
    b[kPathFlags] = static_cast<uint8_t>((d.widePort ? kWidePort : 0) | (d.brokenPaths & kBrokenPathBits));
    putLe64(b + kSasAddress0, d.sasAddress);
    putLe64(b + kSasAddress1, d.sasAddress2);
    putLe64(b + kRawBlocks, d.blocks);
    // The model keeps a single size, so the raw and non-coerced counts are equal; only the coerced
    // count below is rounded down.
    putLe64(b + kNonCoercedBlocks, d.blocks);
    putLe64(b + kCoercedBlocks, devices.coercedBlocks(d));
    // For a drive in no enclosure this is kNoEnclosure (0xFFFF), which is reported as it is and
    // also used for the index lookup.
    const uint16_t enclosure = devices.enclosureOf(d);
    putLe16(b + kEnclosureId, enclosure);
    b[kEnclosureIndex] = devices.enclosureIndex(enclosure);
    b[kSlot] = d.slot;
    // A transition takes precedence over the spun-down flag, so a drive that has both reads 255
    // and not 1. Zero stands for neither.
    b[kPowerState] = d.powerTransition ? kPowerTransition : d.spunDown ? kSpunDown : 0;
    uint8_t security = 0;
    if (d.securityCapable) security |= kFdeCapable;
    // The model has one flag for what the block shows as two bits, so a secured drive is both
    // enabled and secured. One that is also capable and locked reads 0x01 | 0x06 | 0x08 = 0x0F.
    if (d.secured) security |= kFdeEnabled | kSecured;
    if (d.locked) security |= kLocked;
    if (d.foreignKey) security |= kForeignKey;
    if (d.needsKeyManager) security |= kNeedsKeyManager;
    b[kSecurity] = security;
    putLe32(b + kInfoOps, d.infoOps | pauseOps(d));
    putLe16(b + kPartnerId, d.partner);
    putLe16(b + kEnclosurePartnerId, d.enclosurePartner);
    b[kMedia] = d.media == static_cast<uint8_t>(DriveMedia::Ssd) ? 1 : 0;
    b[kUncertified] = d.uncertified ? 1 : 0;
    // Without a bridge the present byte and the three texts stay zero; the texts are not even
    // blank padded.
    if (d.sataBridge) {
        b[kBridgePresent] = 1;
        putBlankPadded(b + kBridgeVendor, kBridgeProduct - kBridgeVendor, ptid::bridge::kVendor);
        putBlankPadded(b + kBridgeProduct, kBridgeRevision - kBridgeProduct, ptid::bridge::kProduct);
        putBlankPadded(b + kBridgeRevision, kBridgePresent - kBridgeRevision, ptid::bridge::kRevision);
    }
    // The block carries the first 128 bytes of the identification page in
    // two parts.
    const std::vector<uint8_t> page = ptid::driveIdentification(d);
    // A page of 100 bytes gives 64 bytes here and 36 in the tail; one of 200 bytes fills both
    // parts and its last 72 bytes are left out. Each part ends exactly where the next field
    // begins, 164 and 358, so kIdPagePart cannot grow without overwriting one.
    const size_t head = std::min<size_t>(page.size(), kIdPagePart);
    std::memcpy(b + kIdPageHead, page.data(), head);
    // The test also keeps the subtraction below from wrapping when the page is shorter than the
    // first part.
    if (page.size() > kIdPagePart)
        std::memcpy(b + kIdPageTail, page.data() + kIdPagePart,
                    std::min<size_t>(page.size() - kIdPagePart, kIdPagePart));
    b[kInterface] = FwDevices::interfaceCode(d);
    b[kTemperature] = d.temperature;
    b[kSectorExponent] = d.sectorExponent;
    putLe16(b + kUserBlockSize, static_cast<uint16_t>(d.blockSize));
    // The protection type takes the low three bits and the flags start at bit 3, so type 2 on a
    // formatted drive reads 0x0A.
    uint32_t properties = d.piType & kPiTypeMask;
    if (d.piFormatted) properties |= kPiFormatted;
    if (d.piEligible) properties |= kPiEligible;
    if (d.commissionedSpare) properties |= kCommissionedSpare;
    if (d.emergencySpare) properties |= kEmergencySpare;
    putLe32(b + kProperties, properties);
    putLe16(b + kDiagYear, d.diagYear);
    b[kDiagMonth] = d.diagMonth;
    b[kDiagDay] = d.diagDay;
    b[kDiagHour] = d.diagHour;
    b[kDiagMinute] = d.diagMinute;
    b[kDiagSecond] = d.diagSecond;
    b[kShieldCounter] = d.shieldCounter;
}

// An enclosure names itself in both the device id and the enclosure id, and has no slot. What only
// a drive has, such as firmware state, sizes and security, stays zero, and the drive partner keeps
// the caller's "none".
void describeEnclosure(const FwDevices& devices, const EnclosureModel& e, uint8_t* b) {
    putLe16(b + kDeviceId, e.id);
    putInquiry(b + kInquiry, FwDevices::kEnclosureType, e.vendor, e.product, e.revision, e.serial);
    b[kDeviceType] = FwDevices::kEnclosureType;
    putLe16(b + kEnclosureId, e.id);
    b[kEnclosureIndex] = devices.enclosureIndex(e.id);
    b[kSlot] = FwDevices::kNoIndex;
    b[kPathCount] = e.paths;
    b[kPathFlags] = e.brokenPaths;
    putLe64(b + kSasAddress0, e.sasAddress);
    putLe64(b + kSasAddress1, e.sasAddress2);
    b[kConnector0] = e.connector0;
    b[kConnector1] = e.connector1;
    b[kEnclosurePosition] = e.position;
    putLe16(b + kEnclosurePartnerId, e.partner);
}

// The drive lookup comes first, so a drive would win over an enclosure with the same id. It finds
// only drives the controller sees, so a pulled one ends in kFwNoDevice unless an enclosure has
// that id.
uint8_t readDeviceInfo(FwRequest& r) {
    // Only the low 16 bits of the mailbox word are the id; whatever the upper half holds is
    // dropped.
    const uint16_t id = static_cast<uint16_t>(r.mbox[0]);
    const FwDevices devices(r.controller, FwDevices::Lookups::Few);
    // The vector starts zeroed, which both describing functions depend on for the fields they
    // skip.
    std::vector<uint8_t> block(kBlockSize);
    uint8_t* b = block.data();
    // These fields need their "none" values beforehand, because zero would read as a real
    // connector or device id. A drive later overwrites the partner but not the connectors, an
    // enclosure the connectors but not the partner.
    b[kConnector0] = kNoConnector;
    b[kConnector1] = kNoConnector;
    putLe16(b + kPartnerId, kNoPartner);
    if (const DriveModel* d = devices.drive(id)) {
        describeDrive(devices, *d, b);
        putProgress(r.controller, *d, b);
    } else if (const EnclosureModel* e = devices.enclosure(id)) describeEnclosure(devices, *e, b);
    else return kFwNoDevice;
    return answerWith(r, block);
}

// The handler is reached only through this registration. It reads the model without changing it,
// so it names no special needs, unlike the prepare command of the firmware download.
const FwRegistration registration(kDcmdPdGetInfo, readDeviceInfo);

}  // namespace
}  // namespace sim
