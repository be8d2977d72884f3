// The end-of-run guard: lives on the stack of the entry point and performs the
// clean-up when the run ends, whichever way it ends.
#pragma once

class VexaroCleaner {
public:
    VexaroCleaner() = default;
    virtual ~VexaroCleaner();

    VexaroCleaner(const VexaroCleaner&) = delete;
    VexaroCleaner& operator=(const VexaroCleaner&) = delete;
};
