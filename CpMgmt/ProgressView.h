// The live progress displays of background operations (the operations of
// virtual drives, and those of drives): the screen is cleared and redrawn
// once a second, one row per operation with a fifty-column bar, until every
// operation shown has ended or ESC is pressed. The firmware is asked only
// on every fifteenth pass; between those the displays count the elapsed
// time themselves. A display supplies its own heading and rows; the pass
// loop, the rows' bar and time, the screen clearing and the keys are here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace progressview {

inline constexpr int32_t kRefreshPasses = 15;  // the firmware is asked on passes 0, 15, 30, ...
inline constexpr uint32_t kPassMs = 1000;
inline constexpr uint16_t kDone = 0xFFFF;  // progress of an operation that has ended
inline constexpr uint32_t kBarColumns = 50;

inline bool isRefreshPass(int32_t pass) { return pass % kRefreshPasses == 0; }

// Progress (0 to 65535) in whole percent, the fraction dropped.
uint32_t percentOf(uint16_t progress);

// A row: `prefix`, the bar of `percent` (dark shades over the first
// percent / 2 columns, light shades after them, the percentage written
// over columns 22 to 26), then the elapsed time as " hh:mm:ss\n\r".
std::string row(const std::string& prefix, uint32_t percent, uint16_t elapsedSeconds);

// Writes a row to the console only: rows are neither paged nor copied to
// the console-copy log.
void printRow(const std::string& text);

// Clears the screen once everything printed so far has reached it.
void clearScreen();

// "  Press a key to continue..." and one key, which is dropped (nothing
// waits when no key can ever come).
void awaitKey();

// Runs the passes from 0: `drawPass` clears the screen and draws it, and
// returns true when no operation it shows still runs. After each pass the
// ESC line; the display ends after a pass that found everything ended, or
// when ESC was pressed during it; any other key is dropped. Between passes
// a second goes by.
void run(const std::function<bool(int32_t pass)>& drawPass);

}  // namespace progressview
