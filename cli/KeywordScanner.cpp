#include "cli/KeywordScanner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "cli/KeywordTable.h"
#include "cli/TokenMask.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string trimBlanks(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The word without one leading minus and without surrounding blanks.
std::string keywordOf(const std::string& word) {
    std::string w = trimBlanks(word);
    if (!w.empty() && w[0] == '-') w.erase(0, 1);
    return trimBlanks(w);
}

// Digits to a number. Values beyond 32 bits become 0xFFFFFFFF so that every
// range check further on refuses them instead of seeing a wrapped value.
uint32_t digitsValue(const std::string& digits) {
    uint64_t v = 0;
    for (char c : digits) {
        if (!isDigit(c)) break;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(v);
}

}  // namespace

KeywordScanner::KeywordScanner(const char* text) : text_(text ? text : "") {}

// A quoted text is one token, but a secret option inside it is still followed
// by what the user typed as a secret: the words after it are masked too.
std::string KeywordScanner::lastTokenText() const {
    if (lastIsSecret_) return std::string(kMaskedSecret);
    return maskedCommandLine(lastTokenText_.c_str()).c_str();
}

void KeywordScanner::echo(char c) { std::fputc(c, stdout); }

void KeywordScanner::fatal(const char* text) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    std::exit(2);
}

void KeywordScanner::checkLength(size_t length) {
    if (length > kMaxLexeme) fatal("token too large, exceeds YYLMAX");
}

size_t KeywordScanner::skipBlanks(size_t p) const {
    while (p < text_.size() && isBlank(text_[p])) ++p;
    return p;
}

size_t KeywordScanner::skipDigits(size_t p) const {
    while (p < text_.size() && isDigit(text_[p])) ++p;
    return p;
}

int KeywordScanner::nextToken() {
    for (;;) {
        if (pos_ >= text_.size()) return TOKEN_END;
        int code = -1;
        tokenStart_ = pos_;
        switch (mode_) {
            case Mode::FirstWord: code = scanFirstWord(); break;
            case Mode::Option: code = scanOption(); break;
            case Mode::Raw: code = scanRaw(); break;
        }
        if (code >= 0) return code;
    }
}

int KeywordScanner::emit(int code, const std::string& value, uint32_t number, const std::string& shown) {
    noteSecret(code, shown);  // before the append, which reads it
    if (!appendToken(static_cast<uint16_t>(code), value, number)) code = kTokenListFull;
    lastTokenText_ = shown;
    return code;
}

// A secret may hold blanks: the words that follow a secret option stay part of
// its value, and are never shown, until a word that starts with a minus (what
// the masked command line in the logs hides too), whatever tokens the words
// split into. A secret option word counts even where it is read as plain text
// (after -h, or as another option's value): the user still typed a secret
// after it.
void KeywordScanner::noteSecret(int code, const std::string& shown) {
    lastIsSecret_ = previousIsSecretOption_ || (secretRun_ && !startsOptionWord(tokenStart_));
    secretRun_ = lastIsSecret_;
    previousIsSecretOption_ =
        isSecretOption(static_cast<uint16_t>(code)) || isSecretOptionWord(shown.data(), shown.size());
}

bool KeywordScanner::startsOptionWord(size_t p) const {
    p = skipBlanks(p);
    return p < text_.size() && text_[p] == '-' && (p == 0 || isBlank(text_[p - 1]));
}

// ---- first-word mode ---------------------------------------------------------

int KeywordScanner::scanFirstWord() {
    if (text_[pos_] == '\n') {
        ++pos_;
        return -1;
    }
    size_t p = skipBlanks(pos_);
    if (p < text_.size() && text_[p] == '-') ++p;
    p = skipBlanks(p);
    while (p < text_.size() && text_[p] != '-' && !isBlank(text_[p]) && text_[p] != '\n') ++p;
    p = skipBlanks(p);
    checkLength(p - pos_);
    std::string matched(text_.substr(pos_, p - pos_));
    pos_ = p;
    return firstWordAction(matched);
}

