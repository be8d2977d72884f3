// The controller model the simulated firmware answers from: typed entities
// with named fields. What each field is called, its type, its range and its
// default are declared once, in sim/model/SimEntityKinds.cpp; the state file, the
// vxsim tool and the presets all go through those declarations. Byte layouts
// belong to the firmware handlers that build replies from these fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Each enumerated field takes its values from one list: the enumerators in
// the order of their codes, each with the name the state file and vxsim use.
// The enum and its table of names are both made from that list, so they
// cannot drift apart.
// clang-format off
#define VX_SIM_ENUMERATOR(value, name) value,
#define VX_SIM_ENUM_NAME(value, name) name,
#define VX_SIM_ENUM(Type, LIST)                            \
    enum class Type : uint8_t { LIST(VX_SIM_ENUMERATOR) }; \
    inline constexpr const char* const k##Type##Names[] = {LIST(VX_SIM_ENUM_NAME) nullptr};

// How an operating-system disk answers a volume lock: at once, after a
// wait, not within any wait, or with a refusal.
#define VX_SIM_VOLUME_LOCKS(X) \
    X(Granted, "granted") X(Pending, "pending") X(TimedOut, "timeout") X(Refused, "refused")
VX_SIM_ENUM(VolumeLock, VX_SIM_VOLUME_LOCKS)

#define VX_SIM_DRIVE_INTERFACES(X) \
    X(Sas, "sas") X(Sata, "sata") X(Nvme, "nvme")
VX_SIM_ENUM(DriveInterface, VX_SIM_DRIVE_INTERFACES)
#define VX_SIM_DRIVE_MEDIA(X) \
    X(Hdd, "hdd") X(Ssd, "ssd")
VX_SIM_ENUM(DriveMedia, VX_SIM_DRIVE_MEDIA)
// Link rates; the position is the firmware's speed code.
#define VX_SIM_DRIVE_SPEEDS(X) \
    X(Unknown, "unknown") X(Rate1_5G, "1.5g") X(Rate3G, "3g") X(Rate6G, "6g") X(Rate12G, "12g")
VX_SIM_ENUM(DriveSpeed, VX_SIM_DRIVE_SPEEDS)
#define VX_SIM_DRIVE_STATES(X) \
    X(UnconfiguredGood, "unconfigured-good") X(UnconfiguredBad, "unconfigured-bad") \
    X(HotSpare, "hot-spare") X(Offline, "offline") X(Failed, "failed") X(Rebuild, "rebuild") \
    X(Online, "online") X(Copyback, "copyback") X(Jbod, "jbod") X(Shield, "shield")
VX_SIM_ENUM(DriveState, VX_SIM_DRIVE_STATES)
#define VX_SIM_RAID_LEVELS(X) \
    X(Raid0, "raid0") X(Raid1, "raid1") X(Raid5, "raid5") X(Raid6, "raid6") X(Raid10, "raid10") \
    X(Raid50, "raid50") X(Raid60, "raid60") X(Raid1E, "raid1e")
VX_SIM_ENUM(RaidLevel, VX_SIM_RAID_LEVELS)
#define VX_SIM_VD_STATES(X) \
    X(Optimal, "optimal") X(PartiallyDegraded, "partially-degraded") X(Degraded, "degraded") \
    X(Offline, "offline")
VX_SIM_ENUM(VdState, VX_SIM_VD_STATES)
#define VX_SIM_VD_INITS(X) \
    X(None, "none") X(Quick, "quick") X(Full, "full")
VX_SIM_ENUM(VdInit, VX_SIM_VD_INITS)
#define VX_SIM_WRITE_POLICIES(X) \
    X(WriteThrough, "write-through") X(WriteBack, "write-back") \
    X(AlwaysWriteBack, "always-write-back")
VX_SIM_ENUM(WritePolicy, VX_SIM_WRITE_POLICIES)
#define VX_SIM_READ_POLICIES(X) \
    X(NoReadAhead, "no-read-ahead") X(ReadAhead, "read-ahead") X(AdaptiveReadAhead, "adaptive")
VX_SIM_ENUM(ReadPolicy, VX_SIM_READ_POLICIES)
#define VX_SIM_IO_POLICIES(X) \
    X(Direct, "direct") X(Cached, "cached")
VX_SIM_ENUM(IoPolicy, VX_SIM_IO_POLICIES)
// The battery's automatic learn cycle, by the firmware's code.
#define VX_SIM_AUTO_LEARN_MODES(X) \
    X(Auto, "auto") X(Off, "off") X(Warn, "warn")
VX_SIM_ENUM(AutoLearnMode, VX_SIM_AUTO_LEARN_MODES)
// A battery module put aside at manufacture: asleep, or sealed for shipping.
#define VX_SIM_BATTERY_MFG_STATES(X) \
    X(Active, "active") X(Asleep, "asleep") X(Sealed, "sealed")
VX_SIM_ENUM(BatteryMfgState, VX_SIM_BATTERY_MFG_STATES)
#define VX_SIM_DISK_CACHE_POLICIES(X) \
    X(Unchanged, "unchanged") X(Enabled, "enabled") X(Disabled, "disabled")
VX_SIM_ENUM(DiskCachePolicy, VX_SIM_DISK_CACHE_POLICIES)
#define VX_SIM_ACCESS_POLICIES(X) \
    X(ReadWrite, "read-write") X(ReadOnly, "read-only") X(Blocked, "blocked")
VX_SIM_ENUM(AccessPolicy, VX_SIM_ACCESS_POLICIES)
#define VX_SIM_SPARE_TYPES(X) \
    X(Global, "global") X(Dedicated, "dedicated")
VX_SIM_ENUM(SpareType, VX_SIM_SPARE_TYPES)
#define VX_SIM_EVENT_CLASSES(X) \
    X(Debug, "debug") X(Progress, "progress") X(Info, "info") X(Warning, "warning") \
    X(Critical, "critical") X(Fatal, "fatal") X(Dead, "dead")
VX_SIM_ENUM(EventClass, VX_SIM_EVENT_CLASSES)
// The argument an event carries, by the firmware's code; "typeN" are codes
// whose area has no layout of its own (filled from arg.bytes).
#define VX_SIM_EVENT_ARG_TYPES(X) \
    X(None, "none") X(CdbSense, "cdb-sense") X(Ld, "ld") X(LdCount, "ld-count") X(LdLba, "ld-lba") \
    X(LdOwner, "ld-owner") X(LdLbaPdLba, "ld-lba-pd-lba") X(Type7, "type7") X(LdState, "ld-state") \
    X(LdStrip, "ld-strip") X(Pd, "pd") X(PdError, "pd-err") X(PdLba, "pd-lba") \
    X(PdLbaLd, "pd-lba-ld") X(Type14, "type14") X(PdState, "pd-state") X(Pci, "pci") X(Rate, "rate") \
    X(Text, "str") X(Time, "time") X(Ecc, "ecc") X(LdProps, "ld-prop") X(PdSpare, "pd-spare") \
    X(PdIndex, "pd-index") X(DiagPass, "diag-pass") X(DiagPassFail, "diag-pass-fail") \
    X(PdLbaLba, "pd-lba-lba") X(PortPhy, "port-phy") X(PdMissing, "pd-missing") \
    X(PdAddress, "pd-address") X(Type30, "type30") X(Type31, "type31") X(Type32, "type32") \
    X(Type33, "type33") X(Path, "path")
VX_SIM_ENUM(EventArgType, VX_SIM_EVENT_ARG_TYPES)
// A drive runs one background operation at a time; only a rebuild and a
// copyback can be paused.
#define VX_SIM_DRIVE_OPS(X) \
    X(None, "none") X(Rebuild, "rebuild") X(Clear, "clear") X(Copyback, "copyback") \
    X(Erase, "erase")
