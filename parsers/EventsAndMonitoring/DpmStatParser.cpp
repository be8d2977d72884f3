/*
 * Gathers an action, a kind of statistic and at most one drive, then makes a record per adapter.
 * The handlers store token codes directly as action and kind, and parse requires both to be set.
 * The drive list belongs to the parser and is freed with it, while the records take only the
 * drive's numbers.
 */
#include "parsers/EventsAndMonitoring/DpmStatParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// The list holds pointers, so the drives are deleted before the list itself. The pointer is taken
// by reference and cleared, which makes a second call do nothing.
void deleteDrives(ArrayList<EnclSlotId*>*& list) {
    if (list == nullptr) return;
    for (uint8_t i = 0; i < list->getCount(); ++i) delete list->get(i);
    delete list;
    list = nullptr;
}

// Gives null for a missing list or an index past its end, so the handlers need just one null test.
Token* tokenAt(ArrayList<Token*>* tokens, unsigned char index) {
    return tokens != nullptr && index < tokens->getCount() ? tokens->get(index) : nullptr;
}

}  // namespace

DpmStatParser::DpmStatParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_DPMSTAT, "DpmStat"},
                        {TOKEN_DISPLAY, "Dsply"},
                        {TOKEN_CLEAR, "Clear"},
                        {TOKEN_RA, "Ra"},
                        {TOKEN_DPM_LCT, "Lct"},
                        {TOKEN_DPM_HIST, "Hist"},
                        {TOKEN_DPM_EXT, "Ext"},
                        {TOKEN_PHYSDRV, "PhysDrv"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    for (uint16_t code : {TOKEN_DISPLAY, TOKEN_CLEAR})
        addHandler(code, makeCBFunctor2wRet(this, &DpmStatParser::handleAction));
    for (uint16_t code : {TOKEN_RA, TOKEN_DPM_LCT, TOKEN_DPM_HIST, TOKEN_DPM_EXT})
        addHandler(code, makeCBFunctor2wRet(this, &DpmStatParser::handleStatKind));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &DpmStatParser::handlePhysDrv));
    // The bracketed list is a token of its own, apart from the PhysDrv word before it.
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &DpmStatParser::handleDriveList));
}

DpmStatParser::~DpmStatParser() { deleteDrives(driveList); }

uint32_t DpmStatParser::handleAction(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || (word->getCode() != TOKEN_DISPLAY && word->getCode() != TOKEN_CLEAR))
        return kFailed;
    word->setUsed(1);
    // A later action word replaces an earlier one; Dsply followed by Clear leaves Clear. The
    // statistic kind behaves the same way.
    action = word->getCode();
    return 0;
}

uint32_t DpmStatParser::handleStatKind(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr) return kFailed;
    const uint16_t code = word->getCode();
    if (code != TOKEN_RA && code != TOKEN_DPM_LCT && code != TOKEN_DPM_HIST && code != TOKEN_DPM_EXT)
        return kFailed;
    word->setUsed(1);
    statKind = code;
    return 0;
}

// Only marks the word as used; the drive itself comes from the list token.
uint32_t DpmStatParser::handlePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_PHYSDRV) return kFailed;
    word->setUsed(1);
    return 0;
}

uint32_t DpmStatParser::handleDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    Token* word = tokenAt(tokens, index);
    if (word == nullptr || word->getCode() != TOKEN_CHANNEL_TARGET_LIST || word->getValue() == nullptr)
        return kFailed;
    const string text = word->getValue()->toString();
    // Frees the list of an earlier bracketed token first, as the assignment below would otherwise
    // lose it.
    deleteDrives(driveList);
    driveList = ParserUtil::parseEnclSlotList(text.c_str());
    // An empty list or one with two drives fails here. The list stays in driveList even then, and
    // the destructor frees it.
    if (driveList == nullptr || driveList->getCount() != 1) return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* DpmStatParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    // Zero means that the word was not given, for the action and the kind alike.
    if (processTokens(tokens) == kFailed || action == 0 || statKind == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<DpmStatParsedObject>(getCommandId(), action, adapter);
        if (record == nullptr) return nullptr;
        record->setStatKind(statKind);
        // Without a list the record names no drive, and namesDrive stays false. The enclosure and
        // slot are copied as values, so the record can outlive driveList.
        if (driveList != nullptr && driveList->getCount() == 1)
            record->setDrive(driveList->get(0)->getEnclId(), driveList->get(0)->getSlot());
        return record;
    });
}
