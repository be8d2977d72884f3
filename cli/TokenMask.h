// Masking of secrets in anything that shows or logs a command line: the value
// that follows a security-key or passphrase option is never shown in the clear.
#pragma once

#include <cstdint>

#include "cli/Token.h"
#include "core/ArrayList.h"
#include "core/apstring.h"

// What a masked value reads.
constexpr const char* kMaskedSecret = "********";

// True for the options whose value is a secret: SECURITYKEY, PASSPHRASE,
// OLDSECURITYKEY and OLDPASSPHRASE.
bool isSecretOption(uint16_t code);

// True for the codes a word of a secret's value can be scanned as (text,
// numbers, lists, an unknown word). A secret may hold blanks, and the command
// line reaches us joined with blanks, so every such word after a secret
// option is part of the secret until the next option word.
bool isSecretValueCode(uint16_t code);

// True when the token at `index` is (part of) the value of a secret option.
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
