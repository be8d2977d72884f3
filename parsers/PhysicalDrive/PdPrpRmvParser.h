// Prepare for removal (-PdPrpRmv): asks the firmware to spin each named
// drive down for pulling, or with -UnDo to take that back.
#pragma once

#include <cstdint>
#include <memory>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/EnclSlotId.h"

// The records made from one command line (one per adapter, and the clones
// of -aALL) share one drive list, released with the last of them.
using SharedEnclSlotList = std::shared_ptr<ArrayList<EnclSlotId*>>;

class PdPrpRmvParsedObject : public ParsedObject {
public:
    PdPrpRmvParsedObject(uint16_t commandId, SharedEnclSlotList drives, uint8_t undo, uint8_t adapterNumber)
        : ParsedObject(commandId, adapterNumber), undo(undo), drives(std::move(drives)) {}

    ParsedObject* clone() override;

    uint8_t getUndo() const { return undo; }
    ArrayList<EnclSlotId*>* getPdList() const { return drives.get(); }

private:
    uint8_t undo;
    SharedEnclSlotList drives;
};

class PdPrpRmvParser : public Parser {
public:
    explicit PdPrpRmvParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseDriveList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseUndo(ArrayList<Token*>* tokens, unsigned char index);

private:
    SharedEnclSlotList drives;  // none until a list is read
    uint8_t undo = 0;
};
