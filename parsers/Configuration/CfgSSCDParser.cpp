/*
 * Parses the SSD cache commands and implements the record they produce. Token handlers registered
 * in the parser's constructor fill its members while processTokens() runs, and parse() then copies
 * those members into a record for an adapter. An option that takes a value looks ahead to the
 * tokens after its own word and marks those it consumes as used. Parser and record each own their
 * drive list, so either can be destroyed first. A record whose copying failed reports it through
 * isComplete() and is deleted at once by parse() or clone().
 */
#include "parsers/Configuration/CfgSSCDParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Gives null for a null list, an index past the end or an empty position, so callers need just one
// test, also when they look ahead.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

// Adds a check of the token's kind, which lets a handler refuse a token it was not registered for.
Token* tokenWith(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    Token* token = tokenAt(tokens, index);
    return token != nullptr && token->getCode() == code ? token : nullptr;
}

// A copy of `from` and its entries; null for a null list or when memory
// runs out (`failed` is then set).
ArrayList<EnclSlotId*>* copyDrives(const ArrayList<EnclSlotId*>* from, bool& failed) {
    // A null source is not a failure, so failed stays as it was; the record keeps null to say that
    // no drives were given.
    if (from == nullptr) return nullptr;
    auto* copy = vxNew<ArrayList<EnclSlotId*>>(from->getCount() > 0 ? from->getCount() : 1);
    if (copy == nullptr) {
        failed = true;
        return nullptr;
    }
    for (uint8_t i = 0; i < from->getCount(); ++i) {
        const EnclSlotId* d = from->get(i);
        auto* entry = vxNew<EnclSlotId>(d->getEnclId(), d->getSlot());
        // An entry that add() refused belongs to no list yet, so it is deleted separately from the
        // partial copy.
        if (entry == nullptr || !copy->add(entry)) {
            delete entry;
            deleteListAndMembers(copy);
            failed = true;
            return nullptr;
        }
    }
    return copy;
}

}  // namespace

// Copies the drives first and the virtual-drive numbers after them, and stops at the first
// failure. The outcome goes into complete, because a constructor cannot return it. A null name is
// stored as an empty string, since a string must not be built from a null pointer.
CfgSSCDAddParsedObject::CfgSSCDAddParsedObject(uint16_t commandId, const ArrayList<EnclSlotId*>* drives,
                                               const char* name, uint8_t piEnabled, uint8_t raidLevel,
                                               uint8_t writePolicy, uint8_t cacheOperation,
                                               const ArrayList<unsigned char>* vds, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      cacheOperation(cacheOperation),
      piEnabled(piEnabled),
      name(name != nullptr ? name : ""),
      raidLevel(raidLevel),
      writePolicy(writePolicy),
      vdList(4) {
    bool failed = false;
    driveList = copyDrives(drives, failed);
    for (uint8_t i = 0; vds != nullptr && i < vds->getCount() && !failed; ++i)
        failed = !vdList.add(vds->get(i));
    complete = !failed;
}

CfgSSCDAddParsedObject::~CfgSSCDAddParsedObject() { deleteListAndMembers(driveList); }

// Passes this record's own lists to the constructor, which copies them, so the clone stays valid
// after this record is gone.
ParsedObject* CfgSSCDAddParsedObject::clone() {
    auto* copy = vxNew<CfgSSCDAddParsedObject>(commandId, driveList, name.c_str(), piEnabled, raidLevel,
                                               writePolicy, cacheOperation, &vdList, adapterNumber);
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

CfgSSCDParser::CfgSSCDParser(uint16_t commandId) : Parser(commandId), vdList(4) {
    makeSyntaxTemplate({{TOKEN_CFGQUICKSTACKADD, "CFGQUICKSTACKADD"},
                        {TOKEN_QUICKSTACK, "QUICKSTACK"},
                        {TOKEN_PHYSDRV, "PhysDrv"},
                        {TOKEN_NAME, "Name"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_RAID, "r"},
                        {TOKEN_WT, "WT"},
                        {TOKEN_WB, "WB"},
                        {TOKEN_FORCED_WB, "ForcedWB"},
                        {TOKEN_ASSIGN, "Assign"},
                        {TOKEN_REMOVE, "Remove"}});
    addCommandWord(TOKEN_CFGQUICKSTACKADD);
    addCommandWord(TOKEN_QUICKSTACK);
    // The drive option arrives as two tokens, the word and the list, and each has its own handler.
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &CfgSSCDParser::parsePhysDrv));
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &CfgSSCDParser::parseDriveList));
    addHandler(TOKEN_ENBLPI, makeCBFunctor2wRet(this, &CfgSSCDParser::parsePi));
    addHandler(TOKEN_NAME, makeCBFunctor2wRet(this, &CfgSSCDParser::parseName));
    addHandler(TOKEN_RAID, makeCBFunctor2wRet(this, &CfgSSCDParser::parseRaidLevel));
    // The three write-policy words share one handler, which tells them apart by the token's code;
    // the two cache operations below do the same.
    addHandler(TOKEN_WB, makeCBFunctor2wRet(this, &CfgSSCDParser::parseWritePolicy));
    addHandler(TOKEN_WT, makeCBFunctor2wRet(this, &CfgSSCDParser::parseWritePolicy));
    addHandler(TOKEN_FORCED_WB, makeCBFunctor2wRet(this, &CfgSSCDParser::parseWritePolicy));
    addHandler(TOKEN_ASSIGN, makeCBFunctor2wRet(this, &CfgSSCDParser::parseCacheOperation));
    addHandler(TOKEN_REMOVE, makeCBFunctor2wRet(this, &CfgSSCDParser::parseCacheOperation));
}

