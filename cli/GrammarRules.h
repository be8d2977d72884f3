// The command-line grammar: its text (see GrammarRules.cpp for its notation),
// the single source of truth, and the automaton compiled from it ahead of
// time (CommandGrammarTable.cpp, written by the grammar test from the text
// and checked against it on every test run).
#pragma once

#include "cli/GrammarTable.h"

extern const char* const commandGrammarText;
extern const GrammarTable commandGrammarTable;
