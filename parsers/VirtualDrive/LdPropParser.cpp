/*
 * Parses the commands that show or change one property of virtual drives. The command id picks the
 * syntax template, while the handlers are the same for both commands. parseProperty looks at the
 * word after the command word and stores it if it is a plain property; -Name and -DsblPI are left
 * to their own handlers, which set the same property field. parse fails if that field still holds
 * kNoProperty after the line has been processed, and otherwise copies the fields into the records.
 */
#include "parsers/VirtualDrive/LdPropParser.h"

#include <algorithm>
#include <iterator>

#include "cli/TokenCodes.h"
#include "core/MessageIds.h"
#include "core/VxAlloc.h"
#include "core/VxMessage.h"

namespace {

// The words only -LDGetProp reads and those only -LDSetProp changes; -Name
// and -DsblPI belong to both and have handlers of their own.
constexpr uint16_t kReadWords[] = {TOKEN_CACHE, TOKEN_ACCESS, TOKEN_DSKCACHE, TOKEN_CONSISTENCY,
                                   TOKEN_PSPOLICY};
// The two lists must not share a code: parseProperty decides whether a word fits the command from
// its presence in kReadWords alone. These words have no handlers of their own in this class, so
// they are picked up only right after the command word.
constexpr uint16_t kChangeWords[] = {TOKEN_WB,           TOKEN_WT,           TOKEN_CIO,
                                     TOKEN_DIO,          TOKEN_RA,           TOKEN_RAA,
                                     TOKEN_RAN,          TOKEN_CACHE_BADBBU, TOKEN_CACHE_BADBBU_NO,
                                     TOKEN_ACCESS_RW,    TOKEN_ACCESS_RO,    TOKEN_ACCESS_BLK,
                                     TOKEN_DSKCACHE_EN,  TOKEN_DSKCACHE_DIS, TOKEN_CONSISTENT,
                                     TOKEN_INCONSISTENT, TOKEN_FORCED_WB,    TOKEN_REMOVE_BLKACCESS};

template <size_t N>
bool isOneOf(const uint16_t (&words)[N], uint16_t code) {
    return std::find(std::begin(words), std::end(words), code) != std::end(words);
}

// The index is wider than a byte here so that 255 + 1 stays 256 and is compared with the count,
// instead of wrapping round to the first token.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(static_cast<uint8_t>(index))
                                                           : nullptr;
}

}  // namespace

LdPropParser::LdPropParser(uint16_t commandId) : LdObjectsParser(commandId) {
    // Any id other than TOKEN_GET_LDPROPERTY gets the template of the changing command.
    if (commandId == TOKEN_GET_LDPROPERTY)
        makeSyntaxTemplate({{TOKEN_GET_LDPROPERTY, "LDGetProp"},
                            {TOKEN_CACHE, "Cache"},
                            {TOKEN_ACCESS, "Access"},
                            {TOKEN_DSKCACHE, "DskCache"},
                            {TOKEN_CONSISTENCY, "CONSISTENCY"},
                            {TOKEN_PSPOLICY, "PSPolicy"},
                            {TOKEN_NAME, "Name"},
                            {TOKEN_DSBLPI, "DsblPI"},
                            {TOKEN_FORCE, "Force"},
                            {TOKEN_LOGICAL_DRIVE, "L"},
                            {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                            {TOKEN_ADAPTER, "a"},
                            {TOKEN_ALL_ADAPTER, "aAll"}});
    else
        makeSyntaxTemplate({{TOKEN_SET_LDPROPERTY, "LDSetProp"},
                            {TOKEN_ACCESS_RW, "RW"},
                            {TOKEN_ACCESS_RO, "RO"},
                            {TOKEN_REMOVE_BLKACCESS, "RemoveBlocked"},
                            {TOKEN_ACCESS_BLK, "Blocked"},
                            {TOKEN_DSKCACHE_EN, "EnDskCache"},
                            {TOKEN_DSKCACHE_DIS, "DisDskCache"},
                            {TOKEN_WB, "WB"},
                            {TOKEN_FORCED_WB, "FORCEDWB"},
                            {TOKEN_WT, "WT"},
                            {TOKEN_RA, "RA"},
                            {TOKEN_RAN, "NORA"},
                            {TOKEN_RAA, "ADRA"},
                            {TOKEN_CACHE_BADBBU, "CACHEDBADBBU"},
                            {TOKEN_CACHE_BADBBU_NO, "NOCACHEDBADBBU"},
                            {TOKEN_CIO, "Cached"},
                            {TOKEN_DIO, "Direct"},
                            {TOKEN_CONSISTENT, "CONSISTENT"},
                            {TOKEN_INCONSISTENT, "INCONSISTENT"},
                            {TOKEN_NAME, "Name"},
                            {TOKEN_DSBLPI, "DsblPI"},
                            {TOKEN_FORCE, "Force"},
                            {TOKEN_LOGICAL_DRIVE, "L"},
                            {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                            {TOKEN_ADAPTER, "a"},
                            {TOKEN_ALL_ADAPTER, "aAll"}});
    // Both command words share one handler, which works out the direction from the token itself
    // and not from the parser's command id.
    for (uint16_t code : {TOKEN_GET_LDPROPERTY, TOKEN_SET_LDPROPERTY})
        addHandler(code, makeCBFunctor2wRet(this, &LdPropParser::parseProperty));
    addHandler(TOKEN_NAME, makeCBFunctor2wRet(this, &LdPropParser::parseName));
    addHandler(TOKEN_DSBLPI, makeCBFunctor2wRet(this, &LdPropParser::parseDsblPi));
    addHandler(TOKEN_IMMEDIATE, makeCBFunctor2wRet(this, &LdPropParser::parseImmediate));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &LdPropParser::parseForce));
}

