/*
 * Runs one suspend or resume as a query followed by an action, both member functions chosen by the
 * caller, so one sequence serves each operation. The action is called only after the query
 * succeeded and answered non-zero, and each exit prints one line through the two line overloads.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdSuspendResume.h"

#include <cstdio>

#include "core/MessageIds.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "raid/PhysicalDevice.h"

namespace pdsuspend {

namespace {

constexpr size_t kLineSize = 100;

void line(const char* text, int deviceId) {
    char buffer[kLineSize];
    std::snprintf(buffer, sizeof buffer, "%s %d", text, deviceId);
    printMessage(msg::kLiteral, buffer);
}

void line(const char* text, int deviceId, uint32_t status) {
    char buffer[kLineSize];
    std::snprintf(buffer, sizeof buffer, "%s %d retCode = 0x%X", text, deviceId, status);
    printMessage(msg::kLiteral, buffer);
}

}  // namespace

uint32_t apply(PhysicalDevice* pd, const Texts& texts, AllowedQuery allowed, Action action) {
    // Printed as 65535 when getDeviceId leaves it untouched.
    uint16_t deviceId = 0xFFFF;
    pd->getDeviceId(&deviceId);
    uint8_t may = 0;
    if (const uint32_t status = (pd->*allowed)(&may); status != 0) {
        line(texts.queryFailed, deviceId, status);
        return status;
    }
    if (may == 0) {
        line(texts.notAllowed, deviceId);
        return kFailed;
    }
    if (const uint32_t status = (pd->*action)(); status != 0) {
        line(texts.failed, deviceId, status);
        return status;
    }
    line(texts.done, deviceId);
    return 0;
}

}  // namespace pdsuspend
