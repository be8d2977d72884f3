// Controller management for commands: between the parsed command line and
// the controllers. Discovers the controllers once per run, numbers them from
// 0 in PCI order as far as the records need them, makes one command-processor
// controller per selected adapter, runs them in order, answers the
// controller count itself, and releases everything at the end.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class Controller;
class ControllerId;
class ControllerMgmt;
class CpController;
class ParsedObject;

class CpControllerMgmt {
public:
    static CpControllerMgmt* getInstance();
    virtual ~CpControllerMgmt() = default;

    // Runs every record; owns the list and its records from here on. The
    // count for the controller count, 0xFFFFFFFF when a command-processor
    // controller could not be made, else the last command's result.
    uint32_t process(ArrayList<ParsedObject*>* records);

    // Discovery, at most once per run.
    void loadControllerIds(uint16_t commandId);
    // The made controller with that adapter number, or null.
    Controller* findController(uint8_t adapterNumber);
    // The command-processor controller for a record's single adapter, or null.
    CpController* getCpController(ParsedObject* record);
    // One command-processor controller per controller, each with its own copy
    // of the record (the record is deleted); null on failure (the record is
    // the caller's then).
    ArrayList<CpController*>* getAllCpControllers(ParsedObject* record);

    // Releases the controllers and forgets the discovery, as a new run starts.
    void reset();

private:
    CpControllerMgmt();
    static ControllerMgmt* managerFor(uint16_t commandId);
    // Makes and numbers every controller when none exist yet; false when
    // there is no identifier list or no controller list.
    bool loadAllControllers(uint16_t commandId);
    // The controllers that a command-processor controller can be made for
    // (0 when any cannot be made).
    uint32_t countControllers();
    uint8_t nextNumber(uint8_t next, Controller* controller) const;
    // Answers the controller count record: prints and returns the count.
    uint32_t answerControllerCount();
    void releaseControllers();

    ArrayList<ControllerId*>* controllerIds_ = nullptr;
    ArrayList<Controller*>* controllers_ = nullptr;
    bool discovered_ = false;
};
