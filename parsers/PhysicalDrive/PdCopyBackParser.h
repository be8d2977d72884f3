// Drive copyback (-PDCpyBk -Start -PhysDrv[from,to], or
// -Stop|-Suspend|-Resume|-ShowProg|-ProgDsply -PhysDrv[E:S]): built as the
// rebuild command's parser and record; the processor checks the number of
// drives.
#pragma once

#include <cstdint>

#include "parsers/PhysicalDrive/PdRbldParser.h"

class PdCopyBackParsedObject : public PdRebuildParsedObject {
public:
    using PdRebuildParsedObject::PdRebuildParsedObject;

    ParsedObject* clone() override;
};

class PdCopyBackParser : public PdOperationWordParser {
public:
    PdCopyBackParser();

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
};
