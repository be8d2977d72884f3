/*
 * Reads the array and row for a replacement drive on top of the drive information parser, which
 * supplies the drive list and the token walk. One handler serves both words and stores the number
 * that follows in arrayNumber or rowNumber; once the walk is done, parse() puts both into each
 * record. Records and their clones pass on the same shared drive list rather than copying its
 * entries.
 */
#include "parsers/PhysicalDrive/PdReplaceMissingParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

ParsedObject* PdReplaceMissingParsedObject::clone() {
    return vxNew<PdReplaceMissingParsedObject>(commandId, getSharedDrives(), array, row, adapterNumber);
}

PdReplaceMissingParser::PdReplaceMissingParser(uint16_t commandId) : PdInfoParser(commandId) {
    // The template only documents the command's words: these follow the
    // drive information command's.
    const SyntaxWord more[] = {
        {TOKEN_PDREPLACEMISSING, "PDRplaceMissing"}, {TOKEN_ARRAY, "Array"}, {TOKEN_ROWNUM, "Row"}};
    for (const SyntaxWord& w : more) {
        Token* token = vxNew<Token>(w.code, vxNew<TokenValueStr>(string(w.word)));
        // The token is deleted here only when the template did not take it; after a successful add
        // it must stay alive.
        if (token != nullptr && (syntaxTemplate == nullptr || !syntaxTemplate->add(token))) delete token;
    }
    addHandler(TOKEN_ARRAY, makeCBFunctor2wRet(this, &PdReplaceMissingParser::parseArrayRow));
    addHandler(TOKEN_ROWNUM, makeCBFunctor2wRet(this, &PdReplaceMissingParser::parseArrayRow));
}

// The limit applies to the whole number, so that 300 is refused rather
// than read as its low byte.
uint32_t PdReplaceMissingParser::parseArrayRow(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    const uint16_t code = word->getCode();
    if (code != TOKEN_ARRAY && code != TOKEN_ROWNUM) return kFailed;
    word->setUsed(1);
    // Computed wider than a byte, so index 255 gives 256 and fails the count check instead of
    // wrapping round to token 0.
    const unsigned next = index + 1u;
    if (next >= tokens->getCount() || tokens->get(static_cast<uint8_t>(next)) == nullptr) return kFailed;
    Token* number = tokens->get(static_cast<uint8_t>(next));
    auto* value =
        number->getCode() == TOKEN_NUMBER ? dynamic_cast<TokenValueInt*>(number->getValue()) : nullptr;
    if (value == nullptr) return kFailed;
    number->setUsed(1);
    // Array 127 and row 31 are the highest accepted; both limits fit in a byte, so the cast below
    // loses nothing.
    const uint32_t limit = code == TOKEN_ARRAY ? kArrayLimit : kRowLimit;
    if (value->getValue() >= limit) return kFailed;
    (code == TOKEN_ARRAY ? arrayNumber : rowNumber) = static_cast<uint8_t>(value->getValue());
    return 0;
}

ArrayList<ParsedObject*>* PdReplaceMissingParser::parse(ArrayList<Token*>* tokens) {
    return parseShared(tokens, [this](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        // Only the first drive is used, and there must be one.
        if (drives->get() == nullptr || drives->get()->getCount() == 0) return nullptr;
        return vxNew<PdReplaceMissingParsedObject>(TOKEN_PDREPLACEMISSING, drives, arrayNumber, rowNumber,
                                                   adapter);
    });
}
