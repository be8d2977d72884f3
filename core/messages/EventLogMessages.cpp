// The rows of the event log, its records, the terminal log and the bad-block
// log.
#include "core/messages/EventLogMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts for the event log summary, each part of an event record and the terminal log.
// A record is built from several rows: sequence number, time, code and description, then the data
// heading and rows suited to the event's argument. Some rows are openings that other output
// completes, such as kEventCdb, which ends at "CDB Data:", and kEventSpare, which stops without a
// newline before the arrays. Precisions on %s limit how much is read, so kEventDescription prints
// at most 127 characters. On hex numbers they are a minimum: 0x1a prints as 0x0000001a with %.8x,
// and a locale above 0xff still prints whole with %.2x.
const MessageRow kRows[] = {
    {msg::kEventLogInfo, 0,
     "Newest Seqnum: 0x%.8lx\nOldest Seqnum: 0x%.8lx\nClear Seqnum: 0x%.8lx\nShutdown Seqnum: 0x%.8lx\nReboot "
     "Seqnum: 0x%.8lx\n"},
    {msg::kEventFileHeader, 0, "Adapter: %d - Number of Events : %lu\n\n"},
    {msg::kEventSeqNum, 0, "\n\nseqNum: 0x%.8x\n"},
    {msg::kEventSinceReboot, 0, "Seconds since last reboot: %d\n"},
    {msg::kEventTime, 0, "Time: %s\n"},
    {msg::kEventCodeClass, 0, "Code: 0x%.8x\nClass: %d\nLocale: 0x%.2x\n"},
    {msg::kEventDescription, 0, "Event Description: %.127s\n"},
    {msg::kEventDataHeading, 0, "Event Data:\n===========\n"},
    {msg::kEventArgNone, 0, "None\n"},
    {msg::kEventLdCount, 0, "LD Count: %d\n"},
    {msg::kEventCdb, 0, "CDB Length: %d\nCDB Data:\n"},
    {msg::kEventSense, 0, "Sense Length: %d\nSense Data:\n"},
    {msg::kEventLba, 0, "LBA: %I64u\n"},
    {msg::kEventVdLba, 0, "VD LBA: %I64u\n"},
    {msg::kEventStrip, 0, "Strip: %I64u\n"},
    {msg::kEventPdAddress, 0,
     "Device ID: %d\nEnclosure Device ID: %d\nEnclosure Index: %d\nSlot Number: %d\nSAS Address 1: %I64x\n"},
    {msg::kEventOwners, 0, "Previous Owner: %d\nNew Owner: %d\n"},
    {msg::kEventStates, 0, "Previous state: %d\nNew state: %d\n"},
    {msg::kEventError, 0, "Error: %d\n"},
    {msg::kEventPci, 0, "VendorId: %x\nDeviceId: %x\nSubVendorId: %x\nSubDeviceId: %x\n"},
    {msg::kEventRate, 0, "Rate: %d\n"},
    {msg::kEventString, 0, "String: %.96s\n"},
    {msg::kEventElapsed, 0, "Elapsed Time since power-on: %d\n"},
    {msg::kEventEcc, 0, "ECAR Register: 0x%.8x\nELOG Register: 0x%.8x\nDescription: %.64s\n"},
    {msg::kEventOldLdProps, 0, "Previous LD Properties\n"},
    {msg::kEventNewLdProps, 0, "New LD Properties\n"},
    {msg::kEventLdProps, 0,
     "Access Policy: %d\nCurrent Cache Policy: %d\nDefault Cache Policy: %d\nDisk Cache Policy: %d\nName: "
     "%.16s\nNoBgi: %d\n"},
    {msg::kEventSpare, 0, "Spare Type: %s %s %s\nArrays Dedicated to:"},
    {msg::kEventIndex, 0, "Index: %ld\n"},
    {msg::kEventDiagPass, 0, "Pass Count: %ld\nDiag Name : %.64s\n"},
    {msg::kEventDiagFail, 0,
     "Pass Count: %ld\nOffset of Failure: %ld\nGood Data: %d\nBad Data: %d\nDiag Name : %.64s\n"},
    // Logical block addresses are 64 bits wide; both are shown whole.
    {msg::kEventRemappedLba, 0, "Bad LBA     : %I64u\nRemapped LBA: %I64u\n"},
    {msg::kEventPortPhy, 0, "Port: %lu\nPhy : %lu\n"},
    {msg::kEventArrayRow, 0, "Array: %lu\nRow: %lu\n"},
    {msg::kEventArgUndecoded, 0, "None\n"},
    {msg::kEventPd, 0, "Device ID: %d\nEnclosure Index: %d\nSlot Number: %d\n"},
    {msg::kEventLd, 0, "Target Id: %d\n"},
    {msg::kEventRedundantPath, 0, "Redundant path is %d \n"},
    {msg::kEventSasAddress2, 0, "SAS Address 2: %I64x\n"},
    {msg::kEventPdLba, 0, "PD LBA: %I64u\n"},
    {msg::kNoEventsAbout, 0, "Adapter %d: No %s related event logged.\n"},
    {msg::kNoCcErrors, 0, "There are no CC errors logged. \n\n"},
    {msg::kSendCommandFailed, 0, "Failed sending command to Adapter %d\n"},
    {msg::kTermLogCleared, 0, "Firmware termlog is cleared on Adapter %d\n"},
    {msg::kTermLogBatterySet, 0, "Battery is set to %s for TTY history on Adapter %d\n"},
    {msg::kTermLogBattery, 0, "Battery is %s for TTY history on Adapter %d\n"},
};

}  // namespace

// Two pairs in these rows need care. kEventArgNone and kEventArgUndecoded both print "None", so
// the output doesn't show which was used, and merging them would lose the distinction between the
// ids. kEventPdAddress ends with SAS Address 1, and the second address has its own row,
// kEventSasAddress2, so it can be printed or left out separately.
VX_DEFINE_MESSAGE_FAMILY(EventLogMessages, kRows)
