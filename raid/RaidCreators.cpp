/*
 * Connects the static creators to the factories: three element kinds go to the element factory and
 * the firmware data creator to the data factory.
 */
#include "raid/RaidCreators.h"

#include "core/CBFunctor.h"
#include "raid/Adapter.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidElementFactory.h"
#include "raid/RmDataCbx.h"
#include "raid/RmDataFactory.h"
#include "raid/Span.h"

void registerRaidCreators() {
    RaidElementFactory* elements = RaidElementFactory::getInstance();
    // Registering appends, so a second run would put each element creator in its list twice.
    elements->registerCreator(RaidElementFactory::kAdapter, makeCBFunctor2wRet(&Adapter::create));
    elements->registerCreator(RaidElementFactory::kPhysicalDevice,
                              makeCBFunctor2wRet(&PhysicalDevice::create));
    elements->registerCreator(RaidElementFactory::kSpan, makeCBFunctor2wRet(&Span::create));
    RmDataFactory::getInstance()->registerCreator(makeCBFunctor1wRet(&RmDataCbx::create));
}