VX_SIM_ENUM(DriveOp, VX_SIM_DRIVE_OPS)
// A drive's firmware download: none announced, an image being received, or
// an image received whole that waits for its activation.
#define VX_SIM_FW_DOWNLOAD_STATES(X) \
    X(None, "none") X(Receiving, "receiving") X(Activation, "activation")
VX_SIM_ENUM(FwDownloadState, VX_SIM_FW_DOWNLOAD_STATES)
#define VX_SIM_PATROL_MODES(X) \
    X(Auto, "auto") X(Manual, "manual") X(Disabled, "disabled")
VX_SIM_ENUM(PatrolMode, VX_SIM_PATROL_MODES)
#define VX_SIM_CC_SCHEDULE_MODES(X) \
    X(Disabled, "disabled") X(Sequential, "sequential") X(Concurrent, "concurrent")
VX_SIM_ENUM(CcScheduleMode, VX_SIM_CC_SCHEDULE_MODES)
// Where a controller activity that runs now and then (patrol read, scheduled
// consistency checks) stands.
#define VX_SIM_ACTIVITY_STATES(X) \
    X(Stopped, "stopped") X(Ready, "ready") X(Active, "active") X(Aborted, "aborted")
VX_SIM_ENUM(ActivityState, VX_SIM_ACTIVITY_STATES)
// How an enclosure reports its slots: as device slots, as array device
// slots, or under both headers.
#define VX_SIM_SES_SLOT_ELEMENTS(X) \
    X(Device, "device") X(Array, "array") X(Both, "both")
VX_SIM_ENUM(SesSlotElements, VX_SIM_SES_SLOT_ELEMENTS)
// How the controller manages an enclosure; the position is the firmware's code.
#define VX_SIM_ENCLOSURE_TYPES(X) \
    X(Unknown, "unknown") X(Safte, "safte") X(Ses, "ses") X(Sgpio, "sgpio")
VX_SIM_ENUM(EnclosureType, VX_SIM_ENCLOSURE_TYPES)
// The configuration page an enclosure returns: sound, or one whose headers
// point past what it or the status page holds (a wrong page code, more type
// headers than it has, an enclosure descriptor longer than the page, a
// vendor type before the power supplies with 255 elements the status page
// does not hold).
#define VX_SIM_SES_CONFIG_PAGES(X) \
    X(Sound, "sound") X(WrongPageCode, "wrong-page-code") X(HeadersPastPage, "headers-past-page") \
    X(DescriptorPastPage, "descriptor-past-page") X(ElementsPastPage, "elements-past-page")
VX_SIM_ENUM(SesConfigPage, VX_SIM_SES_CONFIG_PAGES)
// The host SSD cache driver behind the storage library: loaded, not
// loaded, or loaded but not answering the library.
#define VX_SIM_HOST_CACHE_DRIVERS(X) \
    X(Loaded, "loaded") X(Absent, "absent") X(Unreachable, "unreachable")
VX_SIM_ENUM(HostCacheDriver, VX_SIM_HOST_CACHE_DRIVERS)
// What a host device is to the host SSD cache: a device that caches, or a
// virtual drive that is cached.
#define VX_SIM_HOST_DEVICE_ROLES(X) \
    X(Cache, "cache") X(Vd, "vd")
VX_SIM_ENUM(HostDeviceRole, VX_SIM_HOST_DEVICE_ROLES)
// The position is the online-state code the library reports.
#define VX_SIM_HOST_DEVICE_STATES(X) \
    X(Online, "online") X(Offline, "offline") X(ReadyForOnline, "ready")
VX_SIM_ENUM(HostDeviceState, VX_SIM_HOST_DEVICE_STATES)
// clang-format on

// The entities of the model are made only from their kinds' declarations
// (newEntity<T>() in sim/model/SimEntityKinds.h), so that every field starts
// at its declared default, whichever way the entity comes about (vxsim, a
// preset, the state file or the firmware). Their constructors take this key,
// which only the declarations can make; the members' own initializers are
// zeros that keep what has no declaration defined, never defaults. The
// entities a controller holds compare member by member: a change to the
// state is found by comparing them with what the state file holds.
class DeclaredDefaults {
    DeclaredDefaults() = default;
    friend struct EntityFactory;
};

// Element lists hold one value per element of their type: its count is the
// list's length.
struct EnclosureModel {
    explicit EnclosureModel(DeclaredDefaults) {}
    uint16_t id = 0;  // the enclosure's device id
    uint8_t slots = 0;
    std::string vendor;
    std::string product;
    std::string revision;
    std::string serial;
    std::vector<uint32_t> powerSupplies;  // element status codes
    std::vector<uint32_t> fans;           // element status codes
    uint8_t fanSpeed = 0;                 // speed code of the running fans
    std::vector<uint32_t> temperatures;   // degrees Celsius, one per sensor
    std::vector<uint32_t> alarms;         // element status codes
    std::vector<uint32_t> simModules;     // element status codes
    std::vector<uint32_t> voltages;       // millivolts, one per sensor
    // Identity that some makers keep in vendor pages of the enclosure (VPD
    // 0x01 and 0xC3); the enclosure has those pages when one is set.
    std::string fru;
    std::string esmSerial;
    std::string zoning;
    std::string zoningMode;
    // How the enclosure reaches the controller: up to two paths, each through
    // a connector (its index in the controller's connector list, 255 none).
    uint8_t paths = 0;
    uint8_t connector0 = 0;
    uint8_t connector1 = 0;
    uint8_t brokenPaths = 0;   // bit n: path n is broken
    uint8_t position = 0;      // place in the chain of enclosures
    bool faulty = false;       // the controller's enclosure list marks it faulty
    uint16_t partner = 0;      // device id of the partner enclosure
    uint64_t sasAddress = 0;   // SAS address of path 0, 0 none
    uint64_t sasAddress2 = 0;  // SAS address of path 1, 0 none
    uint8_t type = 0;          // EnclosureType: how the controller manages it
    uint8_t slotElements = 0;  // SesSlotElements: how the slots are reported
    uint8_t configPage = 0;    // SesConfigPage: a sound page or a broken one

    bool operator==(const EnclosureModel&) const = default;
};

