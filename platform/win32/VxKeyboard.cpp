// The keyboard read of the Windows build (see VxWindows.h): a key from the
// console when standard input is one; otherwise standard input is a file, a
// pipe or nothing, and its next byte stands for the key, -1 once it has
// ended, so that a pager or a prompt in a run without a console ends instead
// of waiting for a key that can never come.
#include <cstdio>

#include "platform/win32/VxWindows.h"

#undef _getch

int VxGetch() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (in != nullptr && in != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mode)) return _getch();
    // Through the runtime's stream, so that nothing it has buffered is skipped.
    const int byte = std::fgetc(stdin);
    return byte == EOF ? -1 : byte;
}
