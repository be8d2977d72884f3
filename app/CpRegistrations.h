// The table of every command-processor class: the command ids each serves
// and its family. Each class whose header exists is registered with CpFactory
// at start-up; the other ids have no processor.
//
// A family class T is found through its header CpMgmt/CmdPro/FAMILY/T.h
// (global namespace) and registered from here, under the ids of its row, with
// the creator createProcessor<T>: the row is the only place that says which
// commands a class serves.
#pragma once

#include <cstdint>

#include "CpMgmt/CommandProcessor.h"
#include "cli/RegistrationTable.h"
#include "core/ArrayList.h"

struct CpRegistrationRow {
    CommandFamily family;
    const char* className;
    uint8_t idCount;
    uint16_t ids[4];
    bool present;
    bool (*isInstance)(CommandProcessor* processor);
};

// Registers every built class of the table with CpFactory; runs at start-up,
// and again after the registry was emptied.
void registerCpClasses();

const CpRegistrationRow* cpRegistrationTable(uint16_t* count);
