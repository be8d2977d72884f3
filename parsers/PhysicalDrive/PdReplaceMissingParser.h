// Replace a missing drive (-PdReplaceMissing): puts the first named drive
// into a row of an array whose drive is missing. Built on the drive
// information command's parser and record, which keep the drive list.
#pragma once

#include <cstdint>

#include "parsers/PhysicalDrive/PdInfoParser.h"

class PdReplaceMissingParsedObject : public PdInfoParsedObject {
public:
    PdReplaceMissingParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t array, uint8_t row,
                                 uint8_t adapterNumber)
        : PdInfoParsedObject(commandId, drives, adapterNumber), array(array), row(row) {}

    ParsedObject* clone() override;

    // The array's position in the configuration, and the row in it.
    uint8_t getArray() const { return array; }
    uint8_t getRow() const { return row; }

private:
    uint8_t array;
    uint8_t row;
};

class PdReplaceMissingParser : public PdInfoParser {
public:
    // Array numbers below kArrayLimit and rows below kRowLimit.
    static constexpr uint32_t kArrayLimit = 128;
    static constexpr uint32_t kRowLimit = 32;

    explicit PdReplaceMissingParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // -Array or -Row and the number after it.
    uint32_t parseArrayRow(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t arrayNumber = 0;
    uint8_t rowNumber = 0;
};
