// Masking of secrets in anything that shows or logs a command line: the value
// that follows a security-key or passphrase option is never shown in the clear.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/Token.h"
#include "core/ArrayList.h"
#include "core/apstring.h"

// What a masked value reads.
constexpr const char* kMaskedSecret = "********";

// True for the options whose value is a secret: SECURITYKEY, PASSPHRASE,
// OLDSECURITYKEY and OLDPASSPHRASE.
bool isSecretOption(uint16_t code);

// True when `word` (length bytes) is one of those options as typed: with or
// without its minus, any case. Where such a word is not read as the option
// (say, as the topic after -h), what follows it is still kept hidden.
bool isSecretOptionWord(const char* word, size_t length);

// True for the codes a word of a secret's value can be scanned as (text,
// numbers, lists, an unknown word). A secret may hold blanks, and the command
// line reaches us joined with blanks, so every such word after a secret
// option is part of the secret until the next option word.
bool isSecretValueCode(uint16_t code);

// True when the token at `index` is (part of) the value of a secret option:
// the scanner marked it so, or (for a list not built by the scanner) it
// follows such an option over tokens of the value codes.
bool isSecretToken(const ArrayList<Token*>* tokens, uint8_t index);

// The text of the token at `index` for display: its value as text, or the mask
// when it is a secret; empty for a missing token or value.
string maskedTokenText(const ArrayList<Token*>* tokens, uint8_t index);

// All tokens' display texts joined with one blank.
string maskedTokenLine(const ArrayList<Token*>* tokens);

// The same rule on a joined command-line text: the word that follows a secret
// option word (with or without its minus, any case) is masked, and so is each
// further word up to the next one that starts with a minus.
string maskedCommandLine(const char* commandLine);
