/*
 * Prints each virtual drive of one adapter in sorted order and walks down from the drive to its
 * spans, from a span to its array and from the array to its physical drives, printing at each
 * level. run refreshes the model before it asks for the list, then hands the span list of each
 * drive to showSpans. The first query that fails prints a message and ends the whole listing with
 * a nonzero result, so what was printed before it stays on screen as a partial listing.
 */
#include "CpMgmt/CmdPro/VirtualDrive/LdPdInfoCp.h"

#include "CpMgmt/CpTextUtils.h"
#include "core/MessageIds.h"
#include "core/VxMessage.h"
#include "core/messages/LdInfoMessages.h"
#include "raid/Array.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/Span.h"
#include "raid/VdId.h"
#include "raid/VirtualDisk.h"

namespace {

constexpr char kLdPdInformation[] = "to get LD/PD information";

// Keeps a failure from looking like success: a query can return 0 and still leave its pointer
// null, and passing that 0 on would tell the caller that all went well. A status of 5 is returned
// as 5, a status of 0 becomes kFailed.
uint32_t failed(int adapter, const char* what, uint32_t status) {
    printMessage(msg::kOperationFailed, adapter, what);
    return status != 0 ? status : kFailed;
}

uint32_t showSpans(ArrayList<Span*>* spans, int adapter) {
    printMessage(msg::kNumberOfSpans, static_cast<int>(spans->getCount()));
    for (uint8_t j = 0; j < spans->getCount(); ++j) {
        Array* array = nullptr;
        Span* span = spans->get(j);
        // A null span takes kFailed without any call, so the single test below covers a missing
        // span, a failed query and a null array.
        uint32_t status = span != nullptr ? span->getArray(&array) : kFailed;
        if (status != 0 || array == nullptr) return failed(adapter, kLdPdInformation, status);
        ArrayList<PhysicalDevice*>* pds = nullptr;
        status = array->getPdList(&pds);
        if (status != 0 || pds == nullptr) return failed(adapter, "to get PD list", status);
        printMessage(msg::kSpanPdCount, static_cast<int>(j), static_cast<int>(pds->getCount()));
        for (uint8_t k = 0; k < pds->getCount(); ++k) {
            PhysicalDevice* pd = pds->get(k);
            printMessage(msg::kNewLine);
            printMessage(msg::kLdPdHeading, static_cast<int>(k));
            printMessage(msg::kLiteral, pd->toString().c_str());
            printMessage(msg::kLiteral, pd->getSizeStateText().c_str());
            printMessage(msg::kLiteral, pd->getSecurityText().c_str());
        }
    }
    return 0;
}

}  // namespace

uint32_t LdPdInfoCp::run(const CpContext& cp, ParsedObject& /*record*/) {
    const int adapter = cp.adapterNumber;
    RaidManager* manager = cp.manager;
    uint32_t status = manager->refresh();
    if (status != 0) {
        printMessage(msg::kRmInitFailed, adapter);
        return status;
    }
    ArrayList<VirtualDisk*>* vds = nullptr;
    status = manager->getVdList(&vds);
    if (status != 0 || vds == nullptr) {
        printMessage(msg::kFailedToGet, "Disk Group list");
        return status != 0 ? status : kFailed;
    }
    manager->sortVdList(vds);
    printMessage(msg::kAdapterHeader, adapter);
    printMessage(msg::kNumberOfVds, static_cast<int>(vds->getCount()));
    for (uint8_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (vd == nullptr) return failed(adapter, kLdPdInformation, kFailed);
        ArrayList<Span*>* spans = nullptr;
        status = vd->getSpanList(&spans);
        if (status != 0 || spans == nullptr) return failed(adapter, kLdPdInformation, status);
        auto* id = dynamic_cast<VdId*>(vd->getId());
        // An id of another type leaves the target at 0, and the heading prints that 0 in both of
        // its places.
        const int target = id != nullptr ? id->getTargetId() : 0;
        printMessage(msg::kVdHeading, vd->isSsdCacheVd() ? kSsdCacheVdPrefix : "", target, target);
        printMessage(msg::kLiteral, vd->toString().c_str());
        status = showSpans(spans, adapter);
        if (status != 0) return status;
    }
    return 0;
}
