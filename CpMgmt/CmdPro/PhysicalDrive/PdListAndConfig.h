// The controller's device list and configuration image as the drive commands
// that check drives themselves read them (hot spare, replace missing): each
// read in two passes, a probe for the counts and then the whole of it, into
// buffers this object owns and frees on every way out of the command. Lookups
// never reach past the bytes that were read, whatever counts the firmware
// reports.
#pragma once

#include <cstdint>
#include <memory>

class Controller;

class PdListAndConfig {
public:
    static constexpr uint16_t kNoDevice = 0xFFFF;

    explicit PdListAndConfig(Controller* controller) : controller_(controller) {}

    // One controller command (DCMD) on the controller; `length` 0 takes the
    // opcode's own length. Its status, kFailed without a controller.
    uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, void* buffer, uint32_t length);

    // The information block of the drive with `deviceId`: its status, or
    // kFailed for a block that describes another device (its id and reference
    // would address the next command to that device).
    uint32_t readPdInfo(uint16_t deviceId, uint8_t* info, uint32_t length);

    // 0, the status of the read that failed, or kFailed (no memory, or a
    // count no list can have).
    uint32_t readPdList();
    // The probe, then the whole image: always, or only when `onlyBeyondOneArray`
    // and the probe counts more than one array (the probe holds one whole).
    uint32_t readConfig(bool onlyBeyondOneArray);

    // The device id of the listed device at the enclosure and slot: any
    // device, or only a disk; kNoDevice when there is none.
    uint16_t findDevice(uint16_t enclosure, uint8_t slot, bool diskOnly) const;
    // Whether the device stands in a row of an array.
    bool isArrayMember(uint16_t deviceId) const;

    uint32_t arrayCount() const;
    // The record of array `index` (kept below arrayCount()).
    const uint8_t* array(uint32_t index) const;
    uint16_t arrayRef(uint32_t index) const;
    uint32_t rowCount(uint32_t index) const;
    // The device id in the row, kNoDevice for a missing drive.
    uint16_t rowDevice(uint32_t index, uint32_t row) const;

private:
    struct Free {
        void operator()(uint8_t* block) const;
    };
    using Block = std::unique_ptr<uint8_t, Free>;
    static Block zeroed(uint64_t length);

    Controller* controller_;
    Block pdList_;
    uint32_t pdListLength_ = 0;
    Block config_;
    uint32_t configLength_ = 0;
};
