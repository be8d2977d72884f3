/*
 * Parses the copyback command by handing parseOwn a maker for its own record type, with the drives
 * and operation gathered by the base classes.
 */
#include "parsers/PhysicalDrive/PdCopyBackParser.h"

#include "cli/TokenCodes.h"
#include "core/VxAlloc.h"

PdCopyBackParser::PdCopyBackParser() : PdOperationWordParser(TOKEN_PDCPYBK) {
    makeSyntaxTemplate({{TOKEN_PDCPYBK, "PDCpBk"},
                        {TOKEN_START, "Start"},
                        {TOKEN_STOP, "Stop"},
                        {TOKEN_SHOWPROG, "ShowProg"},
                        {TOKEN_PROGDSPLY, "ProgDsply"},
                        {TOKEN_SUSPEND, "Suspend"},
                        {TOKEN_RESUME, "Resume"},
                        {TOKEN_ALL_ADAPTER, "aAll"},
                        {TOKEN_ADAPTER, "a"},
                        {TOKEN_PHYSDRV, "PhysDrv"}});
}

ArrayList<ParsedObject*>* PdCopyBackParser::parse(ArrayList<Token*>* tokens) {
    return parseOwn(tokens, [this](uint8_t adapter) -> PdRebuildParsedObject* {
        // Runs after the walk has filled ownDrives and operation.
        return vxNew<PdCopyBackParsedObject>(TOKEN_PDCPYBK, &ownDrives, operation, adapter);
    });
}

ParsedObject* PdCopyBackParsedObject::clone() {
    ArrayList<PdIdListObject*>* drives = getPdList();
    auto* copy = vxNew<PdCopyBackParsedObject>(commandId, drives, getOperation(), adapterNumber);
    // The constructor cannot return a failure, so a copy that reports itself incomplete is deleted
    // here. The caller gets a full copy or null, and not a record with some drives missing.
    if (copy != nullptr && !copy->isComplete()) {
        delete copy;
        return nullptr;
    }
    return copy;
}
