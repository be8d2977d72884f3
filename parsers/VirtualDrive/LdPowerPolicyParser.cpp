/*
 * Parses the command that sets a power policy on virtual drives. One handler is registered for all
 * the policy words and stores the token code of the word it meets. parse then requires both a
 * policy and a drive selection before it builds the records.
 */
#include "parsers/VirtualDrive/LdPowerPolicyParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

namespace {

// The constructor registers parsePolicy for exactly these codes. A new policy word needs an entry
// here and one in the syntax template.
constexpr uint16_t kPolicyWords[] = {TOKEN_NONE, TOKEN_MAX, TOKEN_AUTO, TOKEN_DONOTCACHE, TOKEN_DEFAULT};

}  // namespace

LdPowerPolicyParser::LdPowerPolicyParser(uint16_t commandId) : LdObjectsParser(commandId) {
    makeSyntaxTemplate({{TOKEN_LDSETPOWERPOLICY, "LDSetPowerPolicy"},
                        {TOKEN_NONE, "None"},
                        {TOKEN_MAX, "Maximum"},
                        {TOKEN_AUTO, "Automatic"},
                        {TOKEN_DONOTCACHE, "MaximumWithoutCaching"},
                        {TOKEN_DEFAULT, "Default"},
                        {TOKEN_LOGICAL_DRIVE, "L"},
                        {TOKEN_ALL_LOGICAL_DRIVE, "LAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_ALL_ADAPTER, "aAll"}});
    for (uint16_t word : kPolicyWords)
        addHandler(word, makeCBFunctor2wRet(this, &LdPowerPolicyParser::parsePolicy));
}

// The code is stored without a check of its own, since the handler is registered only for the
// words in kPolicyWords. Registering it for another word would let that code through as a policy.
uint32_t LdPowerPolicyParser::parsePolicy(ArrayList<Token*>* tokens, unsigned char index) {
    if (tokens == nullptr || index >= tokens->getCount() || tokens->get(index) == nullptr) return kFailed;
    Token* word = tokens->get(index);
    // Zero means that no policy has been seen, so a second word fails even if it repeats the
    // first. It is refused before being marked as used.
    if (policy != 0) return kFailed;
    word->setUsed(1);
    policy = word->getCode();
    return 0;
}

ArrayList<ParsedObject*>* LdPowerPolicyParser::parse(ArrayList<Token*>* tokens) {
    if (!checkTokens(syntaxTemplate, tokens)) return nullptr;
    if (processTokens(tokens) == kFailed) return nullptr;
    if (policy == 0 || ldNumbers.getCount() == 0) return nullptr;
    return buildRecords([this](uint8_t adapter) -> ParsedObject* {
        return vxNew<LdPowerPolicyParsedObject>(getCommandId(), &ldNumbers, policy, adapter);
    });
}

ParsedObject* LdPowerPolicyParsedObject::clone() {
    return vxNew<LdPowerPolicyParsedObject>(commandId, &ldNumbers, policy, adapterNumber);
}
