/*
 * Turns a hardware id text into four PCI numbers once, at construction, and keeps them beside
 * copies of both texts. The parser moves a position forward through the text, so each number is
 * searched for only behind the previous one.
 */
#include "ctrl/ScsiControllerId.h"

#include "core/VxAlloc.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Up to 4 hexadecimal digits from `pos`, never past `length`.
uint16_t readHex4(const char* text, int32_t length, int32_t pos) {
    uint16_t value = 0;
    for (int32_t i = pos; i < pos + 4 && i < length; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) break;
        value = static_cast<uint16_t>(value << 4 | digit);
    }
    return value;
}

}  // namespace

ScsiControllerIdWin::ScsiControllerIdWin(const string& hardwareId, const string& devicePath, uint16_t flag)
    : flag_(flag), hardwareId_(hardwareId), devicePath_(devicePath) {
    const char* text = hardwareId_.c_str();
    const int32_t length = hardwareId_.length();
    uint16_t* fields[3] = {&vendorId_, &deviceId_, &subDeviceId_};
    int32_t pos = 0;
    // For PCI\VEN_1234&DEV_5678&SUBSYS_9ABCDEF0 the passes read 0x1234, 0x5678 and 0x9ABC. The
    // position then stands right behind 9ABC, where the subsystem vendor id 0xDEF0 follows without
    // another '_'.
    for (uint16_t* field : fields) {
        int32_t start = pos;
        while (start < length && text[start] != '_') ++start;
        start = start < length ? start + 1 : pos;
        *field = readHex4(text, length, start);
        // Clamped to the length, so later reads of a short text find no digits and give 0.
        pos = start + 4 < length ? start + 4 : length;
    }
    subVendorId_ = readHex4(text, length, pos);
}

ScsiControllerId* ScsiControllerIdWin::clone() const {
    return vxNew<ScsiControllerIdWin>(hardwareId_, devicePath_, 0);
}

string& ScsiControllerIdWin::getDevicePath(string& out) const {
    out = devicePath_;
    return out;
}
