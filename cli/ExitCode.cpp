/*
 * Derives the exit code from a command's result and the last-status word, then prints the closing
 * lines. finishRun drives the steps; chooseExitCode only decides.
 */
#include "cli/ExitCode.h"

#include "cli/FwErrorTable.h"
#include "core/LastStatus.h"
#include "core/VxMessage.h"
#include "core/MessageIds.h"

bool isFirmwareStatus(uint32_t status) {
    return status != 0 && ((status >> 16) & 0xFF) == 1 && (status & 0xFFFF) != 0;
}

ExitChoice chooseExitCode(uint32_t result, uint32_t status) {
    if (!isFirmwareStatus(status)) return {result == kFailed ? 1u : result, false};
    if (result == kFailed) return {1u, false};
    // With status 0x0001000C, bits 16 to 23 are 1 and the low half is 0x000C, so the exit code is
    // 12.
    return {status & 0xFFFF, true};
}

uint32_t finishRun(uint32_t result) {
    // Returns before takeLastStatus(), so a successful run leaves that word as it was.
    if (result == 0) {
        printMessage(msg::kExitCode, 0u);
        return 0;
    }
    ExitChoice choice = chooseExitCode(result, takeLastStatus());
    if (choice.describe) {
        printMessage(msg::kLiteral, "\nFW error description: ");
        const char* text = fwErrorDescription(result, fwErrorAltWording);
        printMessage(msg::kLiteral, text ? text : "\n  Unknown error \n");
    }
    printMessage(msg::kExitCode, static_cast<unsigned>(choice.exitCode));
    return choice.exitCode;
}

int processExitStatus(uint32_t exitCode) { return exitCode > 255 ? 255 : static_cast<int>(exitCode); }
