// The program's own lock on one controller's settings. A setting that lives
// in a block the firmware reads and writes whole (the boot drive and BIOS
// options, patrol read, the consistency-check schedule, the connector modes,
// the manufacturing defaults, the properties) is changed by reading the
// block, changing a field and writing the block back; two runs doing that at
// once would each write back the other's old value. Holding this lock from
// the read to the write makes runs on one host take turns. Ownership is
// counted within the process, so nested holders of one controller's lock do
// not wait for each other.
#pragma once

#include <cstdint>

class Controller;

class ControllerLock {
public:
    ControllerLock() = default;
    ~ControllerLock() { release(); }
    ControllerLock(const ControllerLock&) = delete;
    ControllerLock& operator=(const ControllerLock&) = delete;

    // Waits for the lock of the controller; false when it cannot be had.
    // True at once when this object holds it already.
    bool acquire(Controller* controller);
    void release();
    bool held() const { return mutex_ != nullptr; }

private:
    void* mutex_ = nullptr;
};

// Holds a controller's lock for a scope; `held()` says whether it was had.
class ControllerLockScope {
public:
    explicit ControllerLockScope(Controller* controller) { lock_.acquire(controller); }
    bool held() const { return lock_.held(); }

private:
    ControllerLock lock_;
};
