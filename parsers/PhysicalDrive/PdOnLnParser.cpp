/*
 * Parses four related command words into one record type, where a mode taken from a table tells
 * them apart. The word's handler stores the mode and, for locate, the start or stop choice; parse
 * then builds records that each copy the gathered drives.
 */
#include "parsers/PhysicalDrive/PdOnLnParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

struct WordMode {
    uint16_t code;
    uint8_t mode;
};
// A new word needs only a row here: the constructor registers the handler from this table and
// parseCommandWord looks the mode up in it.
constexpr WordMode kWordModes[] = {
    {TOKEN_PDONLINE, PdOnLineParsedObject::kOnline},
    {TOKEN_PDMARKMISSING, PdOnLineParsedObject::kMarkMissing},
    {TOKEN_PDGETMISSING, PdOnLineParsedObject::kGetMissing},
    {TOKEN_PDLOCATE, PdOnLineParsedObject::kLocate},
};

}  // namespace

// Built with a code no token has: the command words have their own handler.
PdOnLnParser::PdOnLnParser() : PdCmdParser(0xFFFF, ListForm::Own) {
    makeSyntaxTemplate({{TOKEN_PDONLINE, "PDONLINE"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    for (const WordMode& w : kWordModes)
        addHandler(w.code, makeCBFunctor2wRet(this, &PdOnLnParser::parseCommandWord));
}

uint32_t PdOnLnParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    const WordMode* found = nullptr;
    for (const WordMode& w : kWordModes)
        if (w.code == word->getCode()) found = &w;
    if (found == nullptr) return kFailed;
    word->setUsed(1);
    mode = found->mode;
    // Only locate looks at the next token; after the other words a Start or Stop is left unused.
    if (found->code != TOKEN_PDLOCATE) return 0;

    // Stop (or Abort) right after the word stops the locate; Start, or none, starts it.
    locateOption = PdOnLineParsedObject::kLocateStart;
    // Added as unsigned, so index 255 gives 256 and fails the range test instead of wrapping to 0.
    if (index + 1u >= tokens->getCount() || tokens->get(static_cast<uint8_t>(index + 1u)) == nullptr)
        return 0;
    Token* option = tokens->get(static_cast<uint8_t>(index + 1u));
    if (option->getCode() == TOKEN_STOP) {
        option->setUsed(1);
        locateOption = PdOnLineParsedObject::kLocateStop;
    } else if (option->getCode() == TOKEN_START) {
        option->setUsed(1);
    }
    return 0;
}

ArrayList<ParsedObject*>* PdOnLnParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // The record carries the online code whichever word was given, so readers must go by its
        // mode. An empty drive list is not refused here, as the missing-drive report names none.
        auto* record = vxNew<PdOnLineParsedObject>(TOKEN_PDONLINE, &ownDrives, mode, locateOption, adapter);
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}

PdOnLineParsedObject::PdOnLineParsedObject(uint16_t commandId, const ArrayList<PdIdListObject*>* drives,
                                           uint8_t mode, uint8_t locateOption, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      mode(mode),
      locateOption(locateOption),
      complete(appendPdIdCopies(&this->drives, drives)) {}

PdOnLineParsedObject::~PdOnLineParsedObject() { clearPdIdList(&drives); }

ParsedObject* PdOnLineParsedObject::clone() {
    auto* copy = vxNew<PdOnLineParsedObject>(commandId, &drives, mode, locateOption, adapterNumber);
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}