int KeywordScanner::firstWordAction(const std::string& matched) {
    std::string word = keywordOf(matched);
    std::string shown = trimBlanks(matched);
    const KeywordRow* row = findKeyword(word, keywordState_);
    if (!row) {
        lastTokenText_ = shown;
        // A newline does not end a secret: only a word with a minus does.
        noteSecret(TOKEN_UNKNOWN, shown);
        return TOKEN_UNKNOWN;
    }
    int code = emit(row->code, word, 0, shown);
    keywordState_ = row->stateAfter;
    switch (row->code) {
        case TOKEN_HELP:
        case TOKEN_HELP_SHT:
        case TOKEN_Q_MARK:
            rawOptionCheck_ = true;
            mode_ = Mode::Raw;
            break;
        case TOKEN_ADPSETSASA:
        case TOKEN_ADPSETSUBOEMID: mode_ = Mode::Raw; break;
        case TOKEN_SET_LDPROPERTY:
        case TOKEN_SNAPSHOT:
        case TOKEN_CFGQUICKSTACKADD:
            rawOptionCheck_ = true;
            mode_ = Mode::Option;
            break;
        default: mode_ = Mode::Option; break;
    }
    return code;
}

// ---- option mode -------------------------------------------------------------

// O1: an optional minus, optional blanks, letters, optional blanks.
size_t KeywordScanner::matchOptionWord(size_t p) const {
    size_t q = p;
    if (q < text_.size() && text_[q] == '-') ++q;
    q = skipBlanks(q);
    size_t letters = q;
    while (q < text_.size() && isLetter(text_[q])) ++q;
    if (q == letters) return 0;
    return skipBlanks(q) - p;
}

// O3: digits "." 1-3 digits; or "." 1-3 digits and blanks.
size_t KeywordScanner::matchDecimal(size_t p) const {
    size_t q = skipDigits(p);
    bool leadingDigits = q > p;
    if (q >= text_.size() || text_[q] != '.') return 0;
    size_t f = q + 1;
    size_t end = f;
    while (end < text_.size() && end - f < 3 && isDigit(text_[end])) ++end;
    if (end == f) return 0;
    if (leadingDigits) return end - p;
    return skipBlanks(end) - p;
}

// O4: digits and blanks.
size_t KeywordScanner::matchNumber(size_t p) const {
    size_t q = skipDigits(p);
    if (q == p) return 0;
    return skipBlanks(q) - p;
}

size_t KeywordScanner::matchPercent(size_t p) const {
    if (text_[p] != '%') return 0;
    return skipBlanks(p + 1) - p;
}

// O6: "[" then items "encl : slot" (encl digits, none, or "?") separated by
// blanks and optional commas, then "]" and blanks.
size_t KeywordScanner::matchSlotList(size_t p) const {
    if (text_[p] != '[') return 0;
    size_t q = skipBlanks(p + 1);
    bool any = false;
    for (;;) {
        size_t item = q;
        if (item < text_.size() && text_[item] == '?') ++item;
        else item = skipDigits(item);
        item = skipBlanks(item);
        if (item >= text_.size() || text_[item] != ':') break;
        item = skipBlanks(item + 1);
        size_t slot = skipDigits(item);
        if (slot == item) break;
        q = skipBlanks(slot);
        if (q < text_.size() && text_[q] == ',') ++q;
        q = skipBlanks(q);
        any = true;
    }
    if (!any || q >= text_.size() || text_[q] != ']') return 0;
    return skipBlanks(q + 1) - p;
}

// O7: "[" blanks digits, then groups of blanks, an optional comma, blanks and
// digits, then blanks "]" blanks.
size_t KeywordScanner::matchNumberList(size_t p) const {
    if (text_[p] != '[') return 0;
    size_t q = skipDigits(skipBlanks(p + 1));
    if (q == skipBlanks(p + 1)) return 0;
    for (;;) {
        size_t g = skipBlanks(q);
        if (g < text_.size() && text_[g] == ',') ++g;
        g = skipBlanks(g);
        size_t d = skipDigits(g);
        if (d == g) break;
        q = d;
    }
    q = skipBlanks(q);
    if (q >= text_.size() || text_[q] != ']') return 0;
    return skipBlanks(q + 1) - p;
}

// O8: a double-quoted text (newlines allowed) and blanks.
size_t KeywordScanner::matchQuoted(size_t p) const {
    if (text_[p] != '"') return 0;
    size_t close = text_.find('"', p + 1);
    if (close == std::string_view::npos) return 0;
    return skipBlanks(close + 1) - p;
}

