// Saving a controller's configuration to a file and restoring it, through
// the RAID manager on the simulated host: the file's bytes, the refusals of
// a file that does not hold together (before any firmware command), and
// what a restore sends: present drives checked first, then spun up, then
// the configuration and the properties.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "raid/CbxData.h"
#include "raid/RaidManager.h"
#include "raid/RmData.h"
#include "raid/RmDataCbx.h"
#include "raid/RaidTestSupport.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimModel.h"
#include "sim/firmware/FwConfiguration.h"
#include "support/TestSupport.h"

namespace {

using sim::DriveState;

// File offsets and sizes as the file's description gives them.
constexpr size_t kHeader = 88;
constexpr size_t kImageSizeAt = 40;
constexpr size_t kChecksumAt = 44;
constexpr size_t kTotalAt = 48;

uint64_t le(const std::string& f, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(f.at(at + i));
    return v;
}
void putLe(std::string& f, size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.at(at + i) = static_cast<char>(v >> (8 * i) & 0xFF);
}

// The checksum rule written out here on its own: the negated sum of the
// image's whole words.
uint32_t checksumOf(const std::string& f) {
    const size_t size = le(f, kImageSizeAt, 4);
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= size; i += 4) sum += static_cast<uint32_t>(le(f, kHeader + i, 4));
    return 0u - sum;
}
void reseal(std::string& f) { putLe(f, kChecksumAt, checksumOf(f), 4); }

// Configuration records inside the image (at file offset 88).
constexpr size_t kArrayRecord = 288;
constexpr size_t kLdRecord = 256;
size_t arrayAt(size_t index) { return kHeader + 32 + kArrayRecord * index; }
size_t memberAt(size_t array, size_t row) { return arrayAt(array) + 32 + 8 * row; }

class SavedConfigTest : public vxtest::RaidTest {
protected:
    // The default controller: array 0 (drives 0, 1) carries the RAID 1,
    // array 1 (drives 2 to 4) the RAID 5, drive 7 is the global spare.
    RaidManager* startDefault(const std::function<void(sim::ControllerModel&)>& change = nullptr) {
        startPreset("default", change);
        return openManager();
    }
    // A later run on the host an earlier one left.
    RaidManager* startDefaultFrom(const sim::HostState& left) {
        start(left);
        return openManager();
    }
    RaidManager* openManager() {
        manager_ = RaidManager::getInstance(controller());
        EXPECT_NE(manager_, nullptr);
        if (manager_ != nullptr) {
            EXPECT_EQ(manager_->refresh(), 0u);
        }
        return manager_;
    }
    // Takes the configuration off the controller's model, as on a
    // controller the file is restored to.
    void clearModelConfiguration() {
        model().virtualDrives.clear();
        model().spares.clear();
        model().arrays.clear();
        for (sim::DriveModel& d : model().drives)
            d.state = static_cast<uint8_t>(DriveState::UnconfiguredGood);
    }
    void removeDrive(uint16_t id) {
        auto& drives = model().drives;
        drives.erase(std::remove_if(drives.begin(), drives.end(), [id](const auto& d) { return d.id == id; }),
                     drives.end());
    }
    sim::DriveModel& drive(uint16_t id) {
        for (sim::DriveModel& d : model().drives)
            if (d.id == id) return d;
        throw std::out_of_range("no such drive");
    }
    std::string saved() {
        EXPECT_EQ(manager_->saveConfig(path_.c_str()), 0u);
        return vxtest::readFile(path_);
    }
    size_t commandsSent() const { return sim::SimHost::instance().trace().size(); }

    vxtest::ScopedTempDir dir_;
    const std::string path_ = dir_.file("controller.cfg");
    RaidManager* manager_ = nullptr;
};

