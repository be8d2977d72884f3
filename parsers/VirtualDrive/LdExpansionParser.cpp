/*
 * Turns the tokens of one expansion command line into records. parse checks the syntax, then
 * processTokens dispatches the command word to parseExpansionOptions, which reads the words after
 * it by position. The results wait in the parser's fields until buildRecords asks the lambda for a
 * record.
 */
#include "parsers/VirtualDrive/LdExpansionParser.h"

#include <cstdint>

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

// A missing list or an index past its end gives null, so the handler can look ahead without
// counting tokens first.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

constexpr uint32_t kMaxPercentField = UINT8_MAX;  // the record holds the percentage in a byte

}  // namespace

LdExpansionParser::LdExpansionParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDEXPANSION, "LDExpansion"},
                        {TOKEN_PERCENTAGE, "P"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_LDEXPANSION, makeCBFunctor2wRet(this, &LdExpansionParser::parseExpansionOptions));
}

// Works by offset from the command word: with -LdExpansion at 0, -p is at 1, the number at 2 and
// -dontExpandArray at 3. The bound on the number is the width of the field, not a percentage
// range: 255 is stored, 256 is refused.
uint32_t LdExpansionParser::parseExpansionOptions(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_LDEXPANSION) return kFailed;
    word->setUsed(1);
    Token* p = tokenAt(tokens, static_cast<unsigned char>(index + 1));
    if (p == nullptr || p->getCode() != TOKEN_PERCENTAGE) return kFailed;
    p->setUsed(1);
    Token* number = tokenAt(tokens, static_cast<unsigned char>(index + 2));
    auto* value = number != nullptr && number->getCode() == TOKEN_NUMBER
                      ? dynamic_cast<TokenValueInt*>(number->getValue())
                      : nullptr;
    // A percentage the record cannot hold is refused, not cut to a byte.
    if (value == nullptr || value->getValue() > kMaxPercentField) return kFailed;
    expansionPercent = static_cast<uint8_t>(value->getValue());
    number->setUsed(1);
    Token* next = tokenAt(tokens, static_cast<unsigned char>(index + 3));
    // The number cannot end the line. A following token other than -dontExpandArray is left
    // unmarked and is not an error here.
    if (next == nullptr) return kFailed;
    if (next->getCode() == TOKEN_DONTEXPANDARRAY) {
        dontExpandArray = 1;
        next->setUsed(1);
    }
    return 0;
}

ArrayList<ParsedObject*>* LdExpansionParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    if (ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdExpansionParsedObject>(getCommandId(), &ldNumbers, expansionPercent, dontExpandArray,
                                              adapter);
    });
}

ParsedObject* LdExpansionParsedObject::clone() {
    return vxNew<LdExpansionParsedObject>(commandId, &ldNumbers, expansionPercent, dontExpandArray,
                                          adapterNumber);
}
