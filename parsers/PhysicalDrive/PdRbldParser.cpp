/*
 * Turns a rebuild command line into records that name one operation and the drives it applies to.
 * The constructors register the handlers and syntax words; parse() then runs the token walk, which
 * has to fill operation and ownDrives before the lambda builds a record for an adapter. Each
 * record owns copies of the drives, so it depends neither on the parser nor on the record it was
 * cloned from.
 */
#include "parsers/PhysicalDrive/PdRbldParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "parsers/PhysicalDrive/PdDriveList.h"

namespace {

constexpr uint16_t kOperationWords[] = {TOKEN_START,     TOKEN_STOP,    TOKEN_SHOWPROG,
                                        TOKEN_PROGDSPLY, TOKEN_SUSPEND, TOKEN_RESUME};

bool isOperationWord(uint16_t code) {
    for (uint16_t w : kOperationWords)
        if (w == code) return true;
    return false;
}

}  // namespace

// Built with a code no token has: the command word has its own handler.
PdOperationWordParser::PdOperationWordParser(uint16_t commandWord)
    : PdCmdParser(0xFFFF, ListForm::Own), commandWord(commandWord) {
    addHandler(commandWord, makeCBFunctor2wRet(this, &PdOperationWordParser::parseCommandWord));
}

uint32_t PdOperationWordParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, commandWord) != 0) return kFailed;
    // Starts after the command word and skips other tokens, so the operation may stand anywhere
    // later on the line.
    for (uint32_t i = index + 1u; i < tokens->getCount(); ++i) {
        Token* token = tokens->get(static_cast<uint8_t>(i));
        if (token == nullptr || !isOperationWord(token->getCode())) continue;
        // Zero means none taken yet, so a repeat of the same word fails too: Start followed by
        // Start is refused.
        if (operation != 0) return kFailed;
        token->setUsed(1);
        operation = token->getCode();
    }
    return operation != 0 ? 0 : kFailed;
}

PdRbldParser::PdRbldParser() : PdOperationWordParser(TOKEN_PDRBLD) {
    makeSyntaxTemplate({{TOKEN_PDRBLD, "PDRbld"},
                        {TOKEN_START, "Start"},
                        {TOKEN_STOP, "Stop"},
                        {TOKEN_SHOWPROG, "ShowProg"},
                        {TOKEN_PROGDSPLY, "ProgDsply"},
                        {TOKEN_SUSPEND, "Suspend"},
                        {TOKEN_RESUME, "Resume"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
}

ArrayList<ParsedObject*>* PdRbldParser::parse(ArrayList<Token*>* tokens) {
    return parseOwn(tokens, [this](uint8_t adapter) {
        return vxNew<PdRebuildParsedObject>(TOKEN_PDRBLD, &ownDrives, operation, adapter);
    });
}

// The parameter hides the member, hence this->drives; that list is declared before complete and so
// exists when the copies are added to it.
PdRebuildParsedObject::PdRebuildParsedObject(uint16_t commandId, const ArrayList<PdIdListObject*>* drives,
                                             uint16_t operation, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      operation(operation),
      complete(appendPdIdCopies(&this->drives, drives)) {}

PdRebuildParsedObject::~PdRebuildParsedObject() { clearPdIdList(&drives); }

ParsedObject* PdRebuildParsedObject::clone() {
    auto* copy = vxNew<PdRebuildParsedObject>(commandId, &drives, operation, adapterNumber);
    // An incomplete copy is deleted rather than returned, so the caller gets null instead of a
    // record lacking drives.
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}
