/*
 * Routes each parameter object to a send operation by its kind. The constructor fills a table with
 * four delegates bound to this object, and execute and supportsKind both look kinds up there, so
 * the two agree. If the table could not be allocated, no kind is supported.
 */
#include "ctrl/CbxDataProvider.h"

#include "core/VxAlloc.h"

void CbxDataProvider::DispatchTable::add(uint16_t kind, const SendDelegate& send) {
    // An entry beyond the 32nd is dropped without notice.
    if (count_ >= kCapacity) return;
    entries_[count_].kind = kind;
    entries_[count_].send = send;
    ++count_;
}

CbxDataProvider::SendDelegate CbxDataProvider::DispatchTable::find(uint16_t kind) const {
    // Searching backwards lets a later add for the same kind override an earlier one.
    for (int i = count_ - 1; i >= 0; --i)
        if (entries_[i].kind == kind) return entries_[i].send;
    return SendDelegate();
}

CbxDataProvider::CbxDataProvider() : table_(vxNew<DispatchTable>()) {
    if (table_ == nullptr) return;
    // The delegates call the virtual operations, so a derived class's own
    // implementations run.
    table_->add(kDpKindDcmd, makeCBFunctor1wRet(this, &CbxDataProvider::sendDcmd));
    table_->add(kDpKindDcdb, makeCBFunctor1wRet(this, &CbxDataProvider::sendDcdb));
    table_->add(kDpKindDriver, makeCBFunctor1wRet(this, &CbxDataProvider::sendDriverCommand));
    table_->add(kDpKindStp, makeCBFunctor1wRet(this, &CbxDataProvider::sendStp));
}

CbxDataProvider::~CbxDataProvider() { vxDelete(table_); }

uint32_t CbxDataProvider::execute(DpParams* params) {
    if (params == nullptr || table_ == nullptr) return 0xFFFFFFFF;
    SendDelegate send = table_->find(static_cast<uint16_t>(params->getKind()));
    if (send.isEmpty()) return 0xFFFFFFFF;
    // The mask turns a send result of 0xFFFFFFFF into 0xFFFF, so it differs from the value for an
    // unserved kind.
    return send(params) & 0xFFFF;
}

bool CbxDataProvider::supportsKind(uint32_t kind) {
    return table_ != nullptr && !table_->find(static_cast<uint16_t>(kind)).isEmpty();
}
