/*
 * Parses the JBOD command into the offline command's record type. The parser's own id tells these
 * records from offline ones, and the force argument is fixed at 0 because no Force handler is
 * added here.
 */
#include "parsers/PhysicalDrive/PdMakeSystemParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdMakeSystemParser::PdMakeSystemParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDMAKESYSTEM, "PDMAKESYSTEM"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
}

ArrayList<ParsedObject*>* PdMakeSystemParser::parse(ArrayList<Token*>* tokens) {
    const uint16_t id = getCommandId();
    return parseShared(tokens, [id](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdOffLineParsedObject>(id, drives, 0, adapter);
    });
}
