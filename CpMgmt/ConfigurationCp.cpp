#include "CpMgmt/ConfigurationCp.h"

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
    if (record == nullptr) return 0xFF;
    *out = record->getPowerSavePolicy();
    return 0;
}

uint32_t ConfigurationCp::getStripeSize(CfgParsedObject* record, uint8_t* exponent, uint16_t* blockSize) {
    *exponent = kNoExponent;
    if (record == nullptr) return kFailed;
    if (*blockSize == 0) *blockSize = 512;
    const uint32_t sizeKb = record->getStripSizeKb();
    if (sizeKb == 0 || sizeKb == 0xFFFF) return 0;
    const uint32_t blocks = sizeKb * 1024u / *blockSize;
    // The firmware's strip count is 16 bits wide: a larger one is no valid strip.
    if (blocks == 0 || blocks > 0xFFFF || (blocks & (blocks - 1)) != 0) return kBadStripSize;
    uint8_t log2 = 0;
    while ((1u << log2) != blocks) ++log2;
    *exponent = log2;
    return 0;
}
