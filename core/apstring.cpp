/*
 * Implements a string that owns a NUL-terminated heap buffer of at least length_ + 1 bytes.
 * Assignments and substr share assign, while the + operators append to a copy through +=. The
 * buffer is replaced only when a text does not fit, so capacity never shrinks, and growth
 * invalidates pointers into the old buffer.
 */
#include "core/apstring.h"

#include <cstring>

namespace {

char* newBuffer(int32_t size) { return new char[static_cast<size_t>(size)]; }

int32_t textLength(const char* s) { return s ? static_cast<int32_t>(std::strlen(s)) : 0; }

}  // namespace

apstring::apstring() : length_(0), capacity_(1), buffer_(newBuffer(1)) { buffer_[0] = '\0'; }

// Members are initialised in declaration order, so length_ must be declared before capacity_,
// which reads it. A null s gives the empty string.
apstring::apstring(const char* s) : length_(textLength(s)), capacity_(length_ + 1) {
    buffer_ = newBuffer(capacity_);
    if (length_) std::memcpy(buffer_, s, static_cast<size_t>(length_));
    buffer_[length_] = '\0';
}

apstring::apstring(const apstring& o) : length_(o.length_), capacity_(o.length_ + 1) {
    buffer_ = newBuffer(capacity_);
    std::memcpy(buffer_, o.buffer_, static_cast<size_t>(length_) + 1);
}

apstring::~apstring() { delete[] buffer_; }

void apstring::assign(const char* s, int32_t len) {
    // A text inside our own buffer is at most length_ long, so it never gets here, where the
    // buffer is freed before s is read.
    if (capacity_ < len + 1) {
        char* fresh = newBuffer(len + 1);
        delete[] buffer_;
        buffer_ = fresh;
        capacity_ = len + 1;
    }
    // memmove: s may point into our own buffer.
    if (len) std::memmove(buffer_, s, static_cast<size_t>(len));
    buffer_[len] = '\0';
    length_ = len;
}

apstring& apstring::operator=(const apstring& o) {
    if (this != &o) assign(o.buffer_, o.length_);
    return *this;
}

apstring& apstring::operator=(const char* s) {
    if (s != buffer_) assign(s ? s : "", textLength(s));
    return *this;
}

apstring& apstring::operator=(char c) {
    char one[2] = {c, '\0'};
    assign(one, 1);
    return *this;
}

apstring& apstring::operator+=(const apstring& o) {
    apstring tail(o);  // a copy first, so appending a string to itself works
    int32_t newLength = length_ + tail.length_;
    // Equality grows too, as the NUL needs a byte: length 3 in capacity 4 plus one character makes
    // 4, so 5 bytes are allocated.
    if (newLength >= capacity_) {
        char* fresh = newBuffer(newLength + 1);
        std::memcpy(fresh, buffer_, static_cast<size_t>(length_) + 1);
        delete[] buffer_;
        buffer_ = fresh;
        capacity_ = newLength + 1;
    }
    std::memcpy(buffer_ + length_, tail.buffer_, static_cast<size_t>(tail.length_) + 1);
    length_ = newLength;
    return *this;
}

apstring& apstring::operator+=(char c) {
    char one[2] = {c, '\0'};
    return *this += apstring(one);
}

// A negative pos becomes 0 without shortening len. The end is worked out in 64 bits so a huge len
// cannot overflow, then held at the last character: "hello" with pos 3, len 10 has last 12, cut to
// 4, and gives "lo".
apstring apstring::substr(int32_t pos, int32_t len) const {
    if (pos < 0) pos = 0;
    apstring result;
    if (pos >= length_ || len <= 0) return result;
    int64_t last = static_cast<int64_t>(pos) + len - 1;
    if (last > length_ - 1) last = length_ - 1;
    result.assign(buffer_ + pos, static_cast<int32_t>(last - pos + 1));
    return result;
}

// An empty s is found at 0, even in an empty string; an s longer than this text makes the bound
// negative and gives -1.
int32_t apstring::find(const apstring& s) const {
    for (int32_t i = 0; i <= length_ - s.length_; ++i) {
        if (std::memcmp(buffer_ + i, s.buffer_, static_cast<size_t>(s.length_)) == 0) return i;
    }
    return -1;
}

int32_t apstring::find(char c) const {
    for (int32_t i = 0; i < length_; ++i) {
        if (buffer_[i] == c) return i;
    }
    return -1;
}

// With n above the length, buf is left untouched. A text too long for buf is cut to leave room for
// the NUL: "hello" into 4 bytes gives "hel".
void apstring::copyToBuffer(char* buf, int32_t n, char fill, size_t bufSize) const {
    if (!buf || bufSize == 0 || n > length_) return;
    if (n > 0) std::memset(buf, fill, static_cast<size_t>(n) < bufSize ? static_cast<size_t>(n) : bufSize);
    size_t copy = static_cast<size_t>(length_) < bufSize ? static_cast<size_t>(length_) : bufSize - 1;
    std::memcpy(buf, buffer_, copy);
    buf[copy] = '\0';
}

apstring operator+(const apstring& a, const apstring& b) {
    apstring r(a);
    r += b;
    return r;
}

apstring operator+(char c, const apstring& s) {
    apstring r;
    r = c;
    r += s;
    return r;
}

apstring operator+(const apstring& s, char c) {
    apstring r(s);
    r += c;
    return r;
}

// strcmp stops at the first NUL, so characters after an embedded one do not count in any of these
// comparisons.
bool operator==(const apstring& a, const apstring& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }
bool operator!=(const apstring& a, const apstring& b) { return !(a == b); }
bool operator<(const apstring& a, const apstring& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; }
bool operator<=(const apstring& a, const apstring& b) { return a < b || a == b; }
bool operator>(const apstring& a, const apstring& b) { return b < a; }
bool operator>=(const apstring& a, const apstring& b) { return b <= a; }
