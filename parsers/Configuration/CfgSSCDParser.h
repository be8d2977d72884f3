// The SSD cache commands: -CfgQuickstackAdd makes an SSD cache volume of
// solid-state drives (and may assign virtual drives to it at once);
// -Quickstack assigns virtual drives to the controller's cache volume or
// removes them. One parser and one record for both; the processor decides
// what of the record its command uses.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/EnclSlotId.h"
#include "core/apstring.h"

class CfgSSCDAddParsedObject : public ParsedObject {
public:
    // Cache operations.
    static constexpr uint8_t kNoOperation = 0;
    static constexpr uint8_t kAssign = 1;
    static constexpr uint8_t kRemove = 2;
    // Write policies of the volume.
    static constexpr uint8_t kWriteBack = 0;
    static constexpr uint8_t kWriteThrough = 1;
    static constexpr uint8_t kForcedWriteBack = 3;

    // Keeps its own copies of the drive list (null: none given) and of the
    // virtual-drive numbers.
    CfgSSCDAddParsedObject(uint16_t commandId, const ArrayList<EnclSlotId*>* drives, const char* name,
                           uint8_t piEnabled, uint8_t raidLevel, uint8_t writePolicy, uint8_t cacheOperation,
                           const ArrayList<unsigned char>* vds, uint8_t adapterNumber);
    ~CfgSSCDAddParsedObject() override;
    CfgSSCDAddParsedObject(const CfgSSCDAddParsedObject&) = delete;
    CfgSSCDAddParsedObject& operator=(const CfgSSCDAddParsedObject&) = delete;

    ParsedObject* clone() override;

    uint8_t getPiEnabled() const { return piEnabled; }
    // The volume's drives in command-line order; null when none was given.
    ArrayList<EnclSlotId*>* getDriveList() { return driveList; }
    const char* getName() const { return name.c_str(); }
    uint8_t getRaidLevel() const { return raidLevel; }
    uint8_t getWritePolicy() const { return writePolicy; }
    // Target ids to assign or remove; the single entry 64 means all.
    ArrayList<unsigned char>* getVdList() { return &vdList; }
    // False when a copy could not be made.
    bool isComplete() const { return complete; }

    uint8_t cacheOperation;

private:
    uint8_t piEnabled;
    ArrayList<EnclSlotId*>* driveList = nullptr;
    string name;
    uint8_t raidLevel;
    uint8_t writePolicy;
    ArrayList<unsigned char> vdList;
    bool complete = true;
};

class CfgSSCDParser : public Parser {
public:
    explicit CfgSSCDParser(uint16_t commandId);
    ~CfgSSCDParser() override;
    CfgSSCDParser(const CfgSSCDParser&) = delete;
    CfgSSCDParser& operator=(const CfgSSCDParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    // A later list replaces an earlier one.
    uint32_t parseDriveList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePi(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseName(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseRaidLevel(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseWritePolicy(ArrayList<Token*>* tokens, unsigned char index);
    // -assign or -remove with the -L numbers or -LALL that follow it.
    uint32_t parseCacheOperation(ArrayList<Token*>* tokens, unsigned char index);

private:
    ArrayList<EnclSlotId*>* driveList = nullptr;
    string name;
    uint8_t piEnabled = 0;
    uint8_t raidLevel = 0;
    uint8_t writePolicy = CfgSSCDAddParsedObject::kWriteThrough;
    uint8_t cacheOperation = CfgSSCDAddParsedObject::kNoOperation;
    ArrayList<unsigned char> vdList;
};
