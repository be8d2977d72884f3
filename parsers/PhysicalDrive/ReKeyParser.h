// Change the controller's security key (-ChangeSecurityKey
// -OldSecurityKey k | -OldPassphrase p -SecurityKey k [-Passphrase p]
// [-KeyID id] [-UseEKMS]) into the record of the create command.
#pragma once

#include <cstdint>

#include "cli/Parser.h"
#include "core/apstring.h"
#include "parsers/PhysicalDrive/CreateLockKeyParser.h"

class ReKeyParser : public Parser {
public:
    ReKeyParser();
    ~ReKeyParser() override;
    ReKeyParser(const ReKeyParser&) = delete;
    ReKeyParser& operator=(const ReKeyParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseKey(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePassPhrase(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseKeyId(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseUseEkm(ArrayList<Token*>* tokens, unsigned char index);
    // OldSecurityKey and OldPassphrase; the second also marks the current
    // value as a pass phrase, which a later OldSecurityKey does not undo.
    uint32_t parseCurrentKey(ArrayList<Token*>* tokens, unsigned char index);

private:
    string key;
    string passPhrase;
    string currentKey;
    string keyId;
    uint8_t useEkm = 0;
    uint8_t currentIsPassPhrase = 0;
};
