#include "parsers/PhysicalDrive/PdInfoParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdInfoParser::PdInfoParser(uint16_t commandId) : PdCmdParser(commandId, ListForm::Shared) {
    makeSyntaxTemplate({{TOKEN_PDINFO, "PDINFO"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
    addHandler(TOKEN_PDINFO, makeCBFunctor2wRet(this, &PdInfoParser::parseCommandWord));
}

Parser* PdInfoParser::create(unsigned short commandId) { return vxNew<PdInfoParser>(commandId); }

ArrayList<unsigned short>* PdInfoParser::getSupportedCommands() {
    auto* codes = vxNew<ArrayList<unsigned short>>(1);
    if (codes != nullptr) codes->add(TOKEN_PDINFO);
    return codes;
}

uint32_t PdInfoParser::parseCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    return takeWord(tokens, index, TOKEN_PDINFO);
}

ArrayList<ParsedObject*>* PdInfoParser::parse(ArrayList<Token*>* tokens) {
    return parseShared(tokens, [](SharedDriveList* drives, uint8_t adapter) -> ParsedObject* {
        return vxNew<PdInfoParsedObject>(TOKEN_PDINFO, drives, adapter);
    });
}

PdInfoParsedObject::PdInfoParsedObject(uint16_t commandId, SharedDriveList* drives, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), drives(drives) {
    drives->retain();
}

PdInfoParsedObject::~PdInfoParsedObject() { drives->release(); }

ParsedObject* PdInfoParsedObject::clone() {
    return vxNew<PdInfoParsedObject>(commandId, drives, adapterNumber);
}
