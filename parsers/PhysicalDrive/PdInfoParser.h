// Drive information (-PdInfo -PhysDrv[E:S,...]): the named drives, one list
// shared by the records. The parser, record and processor are also the bases
// of the replace-missing command.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"
#include "parsers/PhysicalDrive/PdDriveList.h"

class PdInfoParser : public PdCmdParser {
public:
    explicit PdInfoParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class PdInfoParsedObject : public ParsedObject {
public:
    // Holds `drives` (which must not be null) until the record goes.
    PdInfoParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t adapterNumber);
    ~PdInfoParsedObject() override;
    PdInfoParsedObject(const PdInfoParsedObject&) = delete;
    PdInfoParsedObject& operator=(const PdInfoParsedObject&) = delete;

    ParsedObject* clone() override;

    ArrayList<EnclSlotId*>* getPdList() const { return drives->get(); }
    SharedDriveList* getSharedDrives() const { return drives; }

private:
    SharedDriveList* drives;
};