TEST_F(SavedConfigTest, EmptyConfigurationIsA184ByteFile) {
    startDefault([](sim::ControllerModel& c) {
        c.virtualDrives.clear();
        c.spares.clear();
        c.arrays.clear();
        for (sim::DriveModel& d : c.drives) d.state = static_cast<uint8_t>(DriveState::UnconfiguredGood);
        c.sequence = 9;
        c.rebuildRate = 45;
    });
    const std::string f = saved();
    ASSERT_EQ(f.size(), 184u);
    EXPECT_EQ(f.substr(0, 8), std::string("1.00.00\0", 8));
    EXPECT_EQ(f.substr(8, 32), std::string("KORSASCONFIGSTRUCT") + std::string(14, '\0'));
    EXPECT_EQ(le(f, kImageSizeAt, 4), 32u);
    EXPECT_EQ(le(f, kChecksumAt, 4), 0xFDB7FFE0u);
    EXPECT_EQ(le(f, kTotalAt, 8), 184u);
    EXPECT_EQ(f.substr(56, 32), std::string(32, '\0'));
    // The property block follows the image: its sequence number, then the
    // rebuild rate at +8.
    EXPECT_EQ(le(f, 120, 2), 9u);
    EXPECT_EQ(le(f, 128, 1), 45u);
    EXPECT_EQ(sent(kDcmdCtrlGetProperties), 1u);
}

TEST_F(SavedConfigTest, FileHoldsTheImageAsTheFirmwareGivesIt) {
    startDefault();
    const std::string f = saved();
    const std::vector<uint8_t> image = sim::composeConfiguration(model());
    ASSERT_EQ(le(f, kImageSizeAt, 4), image.size());
    ASSERT_EQ(f.size(), image.size() + 152);
    EXPECT_EQ(f.substr(kHeader, image.size()), std::string(image.begin(), image.end()));
    EXPECT_EQ(le(f, kChecksumAt, 4), checksumOf(f));
    EXPECT_EQ(le(f, kTotalAt, 8), f.size());
}

// A save that fails leaves the file that was there as it was, and a save
// that succeeds leaves nothing beside it.
TEST_F(SavedConfigTest, SaveIsWholeOrNothing) {
    startDefault();
    vxtest::writeFile(path_, "earlier");
    failWith(kDcmdCtrlGetProperties, 0x2D);
    EXPECT_EQ(manager_->saveConfig(path_.c_str()), 0x2Du);
    EXPECT_EQ(vxtest::readFile(path_), "earlier");

    // The temporary file cannot be made: the target stays untouched.
    const std::string temporary = path_ + ".partial";
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    EXPECT_EQ(manager_->saveConfig(path_.c_str()), kFailed);
    EXPECT_EQ(vxtest::readFile(path_), "earlier");
    ASSERT_EQ(rmdir(temporary.c_str()), 0);

    EXPECT_EQ(manager_->saveConfig(dir_.file("no-such-folder/controller.cfg").c_str()), kFailed);

    // The disk fills up: the temporary file takes no byte, the write or the
    // close fails, and the target stays as it was.
    VX_SKIP_WITHOUT_POSIX_FILES("/dev/full to link the temporary file to");
    ASSERT_EQ(symlink("/dev/full", temporary.c_str()), 0);
    EXPECT_EQ(manager_->saveConfig(path_.c_str()), kFailed);
    EXPECT_EQ(vxtest::readFile(path_), "earlier");
    EXPECT_FALSE(vxtest::fileExists(temporary));

    ASSERT_EQ(manager_->saveConfig(path_.c_str()), 0u);
    EXPECT_NE(vxtest::readFile(path_), "earlier");
    EXPECT_FALSE(vxtest::fileExists(temporary));
}

