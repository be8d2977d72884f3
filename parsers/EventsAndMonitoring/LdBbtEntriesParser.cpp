/*
 * Turns a choice of virtual drives into one record per adapter, each built from the same drive
 * numbers. It adds no handlers of its own and relies on the base class to fill ldNumbers.
 */
#include "parsers/EventsAndMonitoring/LdBbtEntriesParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

LdBbtEntriesParser::LdBbtEntriesParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDGETBBTENTRIES, "GetBbtEntries"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"}});
}

ArrayList<ParsedObject*>* LdBbtEntriesParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    // An empty drive list is refused, as there would be no drive to report on.
    if (processTokens(tokens) == kFailed || ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdBbtEntriesParsedObject>(getCommandId(), &ldNumbers, adapter);
    });
}