// The battery backup unit. A controller has at most one, and has a battery
// exactly when it holds one.
struct BatteryModel {
    explicit BatteryModel(DeclaredDefaults) {}
    uint8_t id = 0;
    uint8_t type = 0;        // the firmware's battery type code (0: the module names no type)
    uint8_t typeDetail = 0;  // a variant of the type
    uint32_t status = 0;     // status bits, 0 healthy
    std::string fru;         // field-replaceable-unit code
    std::string deviceName;  // the module's own name
    // Live readings of the pack and its charge.
    uint16_t voltage = 0;          // mV
    int64_t current = 0;           // mA, negative while discharging
    uint16_t temperature = 0;      // degrees Celsius
    uint16_t relativeCharge = 0;   // percent of the full charge capacity
    uint16_t chargingCurrent = 0;  // mA
    uint16_t absoluteCharge = 0;   // percent of the design capacity
    uint16_t maxError = 0;         // percent
    uint16_t gasGaugeStatus = 0;   // the gas gauge's own status word
    uint16_t chargerState = 0;     // charger system state (type 2: 0 off, 1 complete, 2 charging)
    uint16_t chargerControl = 0;   // charger system control
    uint8_t backupHours = 0;       // hours of backup the charge gives
    bool healthGood = false;       // type 2: state of health good
    uint8_t capacitance = 0;       // type 6
    uint8_t reserveSpace = 0;      // type 6: remaining reserve space
    // Capacity, mAh, and times, minutes (0xFFFF: not applicable).
    uint16_t remainingCapacity = 0;
    uint16_t fullCapacity = 0;
    uint16_t runTimeToEmpty = 0;
    uint16_t averageTimeToEmpty = 0;
    uint16_t averageTimeToFull = 0;
    uint16_t cycleCount = 0;
    uint16_t capacityAlarm = 0;  // mAh
    uint16_t timeAlarm = 0;      // minutes
    // Design data.
    uint16_t madeYear = 0;
    uint8_t madeMonth = 0;
    uint8_t madeDay = 0;
    uint16_t designCapacity = 0;  // mAh, joules for type 6 (also its pack energy)
    uint16_t designVoltage = 0;   // mV
    uint16_t standardInfo = 0;
    uint16_t serialNumber = 0;
    uint16_t packConfiguration = 0;
    std::string manufacturer;
    std::string chemistry;
    bool modesSupported = false;    // the module takes an operating mode
    bool transparentLearn = false;  // its learn cycles keep the cache protected
    uint8_t appData = 0;
    // Properties.
    uint32_t learnPeriod = 0;    // seconds between automatic learn cycles
    uint32_t nextLearn = 0;      // controller seconds since 2000 of the next one
    uint8_t learnDelay = 0;      // hours
    uint8_t autoLearn = 0;       // AutoLearnMode
    uint8_t mode = 0;            // operating mode, 0 none
    std::string propertiesRest;  // the properties' bytes the firmware keeps unnamed
    // The operating modes the module offers, entry by entry.
    std::vector<uint32_t> modes;
    std::vector<uint32_t> modeHours;
    std::vector<uint32_t> modeLife;
    std::vector<uint32_t> modeTransparent;
    // The learn cycle and charging, which run on the host's clock.
    uint32_t learnSeconds = 0;  // how long a learn cycle discharges
    uint32_t learnElapsed = 0;  // seconds into the running one
    uint16_t chargeRate = 0;    // percent of charge gained (or lost) per hour
    uint32_t chargeCarry = 0;   // seconds not yet worth a whole percent
    uint8_t mfgState = 0;       // BatteryMfgState
    // The gas gauge's memory from offset 0, a byte each; the rest reads 0.
    std::vector<uint32_t> gasGaugeMemory;

    bool operator==(const BatteryModel&) const = default;
};

// A connector of the controller, named for the drive listings.
struct ConnectorModel {
    explicit ConnectorModel(DeclaredDefaults) {}
    uint8_t id = 0;
    std::string name;
    uint8_t mode = 0;  // 0: the connector has no mode to change

    bool operator==(const ConnectorModel&) const = default;
};

struct DriveModel {
    explicit DriveModel(DeclaredDefaults) {}
    uint16_t id = 0;         // device id
    uint16_t enclosure = 0;  // the enclosure's device id
    uint8_t slot = 0;
    uint8_t interface = 0;  // DriveInterface
    uint8_t media = 0;      // DriveMedia
    uint32_t blockSize = 0;
    uint64_t blocks = 0;
    uint8_t state = 0;  // DriveState
    uint16_t sequence = 0;
    std::string vendor;
    std::string product;
    std::string revision;
    std::string serial;
    uint64_t sasAddress = 0;
    bool foreign = false;
    std::string ataModel;  // a SATA drive's model number; empty: vendor and product
    // The foreign configuration the drive belongs to, by number; 0: a
    // foreign drive outside any configuration.
    uint8_t foreignConfig = 0;
    // What its foreign configuration's virtual drive was, as the drive
    // records it (the first member's record counts): its RAID level and its
    // protection information type.
    uint8_t foreignLevel = 0;  // RaidLevel
    uint8_t foreignPi = 0;
    // Pulled from its slot: the controller no longer sees the drive, but an
    // array that holds it keeps its place, as a missing member.
    bool pulled = false;
    bool securityCapable = false;
    bool secured = false;
    bool locked = false;
    bool spunDown = false;        // power saving: the firmware spins it up on request
    uint8_t temperature = 0;      // degrees Celsius
    uint16_t primaryDefects = 0;  // defect list lengths, in entries
    uint16_t grownDefects = 0;
    uint64_t sasAddress2 = 0;  // the second path's, 0 without one
    bool widePort = false;
    uint8_t speed = 0;      // DriveSpeed of the drive
    uint8_t linkSpeed = 0;  // DriveSpeed the link runs at
    uint32_t mediaErrors = 0;
    uint32_t otherErrors = 0;
    uint32_t predictiveFailures = 0;
    uint32_t lastPredictiveFailureSeq = 0;  // the event that reported the last one
    uint8_t sectorExponent = 0;             // a physical sector holds 2^n blocks
    bool unsupported = false;
    bool uncertified = false;
    bool sataBridge = false;
    bool foreignKey = false;  // secured by a key other than the controller's
    // The key a drive secured elsewhere opens with, as a salted SHA-256
    // (hex, never the key): an escrow key that matches unlocks it.
    std::string foreignKeyHash;
    std::string foreignKeySalt;
    bool needsKeyManager = false;  // waits for the external key manager
    uint8_t piType = 0;
    bool piEligible = false;
    bool piFormatted = false;
    // What the drive reports of itself beyond its identity: its SCSI
    // peripheral device type (0 disk, 1 tape, ...); a spin-up or spin-down
    // under way; its broken paths (bit n: path n); its connected ports, as
    // the controller reports them; the other port's link speed (DriveSpeed);
    // the times it was shielded.
    uint8_t deviceType = 0;
    bool powerTransition = false;
    uint8_t brokenPaths = 0;
    uint8_t ports = 0;
    uint8_t linkSpeed2 = 0;
    uint8_t shieldCounter = 0;
    // When the last diagnostics succeeded (month 0: never).
    uint16_t diagYear = 0;
    uint8_t diagMonth = 0;
    uint8_t diagDay = 0;
    uint8_t diagHour = 0;
    uint8_t diagMinute = 0;
    uint8_t diagSecond = 0;
    bool commissionedSpare = false;
    bool emergencySpare = false;
    uint16_t partner = 0;           // device id of the partner drive, 0xFFFF none
    uint16_t enclosurePartner = 0;  // device id of the enclosure's partner
    uint32_t infoOps = 0;           // operations allowed, as the drive information carries them
    uint32_t allowedOps = 0;        // the drive's allowed-operations word
    std::string keyId;              // the security key id the drive is locked with (never a key)
    // Drive operations: the locate indication, removal and a row marked
    // missing; the background operation the drive runs (one at a time), its
    // progress (0 to 65535 for 0 to 100 %) and the seconds it has run; and
    // the performance monitor's counters.
    bool locating = false;
    bool removalReady = false;  // prepared for removal: spun down, ready to pull
    bool missing = false;       // marked missing: its array row waits for a replacement
    uint8_t operation = 0;      // DriveOp
    bool operationPaused = false;
    uint16_t operationProgress = 0;
    uint16_t operationElapsed = 0;
    uint16_t copybackTarget = 0;  // device id of the drive a copyback from this member goes to
    uint8_t eraseType = 0;        // 0 simple, 1 normal, 2 thorough
    uint8_t erasePattern1 = 0;
    uint8_t erasePattern2 = 0;
    // Firmware download. What the drive answers the prepare command with (a
    // status for every prepare, and how many prepares still hear that an
    // update is in progress); what the last prepare announced (bytes and
    // transfer commands); and the image assembled since, in order: its bytes
    // so far and the revision its header names. The drive takes that
    // revision only when the image is whole (and activated, where the
    // transfer defers that).
    uint8_t fwDownloadRefusal = 0;
    uint8_t fwDownloadBusy = 0;
    uint8_t fwDownloadState = 0;  // FwDownloadState
    uint32_t fwDownloadSize = 0;
    uint8_t fwDownloadCommands = 0;
    uint32_t fwDownloadReceived = 0;
    std::string fwDownloadRevision;
    // Running averages and counters, in the order of the monitor's page:
    // commands per second, transfer rate, average response time (ticks),
    // queue depth, sectors read, written, written with forced unit access,
    // read, write, forced-unit-access write and flush commands.
    std::vector<uint32_t> statCounters;
    std::vector<uint32_t> statHistogram;  // commands per response-time bin
    std::vector<uint32_t> statLongest;    // response times of the longest commands, ticks

