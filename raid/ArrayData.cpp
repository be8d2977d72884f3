/*
 * Answers an array's questions about itself from its record in the configuration image, and
 * changes its size through the firmware. The size and reference are decoded in place from the
 * little-endian record on each call, so nothing is cached here. setRecord must supply the record
 * first: without one the record queries and setSize return kFailed, while isMissing still succeeds
 * and reports 1. The limit of virtual drives needs no record, since it comes from the controller's
 * adapter.
 */
#include "raid/ArrayData.h"

#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "raid/Adapter.h"
#include "raid/ArrayId.h"
#include "raid/CbxListFormats.h"
#include "raid/RaidManager.h"

ArrayDataCbx::ArrayDataCbx(Controller* controller, ArrayIdCbx* id)
    : ArrayData(controller, id), arrayId_(id) {}

string ArrayDataCbx::toString() {
    char text[48];
    // At least two hex digits are printed: reference 5 gives 0x05 and 0x123 stays 0x123. A null id
    // prints as 0x00.
    std::snprintf(text, sizeof text, "Span Reference: 0x%.2x\n",
                  arrayId_ != nullptr ? arrayId_->getArrayRef() : 0u);
    return string(text);
}

uint32_t ArrayDataCbx::getSize(uint64_t* out) {
    if (record_ == nullptr) return kFailed;
    *out = getLe64(record_ + cbxarray::kBlocks);
    return 0;
}

uint32_t ArrayDataCbx::getArrayRef(uint16_t* out) {
    if (record_ == nullptr) return kFailed;
    *out = getLe16(record_ + cbxarray::kArrayRef);
    return 0;
}

uint32_t ArrayDataCbx::getMaxVdsPerArray(uint8_t* out) {
    RaidManager* manager = RaidManager::getInstance(getController());
    if (manager == nullptr) return kFailed;
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    return adapter->getMaxVdsPerArray(out);
}

uint32_t ArrayDataCbx::isMissing(uint8_t* out) {
    *out = record_ == nullptr ? 1 : 0;
    return 0;
}

uint32_t ArrayDataCbx::setSize(const uint64_t* size) {
    if (record_ == nullptr || size == nullptr) return kFailed;
    uint8_t request[cbxcfg::kArraySize];
    // The change is made in a copy because the whole record is sent, and record_ points into the
    // shared image that other readers see.
    std::memcpy(request, record_, sizeof request);
    putLe64(request + cbxarray::kBlocks, *size);
    if (getController() == nullptr) return kFailed;
    DcmdCbxDpParams params(kDcmdCfgSetArraySize, 0, 0, 0, request, 0, 0, 0);
    const uint32_t status = getController()->execute(&params);
    if (status == 0) putLe64(record_ + cbxarray::kBlocks, *size);
    return status;
}
