/*
 * Prints three blocks of text for each named drive through pdframe::forEachDrive; with
 * OnMissing::Next a drive that is not found is reported and the rest are still printed.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdInfoCp.h"

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "raid/PhysicalDevice.h"

void PdInfoCp::printDriveBlock(PhysicalDevice* pd) {
    // The temporary string lives until the call returns, which keeps the c_str() pointer valid.
    printMessage(msg::kLiteral, pd->toString().c_str());
    printMessage(msg::kLiteral, pd->getSizeStateText().c_str());
    printMessage(msg::kLiteral, pd->getSecurityText().c_str());
}

uint32_t PdInfoCp::run(const CpContext& cp, PdInfoParsedObject& record) {
    return pdframe::forEachDrive(*this, cp, record.getPdList(), pdframe::OnMissing::Next,
                                 [](PhysicalDevice* pd, uint16_t, uint8_t) -> uint32_t {
                                     printDriveBlock(pd);
                                     return 0;
                                 });
}
