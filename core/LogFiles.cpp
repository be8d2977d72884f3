/*
 * Writes the program's messages to two loggers, each built at its first use and shared by the
 * whole process, with one mode per log kept beside them. A debug message is checked against mode
 * and threshold, looked up by id, formatted into a local buffer and handed to its logger; a
 * command message follows much the same path with its text unformatted. Mode off is enforced here,
 * while new-file mode is passed on to the logger, which empties the file at its next line. Setting
 * a mode or a level opens no file.
 */
#include "core/LogFiles.h"

#include "core/TextTable.h"
#include "core/VxFormat.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"

namespace {

constexpr uint8_t kMaxDebugLevel = 4;
uint8_t g_debugLogMode = kLogModeAppend;
uint32_t g_commandLogMode = kLogModeAppend;

// A mode above 2 counts as off, so 7 becomes 2 and an out-of-range setting can never empty a log
// file.
uint8_t clampMode(uint8_t mode) { return mode < kLogModeOff ? mode : kLogModeOff; }

}  // namespace

FileLogger& debugLogger() {
    static FileLogger logger("./VxDbg.log", 3, 0);
    return logger;
}

FileLogger& commandLogger() {
    static FileLogger logger("./Vexaro.log", 3, 0);
    return logger;
}

void setDebugLogLevel(uint8_t level) {
    debugLogger().setLevel(level < kMaxDebugLevel ? level : kMaxDebugLevel);
}

void setDebugLogMode(uint8_t mode) {
    g_debugLogMode = clampMode(mode);
    // setOpenMode also clears the logger's emptied mark, so a second call with mode 1 empties the
    // file again at the next line written.
    if (g_debugLogMode == kLogModeNewFile) debugLogger().setOpenMode(FileLogger::kNewFile);
}

void setCommandLogMode(uint8_t mode) {
    g_commandLogMode = clampMode(mode);
    if (g_commandLogMode == kLogModeNewFile) commandLogger().setOpenMode(FileLogger::kNewFile);
}

uint8_t getDebugLogMode() { return g_debugLogMode; }
uint8_t getCommandLogMode() { return static_cast<uint8_t>(g_commandLogMode); }

void resetLogFiles() {
    g_debugLogMode = kLogModeAppend;
    g_commandLogMode = kLogModeAppend;
    debugLogger().setLevel(0);
    debugLogger().setOpenMode(FileLogger::kAppend);
    commandLogger().setLevel(0);
    commandLogger().setOpenMode(FileLogger::kAppend);
}

const string& getDebugLogText(uint16_t id) {
    // The high byte of an id picks the group and the low byte the row: 0x302 is group 3, row 2. A
    // new id needs a high byte below 8 and a low byte below 32, or its text is dropped and the
    // message is not written. Callers must pass arguments that match the conversions in the text,
    // in the same order.
    static const TextTable table{
        {0x000, "Fatal error - cannot get VXK instance"},
        {0x001, "VXK instance created successfully"},
        {0x002, "Fatal error - cannot create a new tokenizer"},
        {0x003, "Created a new tokenizer successfully"},
        {0x004, "Parser has parsed token list successfully"},
        {0x005, "Get Instance of CpVxMgmt successfull"},
        {0x100, "tokenize() method called on Tokenizer "},
        {0x200, "Fatal error - cannot get Parser Factory Instance"},
        {0x201, "Parser Factory Instance get successfull"},
        {0x300, "Fatal error - failed to open file %s"},
        {0x301, "CBX opcode 0x%.8x returned with error code 0x%.8x"},
        {0x302, "Event Opcode: 0x%.8x, seqNum: %d, retCode: %d, Event Count: %d"},
    };
    return table.get(id);
}

const string& getCommandLogText(uint16_t id) {
    // These ids overlap those of the debug table: 0x300 is a failed file open there and the start
    // of an option here, so an id must go to the function of its own log.
    static const TextTable table{
        {0x300, "AdpAllInfo option execution started"},
        {0x301, "AdpAllInfo option execution completed successfully"},
        {0x302, "AdpAlarm option execution started"},
        {0x303, "AdpAlarm option execution completed successfully"},
        {0x304, "CfgDisplay option execution started"},
        {0x305, "CfgDisplay option execution completed successfully"},
        {0x306, "LdAdd option execution started"},
        {0x307, "LdAdd option execution completed successfully"},
    };
    return table.get(id);
}

void logDebugMessagePacked(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, uint16_t msgId,
                           FormatArgs& args) {
    FileLogger& logger = debugLogger();
    // Tested before the lookup, so a suppressed message is never formatted. A level equal to the
    // threshold passes.
    if (g_debugLogMode == kLogModeOff || level < logger.getLevel()) return;
    const string& text = getDebugLogText(msgId);
    if (text.length() == 0) return;
    char buffer[kFileMessageBufferSize] = {};
    vxFormat(buffer, sizeof buffer, text.c_str(), args);
    logger.log(srcFile, line, module, level, string(buffer));
}

void logCommandMessage(const char* srcFile, uint32_t line, uint8_t module, uint8_t level, uint16_t msgId) {
    FileLogger& logger = commandLogger();
    const string& text = getCommandLogText(msgId);
    if (text.length() == 0 || g_commandLogMode == kLogModeOff || level < logger.getLevel()) return;
    logger.log(srcFile, line, module, level, text);
}

void logCommandTextAndPrint(const char* srcFile, uint32_t line, uint8_t module, uint8_t level,
                            const string& text) {
    FileLogger& logger = commandLogger();
    if (g_commandLogMode != kLogModeOff && level >= logger.getLevel())
        logger.log(srcFile, line, module, level, text);
    // By now the log line has been written and its file closed, so the log already holds the text
    // when the console output begins.
    OsVxPrint::getInstance()->print(text);
}
