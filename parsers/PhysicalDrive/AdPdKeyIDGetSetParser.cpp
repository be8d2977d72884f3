/*
 * Reads the commands that get or set a key id and makes a record per adapter with the key id text
 * and the drive list. All records of a run share one reference-counted drive list instead of each
 * having a copy. A record takes a reference when built and gives it back when destroyed.
 */
#include "parsers/PhysicalDrive/AdPdKeyIDGetSetParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"
#include "parsers/PhysicalDrive/CreateLockKeyParser.h"

// A drive list with an item that cannot be read fails the parse: showing the
// controller's key id instead would answer a question the user did not ask.
AdPdKeyIDGetSetParser::AdPdKeyIDGetSetParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_GET_KEYID, "GETKEYID"},
                        {TOKEN_SET_KEYID, "SETKEYID"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addHandler(TOKEN_KEYID, makeCBFunctor2wRet(this, &AdPdKeyIDGetSetParser::parseKeyId));
}

uint32_t AdPdKeyIDGetSetParser::parseKeyId(ArrayList<Token*>* tokens, unsigned char index) {
    return takeOptionText(tokens, index, &keyId);
}

ArrayList<ParsedObject*>* AdPdKeyIDGetSetParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    const uint16_t id = getCommandId();
    return buildRecords([this, id](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdPdKeyIDGetSetParsedObject>(id, sharedDrives, keyId, adapter);
    });
}

AdPdKeyIDGetSetParsedObject::AdPdKeyIDGetSetParsedObject(uint16_t commandId, SharedDriveList* drives,
                                                         const string& keyId, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), drives(drives), keyId(keyId) {
    // The pointer may be null, here and in the destructor. Each retain must be matched by the
    // release there, or the shared list would leak or be freed too early.
    if (drives != nullptr) drives->retain();
}

AdPdKeyIDGetSetParsedObject::~AdPdKeyIDGetSetParsedObject() {
    if (drives != nullptr) drives->release();
}

ParsedObject* AdPdKeyIDGetSetParsedObject::clone() {
    // The new record points at the same list, and its constructor takes the extra reference, so
    // none is taken here.
    return vxNew<AdPdKeyIDGetSetParsedObject>(commandId, drives, keyId, adapterNumber);
}
