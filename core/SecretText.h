// Secrets (security keys, pass phrases) typed on the command line live in
// program strings for as long as a command needs them; when such a string is
// done with, its bytes are overwritten before the buffer is freed, so that no
// copy outlives its use in memory.
#pragma once

#include "core/apstring.h"

// Overwrites every byte of `text` (in a way the optimizer keeps) and leaves
// it empty.
inline void wipeSecret(apstring& text) {
    volatile char* p = text.length() > 0 ? &text[0] : nullptr;
    for (int32_t i = 0; i < text.length(); ++i) p[i] = '\0';
    text = "";
}
