/*
 * Wraps Windows services in one lazily created object. Its constructor starts Winsock and its
 * destructor stops it, so sockets stay available from the first getInstance to release. The
 * library calls build on each other: loadLibrary yields the handle that getProcAddress and
 * freeLibrary take, and both of these accept null. The getters that return text empty their output
 * first and fill it only on success, so a failure reads as empty text.
 */
#include "ctrl/OsServices.h"

#include <cstring>

#include "core/VxAlloc.h"
#include "ctrl/FrameMemo.h"
#include "platform/VxLibrary.h"
#include "platform/VxPlatform.h"
#include "platform/VxSystem.h"

namespace {
constexpr int kMaxEventStrings = 10;
constexpr uint32_t kNoEvent = 0xFFFFFFFF;
constexpr DWORD kPathSize = 260;
constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1 in network byte order

// Owned here. Null before the first getInstance and after release, which leaves pointers handed
// out earlier dangling.
WinOsServices* gServices = nullptr;

}  // namespace

WinOsServices* WinOsServices::getInstance() {
    if (gServices == nullptr) gServices = new WinOsServices();
    return gServices;
}

void WinOsServices::release() {
    delete gServices;
    gServices = nullptr;
}

WinOsServices::WinOsServices() {
    // Asks for Winsock 2.2. The result is kept because WSACleanup must only balance a startup that
    // succeeded.
    WSADATA data{};
    socketsStarted_ = WSAStartup(0x0202, &data) == 0;
}

WinOsServices::~WinOsServices() {
    if (socketsStarted_) WSACleanup();
}

ModuleHandle WinOsServices::loadLibrary(const string& baseName) {
    string fileName = baseName;
    fileName += ".dll";
    return LoadLibraryExA(fileName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void WinOsServices::freeLibrary(ModuleHandle module) {
    if (module != nullptr) FreeLibrary(static_cast<HMODULE>(module));
}

ProcAddress WinOsServices::getProcAddress(ModuleHandle module, const string& name) {
    if (module == nullptr) return nullptr;
    // The system's own FARPROC is a function returning an integer; the
    // caller casts the generic address to the entry point's real type.
    return reinterpret_cast<ProcAddress>(GetProcAddress(static_cast<HMODULE>(module), name.c_str()));
}

void WinOsServices::reportEvent(uint32_t level, uint32_t eventId, const string& text) {
    if (eventId == kNoEvent) return;
    // Pieces of the text, cut at each '|'; an empty piece ends the list.
    char* copy = vxNewArray<char>(static_cast<size_t>(text.length()) + 1);
    if (copy == nullptr) return;
    std::memcpy(copy, text.c_str(), static_cast<size_t>(text.length()) + 1);
    // These point into copy, which therefore must live until ReportEventA has returned.
    const char* pieces[kMaxEventStrings];
    WORD count = 0;
    // "a|b||c" gives the strings a and b. Text after a tenth piece is dropped, and an empty text
    // still reports the event, with no strings.
    for (char* p = copy; count < kMaxEventStrings && *p != '\0' && *p != '|';) {
        char* bar = std::strchr(p, '|');
        pieces[count++] = p;
        if (bar == nullptr) break;
        *bar = '\0';
        p = bar + 1;
    }
    const WORD type = level >= 2 && level <= 4 ? EVENTLOG_ERROR_TYPE
                      : level != 0             ? EVENTLOG_WARNING_TYPE
                                               : EVENTLOG_INFORMATION_TYPE;
    HANDLE source = RegisterEventSourceA(nullptr, "QX_MONITOR");
    if (source != nullptr) {
        ReportEventA(source, type, 0, eventId, nullptr, count, 0, pieces, nullptr);
        DeregisterEventSource(source);
    }
    vxDeleteArray(copy);
}

void WinOsServices::sleepSeconds(uint32_t seconds) { FrameMemo::waitMs(seconds * 1000); }

void WinOsServices::getModuleDirectory(string* out, const string& moduleName) {
    if (out == nullptr) return;
    *out = "";
    // A null handle makes GetModuleFileNameA name the program's own file. GetModuleHandleA finds
    // only modules already loaded and takes no reference, so nothing is freed here.
    HMODULE module = moduleName.length() == 0 ? nullptr : GetModuleHandleA(moduleName.c_str());
    if (moduleName.length() != 0 && module == nullptr) return;
    char path[kPathSize] = {};
    const DWORD length = GetModuleFileNameA(module, path, kPathSize);
    // A path that doesn't fit returns the full buffer size, so 260 means a truncated path.
    if (length == 0 || length >= kPathSize) return;
    char* slash = std::strrchr(path, '\\');
    if (slash == nullptr) return;
    *slash = '\0';
    *out = path;
}

uint32_t WinOsServices::getLocalAddress(uint32_t* out) {
    char name[256] = {};
    if (out == nullptr || VxGetHostName(name, sizeof name) != 0) return 0xFFFFFFFF;
    DWORD address = 0;
    *out = VxGetHostIPv4(name, &address) ? address : kLoopback;
    return 0;
}

void WinOsServices::getEnvironmentVariable(string* out, const string& name) {
    if (out == nullptr) return;
    *out = "";
    // With no buffer, the call returns the size including the terminator, or 0 when the variable
    // doesn't exist.
    const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (needed == 0) return;
    char* value = vxNewArray<char>(needed);
    if (value == nullptr) return;
    // Success returns the length without the terminator: a value of 5 characters needs 6 bytes and
    // returns 5. Any other result, as when the variable changed between the calls, leaves the
    // output empty.
    if (GetEnvironmentVariableA(name.c_str(), value, needed) == needed - 1) *out = value;
    vxDeleteArray(value);
}
