// The controller firmware flash (-AdpFwFlash): the image file, the firmware
// type, and the words that skip the signature or version check or ask for
// the new firmware to start at once.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

class AdpFlashParser : public Parser {
public:
    explicit AdpFlashParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // The command word; it also takes -NoSigChk, -NoVerChk and -ResetNow
    // wherever they stand after it.
    uint32_t handleCommandWord(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleFileName(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleFwType(ArrayList<Token*>* tokens, unsigned char index);

    const string& getFileName() const { return fileName; }
    uint8_t getFwType() const { return fwType; }
    uint8_t getResetNow() const { return resetNow; }
    uint8_t getNoSigChk() const { return noSigChk; }
    uint8_t getNoVerChk() const { return noVerChk; }

private:
    string fileName;
    uint8_t fwType = 0;
    uint8_t resetNow = 0;
    uint8_t noSigChk = 0;
    uint8_t noVerChk = 0;
};

class AdpFwFlashPo : public CopiedRecord<AdpFwFlashPo> {
public:
    AdpFwFlashPo(uint16_t commandId, const string& fileName, uint8_t fwType, uint8_t resetNow,
                 uint8_t noSigChk, uint8_t noVerChk, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber),
          fileName(fileName),
          fwType(fwType),
          resetNow(resetNow),
          noSigChk(noSigChk),
          noVerChk(noVerChk) {}

    string getFileName() const { return fileName; }
    uint8_t getFwType() const { return fwType; }
    uint8_t getResetNow() const { return resetNow; }
    uint8_t getNoSigChk() const { return noSigChk; }
    uint8_t getNoVerChk() const { return noVerChk; }

private:
    string fileName;
    uint8_t fwType;
    uint8_t resetNow;
    uint8_t noSigChk;
    uint8_t noVerChk;
};
