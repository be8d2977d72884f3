/*
 * Parses the commands that get or set the connector mode. The handlers gather a mode code and a
 * list of connector numbers in the parser, and parse passes both to the records it builds. Each
 * record keeps its own copy of the list and notes whether any element failed to be added;
 * wholeRecord turns such a record into null, both when parsing and when cloning.
 */
#include "parsers/AdapterSettings/MuxModeParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Covers a null list and an index past the end, and may also return a null element, so callers
// need just one null test.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(index);
}

// A record whose copy of the connector list came out whole, else null: a
// record that lost connectors would act on fewer than were named.
MuxModeParsedObject* wholeRecord(MuxModeParsedObject* record) {
    // Takes over the record: an incomplete one is deleted here and must not be used by the caller
    // afterwards. A null from a failed allocation passes straight through.
    if (record != nullptr && !record->isComplete()) {
        delete record;
        return nullptr;
    }
    return record;
}

}  // namespace

MuxModeParser::MuxModeParser(uint16_t commandId) : Parser(commandId), connectors(4) {
    // The mode words appear in the set grammar alone. Any id other than TOKEN_MUXSETMODE gets the
    // get grammar, under which mode keeps its initial 0.
    if (commandId == TOKEN_MUXSETMODE)
        makeSyntaxTemplate({{TOKEN_MUXSETMODE, "MuxSetMode"},
                            {TOKEN_MUXINTERNAL, "Internal"},
                            {TOKEN_MUXEXTERNAL, "External"},
                            {TOKEN_MUXAUTO, "Auto"},
                            {TOKEN_MUXNUM, "Mux"},
                            {TOKEN_MUX_ALL, "MuxAll"},
                            {TOKEN_ALL_ADAPTER, "aAll"},
                            {TOKEN_ADAPTER, "a"}});
    else
        makeSyntaxTemplate({{TOKEN_MUXGETMODE, "MuxGetMode"},
                            {TOKEN_MUXNUM, "Mux"},
                            {TOKEN_MUX_ALL, "MuxAll"},
                            {TOKEN_ALL_ADAPTER, "aAll"},
                            {TOKEN_ADAPTER, "a"}});
    // Both command words are registered whichever template was chosen; the template decides which
    // of them the command line may contain.
    addCommandWord(TOKEN_MUXGETMODE);
    addCommandWord(TOKEN_MUXSETMODE);
    addHandler(TOKEN_MUXNUM, makeCBFunctor2wRet(this, &MuxModeParser::handleConnector));
    addHandler(TOKEN_MUX_ALL, makeCBFunctor2wRet(this, &MuxModeParser::handleConnectorAll));
    for (uint16_t code : {TOKEN_MUXINTERNAL, TOKEN_MUXEXTERNAL, TOKEN_MUXAUTO})
        addHandler(code, makeCBFunctor2wRet(this, &MuxModeParser::handleMode));
}

MuxModeParser::~MuxModeParser() = default;

uint32_t MuxModeParser::handleMode(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const uint16_t code = word->getCode();
    if (code != TOKEN_MUXINTERNAL && code != TOKEN_MUXEXTERNAL && code != TOKEN_MUXAUTO) return kFailed;
    // The token code itself is stored as the mode, so users of getMode compare against the
    // TOKEN_MUX codes.
    mode = code;
    word->setUsed(1);
    return 0;
}

uint32_t MuxModeParser::handleConnectorAll(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_MUX_ALL) return kFailed;
    // All connectors are held as the single entry 255, not as a list of every number, so a count
    // of 1 can still mean all of them.
    if (!connectors.add(kAllConnectors)) return kFailed;
    word->setUsed(1);
    return 0;
}

// The numbers after -Connector, up to the first word that is none. A
// connector number is kept whole or refused: cut to its low byte it would
// name another connector, and 255 would stand for all of them.
uint32_t MuxModeParser::handleConnector(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_MUXNUM) return kFailed;
    word->setUsed(1);
    // The counter is wider than the byte index, so it can go past 255 and end the loop. For
    // -Connector 0 1 followed by the adapter option, it adds 0 and 1 and stops at the option.
    for (unsigned next = index + 1u; next < tokens->getCount(); ++next) {
        Token* number = tokens->get(static_cast<uint8_t>(next));
        // A word that isn't a number ends the list without an error, and stays unmarked for its
        // own handler.
        if (number == nullptr || number->getCode() != TOKEN_NUMBER) break;
        auto* value = dynamic_cast<TokenValueInt*>(number->getValue());
        if (value == nullptr || value->getValue() >= kAllConnectors) return kFailed;
        // Added before the token is marked used: when the list can't grow, the whole command fails
        // rather than going on with fewer connectors.
        if (!connectors.add(static_cast<uint8_t>(value->getValue()))) return kFailed;
        number->setUsed(1);
    }
    return 0;
}

ArrayList<ParsedObject*>* MuxModeParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // Every record copies from the parser's list, so the records don't depend on the parser
        // once they are built.
        return wholeRecord(vxNew<MuxModeParsedObject>(getCommandId(), mode, &connectors, adapter));
    });
}

MuxModeParsedObject::MuxModeParsedObject(uint16_t commandId, uint16_t mode, List<unsigned char>* connectors,
                                         uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      mode(mode),
      connectors(connectors != nullptr ? connectors->getCount() : 0) {
    if (connectors == nullptr) return;
    // The parameter hides the member of the same name, hence this->. With add on the left of &&,
    // the remaining entries are still tried after a failure, while complete stays false once it
    // has become so.
    for (uint8_t i = 0; i < connectors->getCount(); ++i)
        complete = this->connectors.add(connectors->get(i)) && complete;
}

MuxModeParsedObject::~MuxModeParsedObject() = default;

uint8_t MuxModeParsedObject::getConnector(uint8_t index) const {
    return index < connectors.getCount() ? connectors.get(index) : MuxModeParser::kAllConnectors;
}

// The copy goes through the same constructor and completeness check as the first record, so a
// caller must expect null when memory runs out.
ParsedObject* MuxModeParsedObject::clone() {
    return wholeRecord(vxNew<MuxModeParsedObject>(commandId, mode, &connectors, adapterNumber));
}
