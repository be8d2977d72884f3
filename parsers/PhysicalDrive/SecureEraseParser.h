// Secure erase (-SecureErase -Start Simple|Normal|Thorough [-ErasePattern P
// [-ErasePattern P]] [-DeleteVd] | -Stop | -ShowProg | -ProgDsply, then
// -PhysDrv[E:S,...] or -Lx|-LALL): erases whole drives or whole virtual
// drives in the background. A pattern is eight characters 0 or 1, the first
// the highest bit.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/ArrayList.h"
#include "core/EnclSlotId.h"

class SecureErasePo : public LdParsedObject {
public:
    // Keeps its own copies of `lds` and of `drives` (which may be null).
    SecureErasePo(uint16_t commandId, List<unsigned char>* lds, uint16_t action,
                  ArrayList<EnclSlotId*>* drives, uint16_t eraseType, uint8_t pattern1, uint8_t pattern2,
                  uint8_t deleteVd, uint8_t adapterNumber);
    ~SecureErasePo() override;
    SecureErasePo(const SecureErasePo&) = delete;
    SecureErasePo& operator=(const SecureErasePo&) = delete;

    ParsedObject* clone() override;

    // The token codes of the action and (for a start) of the erase type.
    uint16_t getAction() const { return action; }
    uint16_t getEraseType() const { return eraseType; }
    uint8_t getPattern1() const { return pattern1; }
    uint8_t getPattern2() const { return pattern2; }
    // Null when virtual drives were named.
    ArrayList<EnclSlotId*>* getDriveList() const { return drives; }
    bool complete() const { return copied; }

    uint8_t deleteVd;

private:
    uint16_t eraseType;
    uint8_t pattern1;
    uint8_t pattern2;
    ArrayList<EnclSlotId*>* drives = nullptr;
    uint16_t action;
    bool copied = true;
};

class SecureEraseParser : public LdObjectsParser {
public:
    explicit SecureEraseParser(uint16_t commandId);
    ~SecureEraseParser() override;
    SecureEraseParser(const SecureEraseParser&) = delete;
    SecureEraseParser& operator=(const SecureEraseParser&) = delete;

    // Null when a handler fails or nothing to erase was named.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    uint32_t parseCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    // Start with the erase-type word after it; Stop, ShowProg, ProgDsply. One action only.
    uint32_t parseAction(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseDeleteVd(ArrayList<Token*>* tokens, unsigned char index);
    // The word and the pattern after it; a malformed pattern is reported and fails the parse.
    uint32_t parseErasePattern(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseDriveList(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parsePhysDrv(ArrayList<Token*>* tokens, unsigned char index);

private:
    ArrayList<EnclSlotId*>* drives = nullptr;
    uint16_t action = 0;
    uint16_t eraseType = 0;
    uint8_t pattern1 = 0;
    uint8_t pattern2 = 0;
    uint8_t deleteVd = 0;
};
