// Command processor of the mirror commands: -LDViewMirror shows each
// selected drive's mirror configuration (disk groups, spans, virtual drives,
// drives), -LDJoinMirror joins each with its mirror, -LDBreakMirror is
// refused (breaking a mirror is an offline operation).
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/VirtualDrive/LdMirrorParser.h"

class RmCfg;

class LdMirrorCp : public FramedCp<LdMirrorCp, LdMirrorParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LdMirrorParsedObject *...", AdapterFrom::Controller,
                                           CpNeeds::Adapter, false};

    // 0, kFailed or a failing status (see the mirror commands' texts).
    uint32_t run(const CpContext& cp, LdMirrorParsedObject& record);

    // Prints a mirror configuration; 0, or the status that stopped it.
    static uint32_t displayMirrorConfig(RmCfg* mirror);
};
