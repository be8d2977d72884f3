/*
 * Joins the program arguments into one command line, has VexaroManager run it and turns the
 * resulting status into the exit code.
 */
#include "app/VexaroMain.h"

#include "cli/ExitCode.h"
#include "app/VexaroCleaner.h"
#include "app/VexaroManager.h"
#include "core/VxMessage.h"
#include "core/VxPrint.h"
#include "core/MessageIds.h"
#include "core/SecretText.h"

namespace {

constexpr unsigned kToolMsgWrongParameters = 0x0001;

}  // namespace

uint32_t vexaroMain(int argc, char** argv) {
    // Declared first so that it is destroyed last, after commandLine, on every return path.
    VexaroCleaner cleaner;
    if (argc <= 1) {
        printToolMessage(kToolMsgWrongParameters);
        printMessage(msg::kExitCode, 1u);
        return 1;
    }
    string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += string(argv[i]);
        commandLine += ' ';
    }
    VexaroManager* manager = VexaroManager::getInstance();
    if (!manager) {
        printMessage(msg::kExitCode, 1u);
        return 1;
    }
    const uint32_t status = manager->run(commandLine);
    // The line may hold a security key or pass phrase: it goes before anything else runs.
    wipeSecret(commandLine);
    // The exit-code line is printed before the flush so that it is written out with the rest.
    const uint32_t code = finishRun(status);
    OsVxPrint::getInstance()->flush();
    return code;
}