    bool operator==(const DriveModel&) const = default;
};

// A disk group: the drives whose space virtual drives take, in row order.
struct ArrayModel {
    explicit ArrayModel(DeclaredDefaults) {}
    uint16_t id = 0;
    std::vector<uint32_t> drives;  // device ids
    uint64_t blocks = 0;           // per member; 0: what the smallest member holds

    bool operator==(const ArrayModel&) const = default;
};

struct VirtualDriveModel {
    explicit VirtualDriveModel(DeclaredDefaults) {}
    uint16_t target = 0;
    std::string name;
    uint8_t level = 0;  // RaidLevel
    uint16_t stripKb = 0;
    std::vector<uint32_t> spans;  // array ids, one per span
    uint64_t blocks = 0;
    uint8_t writePolicy = 0;  // WritePolicy
    uint8_t readPolicy = 0;   // ReadPolicy
    uint8_t ioPolicy = 0;     // IoPolicy
    uint8_t diskCache = 0;    // DiskCachePolicy
    uint8_t state = 0;        // VdState
    uint16_t sequence = 0;
    uint8_t init = 0;    // VdInit: how it was initialised
    uint8_t access = 0;  // AccessPolicy
    // Blocked because the SSD cache volume that caches it is offline: I/O is
    // refused whatever its own access policy says, until the block is lifted.
    bool cacheBlocked = false;
    bool bgiDisabled = false;
    uint8_t powerSave = 0;         // default power-saving policy code
    uint8_t powerSaveCurrent = 0;  // the one the firmware applies now
    bool wholeSize = false;        // a snapshot repository: its size is reported whole
    bool ssdCache = false;         // an SSD cache volume: it caches other virtual drives
    bool secured = false;          // its drives encrypt with the controller's key
    uint32_t allowedOps = 0;       // permission bits, one per operation
    // Preserved cache: write data it could not take (offline), kept for it.
    bool preservedCache = false;
    // Background operations in progress, each with its progress (0 to 65535
    // for 0 to 100 %) and the seconds it has run.
    bool ccRunning = false;
    uint16_t ccProgress = 0;
    uint16_t ccElapsed = 0;
    bool bgiRunning = false;
    uint16_t bgiProgress = 0;
    uint16_t bgiElapsed = 0;
    bool fgiRunning = false;
    uint16_t fgiProgress = 0;
    uint16_t fgiElapsed = 0;
    bool reconRunning = false;
    uint16_t reconProgress = 0;
    uint16_t reconElapsed = 0;
    // Virtual-drive operations: what the commands on one virtual drive leave
    // behind. A suspended operation keeps its progress and stands still.
    bool consistent = false;
    bool ccPaused = false;
    bool bgiPaused = false;
    bool fgiPaused = false;
    bool reconPaused = false;
    std::vector<uint32_t> reconAdd;     // device ids the running reconstruction adds
    std::vector<uint32_t> reconRemove;  // and removes
    uint8_t reconLevel = 0;             // RaidLevel it ends at
    uint64_t reconGrowth = 0;           // blocks it adds in place (an expansion)
    uint32_t badBlocks = 0;             // entries of the bad-block table
    uint64_t badBlocksCorrected = 0;    // bad blocks the controller has corrected
    uint8_t piType = 0;                 // protection information type, 0 none
    bool erasing = false;               // a secure erase runs
    uint8_t eraseMode = 0;
    uint8_t erasePattern1 = 0;
    uint8_t erasePattern2 = 0;
    uint16_t eraseProgress = 0;           // 0 to 65535
    uint16_t eraseElapsed = 0;            // seconds
    bool eraseDelete = false;             // the drive goes when its erase ends
    bool mirrored = false;                // has a mirror
    bool mirrorBroken = false;            // the mirror is split off
    std::vector<uint32_t> cachedTargets;  // an SSD cache volume's: the target ids it caches
    bool snapshots = false;               // snapshots enabled
    uint16_t repository = 0;              // target id of its snapshot repository, 255 none
    uint64_t snapshotSpace = 0;           // blocks of its repository its snapshots may use
    bool autoSnapshot = false;            // the controller takes snapshots on its own
    bool keepOldest = false;              // a full repository does not give up the oldest snapshot
    // A repository's space that a drive gave back (its snapshots were
    // disabled): still recoverable for that drive until the repository is
    // cleaned. Parallel lists: the drive's target id and the size in MB.
    std::vector<uint32_t> holeTargets;
    std::vector<uint32_t> holeMb;
    // How the host's operating system sees it: on how many of its disks (0
    // none, 2 over two paths), and whether its identification page starts
    // with a vendor-id designator instead of its NAA name.
    uint8_t osDisks = 0;
    bool vendorIdFirst = false;
    uint8_t osLock = 0;  // VolumeLock: how its disks answer a volume lock
    // Where its spans start on their arrays, in blocks per member drive; -1:
    // right after the span of the virtual drive listed before it there.
    int64_t offset = 0;
    // What the controller's performance monitor collected for it: cache and
    // SSC read and write counts by I/O size; idle time, MB read and written,
    // read and write counts by size and by randomness; and, for an SSD cache
    // volume, its window and access counts with their histograms.
    std::vector<uint32_t> perfCache;
    std::vector<uint32_t> perfIo;
    std::vector<uint32_t> perfSsc;

    bool operator==(const VirtualDriveModel&) const = default;
};

// A virtual drive's background operations, in the order the firmware reports
// them (bit n of its running-operations byte, n-th progress word).
struct VdOperation {
    bool VirtualDriveModel::*running;
    uint16_t VirtualDriveModel::*progress;
    uint16_t VirtualDriveModel::*elapsed;
    bool VirtualDriveModel::*paused;
};
inline constexpr VdOperation kVdOperations[] = {
    {&VirtualDriveModel::ccRunning, &VirtualDriveModel::ccProgress, &VirtualDriveModel::ccElapsed,
     &VirtualDriveModel::ccPaused},
    {&VirtualDriveModel::bgiRunning, &VirtualDriveModel::bgiProgress, &VirtualDriveModel::bgiElapsed,
     &VirtualDriveModel::bgiPaused},
    {&VirtualDriveModel::fgiRunning, &VirtualDriveModel::fgiProgress, &VirtualDriveModel::fgiElapsed,
     &VirtualDriveModel::fgiPaused},
    {&VirtualDriveModel::reconRunning, &VirtualDriveModel::reconProgress, &VirtualDriveModel::reconElapsed,
     &VirtualDriveModel::reconPaused},
};

// A snapshot of a virtual drive, kept in the drive's repository. The
// controller names it by the time it was taken.
struct SnapshotModel {
    explicit SnapshotModel(DeclaredDefaults) {}
    uint32_t id = 0;    // the host's key, never reused on a controller
    uint16_t vd = 0;    // target id of the drive it was taken of
    uint32_t time = 0;  // controller time it was taken, seconds since 2000
    std::string name;
    uint8_t status = 0;     // 0 offline, 1 partially degraded, 2 degraded, 3 optimal
    uint8_t state = 0;      // 0 normal, 1 rolling back
    uint16_t rollback = 0;  // rollback progress, 65535 = 100 %
    uint16_t used = 0;      // share of its space in use, 65535 = 100 %

    bool operator==(const SnapshotModel&) const = default;
};

// A view: one snapshot of a drive exposed as a drive of its own, with a
// target id apart from every virtual drive's.
struct SnapshotViewModel {
    explicit SnapshotViewModel(DeclaredDefaults) {}
    uint16_t target = 0;
    uint16_t vd = 0;            // the drive whose snapshot it shows
    uint32_t snapshotTime = 0;  // controller time of that snapshot
    uint32_t time = 0;          // controller time the view was made
    std::string name;
    uint64_t blocks = 0;  // its capacity
    uint8_t access = 0;   // the policy byte: 0 read-write, 2 read-only, 3 blocked
    uint8_t status = 0;   // as a snapshot's
    uint16_t used = 0;    // 65535 = 100 %
    uint8_t osDisks = 0;  // operating-system disks it appears as

