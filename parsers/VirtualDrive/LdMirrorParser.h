// The mirror of a virtual drive: -LDViewMirror shows it, -LDJoinMirror
// joins the drive with it (-DataSrc: which side the data comes from, -force
// to overwrite the drive), -LDBreakMirror is refused. The virtual drives,
// then the adapters. One record per adapter.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdMirrorParser : public LdObjectsParser {
public:
    static constexpr uint8_t kNoDataSrc = 255;

    explicit LdMirrorParser(uint16_t commandId);

    // Null without a virtual-drive selection.
    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    // -DataSrc once, with a number that fits a byte.
    uint32_t parseDataSrc(ArrayList<Token*>* tokens, unsigned char index);
    uint32_t parseForce(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint8_t dataSrc = kNoDataSrc;
    uint8_t force = 0;
};

class LdMirrorParsedObject : public LdParsedObject {
public:
    // Keeps its own copy of `lds`.
    LdMirrorParsedObject(uint16_t commandId, List<unsigned char>* lds, uint8_t force, uint8_t dataSrc,
                         uint8_t adapterNumber)
        : LdParsedObject(commandId, lds, adapterNumber), force(force), dataSrc(dataSrc) {}

    ParsedObject* clone() override;
    uint8_t getForce() const { return force; }
    uint8_t getDataSrc() const { return dataSrc; }

private:
    uint8_t force;
    uint8_t dataSrc;
};
