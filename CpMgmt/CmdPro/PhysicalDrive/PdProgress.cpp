/*
 * Reads the progress block of drives and redraws one bar line per drive until the operation has
 * ended. A command describes its drives with shownAs and passes them to display, which looks each
 * one up again at a refresh pass, keeps its last progress and time in an entry, and formats the
 * line with driveLine. Between refreshes the entries alone feed the screen.
 */
#include "CpMgmt/CmdPro/PhysicalDrive/PdProgress.h"

#include <cstdio>

#include "CpMgmt/CmdPro/PhysicalDrive/PdCommandFrame.h"
#include "CpMgmt/ProgressView.h"
#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/PdBgOpMessages.h"
#include "raid/PhysicalDevice.h"

namespace pdprogress {

namespace {

constexpr uint16_t kNoEnclosure = 0xFFFF;
constexpr uint32_t kPercentColumn = 22;  // where the bar's percentage text starts
constexpr char kErrorText[] = "ERROR";
constexpr uint32_t kFullPercent = 100;

}  // namespace

uint32_t read(PhysicalDevice* pd, Block* out) {
    *out = Block{};
    if (pd == nullptr) return kFailed;
    const uint32_t status = pd->getProgress(out->words);
    // Clears what a failed query may have written, so that no caller takes running bits from it.
    if (status != 0) *out = Block{};
    return status;
}

int percent(uint16_t progress) { return static_cast<int>(progressview::percentOf(progress)); }
// Seconds are cut off, not rounded: 119 seconds show as 1 minute.
int minutes(uint16_t elapsed) { return elapsed / 60; }

std::string driveLine(uint16_t enclosure, uint8_t slot, uint32_t percent, uint16_t elapsed, bool error) {
    char prefix[40];
    if (enclosure == kNoEnclosure)
        std::snprintf(prefix, sizeof prefix, "       -- :%.2d     ", static_cast<int>(slot));
    else
        std::snprintf(prefix, sizeof prefix, "       %.3d :%.2d     ", static_cast<int>(enclosure),
                      static_cast<int>(slot));
    std::string line = progressview::row(prefix, percent, elapsed);
    // The column counts from the end of the prefix, whose width varies: enclosure 32, slot 5 makes
    // 19 characters and puts ERROR at 41, while "--" makes 18 and puts it at 40. The text replaces
    // exactly five characters, so the rest of the line keeps its place.
    if (error) line.replace(std::string(prefix).size() + kPercentColumn, sizeof kErrorText - 1, kErrorText);
    return line;
}

Shown shownAs(PhysicalDevice* pd, uint16_t enclosure, uint8_t slot) {
    // The found place fills the line's fields first, as the default that the two queries then
    // overwrite.
    Shown s = {enclosure, slot, enclosure, slot};
    pd->getEnclDeviceId(&s.lineEnclosure);
    pd->getSlotNumber(&s.lineSlot);
    return s;
}

uint32_t display(RaidManager* manager, const std::vector<Shown>& shown, const Form& form) {
    struct Entry {
        uint16_t progress = 0;
        uint16_t elapsed = 0;
        bool error = false;
    };
    std::vector<Entry> entries(shown.size());
    // One flag serves all drives: the first qualifying refresh after pass 0 ends the first reading
    // for the whole display.
    bool firstReading = true;
    uint32_t last = 0;
    progressview::run([&](int32_t pass) {
        bool done = true;
        progressview::clearScreen();
        printMessage(form.heading);
        printMessage(msg::kPdProgressColumns);
        for (size_t i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            Entry& e = entries[i];
            if (progressview::isRefreshPass(pass)) {
                PhysicalDevice* pd = pdframe::findDrive(manager, s.enclosure, s.slot);
                Block block;
                last = read(pd, &block);
                if (pass > 0 && (last == 0 || form.anyRefreshEndsFirstReading)) firstReading = false;
                // The error mark stays until the next refresh, so the passes in between keep
                // showing ERROR. A failed query leaves `done` alone, so it does not keep the
                // display running by itself.
                e.error = last != 0;
                if (e.error) {
                    ++e.elapsed;
                } else if (block.running(form.bit)) {
                    e.progress = block.progress(form.pair);
                    e.elapsed = block.elapsed(form.pair);
                    done = false;
                } else {
                    e.progress = progressview::kDone;
                }
            } else {
                // Between readings the display counts the time itself.
                if (e.progress != progressview::kDone) ++e.elapsed;
                // Only a refresh pass can end the display, because the counted time says nothing
                // about the drive.
                done = false;
            }
            uint32_t shownPercent = progressview::percentOf(e.progress);
            if (form.zeroShowsDone && e.progress == 0 && !firstReading) shownPercent = kFullPercent;
            progressview::printRow(driveLine(s.lineEnclosure, s.lineSlot, shownPercent, e.elapsed, e.error));
        }
        return done;
    });
    // With several drives this is the status of the last one in the list at the last refresh; an
    // earlier drive's failure shows only on its line.
    return last;
}

}  // namespace pdprogress
