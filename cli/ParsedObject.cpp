/*
 * Stores what a parser found as plain value fields, plus a private list of drive numbers in the
 * virtual-drive record, so that it can be read or cloned without the parser.
 */
#include "cli/ParsedObject.h"

#include "core/VxAlloc.h"

ParsedObject::ParsedObject(uint16_t commandId, uint8_t adapterNumber)
    : commandId(commandId), adapterNumber(adapterNumber) {}

ParsedObject::~ParsedObject() = default;

LdParsedObject::LdParsedObject(uint16_t commandId, List<unsigned char>* lds, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), ldNumbers(4) {
    if (lds == nullptr) return;
    // Numbers are copied one by one, so the caller's list may change or go away afterwards.
    for (uint8_t i = 0; i < lds->getCount(); ++i) ldNumbers.add((*lds)[i]);
}

LdParsedObject::~LdParsedObject() = default;

// Passing the own list to the constructor gives the clone a second list with the same numbers.
ParsedObject* LdParsedObject::clone() { return vxNew<LdParsedObject>(commandId, &ldNumbers, adapterNumber); }

// A past-the-end index and a stored "all drives" entry both give 64: with drives 3 and 7, getLd(2)
// returns 64. Check getLdCount() to tell them apart.
uint8_t LdParsedObject::getLd(uint8_t index) {
    if (index >= ldNumbers.getCount()) return kAllLds;
    return ldNumbers.get(index);
}

CfgParsedObject::CfgParsedObject(uint16_t commandId, uint8_t raidLevel, uint8_t readPolicy,
                                 uint8_t writePolicy, uint8_t ioPolicy, uint8_t badBbuPolicy,
                                 uint16_t stripSizeKb, uint8_t encryptionType, uint8_t powerSavePolicy,
                                 uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber),
      raidLevel(raidLevel),
      readPolicy(readPolicy),
      writePolicy(writePolicy),
      ioPolicy(ioPolicy),
      badBbuPolicy(badBbuPolicy),
      stripSizeKb(stripSizeKb),
      encryptionType(encryptionType),
      powerSavePolicy(powerSavePolicy) {}

CfgParsedObject::~CfgParsedObject() = default;

QsxParsedObject::QsxParsedObject(uint16_t commandId) : ParsedObject(commandId, 0) {}

QsxParsedObject::~QsxParsedObject() = default;
