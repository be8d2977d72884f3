// Type detection: each controller class that can tell controller types apart
// keeps a list of detection functions; asking a list asks its functions in
// order. Every list registers itself with one process-wide container, which
// releases them all at exit.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/CBFunctor.h"

class CddpData;

using DetectDelegate = CBFunctor1wRet<CddpData*, uint16_t>;

class ControllerDetectMethodList {
public:
    static constexpr uint8_t kCapacity = 32;
    static constexpr uint16_t kNoType = 255;

    // Appends while fewer than 32 are held.
    void add(const DetectDelegate& method);
    // The first result other than 255, or 255.
    uint16_t detect(CddpData* data) const;
    uint8_t getCount() const { return count_; }
    void clear() { count_ = 0; }

    // A new list registered with the container; null when memory runs out.
    static ControllerDetectMethodList* create();

private:
    uint8_t count_ = 0;
    DetectDelegate methods_[kCapacity];
};

class ControllerDetectMethodListContainer {
public:
    static ControllerDetectMethodListContainer& instance();
    void add(ControllerDetectMethodList* list);
    virtual ~ControllerDetectMethodListContainer();

private:
    ControllerDetectMethodListContainer();
    ArrayList<ControllerDetectMethodList*>* lists_;
};
