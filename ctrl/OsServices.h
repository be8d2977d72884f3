// Operating-system services of the storage-library bridge: loading the
// library and finding its entry point, and a few services around it. The
// services object also starts the sockets layer for the library while it
// exists.
#pragma once

#include <cstdint>

#include "core/apstring.h"

using ModuleHandle = void*;
using ProcAddress = void (*)();

class OsServices {
public:
    // Loads "<baseName>.dll"; null when it cannot be loaded.
    virtual ModuleHandle loadLibrary(const string& baseName) = 0;
    virtual void freeLibrary(ModuleHandle module) = 0;
    virtual ProcAddress getProcAddress(ModuleHandle module, const string& name) = 0;
    // Writes `text` to the system event log under the source "QX_MONITOR",
    // as up to 10 strings split at '|' (an empty piece ends the list): levels
    // 2 to 4 as errors, other nonzero levels as warnings, 0 as information.
    // Event id 0xFFFFFFFF writes nothing.
    virtual void reportEvent(uint32_t level, uint32_t eventId, const string& text) = 0;
    virtual void sleepSeconds(uint32_t seconds) = 0;
    // The directory of the named module's file (of the program for an empty
    // name), or the empty text.
    virtual void getModuleDirectory(string* out, const string& moduleName) = 0;
    // The first IPv4 address of the local host name (network byte order), or
    // the loopback address when the name does not resolve: 0; 0xFFFFFFFF when
    // the host name cannot be read.
    virtual uint32_t getLocalAddress(uint32_t* out) = 0;
    // The variable's value, or the empty text.
    virtual void getEnvironmentVariable(string* out, const string& name) = 0;
    virtual ~OsServices() = default;
};

class WinOsServices : public OsServices {
public:
    static WinOsServices* getInstance();
    // Stops the sockets layer; the next getInstance starts it again.
    static void release();

    // Searches only the system directory: a library of the same name planted
    // in the working directory is never loaded.
    ModuleHandle loadLibrary(const string& baseName) override;
    void freeLibrary(ModuleHandle module) override;
    ProcAddress getProcAddress(ModuleHandle module, const string& name) override;
    void reportEvent(uint32_t level, uint32_t eventId, const string& text) override;
    void sleepSeconds(uint32_t seconds) override;
    void getModuleDirectory(string* out, const string& moduleName) override;
    uint32_t getLocalAddress(uint32_t* out) override;
    void getEnvironmentVariable(string* out, const string& name) override;
    ~WinOsServices() override;

private:
    WinOsServices();
    bool socketsStarted_ = false;
};
