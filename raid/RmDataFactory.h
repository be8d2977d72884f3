// Makes the firmware data access of a controller through the registered
// creators, so that the RAID manager does not name the firmware interface.
#pragma once

#include "core/ArrayList.h"
#include "core/CBFunctor.h"

class Controller;
class RmData;

using RmDataCreator = CBFunctor1wRet<Controller*, RmData*>;

class RmDataFactory {
public:
    static RmDataFactory* getInstance();

    virtual ~RmDataFactory() = default;

    bool registerCreator(const RmDataCreator& creator);
    // The first data access a creator makes, in registration order, or null.
    virtual RmData* create(Controller* controller);

    // Forgets every creator.
    void clear();

private:
    RmDataFactory();

    ArrayList<RmDataCreator> creators_;
};
