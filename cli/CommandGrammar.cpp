/*
 * Runs one command line through the automaton, a token at a time from state 0, and reports the
 * first token that has no edge. checkGrammar shares one instance, built on first use.
 */
#include "cli/CommandGrammar.h"

#include "cli/GrammarCompiler.h"
#include "cli/GrammarRules.h"
#include "cli/TokenCodes.h"

// compiled_ is declared before table_, so it is complete when its view is taken; swapping the two
// members would break this.
CommandGrammar::CommandGrammar(const char* text)
    : compiled_(compileGrammar(text)), table_(compiled_.view()) {}

const CommandGrammar& CommandGrammar::instance() {
    static const CommandGrammar grammar(commandGrammarTable);
    return grammar;
}

bool CommandGrammar::startsCommand(uint16_t code) const {
    return code != TOKEN_END && table_.next(0, code) >= 0;
}

int CommandGrammar::check(GrammarTokenSource& source) const {
    int code = source.nextToken();
    if (code == TOKEN_UNKNOWN) {
        source.reportSyntaxError();
        return kNotACommand;
    }
    if (!startsCommand(static_cast<uint16_t>(code))) {
        source.reportSyntaxError();
        while (source.nextToken() != TOKEN_END) {}
        return kNotACommand;
    }
    uint32_t state = 0;
    for (;;) {
        const int64_t next = table_.next(state, static_cast<uint16_t>(code));
        if (next < 0) {
            source.reportSyntaxError();
            return kSyntaxError;
        }
        // Tested only after the edge lookup, so a line that ends too early is a syntax error.
        if (code == TOKEN_END) return kAccepted;
        state = static_cast<uint32_t>(next);
        code = source.nextToken();
    }
}

int checkGrammar(GrammarTokenSource& source) { return CommandGrammar::instance().check(source); }
