/*
 * Parses the boot drive command and builds a record per adapter with the action and the chosen
 * drive. Handlers store the action word and the physical drive list in the parser, while a virtual
 * drive arrives in ldNumbers from the base class. Each record takes a deep copy of the drive list,
 * so parser, records and clones can be destroyed in any order. A failed copy is reported through
 * isComplete, which must be checked after construction.
 */
#include "parsers/AdapterSettings/AdpBootDriveParser.h"

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

namespace {

// Frees the entries as well as the list, so it may be used only on a list that owns its entries.
void deleteDrives(ArrayList<EnclSlotId*>* drives) {
    if (drives == nullptr) return;
    for (uint8_t i = 0; i < drives->getCount(); ++i) delete drives->get(i);
    delete drives;
}

// A copy that shares no entry with `drives`; null for null or when memory
// runs out (then `ok` is false).
ArrayList<EnclSlotId*>* copyDrives(ArrayList<EnclSlotId*>* drives, bool* ok) {
    *ok = true;
    if (drives == nullptr) return nullptr;
    // An empty source still asks for room for one entry, so the capacity passed is at least 1.
    auto* copy = vxNew<ArrayList<EnclSlotId*>>(drives->getCount() > 0 ? drives->getCount() : 1);
    if (copy == nullptr) {
        *ok = false;
        return nullptr;
    }
    for (uint8_t i = 0; i < drives->getCount(); ++i) {
        EnclSlotId* d = drives->get(i);
        EnclSlotId* item = vxNew<EnclSlotId>(d->getEnclId(), d->getSlot());
        if (item == nullptr || !copy->add(item)) {
            // An item that was not added belongs to nobody else, so it is freed on its own;
            // deleteDrives then frees the entries copied before it.
            delete item;
            deleteDrives(copy);
            *ok = false;
            return nullptr;
        }
    }
    return copy;
}

}  // namespace

AdpBootDriveParser::AdpBootDriveParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_ADPBOOTDRV, "AdpBootDrive"},
                        {TOKEN_SET, "Set"},
                        {TOKEN_UNSET, "unSet"},
                        {TOKEN_GET, "Get"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addCommandWord(TOKEN_ADPBOOTDRV);
    addHandler(TOKEN_CHANNEL_TARGET_LIST, makeCBFunctor2wRet(this, &AdpBootDriveParser::handleDriveList));
    addHandler(TOKEN_PHYSDRV, makeCBFunctor2wRet(this, &AdpBootDriveParser::handlePhysDrv));
    for (uint16_t code : {TOKEN_SET, TOKEN_UNSET, TOKEN_GET})
        addHandler(code, makeCBFunctor2wRet(this, &AdpBootDriveParser::handleAction));
}

AdpBootDriveParser::~AdpBootDriveParser() { deleteDrives(driveList); }

uint32_t AdpBootDriveParser::handleAction(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    const uint16_t c = word->getCode();
    if (c != TOKEN_SET && c != TOKEN_UNSET && c != TOKEN_GET) return kFailed;
    action = c;
    word->setUsed(1);
    return 0;
}

uint32_t AdpBootDriveParser::handlePhysDrv(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_PHYSDRV) return kFailed;
    word->setUsed(1);
    return 0;
}

uint32_t AdpBootDriveParser::handleDriveList(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() != TOKEN_CHANNEL_TARGET_LIST || word->getValue() == nullptr) return kFailed;
    // Keeps the text alive while parseEnclSlotList reads its c_str pointer.
    const string text = word->getValue()->toString();
    // Frees the list of an earlier call before the pointer is replaced.
    deleteDrives(driveList);
    driveList = ParserUtil::parseEnclSlotList(text.c_str());
    // A list of two drives fails here but stays in driveList, to be freed by the next call or the
    // destructor.
    if (driveList == nullptr || driveList->getCount() != 1) return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* AdpBootDriveParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        auto* record = vxNew<AdpBootDriveParsedObject>(getCommandId(), driveList, action, adapter);
        if (record == nullptr) return nullptr;
        // An incomplete record has a null drive list and would look like the -L form, so it is
        // dropped.
        if (!record->isComplete()) {
            delete record;
            return nullptr;
        }
        // Takes the first virtual drive only. Without -L the record keeps kNoLd (255).
        if (ldNumbers.getCount() > 0) record->setLdNumber(ldNumbers.get(0));
        return record;
    });
}

// Members are initialized in declaration order: complete becomes true first, then copyDrives may
// set it to false. Declared after driveList, complete would be reset to true and hide the failure.
AdpBootDriveParsedObject::AdpBootDriveParsedObject(uint16_t commandId, ArrayList<EnclSlotId*>* drives,
                                                   uint16_t action, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), action(action), driveList(copyDrives(drives, &complete)) {}

AdpBootDriveParsedObject::~AdpBootDriveParsedObject() { deleteDrives(driveList); }

ParsedObject* AdpBootDriveParsedObject::clone() {
    auto* copy = vxNew<AdpBootDriveParsedObject>(commandId, driveList, action, adapterNumber);
    if (copy == nullptr) return nullptr;
    if (!copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    // The constructor does not take the virtual drive number, so it is carried over separately;
    // otherwise the clone would hold kNoLd.
    copy->setLdNumber(ldNumber);
    return copy;
}
