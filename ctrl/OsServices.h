// Operating-system services of the storage-library bridge: loading the
// library and finding its entry point. The services object also starts the
// sockets layer for the library while it exists.
#pragma once

#include "core/apstring.h"

using ModuleHandle = void*;
using ProcAddress = void (*)();

class OsServices {
public:
    // Loads "<baseName>.dll"; null when it cannot be loaded.
    virtual ModuleHandle loadLibrary(const string& baseName) = 0;
    virtual void freeLibrary(ModuleHandle module) = 0;
    virtual ProcAddress getProcAddress(ModuleHandle module, const string& name) = 0;
    virtual ~OsServices() = default;
};

class WinOsServices : public OsServices {
public:
    static WinOsServices* getInstance();

    // Searches only the system directory: a library of the same name planted
    // in the working directory is never loaded.
    ModuleHandle loadLibrary(const string& baseName) override;
    void freeLibrary(ModuleHandle module) override;
    ProcAddress getProcAddress(ModuleHandle module, const string& name) override;
    ~WinOsServices() override;

private:
    WinOsServices();
    bool socketsStarted_ = false;
};
