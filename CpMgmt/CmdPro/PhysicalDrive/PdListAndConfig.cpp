/*
 * Fetches the controller's device list and configuration as raw little-endian images and answers
 * lookups straight from those bytes. Each fetch takes two steps: a short probe gives the counts,
 * then a buffer of the computed size receives the full reply. Both replies are checked against
 * their buffer size before the image is kept. The read methods must have succeeded before the
 * lookups have data: without it findDevice gives kNoDevice and arrayCount gives 0.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdListAndConfig.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "core/VxAlloc.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/CbxListFormats.h"

namespace {

constexpr uint8_t kDiskType = 0;

}  // namespace

// Blocks come from vxAlloc, so the owning pointer has to release them with vxFree.
void PdListAndConfig::Free::operator()(uint8_t* block) const { vxFree(block); }

// Returns an empty Block for length 0, for a length above UINT32_MAX and when allocation fails.
// Callers may therefore narrow the length to 32 bits once they hold a block.
PdListAndConfig::Block PdListAndConfig::zeroed(uint64_t length) {
    if (length == 0 || length > UINT32_MAX) return Block();
    Block block(static_cast<uint8_t*>(vxAlloc(static_cast<size_t>(length))));
    if (block) std::memset(block.get(), 0, static_cast<size_t>(length));
    return block;
}

uint32_t PdListAndConfig::sendDcmd(uint32_t opcode, uint32_t mbox0, uint32_t mbox1, void* buffer,
                                   uint32_t length) {
    if (controller_ == nullptr) return kFailed;
    DcmdCbxDpParams params(opcode, mbox0, mbox1, 0, buffer, length, 0, 0);
    return controller_->execute(&params);
}

uint32_t PdListAndConfig::readPdInfo(uint16_t deviceId, uint8_t* info, uint32_t length) {
    // The buffer must hold a full information block, because describes examines the reply after
    // the command.
    if (info == nullptr || length < cbxpdinfo::kSize) return kFailed;
    const uint32_t status = sendDcmd(kDcmdPdGetInfo, deviceId, 0, info, length);
    // A command that succeeds but returns a block for another device is turned into kFailed.
    if (status == 0 && !cbxpdinfo::describes(info, deviceId)) return kFailed;
    return status;
}

uint32_t PdListAndConfig::readPdList() {
    Block probe = zeroed(cbxpdlist::kProbeLength);
    if (!probe) return kFailed;
    uint32_t status = sendDcmd(kDcmdPdGetList, 0, 0, probe.get(), cbxpdlist::kProbeLength);
    if (status != 0) return status;
    const uint32_t count = getLe32(probe.get() + cbxpdlist::kCount);
    // A count beyond the list's own size, or beyond what a device id can
    // number, is no list.
    if (!cbxpdlist::announcedFits(probe.get())) return kFailed;
    const auto length = static_cast<uint32_t>(cbxpdlist::lengthFor(count));
    Block list = zeroed(length);
    if (!list) return kFailed;
    status = sendDcmd(kDcmdPdGetList, 0, 0, list.get(), length);
    if (status != 0) return status;
    // Checked again because this is a separate reply, whose count may differ from the one that
    // sized the buffer.
    if (!cbxpdlist::fits(list.get(), length)) return kFailed;
    // The members change only after every check has passed, so a failed reread keeps the earlier
    // list and its matching length.
    pdList_ = std::move(list);
    pdListLength_ = length;
    return 0;
}

uint32_t PdListAndConfig::readConfig(bool onlyBeyondOneArray) {
    Block probe = zeroed(cbxcfg::kProbeLength);
    if (!probe) return kFailed;
    uint32_t status = sendDcmd(kDcmdCfgRead, 0, 0, probe.get(), cbxcfg::kProbeLength);
    if (status != 0) return status;
    if (!cbxcfg::announcedFits(probe.get())) return kFailed;
    const uint32_t arrays = getLe16(probe.get() + cbxcfg::kArrayCount);
    // With no array or a single one, such a caller gets just the probe as its configuration, and
    // the second command is saved.
    if (onlyBeyondOneArray && arrays <= 1) {
        config_ = std::move(probe);
        configLength_ = cbxcfg::kProbeLength;
        return 0;
    }
    // Summed in 64 bits so that large counts cannot wrap; zeroed then refuses a total that does
    // not fit 32 bits.
    const uint64_t length = uint64_t{cbxcfg::kHeaderSize} + uint64_t{cbxcfg::kArraySize} * arrays +
                            uint64_t{cbxcfg::kLdSize} * getLe16(probe.get() + cbxcfg::kLdCount) +
                            uint64_t{cbxcfg::kSpareSize} * getLe16(probe.get() + cbxcfg::kSpareCount);
    Block image = zeroed(length);
    if (!image) return kFailed;
    status = sendDcmd(kDcmdCfgRead, 0, 0, image.get(), static_cast<uint32_t>(length));
    if (status != 0) return status;
    if (!cbxcfg::fits(image.get(), static_cast<uint32_t>(length))) return kFailed;
    config_ = std::move(image);
    configLength_ = static_cast<uint32_t>(length);
    return 0;
}

// Returns the first match in list order. With diskOnly, a device of another type at the same
// address is passed over and the search goes on.
uint16_t PdListAndConfig::findDevice(uint16_t enclosure, uint8_t slot, bool diskOnly) const {
    if (!pdList_) return kNoDevice;
    const uint32_t count = cbxpdlist::entryCount(pdList_.get(), pdListLength_);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = cbxpdlist::entry(pdList_.get(), i);
        if (getLe16(e + cbxpdlist::kEnclDeviceId) != enclosure || e[cbxpdlist::kSlot] != slot) continue;
        if (diskOnly && e[cbxpdlist::kScsiType] != kDiskType) continue;
        return getLe16(e + cbxpdlist::kDeviceId);
    }
    return kNoDevice;
}

// Walks every row of every array; with no configuration loaded arrayCount is 0 and the answer is
// false.
bool PdListAndConfig::isArrayMember(uint16_t deviceId) const {
    for (uint32_t a = 0; a < arrayCount(); ++a)
        for (uint32_t r = 0; r < rowCount(a); ++r)
            if (rowDevice(a, r) == deviceId) return true;
    return false;
}

uint32_t PdListAndConfig::arrayCount() const {
    return config_ ? cbxcfg::counts(config_.get(), configLength_).arrays : 0;
}

// Precondition: index is below arrayCount(). There is no check here, and without a configuration
// config_ is null. arrayRef, rowCount and rowDevice all inherit this rule.
const uint8_t* PdListAndConfig::array(uint32_t index) const {
    return config_.get() + cbxcfg::kHeaderSize + cbxcfg::kArraySize * index;
}

uint16_t PdListAndConfig::arrayRef(uint32_t index) const {
    return getLe16(array(index) + cbxarray::kArrayRef);
}

uint32_t PdListAndConfig::rowCount(uint32_t index) const { return cbxarray::memberCount(array(index)); }

// row must be below rowCount(index). A row without a drive can hold kNoDevice, so callers compare
// before using the id.
uint16_t PdListAndConfig::rowDevice(uint32_t index, uint32_t row) const {
    return getLe16(array(index) + cbxarray::kMembers + cbxarray::kMemberSize * row +
                   cbxarray::kMemberDeviceId);
}
