// The bad-block log of virtual drives (-GetBbtEntries -Lx|-L0,1|-LALL): the
// counts of corrected and uncorrected bad-block entries of each chosen drive.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class LdBbtEntriesParser : public LdObjectsParser {
public:
    explicit LdBbtEntriesParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class LdBbtEntriesParsedObject : public LdParsedObject {
public:
    using LdParsedObject::LdParsedObject;
    ParsedObject* clone() override {
        return vxNew<LdBbtEntriesParsedObject>(commandId, &ldNumbers, adapterNumber);
    }
};
