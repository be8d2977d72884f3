/*
 * Parses the reconstruction command of a virtual drive. Separate handlers collect the operation,
 * the RAID level, the add or remove word, the list of physical drives and the force flag in fields
 * of the parser. Since these can arrive through different handlers, parse checks that they fit
 * together only after the whole line has been processed. Operation, level and drive action may
 * each be given once, and the fields are not reset here, so a parser object serves one command
 * line.
 */
#include "parsers/VirtualDrive/LdReconstructParser.h"

#include <memory>

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

// Combines the bounds check with the check of the token code, so a handler treats a missing token
// and a wrong one alike.
Token* tokenWith(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    Token* token = tokenAt(tokens, index);
    return token != nullptr && token->getCode() == code ? token : nullptr;
}

}  // namespace

LdReconstructParser::LdReconstructParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDRECON, "LDRecon"},
                        {TOKEN_START, "Start"},
                        {TOKEN_SHOWPROG, "ShowProg"},
                        {TOKEN_PROGDSPLY, "ProgDsply"},
                        {TOKEN_SUSPEND, "Suspend"},
                        {TOKEN_RESUME, "RESUME"},
                        {TOKEN_ADD, "Add"},
                        {TOKEN_RMV, "Rmv"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_RAID, "R"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addHandler(TOKEN_RAID, makeCBFunctor2wRet(this, &LdReconstructParser::handleRaidLevel));
    for (uint16_t word : {TOKEN_START, TOKEN_SHOWPROG, TOKEN_PROGDSPLY})
        addHandler(word, makeCBFunctor2wRet(this, &LdReconstructParser::handleOperation));
    for (uint16_t word : {TOKEN_ADD, TOKEN_RMV})
        addHandler(word, makeCBFunctor2wRet(this, &LdReconstructParser::handleDriveAction));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &LdReconstructParser::handlePhysDrv));
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &LdReconstructParser::handleDriveList));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &LdReconstructParser::handleForce));
    // -Suspend and -Resume have no handler: the reconstruction cannot be
    // paused from here, and the default handler says the word was unexpected.
}

uint32_t LdReconstructParser::handleRaidLevel(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenWith(tokens, index, TOKEN_RAID);
    if (word == nullptr) return kFailed;
    word->setUsed(1);
    // kNoLevel marks a level not given yet, so a second -R on the line fails here.
    if (raidLevel != kNoLevel) return kFailed;
    Token* number = tokenWith(tokens, static_cast<unsigned char>(index + 1), TOKEN_NUMBER);
    auto* value = number != nullptr ? dynamic_cast<TokenValueInt*>(number->getValue()) : nullptr;
    if (value == nullptr) return kFailed;
    number->setUsed(1);
    raidLevel = static_cast<uint8_t>(value->getValue());
    return 0;
}

// Tracked apart from the add or remove word, so a line can carry one of each: -Start fills this
// field and -Add fills driveAction, while -Start with -ShowProg fails on the second word.
uint32_t LdReconstructParser::handleOperation(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || operation != kNone) return kFailed;
    const uint16_t code = word->getCode();
    if (code != TOKEN_START && code != TOKEN_SHOWPROG && code != TOKEN_PROGDSPLY) return kFailed;
    word->setUsed(1);
    operation = code;
    return 0;
}

uint32_t LdReconstructParser::handleDriveAction(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || driveAction != kNone) return kFailed;
    const uint16_t code = word->getCode();
    if (code != TOKEN_ADD && code != TOKEN_RMV) return kFailed;
    word->setUsed(1);
    driveAction = code;
    return 0;
}

// Only marks the word. The drives themselves are a token of their own, which handleDriveList
// receives.
uint32_t LdReconstructParser::handlePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenWith(tokens, index, TOKEN_PHYSDRV);
    if (word == nullptr) return kFailed;
    word->setUsed(1);
    return 0;
}

// A list that does not parse leaves none, and the parse then fails.
uint32_t LdReconstructParser::handleDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_CHANNEL_TARGET_LIST);
    if (token == nullptr || token->getValue() == nullptr) return kFailed;
    token->setUsed(1);
    // Held in a local so that the characters stay valid while parseEnclSlotList reads them.
    const string text = token->getValue()->toString();
    std::unique_ptr<ArrayList<EnclSlotId*>> parsed(ParserUtil::parseEnclSlotList(text.c_str()));
    // Clearing first means that a second list replaces the earlier one instead of adding to it.
    // Success is returned even if the text did not parse; driveListGiven carries that result to
    // parse.
    driveList.clear();
    driveListGiven = parsed != nullptr;
    for (uint8_t i = 0; parsed != nullptr && i < parsed->getCount(); ++i) {
        // The pointer is owned here and released at the end of each round. driveList keeps a copy
        // of the value, so it outlives both the item and the parsed list.
        std::unique_ptr<EnclSlotId> item(parsed->get(i));
        if (item != nullptr) driveList.push_back(*item);
    }
    return 0;
}

uint32_t LdReconstructParser::handleForce(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenWith(tokens, index, TOKEN_FORCE);
    if (word == nullptr) return kFailed;
    word->setUsed(1);
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdReconstructParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // The list is demanded only when -Add or -Rmv was given. With either word, a missing list, one
    // that did not parse and an empty one all end here.
    if (driveAction != kNone && (!driveListGiven || driveList.empty())) return nullptr;
    // A record takes a single drive number, the first of the selection: 3 for a selection of 3 and
    // 5. An empty selection is no failure here and is passed on as kAllLds.
    const uint8_t ld = ldNumbers.getCount() != 0 ? ldNumbers.get(0) : LdParsedObject::kAllLds;
    // Captures by reference, including the local ld, so the lambda must not be kept and called
    // after parse has returned.
    return buildRecords([&](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdReconstructParsedObject>(getCommandId(), driveList, operation, driveAction, ld,
                                                raidLevel, force, adapter);
    });
}