// Every file that does not hold together is refused before the controller
// hears of it. Each mutation keeps the checksum right unless it is the
// checksum that is wrong, so that the check named is the one that refuses.
TEST_F(SavedConfigTest, BrokenFilesAreRefusedBeforeAnyCommand) {
    startDefault();
    const std::string good = saved();
    const size_t size = le(good, kImageSizeAt, 4);
    const size_t ldAt = arrayAt(2);
    const size_t spareAt = ldAt + 2 * kLdRecord;
    const struct {
        const char* what;
        std::function<void(std::string&)> breakIt;
    } cases[] = {
        {"one byte longer", [](std::string& f) { f.push_back('\0'); }},
        {"one byte shorter", [](std::string& f) { f.pop_back(); }},
        {"signature", [](std::string& f) { f[8] = 'X'; }},
        {"one bit of the image", [](std::string& f) { f[kHeader + 40] ^= 0x01; }},
        {"image size word",
         [](std::string& f) {
             putLe(f, kHeader, le(f, kHeader, 4) + 4, 4);
             putLe(f, kHeader + 4 * 8, le(f, kHeader + 4 * 8, 4) - 4, 4);  // the sum stays
         }},
        {"image shorter than its header",
         [size](std::string& f) {
             f.erase(kHeader + 28, size - 28);
             putLe(f, kImageSizeAt, 28, 4);
             putLe(f, kTotalAt, 28 + 152, 8);
             reseal(f);
         }},
        {"total beside the size",
         [](std::string& f) {
             f.append(4, '\0');
             putLe(f, kTotalAt, f.size(), 8);
         }},
        {"array record size",
         [](std::string& f) {
             f[kHeader + 6] = 0x21;
             reseal(f);
         }},
        {"logical-drive record size",
         [](std::string& f) {
             f[kHeader + 10] = 0x01;
             reseal(f);
         }},
        {"spare record size",
         [](std::string& f) {
             f[kHeader + 14] = 0x29;
             reseal(f);
         }},
        {"records beyond the image",
         [](std::string& f) {
             f[kHeader + 12] = 2;  // a second spare
             reseal(f);
         }},
        {"33 members",
         [](std::string& f) {
             f[arrayAt(0) + 8] = 33;
             reseal(f);
         }},
        {"9 spans",
         [ldAt](std::string& f) {
             f[ldAt + 37] = 9;
             reseal(f);
         }},
        {"17 spare arrays",
         [spareAt](std::string& f) {
             f[spareAt + 7] = 17;
             reseal(f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string f = good;
        c.breakIt(f);
        vxtest::writeFile(path_, f);
        forgetTrace();
        EXPECT_EQ(manager_->restoreConfig(path_.c_str()), kFailed);
        EXPECT_EQ(commandsSent(), 0u);
    }
    EXPECT_EQ(manager_->restoreConfig(dir_.file("absent.cfg").c_str()), kFailed);
}

// What is not a saved configuration is refused unread: a device that never
// ends, a directory, a FIFO nobody writes to, a file beyond the longest image.
TEST_F(SavedConfigTest, WhatIsNotASavedConfigurationIsRefusedUnread) {
    startDefault();
    const std::string fifo = dir_.file("fifo");
    if (vxtest::kPosixSpecialFiles) {
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    const std::string big = dir_.file("big.cfg");
    vxtest::writeFile(big, "");
    // 88 header bytes, 65535 each of 288-byte arrays, 256-byte logical drives
    // and 40-byte spares behind a 32-byte image header, and 64 property bytes.
    ASSERT_EQ(truncate(big.c_str(), 88 + 32 + 65535 * (288 + 256 + 40) + 64 + 1), 0);
    std::vector<std::string> paths = {dir_.path(), big};
    if (vxtest::kPosixSpecialFiles) paths.insert(paths.end(), {"/dev/zero", fifo});
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        forgetTrace();
        EXPECT_EQ(manager_->restoreConfig(path.c_str()), kFailed);
        EXPECT_EQ(commandsSent(), 0u);
    }
}

// The version text is not checked, and the last bytes of an image whose
// size is not a whole number of words are outside the checksum.
TEST_F(SavedConfigTest, VersionAndUnsummedTailDoNotRefuse) {
    startDefault([](sim::ControllerModel& c) { c.pdSpinUpSupported = true; });
    std::string f = saved();
    f.replace(0, 8, std::string("9.99.99\0", 8));
    const size_t size = le(f, kImageSizeAt, 4);
    f.insert(kHeader + size, "\x5A\xA5", 2);
    putLe(f, kImageSizeAt, size + 2, 4);
    putLe(f, kHeader, size + 2, 4);
    putLe(f, kTotalAt, size + 2 + 152, 8);
    reseal(f);
    f[kHeader + size] ^= 0xFF;  // after the seal: not summed
    vxtest::writeFile(path_, f);
    clearModelConfiguration();
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgAdd,
                                                     [](sim::FwRequest&) -> uint8_t { return 0; });
    EXPECT_EQ(manager_->restoreConfig(path_.c_str()), 0u);
    EXPECT_EQ(lengths(kDcmdCfgAdd), std::vector<uint32_t>{static_cast<uint32_t>(size + 2)});
}

// A drive the file names but the controller lacks refuses the file before
// any drive is spun up, whether it is a spare or a member of a later array.
TEST_F(SavedConfigTest, AbsentDriveRefusesBeforeAnySpinUp) {
    startDefault([](sim::ControllerModel& c) {
        c.pdSpinUpSupported = true;
        for (sim::DriveModel& d : c.drives) d.spunDown = true;
    });
    saved();
    clearModelConfiguration();
    const std::vector<sim::DriveModel> all = model().drives;
    for (const uint16_t absent : {uint16_t{7}, uint16_t{4}}) {
        SCOPED_TRACE(absent);
        model().drives = all;
        removeDrive(absent);
        forgetTrace();
        EXPECT_EQ(manager_->restoreConfig(path_.c_str()), kFailed);
        EXPECT_EQ(sent(kDcmdPdSpinUp), 0u);
        EXPECT_EQ(sent(kDcmdCfgAdd), 0u);
        EXPECT_TRUE(drive(0).spunDown);
    }
}

// What a restore sends: the members spun up first, then the image with the
// drives' sequence numbers of now and logical drives without one, then the
// saved properties under the controller's current sequence number.
std::vector<uint8_t> addedImage;
uint8_t captureAdd(sim::FwRequest& r) {
    addedImage.assign(r.data, r.data + r.length);
    return 0;
}

TEST_F(SavedConfigTest, RestoreSendsTheFittedImageAndProperties) {
    startDefault([](sim::ControllerModel& c) {
        c.pdSpinUpSupported = true;
        c.rebuildRate = 30;
        c.sequence = 4;
    });
    const std::string f = saved();
    clearModelConfiguration();
    for (sim::DriveModel& d : model().drives) d.sequence = static_cast<uint16_t>(100 + d.id);
    drive(2).spunDown = true;
    model().rebuildRate = 60;
    model().sequence = 77;
    forgetTrace();
    addedImage.clear();
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgAdd, captureAdd);

    ASSERT_EQ(manager_->restoreConfig(path_.c_str()), 0u);
    EXPECT_FALSE(drive(2).spunDown);
    // Spin-up before the addition, the properties after it.
    std::vector<uint32_t> order;
    for (const sim::TraceRecord& r : sim::SimHost::instance().trace())
        if (r.opcode == kDcmdPdSpinUp || r.opcode == kDcmdCfgAdd || r.opcode == kDcmdCtrlSetProperties)
            order.push_back(r.opcode);
    EXPECT_EQ(order, (std::vector<uint32_t>{kDcmdPdSpinUp, kDcmdCfgAdd, kDcmdCtrlSetProperties}));

    const std::string image(addedImage.begin(), addedImage.end());
    ASSERT_EQ(image.size(), le(f, kImageSizeAt, 4));
    const std::string atFile = std::string(kHeader, '\0') + image;  // at file offsets
    const struct {
        size_t array, row;
        uint16_t drive;
    } members[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}, {1, 2, 4}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.drive);
        EXPECT_EQ(le(atFile, memberAt(m.array, m.row), 2), m.drive);
        EXPECT_EQ(le(atFile, memberAt(m.array, m.row) + 2, 2), 100u + m.drive);
    }
    const size_t ldAt = arrayAt(2);
    for (size_t l = 0; l < 2; ++l) EXPECT_EQ(le(atFile, ldAt + kLdRecord * l + 2, 2), 0u);
    const size_t spareAt = ldAt + 2 * kLdRecord;
    EXPECT_EQ(le(atFile, spareAt, 2), 7u);
    EXPECT_EQ(le(atFile, spareAt + 2, 2), 107u);
    // The rest of the image is the file's.
    std::string expected = f.substr(0, kHeader + image.size());
    for (const auto& m : members) putLe(expected, memberAt(m.array, m.row) + 2, 100u + m.drive, 2);
    for (size_t l = 0; l < 2; ++l) putLe(expected, ldAt + kLdRecord * l + 2, 0, 2);
    putLe(expected, spareAt + 2, 107, 2);
    EXPECT_EQ(atFile.substr(kHeader), expected.substr(kHeader));

    EXPECT_EQ(model().rebuildRate, 30u);
    EXPECT_EQ(model().sequence, 78u) << "taken with the controller's number, which moves on";
}

