/*
 * Parses the command that sets the speed of the controller's PCI link. The speed follows the
 * command word directly, with no option word of its own, so handleCommandWord takes both and
 * stores the number. parse then copies it, with the command id, into the records.
 */
#include "parsers/AdapterSettings/PciLinkSpeedParser.h"

#include <cstdint>

#include "cli/ParserUtil.h"
#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

PciLinkSpeedParser::PciLinkSpeedParser(uint16_t commandId) : Parser(commandId) {
    makeSyntaxTemplate(
        {{TOKEN_PCISETLINKSPEED, "PciSetLinkSpeed"}, {TOKEN_ALL_ADAPTER, "aAll"}, {TOKEN_ADAPTER, "a"}});
    // The command word gets a handler of this class because the number behind it has to be
    // consumed too.
    addHandler(TOKEN_PCISETLINKSPEED, makeCBFunctor2wRet(this, &PciLinkSpeedParser::handleCommandWord));
}

// The command word and the speed after it. A speed wider than a byte is
// refused rather than cut (257 would become speed 1).
uint32_t PciLinkSpeedParser::handleCommandWord(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    if (tokens->get(index)->getCode() != TOKEN_PCISETLINKSPEED) return kFailed;
    uint32_t value = 0;
    // The limit of UINT8_MAX is what makes the narrowing below lossless: 255 still fits, 256 is
    // refused.
    if (ParserUtil::takeOptionNumber(tokens, index, UINT8_MAX, &value) != 0) return kFailed;
    speed = static_cast<uint8_t>(value);
    return 0;
}

ArrayList<ParsedObject*>* PciLinkSpeedParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<PciLinkSpeedParsedObject>(getCommandId(), speed, adapter);
    });
}
