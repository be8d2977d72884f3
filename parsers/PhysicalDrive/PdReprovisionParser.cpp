/*
 * Parses the instant erase and reprovision commands into records that carry the force flag and a
 * counted reference to one drive list. Both command words are registered on the same parser, and
 * the id it was built with goes into the records.
 */
#include "parsers/PhysicalDrive/PdReprovisionParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdReprovisionParser::PdReprovisionParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDINSTANTSECUREERASE, "PDINSTANTSECUREERASE"},
                        {TOKEN_PDREPROVISION, "PDREPROVISION"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addCommandWord(TOKEN_PDINSTANTSECUREERASE);
    addCommandWord(TOKEN_PDREPROVISION);
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &PdReprovisionParser::parseForce));
}

// The flag is set only once the word has been taken; without the word, records carry 0.
uint32_t PdReprovisionParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_FORCE) != 0) return kFailed;
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* PdReprovisionParser::parse(ArrayList<Token*>* tokens) {
    const uint16_t id = getCommandId();
    return parseShared(tokens, [this, id](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdReprovisionParsedObject>(id, force, drives, adapter);
    });
}

PdReprovisionParsedObject::PdReprovisionParsedObject(uint16_t commandId, uint8_t force,
                                                     SharedDriveList* drives, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), force(force), drives(drives) {
    // Matched by the release in the destructor, so the list stays alive as long as this record
    // does.
    drives->retain();
}

PdReprovisionParsedObject::~PdReprovisionParsedObject() { drives->release(); }

// The clone points at the same list; its constructor takes a further hold.
ParsedObject* PdReprovisionParsedObject::clone() {
    return vxNew<PdReprovisionParsedObject>(commandId, force, drives, adapterNumber);
}
