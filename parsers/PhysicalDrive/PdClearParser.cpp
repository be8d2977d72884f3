/*
 * Parses the drive clear command: one operation word plus the drive list that the base class
 * reads. The handler stores the operation in the parser, and parseShared then makes a record per
 * adapter, all pointing at the same SharedDriveList, whose holder count decides when it is
 * deleted.
 */
#include "parsers/PhysicalDrive/PdClearParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

struct WordOperation {
    uint16_t code;
    uint8_t operation;
};
// The constructor registers a handler for each row and parseOperation looks the code up in the
// same rows, so a new operation needs just a new row here.
constexpr WordOperation kClearOperations[] = {
    {TOKEN_START, PdClrParsedObject::kStart},
    {TOKEN_STOP, PdClrParsedObject::kStop},
    {TOKEN_SHOWPROG, PdClrParsedObject::kShowProgress},
    {TOKEN_PROGDSPLY, PdClrParsedObject::kDisplayProgress},
};

}  // namespace

PdClearParser::PdClearParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDCLEAR, "PDCLEAR"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    for (const WordOperation& w : kClearOperations)
        addHandler(w.code, makeCBFunctor2wRet(this, &PdClearParser::parseOperation));
}

uint32_t PdClearParser::parseOperation(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    for (const WordOperation& w : kClearOperations) {
        if (w.code != word->getCode()) continue;
        word->setUsed(1);
        operation = w.operation;
        return 0;
    }
    return kFailed;
}

ArrayList<ParsedObject*>* PdClearParser::parse(ArrayList<Token*>* tokens) {
    return parseShared(tokens, [this](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdClrParsedObject>(TOKEN_PDCLEAR, drives, operation, adapter);
    });
}

PdClrParsedObject::PdClrParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t operation,
                                     uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), operation(operation), drives(drives) {
    // Paired with the release in the destructor. With two adapters the count goes from 1 (the
    // parser) to 3, and the list outlives the parser until both records are gone.
    drives->retain();
}

PdClrParsedObject::~PdClrParsedObject() { drives->release(); }

// The constructor takes a further hold on the list, so the clone and its source can be deleted in
// either order.
ParsedObject* PdClrParsedObject::clone() {
    return vxNew<PdClrParsedObject>(commandId, drives, operation, adapterNumber);
}
