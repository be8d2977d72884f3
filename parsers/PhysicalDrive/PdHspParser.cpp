/*
 * Turns the tokens of a hot-spare command into records holding the drives, the array references
 * and the options. Parsing runs in three steps: the tokens are checked against the template, the
 * handlers registered in the constructor gather what they find in the parser's fields, and a
 * builder makes a record for an adapter from those fields. Handlers mark the tokens they consume
 * as used and return 0 or kFailed, and a failed step ends the parse with null. Records and clones
 * copy both lists, so they do not depend on the parser's life.
 */
#include "parsers/PhysicalDrive/PdHspParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

constexpr uint32_t kMaxArrayNumber = 255;

// The token at `index` when it has `code`, else null.
Token* tokenWith(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    // A token that comes back also proves that the list is not null, and parseArrayList relies on
    // that when it goes on reading the list.
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    Token* token = tokens->get(index);
    return token != nullptr && token->getCode() == code ? token : nullptr;
}

// Appends a copy of every drive of `from`; false when memory runs out or
// the list is full.
bool appendDrives(ArrayList<PdIdListObject*>* to, ArrayList<PdIdListObject*>* from) {
    if (from == nullptr) return true;
    for (uint8_t i = 0; i < from->getCount(); ++i) {
        PdIdListObject* d = from->get(i);
        auto* copy = vxNew<PdIdListObject>(d->getEnclId(), d->getSlot());
        // Until add succeeds the list does not own the copy, so it is freed here. If the
        // allocation itself failed, deleting null does nothing.
        if (copy == nullptr || !to->add(copy)) {
            delete copy;
            return false;
        }
    }
    return true;
}

// Frees the entries but leaves their pointers in the list, so it suits only a list that is about
// to go, as in the two destructors.
void deleteDrives(ArrayList<PdIdListObject*>* drives) {
    for (uint8_t i = 0; i < drives->getCount(); ++i) delete drives->get(i);
}

bool appendNumbers(ArrayList<unsigned char>* to, ArrayList<unsigned char>* from) {
    if (from == nullptr) return true;
    for (uint8_t i = 0; i < from->getCount(); ++i)
        if (!to->add(from->get(i))) return false;
    return true;
}

}  // namespace

PdHspParsedObject::PdHspParsedObject(uint16_t commandId, ArrayList<PdIdListObject*>* drives,
                                     ArrayList<unsigned char>* arrays, uint8_t enclAffinity,
                                     uint8_t dedicated, uint8_t revertible, uint32_t action,
                                     uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      drives(4),
      arrays(4),
      enclAffinity(enclAffinity),
      dedicated(dedicated),
      revertible(revertible),
      action(action) {
    // The parameters hide the fields of the same name, hence this->. A failure on the drives skips
    // the arrays. A constructor cannot return failure, so the flag carries it, and the destructor
    // frees whatever was copied by then.
    complete = appendDrives(&this->drives, drives) && appendNumbers(&this->arrays, arrays);
}

PdHspParsedObject::~PdHspParsedObject() { deleteDrives(&drives); }

// Copies through the constructor, so the clone owns its drives. A clone that came out short is
// deleted and null returned, because it would name fewer drives or arrays than this record.
ParsedObject* PdHspParsedObject::clone() {
    auto* copy = vxNew<PdHspParsedObject>(commandId, &drives, &arrays, enclAffinity, dedicated, revertible,
                                          action, adapterNumber);
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

PdHspParser::PdHspParser(uint16_t commandId) : Parser(commandId), drives(4), arrays(4) {
    makeSyntaxTemplate({{TOKEN_PDHSP, "PDHSP"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &PdHspParser::parseDriveList));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &PdHspParser::parsePhysDrv));
    // Both action words go to one handler, which looks at the token's code again to tell them
    // apart.
    addHandler(TOKEN_SET, makeCBFunctor2wRet(this, &PdHspParser::parseAction));
    addHandler(TOKEN_RMV, makeCBFunctor2wRet(this, &PdHspParser::parseAction));
    addHandler(TOKEN_ENCL_AFFINITY, makeCBFunctor2wRet(this, &PdHspParser::parseEnclAffinity));
    addHandler(TOKEN_NONREVERTIBLE, makeCBFunctor2wRet(this, &PdHspParser::parseNonRevertible));
    addHandler(TOKEN_DEDICATED, makeCBFunctor2wRet(this, &PdHspParser::parseDedicated));
    addHandler(TOKEN_ARRAY, makeCBFunctor2wRet(this, &PdHspParser::parseArrayList));
}

PdHspParser::~PdHspParser() { deleteDrives(&drives); }

uint32_t PdHspParser::parseDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_CHANNEL_TARGET_LIST);
    if (token == nullptr || token->getValue() == nullptr) return kFailed;
    const string text = token->getValue()->toString();
    ArrayList<EnclSlotId*>* list = ParserUtil::parseEnclSlotList(text.c_str());
    // A list that cannot be read fails the command rather than letting it
    // succeed on no drives; so do more drives than a list holds, which would
    // leave some out unseen.
    if (list == nullptr) return kFailed;
    bool added = true;
    // Stops at the first failure. Drives added before it stay in the parser's list, whose
    // destructor frees them.
    for (uint8_t i = 0; i < list->getCount() && added; ++i) {
        auto* d = vxNew<PdIdListObject>(list->get(i)->getEnclId(), list->get(i)->getSlot());
        added = d != nullptr && drives.add(d);
        if (!added) delete d;
    }
    // The loop made its own objects from the enclosure and slot numbers, so the temporary list can
    // go whether or not it succeeded.
    deleteListAndMembers(list);
    token->setUsed(1);
    return added ? 0 : kFailed;
}

