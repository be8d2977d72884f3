// The command-line grammar compiled into an automaton over token codes. The
// grammar has no nesting, so the set of positions the line may have reached
// is all the state a check needs; the first token that empties that set is the
// one no rule can continue with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // The grammar of the tool, compiled on first use.
    static const CommandGrammar& instance();

    // Compiles a grammar text. On failure error() tells why and every line is refused.
    explicit CommandGrammar(const char* text);

    const std::string& error() const { return error_; }

    // Pulls tokens until the line is accepted or refused. A refusal prints
    // the message once. When the first token starts no command rule the rest
    // of the line is still read (its stray characters still reach the
    // console); an unknown first word ends the check at once.
    int check(GrammarTokenSource& source) const;

    // True when some command rule starts with `code`.
    bool startsCommand(uint16_t code) const;

private:
    struct State {
        std::vector<int> epsilon;
        std::vector<std::pair<uint16_t, int>> edges;
    };
    friend class GrammarCompiler;

    std::vector<State> states_;
    int start_ = 0;
    int accept_ = 0;
    std::string error_;

    void closure(std::vector<int>& set, std::vector<uint32_t>& mark, uint32_t stamp) const;
};

// Checks one command line against the tool's grammar (CommandGrammar::check).
int checkGrammar(GrammarTokenSource& source);
