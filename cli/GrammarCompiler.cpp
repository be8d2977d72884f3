/*
 * Turns rule text into a flat edge table in passes run by compileGrammar: RuleReader parses and
 * expands the rules, determinize removes the empty moves, minimize merges states and flatten lays
 * out the edges. The reader's parse methods share one cursor and one error string; the first error
 * makes ok() false, which ends their loops and the building after them. States are plain vector
 * indices throughout. Acceptance has no flag of its own: a line is accepted through an edge for
 * TOKEN_END.
 */
#include "cli/GrammarCompiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "cli/KeywordTable.h"

namespace {

// One piece of a rule's body. A Reference uses only name; the other kinds use only items, of which
// Optional, OneOrMore and ZeroOrMore have exactly one.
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

// The automaton with empty moves, as the rule trees give it.
struct Nfa {
    // An epsilon move takes no token, an edge takes the one with its code. Targets are indices
    // because the states vector reallocates as it grows.
    struct State {
        std::vector<int> epsilon;
        std::vector<std::pair<uint16_t, int>> edges;
    };
    std::vector<State> states;
    int start = 0;
};

// Reads the grammar text into rule trees, then builds the automaton: every
// use of a rule gets its own copy of the rule's states.
class RuleReader {
public:
    explicit RuleReader(const char* text) : text_(text ? text : "") {}

    // The automaton; on failure error() is set.
    Nfa build() {
        std::vector<std::string> commands;
        skipSpace();
        while (pos_ < text_.size() && ok()) {
            std::string kind = identifier();
            if (kind != "def" && kind != "cmd") return failed("expected def or cmd");
            std::string name = identifier();
            if (name.empty()) return failed("expected a rule name");
            if (!expect('=')) return {};
            NodePtr body = parseChoice();
            if (!expect(';')) return {};
            if (rules_.count(name)) return failed("rule defined twice: " + name);
            rules_[name] = std::move(body);
            // Both kinds land in rules_, so a cmd can also be used inside another rule; only those
            // listed here are linked to the start.
            if (kind == "cmd") commands.push_back(name);
        }
        if (!ok()) return {};
        if (!rules_.count("clPropOption")) return failed("clPropOption is missing");

        // The frame is start, any one command, afterCommand, clPropOption, the TOKEN_END edge,
        // accept. All commands meet in afterCommand, so the trailing options are built once
        // instead of once per command.
        nfa_.start = newState();
        int afterCommand = newState();
        for (const auto& c : commands) {
            auto [s, e] = build(*rules_[c]);
            link(nfa_.start, s);
            link(e, afterCommand);
        }
        // The earlier check for clPropOption is needed here: operator[] on a missing name would
        // insert a null pointer, which would then be dereferenced.
        auto [ps, pe] = build(*rules_["clPropOption"]);
        link(afterCommand, ps);
        const int accept = newState();
        nfa_.states[pe].edges.push_back({TOKEN_END, accept});
        return ok() ? std::move(nfa_) : Nfa{};
    }

    const std::string& error() const { return error_; }

private:
    std::string text_;
    size_t pos_ = 0;
    std::string error_;
    std::map<std::string, NodePtr> rules_;
    // Names of the rules being expanded right now, outermost first; buildReference uses it to
    // detect recursion.
    std::vector<std::string> expanding_;
    Nfa nfa_;

    bool ok() const { return error_.empty(); }

    Nfa failed(const std::string& why) {
        fail(why);
        return {};
    }

    void fail(const std::string& why) {
        // Keeps the first error only, since later ones tend to follow from it.
        if (error_.empty()) error_ = why + " (at offset " + std::to_string(pos_) + ")";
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
        // Stops in front of a separator or closing bracket without consuming it, so the caller's
        // expect() judges it. An empty sequence is legal and matches no tokens. The ok() test also
        // ends the loop after a bad character, which parsePrimary reports without moving the
        // cursor.
        while (ok() && pos_ < text_.size() && !peek('|') && !peek(')') && !peek(']') && !peek('}') &&
               !peek(',') && !peek(';'))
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
            // buildEachOnce needs 2^n subset states and n * 2^(n-1) element copies: 8 elements
            // already give 256 and 1024.
            if (n->items.size() > 8) fail("too many elements in { }");
            return n;
        }
        std::string id = identifier();
        if (id.empty()) {
            fail("unexpected character");
            // An empty node instead of null, so callers can store the result without a check.
            return makeNode(Node::Sequence);
        }
        auto n = makeNode(Node::Reference);
        n->name = id;
        return n;
    }