// A property word of the other command is refused here, with its own
// message; any other word is left for its handler.
uint32_t LdPropParser::parseProperty(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr ||
        (word->getCode() != TOKEN_GET_LDPROPERTY && word->getCode() != TOKEN_SET_LDPROPERTY))
        return kFailed;
    word->setUsed(1);
    Token* next = tokenAt(tokens, index + 1u);
    if (next == nullptr) return kFailed;
    const bool getting = word->getCode() == TOKEN_GET_LDPROPERTY;
    const bool readWord = isOneOf(kReadWords, next->getCode());
    const bool changeWord = isOneOf(kChangeWords, next->getCode());
    // Reached for -Name and -DsblPI, among others. The word stays unmarked and the property unset,
    // so a line where no later handler sets it is refused in parse.
    if (!readWord && !changeWord) return 0;
    // At this point the word is in exactly one list, so one comparison covers both directions.
    // -LDGetProp with WB gives false against true and is refused, -LDSetProp with Cache gives true
    // against false and is refused, and -LDSetProp with WB gives false against false and passes.
    if (readWord != getting) {
        printMessage(msg::kInvalidOptionWord);
        return kFailed;
    }
    next->setUsed(1);
    property = next->getCode();
    return 0;
}

// Serves both commands. Text after the word is optional: without it the property is still set and
// the name stays empty, which is the form that reads the name. Some token must follow in either
// case.
uint32_t LdPropParser::parseName(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_NAME) return kFailed;
    word->setUsed(1);
    property = TOKEN_NAME;
    Token* next = tokenAt(tokens, index + 1u);
    if (next == nullptr) return kFailed;
    if (next->getCode() != TOKEN_ALPHANUM_CONSTANT) return 0;
    if (next->getValue() == nullptr) return kFailed;
    next->setUsed(1);
    // The string returned by toString is a temporary that lasts until the end of this statement.
    // The assignment copies the characters, so the name does not depend on the token afterwards.
    name = next->getValue()->toString().c_str();
    return 0;
}

// A number after the word is taken and has no meaning.
uint32_t LdPropParser::parseDsblPi(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_DSBLPI) return kFailed;
    word->setUsed(1);
    property = TOKEN_DSBLPI;
    Token* next = tokenAt(tokens, index + 1u);
    if (next == nullptr) return kFailed;
    if (next->getCode() == TOKEN_NUMBER) next->setUsed(1);
    return 0;
}

uint32_t LdPropParser::parseImmediate(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_IMMEDIATE) return kFailed;
    word->setUsed(1);
    immediate = 1;
    return 0;
}

// Accepts the word without storing anything, so the records are the same with or without it.
uint32_t LdPropParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_FORCE) return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* LdPropParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // kNoProperty is the initial value of the field and means that neither parseProperty nor the
    // handlers of -Name and -DsblPI recorded a property.
    if (ldNumbers.getCount() == 0 || property == kNoProperty) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdPropParsedObject>(getCommandId(), &ldNumbers, property, immediate, name, adapter);
    });
}

ParsedObject* LdPropParsedObject::clone() {
    return vxNew<LdPropParsedObject>(commandId, &ldNumbers, property, immediate, name, adapterNumber);
}
