// Base of the command processors that create virtual drives: reads the
// configuration options of a CfgParsedObject, turns the strip size into the
// exponent the firmware takes, and sets on a planner what every creator sets
// alike (strip size, cache policies).
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "cli/ParsedObject.h"
#include "core/ArrayList.h"

class Adapter;
class Controller;
class RaidManager;
class UnConfiguredVd;

class ConfigurationCp : public CommandProcessor {
public:
    // Result of getStripeSize for a strip that is not a power of two in blocks.
    static constexpr uint32_t kBadStripSize = 3;
    static constexpr uint8_t kNoExponent = 255;
    // The record's encryption types, and the OEM whose controllers take
    // "Secure" and no other.
    static constexpr uint8_t kEncryptionFde = 1;
    static constexpr uint8_t kEncryptionCtrlBased = 2;
    static constexpr uint8_t kEncryptionSecure = 3;
    static constexpr uint32_t kOemWithSecure = 2;

    ConfigurationCp();
    ~ConfigurationCp() override;

    bool isDone() override;

    // Each copies one option of the record into *out: 0, or kFailed when the
    // record is null (out untouched).
    uint32_t getWritePolicy(CfgParsedObject* record, uint8_t* out);
    uint32_t getReadPolicy(CfgParsedObject* record, uint8_t* out);
    uint32_t getIoPolicy(CfgParsedObject* record, uint8_t* out);
    uint32_t getBadBbuCachePolicy(CfgParsedObject* record, uint8_t* out);
    uint32_t getEncryptionType(CfgParsedObject* record, uint8_t* out);
    // 0, or 0xFF when the record is null.
    uint8_t getPowerSavePolicy(CfgParsedObject* record, uint8_t* out);

    // *exponent = log2 of the strip size in blocks of *blockSize bytes (a
    // block size of 0 is taken as 512 and written back). No strip size given:
    // *exponent 255 and 0. Not a power of two: *exponent 255 and
    // kBadStripSize. Null record: kFailed.
    uint32_t getStripeSize(CfgParsedObject* record, uint8_t* exponent, uint16_t* blockSize);

    // Deletes every item, then the list; always 0.
    template <class T>
    static uint32_t deleteListAndItems(List<T*>* list);

protected:
    // Sets the planner's strip-size exponent for drives of `blockSize` bytes:
    // the record's strip size, or the planner's default (counted in 512-byte
    // blocks) kept at its size in bytes. The status of getStripeSize.
    uint32_t chooseStripSize(CfgParsedObject* record, UnConfiguredVd* planner, uint16_t blockSize);
    // Sets the cache policies the record gives (255: not given, the
    // adapter's default stays) and, where the controller blocks changing the
    // write cache of solid-state drives and someSsd is set, leaves the
    // drives' own write cache; the status of a failed read.
    uint32_t applyCachePolicies(CfgParsedObject* record, UnConfiguredVd* planner);
    // Whether the record's encryption type does not fit the controller's
    // edition ("Secure" only on kOemWithSecure, FDE and controller-based
    // only elsewhere); prints "Invalid input" when it does not.
    bool encryptionRefused(CfgParsedObject* record, Adapter* adapter);
    // The creators' opening: sets raidManager for the controller, refreshes
    // it and hands out its adapter, printing what fails with the adapter
    // number; kFailed then. A failed refresh counts only where
    // `refreshMustSucceed` (silently).
    uint32_t reachAdapter(Controller* controller, int adapter, bool refreshMustSucceed, Adapter** out);

    RaidManager* raidManager;  // set by the derived processor while it executes; not owned
    uint8_t allSsd;            // every drive of the new virtual drive is solid state
    uint8_t someSsd;           // any drive of it is solid state
};

template <class T>
uint32_t ConfigurationCp::deleteListAndItems(List<T*>* list) {
    if (list == nullptr) return 0;
    for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
    delete list;
    return 0;
}
