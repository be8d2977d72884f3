// Compiles grammar rule text (notation in GrammarRules.cpp) into the flat
// automaton of GrammarTable.h: the rules become trees, every use of a rule a
// fresh copy of its states with empty moves, then the subset construction
// makes it deterministic and equal states are merged. Used to build and to
// check the static table and by tests with grammars of their own; a run of
// the tool never compiles.
#pragma once

#include "cli/GrammarTable.h"

CompiledGrammarTable compileGrammar(const char* text);
