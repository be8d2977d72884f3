// The factories try their creators in registration order and give the first
// element or data access one makes.
#include <gtest/gtest.h>

#include "core/CBFunctor.h"
#include "raid/RaidElement.h"
#include "raid/RaidElementData.h"
#include "raid/RaidElementFactory.h"
#include "raid/RmDataFactory.h"

namespace {

// Its maker number says which creator made it, 1 for refusesNullData and 2 for takesAnything, so a
// test can see how far the factory went down its list.
class Plain : public RaidElement {
public:
    Plain(RaidElementData* data, Controller* controller, int maker)
        : RaidElement(data, controller), maker(maker) {}
    string toString() override { return string(); }
    int maker;
};

RaidElement* refusesNullData(RaidElementData* data, Controller* controller) {
    return data != nullptr ? new Plain(data, controller, 1) : nullptr;
}
RaidElement* takesAnything(RaidElementData* data, Controller* controller) {
    return new Plain(data, controller, 2);
}
RmData* noData(Controller*) { return nullptr; }
// The cast only yields a recognisable non-null pointer; it is compared and must not be
// dereferenced or deleted.
RmData* someData(Controller* controller) { return reinterpret_cast<RmData*>(controller); }

TEST(RaidElementFactory, TriesCreatorsInOrderAndOnlyForTheirKind) {
    RaidElementFactory* factory = RaidElementFactory::getInstance();
    // The factory is one shared instance, so creators registered earlier would be tried too and
    // could answer in place of the test's own.
    factory->clear();
    ASSERT_TRUE(
        factory->registerCreator(RaidElementFactory::kPhysicalDevice, makeCBFunctor2wRet(&refusesNullData)));
    EXPECT_EQ(factory->create(RaidElementFactory::kPhysicalDevice, nullptr, nullptr), nullptr);

    ASSERT_TRUE(
        factory->registerCreator(RaidElementFactory::kPhysicalDevice, makeCBFunctor2wRet(&takesAnything)));
    RaidElement* second = factory->create(RaidElementFactory::kPhysicalDevice, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<Plain*>(second)->maker, 2);  // tried only after the first refused
    delete second;

    EXPECT_EQ(factory->create(7, nullptr, nullptr), nullptr);  // a kind without creator
    // Kinds run from 0 to kKindCount - 1, so the count itself is the first value the registration
    // has to refuse.
    EXPECT_FALSE(
        factory->registerCreator(RaidElementFactory::kKindCount, makeCBFunctor2wRet(&takesAnything)));
    EXPECT_EQ(factory->create(200, nullptr, nullptr), nullptr);  // outside the table
    factory->clear();
}

TEST(RmDataFactory, GivesTheFirstDataACreatorMakes) {
    RmDataFactory* factory = RmDataFactory::getInstance();
    factory->clear();
    // A made-up address is enough here, because noData ignores the controller and someData only
    // casts it.
    auto* controller = reinterpret_cast<Controller*>(0x1000);
    EXPECT_EQ(factory->create(controller), nullptr);
    factory->registerCreator(makeCBFunctor1wRet(&noData));
    factory->registerCreator(makeCBFunctor1wRet(&someData));
    // noData was registered first and gives null, which sends the factory on to someData instead
    // of ending the search.
    EXPECT_EQ(factory->create(controller), reinterpret_cast<RmData*>(controller));
    factory->clear();
}

}  // namespace
