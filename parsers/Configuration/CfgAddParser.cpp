/*
 * Turns the tokens of a virtual-drive creation command into CfgAddParsedObject records. parse()
 * checks the tokens against the template, lets the handlers collect the option values in members,
 * and only then builds the records from those members.
 */
#include "parsers/Configuration/CfgAddParser.h"

#include "cli/TokenCodes.h"
#include "core/Result.h"
#include "core/VxAlloc.h"

CfgAddParser::CfgAddParser(uint16_t commandId) : CfgParser(commandId) {
    // The id passed in is the template key, so one class can serve several commands.
    makeSyntaxTemplate({{commandId, "LDADD"}});
    addHandler(TOKEN_HOTSPARE,
               makeCBFunctor2wRet(static_cast<CfgParser*>(this), &CfgParser::handleDriveListOption));
    addHandler(TOKEN_FORCE, makeCBFunctor2wRet(this, &CfgAddParser::handleFlag));
    addHandler(TOKEN_ENBLPI, makeCBFunctor2wRet(this, &CfgAddParser::handleFlag));
}

CfgAddParser::~CfgAddParser() = default;

// The token's code picks the flag to set; another code fails and leaves the token unmarked.
uint32_t CfgAddParser::handleFlag(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    if (word->getCode() == TOKEN_FORCE) force = 1;
    else if (word->getCode() == TOKEN_ENBLPI) piEnabled = 1;
    else return kFailed;
    word->setUsed(1);
    return 0;
}

ArrayList<ParsedObject*>* CfgAddParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        // The record copies the lists it is given, so the parser keeps its own and each adapter's
        // record can be freed independently.
        auto* record = vxNew<CfgAddParsedObject>(getCommandId(), raidLevel, force, piEnabled, readPolicy,
                                                 writePolicy, ioPolicy, badBbuPolicy, stripSizeKb, &sizes,
                                                 arrays, &drives, encryptionType, powerSavePolicy, cacheFlag,
                                                 static_cast<int8_t>(afterLd), adapter);
        if (record != nullptr && !record->isComplete()) {
            delete record;
            return nullptr;
        }
        return record;
    });
}
