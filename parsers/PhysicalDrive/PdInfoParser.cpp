/*
 * Parses the drive information command into records that share one reference-counted drive list
 * instead of copying it. The base class gathers the drives, and the callback given to parseShared
 * makes the record for an adapter.
 */
#include "parsers/PhysicalDrive/PdInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdInfoParser::PdInfoParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDINFO, "PDINFO"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addCommandWord(TOKEN_PDINFO);
}

ArrayList<ParsedObject*>* PdInfoParser::parse(ArrayList<Token*>* tokens) {
    return parseShared(tokens, [](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdInfoParsedObject>(TOKEN_PDINFO, drives, adapter);
    });
}

PdInfoParsedObject::PdInfoParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), drives(drives) {
    // Paired with the release in the destructor; clone goes through this constructor too, so a
    // copy takes its own reference.
    drives->retain();
}

PdInfoParsedObject::~PdInfoParsedObject() { drives->release(); }

ParsedObject* PdInfoParsedObject::clone() {
    return vxNew<PdInfoParsedObject>(commandId, drives, adapterNumber);
}
