/*
 * Makes runs take turns on a controller through a named mutex whose name is built from the adapter
 * number, so separate processes arrive at the same object.
 */
#include "ctrl/ControllerLock.h"

#include <cstdio>

#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "platform/VxSync.h"

bool ControllerLock::acquire(Controller* controller) {
    if (mutex_ != nullptr) return true;
    if (controller == nullptr) return false;
    const ControllerId* id = controller->getControllerId();
    // A controller without an identifier shares the name ending in 255 with unnumbered ones.
    const unsigned number = id != nullptr ? id->getAdapterNumber() : ControllerId::kUnnumbered;
    char name[48];
    std::snprintf(name, sizeof name, "Global\\vexaro.ctrl%u", number);
    // Created unowned, because the mutex may already exist; ownership comes from the wait below.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (mutex == nullptr) return false;
    if (WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    return true;
}

void ControllerLock::release() {
    if (mutex_ == nullptr) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
    mutex_ = nullptr;
}