CfgSSCDParser::~CfgSSCDParser() { deleteListAndMembers(driveList); }

// Nothing is stored here: the word is just marked as used, and parseDriveList takes the drives
// from the list token.
uint32_t CfgSSCDParser::parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_PHYSDRV);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    return 0;
}

uint32_t CfgSSCDParser::parseDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_CHANNEL_TARGET_LIST);
    if (token == nullptr || token->getValue() == nullptr) return kFailed;
    token->setUsed(1);
    // The parser owns the earlier list, so it is freed before the pointer is overwritten.
    deleteListAndMembers(driveList);
    // The text is kept in a local so that the pointer from c_str() stays valid during the call.
    const string text = token->getValue()->toString();
    driveList = ParserUtil::parseEnclSlotList(text.c_str());
    return 0;
}

uint32_t CfgSSCDParser::parsePi(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_ENBLPI);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    piEnabled = 1;
    return 0;
}

// The word must be followed by some token, so it fails as the last one. If that token is not an
// alphanumeric constant, the name keeps its value and the token is left unmarked.
uint32_t CfgSSCDParser::parseName(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_NAME);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    Token* next = tokenAt(tokens, static_cast<unsigned char>(index + 1));
    if (next == nullptr) return kFailed;
    if (next->getCode() != TOKEN_ALPHANUM_CONSTANT) return 0;
    // The cast checks that the token really holds a string before the value is read.
    auto* value = dynamic_cast<TokenValueStr*>(next->getValue());
    if (value == nullptr) return kFailed;
    name = *value->getValue();
    next->setUsed(1);
    return 0;
}

// Needs a number token right after the word. A missing token, another kind of token or a value
// that is not an integer fails and leaves raidLevel unchanged.
uint32_t CfgSSCDParser::parseRaidLevel(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_RAID);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    Token* next = tokenWith(tokens, static_cast<unsigned char>(index + 1), TOKEN_NUMBER);
    auto* value = next != nullptr ? dynamic_cast<TokenValueInt*>(next->getValue()) : nullptr;
    if (value == nullptr) return kFailed;
    raidLevel = static_cast<uint8_t>(value->getValue());
    next->setUsed(1);
    return 0;
}

// Each accepted word overwrites the policy, so the word handled last decides; without one, the
// default of write-through stands.
uint32_t CfgSSCDParser::parseWritePolicy(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr) return kFailed;
    switch (token->getCode()) {
        case TOKEN_WB: writePolicy = CfgSSCDAddParsedObject::kWriteBack; break;
        case TOKEN_WT: writePolicy = CfgSSCDAddParsedObject::kWriteThrough; break;
        case TOKEN_FORCED_WB: writePolicy = CfgSSCDAddParsedObject::kForcedWriteBack; break;
        default: return kFailed;
    }
    token->setUsed(1);
    return 0;
}

// Sets the operation first and then reads the drives it applies to from the tokens that follow.
// Those are the all-drives word, or the drive word and its numbers.
uint32_t CfgSSCDParser::parseCacheOperation(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr) return kFailed;
    if (token->getCode() == TOKEN_ASSIGN) cacheOperation = CfgSSCDAddParsedObject::kAssign;
    else if (token->getCode() == TOKEN_REMOVE) cacheOperation = CfgSSCDAddParsedObject::kRemove;
    else return kFailed;
    token->setUsed(1);
    Token* next = tokenAt(tokens, static_cast<unsigned char>(index + 1));
    if (next == nullptr) return kFailed;
    if (next->getCode() == TOKEN_ALL_LOGICAL_DRIVE) {
        next->setUsed(1);
        // The single entry kAllLds stands for all drives, so no numbers are read after it.
        return vdList.add(LdObjectsParser::kAllLds) ? 0 : kFailed;
    }
    // Another kind of token is not part of this option: it is left unmarked and no drive numbers
    // are added.
    if (next->getCode() != TOKEN_LOGICAL_DRIVE) return 0;
    next->setUsed(1);
    // The numbers start two tokens after the operation: with -assign at index 1, -L is at 2 and
    // the first number at 3. The counter is wider than a byte, so an index of 254 gives 256 and
    // does not wrap to 0.
    for (unsigned i = index + 2u; i < tokens->getCount(); ++i) {
        Token* number = tokens->get(static_cast<unsigned char>(i));
        // The first token that is not a number ends the list without an error, since it may begin
        // the next option.
        if (number == nullptr || number->getCode() != TOKEN_NUMBER) break;
        auto* value = dynamic_cast<TokenValueInt*>(number->getValue());
        // 64 stands for all drives, and a larger number would be cut to a
        // byte and name another drive: neither may come from -L.
        if (value == nullptr || value->getValue() > LdObjectsParser::kMaxLdNumber) return kFailed;
        if (!vdList.add(static_cast<unsigned char>(value->getValue()))) return kFailed;
        // A number is marked as used once it has been accepted into the list.
        number->setUsed(1);
    }
    return 0;
}

// Gives null when the tokens do not fit the template or a handler fails. The records are built
// last, because they copy the values that the handlers have collected.
ArrayList<ParsedObject*>* CfgSSCDParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // The constructor copies driveList and vdList, so the same parser members can serve for
        // several adapters.
        auto* record =
            vxNew<CfgSSCDAddParsedObject>(getCommandId(), driveList, name.c_str(), piEnabled, raidLevel,
                                          writePolicy, cacheOperation, &vdList, adapter);
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
