// Base of every firmware-command parameter object: what to send, to which
// controller, and where the caller's data lies.
#pragma once

#include <cstdint>

class ControllerId;

// Parameter kinds; a data provider is chosen by kind.
enum DpParamsKind : uint32_t {
    kDpKindDcmd = 0,
    kDpKindDcdb = 1,
    kDpKindDriver = 2,
    kDpKindStp = 3,
    kDpKindLibrary = 4,
};

class DpParams {
public:
    explicit DpParams(void* buffer) : buffer_(buffer) {}
    virtual uint32_t getKind() const = 0;
    virtual ~DpParams() = default;
    DpParams(const DpParams&) = delete;
    DpParams& operator=(const DpParams&) = delete;

    void* getBuffer() const { return buffer_; }
    ControllerId* getControllerId() const { return controllerId_; }
    void setControllerId(ControllerId* id) { controllerId_ = id; }

protected:
    void* buffer_;
    ControllerId* controllerId_ = nullptr;
};
