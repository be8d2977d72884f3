// Key ids: -GetKeyID [-PhysDrv[E:S,...]] shows the controller's key id, or
// each named drive's; -SetKeyID -KeyID id sets the controller's. The named
// drives are one list shared by the records.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "core/apstring.h"
#include "parsers/PhysicalDrive/PdCmdParser.h"

class AdPdKeyIDGetSetParsedObject : public ParsedObject {
public:
    // Holds `drives` (null when no drive was named) until the record goes.
    AdPdKeyIDGetSetParsedObject(uint16_t commandId, SharedDriveList* drives, const string& keyId,
                                uint8_t adapterNumber);
    ~AdPdKeyIDGetSetParsedObject() override;
    AdPdKeyIDGetSetParsedObject(const AdPdKeyIDGetSetParsedObject&) = delete;
    AdPdKeyIDGetSetParsedObject& operator=(const AdPdKeyIDGetSetParsedObject&) = delete;

    ParsedObject* clone() override;

    // Null when no drive was named.
    ArrayList<EnclSlotId*>* getPdList() const { return drives != nullptr ? drives->get() : nullptr; }
    string getKeyId() const { return keyId; }

private:
    SharedDriveList* drives;
    string keyId;
};

class AdPdKeyIDGetSetParser : public PdCmdParser {
public:
    explicit AdPdKeyIDGetSetParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t parseKeyId(ArrayList<Token*>* tokens, unsigned char index);

private:
    // A set without KeyID sets a single blank.
    string keyId{" "};
};
