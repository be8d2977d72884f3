// Command processor of the enclosure commands: -EncInfo describes every
// enclosure of the controller (its list entry, the identity it reports, its
// inquiry data) followed by the status read from its enclosure-services
// pages; -EncStatus prints that status alone.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/AdapterInfo/SesStatusPages.h"
#include "CpMgmt/CpFrame.h"

class Adapter;
class PhysicalDevice;

class EncInfoCp : public FramedCp<EncInfoCp> {
public:
    static constexpr CpStartup kStartup = {nullptr, AdapterFrom::Controller, CpNeeds::Adapter, false};

    // 0 when every enclosure was handled; kFailed; or the status of the
    // firmware or pass-through command that ended the run.
    uint32_t run(const CpContext& cp, ParsedObject& record);

    // One DCMD into `buffer` of `length` bytes: the drive information takes
    // the device id in mailbox bytes 0-1, every other opcode mbox0 as word 0.
    uint32_t sendDcmd(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length,
                      CpController* cpController);

    // RECEIVE DIAGNOSTIC RESULTS of `pageCode` from the enclosure: 0 and
    // `length` bytes in `out`, the pass-through status, or kFailed.
    uint32_t readDiagnosticPage(uint16_t enclDeviceId, uint8_t pageCode, uint16_t length, uint8_t* out,
                                CpController* cpController);
    uint32_t readConfigurationPage(uint16_t enclDeviceId, SesConfiguration& out, CpController* cpController);

    // The status of the enclosure in its full (-EncInfo) and short
    // (-EncStatus) forms: 0 with the table filled (or only counted, when
    // it has more elements than the table holds), else the failed read's
    // status.
    uint32_t GetEnclStatusExFunc(uint16_t enclDeviceId, EnclStatusEx& table, CpController* cpController);
    uint32_t GetEnclStatusFunc(uint16_t enclDeviceId, EnclStatus& table, CpController* cpController);

    static void printEnclStatusEx(const EnclStatusEx& table);
    static void printEnclStatus(const EnclStatus& table);
    static void printStatusText(uint32_t status);

private:
    uint32_t showEnclosure(CpController* cpController, Adapter* adapter, bool connectorNames,
                           PhysicalDevice* pd, const uint8_t* entry, uint32_t index, uint8_t* pdInfo);
    int adapterNumber_ = 0;
};
