/*
 * Keeps one token list at a time: a new scan or the destructor deletes the previous one, so
 * pointers into it end there.
 */
#include "cli/Tokenizer.h"

#include "cli/TokenListScanner.h"
#include "core/VxAlloc.h"

Tokenizer::~Tokenizer() { deleteTokenList(tokens_); }

ArrayList<Token*>* Tokenizer::tokenize(const char* commandLine) {
    deleteTokenList(tokens_);
    tokens_ = scanCommandLine(commandLine);
    return tokens_;
}
