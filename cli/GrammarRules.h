// The text of the command-line grammar (see GrammarRules.cpp for its notation).
#pragma once

extern const char* const commandGrammarText;
