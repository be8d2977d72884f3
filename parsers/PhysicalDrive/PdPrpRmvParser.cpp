/*
 * Parses the prepare-for-removal command, with its drive list and optional Undo word, into
 * records. The handlers fill the drive list and the undo flag, and parse hands both to a record
 * for an adapter once the tokens have been processed.
 */
#include "parsers/PhysicalDrive/PdPrpRmvParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Null covers a missing list, an index past its end, an empty entry and a different code, so
// handlers need a single test.
Token* tokenWith(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    Token* token = tokens->get(index);
    return token != nullptr && token->getCode() == code ? token : nullptr;
}

}  // namespace

ParsedObject* PdPrpRmvParsedObject::clone() {
    return vxNew<PdPrpRmvParsedObject>(commandId, drives, undo, adapterNumber);
}

PdPrpRmvParser::PdPrpRmvParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PDPRPRMV, "PDPRPRMV"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &PdPrpRmvParser::parseDriveList));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &PdPrpRmvParser::parsePhysDrv));
    addHandler(TOKEN_UNDO, makeCBFunctor2wRet(this, &PdPrpRmvParser::parseUndo));
}

uint32_t PdPrpRmvParser::parseDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_CHANNEL_TARGET_LIST);
    if (token == nullptr || token->getValue() == nullptr) return kFailed;
    const string text = token->getValue()->toString();
    // A list that cannot be read leaves none, and the parse fails.
    drives.reset(ParserUtil::parseEnclSlotList(text.c_str()),
                 [](ArrayList<EnclSlotId*>* list) { deleteListAndMembers(list); });
    token->setUsed(1);
    return 0;
}

uint32_t PdPrpRmvParser::parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_PHYSDRV);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t PdPrpRmvParser::parseUndo(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_UNDO);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    undo = 1;
    return 0;
}

ArrayList<ParsedObject*>* PdPrpRmvParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    // The handler reports success even for an unreadable list, so this test is what fails the
    // command. It also catches a command that named no drives at all.
    if (processTokens(tokens) == kFailed || !drives) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<PdPrpRmvParsedObject>(TOKEN_PDPRPRMV, drives, undo, adapter);
    });
}
