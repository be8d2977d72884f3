// The run driver: tokenizes and checks the command line, finds the parser of
// the command word, applies the global options and hands the parsed records
// to controller management.
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Token.h"
#include "cli/Tokenizer.h"
#include "core/ArrayList.h"
#include "core/apstring.h"

class VexaroManager {
public:
    static VexaroManager* getInstance();
    virtual ~VexaroManager() = default;

    // 0 for success, 0xFFFFFFFF for a failure, or the result of controller
    // management (a firmware status or a count).
    uint32_t run(const string& commandLine);

    // Applies the global options in list order and marks their tokens used.
    void applyGlobalOptions(ArrayList<Token*>* tokens);

private:
    VexaroManager() = default;

    // Everything after the command word is known: the parser lookup, the
    // global options, the parse and the hand-over to controller management.
    // Owns and deletes `tokenizer`.
    uint32_t runCommand(Tokenizer* tokenizer, uint16_t commandCode);
    // Hands the records to controller management, which owns them from then on.
    uint32_t processRecords(ArrayList<ParsedObject*>* records);
};
