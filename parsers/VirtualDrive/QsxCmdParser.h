// The host SSD cache command (OY): cache devices and cached virtual drives
// listed, added, removed and brought online, the cache group's configuration,
// statistics and clear, and the flash cards' information. Its words name the
// storage library's request; it takes no adapter: the command runs once, on
// the first controller of the storage library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

// What the command line asks for, as the parser collects it and the record
// carries it.
struct QsxRequest {
    uint8_t type = 0;        // kBzUt2TypeController (host cache) or kBzUt2TypeFlashCard
    uint8_t subCommand = 0;  // the library's host-cache command
    uint8_t cardIndex = 0;   // the flash card given with -i
    std::vector<std::string> deviceNames;
    uint8_t configuredOnly = 0;
    uint8_t force = 0;
    // Lists: every device (1), or with configuredOnly the configured or the
    // unconfigured ones (0). Flash cards: all (1) or the one at cardIndex (0).
    uint8_t allDevices = 1;
    uint8_t cardInfo = 0;
};

class QsxCmdParser : public Parser {
public:
    explicit QsxCmdParser(uint16_t commandId);

    // One record (adapter 0), or null when a word is malformed.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseSubCommand(ArrayList<Token*>* tokens, unsigned char index);
    // -i N: a card index that does not fit its byte is refused rather than
    // cut to another card.
    uint32_t parseCardIndex(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseAllCards(ArrayList<Token*>* tokens, unsigned char index);

    const QsxRequest& getRequest() const { return request; }

private:
    QsxRequest request;
};

class QsxCmdParsedObject : public CopiedRecord<QsxCmdParsedObject, QsxParsedObject> {
public:
    QsxCmdParsedObject(uint16_t commandId, QsxRequest request)
        : CopiedRecord(commandId), request(std::move(request)) {}

    uint8_t getType() const { return request.type; }
    uint8_t getSubCommand() const { return request.subCommand; }
    uint8_t getCardIndex() const { return request.cardIndex; }
    const std::vector<std::string>& getDeviceNames() const { return request.deviceNames; }
    bool isConfiguredOnly() const { return request.configuredOnly != 0; }
    bool isForce() const { return request.force != 0; }
    bool isAllDevices() const { return request.allDevices != 0; }
    bool isCardInfo() const { return request.cardInfo != 0; }

private:
    QsxRequest request;
};