uint32_t PdHspParser::parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_PHYSDRV);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    return 0;
}

// With neither word present the field keeps its default, kMake. A token with any other code fails
// and leaves the action as it was.
uint32_t PdHspParser::parseAction(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_SET);
    if (token != nullptr) {
        action = PdHspParsedObject::kMake;
    } else {
        token = tokenWith(tokens, index, TOKEN_RMV);
        if (token == nullptr) return kFailed;
        action = PdHspParsedObject::kRemove;
    }
    token->setUsed(1);
    return 0;
}

uint32_t PdHspParser::parseEnclAffinity(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_ENCL_AFFINITY);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    enclAffinity = 1;
    return 0;
}

uint32_t PdHspParser::parseNonRevertible(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_NONREVERTIBLE);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    // The flag starts at 1, so this word clears it where the other option words set theirs.
    revertible = 0;
    return 0;
}

uint32_t PdHspParser::parseDedicated(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenWith(tokens, index, TOKEN_DEDICATED);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    dedicated = 1;
    return 0;
}

// An array number names the array's position, which a byte holds, and the
// spare record has room for kMaxArrays references: a number or a list
// beyond them is refused rather than cut to something the user did not ask.
uint32_t PdHspParser::parseArrayList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenWith(tokens, index, TOKEN_ARRAY);
    if (word == nullptr) return kFailed;
    word->setUsed(1);
    // The index is a byte, so the sum is made as unsigned: after 255 comes 256, which ends the
    // loop, where a byte would wrap to 0. With the word at index 3 and numbers at 4 and 5, both
    // are taken and the first other token ends the list.
    for (unsigned i = index + 1u; i < tokens->getCount(); ++i) {
        Token* number = tokenWith(tokens, static_cast<unsigned char>(i), TOKEN_NUMBER);
        if (number == nullptr) break;
        auto* value = dynamic_cast<TokenValueInt*>(number->getValue());
        // 255 passes and 256 fails, since the cast below would turn 256 into 0 and name another
        // array. The count is tested before adding, so the sixteenth number is taken and the
        // seventeenth refused, counting numbers from an earlier array word.
        if (value == nullptr || value->getValue() > kMaxArrayNumber ||
            arrays.getCount() >= PdHspParsedObject::kMaxArrays)
            return kFailed;
        number->setUsed(1);
        if (!arrays.add(static_cast<unsigned char>(value->getValue()))) return kFailed;
    }
    return 0;
}

ArrayList<ParsedObject*>* PdHspParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<PdHspParsedObject>(TOKEN_PDHSP, &drives, &arrays, enclAffinity, dedicated,
                                                revertible, action, adapter);
        // An incomplete record is dropped here, as the command would otherwise run on part of what
        // the user named.
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
