/*
 * Draws and paces a progress screen. run drives the passes and leaves the drawing to its callback,
 * which can turn firmware progress into percent with percentOf, build a line with row and write it
 * with printRow.
 */
#include "CpMgmt/ProgressView.h"

#include <cstdio>

#include "core/Keyboard.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"
#include "ctrl/FrameMemo.h"
#include "platform/VxPlatform.h"

namespace progressview {

namespace {

constexpr int kEscape = 27;
// The shades of code page 437, one byte each.
constexpr char kFilled = static_cast<char>(0xB2);
constexpr char kEmpty = static_cast<char>(0xB0);
// Where the percentage stands in the bar: "1" of 100, two digits, a blank
// and "%".
constexpr uint32_t kHundreds = 22;
constexpr uint32_t kTens = 23;
constexpr uint32_t kUnits = 24;
constexpr uint32_t kBlank = 25;
constexpr uint32_t kPercentSign = 26;
constexpr uint32_t kFullPercent = 100;

}  // namespace

// The product reaches 6553500 and so needs 32 bits. 65535 gives 100 and 65534 gives 99, so only an
// ended operation shows 100.
uint32_t percentOf(uint16_t progress) { return static_cast<uint32_t>(progress) * kFullPercent / kDone; }

std::string row(const std::string& prefix, uint32_t percent, uint16_t elapsedSeconds) {
    std::string text = prefix;
    for (uint32_t column = 0; column < kBarColumns; ++column) {
        char c = column < percent / 2 ? kFilled : kEmpty;
        // The digits replace the shades: 45 fills columns 0 to 21, then shows 4 and 5. At 100 the
        // tens become 10 % 10 = 0 behind this 1.
        if (column == kHundreds && percent == kFullPercent) c = '1';
        if (column == kTens) c = static_cast<char>('0' + (percent / 10) % 10);
        if (column == kUnits) c = static_cast<char>('0' + percent % 10);
        if (column == kBlank) c = ' ';
        if (column == kPercentSign) c = '%';
        text += c;
    }
    char time[32];
    // 3725 seconds give 01:02:05; the 16-bit limit of 65535 gives 18:12:15.
    std::snprintf(time, sizeof time, " %.2d:%.2d:%.2d\n\r", elapsedSeconds / 3600, elapsedSeconds % 3600 / 60,
                  elapsedSeconds % 60);
    return text + time;
}

void printRow(const std::string& text) { OsVxPrint::getInstance()->printStraight(text.c_str()); }

void clearScreen() {
    OsVxPrint::getInstance()->flush();
    VxClearScreen();
}

void awaitKey() {
    printMessage(msg::kPressAKey);
    OsVxPrint::getInstance()->flush();
    readKey();
}

void run(const std::function<bool(int32_t pass)>& drawPass) {
    for (int32_t pass = 0;; ++pass) {
        const bool done = drawPass(pass);
        printMessage(msg::kPressEscToQuit);
        if (done) return;
        // A key is read only once one is waiting, so the display does not stop here for input.
        if (keyPressed() != 0 && (readKey() & 0xFF) == kEscape) return;
        OsVxPrint::getInstance()->flush();
        FrameMemo::waitMs(kPassMs);
    }
}

}  // namespace progressview
