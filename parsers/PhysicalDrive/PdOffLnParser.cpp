/*
 * Parses the offline command and implements the record type that holds a shared, reference-counted
 * drive list and a force flag. Offline itself passes 0 for the flag.
 */
#include "parsers/PhysicalDrive/PdOffLnParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

// Built with a code no token has: the command word has its own handler.
PdOffLnParser::PdOffLnParser() : PdCmdParser(0xFFFF, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDOFFLINE, "PDOFFLINE"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addCommandWord(TOKEN_PDOFFLINE);
}

ArrayList<ParsedObject*>* PdOffLnParser::parse(ArrayList<Token*>* tokens) {
    return parseShared(tokens, [](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdOffLineParsedObject>(TOKEN_PDOFFLINE, drives, 0, adapter);
    });
}

PdOffLineParsedObject::PdOffLineParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t force,
                                             uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), force(force), drives(drives) {
    // The list must outlive the parser's use of it, so each record, clones included, takes a
    // reference here and gives it back in its destructor.
    drives->retain();
}

PdOffLineParsedObject::~PdOffLineParsedObject() { drives->release(); }

ParsedObject* PdOffLineParsedObject::clone() {
    return vxNew<PdOffLineParsedObject>(commandId, drives, force, adapterNumber);
}
