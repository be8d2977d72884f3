/*
 * Parses commands that control a background operation on virtual drives. A table says which action
 * words belong to which command, and one shared handler checks each action word against it, while
 * two more handlers raise flags. parse needs an action and a drive selection before it builds
 * records from the collected fields. The fields are not reset here, so a parser object serves one
 * command line.
 */
#include "parsers/VirtualDrive/LdOperationParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

// The action words each command takes.
struct Actions {
    // Rows with fewer than eight words are filled with zeros by the initializer. The TOKEN_LDBI
    // row uses all eight places, so another word there needs a larger array.
    uint16_t command;
    uint16_t words[8];
};
constexpr Actions kActions[] = {
    {TOKEN_LDCC, {TOKEN_START, TOKEN_STOP, TOKEN_SHOWPROG, TOKEN_PROGDSPLY, TOKEN_SUSPEND, TOKEN_RESUME}},
    {TOKEN_LDINIT, {TOKEN_START, TOKEN_STOP, TOKEN_SHOWPROG, TOKEN_PROGDSPLY}},
    {TOKEN_LDBI,
     {TOKEN_STOP, TOKEN_ENABLE, TOKEN_DISABLE, TOKEN_SHOWPROG, TOKEN_PROGDSPLY, TOKEN_GETSETTING,
      TOKEN_SUSPEND, TOKEN_RESUME}},
};
// Every word used in kActions must also be listed here, because the constructor registers
// handleAction from this list. A word found only in the table would not reach that handler.
constexpr uint16_t kAllActionWords[] = {TOKEN_START,   TOKEN_STOP,     TOKEN_ENABLE,
                                        TOKEN_DISABLE, TOKEN_SHOWPROG, TOKEN_PROGDSPLY,
                                        TOKEN_SUSPEND, TOKEN_RESUME,   TOKEN_GETSETTING};

// A command without a row takes no word at all. TOKEN_SUSPEND is accepted for TOKEN_LDCC but not
// for TOKEN_LDINIT, whose row holds just four words.
bool takes(uint16_t command, uint16_t word) {
    for (const Actions& a : kActions) {
        if (a.command != command) continue;
        // Zero is filler in the shorter rows and must not count as a match.
        for (uint16_t w : a.words)
            if (w != 0 && w == word) return true;
    }
    return false;
}

Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

}  // namespace

LdOperationParser::LdOperationParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDINIT, "LDInit"},
                        {TOKEN_LDCC, "LDCC"},
                        {TOKEN_START, "Start"},
                        {TOKEN_STOP, "Abort"},
                        {TOKEN_SUSPEND, "Suspend"},
                        {TOKEN_RESUME, "Resume"},
                        {TOKEN_SHOWPROG, "ShowProg"},
                        {TOKEN_PROGDSPLY, "ProgDsply"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    for (uint16_t word : kAllActionWords)
        addHandler(word, makeCBFunctor2wRet(this, &LdOperationParser::handleAction));
    addHandler(TOKEN_FULL, makeCBFunctor2wRet(this, &LdOperationParser::handleFull));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &LdOperationParser::handleForce));
}

// One action word, and only one the command takes.
uint32_t LdOperationParser::handleAction(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    // The operation field is also the guard against a second action word: once it is nonzero, even
    // a repeat of the same word fails. This relies on the token codes in the table being nonzero.
    if (word == nullptr || operation != 0 || !takes(getCommandId(), word->getCode())) return kFailed;
    word->setUsed(1);
    operation = word->getCode();
    return 0;
}

// The flag is raised without looking at the operation, so the handler does not depend on the
// action word having been processed first.
uint32_t LdOperationParser::handleFull(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_FULL) return kFailed;
    word->setUsed(1);
    full = 1;
    return 0;
}

uint32_t LdOperationParser::handleForce(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_FORCE) return kFailed;
    word->setUsed(1);
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* LdOperationParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    if (operation == 0 || ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdOperationParsedObject>(getCommandId(), &ldNumbers, operation, full, force, adapter);
    });
}

ParsedObject* LdOperationParsedObject::clone() {
    return vxNew<LdOperationParsedObject>(commandId, &ldNumbers, operation, full, force, adapterNumber);
}