    bool operator==(const SnapshotViewModel&) const = default;
};

struct SpareModel {
    explicit SpareModel(DeclaredDefaults) {}
    uint16_t drive = 0;            // the spare's device id
    uint8_t type = 0;              // SpareType
    std::vector<uint32_t> arrays;  // a dedicated spare's arrays
    bool revertible = false;
    // Hot-spare creation: the spare prefers arrays in its own enclosure.
    bool enclosureAffinity = false;

    bool operator==(const SpareModel&) const = default;
};

struct EventModel {
    explicit EventModel(DeclaredDefaults) {}
    uint32_t sequence = 0;
    uint32_t time = 0;  // controller time, seconds
    uint16_t code = 0;
    uint8_t eventClass = 0;  // EventClass
    uint16_t locale = 0;
    std::string description;
    std::vector<uint32_t> sense;  // a drive's sense bytes, carried as the event's argument
    // The record's argument area: its type (the firmware's code, named in
    // the declarations) and the values that type carries; each type uses a
    // few of them, laid out by the event handlers. `argBytes` fill the area
    // first, for the types without a layout of their own.
    uint8_t argType = 0;
    uint16_t argPd = 0;  // a drive's device id, enclosure index and slot
    uint8_t argEnclosureIndex = 0;
    uint8_t argSlot = 0;
    uint16_t argEnclosure = 0;  // an enclosure's device id
    uint16_t argLd = 0;         // a virtual drive's target id
    uint64_t argLba = 0;
    uint64_t argPdLba = 0;
    uint64_t argRemappedLba = 0;
    uint64_t argStrip = 0;
    uint32_t argCount = 0;
    uint32_t argPrevious = 0;  // owner or state, before and after
    uint32_t argNew = 0;
    uint32_t argError = 0;
    std::vector<uint32_t> argPci;  // vendor, device, subsystem vendor, subsystem ids
    uint32_t argRate = 0;
    std::string argText;
    uint32_t argClock = 0;  // controller time, seconds
    uint32_t argElapsed = 0;
    uint32_t argEcar = 0;  // the two error registers
    uint32_t argElog = 0;
    std::vector<uint32_t> argOldProps;  // a virtual drive's properties, before and after
    std::vector<uint32_t> argNewProps;
    std::string argOldName;
    std::string argNewName;
    uint8_t argSpareType = 0;
    std::vector<uint32_t> argArrays;
    uint32_t argIndex = 0;
    uint32_t argPassCount = 0;
    uint32_t argFailureOffset = 0;
    uint8_t argGoodData = 0;
    uint8_t argBadData = 0;
    uint32_t argPort = 0;
    uint32_t argPhy = 0;
    uint32_t argArray = 0;
    uint32_t argRow = 0;
    uint64_t argSasAddress = 0;
    uint64_t argSasAddress2 = 0;
    uint32_t argValue = 0;
    std::vector<uint32_t> argCdb;
    std::vector<uint32_t> argBytes;

    bool operator==(const EventModel&) const = default;
};

// The controller's property block, field by field (the 64-byte layout is the
// property handlers').
struct ControllerProperties {
    uint16_t sequence = 0;
    uint16_t predFailPollInterval = 0;
    uint16_t interruptThrottleCount = 0;
    uint16_t interruptThrottleTime = 0;
    uint8_t rebuildRate = 0;
    uint8_t patrolReadRate = 0;
    uint8_t bgiRate = 0;
    uint8_t ccRate = 0;
    uint8_t reconRate = 0;
    uint8_t cacheFlushInterval = 0;
    uint8_t spinupDriveCount = 0;
    uint8_t spinupDelay = 0;
    uint8_t cluster = 0;
    uint8_t coercion = 0;
    uint8_t alarm = 0;
    uint8_t autoRebuildDisabled = 0;
    uint8_t batteryWarningDisabled = 0;
    uint8_t eccBucketSize = 0;
    uint16_t eccBucketLeakRate = 0;
    uint8_t restoreHotSpare = 0;
    uint8_t exposeEnclosures = 0;
    uint8_t maintainFailHistory = 0;
    uint8_t hostReorderingDisabled = 0;
    uint8_t abortCcOnError = 0;
    uint8_t loadBalance = 0;
    uint8_t backplaneDetectDisabled = 0;
    uint8_t snapshotSpace = 0;
    bool copybackDisabled = false;
    bool copybackOnSmart = false;
    bool patrolCorrectsUnconfigured = false;
    bool fdeOnly = false;
    bool ncqDisabled = false;
    bool ssdCopybackOnSmart = false;
    bool ssdPatrolRead = false;
    bool spinDownUnconfigured = false;
    bool autoEnhancedImport = false;
    bool onlineResetDisabled = false;
    bool bootWithPinnedCache = false;
    bool spinDownSparesDisabled = false;
    bool jbod = false;
    bool cacheBypassDisabled = false;
    bool locateByActivity = false;
    bool piEnabled = false;
    bool preventPiImport = false;
    bool emergencyGlobalSpare = false;
    bool emergencyUnconfiguredSpare = false;
    bool emergencySpareOnSmart = false;
    bool forceSgpio = false;
    uint8_t autoSnapshotSpace = 0;
    uint8_t viewSpace = 0;
    uint16_t spinDownTime = 0;
    uint8_t powerSavePolicy = 0;
    uint8_t powerSaveWindowInterval = 0;
    uint16_t powerSaveWindowStart = 0;
    uint8_t spinupEnclosureDriveCount = 0;
    uint8_t spinupEnclosureDelay = 0;
    uint8_t perfMode = 0;
    std::string perfTuning;  // two tuning bytes per performance mode
};

