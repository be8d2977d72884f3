// Command processor of the host SSD cache command (OY): every request goes to
// the storage library as a packet through the library's controller, never
// to the RAID manager. Host-cache requests first read the cache group's
// configuration; flash-card requests list the library's controllers and
// describe the flash cards among them.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/QsxCmdParser.h"

class QsxCmdCp : public FramedCp<QsxCmdCp, QsxCmdParsedObject> {
public:
    static constexpr CpStartup kStartup = {"QsxCmdParsedObject", AdapterFrom::Record, CpNeeds::Controller,
                                           false};

    // 0, or kFailed once a request failed (its message printed).
    uint32_t run(const CpContext& cp, QsxCmdParsedObject& record);

private:
    // The cache devices (1) or virtual drives (2): the configured ones from
    // the configuration block, or all of them (or the unconfigured ones)
    // from the library.
    uint32_t listDevices(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t subCommand,
                         bool configured, const uint8_t* config);
    // Adds (6) or removes (7) each named cache device; a cache device with
    // data on it needs -force.
    uint32_t changeCacheDevices(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t subCommand);
    // Adds (8), removes (9) or brings online (12) each named virtual drive.
    uint32_t changeVirtualDrives(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t subCommand);
    uint32_t showConfigInfo(bool configured, const uint8_t* config);
    uint32_t clearConfig(const CpContext& cp, const QsxCmdParsedObject& record, uint8_t* config);
    uint32_t showPerfStats(const CpContext& cp, const QsxCmdParsedObject& record, bool configured);
    // The flash cards: all of them, or the one at the record's index.
    uint32_t showCardInfo(const CpContext& cp, const QsxCmdParsedObject& record);
};

// One storage-library packet through the controller: the library's status.
uint32_t sendQsxPacket(Controller* controller, uint8_t type, uint8_t command, uint32_t controllerId,
                       void* data, uint32_t size);
