/*
 * Reads keys through the platform's _getch and _kbhit; getKey and readKey draw from the same
 * input.
 */
#include "core/Keyboard.h"

#include "platform/VxPlatform.h"

OsKeyboard* OsKeyboard::getInstance() {
    static OsKeyboard instance;
    return &instance;
}

int OsKeyboard::getKey() { return readKey(); }

int keyPressed() { return _kbhit(); }

int readKey() { return _getch(); }
