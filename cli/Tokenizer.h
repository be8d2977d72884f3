// Owns the tokens of one command line: tokenizes it (scanner and grammar
// check) and deletes every token with itself.
#pragma once

#include "cli/Token.h"
#include "core/ArrayList.h"

class Tokenizer {
public:
    Tokenizer() = default;
    virtual ~Tokenizer();

    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Scans and checks the command line. The list, owned by the tokenizer, or
    // null when the line failed the check (the message has been printed).
    ArrayList<Token*>* tokenize(const char* commandLine);

    ArrayList<Token*>* getTokens() const { return tokens_; }

private:
    ArrayList<Token*>* tokens_ = nullptr;
};