// The controller's manufacturing defaults, field by field (the 72-byte
// layout is the handler's): the factory settings a new configuration and a
// reset to defaults start from.
struct ManufacturingDefaults {
    uint8_t mfgPhyPolarity = 0;
    uint8_t mfgBackgroundRate = 0;
    uint16_t mfgStripKb = 0;
    uint8_t mfgFlushTime = 0;
    uint8_t mfgWritePolicy = 0;  // 0 write through, 1 write back, 2 adaptive
    uint8_t mfgReadPolicy = 0;   // 0 no read ahead, 1 read ahead, 2 adaptive
    uint8_t mfgCacheWhenBbuBad = 0;
    uint8_t mfgCachedIo = 0;
    uint8_t mfgSmartMode = 0;
    bool mfgAlarmDisabled = false;
    uint8_t mfgCoercion = 0;
    uint8_t mfgZeroChannelRaid = 0;
    bool mfgDirtyLedActivity = false;
    uint8_t mfgBiosContinueOnError = 0;
    uint8_t mfgAllowedDeviceTypes = 0;
    bool mfgMixInEnclosure = false;
    bool mfgSataInCluster = false;
    uint8_t mfgMaxChainedEnclosures = 0;
    bool mfgBootUtilityFlagA = false;
    bool mfgBootUtilityFlagB = false;
    uint8_t mfgPhyPolaritySplit = 0;
    uint8_t mfgDirectMapping = 0;  // nonzero: on
    bool mfgBiosEnumeratesVds = false;
    bool mfgRestoreHotSpare = false;
    bool mfgExposeEnclosures = false;
    bool mfgFailHistory = false;
    bool mfgPuncturingDisabled = false;
    bool mfgZeroBasedEnclosures = false;
    bool mfgPrebootCli = false;
    bool mfgLedActivity = false;
    bool mfgFdeOnly = false;
    bool mfgLedHeader = false;
    uint8_t mfgPostDelay = 0;
    bool mfgCrashDump = false;
    bool mfgVdBbm = false;
    uint8_t mfgUncertifiedHdd = 0;  // 0 block, 1 allow, 2 warn and allow
    bool mfgPrl11AsRaid10 = false;
    bool mfgOnlineResetDisabled = false;
    uint8_t mfgPowerSaving = 0;
    uint16_t mfgSpinDownTime = 0;
    bool mfgJbod = false;
    bool mfgTerminalLogInFlash = false;
    bool mfgAutoEnhancedImport = false;
    uint8_t mfgBreakMirror = 0;
    bool mfgJoinMirrorDisabled = false;
    bool mfgShieldState = false;
    uint8_t mfgCacheErrorDetectTime = 0;
    uint8_t mfgSpinDownMode = 0;  // 1 internal, 2 external, 3 both, other none
    uint8_t mfgBackplane = 0;     // backplane detection: 1 i2c SEP, 2 SGPIO, 3 none, other both
    // How many bytes of the block are valid: from 64 on the extended fields
    // count (0 reads as 64).
    uint8_t mfgValidLength = 0;
    // Settings file: the bytes and extended flags only a settings file
    // programs, and the OEM feature data a settings file is checked against.
    uint8_t mfgQuadPortMap = 0;
    bool mfgFailPdOnSmarter = false;
    bool mfgNonRevertibleSpares = false;
    uint8_t mfgSnapVdSpace = 0;
    uint8_t mfgAutoSnapVdSpace = 0;
    uint8_t mfgViewSpace = 0;
    bool mfgPiEnabled = false;
    bool mfgPreventPiImport = false;
    bool mfgDriveWriteCacheForRebuild = false;
    bool mfgEmergencySpare = false;
    bool mfgEmergencyGlobalSpares = false;
    bool mfgEmergencyUnconfiguredGood = false;
    bool mfgBlockSsdWriteCacheChange = false;
    bool mfgHiiDisabled = false;
    bool mfgSmarter = false;
    bool mfgSsdSmarter = false;
    uint8_t oemMaxDisks = 0;
    uint8_t oemEnableRaid6 = 0;
    uint8_t oemDisableWideCache = 0;
    uint8_t oemDisableRaid5 = 0;
    uint8_t oemEnableSecurity = 0;
    uint8_t oemEnableCtio = 0;
    uint8_t oemEnableSnapshot = 0;
    uint8_t oemEnableSsc = 0;
    uint8_t oemEnableReducedFeatureSet = 0;
    uint8_t oemEnableCacheOffload = 0;
    uint8_t oemEnableSscWb = 0;
};

// One controller behind the miniport driver, as its firmware and its driver
// see it, with the entities it holds. The properties and the manufacturing
// defaults are bases so that the declarations can name their fields as
// members of the controller.
// What a host knows of a controller's event log on file without reading it:
// where its records lie among every controller's, how many there are, the
// newest one's sequence number (and the oldest one's, when known), and how
// many of the oldest go to keep the log within its capacity once the events
// logged since are added.
struct UnreadEventLog {
    bool active = false;
    size_t first = 0;
    size_t count = 0;
    uint32_t newest = 0;
    size_t dropped = 0;
    bool oldestKnown = false;
    uint32_t oldest = 0;
};

struct ControllerModel : ControllerProperties, ManufacturingDefaults {
    explicit ControllerModel(DeclaredDefaults) {}
    // Path of the controller's storage-port device; CreateFileA resolves it.
    std::string devicePath;
    std::string product;
    std::string serial;
    uint64_t sasAddress = 0;

    // PCI identity and location.
    uint16_t vendorId = 0;
    uint16_t deviceId = 0;
    uint16_t subVendorId = 0;
    uint16_t subDeviceId = 0;
    uint8_t bus = 0;
    uint8_t device = 0;
    uint8_t function = 0;

    // What the driver reports about itself and the host.
    std::string driverName;
    std::string driverVersion;
    std::string osName;
    std::string osVersion;

    // Capability profile and limits.
    uint16_t maxArrays = 0;
    uint16_t maxVirtualDrives = 0;
    uint16_t maxDrivesPerArray = 0;
    uint16_t maxSpans = 0;
    uint16_t minStripKb = 0;
    uint16_t maxStripKb = 0;
    uint32_t memoryMb = 0;
    bool jbodSupported = false;
    bool securitySupported = false;
    bool snapshotSupported = false;
    bool ssdCacheSupported = false;

