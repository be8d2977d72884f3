// A controller as the command layer sees it: the controller (or none, for
// commands that need none), the parsed record that selects it, and the
// command processor that runs the record's command on it. The classes form
// the same tree as the controller classes, by maker, protocol and RAID kind;
// CpControllerFactory picks one by the controller's type.
#pragma once

#include <cstdint>

#include "core/CBFunctor.h"

class CommandProcessor;
class Controller;
class ParsedObject;

class CpController {
public:
    // The record becomes owned.
    CpController(Controller* controller, ParsedObject* record);
    virtual uint16_t getType() const { return 0; }
    // Checks the controller's RAID model (except for the firmware flash and
    // the host cache, and without a controller), makes the command processor
    // on first use and runs it: its result, or 0xFFFFFFFF / a status.
    virtual uint32_t execute();
    virtual Controller* getController() const { return controller_; }
    // Deletes the record and the command processor, never the controller.
    virtual ~CpController();

    CpController(const CpController&) = delete;
    CpController& operator=(const CpController&) = delete;

    // True until a processor exists; then the processor's answer.
    bool isDone();
    ParsedObject* getRecord() const { return record_; }
    // Whether the last execute found no processor for the command ("Un-supported
    // command"): the command did nothing on this adapter.
    bool wasUnserved() const { return unserved_; }

private:
    uint32_t checkRaidModel(uint8_t adapter);

    Controller* controller_;
    ParsedObject* record_;
    CommandProcessor* cp_ = nullptr;
    bool unserved_ = false;
};

class OemCpController : public virtual CpController {
public:
    uint16_t getType() const override { return 1; }

protected:
    OemCpController(Controller* controller, ParsedObject* record) : CpController(controller, record) {}
};

class ProtocolCpController : public virtual CpController {
public:
    uint16_t getType() const override { return 2; }

protected:
    ProtocolCpController(Controller* controller, ParsedObject* record) : CpController(controller, record) {}
};

class RAIDCpController : public virtual CpController {
public:
    uint16_t getType() const override { return 10; }

protected:
    RAIDCpController(Controller* controller, ParsedObject* record) : CpController(controller, record) {}
};

class KorCpController : public OemCpController {
public:
    uint16_t getType() const override { return 4; }

protected:
    KorCpController(Controller* controller, ParsedObject* record)
        : CpController(controller, record), OemCpController(controller, record) {}
};

class SasCpController : public ProtocolCpController {
public:
    uint16_t getType() const override { return 5; }

protected:
    SasCpController(Controller* controller, ParsedObject* record)
        : CpController(controller, record), ProtocolCpController(controller, record) {}
};

class HwrCpController : public RAIDCpController {
public:
    uint16_t getType() const override { return 11; }

protected:
    HwrCpController(Controller* controller, ParsedObject* record)
        : CpController(controller, record), RAIDCpController(controller, record) {}
};

class KorSasHwrCpController : public KorCpController, public SasCpController, public HwrCpController {
public:
    KorSasHwrCpController(Controller* controller, ParsedObject* record)
        : CpController(controller, record),
          KorCpController(controller, record),
          SasCpController(controller, record),
          HwrCpController(controller, record) {}
    uint16_t getType() const override { return 7; }
};

class QsxCpController : public KorCpController {
public:
    QsxCpController(Controller* controller, ParsedObject* record)
        : CpController(controller, record), KorCpController(controller, record) {}
    uint16_t getType() const override { return 14; }
};

using CpControllerCreator = CBFunctor2wRet<Controller*, ParsedObject*, CpController*>;

class CpControllerFactory {
public:
    static constexpr uint16_t kSlots = 32;

    static CpControllerFactory* getInstance();
    virtual ~CpControllerFactory() = default;

    // Types below 32; others are ignored.
    virtual void registerCreator(uint16_t controllerType, const CpControllerCreator& creator);
    // Null when no creator serves the controller's type.
    virtual CpController* create(Controller* controller, ParsedObject* record);
    void clear();

private:
    CpControllerFactory() = default;
    CpControllerCreator creators_[kSlots];
};

// Registers the creators for the maker's SAS hardware-RAID controllers (7)
// and the storage-library controllers (14), once per process.
void registerCpControllerCreators();
// Forgets the creators and registers them again.
void reregisterCpControllerCreators();
