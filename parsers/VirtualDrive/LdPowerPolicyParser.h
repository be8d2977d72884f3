// The default power-saving policy of virtual drives (-LDSetPowerPolicy):
// one policy word (-Default, -Automatic, -None, -Maximum,
// -MaximumWithoutCaching), then the virtual drives and the adapters. One
// record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdPowerPolicyParser : public LdObjectsParser {
public:
    explicit LdPowerPolicyParser(uint16_t commandId);

    // Null without a policy word or a virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // A second policy word fails.
    uint32_t parsePolicy(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint16_t policy = 0;  // the policy word's token code; 0 before one is seen
};

class LdPowerPolicyParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`.
    LdPowerPolicyParsedObject(uint16_t commandId, List<unsigned char>* lds, uint16_t policy,
                              uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber), policy(policy) {}

    ParsedObject* clone() override;
    uint16_t getPolicy() const { return policy; }

private:
    uint16_t policy;
};
