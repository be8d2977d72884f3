#include "cli/CommandGrammar.h"

#include <cctype>
#include <map>
#include <memory>

#include "cli/GrammarRules.h"
#include "cli/KeywordTable.h"

namespace {

struct Node {
    enum Kind { Reference, Sequence, Choice, Optional, OneOrMore, ZeroOrMore, EachOnce };
    Kind kind;
    std::string name;
    std::vector<std::unique_ptr<Node>> items;
};

using NodePtr = std::unique_ptr<Node>;

NodePtr makeNode(Node::Kind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
}

}  // namespace

// Reads the grammar text into rule trees, then builds the automaton: every
// use of a rule gets its own copy of the rule's states.
class GrammarCompiler {
public:
    GrammarCompiler(CommandGrammar& g, const char* text) : g_(g), text_(text) {}

    void compile() {
        std::vector<std::string> commands;
        skipSpace();
        while (pos_ < text_.size() && ok()) {
            std::string kind = identifier();
            if (kind != "def" && kind != "cmd") return fail("expected def or cmd");
            std::string name = identifier();
            if (name.empty()) return fail("expected a rule name");
            if (!expect('=')) return;
            NodePtr body = parseChoice();
            if (!expect(';')) return;
            if (rules_.count(name)) return fail("rule defined twice: " + name);
            rules_[name] = std::move(body);
            if (kind == "cmd") commands.push_back(name);
        }
        if (!ok()) return;
        if (!rules_.count("clPropOption")) return fail("clPropOption is missing");

        g_.states_.clear();
        g_.start_ = newState();
        int afterCommand = newState();
        for (const auto& c : commands) {
            auto [s, e] = build(*rules_[c]);
            link(g_.start_, s);
            link(e, afterCommand);
        }
        auto [ps, pe] = build(*rules_["clPropOption"]);
        link(afterCommand, ps);
        g_.accept_ = newState();
        g_.states_[pe].edges.push_back({TOKEN_END, g_.accept_});
    }

    bool ok() const { return g_.error_.empty(); }

private:
    CommandGrammar& g_;
    std::string text_;
    size_t pos_ = 0;
    std::map<std::string, NodePtr> rules_;
    std::vector<std::string> expanding_;

