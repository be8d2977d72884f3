/*
 * Parses the secure erase command, whose targets are either physical drives or virtual drives,
 * into one kind of record. During the token walk the handlers store the action, erase type,
 * patterns, delete flag and drive list in the parser; parse() then checks that a target was named
 * and builds a record for each adapter. The parser and each record own separate drive lists, so
 * either side can be destroyed first. Copying can run out of memory, so a new record has to be
 * asked whether it is complete before it is handed on.
 */
#include "parsers/PhysicalDrive/SecureEraseParser.h"

#include <string>

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "core/VxPrint.h"

namespace {

constexpr size_t kPatternLength = 8;

// Takes a 32-bit index so that callers can pass index + 1u: after token 255 that is 256, which
// fails the count check before the cast to a byte.
Token* tokenAt(ArrayList<Token*>* tokens, uint32_t index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(static_cast<uint8_t>(index));
}

// Lets a handler reject a missing token and one of the wrong kind with a single null test.
Token* tokenWith(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    Token* token = tokenAt(tokens, index);
    return token != nullptr && token->getCode() == code ? token : nullptr;
}

// A copy of every entry; null for null, or when memory runs out.
ArrayList<EnclSlotId*>* copyOf(const ArrayList<EnclSlotId*>* from) {
    if (from == nullptr) return nullptr;
    auto* copy = vxNew<ArrayList<EnclSlotId*>>(4);
    if (copy == nullptr) return nullptr;
    for (uint8_t i = 0; i < from->getCount(); ++i) {
        EnclSlotId* entry = vxNew<EnclSlotId>(from->get(i)->getEnclId(), from->get(i)->getSlot());
        // An entry that was not added belongs to nobody yet, so it is deleted on its own; the list
        // and the entries already in it go together. Deleting a null entry does nothing.
        if (entry == nullptr || !copy->add(entry)) {
            delete entry;
            deleteListAndMembers(copy);
            return nullptr;
        }
    }
    return copy;
}

}  // namespace

// A null drives member has two meanings: no list was given, or the copy failed. The last
// initialiser tells them apart by comparing the parameter with the member, so copied is false only
// when a list was given and could not be copied. It must be initialised after the drives member,
// as the declaration order in the class ensures.
SecureErasePo::SecureErasePo(uint16_t commandId, List<unsigned char>* lds, uint16_t action,
                             ArrayList<EnclSlotId*>* drives, uint16_t eraseType, uint8_t pattern1,
                             uint8_t pattern2, uint8_t deleteVd, uint8_t adapterNumber)
    : LdParsedObject(commandId, lds, adapterNumber),
      deleteVd(deleteVd),
      eraseType(eraseType),
      pattern1(pattern1),
      pattern2(pattern2),
      drives(copyOf(drives)),
      action(action),
      copied(drives == nullptr || this->drives != nullptr) {}

SecureErasePo::~SecureErasePo() {
    if (drives != nullptr) deleteListAndMembers(drives);
}

// The constructor copies the drive list again, so the clone and this record each free their own
// entries.
ParsedObject* SecureErasePo::clone() {
    auto* copy = vxNew<SecureErasePo>(commandId, &ldNumbers, action, drives, eraseType, pattern1, pattern2,
                                      deleteVd, adapterNumber);
    if (copy != nullptr && !copy->complete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

SecureEraseParser::SecureEraseParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_SECUREERASE, "SecureErase"},
                        {TOKEN_START, "Start"},
                        {TOKEN_STOP, "Stop"},
                        {TOKEN_SHOWPROG, "ShowProg"},
                        {TOKEN_PROGDSPLY, "ProgDsply"},
                        {TOKEN_SIMPLE, "Simple"},
                        {TOKEN_NORMAL, "Normal"},
                        {TOKEN_THOROUGH, "Thorough"},
                        {TOKEN_ERASEPATTERN, "ErasePattern"},
                        {TOKEN_DELETEVD, "DeleteVd"},
                        {TOKEN_PHYSDRV, "PhysDrv"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    addHandler(TOKEN_SECUREERASE, makeCBFunctor2wRet(this, &SecureEraseParser::parseCommandWord));
    // The four action words share a handler, which lets it refuse a second action whichever word
    // comes first.
    for (uint16_t word : {TOKEN_START, TOKEN_STOP, TOKEN_SHOWPROG, TOKEN_PROGDSPLY})
        addHandler(word, makeCBFunctor2wRet(this, &SecureEraseParser::parseAction));
    addHandler(TOKEN_DELETEVD, makeCBFunctor2wRet(this, &SecureEraseParser::parseDeleteVd));
    addHandler(TOKEN_ERASEPATTERN, makeCBFunctor2wRet(this, &SecureEraseParser::parseErasePattern));
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &SecureEraseParser::parseDriveList));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &SecureEraseParser::parsePhysDrv));
}

