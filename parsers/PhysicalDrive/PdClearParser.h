// Drive clear (-PDClear -Start|-Stop|-ShowProg|-ProgDsply -PhysDrv[E:S,...]):
// the operation and the named drives, one list shared by the records.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"
#include "parsers/PhysicalDrive/PdDriveList.h"

class PdClrParsedObject : public ParsedObject {
public:
    static constexpr uint8_t kStart = 0;
    static constexpr uint8_t kStop = 1;
    static constexpr uint8_t kShowProgress = 2;
    static constexpr uint8_t kDisplayProgress = 3;
    static constexpr uint8_t kNone = 0xFF;  // no operation word was given

    // Holds `drives` (which must not be null) until the record goes.
    PdClrParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t operation, uint8_t adapterNumber);
    ~PdClrParsedObject() override;
    PdClrParsedObject(const PdClrParsedObject&) = delete;
    PdClrParsedObject& operator=(const PdClrParsedObject&) = delete;

    ParsedObject* clone() override;

    uint8_t getOperation() const { return operation; }
    ArrayList<EnclSlotId*>* getPdList() const { return drives->get(); }

private:
    uint8_t operation;
    SharedDriveList* drives;
};

class PdClearParser : public PdCmdParser {
public:
    explicit PdClearParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // Start, Stop (Abort), ShowProg or ProgDsply; a later word replaces an earlier one.
    uint32_t parseOperation(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t operation = PdClrParsedObject::kNone;
};
