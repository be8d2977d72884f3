/*
 * Keeps one process-wide word; a second take with no store between gives 0.
 */
#include "core/LastStatus.h"

namespace {
uint32_t g_lastStatus = 0;
}

void setLastStatus(uint32_t status) { g_lastStatus = status; }

uint32_t takeLastStatus() {
    uint32_t status = g_lastStatus;
    g_lastStatus = 0;
    return status;
}