SecureEraseParser::~SecureEraseParser() {
    if (drives != nullptr) deleteListAndMembers(drives);
}

uint32_t SecureEraseParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_SECUREERASE);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t SecureEraseParser::parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_PHYSDRV);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t SecureEraseParser::parseDeleteVd(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_DELETEVD);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    deleteVd = 1;
    return 0;
}

// Reads the text of the list token itself; the PhysDrv word before it has its own handler, which
// only marks that word as used.
uint32_t SecureEraseParser::parseDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_CHANNEL_TARGET_LIST);
    if (token == nullptr || token->getValue() == nullptr) return kFailed;
    token->setUsed(1);
    const string text = token->getValue()->toString();
    // A later list replaces an earlier one, and the old entries are freed first because the parser
    // owns them.
    if (drives != nullptr) deleteListAndMembers(drives);
    // A list that cannot be read leaves none: with no virtual drives named
    // either, the parse fails.
    drives = ParserUtil::parseEnclSlotList(text.c_str());
    return 0;
}

uint32_t SecureEraseParser::parseAction(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const uint16_t code = word->getCode();
    if (code != TOKEN_START && code != TOKEN_STOP && code != TOKEN_SHOWPROG && code != TOKEN_PROGDSPLY)
        return kFailed;
    word->setUsed(1);
    // Every action needs a token after it, but only Start uses that token up; for Stop and the
    // progress words it is left to its own handler.
    Token* next = tokenAt(tokens, index + 1u);
    if (next == nullptr) return kFailed;
    // Refuses a second action, so Start Simple followed by Stop fails instead of the later word
    // winning.
    if (action != 0) return kFailed;
    if (code == TOKEN_START) {
        const uint16_t type = next->getCode();
        // Start has no default type: one of the three type words must come directly after it.
        if (type != TOKEN_SIMPLE && type != TOKEN_NORMAL && type != TOKEN_THOROUGH) return kFailed;
        eraseType = type;
        next->setUsed(1);
    }
    action = code;
    return 0;
}

uint32_t SecureEraseParser::parseErasePattern(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenWith(tokens, index, TOKEN_ERASEPATTERN);
    if (word == nullptr) return kFailed;
    word->setUsed(1);
    Token* pattern = tokenAt(tokens, index + 1u);
    if (pattern == nullptr) return kFailed;
    // Any other kind of token is left unused for its own handler, and the option then stores no
    // pattern.
    if (pattern->getCode() != TOKEN_ALPHANUM_CONSTANT) return 0;
    pattern->setUsed(1);
    std::string text;
    if (pattern->getValue() != nullptr) text = pattern->getValue()->toString().c_str();
    // A token without a value leaves the text empty and is refused here as well. Exactly eight
    // digits also means that the shifts below fill one byte and push nothing out.
    if (text.size() != kPatternLength) {
        OsVxPrint::getInstance()->printStraight("Invalid pattern\n");
        return kFailed;
    }
    uint8_t value = 0;
    for (char c : text) {
        if (c != '0' && c != '1') {
            OsVxPrint::getInstance()->printStraight(string(("Invalid pattern " + text + "\n").c_str()));
            return kFailed;
        }
        // Each digit shifts the earlier ones up a place: for 00000101 the value stays 0 through
        // five digits, then becomes 1, 2 and 5.
        value = static_cast<uint8_t>(value << 1 | (c == '1' ? 1 : 0));
    }
    // With 00000101 and then 00001111 on the line, pattern1 becomes 5 and pattern2 becomes 15.
    if (pattern1 == 0) pattern1 = value;
    else pattern2 = value;
    return 0;
}

ArrayList<ParsedObject*>* SecureEraseParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    // Can only be checked after the walk, since either kind of target may be named anywhere on the
    // line.
    if (drives == nullptr && ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<SecureErasePo>(getCommandId(), &ldNumbers, action, drives, eraseType, pattern1,
                                            pattern2, deleteVd, adapter);
        // A record whose drive copy failed would look as if no physical drives had been named, so
        // it is dropped.
        if (record != nullptr && !record->complete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
