// The table of every command parser class: the codes each registers and
// its family. Each class whose header exists is registered with the parser
// factory at start-up, in table order; the other codes have no parser.
//
// A family class T is found through its header parsers/FAMILY/T.h (global
// namespace) and registered from here with registerParserClass<T> under the
// codes of its row; the factory makes it with createParser<T>, so its own
// files hold neither a registration object, a creator nor a list of codes.
#pragma once

#include <cstdint>

#include "cli/Parser.h"
#include "cli/RegistrationTable.h"
#include "core/ArrayList.h"

struct ParserRegistrationRow {
    CommandFamily family;
    const char* className;
    // True for the parsers that ignore the code they are created for and
    // give their Parser part the command id 0xFFFF.
    bool ownsCommandWords;
    uint8_t codeCount;
    uint16_t codes[4];
    // Whether the class is built into this program, and access to it when so.
    bool present;
    bool (*isInstance)(Parser* parser);
};

// Registers every built class of the table with the parser factory; runs at
// start-up, and again after the factory was emptied.
void registerParserClasses();

// The rows in table order; *count receives their number.
const ParserRegistrationRow* parserRegistrationTable(uint16_t* count);
