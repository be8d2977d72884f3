// Offline (-PDOffline -PhysDrv[E:S,...]), and the record that the
// unconfigured-good and JBOD commands share with it: the named drives, one
// list shared by the records, and the Force word of unconfigured good.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"
#include "parsers/PhysicalDrive/PdDriveList.h"

class PdOffLnParser : public PdCmdParser {
public:
    PdOffLnParser();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class PdOffLineParsedObject : public ParsedObject {
public:
    // Holds `drives` (which must not be null) until the record goes.
    PdOffLineParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t force, uint8_t adapterNumber);
    ~PdOffLineParsedObject() override;
    PdOffLineParsedObject(const PdOffLineParsedObject&) = delete;
    PdOffLineParsedObject& operator=(const PdOffLineParsedObject&) = delete;

    ParsedObject* clone() override;

    uint8_t getForce() const { return force; }
    ArrayList<EnclSlotId*>* getPdList() const { return drives->get(); }

private:
    uint8_t force;
    SharedDriveList* drives;
};
