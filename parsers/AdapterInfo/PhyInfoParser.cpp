/*
 * Parses the PHY information command: handlePhyOption stores the PHY number in the parser, and
 * parse then copies that number into the record of each selected adapter.
 */
#include "parsers/AdapterInfo/PhyInfoParser.h"

#include <cstdint>

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

PhyInfoParser::PhyInfoParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate({{TOKEN_PHYINFO, "PhyInfo"}, {TOKEN_PHY, "Phy"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_PHY, makeCBFunctor2wRet(this, &PhyInfoParser::handlePhyOption));
    addCommandWord(TOKEN_PHYINFO);
}

uint32_t PhyInfoParser::handlePhyOption(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    if (tokens->get(index)->getCode() != TOKEN_PHY) return kFailed;
    uint32_t number = 0;
    // The limit is the full 32-bit range, so no number is rejected here for being past the PHY
    // table. Reading into a local leaves phyNumber unchanged on failure.
    if (ParserUtil::takeOptionNumber(tokens, index, UINT32_MAX, &number) != 0) return kFailed;
    phyNumber = number;
    return 0;
}

ArrayList<ParsedObject*>* PhyInfoParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpPhyInfoParsedObject>(getCommandId(), phyNumber, adapter);
    });
}

// Overrides the base clone so that the copy keeps its PHY number and its own type.
ParsedObject* AdpPhyInfoParsedObject::clone() {
    return vxNew<AdpPhyInfoParsedObject>(commandId, phyNumber, adapterNumber);
}
