// Command processor of the version and help commands: prints the banner of
// the edition the controller's OEM id selects, then (help) the full usage
// text or the usage text that the help word names.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"

// Not framed: the banner and the usage texts print without a controller too
// (the OEM id then stays the standard one).
class AppVersionCp : public CommandProcessor {
public:
    // The version text and its size with the terminator.
    static constexpr const char* kVersionText = "8.07.12 Oct 03, 2013";
    static constexpr unsigned kVersionTextSize = 21;
    static constexpr uint8_t kStandardOemId = 1;

    AppVersionCp();
    ~AppVersionCp() override;

    // 0, or 0xFFFFFFFF for a null record or a help word that names no text.
    uint32_t execute(CpController* cpController, ParsedObject* record) override;

    // Copies the version text with its terminator (kVersionTextSize bytes) to `out`.
    static void getVersionString(char* out);

    void printFullUsage(uint8_t oemId);
    void printSnapshotUsage(const char* programName);
    void printHostCacheUsage(const char* programName, const char* word);

    // The OEM id of the controller the current record runs on (1 without one).
    uint8_t getOemId() const { return oemId; }

    // How the processor asks the controller behind a command-processor
    // controller for its OEM id: the query returns the status of the private
    // command kDcmdCtrlGetOemInfo (24 bytes of OEM information, mailbox words 0) and,
    // with status 0, stores byte 0 of the reply; nonzero without a controller.
    // The controller query is the default; tests put a stand-in in its place,
    // and null puts the controller query back.
    using OemIdQuery = uint32_t (*)(CpController* cpController, uint8_t* oemId);
    static void setOemIdQuery(OemIdQuery query);

    // The banner of the edition an OEM id selects.
    static void printBannerFor(uint8_t oemId);

private:
    uint8_t oemId = kStandardOemId;
};
