// The command-line grammar as a deterministic automaton over token codes. The
// grammar has no nesting, so one state is all a check needs; the first token
// that has no edge from the current state is the one no rule can continue
// with.
//
// The tool's automaton is a static table (CommandGrammarTable.cpp) built from
// the rule text in GrammarRules.cpp by GrammarCompiler, so a run compiles
// nothing; a test rebuilds the table from the text and keeps the two equal.
#pragma once

#include <cstdint>
#include <string>

#include "cli/GrammarTable.h"

// Where the grammar check reads its tokens from and reports its error.
class GrammarTokenSource {
public:
    virtual ~GrammarTokenSource() = default;
    // The next token's code; 0 at the end of the line.
    virtual int nextToken() = 0;
    // Prints the syntax-error message naming the last token read.
    virtual void reportSyntaxError() = 0;
};

class CommandGrammar {
public:
    // Results of check().
    static constexpr int kAccepted = 0;
    static constexpr int kNotACommand = -1;  // first word: unknown or no command starts with it
    static constexpr int kSyntaxError = 1;

    // The grammar of the tool, over its static table.
    static const CommandGrammar& instance();

    // Compiles a grammar text. On failure error() tells why and every line is refused.
    explicit CommandGrammar(const char* text);
    // Runs over a table that outlives the grammar.
    explicit CommandGrammar(const GrammarTable& table) : table_(table) {}

    CommandGrammar(const CommandGrammar&) = delete;
    CommandGrammar& operator=(const CommandGrammar&) = delete;

    const std::string& error() const { return compiled_.error; }
    const GrammarTable& table() const { return table_; }

    // Pulls tokens until the line is accepted or refused. A refusal prints
    // the message once. When the first token starts no command rule the rest
    // of the line is still read (its stray characters still reach the
    // console); an unknown first word ends the check at once.
    int check(GrammarTokenSource& source) const;

    // True when some command rule starts with `code`.
    bool startsCommand(uint16_t code) const;

private:
    CompiledGrammarTable compiled_;  // empty over a static table
    GrammarTable table_;
};

// Checks one command line against the tool's grammar (CommandGrammar::check).
int checkGrammar(GrammarTokenSource& source);
