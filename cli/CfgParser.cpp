/*
 * Turns command-line words into the field values from which derived parsers build their records.
 * The constructor binds token codes to handlers; a handler receives the token list and the
 * position of its word, and returns 0 on success or kFailed. Single-word options share a table
 * lookup and plain numbers go through ParserUtil::takeOptionNumber, while sizes and bracket lists
 * create objects that the parser owns until its destructor runs. Handlers are mostly independent
 * of each other, except that listToDrives, set by one option, decides where the next bracket list
 * is stored.
 */
#include "cli/CfgParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/NumberFormat.h"
#include "core/VxAlloc.h"

namespace {

// Checks the index at full width before narrowing it. From position 255, index + 1u is 256, which
// lies past the end and gives null; narrowed first, it would become 0 and fetch the first token
// instead.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned index) {
    if (tokens == nullptr || index >= tokens->getCount()) return nullptr;
    return tokens->get(static_cast<uint8_t>(index));
}

// Frees the drives but not the list itself, so it serves both the separately allocated inner lists
// and the drives member. The pointers left in the list must not be used afterwards.
void deleteDrives(ArrayList<PdIdListObject*>* list) {
    for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
}

// One row of a lookup table: a word's token code and the value stored for it.
struct WordValue {
    uint16_t code;
    uint8_t value;
};

// Stores the value of the word at index when its code is in the table.
uint32_t takeWord(ArrayList<Token*>* tokens, unsigned char index, const WordValue* table, size_t rows,
                  uint8_t* field) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr) return kFailed;
    for (size_t i = 0; i < rows; ++i) {
        if (table[i].code == token->getCode()) {
            *field = table[i].value;
            token->setUsed(1);
            return 0;
        }
    }
    // A word outside the table leaves both the field and the token's used mark untouched.
    return kFailed;
}

// Takes the row count from the array type, so a table can grow without a separate count to keep in
// step.
template <size_t N>
uint32_t takeWord(ArrayList<Token*>* tokens, unsigned char index, const WordValue (&table)[N],
                  uint8_t* field) {
    return takeWord(tokens, index, table, N, field);
}

const WordValue kWritePolicies[] = {{TOKEN_WB, 0}, {TOKEN_WT, 1}};
// Values need not be consecutive: TOKEN_RAN stores 2, not 1.
const WordValue kReadPolicies[] = {{TOKEN_RA, 0}, {TOKEN_RAN, 2}};
const WordValue kIoPolicies[] = {{TOKEN_CIO, 0}, {TOKEN_DIO, 1}};
const WordValue kBadBbuPolicies[] = {{TOKEN_CACHE_BADBBU, 1}, {TOKEN_CACHE_BADBBU_NO, 0}};
// No row stores 0, the constructor's initial value, so 0 keeps meaning that no encryption word was
// given.
const WordValue kEncryptions[] = {{TOKEN_FDE, 1}, {TOKEN_CTRLBASED, 2}, {TOKEN_SECURE, 3}};
// TOKEN_NONE stores 254 while a missing option leaves 25 in the field, so an explicit choice of
// none can be told from no choice.
const WordValue kPowerSavePolicies[] = {
    {TOKEN_DEFAULT, 0}, {TOKEN_AUTO, 1}, {TOKEN_MAX, 2}, {TOKEN_DONOTCACHE, 6}, {TOKEN_NONE, 254}};
const WordValue kCacheWords[] = {{TOKEN_CACHE, 1}};

}  // namespace

