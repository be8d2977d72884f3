// Ids of the message rows that EventLogMessages.cpp defines and the program prints by
// name: the event log and its records, the terminal log, the bad-block log.
// A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// The log's sequence numbers and the event file's header.
// "Newest Seqnum: 0x%.8lx\nOldest Seqnum: ..." (five numbers)
inline constexpr uint32_t kEventLogInfo = 0x34001;
inline constexpr uint32_t kEventFileHeader = 0x34002;  // "Adapter: %d - Number of Events : %lu\n\n"

// One event record as the event file holds it.
inline constexpr uint32_t kEventSeqNum = 0x34003;        // "\n\nseqNum: 0x%.8x\n"
inline constexpr uint32_t kEventSinceReboot = 0x34004;   // "Seconds since last reboot: %d\n"
inline constexpr uint32_t kEventTime = 0x34005;          // "Time: %s\n"
inline constexpr uint32_t kEventCodeClass = 0x34006;     // "Code: 0x%.8x\nClass: %d\nLocale: 0x%.2x\n"
inline constexpr uint32_t kEventDescription = 0x34007;   // "Event Description: %.127s\n"
inline constexpr uint32_t kEventDataHeading = 0x34008;   // "Event Data:\n===========\n"
inline constexpr uint32_t kEventArgNone = 0x34009;       // "None\n"
inline constexpr uint32_t kEventLdCount = 0x3400a;       // "LD Count: %d\n"
inline constexpr uint32_t kEventCdb = 0x3400b;           // "CDB Length: %d\nCDB Data:\n"
inline constexpr uint32_t kEventSense = 0x3400c;         // "Sense Length: %d\nSense Data:\n"
inline constexpr uint32_t kEventLba = 0x3400d;           // "LBA: %I64u\n"
inline constexpr uint32_t kEventVdLba = 0x3400e;         // "VD LBA: %I64u\n"
inline constexpr uint32_t kEventStrip = 0x3400f;         // "Strip: %I64u\n"
inline constexpr uint32_t kEventPdAddress = 0x34010;     // "Device ID: %d\nEnclosure Device ID: %d\n..."
inline constexpr uint32_t kEventOwners = 0x34011;        // "Previous Owner: %d\nNew Owner: %d\n"
inline constexpr uint32_t kEventStates = 0x34012;        // "Previous state: %d\nNew state: %d\n"
inline constexpr uint32_t kEventError = 0x34013;         // "Error: %d\n"
inline constexpr uint32_t kEventPci = 0x34014;           // "VendorId: %x\nDeviceId: %x\n..."
inline constexpr uint32_t kEventRate = 0x34015;          // "Rate: %d\n"
inline constexpr uint32_t kEventString = 0x34016;        // "String: %.96s\n"
inline constexpr uint32_t kEventElapsed = 0x34017;       // "Elapsed Time since power-on: %d\n"
inline constexpr uint32_t kEventEcc = 0x34018;           // "ECAR Register: 0x%.8x\nELOG Register: ..."
inline constexpr uint32_t kEventOldLdProps = 0x34019;    // "Previous LD Properties\n"
inline constexpr uint32_t kEventNewLdProps = 0x3401a;    // "New LD Properties\n"
inline constexpr uint32_t kEventLdProps = 0x3401b;       // "Access Policy: %d\n..."
inline constexpr uint32_t kEventSpare = 0x3401c;         // "Spare Type: %s %s %s\nArrays Dedicated to:"
inline constexpr uint32_t kEventIndex = 0x3401d;         // "Index: %ld\n"
inline constexpr uint32_t kEventDiagPass = 0x3401e;      // "Pass Count: %ld\nDiag Name : %.64s\n"
inline constexpr uint32_t kEventDiagFail = 0x3401f;      // "Pass Count: %ld\nOffset of Failure: ..."
inline constexpr uint32_t kEventRemappedLba = 0x34020;   // "Bad LBA     : %I64u\nRemapped LBA: %I64u\n"
inline constexpr uint32_t kEventPortPhy = 0x34021;       // "Port: %lu\nPhy : %lu\n"
inline constexpr uint32_t kEventArrayRow = 0x34022;      // "Array: %lu\nRow: %lu\n"
inline constexpr uint32_t kEventArgUndecoded = 0x34023;  // "None\n"
inline constexpr uint32_t kEventPd = 0x34024;  // "Device ID: %d\nEnclosure Index: %d\nSlot Number: %d\n"
inline constexpr uint32_t kEventLd = 0x34025;  // "Target Id: %d\n"
inline constexpr uint32_t kEventRedundantPath = 0x36044;  // "Redundant path is %d \n"
inline constexpr uint32_t kEventSasAddress2 = 0x36061;    // "SAS Address 2: %I64x\n"
inline constexpr uint32_t kEventPdLba = 0x36064;          // "PD LBA: %I64u\n"

// Consistency-check inconsistencies.
inline constexpr uint32_t kNoEventsAbout = 0x34041;  // "Adapter %d: No %s related event logged.\n"
inline constexpr uint32_t kNoCcErrors = 0x36202;     // "There are no CC errors logged. \n\n"

// The terminal log and whether the battery keeps it.
inline constexpr uint32_t kSendCommandFailed = 0x3000A;  // "Failed sending command to Adapter %d\n"
inline constexpr uint32_t kTermLogCleared = 0x31A10;     // "Firmware termlog is cleared on Adapter %d\n"
inline constexpr uint32_t kTermLogBatterySet =
    0x31A11;  // "Battery is set to %s for TTY history on Adapter %d\n"
inline constexpr uint32_t kTermLogBattery = 0x31A12;  // "Battery is %s for TTY history on Adapter %d\n"

}  // namespace msg