TEST_F(SavedConfigTest, FailingAdditionIsReturnedWithoutProperties) {
    startDefault();
    saved();
    clearModelConfiguration();
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCfgAdd,
                                                     [](sim::FwRequest&) -> uint8_t { return 0x0C; });
    EXPECT_EQ(manager_->restoreConfig(path_.c_str()), 0x0Cu);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u);
}

// The property block's sequence number is read before the configuration
// goes out: when that read fails, nothing of the file reaches the controller.
TEST_F(SavedConfigTest, FailingPropertyReadSendsNothing) {
    startDefault();
    saved();
    clearModelConfiguration();
    sim::SimHost::instance().firmwareOverrides().set(kDcmdCtrlGetProperties,
                                                     [](sim::FwRequest&) -> uint8_t { return 0x03; });
    EXPECT_NE(manager_->restoreConfig(path_.c_str()), 0u);
    EXPECT_EQ(sent(kDcmdCfgAdd), 0u);
    EXPECT_EQ(sent(kDcmdCtrlSetProperties), 0u);
    EXPECT_TRUE(model().virtualDrives.empty());
}

// Save in one run, clear in the next, restore in a third: the controller
// holds the same virtual drives on the same drives, and its spare, again.
TEST_F(SavedConfigTest, SaveClearAndRestoreAcrossRunsGiveTheConfigurationBack) {
    startDefault();
    const sim::ControllerModel before = model();
    ASSERT_EQ(manager_->saveConfig(path_.c_str()), 0u);

    const auto nextRun = [this]() {
        RaidManager::deleteAll();
        CbxData::releaseAll();
        const sim::HostState left = state();
        startDefaultFrom(left);
    };
    nextRun();
    {
        std::unique_ptr<RmData> data(RmDataCbx::create(controller()));
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->clearConfig(0), 0u);
    }
    nextRun();
    ASSERT_TRUE(model().virtualDrives.empty());
    ASSERT_EQ(manager_->restoreConfig(path_.c_str()), 0u);

    nextRun();
    const sim::ControllerModel& after = model();
    ASSERT_EQ(after.virtualDrives.size(), before.virtualDrives.size());
    for (size_t i = 0; i < before.virtualDrives.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.virtualDrives[i].target, before.virtualDrives[i].target);
        EXPECT_EQ(after.virtualDrives[i].level, before.virtualDrives[i].level);
        EXPECT_EQ(after.virtualDrives[i].name, before.virtualDrives[i].name);
    }
    ASSERT_EQ(after.drives.size(), before.drives.size());
    for (size_t i = 0; i < before.drives.size(); ++i)
        EXPECT_EQ(after.drives[i].state, before.drives[i].state) << "drive " << before.drives[i].id;
}

}  // namespace