// The policy fields start with marker values rather than 0, because 0 is a real choice there: a
// writePolicy of 0 means write back was asked for, 255 that nothing was said.
CfgParser::CfgParser(uint16_t commandId)
    : Parser(commandId),
      raidLevel(kNotGiven),
      readPolicy(kNotGiven),
      writePolicy(kNotGiven),
      ioPolicy(kNotGiven),
      badBbuPolicy(kNotGiven),
      stripSizeKb(kStripNotGiven),
      afterLd(kNotGiven),
      encryptionType(0),
      powerSavePolicy(kPowerSaveNotGiven),
      sizes(4),
      arrays(nullptr),
      drives(4),
      listToDrives(0),
      cacheFlag(0) {
    struct Registration {
        uint16_t code;
        uint32_t (CfgParser::*handler)(ArrayList<Token*>*, unsigned char);
    };
    // Where several words lead to one handler, the handler tells them apart by the token's code.
    // The unit words are listed beside TOKEN_SIZE, so a size may also begin with one of them.
    static const Registration kHandlers[] = {
        {TOKEN_AFTERLD, &CfgParser::handleAfterLd},
        {TOKEN_WB, &CfgParser::handleWritePolicy},
        {TOKEN_WT, &CfgParser::handleWritePolicy},
        {TOKEN_RA, &CfgParser::handleReadPolicy},
        {TOKEN_RAN, &CfgParser::handleReadPolicy},
        {TOKEN_CIO, &CfgParser::handleIoPolicy},
        {TOKEN_DIO, &CfgParser::handleIoPolicy},
        {TOKEN_CACHE_BADBBU, &CfgParser::handleBadBbuPolicy},
        {TOKEN_CACHE_BADBBU_NO, &CfgParser::handleBadBbuPolicy},
        {TOKEN_STRPSZ, &CfgParser::handleStripSize},
        {TOKEN_RAID, &CfgParser::handleRaidLevel},
        {TOKEN_SIZE, &CfgParser::handleSize},
        {TOKEN_SZ_MB, &CfgParser::handleSize},
        {TOKEN_SZ_GB, &CfgParser::handleSize},
        {TOKEN_SZ_TB, &CfgParser::handleSize},
        {TOKEN_CHANNEL_TARGET_LIST, &CfgParser::handleArrayList},
        {TOKEN_FDE, &CfgParser::handleEncryption},
        {TOKEN_CTRLBASED, &CfgParser::handleEncryption},
        {TOKEN_SECURE, &CfgParser::handleEncryption},
        {TOKEN_DEFAULT, &CfgParser::handlePowerSavePolicy},
        {TOKEN_AUTO, &CfgParser::handlePowerSavePolicy},
        {TOKEN_MAX, &CfgParser::handlePowerSavePolicy},
        {TOKEN_DONOTCACHE, &CfgParser::handlePowerSavePolicy},
        {TOKEN_NONE, &CfgParser::handlePowerSavePolicy},
        {TOKEN_CACHE, &CfgParser::handleCache},
    };
    // Each functor is bound to this object, so the handlers may be called only while it lives.
    for (const Registration& r : kHandlers) addHandler(r.code, makeCBFunctor2wRet(this, r.handler));
}

// Frees from the inside out: the drives of each inner list, that list, then the outer one. arrays
// is still null if no bracket list was read.
CfgParser::~CfgParser() {
    for (uint8_t i = 0; i < sizes.getCount(); ++i) delete sizes.get(i);
    if (arrays != nullptr) {
        for (uint8_t i = 0; i < arrays->getCount(); ++i) {
            ArrayList<PdIdListObject*>* inner = arrays->get(i);
            deleteDrives(inner);
            delete inner;
        }
        delete arrays;
    }
    deleteDrives(&drives);
}

uint32_t CfgParser::handleAfterLd(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_AFTERLD) return kFailed;
    uint32_t value = 0;
    if (ParserUtil::takeOptionNumber(tokens, index, 0xFF, &value) != 0) return kFailed;
    afterLd = static_cast<uint8_t>(value);
    return 0;
}

uint32_t CfgParser::handleStripSize(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_STRPSZ) return kFailed;
    uint32_t value = 0;
    // The limit passed matches the width of the field, so the narrowing cast below is meant to
    // lose nothing; the one-byte options pass 0xFF for the same reason.
    if (ParserUtil::takeOptionNumber(tokens, index, 0xFFFF, &value) != 0) return kFailed;
    stripSizeKb = static_cast<uint16_t>(value);
    return 0;
}

uint32_t CfgParser::handleRaidLevel(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_RAID) return kFailed;
    uint32_t value = 0;
    if (ParserUtil::takeOptionNumber(tokens, index, 0xFF, &value) != 0) return kFailed;
    raidLevel = static_cast<uint8_t>(value);
    return 0;
}

// For example, TOKEN_WT matches the second row and sets writePolicy to 1. If both words are given,
// the one handled last decides.
uint32_t CfgParser::handleWritePolicy(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kWritePolicies, &writePolicy);
}

uint32_t CfgParser::handleReadPolicy(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kReadPolicies, &readPolicy);
}

uint32_t CfgParser::handleIoPolicy(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kIoPolicies, &ioPolicy);
}

uint32_t CfgParser::handleBadBbuPolicy(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kBadBbuPolicies, &badBbuPolicy);
}

uint32_t CfgParser::handleEncryption(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kEncryptions, &encryptionType);
}

uint32_t CfgParser::handlePowerSavePolicy(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kPowerSavePolicies, &powerSavePolicy);
}

uint32_t CfgParser::handleCache(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, kCacheWords, &cacheFlag);
}

// This handler is not in the constructor's table; a derived parser has to register it under its
// own words. The flag stays set until a bracket list has been read successfully.
uint32_t CfgParser::handleDriveListOption(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr) return kFailed;
    token->setUsed(1);
    listToDrives = 1;
    return 0;
}