    int newState() {
        nfa_.states.emplace_back();
        return static_cast<int>(nfa_.states.size() - 1);
    }

    void link(int from, int to) { nfa_.states[from].epsilon.push_back(to); }

    // Builds a fresh fragment for `n`; returns its entry and exit states.
    std::pair<int, int> build(const Node& n) {
        int s = newState();
        int e = newState();
        // After an error nothing more is expanded, but the caller still gets valid indices to
        // link.
        if (!ok()) return {s, e};
        switch (n.kind) {
            case Node::Reference: buildReference(n.name, s, e); break;
            case Node::Sequence: {
                int at = s;
                // Chains the items exit to entry; with no items, s is linked straight to e.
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
                // The way back for another round: two repetitions run s, is, ie, is, ie, e.
                // ZeroOrMore adds the bypass from s to e.
                link(ie, is);
                link(ie, e);
                if (n.kind == Node::ZeroOrMore) link(s, e);
                break;
            }
            case Node::EachOnce: buildEachOnce(n, s, e); break;
        }
        return {s, e};
    }

    // A rule's fresh copy, or one token's edge.
    void buildReference(const std::string& name, int s, int e) {
        // Names are resolved during expansion, so a rule may use one defined later in the text.
        // Rules are looked up first, so a rule hides a token of the same name.
        auto rule = rules_.find(name);
        if (rule == rules_.end()) {
            uint16_t code = tokenCodeByName(name);
            // TOKEN_UNKNOWN doubles as the lookup's "not found" answer, so it is accepted only for
            // the name UNKNOWN itself.
            if (code == TOKEN_UNKNOWN && name != "UNKNOWN") return fail("unknown name: " + name);
            nfa_.states[s].edges.push_back({code, e});
            return;
        }
        // A rule inside its own expansion would recurse without end. Using a rule twice side by
        // side is fine, because its name is popped after each copy.
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end())
            return fail("rule refers to itself: " + name);
        expanding_.push_back(name);
        auto [rs, re] = build(*rule->second);
        expanding_.pop_back();
        link(s, rs);
        link(re, e);
    }

    // One state per subset of the elements already taken.
    void buildEachOnce(const Node& n, int s, int e) {
        size_t count = n.items.size();
        std::vector<int> subset(size_t{1} << count);
        for (auto& st : subset) st = newState();
        link(s, subset[0]);
        // Bit i of mask means element i is taken. In { A , B }, B then A goes from subset 0 to 2
        // to 3. Each subset links to e, so elements can be left out. Each step needs its own copy
        // of the element: a shared one would exit into the subsets of other steps too.
        for (size_t mask = 0; mask < subset.size(); ++mask) {
            link(subset[mask], e);
            for (size_t i = 0; i < count; ++i) {
                if (mask & (size_t{1} << i)) continue;
                auto [is, ie] = build(*n.items[i]);
                link(subset[mask], is);
                link(ie, subset[mask | (size_t{1} << i)]);
            }
        }
    }
};

using StateSet = std::vector<int>;  // sorted NFA states

// The states reachable from `set` by empty moves, `set` included.
StateSet closure(const Nfa& nfa, StateSet set) {
    // The set is its own work list and grows during the loop, hence the index. seen stops the
    // cycles that repetitions create. Duplicates in the input would stay, but each token edge has
    // a target of its own. Sorting makes equal sets equal map keys.
    std::vector<bool> seen(nfa.states.size());
    for (int s : set) seen[s] = true;
    for (size_t i = 0; i < set.size(); ++i)
        for (int next : nfa.states[set[i]].epsilon)
            if (!seen[next]) {
                seen[next] = true;
                set.push_back(next);
            }
    std::sort(set.begin(), set.end());
    return set;
}

// Deterministic automaton with one map of edges per state.
using Dfa = std::vector<std::map<uint16_t, uint32_t>>;

