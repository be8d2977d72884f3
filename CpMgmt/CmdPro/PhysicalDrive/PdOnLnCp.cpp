#include "CpMgmt/CmdPro/PhysicalDrive/PdOnLnCp.h"

#include <vector>

#include "CpMgmt/CpController.h"
#include "cli/TokenCodes.h"
#include "core/ByteOrder.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/ControllerId.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "parsers/PhysicalDrive/PdOnLnParser.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"

namespace {

constexpr uint32_t kMsgOnline = 0x33400;
constexpr uint32_t kMsgStateChangeFailed = 0x33402;
constexpr uint32_t kMsgMarkedMissing = 0x33403;
constexpr uint32_t kMsgLocateFailed = 0x33406;
constexpr uint32_t kMsgLocateStarted = 0x33407;
constexpr uint32_t kMsgLocateStopped = 0x33408;
constexpr uint32_t kMsgNoMissingDrive = 0x33500;
constexpr uint32_t kMsgMissingHeader = 0x33501;
constexpr uint32_t kMsgMissingRow = 0x33502;

constexpr uint8_t kFwStateOnline = 24;
// 512-byte blocks to MB.
constexpr uint32_t kBlocksToMbShift = 11;

// Kept wide: a controller may hold more arrays than a byte counts.
struct MissingRow {
    uint32_t arrayIndex;
    uint32_t row;
    uint64_t expectedBlocks;
};

// A configuration image in a buffer of its own; empty when it cannot be had.
struct ImageBuffer {
    explicit ImageBuffer(uint32_t size) : bytes(vxNewArray<uint8_t>(size)), size(size) {}
    ~ImageBuffer() { vxDeleteArray(bytes); }
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    uint8_t* bytes;
    uint32_t size;
};

}  // namespace

CommandProcessor* PdOnLnCp::createInstance(uint16_t variant) {
    return servesVariant(variant) ? vxNew<PdOnLnCp>() : nullptr;
}

ArrayList<unsigned short>* PdOnLnCp::getSupportedCommands() {
    auto* ids = vxNew<ArrayList<unsigned short>>(1);
    if (ids != nullptr) ids->add(TOKEN_PDONLINE);
    return ids;
}

uint32_t PdOnLnCp::execute(CpController* cpController, ParsedObject* record) {
    auto* request = dynamic_cast<PdOnLineParsedObject*>(record);
    if (request == nullptr) {
        printMessage(msg::kCastFailed, static_cast<int>(record != nullptr ? record->getAdapterNumber() : 0),
                     "PdOnLineParsedObject *");
        return kFailed;
    }
    const uint8_t mode = request->getMode();
    if (mode == PdOnLineParsedObject::kGetMissing) return listMissingDrives(cpController, request);

    const int adapter = request->getAdapterNumber();
    RaidManager* manager = raidManagerOf(cpController, request->getAdapterNumber());
    if (manager == nullptr) return kFailed;
    const bool stopLocate = request->getLocateOption() == PdOnLineParsedObject::kLocateStop;
    return forEachDrive(
        cpController, manager, request->getAdapterNumber(), request->getPdList(), OnMissing::Stop,
        [&](PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) -> uint32_t {
            const int at = slot;
            if (mode == PdOnLineParsedObject::kLocate) {
                const uint32_t status = stopLocate ? pd->stopLocate() : pd->startLocate(0);
                if (status != 0) {
                    printMessage(kMsgLocateFailed, adapter, formatEnclosureId(enclosure), at);
                    return status;
                }
                printMessage(stopLocate ? kMsgLocateStopped : kMsgLocateStarted, adapter,
                             formatEnclosureId(enclosure), at);
                return 0;
            }
            const bool online = mode == PdOnLineParsedObject::kOnline;
            const uint32_t status = online ? pd->setState(kFwStateOnline) : pd->markMissing();
            if (status != 0) {
                printMessage(kMsgStateChangeFailed, adapter, formatEnclosureId(enclosure), at);
                return status;
            }
            printMessage(online ? kMsgOnline : kMsgMarkedMissing, formatEnclosureId(enclosure), at);
            return 0;
        });
}

uint32_t PdOnLnCp::sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, uint32_t mbox2, void* buffer,
                            CpController* cpController, uint32_t length) {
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
        ImageBuffer probe(cbxcfg::kProbeLength);
        if (probe.bytes == nullptr) return kFailed;
        if (sendDcmd(kDcmdCfgRead, 0, 0, 0, probe.bytes, cpController, 0) != 0) return kFailed;
        arrays = getLe16(probe.bytes + cbxcfg::kArrayCount);
        lds = getLe16(probe.bytes + cbxcfg::kLdCount);
        spares = getLe16(probe.bytes + cbxcfg::kSpareCount);
    }
    if (lds == 0) return 0;

    const uint64_t fullSize = cbxcfg::kHeaderSize + uint64_t{cbxcfg::kArraySize} * arrays +
                              uint64_t{cbxcfg::kLdSize} * lds + uint64_t{cbxcfg::kSpareSize} * spares;
    ImageBuffer image(static_cast<uint32_t>(fullSize));
    if (image.bytes == nullptr) return kFailed;
    if (sendDcmd(kDcmdCfgRead, 0, 0, 0, image.bytes, cpController, image.size) != 0) return kFailed;

    // The counts of the image as read, so that no record is read past its end.
    const cbxcfg::Counts held = cbxcfg::counts(image.bytes, image.size);
    std::vector<MissingRow> missing;
    for (uint32_t a = 0; a < held.arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image.bytes, a);
        const uint32_t members = cbxarray::memberCount(record);
        for (uint32_t r = 0; r < members; ++r) {
            if (getLe16(cbxarray::member(record, r) + cbxarray::kMemberDeviceId) != cbxarray::kMissingDrive)
                continue;
            missing.push_back({a, r, getLe64(record + cbxarray::kBlocks)});
        }
    }

    if (missing.empty()) {
        printMessage(kMsgNoMissingDrive, adapter);
        return 0;
    }
    printMessage(kMsgMissingHeader, adapter);
    for (size_t k = 0; k < missing.size(); ++k)
        printMessage(kMsgMissingRow, static_cast<int>(k), static_cast<int>(missing[k].arrayIndex),
                     static_cast<int>(missing[k].row),
                     static_cast<uint32_t>(missing[k].expectedBlocks >> kBlocksToMbShift));
    return 0;
}
