// Pass-through requests to the simulated devices, sent by the product's own
// parameter objects and data provider through the real driver path, on a
// host installed in the process (the `default` preset as the test changes
// it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LastStatus.h"
#include "ctrl/DcdbCbxDpParams.h"
#include "ctrl/StpCbxDpParams.h"
#include "ctrl/WindowsCbxDataProvider.h"
#include "ctrl/WindowsCtrlId.h"
#include "sim/firmware/SimFirmware.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"

namespace vxtest {

struct PtAnswer {
    uint32_t status = 0;
    std::vector<uint8_t> data;
    std::vector<uint8_t> sense;  // 32 bytes

    // Sense key, additional sense code and qualifier of fixed-format sense.
    uint8_t senseKey() const { return sense[2] & 0x0F; }
    uint8_t asc() const { return sense[12]; }
    uint8_t ascq() const { return sense[13]; }
};

class PtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sim::SimPresets::build("default", state_)); }

    sim::ControllerModel& model() { return state_.controllers[0]; }

    // Sends a CDB to a physical device (frame command 4) or a virtual drive
    // (3), reading `length` bytes into a buffer that starts out filled with
    // 0xEE.
    PtAnswer scsi(uint32_t frameCommand, uint8_t target, const std::vector<uint8_t>& cdb, uint32_t length,
                  uint8_t lun = 0) {
        start();
        PtAnswer a;
        a.data.assign(length, 0xEE);
        a.sense.assign(32, 0);
        DcdbCbxDpParams p(frameCommand, target, lun, static_cast<uint8_t>(cdb.size()), cdb.data(), length,
                          a.data.data(), 2, 32, a.sense.data(), 0, 0);
        a.status = send(p);
        return a;
    }
    PtAnswer drive(uint8_t target, const std::vector<uint8_t>& cdb, uint32_t length) {
        return scsi(4, target, cdb, length);
    }
    PtAnswer vd(uint8_t target, const std::vector<uint8_t>& cdb, uint32_t length) {
        return scsi(3, target, cdb, length);
    }

    // Sends a host-to-device FIS (frame command 8) reading `length` bytes.
    PtAnswer sata(uint8_t target, const std::vector<uint8_t>& fis, uint32_t length) {
        start();
        PtAnswer a;
        a.data.assign(length, 0xEE);
        uint8_t response[20] = {};
        StpCbxDpParams p(8, target, 0, fis.data(), static_cast<uint32_t>(fis.size()), response, length,
                         a.data.data(), 2, 0, 0, nullptr, 0, 0);
        a.status = send(p);
        return a;
    }

    sim::HostState state_;

private:
    // Each request finds the model as the test has it at that moment.
    void start() {
        sim::SimHost::instance().install(state_);
        if (id_ == nullptr)
            id_ = std::make_unique<WindowsCtrlId>(0x1000, 0x005D, 0x1000, 0x9A00,
                                                  state_.controllers[0].devicePath.c_str());
    }
    uint32_t send(DpParams& p) {
        p.setControllerId(id_.get());
        const uint32_t status = WindowsCbxDataProvider::getInstance(0)->execute(&p);
        takeLastStatus();
        return status;
    }

    std::unique_ptr<WindowsCtrlId> id_;
};

// Big-endian fields of SCSI replies.
inline uint32_t be16(const std::vector<uint8_t>& d, size_t at) { return uint32_t{d[at]} << 8 | d[at + 1]; }
inline uint32_t be32(const std::vector<uint8_t>& d, size_t at) { return be16(d, at) << 16 | be16(d, at + 2); }
inline std::string text(const std::vector<uint8_t>& d, size_t at, size_t n) {
    return std::string(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + n));
}

}  // namespace vxtest