// Reads up to three tokens: the size word, the number and the unit. TOKEN_SIZE, 100, TOKEN_SZ_GB
// gives whole 100, unit 1 and no fraction, and appends the resulting block count to sizes. If the
// third token is not a unit word, the number counts as megabytes, unit 0.
uint32_t CfgParser::handleSize(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const uint16_t code = word->getCode();
    if (code != TOKEN_SIZE && code != TOKEN_SZ_MB && code != TOKEN_SZ_GB && code != TOKEN_SZ_TB)
        return kFailed;
    word->setUsed(1);

    Token* number = tokenAt(tokens, index + 1u);
    if (number == nullptr || (number->getCode() != TOKEN_NUMBER && number->getCode() != TOKEN_DEC_NUMBER))
        return kFailed;
    number->setUsed(1);
    if (number->getValue() == nullptr) return kFailed;

    uint64_t whole = 0;
    uint32_t thousandths = 0;
    uint8_t hasFraction = 0;
    if (number->getCode() == TOKEN_NUMBER) {
        TokenValueInt* value = dynamic_cast<TokenValueInt*>(number->getValue());
        if (value == nullptr) return kFailed;
        whole = value->getValue();
    } else {
        // A decimal number is taken from its text and split into whole units and thousandths.
        const string text = number->getValue()->toString();
        parseDecimal(text.c_str(), &whole, &thousandths);
        hasFraction = 1;
        // A size that would not fit 64 bits in blocks is refused, not wrapped.
        if (whole > 0xFFFFFFFFull || thousandths > 0xFFFFFFu) return kFailed;
    }

    // A size must name its unit or be followed by something: one that ends
    // the command line is malformed.
    Token* unitToken = tokenAt(tokens, index + 2u);
    if (unitToken == nullptr) return kFailed;
    uint16_t unit = 0;
    switch (unitToken->getCode()) {
        case TOKEN_SZ_MB:
            unit = 0;
            unitToken->setUsed(1);
            break;
        case TOKEN_SZ_GB:
            unit = 1;
            unitToken->setUsed(1);
            break;
        case TOKEN_SZ_TB:
            unit = 2;
            unitToken->setUsed(1);
            break;
        default: unit = 0; break;  // left for its own handler
    }

    uint64_t blocks = 0;
    sizeToBlocks(unit, whole, thousandths, hasFraction, &blocks);
    unsigned long long* value = vxNew<unsigned long long>(blocks);
    if (value == nullptr) return kFailed;
    // The list owns the value only once add succeeds; until then it has to be freed here.
    if (!sizes.add(value)) {
        delete value;
        return kFailed;
    }
    return 0;
}

// Reads one bracket list of enclosure and slot items. The drives go to the drives member if
// listToDrives is set, otherwise into a new inner list appended to arrays, so that each ordinary
// bracket list stays a group of its own.
uint32_t CfgParser::handleArrayList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* token = tokenAt(tokens, index);
    if (token == nullptr || token->getCode() != TOKEN_CHANNEL_TARGET_LIST) return kFailed;
    if (arrays == nullptr) {
        arrays = vxNew<ArrayList<ArrayList<PdIdListObject*>*>>(4);
        if (arrays == nullptr) return kFailed;
    }
    if (token->getValue() == nullptr) return kFailed;
    const string text = token->getValue()->toString();

    ArrayList<PdIdListObject*>* inner = vxNew<ArrayList<PdIdListObject*>>(4);
    if (inner == nullptr) return kFailed;
    const bool toDrives = listToDrives == 1;
    const bool ok = ParserUtil::forEachListItem(text.c_str(), [&](const char* item) {
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        if (ParserUtil::parseEnclSlot(item, &enclosure, &slot) != 0) return false;
        PdIdListObject* drive = vxNew<PdIdListObject>(enclosure, slot, 0xFFFFFFFFu, 0xFFFFFFFFu);
        if (drive == nullptr) return false;
        if ((toDrives ? drives : *inner).add(drive)) return true;
        delete drive;
        return false;
    });
    // The inner list is kept only when every item was accepted, the list was meant for arrays and
    // adding it worked. With toDrives set it is still empty and is dropped even though the call
    // succeeds. After a failure, drives already added to the drives member stay there until the
    // destructor frees them.
    if (!ok || toDrives || !arrays->add(inner)) {
        deleteDrives(inner);
        delete inner;
        if (!ok) return kFailed;
        if (!toDrives) return kFailed;  // no room for another bracket list
    }
    // The announcement covers one list only: of two bracket lists after a single drive-list
    // option, the first goes to drives and the second to arrays.
    if (toDrives) listToDrives = 0;
    token->setUsed(1);
    return 0;
}
