// The flat form of a grammar automaton: states numbered from 0 (the start),
// each with its edges sorted by token code. A line is accepted when its
// TOKEN_END has an edge. The tool's table is static data; a grammar compiled
// from text at run time (tests) keeps the same arrays in vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GrammarTable {
    const uint32_t* firstEdge;  // stateCount + 1 entries: state s owns edges [firstEdge[s], firstEdge[s + 1])
    const uint16_t* edgeCode;   // token code of each edge, ascending within a state
    const uint32_t* edgeTarget;  // state each edge leads to
    uint32_t stateCount;

    // The state `code` leads to from `state`, or -1.
    int64_t next(uint32_t state, uint16_t code) const {
        uint32_t low = firstEdge[state];
        uint32_t high = firstEdge[state + 1];
        while (low < high) {
            const uint32_t mid = low + (high - low) / 2;
            if (edgeCode[mid] < code) low = mid + 1;
            else high = mid;
        }
        return low < firstEdge[state + 1] && edgeCode[low] == code ? int64_t{edgeTarget[low]} : -1;
    }
};

// A table compiled from grammar text, owning its arrays.
struct CompiledGrammarTable {
    std::vector<uint32_t> firstEdge;
    std::vector<uint16_t> edgeCode;
    std::vector<uint32_t> edgeTarget;
    std::string error;  // empty when the text compiled

    GrammarTable view() const {
        return {firstEdge.data(), edgeCode.data(), edgeTarget.data(),
                static_cast<uint32_t>(firstEdge.size() - 1)};
    }
};
