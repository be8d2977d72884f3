// The two log files of the run, "./VxDbg.log" (debug log) and
// "./Vexaro.log" (command log), and the fronts the rest of the program calls.
// Modes: 0 append, 1 new file (emptied at the first line of the run), 2 off.
#pragma once

#include <cstdint>

#include "core/Logger.h"
#include "core/VxFormat.h"
#include "core/apstring.h"

constexpr uint8_t kLogModeAppend = 0;
constexpr uint8_t kLogModeNewFile = 1;
constexpr uint8_t kLogModeOff = 2;
constexpr uint8_t kLogModuleCommandTool = 3;  // the module every caller passes

// Ids of the log texts that several callers write.
namespace logid {
// Command log: "AdpAllInfo option execution started" (the settings-file
// commands write it too).
inline constexpr uint16_t kAllInfoStarted = 0x300;
// Debug log: "CBX opcode 0x%.8x returned with error code 0x%.8x".
inline constexpr uint16_t kOpcodeFailed = 0x301;
// Debug log: "Fatal error - failed to open file %s" (the file commands).
inline constexpr uint16_t kOpenFileFailed = 0x300;
}  // namespace logid

FileLogger& debugLogger();
FileLogger& commandLogger();

// Debug-log threshold = the smaller of level and 4.
void setDebugLogLevel(uint8_t level);
// Mode = the smaller of mode and 2; 1 puts the logger in new-file mode.
void setDebugLogMode(uint8_t mode);
void setCommandLogMode(uint8_t mode);
uint8_t getDebugLogMode();
uint8_t getCommandLogMode();

// Debug-log text `msgId` formatted with the arguments (1024-byte buffer),
// unless the log is off, the level is below the threshold or the text empty.
void logDebugMessagePacked(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, uint16_t msgId,
                           FormatArgs& args);
template <class... A>
void logDebugMessage(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, uint16_t msgId,
                     A... args) {
    const PackedFormatArgs::Arg packed[sizeof...(A) + 1] = {vxformat_detail::pack(args)...};
    PackedFormatArgs source(packed, sizeof...(A));
    logDebugMessagePacked(srcFile, line, module, level, msgId, source);
}
// Command-log text `msgId`, written as it stands (no arguments).
void logCommandMessage(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, uint16_t msgId);
// The text to the command log (unless off or below the threshold), then
// always to the console printer.
void logCommandTextAndPrint(const char* srcFile, uint32_t line, uint8_t module, uint8_t level,
                            const string& text);

const string& getDebugLogText(uint16_t id);
const string& getCommandLogText(uint16_t id);

// Back to the state at program start: modes 0, thresholds 0, append (tests).
void resetLogFiles();
