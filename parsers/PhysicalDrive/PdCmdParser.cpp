/*
 * Reads the PhysDrv word and the drive list for the drive commands and owns the result until the
 * parser goes. The form chosen at construction decides where parseDriveList puts the drives: in
 * sharedDrives, held by count, or as copies in ownDrives.
 */
#include "parsers/PhysicalDrive/PdCmdParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"

PdCmdParser::PdCmdParser(uint16_t commandId, ListForm form) : Parser(commandId), form(form) {
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &PdCmdParser::parseDriveList));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &PdCmdParser::parsePhysDrv));
}

PdCmdParser::~PdCmdParser() {
    if (sharedDrives != nullptr) sharedDrives->release();
    // ownDrives is a member holding plain pointers, so its entries must be deleted by hand.
    clearPdIdList(&ownDrives);
}

uint32_t PdCmdParser::takeWord(ArrayList<Token*>* tokens, unsigned char index, uint16_t code) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != code) return kFailed;
    word->setUsed(1);
    return 0;
}

uint32_t PdCmdParser::parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, TOKEN_PHYSDRV);
}

uint32_t PdCmdParser::parseDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_CHANNEL_TARGET_LIST || word->getValue() == nullptr) return kFailed;
    word->setUsed(1);
    const string text = word->getValue()->toString();
    ArrayList<EnclSlotId*>* parsed = ParserUtil::parseEnclSlotList(text.c_str());

    if (form == ListForm::Shared) {
        // This gives up just the parser's hold on the earlier list. adopt returns null for a
        // malformed list, so the old pointer is overwritten in that case too and cannot be
        // released twice.
        if (sharedDrives != nullptr) sharedDrives->release();
        sharedDrives = SharedDriveList::adopt(parsed);
        return sharedDrives != nullptr ? 0 : kFailed;
    }
    if (parsed == nullptr) return kFailed;
    const bool copied = appendPdIdCopies(&ownDrives, parsed);
    // The entries were copied, so the parsed list goes whether or not the copying succeeded.
    // Copies made before a failure stay in ownDrives for the destructor.
    deleteListAndMembers(parsed);
    return copied ? 0 : kFailed;
}
