// Create and verify the controller's security key
// (-CreateSecurityKey / -VerifySecurityKey -SecurityKey k [-Passphrase p]
// [-KeyID id] [-UseEKMS]), and the record that the change command shares
// with them. Keys and pass phrases are held only as long as the command
// needs them and wiped when the holder goes.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

// For a value option at index (SecurityKey, Passphrase, KeyID, ...): marks it
// and the word after it used and stores that word's text in *out. kFailed when
// no word follows or the word after it is not free text.
uint32_t takeOptionText(ArrayList<Token*>* tokens, unsigned char index, string* out);

class LockKeyParsedObject : public CopiedRecord<LockKeyParsedObject> {
public:
    LockKeyParsedObject(uint16_t commandId, const string& key, const string& passPhrase, const string& keyId,
                        uint8_t useEkm, uint8_t adapterNumber, const string& currentKey,
                        uint8_t currentIsPassPhrase);
    LockKeyParsedObject(const LockKeyParsedObject& other) = default;
    LockKeyParsedObject& operator=(const LockKeyParsedObject&) = delete;
    ~LockKeyParsedObject() override;

    string getKey() const { return key; }
    string getPassPhrase() const { return passPhrase; }
    string getCurrentKey() const { return currentKey; }
    string getKeyId() const { return keyId; }
    uint8_t getUseEkm() const { return useEkm; }
    uint8_t getCurrentIsPassPhrase() const { return currentIsPassPhrase; }

private:
    string key;
    string passPhrase;
    string currentKey;
    string keyId;
    uint8_t useEkm;
    uint8_t currentIsPassPhrase;
};

class CreateLockKeyParser : public Parser {
public:
    CreateLockKeyParser();
    ~CreateLockKeyParser() override;
    CreateLockKeyParser(const CreateLockKeyParser&) = delete;
    CreateLockKeyParser& operator=(const CreateLockKeyParser&) = delete;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseKey(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePassPhrase(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseKeyId(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseUseEkm(ArrayList<Token*>* tokens, unsigned char index);

private:
    string key;
    string passPhrase;
    string keyId;
    uint16_t command = 0;
    uint8_t useEkm = 0;
};
