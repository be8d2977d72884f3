// Drive rebuild (-PDRbld -Start|-Stop|-Suspend|-Resume|-ShowProg|-ProgDsply
// -PhysDrv[E:S,...]), and the parser and record that copyback shares: exactly
// one operation word, the named drives copied into each record.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "core/Result.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"

class PdRebuildParsedObject : public ParsedObject {
public:
    // Copies the drives of `drives`; isComplete() tells whether the copy could be made.
    PdRebuildParsedObject(uint16_t commandId, const ArrayList<PdIdListObject*>* drives, uint16_t operation,
                          uint8_t adapterNumber);
    ~PdRebuildParsedObject() override;
    PdRebuildParsedObject(const PdRebuildParsedObject&) = delete;
    PdRebuildParsedObject& operator=(const PdRebuildParsedObject&) = delete;

    ParsedObject* clone() override;

    // The token code of the operation word.
    uint16_t getOperation() const { return operation; }
    ArrayList<PdIdListObject*>* getPdList() { return &drives; }
    bool isComplete() const { return complete; }

private:
    ArrayList<PdIdListObject*> drives{4};
    uint16_t operation;
    bool complete;
};

// The parser of a command word followed by exactly one operation word.
class PdOperationWordParser : public PdCmdParser {
public:
    explicit PdOperationWordParser(uint16_t commandWord);

    // The command word; then every later token is looked at: the first
    // operation word is taken, a second one fails the parse, and a line
    // without one fails too.
    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);

protected:
    // The token walk, then one record per selected adapter made by make(adapterNumber).
    template <class MakeRecord>
    ArrayList<ParsedObject*>* parseOwn(ArrayList<Token*>* tokens, MakeRecord make) {
        if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
        if (processTokens(tokens) == kFailed) return nullptr;
        return buildRecords([&](uint8_t adapter) -> ParsedObject* {
            PdRebuildParsedObject* record = make(adapter);
            if (record != nullptr && !record->isComplete()) {
                delete record;
                return nullptr;
            }
            return record;
        });
    }

    uint16_t commandWord;
    uint16_t operation = 0;
};

class PdRbldParser : public PdOperationWordParser {
public:
    PdRbldParser();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};
