// Instant secure erase (-PDInstantSecureErase -PhysDrv[E:S,...] [-Force]),
// and the retired -PDReprovision that is parsed alike and refused when it
// runs. The named drives are one list shared by the records.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"
#include "parsers/PhysicalDrive/PdDriveList.h"

class PdReprovisionParser : public PdCmdParser {
public:
    explicit PdReprovisionParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
};

class PdReprovisionParsedObject : public ParsedObject {
public:
    // Holds `drives` (which must not be null) until the record goes.
    PdReprovisionParsedObject(uint16_t commandId, uint8_t force, SharedDriveList* drives,
                              uint8_t adapterNumber);
    ~PdReprovisionParsedObject() override;
    PdReprovisionParsedObject(const PdReprovisionParsedObject&) = delete;
    PdReprovisionParsedObject& operator=(const PdReprovisionParsedObject&) = delete;

    ParsedObject* clone() override;

    uint8_t getForce() const { return force; }
    ArrayList<EnclSlotId*>* getPdList() const { return drives->get(); }

private:
    uint8_t force;
    SharedDriveList* drives;
};
