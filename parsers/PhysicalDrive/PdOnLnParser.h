// Online, mark missing, locate and the missing-drive report
// (-PDOnline | -PdMarkMissing | -PdLocate [-start | -stop] -PhysDrv[E:S,...],
// -PdGetMissing): the word chooses the record's mode; each record keeps its
// own copy of the drives.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"

class PdOnLnParser : public PdCmdParser {
public:
    PdOnLnParser();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The command word; for locate also a Start or Stop word right after it.
    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t mode = 0;
    uint8_t locateOption = 0;
};

class PdOnLineParsedObject : public ParsedObject {
public:
    static constexpr uint8_t kMarkMissing = 0;
    static constexpr uint8_t kGetMissing = 1;
    static constexpr uint8_t kOnline = 2;
    static constexpr uint8_t kLocate = 3;
    static constexpr uint8_t kLocateStart = 0;
    static constexpr uint8_t kLocateStop = 1;

    // Copies the drives of `drives` (null: none). isComplete() tells whether
    // the copy could be made.
    PdOnLineParsedObject(uint16_t commandId, const ArrayList<PdIdListObject*>* drives, uint8_t mode,
                         uint8_t locateOption, uint8_t adapterNumber);
    ~PdOnLineParsedObject() override;
    PdOnLineParsedObject(const PdOnLineParsedObject&) = delete;
    PdOnLineParsedObject& operator=(const PdOnLineParsedObject&) = delete;

    ParsedObject* clone() override;

    ArrayList<PdIdListObject*>* getPdList() { return &drives; }
    uint8_t getMode() const { return mode; }
    uint8_t getLocateOption() const { return locateOption; }
    bool isComplete() const { return complete; }

private:
    ArrayList<PdIdListObject*> drives{4};
    uint8_t mode;
    uint8_t locateOption;
    bool complete;
};
