// Clearing the screen for the progress displays. A console is cleared through
// the console calls (blanks over the whole buffer, cursor home), which works
// on every console whether or not it takes terminal escape sequences. Output
// that goes to a file or a pipe gets the escape sequences, as a terminal
// reading it would expect. Never a shell command.
#include <cstdio>

#include "platform/VxPlatform.h"

void VxClearScreen() {
    std::fflush(stdout);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (out == INVALID_HANDLE_VALUE || out == nullptr || !GetConsoleScreenBufferInfo(out, &info)) {
        std::fputs("\x1b[H\x1b[2J", stdout);
        std::fflush(stdout);
        return;
    }
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home = {0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(out, home);
}
