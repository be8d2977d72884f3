// Command processor of destroying the controller's security key: refused
// without a key, and without Force while a key is assigned; the firmware
// refuses while secure virtual drives still need the key.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/DestroyLockKeyParser.h"

class DestroyLockKeyCp : public FramedCp<DestroyLockKeyCp, DestroyLockKeyParsedObject> {
public:
    static constexpr CpStartup kStartup = {"DestroyLockKeyParsedObject *", AdapterFrom::Controller,
                                           CpNeeds::Adapter, true};

    uint32_t run(const CpContext& cp, DestroyLockKeyParsedObject& record);
};
