// -CfgAllFreeDrv: the shared configuration options plus how the free drives
// are arranged (SATA only, span count) and what becomes of the drives kept
// back as hot spares (count, dedicated, enclosure affinity, revertible).
#pragma once

#include <cstdint>

#include "cli/CfgParser.h"
#include "parsers/Configuration/CfgAddParsedObject.h"

// The record of -CfgAllFreeDrv: no drive lists, no sizes, no placement.
class CfgAutoParsedObject : public CfgAddParsedObject {
public:
    CfgAutoParsedObject(uint16_t commandId, uint8_t raidLevel, uint8_t readPolicy, uint8_t writePolicy,
                        uint8_t ioPolicy, uint8_t badBbuPolicy, uint16_t stripSizeKb, uint8_t sataOnly,
                        uint8_t spanCount, uint8_t hspCount, uint8_t dedicated, uint8_t enclAffinity,
                        uint8_t revertible, uint8_t encryptionType, uint8_t powerSavePolicy,
                        uint8_t piEnabled, uint8_t cacheFlag, uint8_t adapterNumber);
    ~CfgAutoParsedObject() override;

    ParsedObject* clone() override;

    uint8_t getSpanCount() const { return spanCount; }
    uint8_t getHspCount() const { return hspCount; }
    uint8_t getEnclAffinity() const { return enclAffinity; }
    uint8_t getDedicated() const { return dedicated; }
    uint8_t getRevertible() const { return revertible; }
    uint8_t getSataOnly() const { return sataOnly; }

private:
    uint8_t enclAffinity;
    uint8_t dedicated;
    uint8_t revertible;
    uint8_t sataOnly;
    uint8_t spanCount;
    uint8_t hspCount;
};

class CfgFreeAllDrvParser : public CfgParser {
public:
    explicit CfgFreeAllDrvParser(uint16_t commandId);
    ~CfgFreeAllDrvParser() override;
    CfgFreeAllDrvParser(const CfgFreeAllDrvParser&) = delete;
    CfgFreeAllDrvParser& operator=(const CfgFreeAllDrvParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The words without a value: SATA only, hot-spare type, dedicated,
    // enclosure affinity, non-revertible, protection information.
    uint32_t handleFlag(ArrayList<Token*>* tokens, unsigned char index);
    // Span and hot-spare counts: a number up to 255 must follow.
    uint32_t handleCount(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t sataOnly = 0;
    uint8_t spanCount = 1;
    uint8_t hspCount = 0;
    uint8_t dedicated = 0;
    uint8_t enclAffinity = 0;
    uint8_t revertible = 1;
    uint8_t piEnabled = 0;
};
