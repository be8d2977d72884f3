// The identifier of a detected controller: the adapter number the user sees.
#pragma once

#include <cstdint>

class ControllerId {
public:
    static constexpr uint8_t kUnnumbered = 255;

    virtual ~ControllerId() = default;

    uint8_t getAdapterNumber() const { return adapterNumber_; }
    void setAdapterNumber(uint8_t number) { adapterNumber_ = number; }

protected:
    ControllerId() = default;

private:
    uint8_t adapterNumber_ = kUnnumbered;
};