    // What the controller information reports of itself beyond those.
    bool raid0Supported = false;
    bool raid1Supported = false;
    bool raid5Supported = false;
    bool raid6Supported = false;
    bool srl3Supported = false;
    bool prl11Supported = false;
    bool prl11SpannedSupported = false;
    bool spanningSupported = false;
    bool ssdCacheRaid5Supported = false;
    bool raidLevelsBit15 = false;  // handed on by an SSD-cache query
    bool revertibleSparesSupported = false;
    bool multipathSupported = false;
    bool importAllForeignSupported = false;
    bool connectorNamesSupported = false;
    bool allowedOpsSupported = false;  // the allowed-operations queries
    bool adapterOpsBit24 = false;      // handed on to the drive data
    bool phyCountersExtSupported = false;
    bool oceWithoutDrivesSupported = false;
    bool ekmSupported = false;
    bool diskCachePolicySupported = false;
    bool vdBbmSupported = false;
    bool vdPowerSaveSupported = false;
    bool powerSaveMaxNoCacheSupported = false;
    bool breakMirrorSupported = false;
    bool ssdCacheWriteBackSupported = false;
    bool ssdCacheAssociationSupported = false;
    bool spinDownSupported = false;
    bool pdSpinUpSupported = false;
    bool pdTemperatureSupported = false;
    bool piSupported = false;
    bool ssdWriteCacheChangeBlocked = false;
    bool bgOpSuspendResumeSupported = false;
    bool emergencySparesSupported = false;
    bool realTimeSchedulingSupported = false;
    bool logicalSectorSizeSupported = false;
    bool adapterOps2Bit18 = false;  // handed on, meaning unknown
    // Levels and operations the controller reports beyond those the RAID
    // model acts on.
    bool raid1eSupported = false;
    bool raid10Supported = false;
    bool raid50Supported = false;
    bool raid60Supported = false;
    bool raid00Supported = false;
    bool rebuildRateSupported = false;
    bool ccRateSupported = false;
    bool bgiRateSupported = false;
    bool reconRateSupported = false;
    bool patrolRateSupported = false;
    bool alarmControlSupported = false;
    bool clusterSupported = false;
    bool bbuSupported = false;
    bool dedicatedSparesSupported = false;
    bool foreignImportSupported = false;
    bool selfDiagnosticSupported = false;
    bool mixedRedundancySupported = false;
    bool globalSparesSupported = false;
    bool scsiPassthroughDenied = false;
    bool smpPassthroughDenied = false;
    bool stpPassthroughDenied = false;
    bool vdReadPolicySupported = false;
    bool vdWritePolicySupported = false;
    bool vdIoPolicySupported = false;
    bool vdAccessPolicySupported = false;
    bool vdReconstructionSupported = false;
    bool vdLocateDenied = false;
    bool vdCcDenied = false;
    bool vdEncryptionSupported = false;
    bool pdForceOnlineSupported = false;
    bool pdForceOfflineSupported = false;
    bool pdForceRebuildSupported = false;
    bool pdForceFailedDenied = false;
    bool pdForceGoodBadDenied = false;
    bool pdMissingReplaceDenied = false;
    bool pdClearDenied = false;
    bool pdLocateDenied = false;
    bool pdT10PowerSupported = false;
    bool sasDrivesSupported = false;
    bool sataDrivesSupported = false;
    bool mixInEnclosure = false;
    bool sataInCluster = false;
    bool ldPiType1Supported = false;
    bool ldPiType2Supported = false;
    bool ldPiType3Supported = false;
    bool shieldStateSupported = false;
    bool onlineFwUpdateSupported = false;
    bool perfMonitorSupported = false;
    // More limits.
    uint16_t maxParallelCommands = 0;
    uint16_t maxSgeCount = 0;
    uint32_t maxTransferSectors = 0;
    uint16_t maxStripsPerIo = 0;
    uint8_t spinupPerMinute = 0;  // direct-attached drives spun up per minute
    uint16_t fwCacheMb = 0;
    // Drive kinds that may share one virtual drive.
    bool mixSasSataHdd = false;
    bool mixSasSataSsd = false;
    bool mixSsdHdd = false;
    // Drive counts per RAID level: a minimum and a maximum; for the spanned
    // levels the minimum is per span and the maximum is over all spans.
    uint8_t raid0MinDrives = 0;
    uint16_t raid0MaxDrives = 0;
    uint8_t raid1MinDrives = 0;
    uint16_t raid1MaxDrives = 0;
    uint8_t raid5MinDrives = 0;
    uint16_t raid5MaxDrives = 0;
    uint8_t raid6MinDrives = 0;
    uint16_t raid6MaxDrives = 0;
    uint8_t raid10MinSpanDrives = 0;
    uint16_t raid10MaxDrives = 0;
    uint8_t raid50MinSpanDrives = 0;
    uint16_t raid50MaxDrives = 0;
    uint8_t raid60MinSpanDrives = 0;
    uint16_t raid60MaxDrives = 0;
    uint8_t prl11MinDrives = 0;
    uint16_t prl11MaxDrives = 0;
    uint8_t prl11SpannedMinSpanDrives = 0;
    uint16_t prl11SpannedMaxDrives = 0;
    uint8_t maxVdsPerArray = 0;  // 0 reads as 16
    uint16_t maxSsdCacheGb = 0;
    uint16_t currentSsdCacheGb = 0;
    // Target ids of virtual drives that are gone (missing) whose preserved
    // cache the controller still holds.
    std::vector<uint32_t> preservedCacheMissing;
    uint16_t eccBucketCount = 0;
    // Fields the information carries whose meaning the program does not use.
    uint16_t infoWord1926 = 0;
    uint8_t infoByte1929 = 0;
    uint16_t infoWord1996 = 0;
    // Hardware present and temperatures, degrees Celsius.
    bool alarmPresent = false;
    bool rocSensor = false;
    uint8_t rocTemperature = 0;
    bool boardSensor = false;
    uint8_t boardTemperature = 0;
    bool nvramPresent = false;
    uint16_t nvramKb = 0;  // NVRAM size
    bool serialDebuggerPresent = false;
    bool flashPresent = false;
    uint16_t flashMb = 0;  // flash size
    bool tpmPresent = false;
    bool expanderPresent = false;
    std::string expanderVersion;
    // Identity beyond the PCI ids, and the ports: the host (front-end)
    // ports have addresses of their own from hostPortAddress on; the device
    // (back-end) ports carry the controller's SAS address and the ones after it.
    uint16_t controllerId = 0;
    std::string chipRevision;   // two characters
    uint8_t hostInterface = 0;  // bits: 0 PCI-X, 1 PCIe, 2 iSCSI, 3 SAS 3G
    uint8_t hostLinkSpeed = 0;
    uint8_t hostPorts = 0;
    uint64_t hostPortAddress = 0;
    uint8_t deviceInterface = 0;  // bits: 0 SPI, 1 SAS 3G, 2 SATA 1.5G, 3 SATA 3G, 4 SAS 6G, 5 SAS 12G
    uint8_t devicePorts = 0;
    // Memory error counts and clustering.
    uint16_t memoryCorrectableErrors = 0;
    uint16_t memoryUncorrectableErrors = 0;
    bool clusterPermitted = false;
    bool clusterActive = false;
    // Security status.
    bool keyAssigned = false;
    bool keyFailed = false;
    bool rebootRequired = false;
    bool securityStatusBit9 = false;
    bool securityStatusBit10 = false;
    bool keyNotBackedUp = false;
    uint8_t keyManagementMode = 0;
    // Compatibility levels the firmware asks of the program, and offers.
    uint16_t forwardCompatibility = 0;
    uint16_t backwardCompatibility = 0;
    // What the configuration allows now, as the firmware reports the word.
    uint32_t cfgAllowedOps = 0;

    // Versions and images.
    std::string packageVersion;
    std::string firmwareVersion;
    std::string biosVersion;
    std::string bootBlockVersion;
    std::string nvdataVersion;

    // Manufacturing data and OEM information.
    std::string mfgDate;
    std::string mfgReworkDate;
    std::string mfgRevision;
    uint8_t oemId = 0;
    std::string oemVendor;
    uint8_t oemClusterDisable = 0;
    uint8_t oemSasDisable = 0;
    // Firmware variables, name=value each, separated by ';'.
    std::string firmwareVariables;

    // Drive state changes: how many more drives may be converted out of JBOD.
    uint16_t jbodConversionsLeft = 0;

    // Controller time, seconds ahead of the host's virtual clock; a
    // controller whose time was never set reports none.
    int64_t timeOffset = 0;
    bool timeSet = false;
    // Background operations: how long one takes from start to end, and the
    // host's clock (seconds) up to which the running ones have progressed;
    // 0 while none runs.
    uint32_t operationSeconds = 0;
    int64_t settledAt = 0;
    // Event-log marks: the sequence numbers of the last clear, the last
    // clean shutdown and this boot.
    uint32_t eventClearSeq = 0;
    uint32_t eventShutdownSeq = 0;
    uint32_t eventBootSeq = 0;
    // The firmware's terminal log: the text of its own console, oldest first.
    std::string terminalLog;
    // Whether the battery keeps it across a power loss: 0 off, 1 on, 2 off
    // until the controller starts again.
    uint8_t terminalLogBattery = 0;

    // Boot drive and BIOS, patrol read, consistency-check schedule, alarm and
    // diagnostics: the controller's own activities and their settings.
    uint16_t bootDrive = 0;  // target id of a virtual drive or device id of a drive; 0xFFFF none
    bool bootDriveIsPd = false;
    bool biosDisabled = false;
    uint8_t biosErrorMode = 0;  // 0 stop on error, 1 bypass, 2 ignore, 3 safe mode
    uint8_t keyAgentFlags = 0;  // bit 0 key management client, bit 4 boot agent
    bool biosAutoSelectBootVd = false;
    uint8_t patrolMode = 0;  // PatrolMode
    uint8_t patrolMaxConcurrent = 0;
    bool patrolSsd = false;
    uint32_t patrolNextStart = 0;  // seconds since 2000-01-01, local time
    uint32_t patrolDelay = 0;      // seconds between runs; 0xFFFFFFFF continuous
    uint32_t patrolIterations = 0;
    uint8_t patrolState = 0;  // ActivityState
    bool patrolSuspended = false;
    uint8_t patrolDrivesDone = 0;
    uint16_t patrolProgress = 0;  // of the run, as a virtual drive's operations count it
    uint16_t patrolElapsed = 0;
    uint8_t ccScheduleMode = 0;                // CcScheduleMode
    std::vector<uint32_t> ccScheduleExcluded;  // target ids
    uint32_t ccScheduleNextStart = 0;          // seconds since 2000-01-01, local time
    uint32_t ccScheduleDelay = 0;              // seconds between runs; 0xFFFFFFFF continuous
    uint32_t ccScheduleIterations = 0;
    uint8_t ccScheduleState = 0;  // ActivityState
    uint8_t ccScheduleVdsDone = 0;
    bool alarmSilenced = false;   // sounding alarms are quiet; the alarm stays enabled
    int64_t diagnosticUntil = 0;  // host clock (s) at which the running diagnostic ends; 0 none

