// SCSI pass-through to one device through its storage port.
#pragma once

#include <cstdint>

struct ScsiRequest;

class GenericDp {
public:
    virtual ~GenericDp() = default;
    virtual uint32_t execute(ScsiRequest* request) = 0;
};

class GenDpWin : public GenericDp {
public:
    static GenDpWin* getInstance();
    // 0 when the command went through; the system error when it did not (the
    // sense bytes are copied back then); 0xFFFFFFFF for a request without a
    // device of this kind, or when the port cannot be closed.
    uint32_t execute(ScsiRequest* request) override;

private:
    GenDpWin() = default;
};
