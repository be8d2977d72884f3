// The scanner driver: scans a command line into a token list under the
// grammar check.
#pragma once

#include "cli/KeywordScanner.h"
#include "cli/Token.h"
#include "core/ArrayList.h"

// A keyword scanner that appends each recognized token to a token list and
// prints the grammar's error message.
class TokenListScanner : public KeywordScanner {
public:
    TokenListScanner(const char* text, ArrayList<Token*>* tokens) : KeywordScanner(text), tokens_(tokens) {}

    void reportSyntaxError() override;

protected:
    bool appendToken(uint16_t code, const std::string& text, uint32_t number) override;

private:
    ArrayList<Token*>* tokens_;
};

// Scans and checks `text`. On success prints a carriage return, 37 blanks and
// a newline (blanking what was echoed on the console line) and returns the new
// token list; on failure deletes the tokens made so far and returns null.
ArrayList<Token*>* scanCommandLine(const char* text);

// Deletes every token of the list, in order, then the list; null is ignored.
void deleteTokenList(ArrayList<Token*>* tokens);
