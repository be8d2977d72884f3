// A data provider for firmware frames: dispatches each parameter kind to its
// send operation through a table of delegates.
#pragma once

#include <cstdint>

#include "core/CBFunctor.h"
#include "ctrl/DataProvider.h"

class CbxDataProvider : public DataProvider {
public:
    using SendDelegate = CBFunctor1wRet<DpParams*, uint32_t>;

    // Kind -> send operation, searched from the newest entry.
    class DispatchTable {
    public:
        static constexpr uint8_t kCapacity = 32;
        void add(uint16_t kind, const SendDelegate& send);
        // The delegate of the newest entry for `kind`, or an empty one.
        SendDelegate find(uint16_t kind) const;
        uint8_t count() const { return count_; }

    private:
        struct Entry {
            uint16_t kind;
            SendDelegate send;
        };
        Entry entries_[kCapacity] = {};
        uint8_t count_ = 0;
    };

    CbxDataProvider();
    ~CbxDataProvider() override;

    // Sends through the kind's entry; the result is cut to 16 bits.
    // 0xFFFFFFFF when no entry serves the kind.
    uint32_t execute(DpParams* params) override;
    bool supportsKind(uint32_t kind) override;

    virtual uint32_t sendDcmd(DpParams* params) = 0;
    virtual uint32_t sendDcdb(DpParams* params) = 0;
    virtual uint32_t sendDriverCommand(DpParams* params) = 0;
    virtual uint32_t sendStp(DpParams* params) = 0;

private:
    DispatchTable* table_;
};
