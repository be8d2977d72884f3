// Command processor of the summary report (-ShowSummary): a short health
// summary of one adapter (host and program versions, the controller with
// one status word, the battery, the enclosures, every drive and every
// virtual drive) on the console or, with -f, into a text file.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "CpMgmt/CpFrame.h"
#include "parsers/AdapterInfo/ShowSummaryParser.h"
#include "raid/CbxListFormats.h"

class Adapter;
class Controller;
class FileHandle;
class PhysicalDevice;
class RaidManager;

class ShowSummaryCp : public FramedCp<ShowSummaryCp, ShowSummaryPo> {
public:
    static constexpr CpStartup kStartup = {"ShowSummaryPo *", AdapterFrom::Controller, CpNeeds::Controller,
                                           false};

    // Record sizes of the reads that only this report makes.
    static constexpr uint32_t kPciInfoLength = 112;
    static constexpr uint32_t kDriverInfoLength = 112;
    static constexpr uint32_t kBbuStatusLength = 64;
    static constexpr uint32_t kBbuDesignInfoLength = 64;
    static constexpr uint32_t kOsVersionTextSize = 200;

    ShowSummaryCp();
    ~ShowSummaryCp() override;
    ShowSummaryCp(const ShowSummaryCp&) = delete;
    ShowSummaryCp& operator=(const ShowSummaryCp&) = delete;

    // What printSummary gives; kFailed for a record of another kind.
    uint32_t run(const CpContext& cp, ShowSummaryPo& record);

    // The whole report: 0, kFailed, or the firmware status of a failed read.
    uint32_t printSummary(CpController* cpController, ShowSummaryPo* record);

    // The operating-system line of the System section, from the host.
    void formatOsVersion();
    const char* getOsVersionText() const { return osVersionText; }

    // Several adapters of one run write one report file: the first empties
    // it, the others append. Forgets which files this run has begun.
    static void forgetReportFiles();

private:
    // What one run of printSummary keeps between its steps.
    struct Run;

    uint32_t readRecords(Run& run);
    uint32_t readDrives(Run& run);
    uint32_t readEnclosures(Run& run);
    void emitSystem(bool driverInfoFailed);
    void emitController(bool optimal);
    void emitBattery();
    uint32_t emitEnclosures(Run& run);
    uint32_t emitDrives(Run& run);
    uint32_t emitDriveConnector(Run& run, PhysicalDevice* device, const uint8_t* pdInfo);
    uint32_t emitVirtualDrives(Run& run);

    // Each piece of the report goes to the file in file mode, else to the
    // console.
    void put(const char* fileText, const char* consoleText);
    void putBoth(const char* text) { put(text, text); }
    void putConsole(const char* text);
    void putConsoleNumber(uint32_t value);
    void putFile(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Closes the report file; false when a write or the close failed, so
    // that the report did not reach the file whole.
    bool closeFile();

    static std::set<std::string>& reportFilesBegun();

    uint8_t info[cbxctrlinfo::kLength];
    uint8_t pciInfo[kPciInfoLength];
    uint8_t bbuStatus[kBbuStatusLength];
    uint8_t driverInfo[kDriverInfoLength];
    uint8_t mfgDefaults[cbxmfgdefaults::kLength];
    uint8_t bbuDesignInfo[kBbuDesignInfoLength];
    FileHandle* outFile = nullptr;
    bool fileWriteFailed = false;
    char osVersionText[kOsVersionTextSize];
};
