// The controller's SSD-cache association records on the simulated host: read
// in two passes, written only with a length that holds the head and its ids.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/AdapterDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/model/SimModel.h"

namespace {

class CacheAssociationTest : public vxtest::RaidTest {
protected:
    void SetUp() override {
        startPreset("default");
        model().ssdCacheAssociationSupported = true;
        sim::VirtualDriveModel cache = model().virtualDrives[1];
        cache.target = 2;
        cache.ssdCache = true;
        model().virtualDrives.push_back(cache);
    }
};

// Records as the firmware takes them: the length in bytes, the count, then
// one target id a byte from byte 11.
std::vector<uint32_t> records(uint32_t length, uint32_t count, std::vector<uint8_t> ids) {
    std::vector<uint32_t> words((std::max<size_t>(length, 11 + ids.size()) + 3) / 4);
    auto* bytes = reinterpret_cast<uint8_t*>(words.data());
    putLe32(bytes, length);
    putLe32(bytes + 4, count);
    std::copy(ids.begin(), ids.end(), bytes + 11);
    return words;
}

TEST_F(CacheAssociationTest, WrittenAndReadBack) {
    AdapterDataCbx data(controller());
    uint32_t* list = nullptr;
    ASSERT_EQ(data.getCacheAssociationList(&list, 255), 0u);
    EXPECT_EQ(getLe32(reinterpret_cast<uint8_t*>(list) + 4), 0u) << "nothing cached yet";
    vxFree(list);

    std::vector<uint32_t> one = records(12, 1, {0});
    ASSERT_EQ(data.setCacheAssociationList(one.data()), 0u);
    EXPECT_EQ(mailboxes(kDcmdLdSetCacheAssociation), (std::vector<uint32_t>{255}));
    EXPECT_EQ(model().virtualDrives[2].cachedTargets, (std::vector<uint32_t>{0}));

    std::vector<uint32_t> two = records(13, 2, {0, 1});
    ASSERT_EQ(data.setCacheAssociationList(two.data()), 0u);
    forgetTrace();
    ASSERT_EQ(data.getCacheAssociationList(&list, 2), 0u);
    std::unique_ptr<uint32_t, decltype(&vxFree)> held(list, &vxFree);
    EXPECT_EQ(lengths(kDcmdLdGetCacheAssociations), (std::vector<uint32_t>{12, 24}));
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    EXPECT_EQ(getLe32(bytes + 4), 2u);
    EXPECT_EQ(bytes[11], 0u);
    EXPECT_EQ(bytes[12], 1u);
}

TEST_F(CacheAssociationTest, LengthsThatDoNotHoldTheListAreNotSent) {
    AdapterDataCbx data(controller());
    // Shorter than the head, shorter than the ids the count names, or longer
    // than the firmware's largest list.
    for (uint32_t length : {0u, 10u, 11u, 11u + 257u}) {
        SCOPED_TRACE(length);
        std::vector<uint32_t> list = records(length, 1, {0});
        EXPECT_EQ(data.setCacheAssociationList(list.data()), kFailed);
    }
    EXPECT_EQ(sent(kDcmdLdSetCacheAssociation), 0u);
    EXPECT_EQ(data.setCacheAssociationList(nullptr), kFailed);
}

TEST_F(CacheAssociationTest, ListsOfOneByteIdsAreSentWithTheirOwnLength) {
    AdapterDataCbx data(controller());
    std::vector<uint32_t> one = records(12, 1, {0});
    ASSERT_EQ(data.setCacheAssociationList(one.data()), 0u);
    // The empty list is the 11-byte head alone.
    std::vector<uint32_t> none = records(11, 0, {});
    ASSERT_EQ(data.setCacheAssociationList(none.data()), 0u);
    EXPECT_EQ(lengths(kDcmdLdSetCacheAssociation), (std::vector<uint32_t>{12, 11}));
    EXPECT_TRUE(model().virtualDrives[2].cachedTargets.empty());
}

TEST_F(CacheAssociationTest, TheFirmwareRefusesAnUnknownId) {
    AdapterDataCbx data(controller());
    // The firmware refuses an id it has no drive for, and keeps what it had.
    std::vector<uint32_t> unknown = records(12, 1, {9});
    EXPECT_EQ(data.setCacheAssociationList(unknown.data()), 0x0Cu);
    EXPECT_TRUE(model().virtualDrives[2].cachedTargets.empty());
}

}  // namespace