int KeywordScanner::scanOption() {
    char c = text_[pos_];
    if (c == '\n') {
        keywordState_ = 0;
        mode_ = Mode::FirstWord;
        ++pos_;
        return -1;
    }
    // Longest match wins; on a tie the pattern listed first.
    enum { None, Word, Decimal, Number, Percent, SlotList, NumberList, Quoted };
    const size_t lengths[] = {0,
                              matchOptionWord(pos_),
                              matchDecimal(pos_),
                              matchNumber(pos_),
                              matchPercent(pos_),
                              matchSlotList(pos_),
                              matchNumberList(pos_),
                              matchQuoted(pos_)};
    int best = None;
    for (int i = Word; i <= Quoted; ++i)
        if (lengths[i] > lengths[best]) best = i;
    if (best == None) {
        // A stray character inside a secret is part of the secret.
        if (!(secretRun_ || previousIsSecretOption_) || startsOptionWord(pos_)) echo(c);
        ++pos_;
        return -1;
    }
    size_t length = lengths[best];
    checkLength(length);
    std::string matched(text_.substr(pos_, length));
    pos_ += length;
    std::string trimmed = trimBlanks(matched);
    switch (best) {
        case Word: return optionWordAction(matched);
        case Decimal: return emit(TOKEN_DEC_NUMBER, trimmed, 0, trimmed);
        case Number: return emit(TOKEN_NUMBER, trimmed, digitsValue(trimmed), trimmed);
        case Percent: return emit(TOKEN_PERCENT, "%", 0, "%");
        case SlotList:
        case NumberList: {
            size_t close = matched.rfind(']');
            std::string inner = matched.substr(1, close - 1);
            return emit(best == SlotList ? TOKEN_CHANNEL_TARGET_LIST : TOKEN_ENCDEVID_LIST, trimBlanks(inner),
                        0, trimBlanks("[" + inner));
        }
        default: {  // Quoted
            size_t close = matched.find('"', 1);
            std::string inner = matched.substr(1, close - 1);
            return emit(TOKEN_ALPHANUM_CONSTANT, inner, 0, inner);
        }
    }
}

int KeywordScanner::optionWordAction(const std::string& matched) {
    std::string word = keywordOf(matched);
    std::string shown = trimBlanks(matched);
    const KeywordRow* row = findKeyword(word, keywordState_);
    if (!row) {
        lastTokenText_ = shown;
        noteSecret(TOKEN_UNKNOWN, shown);
        return TOKEN_UNKNOWN;
    }
    int code = emit(row->code, word, 0, shown);
    switch (row->code) {
        case TOKEN_STARTOFFSET:
        case TOKEN_ENDOFFSET:
        case TOKEN_SNAPSHOT_NAME:
        case TOKEN_VIEW_NAME: mode_ = Mode::Raw; break;
        case TOKEN_NAME:
            if (rawOptionCheck_) mode_ = Mode::Raw;
            break;
        default:
            if (row->stateAfter == KeywordRow::kRawNext) mode_ = Mode::Raw;
            break;
    }
    return code;
}

// ---- raw mode ----------------------------------------------------------------

int KeywordScanner::scanRaw() {
    char c = text_[pos_];
    if (c == '\n') {
        echo(c);
        ++pos_;
        return -1;
    }
    size_t p = pos_;
    if (isBlank(c)) {
        p = skipBlanks(p);
    } else {
        while (p < text_.size() && !isBlank(text_[p]) && text_[p] != '\n') ++p;
        p = skipBlanks(p);
    }
    checkLength(p - pos_);
    std::string matched(text_.substr(pos_, p - pos_));
    pos_ = p;
    return rawWordAction(matched);
}

int KeywordScanner::rawWordAction(const std::string& matched) {
    std::string w = trimBlanks(matched);
    if (rawOptionCheck_) {
        // After a help word or a command that names things, a global option
        // may stand where the value would.
        rawOptionCheck_ = false;
        const KeywordRow* row = findKeyword(keywordOf(w), keywordState_);
        if (row && (row->code == TOKEN_PAGEBRK || row->code == TOKEN_SILENT || row->code == TOKEN_NOLOG)) {
            mode_ = Mode::Option;
            return emit(row->code, w, 0, w);
        }
        if (row && row->code == TOKEN_APP_LOG_FILE_NAME) return emit(row->code, w, 0, w);
    }
    mode_ = Mode::Option;
    return emit(TOKEN_ALPHANUM_CONSTANT, w, 0, w);
}
