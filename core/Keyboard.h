// Console keyboard: the pager's key press, and the key test and key read of
// the progress displays (which end when readKey gives 27, ESC).
#pragma once

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Waits for one key press, without echo, and returns its code
    // (-1 when no key can ever come).
    virtual int getKey() = 0;
};

class OsKeyboard : public Keyboard {
public:
    static OsKeyboard* getInstance();
    int getKey() override;

private:
    OsKeyboard() = default;
};

// Nonzero when a key press is waiting (does not consume it).
int keyPressed();
// The next key without echo, waiting when none is waiting; -1 when standard
// input has ended, so a caller never blocks forever.
int readKey();
