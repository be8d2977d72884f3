// Advanced event capture (-AdpAEC): starts a capture of a number of events,
// stops or disables it, sets the capture mode, sets or clears a filter mask
// of an event group, shows the settings, or copies the captured data into a
// file ("QXAEC.dat" unless -f names one).
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "cli/Parser.h"
#include "core/apstring.h"

namespace aec {
enum Action : uint8_t {
    kNone = 0,
    kStart = 1,
    kStop = 2,
    kDisable = 3,
    kMode = 4,
    kGet = 5,
    kShow = 6,
    kFilter = 7,
    kClearFilter = 8,
};
constexpr uint8_t kContinuous = 0;
constexpr uint8_t kFull = 1;
constexpr char kDefaultFileName[] = "QXAEC.dat";
}  // namespace aec

class AdAECParser : public Parser {
public:
    explicit AdAECParser(uint16_t commandId);

    ArrayList<ParsedObject*>* parse(ArrayList<Token*>* tokens) override;
    uint32_t handleSubOption(ArrayList<Token*>* tokens, unsigned char index);

private:
    uint32_t takeMaskAndGroup(ArrayList<Token*>* tokens, unsigned char index);

    uint8_t action = aec::kNone;
    uint32_t numEvents = 0;
    uint8_t captureMode = aec::kContinuous;
    uint32_t filterMask = 0;
    uint8_t group = 0;
    uint8_t fileGiven = 0;
};

class AdAECPo : public CopiedRecord<AdAECPo> {
public:
    AdAECPo(uint16_t commandId, uint8_t action, uint32_t numEvents, uint8_t captureMode, uint32_t filterMask,
            uint8_t group, const string& fileName, uint8_t adapterNumber)
        : CopiedRecord(commandId, adapterNumber),
          fileName(fileName),
          action(action),
          captureMode(captureMode),
          group(group),
          numEvents(numEvents),
          filterMask(filterMask) {}
    string getFileName() const { return fileName; }
    uint8_t getAction() const { return action; }
    uint32_t getNumEvents() const { return numEvents; }
    uint8_t getCaptureMode() const { return captureMode; }
    uint32_t getFilterMask() const { return filterMask; }
    uint8_t getGroup() const { return group; }

private:
    string fileName;
    uint8_t action;
    uint8_t captureMode;
    uint8_t group;
    uint32_t numEvents;
    uint32_t filterMask;
};
