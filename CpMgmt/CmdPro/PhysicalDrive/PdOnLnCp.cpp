/*
 * Carries out two kinds of work, chosen by the record's mode. The missing-drive report reads the
 * configuration image from the controller in two passes, a probe for the counts and then the whole
 * image, and collects the empty rows before it prints. The other modes look up the RAID manager
 * and walk the named drives, locating each one or changing its state. The report never touches the
 * manager, so it returns before the lookup.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdOnLnCp.h"

#include <vector>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "CpMgmt/CpController.h"
#include "core/ByteOrder.h"
#include "core/VxAlloc.h"
#include "core/messages/PdMessages.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/PhysicalDrive/PdOnLnParser.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"

namespace {

constexpr uint8_t kFwStateOnline = 24;
// 512-byte blocks to MB.
constexpr uint32_t kBlocksToMbShift = 11;

// Kept wide: a controller may hold more arrays than a byte counts.
struct MissingRow {
    // These two indexes and the block count are taken from the image before its buffer is freed,
    // and no pointer into it is kept.
    uint32_t arrayIndex;
    uint32_t row;
    uint64_t expectedBlocks;
};

// A configuration image in a buffer of its own; empty when it cannot be had.
struct ImageBuffer {
    // The allocation may yield null, which is not reported here: whoever makes a buffer tests
    // `bytes` before using it.
    explicit ImageBuffer(uint32_t size) : bytes(vxNewArray<uint8_t>(size)), size(size) {}
    ~ImageBuffer() { vxDeleteArray(bytes); }
    // The buffer is freed in the destructor, so a copy would free it twice.
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    uint8_t* bytes;
    uint32_t size;
};

}  // namespace

uint32_t PdOnLnCp::run(const CpContext& cp, PdOnLineParsedObject& record) {
    const uint8_t mode = record.getMode();
    if (mode == PdOnLineParsedObject::kGetMissing) return listMissingDrives(cp.cpController, &record);

    // The context is const and kStartup asks only for the controller, so the manager that the walk
    // needs goes into a copy.
    CpContext walk = cp;
    walk.manager = pdframe::managerOf(cp);
    if (walk.manager == nullptr) return kFailed;
    const int adapter = cp.adapterNumber;
    const bool stopLocate = record.getLocateOption() == PdOnLineParsedObject::kLocateStop;
    return pdframe::forEachDrive(
        *this, walk, record.getPdList(), pdframe::OnMissing::Stop,
        [&](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            const int at = slot;
            // Locate is settled here and returns in both outcomes, so that the state changes below
            // are not reached by it.
            if (mode == PdOnLineParsedObject::kLocate) {
                const uint32_t status = stopLocate ? pd->stopLocate() : pd->startLocate(0);
                if (status != 0) {
                    printMessage(msg::kPdLocateFailed, adapter, formatEnclosureId(enclosure), at);
                    return status;
                }
                printMessage(stopLocate ? msg::kPdLocateStopped : msg::kPdLocateStarted, adapter,
                             formatEnclosureId(enclosure), at);
                return 0;
            }
            // Whatever is neither the report, locate nor online is carried out as mark missing; a
            // new mode has to be handled above this line.
            const bool online = mode == PdOnLineParsedObject::kOnline;
            const uint32_t status = online ? pd->setState(kFwStateOnline) : pd->markMissing();
            if (status != 0) {
                printMessage(msg::kPdStateChangeFailed, adapter, formatEnclosureId(enclosure), at);
                return status;
            }
            printMessage(online ? msg::kPdOnline : msg::kPdMarkedMissing, formatEnclosureId(enclosure), at);
            return 0;
        });
}

uint32_t PdOnLnCp::sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                            CpController* cpController, uint32_t length) {
    // A missing processor controller and a missing controller behind it are both answered with
    // kFailed, before any parameters are built.
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, mbox0, mbox1, mbox2, buffer, length, 0, 0);
    return controller->execute(&params);
}

uint32_t PdOnLnCp::listMissingDrives(CpController* cpController, PdOnLineParsedObject*) {
    Controller* controller = cpController != nullptr ? cpController->getController() : nullptr;
    if (controller == nullptr) return kFailed;
    const int adapter = controller->getControllerId()->getAdapterNumber();

    uint32_t arrays = 0;
    uint32_t lds = 0;
    uint32_t spares = 0;
    {
        // The probe lives in a block of its own, so its buffer is freed before the full image is
        // allocated; only the three counts outlive it.
        ImageBuffer probe(cbxcfg::kProbeLength);
        if (probe.bytes == nullptr) return kFailed;
        if (sendDcmd(kDcmdCfgRead, 0, 0, 0, probe.bytes, cpController, 0) != 0) return kFailed;
        // The counts are used to size the next buffer, so they are checked before they are taken.
        if (!cbxcfg::announcedFits(probe.bytes)) return kFailed;
        arrays = getLe16(probe.bytes + cbxcfg::kArrayCount);
        lds = getLe16(probe.bytes + cbxcfg::kLdCount);
        spares = getLe16(probe.bytes + cbxcfg::kSpareCount);
    }
    // Without a logical drive the report ends here as a success and prints nothing, not even the
    // message that no drive is missing.
    if (lds == 0) return 0;

    // The products are formed in 64 bits, so three large counts cannot wrap the sum.
    const uint64_t fullSize = cbxcfg::kHeaderSize + uint64_t{cbxcfg::kArraySize} * arrays +
                              uint64_t{cbxcfg::kLdSize} * lds + uint64_t{cbxcfg::kSpareSize} * spares;
    ImageBuffer image(static_cast<uint32_t>(fullSize));
    if (image.bytes == nullptr) return kFailed;
    if (sendDcmd(kDcmdCfgRead, 0, 0, 0, image.bytes, cpController, image.size) != 0) return kFailed;
    // The second read may report other counts than the probe did, so the image is checked against
    // the size of the buffer that holds it.
    if (!cbxcfg::fits(image.bytes, image.size)) return kFailed;

    // The counts of the image as read, so that no record is read past its end.
    const cbxcfg::Counts held = cbxcfg::counts(image.bytes, image.size);
    std::vector<MissingRow> missing;
    for (uint32_t a = 0; a < held.arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image.bytes, a);
        const uint32_t members = cbxarray::memberCount(record);
        for (uint32_t r = 0; r < members; ++r) {
            // A row whose device id is the missing mark is an empty place; the size expected of
            // its drive is the block count of the whole array's record.
            if (getLe16(cbxarray::member(record, r) + cbxarray::kMemberDeviceId) != cbxarray::kMissingDrive)
                continue;
            missing.push_back({a, r, getLe64(record + cbxarray::kBlocks)});
        }
    }

    if (missing.empty()) {
        printMessage(msg::kNoMissingPd, adapter);
        return 0;
    }
    printMessage(msg::kMissingPdHeader, adapter);
    // The shift is done before the narrowing to 32 bits, so large drives keep their size:
    // 7,814,037,168 blocks do not fit 32 bits, but their 3,815,447 MB do.
    for (size_t k = 0; k < missing.size(); ++k)
        printMessage(msg::kMissingPdRow, static_cast<int>(k), static_cast<int>(missing[k].arrayIndex),
                     static_cast<int>(missing[k].row),
                     static_cast<uint32_t>(missing[k].expectedBlocks >> kBlocksToMbShift));
    return 0;
}
