// The connector-mode commands (-AdpGetConnectorMode, -AdpSetConnectorMode):
// for the set command a mode word, then -ConnectorAll or -Connector with one
// or more connector numbers, then the adapter selection.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class MuxModeParser : public Parser {
public:
    // The connector number that stands for all connectors.
    static constexpr uint8_t kAllConnectors = 255;

    explicit MuxModeParser(uint16_t commandId);
    ~MuxModeParser() override;

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleMode(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleConnector(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t handleConnectorAll(ArrayList<Token*>* tokens, unsigned char index);

    // The mode word's token code; 0 until one is seen.
    uint16_t getMode() const { return mode; }
    // The connector numbers in the order given; kAllConnectors for all.
    ArrayList<unsigned char>* getConnectors() { return &connectors; }

private:
    uint16_t mode = 0;
    ArrayList<unsigned char> connectors;
};

class MuxModeParsedObject : public ParsedObject {
public:
    MuxModeParsedObject(uint16_t commandId, uint16_t mode, List<unsigned char>* connectors,
                        uint8_t adapterNumber);
    ~MuxModeParsedObject() override;
    ParsedObject* clone() override;

    uint16_t getMode() const { return mode; }
    uint8_t getConnectorCount() const { return connectors.getCount(); }
    // The connector at `index`; MuxModeParser::kAllConnectors past the count.
    uint8_t getConnector(uint8_t index) const;
    // False when the copy of the connector list ran out of memory.
    bool isComplete() const { return complete; }

private:
    uint16_t mode;
    ArrayList<unsigned char> connectors;
    bool complete = true;
};