    void fail(const std::string& why) {
        if (g_.error_.empty()) g_.error_ = why + " (at offset " + std::to_string(pos_) + ")";
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    std::string identifier() {
        size_t b = pos_;
        while (pos_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        std::string id = text_.substr(b, pos_ - b);
        skipSpace();
        return id;
    }

    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    bool expect(char c) {
        if (!peek(c)) {
            fail(std::string("expected '") + c + "'");
            return false;
        }
        ++pos_;
        skipSpace();
        return true;
    }

    NodePtr parseChoice() {
        auto first = parseSequence();
        if (!peek('|')) return first;
        auto alt = makeNode(Node::Choice);
        alt->items.push_back(std::move(first));
        while (ok() && peek('|')) {
            expect('|');
            alt->items.push_back(parseSequence());
        }
        return alt;
    }

    NodePtr parseSequence() {
        auto seq = makeNode(Node::Sequence);
        while (ok() && pos_ < text_.size() && !peek('|') && !peek(')') && !peek(']') &&
               !peek('}') && !peek(',') && !peek(';'))
            seq->items.push_back(parsePostfix());
        return seq;
    }

    NodePtr parsePostfix() {
        auto n = parsePrimary();
        while (ok() && (peek('+') || peek('*'))) {
            auto rep = makeNode(peek('+') ? Node::OneOrMore : Node::ZeroOrMore);
            expect(text_[pos_]);
            rep->items.push_back(std::move(n));
            n = std::move(rep);
        }
        return n;
    }

    NodePtr parsePrimary() {
        if (peek('(')) {
            expect('(');
            auto n = parseChoice();
            expect(')');
            return n;
        }
        if (peek('[')) {
            expect('[');
            auto n = makeNode(Node::Optional);
            n->items.push_back(parseChoice());
            expect(']');
            return n;
        }
        if (peek('{')) {
            expect('{');
            auto n = makeNode(Node::EachOnce);
            n->items.push_back(parseChoice());
            while (ok() && peek(',')) {
                expect(',');
                n->items.push_back(parseChoice());
            }
            expect('}');
            if (n->items.size() > 8) fail("too many elements in { }");
            return n;
        }
        std::string id = identifier();
        if (id.empty()) {
            fail("unexpected character");
            return makeNode(Node::Sequence);
        }
        auto n = makeNode(Node::Reference);
        n->name = id;
        return n;
    }

    int newState() {
        g_.states_.emplace_back();
        return static_cast<int>(g_.states_.size() - 1);
    }

    void link(int from, int to) { g_.states_[from].epsilon.push_back(to); }

    // Builds a fresh fragment for `n`; returns its entry and exit states.
    std::pair<int, int> build(const Node& n) {
        int s = newState();
        int e = newState();
        if (!ok()) return {s, e};
        switch (n.kind) {
        case Node::Reference: {
            auto rule = rules_.find(n.name);
            if (rule != rules_.end()) {
                for (const auto& r : expanding_)
                    if (r == n.name) {
                        fail("rule refers to itself: " + n.name);
                        return {s, e};
                    }
                expanding_.push_back(n.name);
                auto [rs, re] = build(*rule->second);
                expanding_.pop_back();
                link(s, rs);
                link(re, e);
            } else {
                uint16_t code = tokenCodeByName(n.name);
                if (code == TOKEN_UNKNOWN && n.name != "UNKNOWN") {
                    fail("unknown name: " + n.name);
                    return {s, e};
                }
                g_.states_[s].edges.push_back({code, e});
            }
            break;
        }
        case Node::Sequence: {
            int at = s;
            for (const auto& item : n.items) {
                auto [is, ie] = build(*item);
                link(at, is);
                at = ie;
            }
            link(at, e);
            break;
        }
        case Node::Choice:
            for (const auto& item : n.items) {
                auto [is, ie] = build(*item);
                link(s, is);
                link(ie, e);
            }
            break;
        case Node::Optional: {
            auto [is, ie] = build(*n.items[0]);
            link(s, is);
            link(ie, e);
            link(s, e);
            break;
        }
        case Node::OneOrMore:
        case Node::ZeroOrMore: {
            auto [is, ie] = build(*n.items[0]);
            link(s, is);
            link(ie, is);
            link(ie, e);
            if (n.kind == Node::ZeroOrMore) link(s, e);
            break;
        }
        case Node::EachOnce: {
            // One state per subset of the elements already taken.
            size_t count = n.items.size();
            std::vector<int> subset(size_t{1} << count);
            for (auto& st : subset) st = newState();
            link(s, subset[0]);
            for (size_t mask = 0; mask < subset.size(); ++mask) {
                link(subset[mask], e);
                for (size_t i = 0; i < count; ++i) {
                    if (mask & (size_t{1} << i)) continue;
                    auto [is, ie] = build(*n.items[i]);
                    link(subset[mask], is);
                    link(ie, subset[mask | (size_t{1} << i)]);
                }
            }
            break;
        }
        }
        return {s, e};
    }
};

CommandGrammar::CommandGrammar(const char* text) {
    GrammarCompiler compiler(*this, text);
    compiler.compile();
    if (!error_.empty()) {
        // A grammar that failed to compile accepts nothing.
        states_.assign(2, State{});
        start_ = 0;
        accept_ = 1;
    }
}

const CommandGrammar& CommandGrammar::instance() {
    static const CommandGrammar grammar(commandGrammarText);
    return grammar;
}

void CommandGrammar::closure(std::vector<int>& set, std::vector<uint32_t>& mark,
                             uint32_t stamp) const {
    for (size_t i = 0; i < set.size(); ++i) {
        for (int next : states_[set[i]].epsilon) {
            if (mark[next] == stamp) continue;
            mark[next] = stamp;
            set.push_back(next);
        }
    }
}

bool CommandGrammar::startsCommand(uint16_t code) const {
    if (code == TOKEN_END) return false;
    std::vector<uint32_t> mark(states_.size(), 0);
    std::vector<int> set{start_};
    mark[start_] = 1;
    closure(set, mark, 1);
    for (int st : set)
        for (const auto& [c, to] : states_[st].edges)
            if (c == code) return true;
    return false;
}

int CommandGrammar::check(GrammarTokenSource& source) const {
    int code = source.nextToken();
    if (code == TOKEN_UNKNOWN) {
        source.reportSyntaxError();
        return kNotACommand;
    }
    if (!startsCommand(static_cast<uint16_t>(code))) {
        source.reportSyntaxError();
        while (source.nextToken() != TOKEN_END) {
        }
        return kNotACommand;
    }

    std::vector<uint32_t> mark(states_.size(), 0);
    uint32_t stamp = 1;
    std::vector<int> current{start_};
    mark[start_] = stamp;
    closure(current, mark, stamp);
    std::vector<int> next;
    for (;;) {
        ++stamp;
        next.clear();
        for (int st : current)
            for (const auto& [c, to] : states_[st].edges)
                if (c == code && mark[to] != stamp) {
                    mark[to] = stamp;
                    next.push_back(to);
                }
        if (next.empty()) {
            source.reportSyntaxError();
            return kSyntaxError;
        }
        if (code == TOKEN_END) return kAccepted;
        closure(next, mark, stamp);
        current.swap(next);
        code = source.nextToken();
    }
}

int checkGrammar(GrammarTokenSource& source) { return CommandGrammar::instance().check(source); }
