/*
 * Carries the choices of a parsed configuration record into an UnConfiguredVd planner and rejects
 * those the controller cannot take. reachAdapter comes first, because it sets the raidManager that
 * applyCachePolicies uses unchecked. The small getters read one value each from the record and
 * fail on a null one. Strip sizes pass from kilobytes to a power-of-two exponent counted in blocks
 * of the drive.
 */
#include "CpMgmt/ConfigurationCp.h"

#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "raid/Adapter.h"
#include "raid/RaidManager.h"
#include "raid/UnConfiguredVd.h"

namespace {

// Marks a policy the record leaves open, for which the planner's own value stays.
constexpr uint8_t kNotGiven = 255;
// Controllers of these OEM ids let the write cache of solid-state drives be
// changed whatever their blocking bit says.
constexpr uint32_t kOemFreeSsdCache1 = 7;
constexpr uint32_t kOemFreeSsdCache2 = 9;

// Rounds down and gives 0 for 0 as well as for 1, so a block size under 512 causes no shift in
// chooseStripSize.
uint8_t log2Of(uint32_t value) {
    uint8_t n = 0;
    while (value > 1) {
        value >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

ConfigurationCp::ConfigurationCp() : raidManager(nullptr), allSsd(0), someSsd(0) {}

ConfigurationCp::~ConfigurationCp() = default;

bool ConfigurationCp::isDone() { return true; }

uint32_t ConfigurationCp::getWritePolicy(CfgParsedObject* record, uint8_t* out) {
    if (record == nullptr) return kFailed;
    *out = record->getWritePolicy();
    return 0;
}

uint32_t ConfigurationCp::getReadPolicy(CfgParsedObject* record, uint8_t* out) {
    if (record == nullptr) return kFailed;
    *out = record->getReadPolicy();
    return 0;
}

uint32_t ConfigurationCp::getIoPolicy(CfgParsedObject* record, uint8_t* out) {
    if (record == nullptr) return kFailed;
    *out = record->getIoPolicy();
    return 0;
}

uint32_t ConfigurationCp::getBadBbuCachePolicy(CfgParsedObject* record, uint8_t* out) {
    if (record == nullptr) return kFailed;
    *out = record->getBadBbuPolicy();
    return 0;
}

uint32_t ConfigurationCp::getEncryptionType(CfgParsedObject* record, uint8_t* out) {
    if (record == nullptr) return kFailed;
    *out = record->getEncryptionType();
    return 0;
}

uint8_t ConfigurationCp::getPowerSavePolicy(CfgParsedObject* record, uint8_t* out) {
    // The return type is only eight bits wide, so a null record is reported as 0xFF here.
    if (record == nullptr) return 0xFF;
    *out = record->getPowerSavePolicy();
    return 0;
}

uint32_t ConfigurationCp::getStripeSize(CfgParsedObject* record, uint8_t* exponent, uint16_t* blockSize) {
    *exponent = kNoExponent;
    if (record == nullptr) return kFailed;
    // The replacement is written back to the caller, so chooseStripSize also goes on with 512
    // instead of 0.
    if (*blockSize == 0) *blockSize = 512;
    const uint32_t sizeKb = record->getStripSizeKb();
    // Both values count as no size given: the call succeeds and leaves kNoExponent, which tells
    // chooseStripSize to use the planner's default.
    if (sizeKb == 0 || sizeKb == 0xFFFF) return 0;
    // For example, 64 KB is 128 blocks of 512 bytes, exponent 7, but 16 blocks of 4096 bytes,
    // exponent 4. A strip smaller than one block comes out as 0 and is refused.
    const uint32_t blocks = sizeKb * 1024u / *blockSize;
    // The firmware's strip count is 16 bits wide: a larger one is no valid strip.
    if (blocks == 0 || blocks > 0xFFFF || (blocks & (blocks - 1)) != 0) return kBadStripSize;
    uint8_t log2 = 0;
    while ((1u << log2) != blocks) ++log2;
    *exponent = log2;
    return 0;
}

uint32_t ConfigurationCp::chooseStripSize(CfgParsedObject* record, UnConfiguredVd* planner,
                                          uint16_t blockSize) {
    uint8_t exponent = kNoExponent;
    const uint32_t status = getStripeSize(record, &exponent, &blockSize);
    if (status != 0) return status;
    if (exponent == kNoExponent) {
        // The planner's default counts 512-byte blocks: on larger blocks it
        // keeps its size in bytes.
        uint8_t byDefault = 0;
        planner->getStripeSize(&byDefault);
        const uint8_t shift = log2Of(blockSize / 512u);
        // With 4096-byte blocks the shift is 3, so a default of 7 becomes 4, which is 64 KB either
        // way. A default below the shift becomes 0, since the subtraction would otherwise wrap to
        // a huge exponent.
        exponent = byDefault >= shift ? static_cast<uint8_t>(byDefault - shift) : 0;
    }
    planner->setStripeSize(exponent);
    return 0;
}

// The policies reach the planner before the adapter is asked, so a failure return leaves them
// already set. someSsd has to be filled in beforehand; at its initial 0 the disk cache step is
// skipped.
uint32_t ConfigurationCp::applyCachePolicies(CfgParsedObject* record, UnConfiguredVd* planner) {
    uint8_t value = kNotGiven;
    if (getWritePolicy(record, &value) == 0 && value != kNotGiven) planner->setWritePolicy(value);
    // Reset before each getter, so that a value from the previous policy cannot be taken for this
    // one.
    value = kNotGiven;
    if (getReadPolicy(record, &value) == 0 && value != kNotGiven) planner->setReadPolicy(value);
    value = kNotGiven;
    if (getIoPolicy(record, &value) == 0 && value != kNotGiven) planner->setIoPolicy(value);
    value = kNotGiven;
    if (getBadBbuCachePolicy(record, &value) == 0 && value != kNotGiven) planner->setBadBbuPolicy(value);

    Adapter* adp = nullptr;
    uint32_t status = raidManager->getAdapter(&adp);
    if (status != 0 || adp == nullptr) return status != 0 ? status : kFailed;
    uint8_t blocked = 0;
    status = adp->getBlockSsdWriteCacheChange(&blocked);
    if (status != 0) {
        printMessage(msg::kLiteral, "Fail To Get Adapter blockSSDWriteCacheChange bit.");
        printMessage(msg::kNewLine);
        return status;
    }
    uint32_t oemId = 0;
    adp->getOemId(&oemId);
    // The disk cache policy is forced to 0 only if the adapter blocks the change, at least one
    // solid-state drive is flagged and the OEM id is neither 7 nor 9.
    if (oemId != kOemFreeSsdCache1 && oemId != kOemFreeSsdCache2 && blocked != 0 && someSsd != 0)
        planner->setDiskCachePolicy(0);
    return 0;
}

bool ConfigurationCp::encryptionRefused(CfgParsedObject* record, Adapter* adapter) {
    uint32_t oemId = 0;
    adapter->getOemId(&oemId);
    // Stays 0 if the record is null, as the getter's status is not looked at.
    uint8_t encryption = 0;
    getEncryptionType(record, &encryption);
    // The split runs both ways: kEncryptionSecure is accepted only on the kOemWithSecure
    // controller, and that controller accepts neither kEncryptionFde nor kEncryptionCtrlBased.
    const bool refused =
        (encryption == kEncryptionSecure && oemId != kOemWithSecure) ||
        ((encryption == kEncryptionFde || encryption == kEncryptionCtrlBased) && oemId == kOemWithSecure);
    if (refused) printMessage(msg::kLiteral, "Invalid input\n");
    return refused;
}

uint32_t ConfigurationCp::reachAdapter(Controller* controller, int adapter, bool refreshMustSucceed,
                                       Adapter** out) {
    raidManager = RaidManager::getInstance(controller);
    if (raidManager == nullptr) {
        printMessage(msg::kNoRaidManager, adapter);
        return kFailed;
    }
    // The refresh runs in either case and precedes getAdapter; the flag only decides whether its
    // failure ends the call, which then happens without a message.
    if (raidManager->refresh() != 0 && refreshMustSucceed) return kFailed;
    // The status is tested first, so *out is read only after getAdapter has reported success.
    if (raidManager->getAdapter(out) != 0 || *out == nullptr) {
        printMessage(msg::kAdapterUnreachable, adapter);
        return kFailed;
    }
    return 0;
}
