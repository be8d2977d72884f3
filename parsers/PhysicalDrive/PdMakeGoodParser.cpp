/*
 * Parses the unconfigured-good command into the offline command's record type, under this parser's
 * id and with the Force flag.
 */
#include "parsers/PhysicalDrive/PdMakeGoodParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdMakeGoodParser::PdMakeGoodParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDMAKEGOOD, "PDMAKEGOOD"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &PdMakeGoodParser::parseForce));
}

uint32_t PdMakeGoodParser::parseForce(ArrayList<Token*>* tokens, unsigned char index) {
    if (takeWord(tokens, index, TOKEN_FORCE) != 0) return kFailed;
    force = 1;
    return 0;
}

ArrayList<ParsedObject*>* PdMakeGoodParser::parse(ArrayList<Token*>* tokens) {
    const uint16_t id = getCommandId();
    // Force is read through this when a record is made; a copy captured here would miss a Force
    // word handled inside parseShared.
    return parseShared(tokens, [this, id](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdOffLineParsedObject>(id, drives, force, adapter);
    });
}
