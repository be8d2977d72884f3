/*
 * Parses the mirror commands of virtual drives into records. The handlers for the source number
 * and the force word store what they find in fields of the parser, and parse copies those fields
 * into the records after the whole line has been processed. Nothing here resets the fields, so a
 * parser object serves one command line.
 */
#include "parsers/VirtualDrive/LdMirrorParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

}  // namespace

LdMirrorParser::LdMirrorParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDBREAKMIRROR, "LDBreakMirror"},
                        {TOKEN_LDVIEWMIRROR, "LDViewMirror"},
                        {TOKEN_LDJOINMIRROR, "LDJoinMirror"},
                        {TOKEN_DATASRC, "DataSrc"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &LdMirrorParser::parseForce));
    addHandler(TOKEN_DATASRC, makeCBFunctor2wRet(this, &LdMirrorParser::parseDataSrc));
}

uint32_t LdMirrorParser::parseDataSrc(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_DATASRC) return kFailed;
    word->setUsed(1);
    // kNoDataSrc doubles as the mark for "not given yet". A second -DataSrc fails because the
    // first has replaced it, so -DataSrc 0 followed by -DataSrc 1 is refused.
    if (dataSrc != kNoDataSrc) return kFailed;
    Token* number = tokenAt(tokens, static_cast<unsigned char>(index + 1));
    if (number == nullptr || number->getCode() != TOKEN_NUMBER) return kFailed;
    number->setUsed(1);
    // The cast gives null when the token's value is not an integer, and the test below then
    // refuses it together with numbers above 255.
    auto* value = dynamic_cast<TokenValueInt*>(number->getValue());
    // A source the record cannot hold in its byte is refused, not cut.
    if (value == nullptr || value->getValue() > UINT8_MAX) return kFailed;
    dataSrc = static_cast<uint8_t>(value->getValue());
    return 0;
}

uint32_t LdMirrorParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_FORCE) return kFailed;
    word->setUsed(1);
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdMirrorParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    if (ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // The force flag and the source are neighbouring bytes in the constructor, so swapping
        // them would still compile. Keep the order the same here and in clone.
        return vxNew<LdMirrorParsedObject>(getCommandId(), &ldNumbers, force, dataSrc, adapter);
    });
}

ParsedObject* LdMirrorParsedObject::clone() {
    return vxNew<LdMirrorParsedObject>(commandId, &ldNumbers, force, dataSrc, adapterNumber);
}
