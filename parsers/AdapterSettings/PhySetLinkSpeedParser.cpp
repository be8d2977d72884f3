/*
 * Parses the command that limits the link speed of one PHY. The PHY number and the speed both
 * stand behind -Phy, so handlePhy consumes the two numbers and parse copies them into the records.
 * The command word carries no value and is just registered as such.
 */
#include "parsers/AdapterSettings/PhySetLinkSpeedParser.h"

#include <cstdint>

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

PhySetLinkSpeedParser::PhySetLinkSpeedParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_PHYSETLINKSPEED, "PhySetLinkSpeed"}, {TOKEN_PHY, "Phy"}, {TOKEN_ADAPTER, "a"}});
    addHandler(TOKEN_PHY, makeCBFunctor2wRet(this, &PhySetLinkSpeedParser::handlePhy));
    addCommandWord(TOKEN_PHYSETLINKSPEED);
}

// -Phy, the PHY number and the speed. Numbers wider than a byte are refused
// rather than cut: cut, PHY 256 would be PHY 0 and speed 260 the valid 4.
uint32_t PhySetLinkSpeedParser::handlePhy(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    if (tokens->get(index)->getCode() != TOKEN_PHY) return kFailed;
    uint32_t phyNumber = 0, speedCode = 0;
    if (ParserUtil::takeOptionNumber(tokens, index, UINT8_MAX, &phyNumber) != 0) return kFailed;
    // The second number is found by starting one token further on: with -Phy at position 1 in -Phy
    // 3 4, the first call takes the 3 at position 2 and this one the 4 at position 3.
    if (ParserUtil::takeOptionNumber(tokens, static_cast<uint8_t>(index + 1u), UINT8_MAX, &speedCode) != 0)
        return kFailed;
    // Both fields are set after both numbers have been accepted, so a bad speed doesn't leave a
    // new PHY paired with an old speed.
    phy = static_cast<uint8_t>(phyNumber);
    speed = static_cast<uint8_t>(speedCode);
    return 0;
}

ArrayList<ParsedObject*>* PhySetLinkSpeedParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<AdpPhySetLinkSpeedParsedObject>(getCommandId(), phy, speed, adapter);
    });
}
