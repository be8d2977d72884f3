/*
 * Turns the version and help command lines into records. The constructor binds one handler to the
 * four command codes; parse checks the grammar, runs the handlers through processTokens, then
 * splits on commandId. The help branch builds a single record from helpTopic, while the version
 * branch builds its records from adapterNumbers, so a handler failure matters only to help.
 */
#include "parsers/AdapterInfo/AppVersionParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

AppVersionParser::AppVersionParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{kVersion, "v"}});
    // Relies on the four codes being consecutive, 1 to 4; handleCommandWord tests the same range.
    for (uint16_t code = kVersion; code <= kQuestionMark; ++code) {
        addHandler(code, makeCBFunctor2wRet(this, &AppVersionParser::handleCommandWord));
    }
}

AppVersionParser::~AppVersionParser() = default;

uint32_t AppVersionParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return kFailed;
    Token* word = tokens->get(index);
    if (word == nullptr || word->getCode() < kVersion || word->getCode() > kQuestionMark) return kFailed;
    word->setUsed(1);

    // The sum is unsigned int, so index 255 is compared as 256 and does not wrap to token 0.
    if (index + 1u >= tokens->getCount()) return kFailed;
    Token* next = tokens->get(static_cast<unsigned char>(index + 1u));
    if (next == nullptr) return kFailed;
    if (next->getCode() == TOKEN_ADAPTER) return 0;  // the adapter handler takes it
    if (next->getCode() != TOKEN_ALPHANUM_CONSTANT) return kFailed;
    TokenValueStr* text = dynamic_cast<TokenValueStr*>(next->getValue());
    if (text == nullptr) return kFailed;
    helpTopic = *text->getValue();
    next->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* AppVersionParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    const uint32_t result = processTokens(tokens);

    // A -v with nothing after it makes the handler return kFailed; that result is ignored here and
    // adapter 0 is used.
    if (commandId != kVersion) {
        // The adapter list of a help command does not reach the record.
        if (result == kFailed) helpTopic = "default";
        ArrayList<ParsedObject*>* records = vxNew<ArrayList<ParsedObject*>>(4);
        if (records == nullptr) return nullptr;
        ParsedObject* record = vxNew<AppVersionParsedObject>(commandId, helpTopic, 0);
        if (record == nullptr || !records->add(record)) {
            // A record that add refused is still owned here, so it is freed separately from the
            // list; deleting a null record does nothing.
            delete record;
            delete records;
            return nullptr;
        }
        return records;
    }

    // -v: one record per adapter of the list, in list order; adapter 0 when
    // none was given.
    if (adapterNumbers.getCount() == 0 && !adapterNumbers.add(0)) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AppVersionParsedObject>(commandId, string(""), adapter);
    });
}
