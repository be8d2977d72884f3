// The full-stroke seek test (-FullStrSeekTest -aN|-a0,1|-aALL): the command
// line is taken and a record made per adapter, but no controller of ours
// runs the test, so every adapter's run ends in "Un-supported command".
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"

class FullStrSeekParser : public Parser {
public:
    explicit FullStrSeekParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};

class FullStrSeekParsedObject : public CopiedRecord<FullStrSeekParsedObject> {
public:
    using CopiedRecord::CopiedRecord;
};
