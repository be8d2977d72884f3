// A detected RAID controller as the rest of the program sees it: its
// identifier, the class types it belongs to and the data providers that reach
// it. Controller::execute is the one way every firmware command goes out.
//
// The classes form a small tree by maker, host protocol and RAID kind;
// Controller is a virtual base, so a controller joining several branches has
// one Controller part, and each constructor adds its own type to the list.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/apstring.h"
#include "ctrl/ControllerDetectMethodList.h"
#include "ctrl/FrameMemo.h"

class CddpData;
class ControllerId;
class ControllerTypeList;
class DataProvider;
class DpParams;

// Controller type ids.
enum ControllerType : uint16_t {
    kCtrlTypeController = 0,
    kCtrlTypeOem = 1,
    kCtrlTypeProtocol = 2,
    kCtrlTypeKor = 4,
    kCtrlTypeSas = 5,
    kCtrlTypeKorSasHwr = 7,
    kCtrlTypeRaidBase = 10,
    kCtrlTypeHwr = 11,
    kCtrlTypeBzUt2 = 14,
};

class Controller {
public:
    static constexpr uint8_t kTypeCapacity = 32;
    static constexpr uint32_t kPciInfoSize = 112;

    virtual uint16_t getType() const { return kCtrlTypeController; }
    virtual ControllerTypeList* getTypeList() { return types_; }
    virtual const string* getName() const = 0;
    virtual ControllerId* getControllerId() const { return id_; }
    // Deletes the controller (not its identifier).
    virtual void release() { delete this; }
    virtual bool getAdapterNumberOffset() const = 0;
    virtual string& getVendorName(string& out) const = 0;
    // The most specific of this controller's types that `wanted` holds.
    virtual uint16_t findMatchingType(ControllerTypeList* wanted) = 0;
    virtual ~Controller();

    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    void addType(uint16_t type);
    void addDataProvider(DataProvider* provider);
    // Sends the command through the first provider that serves its kind;
    // 0xFFFFFFFF when none does. A read of the controller's description
    // that this run already made, with no change since, is answered from
    // the memo without a frame (ctrl/FrameMemo.h).
    uint32_t execute(DpParams* params);
    // How many frames that may change the controller this run has sent.
    uint32_t changeCount() const { return memo_.changes(); }
    // Asks the driver for the 112-byte PCI information on every call; 0, or
    // 255 (out unchanged) when it cannot be read.
    uint8_t getPciInfo(void* out);
    static uint8_t getAdapterNumberBase() { return 0; }

    // The Controller detection list (made on first registration).
    static void registerDetectMethod(const DetectDelegate& method);
    static uint16_t detectType(CddpData* data);
    // Empties the detection lists of every controller class.
    static void clearDetectMethods();

protected:
    explicit Controller(ControllerId* id);

private:
    ControllerTypeList* types_;
    ControllerId* id_;
    ArrayList<DataProvider*>* providers_;
    FrameMemo memo_;
    uint8_t pciInfo_[kPciInfoSize] = {};
};

class OemController : public virtual Controller {
protected:
    OemController();
};

class ProtocolController : public virtual Controller {
protected:
    ProtocolController();
};

class RaidBaseController : public virtual Controller {
protected:
    RaidBaseController();
};

class KorController : public OemController {
public:
    static void registerDetectMethod(const DetectDelegate& method);
    // 4 while no class refines it, else what its list detects.
    static uint16_t detect(CddpData* data);

protected:
    KorController();
};

class SasController : public ProtocolController {
protected:
    SasController();
};

class HwrController : public RaidBaseController {
protected:
    HwrController();
};

// A SAS hardware-RAID controller of the maker, reached through its driver.
class KorSasHwrController : public KorController, public SasController, public HwrController {
public:
    explicit KorSasHwrController(ControllerId* id);
    uint16_t getType() const override { return kCtrlTypeKorSasHwr; }
    const string* getName() const override;
    bool getAdapterNumberOffset() const override { return false; }
    string& getVendorName(string& out) const override;
    uint16_t findMatchingType(ControllerTypeList* wanted) override;

    static uint16_t detect(CddpData* data);
    static Controller* create(ControllerId* id);
};

// An integrated-RAID controller driven through the storage library.
class BzUt2Controller : public OemController {
public:
    explicit BzUt2Controller(ControllerId* id);
    uint16_t getType() const override { return kCtrlTypeBzUt2; }
    const string* getName() const override;
    bool getAdapterNumberOffset() const override { return false; }
    string& getVendorName(string& out) const override;
    uint16_t findMatchingType(ControllerTypeList*) override { return 0; }

    static uint16_t detect(CddpData* data);
};
