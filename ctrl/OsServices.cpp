#include "ctrl/OsServices.h"

#include "platform/VxLibrary.h"

WinOsServices* WinOsServices::getInstance() {
    static WinOsServices services;
    return &services;
}

WinOsServices::WinOsServices() {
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
    if (module != nullptr) FreeLibrary(module);
}

ProcAddress WinOsServices::getProcAddress(ModuleHandle module, const string& name) {
    if (module == nullptr) return nullptr;
    return GetProcAddress(module, name.c_str());
}
