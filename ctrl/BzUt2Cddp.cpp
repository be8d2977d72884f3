/*
 * Answers a non-null controller id with a CddpData built from four zeros, which the caller must
 * delete after use.
 */
#include "ctrl/BzUt2Cddp.h"

#include "core/VxAlloc.h"
#include "ctrl/BzUt2DataProvider.h"
#include "ctrl/CddpData.h"

BzUt2Cddp* BzUt2Cddp::getInstance() {
    static BzUt2Cddp detector;
    return &detector;
}

CddpData* BzUt2Cddp::getCddpData(ControllerId* id) {
    if (id == nullptr || BzUt2DataProvider::getInstance() == nullptr) return nullptr;
    return vxNew<CddpData>(0, 0, 0, 0);
}
