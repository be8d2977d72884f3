// Showing (-LDGetProp) and changing (-LDSetProp) one property of the selected
// virtual drives. The property word stands right after the command word; a
// word of the other command there is refused. -LDSetProp -Name takes the
// free text that follows as the new name, and -Immediate makes write back
// wait for nothing. One record per adapter.
#pragma once

#include <cstdint>
#include <string>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdPropParser : public LdObjectsParser {
public:
    static constexpr uint16_t kNoProperty = 0xFFFF;

    explicit LdPropParser(uint16_t commandId);

    // Null when the line names no property or selects no virtual drive.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;

    // The command word, and the property word after it.
    uint32_t parseProperty(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseName(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseDsblPi(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseImmediate(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint16_t property = kNoProperty;
    uint8_t immediate = 0;
    std::string name;
};

class LdPropParsedObject : public LdParsedObject {
public:
    // Keeps its own copies of `lds` and `name`.
    LdPropParsedObject(uint16_t commandId, List<unsigned char>* lds, uint16_t property, uint8_t immediate,
                       const std::string& name, uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber),
          immediate(immediate),
          property(property),
          name(name) {}

    ParsedObject* clone() override;
    uint16_t getProperty() const { return property; }
    // "" when -Name had no text after it, or for another property.
    const std::string& getName() const { return name; }

    uint8_t immediate;

private:
    uint16_t property;
    std::string name;
};
