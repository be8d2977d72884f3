// Destroy the controller's security key (-DestroySecurityKey [-Force]; on
// controllers of OEM id 2 -DeleteSecurityKey [-Force]). Both words make a
// record of the destroy command; the second is marked in it.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class DestroyLockKeyParsedObject : public CopiedRecord<DestroyLockKeyParsedObject> {
public:
    DestroyLockKeyParsedObject(uint16_t commandId, uint8_t force, uint8_t deleteWord, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber), force(force), deleteWord(deleteWord) {}

    uint8_t getForce() const { return force; }
    // 1 when the command was typed as DeleteSecurityKey.
    uint8_t getDeleteWord() const { return deleteWord; }

private:
    uint8_t force;
    uint8_t deleteWord;
};

class DestroyLockKeyParser : public Parser {
public:
    DestroyLockKeyParser();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t force = 0;
    uint8_t deleteWord = 0;
};
