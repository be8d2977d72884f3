/*
 * Produces a one-record list for the controller count, with an empty syntax template because the
 * command has no options of its own.
 */
#include "parsers/AdapterInfo/AdpCountParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

AdpCountParser::AdpCountParser(uint16_t commandId) : Parser(commandId) {
    syntaxTemplate = vxNew<ArrayList<Token*>>(0);
}

ArrayList<ParsedObject*>* AdpCountParser::parse(ArrayList<Token*>* tokens) {
    checkTokens(syntaxTemplate, tokens);
    if (processTokens(tokens) == kFailed) return nullptr;
    auto* records = vxNew<ArrayList<ParsedObject*>>(1);
    if (records == nullptr) return nullptr;
    ParsedObject* record = vxNew<AdpCountParsedObject>(getCommandId());
    // Until add succeeds the record belongs to this method, so both objects are deleted here.
    if (record == nullptr || !records->add(record)) {
        delete record;
        delete records;
        return nullptr;
    }
    return records;
}
