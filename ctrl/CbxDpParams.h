// A parameter object whose command travels as a firmware frame.
#pragma once

#include <cstdint>

#include "ctrl/CbxFrame.h"
#include "ctrl/DpParams.h"

// Frame commands (byte 0 of the frame).
constexpr uint8_t kFrameLdScsi = 3;  // SCSI command to a virtual drive
constexpr uint8_t kFramePdScsi = 4;  // SCSI pass-through to a physical drive
constexpr uint8_t kFrameDcmd = 5;    // controller command
constexpr uint8_t kFrameStp = 8;     // SATA pass-through

class CbxDpParams : public DpParams {
public:
    CbxDpParams(uint32_t frameCommand, void* buffer);
    ~CbxDpParams() override;

    virtual uint32_t getFrameCommand() const { return frameCommand_; }
    virtual void buildFrame() = 0;
    virtual uint32_t getDataLength() const = 0;
    virtual uint16_t getFlags() const = 0;
    virtual uint32_t getControlCode() const = 0;
    virtual uint16_t getTimeout() const = 0;

    CbxFrame* getFrame() const { return frame_; }

    // The three mailbox words as the firmware handed them back with the last
    // reply (controller and driver commands); before a reply, the words the
    // frame was built with. The words given to the constructor stay readable
    // through the subclasses' own getters.
    uint32_t getReturnedMbox0() const { return returnedMbox_[0]; }
    uint32_t getReturnedMbox1() const { return returnedMbox_[1]; }
    uint32_t getReturnedMbox2() const { return returnedMbox_[2]; }
    // Takes the 12 mailbox bytes of a returned frame (little-endian words).
    void setReturnedMbox(const uint8_t* bytes);

protected:
    // Fills the controller-command layout (frame command 5) in offset order.
    void buildControllerFrame(uint32_t opcode, const uint32_t mbox[3], uint8_t entryCount);
    static void mboxFromBytes(const uint8_t* bytes, uint32_t out[3]);

    uint32_t frameCommand_;
    CbxFrame* frame_;
    uint32_t returnedMbox_[3] = {0, 0, 0};
};