// Subset construction; states are numbered in the order they are found, edges
// explored by ascending code, so the same text always gives the same numbers.
Dfa determinize(const Nfa& nfa) {
    Dfa dfa;
    std::map<StateSet, uint32_t> numbers;
    std::vector<StateSet> sets;
    auto number = [&](StateSet set) {
        auto [it, fresh] = numbers.emplace(std::move(set), static_cast<uint32_t>(sets.size()));
        if (fresh) {
            sets.push_back(it->first);
            dfa.emplace_back();
        }
        return it->second;
    };
    // The start set is numbered first and so becomes state 0, where CommandGrammar::check begins.
    number(closure(nfa, {nfa.start}));
    for (size_t d = 0; d < sets.size(); ++d) {
        std::map<uint16_t, StateSet> moves;
        for (int s : sets[d])
            for (const auto& [code, to] : nfa.states[s].edges) moves[code].push_back(to);
        for (auto& [code, targets] : moves) {
            const uint32_t to = number(closure(nfa, std::move(targets)));
            // The target is computed before dfa[d] is touched, because number() can grow dfa and
            // invalidate references into it.
            dfa[d][code] = to;
        }
    }
    return dfa;
}

// Merges states that no line can tell apart: same codes with edges, leading
// to merged states. A missing edge stays missing, so the token a line is
// refused at does not change. Classes are renumbered in order of their first
// state, keeping the start at 0.
Dfa minimize(const Dfa& dfa) {
    // Starts with all states in one class and splits until a round adds none. The old class is
    // part of the key, so classes never rejoin and an unchanged count means a stable partition. If
    // A and B both go to edgeless states on the same code, round one gives {A, B} and the edgeless
    // class, round two still counts 2, and it stops.
    std::vector<uint32_t> cls(dfa.size(), 0);
    size_t classCount = 1;
    for (;;) {
        std::map<std::pair<uint32_t, std::vector<std::pair<uint16_t, uint32_t>>>, uint32_t> split;
        std::vector<uint32_t> next(dfa.size());
        for (size_t s = 0; s < dfa.size(); ++s) {
            std::vector<std::pair<uint16_t, uint32_t>> signature;
            for (const auto& [code, to] : dfa[s]) signature.emplace_back(code, cls[to]);
            auto key = std::make_pair(cls[s], std::move(signature));
            next[s] = split.emplace(std::move(key), static_cast<uint32_t>(split.size())).first->second;
        }
        // Renumber by first appearance so that the numbering is canonical.
        std::vector<int64_t> renumber(split.size(), -1);
        uint32_t used = 0;
        for (size_t s = 0; s < dfa.size(); ++s) {
            if (renumber[next[s]] < 0) renumber[next[s]] = used++;
            next[s] = static_cast<uint32_t>(renumber[next[s]]);
        }
        cls.swap(next);
        if (split.size() == classCount) break;
        classCount = split.size();
    }
    Dfa merged(classCount);
    for (size_t s = 0; s < dfa.size(); ++s)
        for (const auto& [code, to] : dfa[s]) merged[cls[s]][code] = cls[to];
    return merged;
}

// The edges of state s lie from firstEdge[s] up to, not including, firstEdge[s + 1], so firstEdge
// has one entry more than there are states. Two states with 2 and 1 edges give 0, 2, 3. The maps
// iterate by code, so each state's codes are ascending.
CompiledGrammarTable flatten(const Dfa& dfa) {
    CompiledGrammarTable table;
    table.firstEdge.push_back(0);
    for (const auto& edges : dfa) {
        for (const auto& [code, to] : edges) {
            table.edgeCode.push_back(code);
            table.edgeTarget.push_back(to);
        }
        table.firstEdge.push_back(static_cast<uint32_t>(table.edgeCode.size()));
    }
    return table;
}

}  // namespace

CompiledGrammarTable compileGrammar(const char* text) {
    RuleReader reader(text);
    Nfa nfa = reader.build();
    // Must come before determinize: a failed build returns an automaton without states, and
    // closure would index its missing start.
    if (!reader.error().empty()) {
        // A grammar that failed to compile accepts nothing: a start without edges.
        CompiledGrammarTable table = flatten(Dfa(1));
        table.error = reader.error();
        return table;
    }
    return flatten(minimize(determinize(nfa)));
}
