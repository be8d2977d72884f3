/*
 * Carries one command line from text to result: run tokenizes it, runCommand picks a parser by the
 * first token's code, and processRecords passes the parsed records on. Ownership moves along with
 * the data, as each step either deletes what it received or hands it over, also when it fails. The
 * output mode of the shared printer changes on the way, so the order of the steps decides what
 * reaches the log copy.
 */
#include "app/VexaroManager.h"

#include "CpMgmt/CpControllerMgmt.h"
#include "cli/ExitCode.h"
#include "cli/Parser.h"
#include "cli/ParserFactory.h"
#include "core/LogFiles.h"
#include "core/VxAlloc.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"

// The instance is built on the first call and lives until the process ends, so callers must not
// delete it.
VexaroManager* VexaroManager::getInstance() {
    static VexaroManager instance;
    return &instance;
}

uint32_t VexaroManager::run(const string& commandLine) {
    // Until a parser is found nothing goes to the console-copy log: neither
    // the grammar's message nor the line the tokenizer prints.
    OsVxPrint* printer = OsVxPrint::getInstance();
    printer->setOutputMode(static_cast<uint8_t>(printer->getOutputMode() & ~VxPrint::kLogCopyOn));

    Tokenizer* tokenizer = vxNew<Tokenizer>();
    if (!tokenizer) return kFailed;
    ArrayList<Token*>* tokens = tokenizer->tokenize(commandLine.c_str());
    if (!tokens) {
        vxDelete(tokenizer);
        return kFailed;
    }
    // The grammar guarantees the command word.
    uint16_t code = tokens->get(0) ? tokens->get(0)->getCode() : 0;
    return runCommand(tokenizer, code);
}

uint32_t VexaroManager::runCommand(Tokenizer* tokenizer, uint16_t commandCode) {
    ParserFactory* factory = ParserFactory::getInstance();
    Parser* parser = factory ? factory->create(commandCode) : nullptr;
    if (!parser) {
        // No parser for the command word: the run ends without a message and
        // with the log copy still off.
        vxDelete(tokenizer);
        return kFailed;
    }
    OsVxPrint* printer = OsVxPrint::getInstance();
    // Log copying is switched on before the global options are applied; the other way round, this
    // line would undo what TOKEN_NOLOG clears.
    printer->setOutputMode(static_cast<uint8_t>(printer->getOutputMode() | VxPrint::kLogCopyOn));
    ArrayList<Token*>* tokens = tokenizer->getTokens();
    applyGlobalOptions(tokens);

    ArrayList<ParsedObject*>* records = parser->parse(tokens);
    // The records hold copies of what they need: the parser and the tokens go
    // before anything reaches a controller.
    vxDelete(parser);
    vxDelete(tokenizer);
    if (!records) {
        printMessage(msg::kParseFailed);
        return kFailed;
    }
    return processRecords(records);
}

uint32_t VexaroManager::processRecords(ArrayList<ParsedObject*>* records) {
    CpControllerMgmt* mgmt = CpControllerMgmt::getInstance();
    if (mgmt) return mgmt->process(records);
    // With no controller management to take them, the records still belong to this method and are
    // freed one by one before their list.
    for (uint8_t i = 0; i < records->getCount(); ++i) vxDelete(records->get(i));
    vxDelete(records);
    return kFailed;
}

// Walks the list once; a token counts as an option's value only when it stands directly after that
// option. A later option overrides an earlier one: TOKEN_PAGEBRK with 20 and then again with 30
// leaves a page length of 30.
void VexaroManager::applyGlobalOptions(ArrayList<Token*>* tokens) {
    if (!tokens) return;
    OsVxPrint* printer = OsVxPrint::getInstance();
    unsigned count = tokens->getCount();
    // Gives null past the end, so the last token simply has no next one.
    auto tokenAt = [&](unsigned i) -> Token* {
        return i < count ? tokens->get(static_cast<uint8_t>(i)) : nullptr;
    };
    // The cast gives null for a missing value as well as for one of another type, and both read as
    // 0.
    auto numberOf = [](Token* t) -> uint32_t {
        auto* v = dynamic_cast<TokenValueInt*>(t->getValue());
        return v ? v->getValue() : 0;
    };
    // An index wider than the list's u8 count, so stepping past a value at the
    // end of a full list cannot wrap.
    for (unsigned i = 0; i < count;) {
        Token* token = tokenAt(i);
        Token* next = tokenAt(i + 1);
        // Stays 1 when no value is consumed, so that the following token is examined as an option
        // itself.
        unsigned step = 1;
        switch (token ? token->getCode() : 0) {
            case TOKEN_PAGEBRK:
                token->setUsed(1);
                if (next && next->getCode() == TOKEN_NUMBER) {
                    printer->setPageLength(static_cast<uint8_t>(numberOf(next)));
                    next->setUsed(1);
                    step = 2;
                } else if (!next) {
                    // The default of 24 applies only when the option ends the line. If a token
                    // other than a number follows, the page length stays as it was and that token
                    // is looked at next.
                    printer->setPageLength(24);
                }
                break;
            case TOKEN_SILENT:
                token->setUsed(1);
                // Only the console bit is cleared; copying to the log goes on as before.
                printer->setOutputMode(static_cast<uint8_t>(printer->getOutputMode() & ~VxPrint::kConsoleOn));
                break;
            case TOKEN_SET_LOG_LEVEL:
                token->setUsed(1);
                if (next && next->getCode() == TOKEN_NUMBER) {
                    setDebugLogLevel(static_cast<uint8_t>(numberOf(next)));
                    next->setUsed(1);
                    step = 2;
                }
                break;
            case TOKEN_SET_LOG_FILE_NAME:
            case TOKEN_APP_LOG_FILE_NAME:
                token->setUsed(1);
                if (next && next->getCode() == TOKEN_ALPHANUM_CONSTANT) {
                    auto* v = dynamic_cast<TokenValueStr*>(next->getValue());
                    // A value of another type leaves the log file name unchanged, yet its token is
                    // still consumed.
                    if (v) printer->setLogFileName(*v->getValue());
                    next->setUsed(1);
                    step = 2;
                }
                break;
            case TOKEN_NOLOG:
                token->setUsed(1);
                setCommandLogMode(kLogModeOff);
                setDebugLogMode(kLogModeOff);
                printer->setOutputMode(static_cast<uint8_t>(printer->getOutputMode() & ~VxPrint::kLogCopyOn));
                break;
            case TOKEN_NEWLOGFILE:
                token->setUsed(1);
                setCommandLogMode(kLogModeNewFile);
                setDebugLogMode(kLogModeNewFile);
                break;
            default: break;
        }
        i += step;
    }
}