    // Security keys, PHYs, pass-through pages, event capture, drive monitoring, downgrade.
    // The key, the pass phrase and the escrow key are kept only as salted
    // SHA-256 hashes (hex), each with its own random salt; the key id is no
    // secret. A key change waits for its confirmation with the current key.
    std::string keyHash;
    std::string keySalt;
    std::string passPhraseHash;
    std::string passPhraseSalt;
    std::string escrowHash;
    std::string escrowSalt;
    std::string keyId;
    bool keyChangePending = false;
    std::string pendingKeyHash;  // empty: the external key manager holds the new key
    std::string pendingKeySalt;
    std::string pendingPassPhraseHash;
    std::string pendingPassPhraseSalt;
    std::string pendingKeyId;
    uint8_t phyCount = 0;
    std::vector<uint32_t> phyDisabled;  // PHY numbers
    std::vector<uint32_t> phyErrors;    // seven counters per PHY, PHY 0 first
    // Page 8 of the pass-through, kept per target: target, length, then that
    // many bytes, record after record.
    std::vector<uint32_t> sasPages;
    bool aecEnabled = false;
    bool aecStarted = false;
    uint8_t aecMode = 0;                   // 0 continuous, otherwise full
    uint32_t aecEvents = 0;                // events to capture, 0: no limit
    uint32_t aecStartSeq = 0;              // the first event the capture takes
    uint32_t aecCaptured = 0;              // events in the buffer once stopped
    std::vector<uint32_t> aecFilterMasks;  // one per event group
    bool dpmEnabled = false;
    uint16_t dpmMaxCommands = 0;
    uint16_t dpmMaxLatency = 0;
    uint32_t dpmTickRate = 0;
    // The controller's performance monitor: whether it collects, its
    // interval (minutes), when it started (controller time), the period
    // (seconds) of the results it holds once stopped, and its cache metrics
    // in the order of the results: average dirty and used cache (percent),
    // read-ahead cache and SSC, unused read-ahead cache and SSC (MB), flush
    // block time (ms).
    bool perfMonRunning = false;
    uint16_t perfMonInterval = 0;
    uint32_t perfMonStarted = 0;
    uint32_t perfMonPeriod = 0;
    std::vector<uint32_t> perfMonCache;
    bool downgradeAllowed = false;  // a change to QXL mode waits for the next reboot
    bool qxlMode = false;
    // ---- firmware image and flash ----
    // Which of the image signatures the controller's family carries (an
    // index into the shared table).
    uint8_t imageFamily = 0;
    bool olderFirmwareAllowed = false;  // an image older than the running firmware may be flashed
    // The flash-backed cache module's firmware version (battery design information).
    std::string moduleFwVersion;
    // A firmware image transfer under way: held in the controller's working
    // memory for the run only, never in the state file, so a new run finds
    // none open.
    struct FlashTransfer {
        bool open = false;
        uint32_t size = 0;  // announced when the transfer opened
        std::vector<uint8_t> image;
    };
    FlashTransfer flashTransfer;

    // Controller properties commands: the capabilities they test.
    bool perfTuningSupported = false;     // performance tuning of the property block
    bool ssdPatrolReadSupported = false;  // patrol read of SSDs may be switched

    // Link speeds: the highest host link speed number the controller takes
    // (0: it cannot be set) and each PHY's speed limit code (0 no limit, 1
    // 1.5 Gb/s, 2 3 Gb/s, 4 6 Gb/s, 8 12 Gb/s), PHY 0 first.
    uint8_t hostLinkSpeedMax = 0;
    std::vector<uint32_t> phyLinkSpeeds;

    std::vector<BatteryModel> batteries;  // none or one
    std::vector<ConnectorModel> connectors;
    std::vector<EnclosureModel> enclosures;
    std::vector<DriveModel> drives;
    std::vector<ArrayModel> arrays;
    std::vector<VirtualDriveModel> virtualDrives;
    std::vector<SnapshotModel> snapshots;
    std::vector<SnapshotViewModel> views;
    std::vector<SpareModel> spares;
    std::vector<EventModel> events;
    // Set by the host for a call that only logs events, when it left the
    // log on file unread: `events` then holds only what the call logged.
    // Not part of the state file.
    UnreadEventLog unreadEvents;
};

// The controller's battery, or null when it has none.
inline const BatteryModel* batteryOf(const ControllerModel& c) {
    return c.batteries.empty() ? nullptr : &c.batteries.front();
}

// A change to a field declared as taking effect at the next reboot: kept
// here until `vxsim reboot` applies it.
struct PendingChange {
    uint32_t id = 0;
    std::string kind;   // entity kind
    std::string ref;    // the entity, as `vxsim set` names it
    std::string field;  // field name
    std::string value;  // as typed

    bool operator==(const PendingChange&) const = default;
};

// The host SSD cache that the storage library serves: the driver, the cache
// group's name and version, its limits and its statistics. A host has at
// most one; without one the driver is not loaded. The group is configured
// while it has a configured cache device.
struct HostCacheModel {
    explicit HostCacheModel(DeclaredDefaults) {}
    uint8_t driver = 0;  // HostCacheDriver
    std::string name;
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    uint16_t maxCacheDevices = 0;
    uint16_t maxVirtualDrives = 0;
    uint64_t maxCacheBlocks = 0;  // 0: no limit on the cache capacity
    uint32_t queueDepth = 0;
    uint64_t usedBlocks = 0;
    uint64_t lineBlocks = 0;
    uint64_t windowBlocks = 0;
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t hits = 0;
    uint64_t misses = 0;

    bool operator==(const HostCacheModel&) const = default;
};

// A block device of the host as the host SSD cache driver lists it: a
// device that may cache, or a virtual drive that may be cached.
struct HostDeviceModel {
    explicit HostDeviceModel(DeclaredDefaults) {}
    uint16_t id = 0;
    uint8_t role = 0;  // HostDeviceRole
    std::string node;
    std::string path;
    std::string label;
    std::string vendor;
    std::string model;
    std::string scsiId;  // the name by which the user selects it
    uint8_t state = 0;   // HostDeviceState
    bool configured = false;
    uint32_t content = 0;  // what a cache device holds: bits of the library's content flags
    uint64_t blocks = 0;
    bool busy = false;   // changes are refused while it is busy
    bool valid = false;  // the driver refuses a device that is not valid

    bool operator==(const HostDeviceModel&) const = default;
};

// What the storage library tells of one of its controllers (by its library
// id); a flash card is a controller of the flash card's device id.
struct LibControllerModel {
    explicit LibControllerModel(DeclaredDefaults) {}
    uint32_t id = 0;
    uint16_t vendorId = 0;
    uint16_t deviceId = 0;
    uint16_t subVendorId = 0;
    std::string product;
    std::string serial;
    uint64_t sasAddress = 0;
    uint8_t hostInterface = 0;  // bits: PCI-X, PCI Express, iSCSI, SAS 3G
    uint8_t ports = 0;
    uint64_t backendSasAddress = 0;  // port k reports this address plus k
    std::string packageVersion;
    // Image components, each present when its version is set.
    std::string appVersion;
    std::string appBuild;
    std::string biosVersion;
    std::string nvdataVersion;
    bool battery = false;
    bool alarm = false;
    bool nvram = false;
    bool clusterEnabled = false;
    bool clusterActive = false;
    uint8_t coercion = 0;  // 0 1 GB, 1 128 MB, 2 adaptive, 3 none
    bool ncqDisabled = false;
    bool ssdGuard = false;
    uint16_t metadataMb = 0;
    bool shieldSupported = false;
    bool ssdDiskCacheDisabled = false;
    bool securityCapable = false;
    // The flash card's status.
    uint16_t auxPower = 0;  // 0 not present, 255 not supported
    uint16_t lifeCurve = 0;
    uint32_t lifeLeft = 0;    // percent
    uint32_t cardStatus = 0;  // 0 good, 1 warning, 2 error, 255 unknown

    bool operator==(const LibControllerModel&) const = default;
};

}  // namespace sim
