/*
 * Turns tables of named, bounded fields into operations on a simulated host's entities: reading,
 * writing, adding, changing, removing, showing and comparing them. A KindSpec says where a kind's
 * entities live and which checks and follow-up steps it has, and KindOf does the work from that.
 * Adding and changing build a separate entity, check it against its neighbours and store it only
 * at the end. Values that wait for a reboot go to the host's pending list, which
 * SimEntityKinds::reboot applies through the same set path. Blank entities are copies of a
 * prototype built once per kind.
 */
#include "sim/model/SimEntityKinds.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <concepts>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "sim/os/SimAdapters.h"
#include "sim/model/SimFields.h"
#include "sim/firmware/FwConfiguration.h"
#include "sim/firmware/FwDowngrade.h"
#include "sim/firmware/FwEventLog.h"

namespace sim {

// The one maker of blank entities: every field zero, before the
// declarations give them their defaults.
struct EntityFactory {
    // Gives the starting point that withDefaults and KindOf::tables fill from the declared
    // defaults. A field whose default text does not read keeps the value it has here, so the blank
    // has to be a defined one.
    template <typename T>
    static T blank() {
        // A model that can be built from the DeclaredDefaults tag is built that way, the others by
        // value-initialization, which zeroes plain members. The choice is made while compiling, so
        // a model needs just one of the two ways to exist.
        if constexpr (std::is_constructible_v<T, DeclaredDefaults>) return T(DeclaredDefaults{});
        else return T{};
    }
};

namespace {

using fieldtext::quote;

// Shorthands for the declaration tables below.
constexpr FieldSpec num(const char* name, int64_t min, uint64_t max, const char* def, const char* meaning) {
    // Both flags start as false here and in the shorthands below; atReboot and whenSet are the two
    // wrappers that turn them on. The null pointer sits where an enum field keeps its list of
    // names.
    return {name, FieldType::UInt, min, max, def, nullptr, false, meaning, false};
}
// Same unsigned range as num but with the Hex type and a lower bound fixed at 0. The upper bound
// may be the full 64 bits, as the SAS addresses need.
constexpr FieldSpec hexnum(const char* name, uint64_t max, const char* def, const char* meaning) {
    return {name, FieldType::Hex, 0, max, def, nullptr, false, meaning, false};
}
// FieldSpec keeps its upper bound unsigned while the lower one is signed, hence the cast. The
// maximum given must therefore not be negative: -1 would turn into the largest 64-bit number and
// lift the bound altogether. A negative minimum is fine, as in offset, which runs from -1.
constexpr FieldSpec signedNum(const char* name, int64_t min, int64_t max, const char* def,
                              const char* meaning) {
    return {name, FieldType::Int, min, static_cast<uint64_t>(max), def, nullptr, false, meaning, false};
}
// The bounds 0 and 1 are those of the stored value; the default is given as the word on or off,
// since it goes through the same text reader as a value from the state file.
constexpr FieldSpec flag(const char* name, const char* def, const char* meaning) {
    return {name, FieldType::Bool, 0, 1, def, nullptr, false, meaning, false};
}
// For text the upper bound is a length in characters and not a value. A limit such as 31 or 15 has
// to be raised here as well when the record that carries the text gets more room.
constexpr FieldSpec text(const char* name, uint64_t maxLength, const char* def, const char* meaning) {
    return {name, FieldType::Text, 0, maxLength, def, nullptr, false, meaning, false};
}
// Here the upper bound carries the number of bytes, so 16 for prop.perf-tuning means sixteen bytes
// and not sixteen characters of the text that spells them.
constexpr FieldSpec bytes(const char* name, uint64_t length, const char* def, const char* meaning) {
    return {name, FieldType::Bytes, 0, length, def, nullptr, false, meaning, false};
}
// The names decide what is accepted, so both bounds stay 0. The list must end with a null pointer,
// as kCoercion does, because no count is passed along with it. The default has to be one of the
// names.
constexpr FieldSpec choice(const char* name, const char* const* names, const char* def, const char* meaning) {
    return {name, FieldType::Enum, 0, 0, def, names, false, meaning, false};
}
// The upper bound applies to a single entry of the list and says nothing about how many there may
// be. Where a count matters it is checked for the whole entity, as eventFits does for the lists of
// an event.
constexpr FieldSpec idList(const char* name, uint64_t max, const char* meaning) {
    return {name, FieldType::List, 0, max, "-", nullptr, false, meaning, false};
}
// Differs from idList in that the default is chosen by the caller: an enclosure starts with fans
// 1,1,1, while a list of ids starts with the plain dash. The bound is per entry here too.
constexpr FieldSpec numList(const char* name, uint64_t max, const char* def, const char* meaning) {
    return {name, FieldType::List, 0, max, def, nullptr, false, meaning, false};
}
// Works on a copy of the declaration and can wrap any shorthand. The flag matters to KindOf::set
// alone, which checks the new value at once but parks it in the pending list. Adding an entity and
// reading a record store such a field directly.
constexpr FieldSpec atReboot(FieldSpec f) {
    f.atReboot = true;
    return f;
}
// Makes writeRecord leave the field out while it equals the kind's default. A reader gives a
// missing field the default of the day, so changing the default of such a field later also changes
// what existing files without the word mean.
constexpr FieldSpec whenSet(FieldSpec f) {
    f.writtenWhenSet = true;
    return f;
}

// Values of a setting that has no enum of its own.
const char* const kCoercion[] = {"none", "128mb", "1gb", nullptr};

using C = ControllerModel;
// The row order is the order of the words in a record. readWritten accepts a record only in that
// order, while read takes the words in any order. A row that is dropped makes read refuse files
// that still name it, unless retiredField learns the name. Names have to differ within a table,
// since lookups stop at the first match. The controller has no key row: it is known by its
// position, so no field here can be used to address it.
const Field<C> kControllerFields[] = {
    {text("path", 200, "", "storage-port device path"), &C::devicePath},
    {text("product", 80, "VX RAID 8i", "product name"), &C::product},
    {text("serial", 32, "SV00000000", "serial number"), &C::serial},
    {hexnum("sas-address", UINT64_MAX, "0x500605b000000000", "SAS address"), &C::sasAddress},
    {hexnum("pci.vendor", 0xFFFF, "0x1000", "PCI vendor id"), &C::vendorId},
    {hexnum("pci.device", 0xFFFF, "0x5d", "PCI device id"), &C::deviceId},
    {hexnum("pci.subvendor", 0xFFFF, "0x1000", "PCI subsystem vendor id"), &C::subVendorId},
    {hexnum("pci.subdevice", 0xFFFF, "0x9a00", "PCI subsystem id"), &C::subDeviceId},
    {num("pci.bus", 0, 255, "0", "PCI bus"), &C::bus},
    {num("pci.dev", 0, 31, "0", "PCI device number"), &C::device},
    {num("pci.func", 0, 7, "0", "PCI function"), &C::function},
    {text("driver.name", 19, "vxsas", "driver name"), &C::driverName},
    {text("driver.version", 51, "7.2.0.1", "driver version"), &C::driverVersion},
    {text("os.name", 15, "Windows", "operating system"), &C::osName},
    {text("os.version", 11, "10.0", "operating system version"), &C::osVersion},
    {num("limit.arrays", 1, 256, "128", "most arrays"), &C::maxArrays},
    {num("limit.vds", 1, 256, "64", "most virtual drives"), &C::maxVirtualDrives},
    {num("limit.drives-per-array", 1, 256, "32", "most drives in an array"), &C::maxDrivesPerArray},
    {num("limit.spans", 0, 8, "8", "most spans of a virtual drive"), &C::maxSpans},
    {num("limit.strip-min-kb", 1, 1024, "64", "smallest strip, KiB"), &C::minStripKb},
    {num("limit.strip-max-kb", 1, 1024, "1024", "largest strip, KiB"), &C::maxStripKb},
    {num("memory-mb", 0, 65536, "4096", "cache memory, MiB"), &C::memoryMb},
    {flag("cap.jbod", "on", "JBOD supported"), &C::jbodSupported},
    {flag("cap.security", "on", "drive security supported"), &C::securitySupported},
    {flag("cap.snapshot", "off", "snapshots supported"), &C::snapshotSupported},
    {flag("cap.ssd-cache", "on", "SSD caching supported"), &C::ssdCacheSupported},
    {flag("cap.raid0", "on", "RAID 0 supported"), &C::raid0Supported},
    {flag("cap.raid1", "on", "RAID 1 supported"), &C::raid1Supported},
    {flag("cap.raid5", "on", "RAID 5 supported"), &C::raid5Supported},
    {flag("cap.raid6", "on", "RAID 6 supported"), &C::raid6Supported},
    {flag("cap.srl3", "off", "SRL 3 supported"), &C::srl3Supported},
    {flag("cap.prl11", "off", "PRL 11 supported"), &C::prl11Supported},
    {flag("cap.prl11-spanned", "off", "PRL 11 with spanning supported"), &C::prl11SpannedSupported},
    {flag("cap.spanning", "on", "spanned levels (RAID 10, 50, 60) supported"), &C::spanningSupported},
    {flag("cap.ssd-cache-raid5", "on", "SSD caching of RAID 5 supported"), &C::ssdCacheRaid5Supported},
    {flag("cap.raid-levels-bit15", "off", "RAID-level word bit 15"), &C::raidLevelsBit15},
    {flag("cap.revertible-spares", "on", "revertible hot spares supported"), &C::revertibleSparesSupported},
    {flag("cap.multipath", "on", "multipath port report"), &C::multipathSupported},
    {flag("cap.import-all-foreign", "on", "all foreign configurations at once"),
     &C::importAllForeignSupported},
    {flag("cap.connector-names", "on", "connector names supported"), &C::connectorNamesSupported},
    {flag("cap.allowed-ops", "on", "allowed-operations queries answered"), &C::allowedOpsSupported},
    {flag("cap.ops-bit24", "off", "adapter operations bit 24"), &C::adapterOpsBit24},
    {flag("cap.phy-counters-ext", "on", "extended PHY error counters"), &C::phyCountersExtSupported},
    {flag("cap.oce-without-drives", "on", "capacity expansion without added drives"),
     &C::oceWithoutDrivesSupported},
    {flag("cap.ekm", "off", "external key management"), &C::ekmSupported},
    {flag("cap.disk-cache-policy", "on", "drive cache policy per virtual drive"),
     &C::diskCachePolicySupported},
    {flag("cap.vd-bbm", "on", "bad-block management of virtual drives"), &C::vdBbmSupported},
    {flag("cap.vd-power-save", "on", "power saving of virtual drives"), &C::vdPowerSaveSupported},
    {flag("cap.power-save-max-no-cache", "off", "maximum power saving without caching"),
     &C::powerSaveMaxNoCacheSupported},
    {flag("cap.break-mirror", "on", "break mirror"), &C::breakMirrorSupported},
    {flag("cap.ssd-cache-write-back", "on", "SSD cache in write back"), &C::ssdCacheWriteBackSupported},
    {flag("cap.ssd-cache-association", "off", "SSD cache associations"), &C::ssdCacheAssociationSupported},
    {flag("cap.spin-down", "on", "spin-down of drives"), &C::spinDownSupported},
    {flag("cap.pd-spin-up", "on", "spin-up before configuration"), &C::pdSpinUpSupported},
    {flag("cap.pd-temperature", "on", "drive temperature report"), &C::pdTemperatureSupported},
    {flag("cap.pi", "off", "protection information"), &C::piSupported},
    {flag("cap.ssd-write-cache-blocked", "off", "SSD write-cache change blocked"),
     &C::ssdWriteCacheChangeBlocked},
    {flag("cap.bg-op-suspend", "on", "suspend and resume of background operations"),
     &C::bgOpSuspendResumeSupported},
    {flag("cap.emergency-spares", "on", "emergency spares"), &C::emergencySparesSupported},
    {flag("cap.realtime-scheduling", "off", "real-time scheduling"), &C::realTimeSchedulingSupported},
    {flag("cap.logical-sector-size", "on", "logical sector size report"), &C::logicalSectorSizeSupported},
    {flag("cap.ops2-bit18", "off", "second adapter operations word bit 18"), &C::adapterOps2Bit18},
    {flag("mix.sas-sata-hdd", "on", "SAS and SATA hard disks in one virtual drive"), &C::mixSasSataHdd},
    {flag("mix.sas-sata-ssd", "off", "SAS and SATA SSDs in one virtual drive"), &C::mixSasSataSsd},
    {flag("mix.ssd-hdd", "off", "SSDs and hard disks in one virtual drive"), &C::mixSsdHdd},
    {flag("cap.raid1e", "off", "RAID 1E supported"), &C::raid1eSupported},
    {flag("cap.raid10", "on", "RAID 10 supported"), &C::raid10Supported},
    {flag("cap.raid50", "on", "RAID 50 supported"), &C::raid50Supported},
    {flag("cap.raid60", "on", "RAID 60 supported"), &C::raid60Supported},
    {flag("cap.raid00", "on", "RAID 00 supported"), &C::raid00Supported},
    {flag("cap.rebuild-rate", "on", "rebuild rate settable"), &C::rebuildRateSupported},
    {flag("cap.cc-rate", "on", "consistency-check rate settable"), &C::ccRateSupported},
    {flag("cap.bgi-rate", "on", "background initialization rate settable"), &C::bgiRateSupported},
    {flag("cap.recon-rate", "on", "reconstruction rate settable"), &C::reconRateSupported},
    {flag("cap.patrol-rate", "on", "patrol read rate settable"), &C::patrolRateSupported},
    {flag("cap.alarm-control", "on", "alarm control"), &C::alarmControlSupported},
    {flag("cap.cluster", "off", "clustering supported"), &C::clusterSupported},
    {flag("cap.bbu", "on", "battery backup unit supported"), &C::bbuSupported},
    {flag("cap.dedicated-spares", "on", "dedicated hot spares"), &C::dedicatedSparesSupported},
    {flag("cap.foreign-import", "on", "foreign configuration import"), &C::foreignImportSupported},
    {flag("cap.self-diagnostic", "on", "self diagnostic"), &C::selfDiagnosticSupported},
    {flag("cap.mixed-redundancy", "off", "mixed redundancy on one array"), &C::mixedRedundancySupported},
    {flag("cap.global-spares", "on", "global hot spares"), &C::globalSparesSupported},
    {flag("cap.deny-scsi-passthrough", "off", "SCSI pass-through refused"), &C::scsiPassthroughDenied},
    {flag("cap.deny-smp-passthrough", "off", "SMP pass-through refused"), &C::smpPassthroughDenied},
    {flag("cap.deny-stp-passthrough", "off", "STP pass-through refused"), &C::stpPassthroughDenied},
    {flag("cap.vd-read-policy", "on", "read policy per virtual drive"), &C::vdReadPolicySupported},
    {flag("cap.vd-write-policy", "on", "write policy per virtual drive"), &C::vdWritePolicySupported},
    {flag("cap.vd-io-policy", "on", "I/O policy per virtual drive"), &C::vdIoPolicySupported},
    {flag("cap.vd-access-policy", "on", "access policy per virtual drive"), &C::vdAccessPolicySupported},
    {flag("cap.vd-reconstruction", "on", "reconstruction of virtual drives"), &C::vdReconstructionSupported},
    {flag("cap.vd-deny-locate", "off", "locating a virtual drive refused"), &C::vdLocateDenied},
    {flag("cap.vd-deny-cc", "off", "consistency checks refused"), &C::vdCcDenied},
    {flag("cap.vd-encryption", "off", "controller encryption of virtual drives"), &C::vdEncryptionSupported},
    {flag("cap.pd-force-online", "on", "forcing a drive online"), &C::pdForceOnlineSupported},
    {flag("cap.pd-force-offline", "on", "forcing a drive offline"), &C::pdForceOfflineSupported},
    {flag("cap.pd-force-rebuild", "on", "forcing a rebuild"), &C::pdForceRebuildSupported},
    {flag("cap.pd-deny-force-failed", "off", "forcing a drive failed refused"), &C::pdForceFailedDenied},
    {flag("cap.pd-deny-force-good-bad", "off", "forcing a drive good or bad refused"),
     &C::pdForceGoodBadDenied},
    {flag("cap.pd-deny-missing-swap", "off", "replacing a missing drive refused"),
     &C::pdMissingReplaceDenied},
    {flag("cap.pd-deny-clear", "off", "clearing a drive refused"), &C::pdClearDenied},
    {flag("cap.pd-deny-locate", "off", "locating a drive refused"), &C::pdLocateDenied},
    {flag("cap.pd-t10-power", "off", "T10 power states"), &C::pdT10PowerSupported},
    {flag("cap.sas", "on", "SAS drives supported"), &C::sasDrivesSupported},
    {flag("cap.sata", "on", "SATA drives supported"), &C::sataDrivesSupported},
    {flag("mix.in-enclosure", "on", "SAS and SATA drives in one enclosure"), &C::mixInEnclosure},
    {flag("mix.sata-in-cluster", "off", "SATA drives in a cluster"), &C::sataInCluster},
    {flag("cap.ld-pi-type1", "off", "protection information type 1 on virtual drives"),
     &C::ldPiType1Supported},
    {flag("cap.ld-pi-type2", "off", "protection information type 2 on virtual drives"),
     &C::ldPiType2Supported},
    {flag("cap.ld-pi-type3", "off", "protection information type 3 on virtual drives"),
     &C::ldPiType3Supported},
    {flag("cap.shield-state", "on", "shield state"), &C::shieldStateSupported},
    {flag("cap.online-fw-update", "off", "online firmware update"), &C::onlineFwUpdateSupported},
    {flag("cap.perf-monitor", "off", "performance monitoring"), &C::perfMonitorSupported},
    {num("limit.parallel-commands", 0, 0xFFFF, "1008", "most commands in parallel"), &C::maxParallelCommands},
    {num("limit.sge-count", 0, 0xFFFF, "60", "most scatter-gather elements per command"), &C::maxSgeCount},
    {num("limit.transfer-sectors", 0, UINT32_MAX, "2048", "largest data transfer, sectors"),
     &C::maxTransferSectors},
    {num("limit.strips-per-io", 0, 0xFFFF, "42", "most strips per I/O"), &C::maxStripsPerIo},
    {num("limit.spinup-per-minute", 0, 255, "4", "direct-attached drives spun up per minute"),
     &C::spinupPerMinute},
    {num("fw-cache-mb", 0, 0xFFFF, "0", "firmware cache in use, MiB"), &C::fwCacheMb},
    {num("limit.raid0.min-drives", 0, 15, "1", "fewest drives of a RAID 0"), &C::raid0MinDrives},
    {num("limit.raid0.max-drives", 0, 4095, "32", "most drives of a RAID 0"), &C::raid0MaxDrives},
    {num("limit.raid1.min-drives", 0, 15, "2", "fewest drives of a RAID 1"), &C::raid1MinDrives},
    {num("limit.raid1.max-drives", 0, 4095, "32", "most drives of a RAID 1"), &C::raid1MaxDrives},
    {num("limit.raid5.min-drives", 0, 15, "3", "fewest drives of a RAID 5"), &C::raid5MinDrives},
    {num("limit.raid5.max-drives", 0, 4095, "32", "most drives of a RAID 5"), &C::raid5MaxDrives},
    {num("limit.raid6.min-drives", 0, 15, "3", "fewest drives of a RAID 6"), &C::raid6MinDrives},
    {num("limit.raid6.max-drives", 0, 4095, "32", "most drives of a RAID 6"), &C::raid6MaxDrives},
    {num("limit.raid10.min-drives-per-span", 0, 7, "2", "fewest drives per span of a RAID 10"),
     &C::raid10MinSpanDrives},
    {num("limit.raid10.max-drives", 0, 4095, "256", "most drives of a RAID 10, all spans"),
     &C::raid10MaxDrives},
    {num("limit.raid50.min-drives-per-span", 0, 7, "3", "fewest drives per span of a RAID 50"),
     &C::raid50MinSpanDrives},
    {num("limit.raid50.max-drives", 0, 4095, "256", "most drives of a RAID 50, all spans"),
     &C::raid50MaxDrives},
    {num("limit.raid60.min-drives-per-span", 0, 7, "3", "fewest drives per span of a RAID 60"),
     &C::raid60MinSpanDrives},
    {num("limit.raid60.max-drives", 0, 4095, "256", "most drives of a RAID 60, all spans"),
     &C::raid60MaxDrives},
    {num("limit.prl11.min-drives", 0, 15, "2", "fewest drives of a PRL 11"), &C::prl11MinDrives},
    {num("limit.prl11.max-drives", 0, 4095, "32", "most drives of a PRL 11"), &C::prl11MaxDrives},
    {num("limit.prl11-spanned.min-drives-per-span", 0, 7, "2", "fewest drives per span of a spanned PRL 11"),
     &C::prl11SpannedMinSpanDrives},
    {num("limit.prl11-spanned.max-drives", 0, 4095, "256", "most drives of a spanned PRL 11, all spans"),
     &C::prl11SpannedMaxDrives},
    {num("limit.vds-per-array", 0, 255, "16", "most virtual drives per array (0 reads as 16)"),
     &C::maxVdsPerArray},
    {num("ssd-cache.max-gb", 0, 0xFFFF, "512", "largest SSD cache, GB"), &C::maxSsdCacheGb},
    {num("ssd-cache.current-gb", 0, 0xFFFF, "0", "SSD cache configured now, GB"), &C::currentSsdCacheGb},
    {whenSet(idList("preserved-cache.missing", 255,
                    "target ids of missing virtual drives whose preserved cache is kept")),
     &C::preservedCacheMissing},
    {num("ecc.bucket-count", 0, 0xFFFF, "0", "ECC bucket count"), &C::eccBucketCount},
    {num("info.word1926", 0, 0xFFFF, "0", "information word at 1926"), &C::infoWord1926},
    {num("info.byte1929", 0, 255, "0", "information byte at 1929 (0: the one at 1928 stands)"),
     &C::infoByte1929},
    {num("info.word1996", 0, 0xFFFF, "0", "information word at 1996 (0 reads as 16)"), &C::infoWord1996},
    {flag("hw.alarm", "on", "alarm present"), &C::alarmPresent},
    {flag("temp.roc-sensor", "on", "temperature sensor of the RAID-on-chip"), &C::rocSensor},
    {num("temp.roc", 0, 255, "62", "RAID-on-chip temperature, C"), &C::rocTemperature},
    {flag("temp.board-sensor", "on", "temperature sensor of the board"), &C::boardSensor},
    {num("temp.board", 0, 255, "41", "board temperature, C"), &C::boardTemperature},
    {flag("hw.nvram", "on", "NVRAM present"), &C::nvramPresent},
    {num("hw.nvram-kb", 0, 65535, "32", "NVRAM size, KiB"), &C::nvramKb},
    {flag("hw.serial-debugger", "off", "serial debugger present"), &C::serialDebuggerPresent},
    {flag("hw.flash", "on", "flash present"), &C::flashPresent},
    {num("hw.flash-mb", 0, 65535, "16", "flash size, MiB"), &C::flashMb},
    {flag("hw.tpm", "off", "TPM present"), &C::tpmPresent},
    {flag("hw.expander", "off", "on-board expander present"), &C::expanderPresent},
    {text("hw.expander-version", 13, "", "firmware version of the on-board expander"), &C::expanderVersion},
    {hexnum("controller-id", 0xFFFF, "0x0", "controller id"), &C::controllerId},
    {text("chip-revision", 2, "B0", "chip revision, two characters"), &C::chipRevision},
    {hexnum("host.interface", 0xFF, "0x2", "host interface bits (0 PCI-X, 1 PCIe, 2 iSCSI, 3 SAS 3G)"),
     &C::hostInterface},
    {atReboot(num("host.link-speed", 0, 255, "0", "host link speed number")), &C::hostLinkSpeed},
    {num("host.ports", 0, 8, "0", "front-end ports"), &C::hostPorts},
    {hexnum("host.port-address", UINT64_MAX, "0x0", "address of front-end port 0; the next ports count on"),
     &C::hostPortAddress},
    {hexnum("device.interface", 0xFF, "0x10",
            "device interface bits (0 SPI, 1 SAS 3G, 2 SATA 1.5G, 3 SATA 3G, 4 SAS 6G, 5 SAS 12G)"),
     &C::deviceInterface},
    {num("device.ports", 0, 16, "8", "back-end ports; their addresses count on from the SAS address"),
     &C::devicePorts},
    {num("memory.correctable-errors", 0, 0xFFFF, "0", "correctable memory errors"),
     &C::memoryCorrectableErrors},
    {num("memory.uncorrectable-errors", 0, 0xFFFF, "0", "uncorrectable memory errors"),
     &C::memoryUncorrectableErrors},
    {flag("cluster.permitted", "off", "clustering permitted"), &C::clusterPermitted},
    {flag("cluster.active", "off", "clustering active"), &C::clusterActive},
    {flag("security.key-assigned", "off", "a security key is assigned"), &C::keyAssigned},
    {flag("security.key-failed", "off", "the security key failed"), &C::keyFailed},
    {flag("security.key-not-backed-up", "off", "the security key is not backed up"), &C::keyNotBackedUp},
    {flag("security.reboot-required", "off", "a reboot is needed"), &C::rebootRequired},
    {flag("security.status-bit9", "off", "security status bit 9"), &C::securityStatusBit9},
    {flag("security.status-bit10", "off", "security status bit 10"), &C::securityStatusBit10},
    {num("security.key-mode", 0, 255, "0", "key management mode (4: no current key to change it)"),
     &C::keyManagementMode},
    {num("compat.forward", 0, 0xFFFF, "0", "program level the firmware needs"), &C::forwardCompatibility},
    {num("compat.backward", 0, 0xFFFF, "0", "backward-compatibility level"), &C::backwardCompatibility},
    {hexnum("cfg.allowed-ops", UINT32_MAX, "0x3", "configuration allowed-operations word"),
     &C::cfgAllowedOps},
    {atReboot(text("version.package", 31, "24.21.0-0012", "firmware package version")), &C::packageVersion},
    {atReboot(text("version.firmware", 31, "4.720.00-8218", "firmware version")), &C::firmwareVersion},
    {atReboot(text("version.bios", 31, "7.20.01.0", "BIOS version")), &C::biosVersion},
    {text("version.boot-block", 31, "3.07.00.00-0003", "boot block version"), &C::bootBlockVersion},
    {text("version.nvdata", 31, "4.1710.00-0015", "NVDATA version"), &C::nvdataVersion},
    {text("mfg.date", 10, "2025-03-14", "manufacturing date"), &C::mfgDate},
    {text("mfg.rework-date", 10, "", "rework date"), &C::mfgReworkDate},
    {text("mfg.revision", 8, "02", "board revision"), &C::mfgRevision},
    {num("mfg.phy-polarity", 0, 255, "0", "default PHY polarity"), &C::mfgPhyPolarity},
    {num("mfg.background-rate", 0, 100, "30", "default background rate, %"), &C::mfgBackgroundRate},
    {num("mfg.strip-kb", 1, 1024, "256", "default strip, KiB"), &C::mfgStripKb},
    {num("mfg.flush-time", 0, 255, "4", "default cache flush time, s"), &C::mfgFlushTime},
    {num("mfg.write-policy", 0, 255, "1", "default write policy (0 through, 1 back, 2 adaptive)"),
     &C::mfgWritePolicy},
    {num("mfg.read-policy", 0, 255, "1", "default read policy (0 none, 1 ahead, 2 adaptive)"),
     &C::mfgReadPolicy},
    {num("mfg.cache-when-bbu-bad", 0, 255, "0", "default caching with a bad battery (0 or 1)"),
     &C::mfgCacheWhenBbuBad},
    {num("mfg.cached-io", 0, 255, "0", "default I/O policy (1 cached)"), &C::mfgCachedIo},
    {num("mfg.smart-mode", 0, 255, "0", "default SMART mode"), &C::mfgSmartMode},
    {flag("mfg.alarm-disabled", "off", "alarm disabled by default"), &C::mfgAlarmDisabled},
    {choice("mfg.coercion", kCoercion, "128mb", "default drive coercion"), &C::mfgCoercion},
    {num("mfg.zero-channel-raid", 0, 255, "0", "zero-channel RAID setting"), &C::mfgZeroChannelRaid},
    {flag("mfg.dirty-led-activity", "off", "dirty LED shows drive activity"), &C::mfgDirtyLedActivity},
    {num("mfg.bios-continue-on-error", 0, 255, "1", "BIOS continues on error"), &C::mfgBiosContinueOnError},
    {num("mfg.allowed-device-types", 0, 255, "0", "allowed device types"), &C::mfgAllowedDeviceTypes},
    {flag("mfg.mix-in-enclosure", "on", "drive kinds mixed in an enclosure"), &C::mfgMixInEnclosure},
    {flag("mfg.sata-in-cluster", "off", "SATA drives in a cluster"), &C::mfgSataInCluster},
    {num("mfg.max-chained-enclosures", 0, 255, "2", "most chained enclosures"), &C::mfgMaxChainedEnclosures},
    {flag("mfg.boot-utility-flag-a", "off", "first flag of the boot-time utilities"),
     &C::mfgBootUtilityFlagA},
    {flag("mfg.boot-utility-flag-b", "on", "second flag of the boot-time utilities"),
     &C::mfgBootUtilityFlagB},
    {num("mfg.phy-polarity-split", 0, 255, "0", "PHY polarity split"), &C::mfgPhyPolaritySplit},
    {num("mfg.direct-mapping", 0, 255, "0", "direct drive mapping (nonzero: on)"), &C::mfgDirectMapping},
    {flag("mfg.bios-enumerates-vds", "on", "BIOS enumerates virtual drives"), &C::mfgBiosEnumeratesVds},
    {flag("mfg.restore-hot-spare", "on", "restore hot spare on insertion"), &C::mfgRestoreHotSpare},
    {flag("mfg.expose-enclosures", "off", "expose enclosure devices"), &C::mfgExposeEnclosures},
    {flag("mfg.fail-history", "on", "keep drive fail history"), &C::mfgFailHistory},
    {flag("mfg.puncturing-disabled", "off", "puncturing disabled"), &C::mfgPuncturingDisabled},
    {flag("mfg.zero-based-enclosures", "off", "enclosures numbered from 0"), &C::mfgZeroBasedEnclosures},
    {flag("mfg.preboot-cli", "on", "pre-boot command line enabled"), &C::mfgPrebootCli},
    {flag("mfg.led-activity", "off", "LED shows drive activity"), &C::mfgLedActivity},
    {flag("mfg.fde-only", "off", "use FDE only"), &C::mfgFdeOnly},
    {flag("mfg.led-header", "off", "LED header enabled"), &C::mfgLedHeader},
    {num("mfg.post-delay", 0, 255, "0", "delay during POST"), &C::mfgPostDelay},
    {flag("mfg.crash-dump", "off", "crash dump enabled"), &C::mfgCrashDump},
    {flag("mfg.vd-bbm", "on", "bad-block management of virtual drives enabled"), &C::mfgVdBbm},
    {num("mfg.uncertified-hdd", 0, 255, "1", "uncertified hard disks (0 block, 1 allow, 2 warn)"),
     &C::mfgUncertifiedHdd},
    {flag("mfg.prl11-as-raid10", "off", "a single-span PRL 11 counts as RAID 10"), &C::mfgPrl11AsRaid10},
    {flag("mfg.online-reset-disabled", "off", "online controller reset disabled"),
     &C::mfgOnlineResetDisabled},
    {num("mfg.power-saving", 0, 255, "0", "power-saving options (0 all enabled, 255 all disabled)"),
     &C::mfgPowerSaving},
    {num("mfg.spin-down-time", 0, 0xFFFF, "30", "default spin-down time, min"), &C::mfgSpinDownTime},
    {flag("mfg.jbod", "off", "JBOD enabled"), &C::mfgJbod},
    {flag("mfg.terminal-log-in-flash", "off", "terminal log kept in flash"), &C::mfgTerminalLogInFlash},
    {flag("mfg.auto-enhanced-import", "off", "automatic enhanced import"), &C::mfgAutoEnhancedImport},
    {num("mfg.break-mirror", 0, 3, "1", "break-mirror support"), &C::mfgBreakMirror},
    {flag("mfg.join-mirror-disabled", "off", "join mirror disabled"), &C::mfgJoinMirrorDisabled},
    {flag("mfg.shield-state", "on", "shield state enabled"), &C::mfgShieldState},
    {num("mfg.cache-error-detect-time", 0, 255, "0", "time to detect a cache-memory error, s (0: 60)"),
     &C::mfgCacheErrorDetectTime},
    {num("mfg.spin-down-mode", 0, 255, "0", "spin-down mode (1 internal, 2 external, 3 both)"),
     &C::mfgSpinDownMode},
    {num("mfg.backplane", 0, 255, "0", "backplane detection (1 i2c SEP, 2 SGPIO, 3 none, other both)"),
     &C::mfgBackplane},
    {num("mfg.valid-length", 0, 255, "72", "valid bytes of the block (0 reads as 64)"), &C::mfgValidLength},
    // Settings file: what only a settings file programs or is checked against.
    {num("mfg.quad-port-map", 0, 255, "0", "quad-port connector map"), &C::mfgQuadPortMap},
    {flag("mfg.fail-pd-on-smarter", "off", "fail a drive on a SMART error"), &C::mfgFailPdOnSmarter},
    {flag("mfg.non-revertible-spares", "off", "hot spares are not revertible"), &C::mfgNonRevertibleSpares},
    {num("mfg.snap-vd-space", 0, 255, "0", "default snapshot space"), &C::mfgSnapVdSpace},
    {num("mfg.auto-snap-vd-space", 0, 255, "0", "automatic snapshot space"), &C::mfgAutoSnapVdSpace},
    {num("mfg.view-space", 0, 255, "0", "default view space"), &C::mfgViewSpace},
    {flag("mfg.pi", "off", "protection information enabled"), &C::mfgPiEnabled},
    {flag("mfg.prevent-pi-import", "off", "import of foreign PI virtual drives prevented"),
     &C::mfgPreventPiImport},
    {flag("mfg.drive-write-cache-for-rebuild", "off", "drive write cache enabled for rebuild"),
     &C::mfgDriveWriteCacheForRebuild},
    {flag("mfg.emergency-spare", "off", "emergency spare enabled"), &C::mfgEmergencySpare},
    {flag("mfg.emergency-global-spares", "off", "global spares used for emergency"),
     &C::mfgEmergencyGlobalSpares},
    {flag("mfg.emergency-unconfigured-good", "off", "unconfigured-good drives used for emergency"),
     &C::mfgEmergencyUnconfiguredGood},
    {flag("mfg.block-ssd-write-cache-change", "off", "SSD write cache changes blocked"),
     &C::mfgBlockSsdWriteCacheChange},
    {flag("mfg.hii-disabled", "off", "HII disabled"), &C::mfgHiiDisabled},
    {flag("mfg.smarter", "off", "SMARTer enabled"), &C::mfgSmarter},
    {flag("mfg.ssd-smarter", "off", "SSD SMARTer enabled"), &C::mfgSsdSmarter},
    {num("oem.max-disks", 0, 255, "0", "most drives allowed by the OEM"), &C::oemMaxDisks},
    {num("oem.enable-raid6", 0, 255, "0", "RAID 6 enabled by the OEM"), &C::oemEnableRaid6},
    {num("oem.disable-wide-cache", 0, 255, "0", "wide cache disabled by the OEM"), &C::oemDisableWideCache},
    {num("oem.disable-raid5", 0, 255, "0", "RAID 5 disabled by the OEM"), &C::oemDisableRaid5},
    {num("oem.enable-security", 0, 255, "0", "security enabled by the OEM"), &C::oemEnableSecurity},
    {num("oem.enable-ctio", 0, 255, "0", "CTIO enabled by the OEM"), &C::oemEnableCtio},
    {num("oem.enable-snapshot", 0, 255, "0", "snapshots enabled by the OEM"), &C::oemEnableSnapshot},
    {num("oem.enable-ssc", 0, 255, "0", "SSD caching enabled by the OEM"), &C::oemEnableSsc},
    {num("oem.enable-reduced-feature-set", 0, 255, "0", "reduced feature set enabled by the OEM"),
     &C::oemEnableReducedFeatureSet},
    {num("oem.enable-cache-offload", 0, 255, "0", "cache offload enabled by the OEM"),
     &C::oemEnableCacheOffload},
    {num("oem.enable-ssc-wb", 0, 255, "0", "SSD cache write back enabled by the OEM"), &C::oemEnableSscWb},
    {num("oem.id", 0, 255, "0", "OEM id"), &C::oemId},
    {text("oem.vendor", 31, "", "OEM name"), &C::oemVendor},
    {num("jbod.conversions-left", 0, 0xFFFF, "65535", "drives that may still be converted out of JBOD"),
     &C::jbodConversionsLeft},
    {num("oem.cluster-disable", 0, 255, "0", "clustering disabled by the OEM"), &C::oemClusterDisable},
    {num("oem.sas-disable", 0, 255, "0", "SAS disabled by the OEM"), &C::oemSasDisable},
    {text("fw.variables", 1018, "", "firmware variables, name=value separated by ;"), &C::firmwareVariables},
    {signedNum("time.offset", -3'000'000'000, 3'000'000'000, "0", "controller time ahead of the host, s"),
     &C::timeOffset},
    {flag("time.set", "on", "the controller time has been set"), &C::timeSet},
    {num("bgop.seconds", 1, 0xFFFFFFFF, "3600", "time a background operation takes from start to end, s"),
     &C::operationSeconds},
    {signedNum("bgop.settled", 0, INT64_MAX, "0", "host clock up to which background operations ran, s"),
     &C::settledAt},
    {num("events.clear-seq", 0, UINT32_MAX, "0", "sequence number of the last event-log clear"),
     &C::eventClearSeq},
    {num("events.shutdown-seq", 0, UINT32_MAX, "0", "sequence number of the last clean shutdown"),
     &C::eventShutdownSeq},
    {num("events.boot-seq", 0, UINT32_MAX, "0", "sequence number of this boot"), &C::eventBootSeq},
    {text("termlog", 65536, "", "terminal log text, oldest first"), &C::terminalLog},
    {whenSet(num("termlog.battery", 0, 2, "0",
                 "the battery keeps the terminal log: 0 off, 1 on, 2 off until the next boot")),
     &C::terminalLogBattery},
    // Boot drive and BIOS, patrol read, consistency-check schedule, alarm and diagnostics.
    {num("boot.drive", 0, 0xFFFF, "65535", "boot drive: target id or device id (65535 none)"), &C::bootDrive},
    {flag("boot.is-pd", "off", "the boot drive is a physical drive"), &C::bootDriveIsPd},
    {flag("bios.disabled", "off", "controller BIOS disabled"), &C::biosDisabled},
    {num("bios.error-mode", 0, 3, "0", "BIOS on a boot error: 0 stop, 1 bypass, 2 ignore, 3 safe mode"),
     &C::biosErrorMode},
    {hexnum("boot.key-agent-flags", 0xFF, "0x0", "bit 0 key management client, bit 4 boot agent"),
     &C::keyAgentFlags},
    {flag("bios.auto-select-boot-vd", "off", "the BIOS picks the boot virtual drive"),
     &C::biosAutoSelectBootVd},
    {choice("patrol.mode", kPatrolModeNames, "auto", "patrol read mode"), &C::patrolMode},
    {num("patrol.max-concurrent", 0, 255, "255", "most drives patrolled at once"), &C::patrolMaxConcurrent},
    {flag("patrol.ssd", "off", "patrol read covers SSDs"), &C::patrolSsd},
    {num("patrol.next-start", 0, UINT32_MAX, "0", "next start, s since 2000-01-01 local time"),
     &C::patrolNextStart},
    {num("patrol.delay", 0, UINT32_MAX, "604800", "s between runs (4294967295 continuous)"), &C::patrolDelay},
    {num("patrol.iterations", 0, UINT32_MAX, "0", "patrol read runs completed"), &C::patrolIterations},
    {choice("patrol.state", kActivityStateNames, "ready", "patrol read state"), &C::patrolState},
    {flag("patrol.suspended", "off", "the running patrol read is suspended"), &C::patrolSuspended},
    {num("patrol.drives-done", 0, 255, "0", "drives finished in the current run"), &C::patrolDrivesDone},
    {num("patrol.progress", 0, 0xFFFF, "0", "progress of the current run, 65535 = 100 %"),
     &C::patrolProgress},
    {num("patrol.elapsed", 0, 0xFFFF, "0", "running time of the current run, s"), &C::patrolElapsed},
    {choice("cc-sched.mode", kCcScheduleModeNames, "disabled", "consistency-check schedule mode"),
     &C::ccScheduleMode},
    {idList("cc-sched.excluded", 255, "target ids left out of scheduled checks"), &C::ccScheduleExcluded},
    {num("cc-sched.next-start", 0, UINT32_MAX, "0", "next start, s since 2000-01-01 local time"),
     &C::ccScheduleNextStart},
    {num("cc-sched.delay", 0, UINT32_MAX, "604800", "s between runs (4294967295 continuous)"),
     &C::ccScheduleDelay},
    {num("cc-sched.iterations", 0, UINT32_MAX, "0", "scheduled check runs completed"),
     &C::ccScheduleIterations},
    {choice("cc-sched.state", kActivityStateNames, "stopped", "consistency-check schedule state"),
     &C::ccScheduleState},
    {num("cc-sched.vds-done", 0, 255, "0", "virtual drives checked in the current run"),
     &C::ccScheduleVdsDone},
    {flag("alarm.silenced", "off", "sounding alarms are quiet (the alarm stays enabled)"), &C::alarmSilenced},
    {signedNum("diag.until", 0, INT64_MAX, "0",
               "host clock (s) at which the running diagnostic ends; 0 none"),
     &C::diagnosticUntil},
    {num("prop.sequence", 0, 0xFFFF, "0", "property block sequence number"), &C::sequence},
    {num("prop.pred-fail-poll", 0, 0xFFFF, "300", "predictive-failure poll interval, s"),
     &C::predFailPollInterval},
    {num("prop.intr-throttle-count", 0, 0xFFFF, "16", "interrupt throttle count"),
     &C::interruptThrottleCount},
    {num("prop.intr-throttle-time", 0, 0xFFFF, "50", "interrupt throttle time, us"),
     &C::interruptThrottleTime},
    {num("prop.rebuild-rate", 0, 100, "30", "rebuild rate, %"), &C::rebuildRate},
    {num("prop.patrol-read-rate", 0, 100, "30", "patrol read rate, %"), &C::patrolReadRate},
    {num("prop.bgi-rate", 0, 100, "30", "background initialization rate, %"), &C::bgiRate},
    {num("prop.cc-rate", 0, 100, "30", "consistency check rate, %"), &C::ccRate},
    {num("prop.recon-rate", 0, 100, "30", "reconstruction rate, %"), &C::reconRate},
    {num("prop.cache-flush-interval", 0, 255, "4", "cache flush interval, s"), &C::cacheFlushInterval},
    {num("prop.spinup-drives", 0, 255, "4", "drives spun up at one time"), &C::spinupDriveCount},
    {num("prop.spinup-delay", 0, 255, "2", "delay between spin-up groups, s"), &C::spinupDelay},
    {num("prop.cluster", 0, 255, "0", "cluster mode"), &C::cluster},
    {choice("prop.coercion", kCoercion, "128mb", "drive coercion"), &C::coercion},
    {num("prop.alarm", 0, 255, "1", "alarm enabled"), &C::alarm},
    {num("prop.auto-rebuild-disabled", 0, 255, "0", "automatic rebuild disabled"), &C::autoRebuildDisabled},
    {num("prop.battery-warning-disabled", 0, 255, "0", "battery warning disabled"),
     &C::batteryWarningDisabled},
    {num("prop.ecc-bucket-size", 0, 255, "8", "ECC bucket size"), &C::eccBucketSize},
    {num("prop.ecc-leak-rate", 0, 0xFFFF, "1440", "ECC bucket leak rate, min"), &C::eccBucketLeakRate},
    {num("prop.restore-hot-spare", 0, 255, "1", "restore hot spare on insertion"), &C::restoreHotSpare},
    {num("prop.expose-enclosures", 0, 255, "0", "expose enclosure devices"), &C::exposeEnclosures},
    {num("prop.fail-history", 0, 255, "1", "keep drive fail history"), &C::maintainFailHistory},
    {num("prop.host-reordering-disabled", 0, 255, "0", "host request reordering disabled"),
     &C::hostReorderingDisabled},
    {num("prop.abort-cc-on-error", 0, 255, "0", "abort consistency check on error"), &C::abortCcOnError},
    {num("prop.load-balance", 0, 255, "0", "load balance mode (0 automatic)"), &C::loadBalance},
    {num("prop.backplane-detect-disabled", 0, 255, "0", "backplane detection disabled"),
     &C::backplaneDetectDisabled},
    {num("prop.snapshot-space", 0, 100, "30", "default snapshot space, %"), &C::snapshotSpace},
    {flag("prop.copyback-disabled", "off", "copyback disabled"), &C::copybackDisabled},
    {flag("prop.copyback-on-smart", "off", "copyback on SMART error"), &C::copybackOnSmart},
    {flag("prop.patrol-corrects-unconfigured", "off", "patrol read corrects unconfigured areas"),
     &C::patrolCorrectsUnconfigured},
    {flag("prop.fde-only", "off", "FDE-only encryption"), &C::fdeOnly},
    {flag("prop.ncq-disabled", "off", "NCQ disabled"), &C::ncqDisabled},
    {flag("prop.ssd-copyback-on-smart", "off", "SSD copyback on SMART error"), &C::ssdCopybackOnSmart},
    {flag("prop.ssd-patrol-read", "off", "patrol read of SSDs"), &C::ssdPatrolRead},
    {flag("prop.spin-down-unconfigured", "off", "spin down unconfigured drives"), &C::spinDownUnconfigured},
    {flag("prop.auto-enhanced-import", "off", "automatic enhanced import"), &C::autoEnhancedImport},
    {flag("prop.online-reset-disabled", "off", "online controller reset disabled"), &C::onlineResetDisabled},
    {flag("prop.boot-with-pinned-cache", "off", "boot with pinned cache"), &C::bootWithPinnedCache},
    {flag("prop.spin-down-spares-disabled", "off", "spin-down of hot spares disabled"),
     &C::spinDownSparesDisabled},
    {flag("prop.jbod", "off", "JBOD enabled"), &C::jbod},
    {flag("prop.cache-bypass-disabled", "off", "cache bypass disabled"), &C::cacheBypassDisabled},
    {flag("prop.locate-by-activity", "off", "locate by disk activity"), &C::locateByActivity},
    {flag("prop.pi", "off", "protection information enabled"), &C::piEnabled},
    {flag("prop.prevent-pi-import", "off", "no import of foreign PI drives"), &C::preventPiImport},
    {flag("prop.emergency-global-spare", "off", "global spares as emergency spares"),
     &C::emergencyGlobalSpare},
    {flag("prop.emergency-unconfigured-spare", "off", "unconfigured drives as emergency spares"),
     &C::emergencyUnconfiguredSpare},
    {flag("prop.emergency-spare-on-smart", "off", "emergency spare on SMART error"),
     &C::emergencySpareOnSmart},
    {flag("prop.force-sgpio", "off", "force SGPIO"), &C::forceSgpio},
    {num("prop.auto-snapshot-space", 0, 100, "10", "automatic snapshot space, %"), &C::autoSnapshotSpace},
    {num("prop.view-space", 0, 100, "10", "default snapshot view space, %"), &C::viewSpace},
    {num("prop.spin-down-time", 0, 0xFFFF, "30", "spin-down time, min"), &C::spinDownTime},
    {num("prop.power-save-policy", 0, 255, "255", "default power-save policy of new virtual drives"),
     &C::powerSavePolicy},
    {num("prop.power-save-window-interval", 0, 255, "0", "no-power-save window length"),
     &C::powerSaveWindowInterval},
    {num("prop.power-save-window-start", 0, 0xFFFF, "0", "no-power-save window start"),
     &C::powerSaveWindowStart},
    {num("prop.spinup-enclosure-drives", 0, 255, "0", "enclosure drives spun up at one time"),
     &C::spinupEnclosureDriveCount},
    {num("prop.spinup-enclosure-delay", 0, 255, "0", "delay between enclosure spin-up groups"),
     &C::spinupEnclosureDelay},
    {num("prop.perf-mode", 0, 3, "0", "performance mode"), &C::perfMode},
    {bytes("prop.perf-tuning", 16, "00000000000000000000000000000000",
           "two tuning bytes per performance mode"),
     &C::perfTuning},
    // Security keys, PHYs, pass-through pages, event capture, drive performance monitoring, downgrade
    {text("security.key-hash", 64, "", "salted SHA-256 of the security key, hex (never the key)"),
     &C::keyHash},
    {text("security.key-salt", 32, "", "salt of the key hash, hex"), &C::keySalt},
    {text("security.passphrase-hash", 64, "", "salted SHA-256 of the pass phrase, hex"), &C::passPhraseHash},
    {text("security.passphrase-salt", 32, "", "salt of the pass-phrase hash, hex"), &C::passPhraseSalt},
    {text("security.escrow-hash", 64, "", "salted SHA-256 of the escrow key, hex"), &C::escrowHash},
    {text("security.escrow-salt", 32, "", "salt of the escrow-key hash, hex"), &C::escrowSalt},
    {text("security.key-id", 256, "", "id of the controller's security key"), &C::keyId},
    {flag("security.change-pending", "off", "a key change waits for its confirmation"), &C::keyChangePending},
    {text("security.pending-key-hash", 64, "", "salted SHA-256 of the new key (empty: external)"),
     &C::pendingKeyHash},
    {text("security.pending-key-salt", 32, "", "salt of the new key's hash"), &C::pendingKeySalt},
    {text("security.pending-passphrase-hash", 64, "", "salted SHA-256 of the new pass phrase"),
     &C::pendingPassPhraseHash},
    {text("security.pending-passphrase-salt", 32, "", "salt of the new pass phrase's hash"),
     &C::pendingPassPhraseSalt},
    {text("security.pending-key-id", 256, "", "key id that comes with the new key"), &C::pendingKeyId},
    {num("phy.count", 0, 16, "8", "SAS PHYs"), &C::phyCount},
    {numList("phy.disabled", 15, "-", "disabled PHYs, by number"), &C::phyDisabled},
    {numList("phy.errors", UINT32_MAX, "-", "seven error counters per PHY, PHY 0 first; missing ones read 0"),
     &C::phyErrors},
    {numList("sas.pages", UINT32_MAX, "-",
             "pass-through page 8 per target: target, length, then that many bytes, record after record"),
     &C::sasPages},
    {flag("aec.enabled", "off", "advanced event capture enabled"), &C::aecEnabled},
    {flag("aec.started", "off", "a capture is running"), &C::aecStarted},
    {num("aec.mode", 0, 255, "0", "capture mode (0 continuous, otherwise full)"), &C::aecMode},
    {num("aec.events", 0, UINT32_MAX, "0", "events to capture (0: no limit)"), &C::aecEvents},
    {num("aec.start-seq", 0, UINT32_MAX, "0", "first event of the capture"), &C::aecStartSeq},
    {num("aec.captured", 0, UINT32_MAX, "0", "events captured in the buffer"), &C::aecCaptured},
    {numList("aec.filter-masks", UINT32_MAX, "0,0", "filter mask per event group, group 0 first"),
     &C::aecFilterMasks},
    {flag("dpm.enabled", "off", "drive performance monitoring on"), &C::dpmEnabled},
    {num("dpm.max-commands", 0, 0xFFFF, "32", "commands averaged"), &C::dpmMaxCommands},
    {num("dpm.max-latency", 0, 0xFFFF, "10", "longest commands kept"), &C::dpmMaxLatency},
    {num("dpm.tick-rate", 0, UINT32_MAX, "1000000", "time units per second"), &C::dpmTickRate},
    {flag("perfmon.running", "off", "the performance monitor collects"), &C::perfMonRunning},
    {num("perfmon.interval", 0, 1440, "0", "collection interval, minutes"), &C::perfMonInterval},
    {num("perfmon.started", 0, UINT32_MAX, "0", "controller time the collection started"),
     &C::perfMonStarted},
    {num("perfmon.period", 0, UINT32_MAX, "0", "seconds the results of a stopped collection cover (0: none)"),
     &C::perfMonPeriod},
    {numList("perfmon.cache", UINT32_MAX, "-",
             "dirty and used cache (percent), read-ahead cache and SSC, unused read-ahead cache and SSC "
             "(MB), flush block time (ms); missing ones read 0"),
     &C::perfMonCache},
    // Downgrade: asked for now, done by the next reboot.
    {flag("fw.downgrade-allowed", "off", "a change to QXL mode waits for the next reboot"),
     &C::downgradeAllowed},
    {flag("fw.qxl-mode", "off", "the controller runs in QXL mode"), &C::qxlMode},
    // Controller properties commands
    {flag("cap.perf-tuning", "off", "performance tuning"), &C::perfTuningSupported},
    {flag("cap.ssd-patrol-read", "on", "patrol read of SSDs may be switched"), &C::ssdPatrolReadSupported},
    // Firmware image and flash.
    {flag("fw.older-images", "off", "older firmware may be flashed"), &C::olderFirmwareAllowed},
    {num("image.family", 0, 15, "0", "controller family: which image signature its images must carry"),
     &C::imageFamily},
    {atReboot(text("module.fw-version", 8, "2.05.00", "firmware version of the flash-backed cache module")),
     &C::moduleFwVersion},
    // Link speeds
    {num("host.link-speed-max", 0, 255, "0", "highest host link speed number accepted (0: cannot be set)"),
     &C::hostLinkSpeedMax},
    {atReboot(numList(
         "phy.link-speeds", 8, "-",
         "speed limit code per PHY, PHY 0 first (0 none, 1 1.5G, 2 3G, 4 6G, 8 12G); missing ones 0")),
     &C::phyLinkSpeeds},
};

// The first row is the key. Its range ends at 0xFFFE because 0xFFFF is what a drive carries when
// it sits in no enclosure (kNoEnclosure); an enclosure with that id could not be told from none.
// The slots row limits where drives may sit, and enclosureFits looks at it again whenever the
// enclosure is changed.
const Field<EnclosureModel> kEnclosureFields[] = {
    {num("id", 0, 0xFFFE, "0", "device id"), &EnclosureModel::id},
    {num("slots", 1, 255, "8", "drive slots"), &EnclosureModel::slots},
    {text("vendor", 8, "VXSIM", "vendor"), &EnclosureModel::vendor},
    {text("product", 16, "Backplane 8", "product"), &EnclosureModel::product},
    {text("revision", 4, "0100", "revision"), &EnclosureModel::revision},
    {text("serial", 8, "", "serial number"), &EnclosureModel::serial},
    {numList("power-supplies", 15, "1,1", "power supplies: element status codes"),
     &EnclosureModel::powerSupplies},
    {numList("fans", 15, "1,1,1", "fans: element status codes"), &EnclosureModel::fans},
    {num("fan-speed", 0, 7, "3", "speed code of the running fans"), &EnclosureModel::fanSpeed},
    {numList("temperatures", 235, "24,31", "temperature sensors: degrees Celsius"),
     &EnclosureModel::temperatures},
    {numList("alarms", 15, "1", "audible alarms: element status codes"), &EnclosureModel::alarms},
    {numList("sim-modules", 15, "1", "enclosure services modules: element status codes"),
     &EnclosureModel::simModules},
    {numList("voltages", 327670, "5000,12000", "voltage sensors: millivolts"), &EnclosureModel::voltages},
    {text("vpd.fru", 3, "", "FRU code (vendor page 0x01)"), &EnclosureModel::fru},
    {text("vpd.esm-serial", 8, "", "ESM serial number (vendor page 0x01)"), &EnclosureModel::esmSerial},
    {text("vpd.zoning", 6, "", "zoning (vendor page 0x01)"), &EnclosureModel::zoning},
    {text("vpd.zoning-mode", 4, "", "zoning mode (vendor page 0xC3)"), &EnclosureModel::zoningMode},
    {num("paths", 0, 2, "1", "paths to the controller"), &EnclosureModel::paths},
    {num("connector.0", 0, 255, "0", "connector of path 0 (index in the connector list, 255 none)"),
     &EnclosureModel::connector0},
    {num("connector.1", 0, 255, "255", "connector of path 1 (index in the connector list, 255 none)"),
     &EnclosureModel::connector1},
    {hexnum("broken-paths", 0x3, "0x0", "bit n: path n is broken"), &EnclosureModel::brokenPaths},
    {num("position", 0, 255, "1", "position in the chain of enclosures"), &EnclosureModel::position},
    {flag("faulty", "off", "the controller lists the enclosure as faulty"), &EnclosureModel::faulty},
    {num("partner", 0, 0xFFFF, "65535", "device id of the partner enclosure (65535 none)"),
     &EnclosureModel::partner},
    {hexnum("sas-address", UINT64_MAX, "0x0", "SAS address of path 0 (0 none)"), &EnclosureModel::sasAddress},
    {hexnum("sas-address.1", UINT64_MAX, "0x0", "SAS address of path 1 (0 none)"),
     &EnclosureModel::sasAddress2},
    {choice("type", kEnclosureTypeNames, "ses", "how the controller manages the enclosure"),
     &EnclosureModel::type},
    {choice("ses.slots", kSesSlotElementsNames, "device",
            "slots reported as device, array device or both elements"),
     &EnclosureModel::slotElements},
    {choice("ses.config-page", kSesConfigPageNames, "sound",
            "configuration page: sound or broken in one way"),
     &EnclosureModel::configPage},
};

// The rows from charge.max-error on are written only when they differ from their default, which
// keeps the record of a plain battery short. The comparison is with the default and not with zero:
// backup-hours is left out at 48 and written at 0. learn.period starts at 2419200 seconds, which
// is 28 days of 86400 seconds.
const Field<BatteryModel> kBatteryFields[] = {
    {num("id", 0, 255, "0", "the battery's id (a controller has one battery at most)"), &BatteryModel::id},
    {num("type", 0, 255, "2", "battery type code (0 no type, 1-5 the named types, above 5 by device name)"),
     &BatteryModel::type},
    {num("type-detail", 0, 255, "0", "type variant (nonzero with type 5: named by device name)"),
     &BatteryModel::typeDetail},
    {num("status", 0, UINT32_MAX, "0",
         "status bits (0 pack missing, 6 learn active, 10 replace, 11 capacity low, ...; 0 healthy)"),
     &BatteryModel::status},
    {text("fru", 8, "", "FRU code"), &BatteryModel::fru},
    {text("device-name", 8, "VXB-200", "the module's device name"), &BatteryModel::deviceName},
    {num("voltage", 0, 0xFFFF, "0", "pack voltage, mV"), &BatteryModel::voltage},
    {signedNum("current", -32768, 32767, "0", "current, mA (negative while discharging)"),
     &BatteryModel::current},
    {num("temperature", 0, 0xFFFF, "0", "temperature, degrees Celsius"), &BatteryModel::temperature},
    {num("charge.relative", 0, 0xFFFF, "0", "relative state of charge, percent"),
     &BatteryModel::relativeCharge},
    {num("charge.current", 0, 0xFFFF, "0", "charging current, mA"), &BatteryModel::chargingCurrent},
    {num("charge.absolute", 0, 0xFFFF, "0", "absolute state of charge, percent"),
     &BatteryModel::absoluteCharge},
    {whenSet(num("charge.max-error", 0, 0xFFFF, "0", "error of the charge readings, percent")),
     &BatteryModel::maxError},
    {whenSet(hexnum("gas-gauge.status", 0xFFFF, "0x0000", "the gas gauge's status word")),
     &BatteryModel::gasGaugeStatus},
    {whenSet(num("charger.state", 0, 0xFFFF, "0",
                 "charger system state (type 2: 0 off, 1 complete, 2 in progress)")),
     &BatteryModel::chargerState},
    {whenSet(num("charger.control", 0, 0xFFFF, "0", "charger system control (types 1, 3, 4, 5)")),
     &BatteryModel::chargerControl},
    {whenSet(num("backup-hours", 0, 255, "48", "hours of backup the charge gives")),
     &BatteryModel::backupHours},
    {whenSet(flag("health-good", "off", "type 2: the state of health is good")), &BatteryModel::healthGood},
    {whenSet(num("capacitance", 0, 255, "0", "type 6: capacitance")), &BatteryModel::capacitance},
    {whenSet(num("reserve-space", 0, 255, "0", "type 6: remaining reserve space")),
     &BatteryModel::reserveSpace},
    {whenSet(num("capacity.remaining", 0, 0xFFFF, "0", "remaining capacity, mAh")),
     &BatteryModel::remainingCapacity},
    {whenSet(num("capacity.full", 0, 0xFFFF, "0", "full charge capacity, mAh")), &BatteryModel::fullCapacity},
    {whenSet(
         num("time.run-to-empty", 0, 0xFFFF, "65535", "run time to empty, minutes (65535: not discharging)")),
     &BatteryModel::runTimeToEmpty},
    {whenSet(num("time.average-to-empty", 0, 0xFFFF, "65535",
                 "average time to empty, minutes (65535: not discharging)")),
     &BatteryModel::averageTimeToEmpty},
    {whenSet(num("time.average-to-full", 0, 0xFFFF, "65535",
                 "average time to full, minutes (65535: not charging)")),
     &BatteryModel::averageTimeToFull},
    {whenSet(num("cycle-count", 0, 0xFFFF, "0", "charge cycles so far (a learn cycle adds one)")),
     &BatteryModel::cycleCount},
    {whenSet(num("alarm.capacity", 0, 0xFFFF, "0", "remaining capacity alarm, mAh")),
     &BatteryModel::capacityAlarm},
    {whenSet(num("alarm.time", 0, 0xFFFF, "0", "remaining time alarm, minutes")), &BatteryModel::timeAlarm},
    {whenSet(num("design.year", 0, 0xFFFF, "2010", "year of manufacture")), &BatteryModel::madeYear},
    {whenSet(num("design.month", 0, 15, "1", "month of manufacture")), &BatteryModel::madeMonth},
    {whenSet(num("design.day", 0, 31, "1", "day of manufacture")), &BatteryModel::madeDay},
    {whenSet(
         num("design.capacity", 0, 0xFFFF, "0", "design capacity, mAh (joules for type 6: its pack energy)")),
     &BatteryModel::designCapacity},
    {whenSet(num("design.voltage", 0, 0xFFFF, "0", "design voltage, mV")), &BatteryModel::designVoltage},
    {whenSet(num("design.standard-info", 0, 0xFFFF, "0", "the battery standard and revision it follows")),
     &BatteryModel::standardInfo},
    {whenSet(num("design.serial", 0, 0xFFFF, "0", "serial number")), &BatteryModel::serialNumber},
    {whenSet(hexnum("design.pack-config", 0xFFFF, "0x0000", "pack stat configuration")),
     &BatteryModel::packConfiguration},
    {whenSet(text("design.manufacturer", 12, "", "manufacturer name")), &BatteryModel::manufacturer},
    {whenSet(text("design.chemistry", 5, "", "device chemistry")), &BatteryModel::chemistry},
    {whenSet(flag("design.modes", "off", "the module takes an operating mode (with type 5)")),
     &BatteryModel::modesSupported},
    {whenSet(flag("design.transparent-learn", "off", "learn cycles keep the cache protected")),
     &BatteryModel::transparentLearn},
    {whenSet(num("design.app-data", 0, 255, "0", "application data byte")), &BatteryModel::appData},
    {whenSet(num("learn.period", 0, UINT32_MAX, "2419200", "seconds between automatic learn cycles")),
     &BatteryModel::learnPeriod},
    {whenSet(
         num("learn.next", 0, UINT32_MAX, "0", "next automatic learn cycle, controller seconds since 2000")),
     &BatteryModel::nextLearn},
    {whenSet(num("learn.delay", 0, 255, "0", "learn delay interval, hours")), &BatteryModel::learnDelay},
    {whenSet(choice("learn.auto", kAutoLearnModeNames, "off",
                    "automatic learn cycle: auto (runs at learn.next), off, or warn (an event only)")),
     &BatteryModel::autoLearn},
    {whenSet(num("mode", 0, 255, "0", "operating mode (0: none)")), &BatteryModel::mode},
    {whenSet(bytes("props.rest", 21, "000000000000000000000000000000000000000000",
                   "the properties' unnamed bytes, kept as written")),
     &BatteryModel::propertiesRest},
    {whenSet(idList("modes", 255, "operating modes offered, by number")), &BatteryModel::modes},
    {whenSet(idList("modes.hours", 255, "each mode's retention hours (12, 24, 48)")),
     &BatteryModel::modeHours},
    {whenSet(idList("modes.life", 255, "each mode's service life (3 balanced, 5 best, other moderate)")),
     &BatteryModel::modeLife},
    {whenSet(idList("modes.transparent", 1, "each mode's learn cycle: 1 transparent")),
     &BatteryModel::modeTransparent},
    {whenSet(num("learn.seconds", 1, UINT32_MAX, "3600", "how long a learn cycle discharges, seconds")),
     &BatteryModel::learnSeconds},
    {whenSet(num("learn.elapsed", 0, UINT32_MAX, "0", "seconds into the running learn cycle")),
     &BatteryModel::learnElapsed},
    {whenSet(num("charge.rate", 1, 3600, "60",
                 "percent of charge gained while charging (lost while learning) per hour")),
     &BatteryModel::chargeRate},
    {whenSet(num("charge.carry", 0, UINT32_MAX, "0", "seconds of charging not yet worth a whole percent")),
     &BatteryModel::chargeCarry},
    {whenSet(choice("mfg.state", kBatteryMfgStateNames, "active",
                    "active, or put asleep or sealed at manufacture")),
     &BatteryModel::mfgState},
    {whenSet(idList("gas-gauge.memory", 255, "the gas gauge's memory from offset 0, a byte each")),
     &BatteryModel::gasGaugeMemory},
};

// Name and id change at once, but a new mode waits for the reboot: setting name=A and mode=2 in
// one call renames the connector now and adds one pending change for the mode.
const Field<ConnectorModel> kConnectorFields[] = {
    {num("id", 0, 255, "0", "the controller's id for the connector"), &ConnectorModel::id},
    {text("name", 16, "", "name"), &ConnectorModel::name},
    {atReboot(num("mode", 0, 255, "0", "connector mode: 1 internal, 2 external, 3 auto (0: none to change)")),
     &ConnectorModel::mode},
};

// The first row is the key that arrays and spares use to name a drive. The enclosure row reaches
// one number further than an enclosure id can, so that 65535 can say the drive has none. The
// default size of 1953525168 blocks of 512 bytes comes to 1000204886016 bytes, a drive of about 1
// TB.
const Field<DriveModel> kDriveFields[] = {
    {num("id", 0, 0xFFFE, "0", "device id"), &DriveModel::id},
    {num("enclosure", 0, 0xFFFF, "65535", "enclosure device id (65535: none)"), &DriveModel::enclosure},
    {num("slot", 0, 255, "0", "slot in the enclosure"), &DriveModel::slot},
    {choice("interface", kDriveInterfaceNames, "sas", "interface"), &DriveModel::interface},
    {choice("media", kDriveMediaNames, "hdd", "media"), &DriveModel::media},
    {num("device-type", 0, 31, "0", "SCSI peripheral device type (0 disk, 1 tape, ...)"),
     &DriveModel::deviceType},
    {num("block-size", 512, 4096, "512", "bytes per block"), &DriveModel::blockSize},
    {num("blocks", 0, UINT64_MAX, "1953525168", "block count"), &DriveModel::blocks},
    {choice("state", kDriveStateNames, "unconfigured-good", "firmware state"), &DriveModel::state},
    {num("seq", 0, 0xFFFF, "1", "sequence number"), &DriveModel::sequence},
    {text("vendor", 8, "VXSIM", "inquiry vendor"), &DriveModel::vendor},
    {text("product", 16, "VXD1000", "inquiry product"), &DriveModel::product},
    {text("revision", 4, "A001", "inquiry revision"), &DriveModel::revision},
    {text("serial", 20, "", "serial number"), &DriveModel::serial},
    {text("ata-model", 40, "", "model number a SATA drive reports (empty: vendor and product)"),
     &DriveModel::ataModel},
    {hexnum("sas-address", UINT64_MAX, "0x0", "SAS address"), &DriveModel::sasAddress},
    {flag("foreign", "off", "holds a foreign configuration"), &DriveModel::foreign},
    {num("foreign.config", 0, 255, "0", "its foreign configuration's number, 0 for none"),
     &DriveModel::foreignConfig},
    {whenSet(choice("foreign.level", kRaidLevelNames, "raid0",
                    "RAID level of its foreign configuration's virtual drive (the first member's counts)")),
     &DriveModel::foreignLevel},
    {whenSet(num("foreign.pi", 0, 8, "0", "protection information type of that virtual drive (0 none)")),
     &DriveModel::foreignPi},
    {flag("pulled", "off", "pulled from its slot: unseen by the controller, a missing member of its array"),
     &DriveModel::pulled},
    {flag("security.capable", "off", "self-encrypting"), &DriveModel::securityCapable},
    {flag("security.secured", "off", "security enabled"), &DriveModel::secured},
    {flag("security.locked", "off", "locked"), &DriveModel::locked},
    {flag("spun-down", "off", "spun down to save power"), &DriveModel::spunDown},
    {flag("power.transition", "off", "spinning up or down: the power state reads as in transition"),
     &DriveModel::powerTransition},
    {num("temperature", 0, 255, "32", "temperature, degrees Celsius"), &DriveModel::temperature},
    {num("defects.primary", 0, 4000, "0", "entries of the primary defect list"), &DriveModel::primaryDefects},
    {num("defects.grown", 0, 4000, "0", "entries of the grown defect list"), &DriveModel::grownDefects},
    {hexnum("sas-address.1", UINT64_MAX, "0x0", "SAS address of the second path"), &DriveModel::sasAddress2},
    {flag("wide-port", "off", "wide-port capable"), &DriveModel::widePort},
    {hexnum("broken-paths", 0x3, "0x0", "bit n: path n is broken"), &DriveModel::brokenPaths},
    {hexnum("ports", 0xFF, "0x0",
            "connected ports: a bitmap, or path 0's port in the low nibble and path 1's in the high"),
     &DriveModel::ports},
    {choice("speed", kDriveSpeedNames, "6g", "drive speed"), &DriveModel::speed},
    {choice("link-speed", kDriveSpeedNames, "6g", "negotiated link speed"), &DriveModel::linkSpeed},
    {choice("link-speed.1", kDriveSpeedNames, "unknown", "negotiated link speed of the other port"),
     &DriveModel::linkSpeed2},
    {num("media-errors", 0, UINT32_MAX, "0", "media error count"), &DriveModel::mediaErrors},
    {num("other-errors", 0, UINT32_MAX, "0", "other error count"), &DriveModel::otherErrors},
    {num("predictive-failures", 0, UINT32_MAX, "0", "predictive failure count"),
     &DriveModel::predictiveFailures},
    {num("predictive-failure-seq", 0, UINT32_MAX, "0",
         "event sequence number of the last predictive failure"),
     &DriveModel::lastPredictiveFailureSeq},
    {num("sector-exponent", 0, 15, "0", "a physical sector holds 2^n blocks"), &DriveModel::sectorExponent},
    {flag("unsupported", "off", "not supported by the controller"), &DriveModel::unsupported},
    {flag("uncertified", "off", "not certified"), &DriveModel::uncertified},
    {flag("sata-bridge", "off", "behind a SAS-SATA bridge"), &DriveModel::sataBridge},
    {flag("security.foreign-key", "off", "secured by a foreign key"), &DriveModel::foreignKey},
    {whenSet(text("security.foreign-key-hash", 64, "",
                  "salted SHA-256 (hex) of the foreign key that unlocks it: sha256 of salt text then key")),
     &DriveModel::foreignKeyHash},
    {whenSet(text("security.foreign-key-salt", 32, "", "salt of the foreign key's hash, hex")),
     &DriveModel::foreignKeySalt},
    {flag("security.needs-key-manager", "off", "waits for the external key manager"),
     &DriveModel::needsKeyManager},
    {text("security.key-id", 256, "", "id of the key the drive is secured with"), &DriveModel::keyId},
    {num("pi.type", 0, 7, "0", "protection information type"), &DriveModel::piType},
    {flag("pi.eligible", "off", "protection information capable"), &DriveModel::piEligible},
    {flag("pi.formatted", "off", "formatted with protection information"), &DriveModel::piFormatted},
    {num("shield-counter", 0, 255, "0", "times the drive was shielded"), &DriveModel::shieldCounter},
    {num("diag.year", 0, 0xFFFF, "0", "last successful diagnostics: year"), &DriveModel::diagYear},
    {num("diag.month", 0, 12, "0", "last successful diagnostics: month (0 never)"), &DriveModel::diagMonth},
    {num("diag.day", 0, 31, "0", "last successful diagnostics: day"), &DriveModel::diagDay},
    {num("diag.hour", 0, 23, "0", "last successful diagnostics: hour"), &DriveModel::diagHour},
    {num("diag.minute", 0, 59, "0", "last successful diagnostics: minute"), &DriveModel::diagMinute},
    {num("diag.second", 0, 59, "0", "last successful diagnostics: second"), &DriveModel::diagSecond},
    {flag("spare.commissioned", "off", "commissioned spare"), &DriveModel::commissionedSpare},
    {flag("spare.emergency", "off", "emergency spare"), &DriveModel::emergencySpare},
    {num("partner", 0, 0xFFFF, "65535", "device id of the partner drive (65535 none)"), &DriveModel::partner},
    {num("enclosure-partner", 0, 0xFFFF, "65535", "device id of the enclosure's partner"),
     &DriveModel::enclosurePartner},
    {hexnum("info-ops", UINT32_MAX, "0x0", "operations allowed, as the drive information carries them"),
     &DriveModel::infoOps},
    {hexnum("allowed-ops", UINT32_MAX, "0xffffdfff",
            "allowed-operations word (bit 13 set: a foreign configuration may not be imported)"),
     &DriveModel::allowedOps},
    // Drive operations and performance counters.
    {flag("locate", "off", "locate indication on"), &DriveModel::locating},
    {flag("removal-ready", "off", "prepared for removal: spun down, ready to pull"),
     &DriveModel::removalReady},
    {flag("missing", "off", "marked missing: its array row waits for a replacement"), &DriveModel::missing},
    {choice("op", kDriveOpNames, "none", "background operation running"), &DriveModel::operation},
    {flag("op.paused", "off", "background operation suspended"), &DriveModel::operationPaused},
    {num("op.progress", 0, 0xFFFF, "0", "background operation progress, 65535 = 100 %"),
     &DriveModel::operationProgress},
    {num("op.elapsed", 0, 0xFFFF, "0", "background operation running time, s"),
     &DriveModel::operationElapsed},
    {num("copyback.target", 0, 0xFFFF, "65535", "device id of the drive a copyback goes to"),
     &DriveModel::copybackTarget},
    {num("erase.type", 0, 2, "0", "erase type (0 simple, 1 normal, 2 thorough)"), &DriveModel::eraseType},
    {hexnum("erase.pattern1", 0xFF, "0x0", "first erase pattern"), &DriveModel::erasePattern1},
    {hexnum("erase.pattern2", 0xFF, "0x0", "second erase pattern"), &DriveModel::erasePattern2},
    {whenSet(num("fw-download.refuse", 0, 255, "0",
                 "status every firmware download prepare for the drive answers (0: accepted)")),
     &DriveModel::fwDownloadRefusal},
    {whenSet(num("fw-download.busy", 0, 255, "0",
                 "prepares still answered 'update in progress' (50); each answer takes one off")),
     &DriveModel::fwDownloadBusy},
    {whenSet(choice("fw-download.state", kFwDownloadStateNames, "none",
                    "firmware download: none, receiving the image, or whole and waiting for activation")),
     &DriveModel::fwDownloadState},
    {whenSet(num("fw-download.size", 0, UINT32_MAX, "0", "image bytes the last prepare announced")),
     &DriveModel::fwDownloadSize},
    {whenSet(num("fw-download.commands", 0, 255, "0", "transfer commands the last prepare announced")),
     &DriveModel::fwDownloadCommands},
    {whenSet(num("fw-download.received", 0, UINT32_MAX, "0", "image bytes received so far, in order")),
     &DriveModel::fwDownloadReceived},
    {whenSet(text("fw-download.revision", 4, "", "the revision the image's header names")),
     &DriveModel::fwDownloadRevision},
    {numList("dpm.counters", UINT32_MAX, "-",
             "commands/s, KiB/s, response ticks, queue depth, sectors read, written, written FUA, "
             "read, write, FUA write and flush commands"),
     &DriveModel::statCounters},
    {numList("dpm.histogram", UINT32_MAX, "-", "commands per response-time bin (38 bins)"),
     &DriveModel::statHistogram},
    {numList("dpm.longest", UINT32_MAX, "-", "response times of the longest commands, ticks (10 kept)"),
     &DriveModel::statLongest},
};

// The order inside the drives list carries meaning, as it gives the rows of the array; code that
// rewrites the list must not sort it. A drive named here cannot be removed or given another id,
// which driveUsed sees to.
const Field<ArrayModel> kArrayFields[] = {
    {num("id", 0, 0xFFFE, "0", "array id"), &ArrayModel::id},
    {idList("drives", 0xFFFE, "drive device ids, in row order"), &ArrayModel::drives},
    {num("blocks", 0, UINT64_MAX, "0", "blocks used per member drive; 0: all the smallest member holds"),
     &ArrayModel::blocks},
};

// The target id is the key. The spans name arrays by id, and virtualDriveFits checks them together
// with blocks and offset, so a change to one of these rows can be refused because of another
// virtual drive on the same array. An offset of -1 makes the place depend on the virtual drives
// listed earlier, which gives the list order a meaning.
const Field<VirtualDriveModel> kVirtualDriveFields[] = {
    {num("target", 0, 255, "0", "target id"), &VirtualDriveModel::target},
    {text("name", 15, "", "name"), &VirtualDriveModel::name},
    {choice("level", kRaidLevelNames, "raid0", "RAID level"), &VirtualDriveModel::level},
    {num("strip-kb", 8, 1024, "256", "strip size, KiB"), &VirtualDriveModel::stripKb},
    {idList("spans", 0xFFFE, "array ids, one per span"), &VirtualDriveModel::spans},
    {num("blocks", 0, UINT64_MAX, "0", "size in blocks"), &VirtualDriveModel::blocks},
    {choice("write-policy", kWritePolicyNames, "write-back", "write policy"),
     &VirtualDriveModel::writePolicy},
    {choice("read-policy", kReadPolicyNames, "read-ahead", "read policy"), &VirtualDriveModel::readPolicy},
    {choice("io-policy", kIoPolicyNames, "direct", "I/O policy"), &VirtualDriveModel::ioPolicy},
    {choice("disk-cache", kDiskCachePolicyNames, "unchanged", "drive cache policy"),
     &VirtualDriveModel::diskCache},
    {choice("state", kVdStateNames, "optimal", "state"), &VirtualDriveModel::state},
    {num("seq", 0, 0xFFFF, "1", "sequence number"), &VirtualDriveModel::sequence},
    {choice("init", kVdInitNames, "none", "initialisation done"), &VirtualDriveModel::init},
    {choice("access", kAccessPolicyNames, "read-write", "access policy"), &VirtualDriveModel::access},
    {whenSet(flag("access.cache-blocked", "off",
                  "blocked because its SSD cache volume is offline (access in effect: blocked)")),
     &VirtualDriveModel::cacheBlocked},
    {flag("bgi-disabled", "off", "background initialization disabled"), &VirtualDriveModel::bgiDisabled},
    {num("power-save", 0, 255, "0",
         "default power-saving policy (0 controller defined, 1 automatic, 2 maximum, "
         "6 maximum without caching, 254 none)"),
     &VirtualDriveModel::powerSave},
    {num("power-save-current", 0, 255, "0", "power-saving policy in effect"),
     &VirtualDriveModel::powerSaveCurrent},
    {flag("whole-size", "off", "snapshot repository: size reported whole"), &VirtualDriveModel::wholeSize},
    {flag("ssd-cache", "off", "SSD cache volume (caches other virtual drives)"),
     &VirtualDriveModel::ssdCache},
    {flag("secured", "off", "secured: its drives encrypt with the controller's key"),
     &VirtualDriveModel::secured},
    {hexnum("allowed-ops", 0xFFFFFFFF, "0xffffffff",
            "allowed operations, one bit each (17 suspend and 18 resume follow the running operations)"),
     &VirtualDriveModel::allowedOps},
    // Preserved cache.
    {flag("preserved-cache", "off", "holds preserved cache (write data it could not take)"),
     &VirtualDriveModel::preservedCache},
    {flag("cc", "off", "consistency check running"), &VirtualDriveModel::ccRunning},
    {num("cc.progress", 0, 0xFFFF, "0", "consistency check progress, 65535 = 100 %"),
     &VirtualDriveModel::ccProgress},
    {num("cc.elapsed", 0, 0xFFFF, "0", "consistency check running time, s"), &VirtualDriveModel::ccElapsed},
    {flag("bgi", "off", "background initialization running"), &VirtualDriveModel::bgiRunning},
    {num("bgi.progress", 0, 0xFFFF, "0", "background initialization progress"),
     &VirtualDriveModel::bgiProgress},
    {num("bgi.elapsed", 0, 0xFFFF, "0", "background initialization running time, s"),
     &VirtualDriveModel::bgiElapsed},
    {flag("fgi", "off", "foreground initialization running"), &VirtualDriveModel::fgiRunning},
    {num("fgi.progress", 0, 0xFFFF, "0", "foreground initialization progress"),
     &VirtualDriveModel::fgiProgress},
    {num("fgi.elapsed", 0, 0xFFFF, "0", "foreground initialization running time, s"),
     &VirtualDriveModel::fgiElapsed},
    {flag("recon", "off", "reconstruction running"), &VirtualDriveModel::reconRunning},
    {num("recon.progress", 0, 0xFFFF, "0", "reconstruction progress"), &VirtualDriveModel::reconProgress},
    {num("recon.elapsed", 0, 0xFFFF, "0", "reconstruction running time, s"),
     &VirtualDriveModel::reconElapsed},
    // Virtual-drive operations.
    {flag("consistent", "on", "redundant data checked or initialised"), &VirtualDriveModel::consistent},
    {flag("cc.paused", "off", "consistency check suspended"), &VirtualDriveModel::ccPaused},
    {flag("bgi.paused", "off", "background initialization suspended"), &VirtualDriveModel::bgiPaused},
    {flag("fgi.paused", "off", "foreground initialization suspended"), &VirtualDriveModel::fgiPaused},
    {flag("recon.paused", "off", "reconstruction suspended"), &VirtualDriveModel::reconPaused},
    {idList("recon.add", 0xFFFE, "device ids the running reconstruction adds"), &VirtualDriveModel::reconAdd},
    {idList("recon.remove", 0xFFFE, "device ids the running reconstruction removes"),
     &VirtualDriveModel::reconRemove},
    {choice("recon.level", kRaidLevelNames, "raid0", "RAID level the running reconstruction ends at"),
     &VirtualDriveModel::reconLevel},
    {whenSet(num("recon.growth", 0, UINT64_MAX, "0", "blocks the running reconstruction adds in place")),
     &VirtualDriveModel::reconGrowth},
    {num("bad-blocks", 0, UINT32_MAX, "0", "entries of the bad-block table"), &VirtualDriveModel::badBlocks},
    {whenSet(num("bad-blocks.corrected", 0, INT64_MAX, "0", "bad blocks the controller has corrected")),
     &VirtualDriveModel::badBlocksCorrected},
    {num("pi", 0, 8, "0", "protection information type (0 none)"), &VirtualDriveModel::piType},
    {flag("erase", "off", "secure erase running"), &VirtualDriveModel::erasing},
    {num("erase.mode", 0, 255, "0", "secure erase mode"), &VirtualDriveModel::eraseMode},
    {hexnum("erase.pattern1", 0xFF, "0x0", "secure erase first pattern"), &VirtualDriveModel::erasePattern1},
    {hexnum("erase.pattern2", 0xFF, "0x0", "secure erase second pattern"), &VirtualDriveModel::erasePattern2},
    {whenSet(num("erase.progress", 0, 0xFFFF, "0", "secure erase progress (65535 = 100 %)")),
     &VirtualDriveModel::eraseProgress},
    {whenSet(num("erase.elapsed", 0, 0xFFFF, "0", "seconds the secure erase has run")),
     &VirtualDriveModel::eraseElapsed},
    {whenSet(flag("erase.delete", "off", "the drive is deleted when its secure erase ends")),
     &VirtualDriveModel::eraseDelete},
    {flag("mirror", "off", "has a mirror"), &VirtualDriveModel::mirrored},
    {flag("mirror.broken", "off", "the mirror is split off"), &VirtualDriveModel::mirrorBroken},
    {idList("cached-targets", 255, "SSD cache volume: target ids of the virtual drives it caches"),
     &VirtualDriveModel::cachedTargets},
    {flag("snapshots", "off", "snapshots enabled"), &VirtualDriveModel::snapshots},
    {num("snapshot.repository", 0, 255, "255", "target id of the snapshot repository (255 none)"),
     &VirtualDriveModel::repository},
    {num("snapshot.space", 0, UINT64_MAX, "0", "blocks of its repository its snapshots may use"),
     &VirtualDriveModel::snapshotSpace},
    {flag("snapshot.auto", "off", "the controller takes snapshots on its own"),
     &VirtualDriveModel::autoSnapshot},
    {flag("snapshot.keep-oldest", "off", "a full repository does not delete the oldest snapshot"),
     &VirtualDriveModel::keepOldest},
    {whenSet(idList("repository.hole-targets", 255,
                    "repository: drives whose given-back space is still recoverable")),
     &VirtualDriveModel::holeTargets},
    {whenSet(numList("repository.hole-mb", UINT32_MAX, "-", "repository: the size of each such space, MB")),
     &VirtualDriveModel::holeMb},
    {num("os.disks", 0, 4, "1", "operating-system disks it appears as (0 none, 2 or more multipath)"),
     &VirtualDriveModel::osDisks},
    {flag("id.vendor-first", "off", "its identification page starts with a vendor-id designator"),
     &VirtualDriveModel::vendorIdFirst},
    {choice("os.lock", kVolumeLockNames, "granted",
            "how its disks answer a volume lock (granted, pending: after a wait, timeout, refused)"),
     &VirtualDriveModel::osLock},
    {signedNum("offset", -1, INT64_MAX, "-1",
               "first block of its spans on their arrays, per member drive; -1: right after the "
               "virtual drive listed before it there"),
     &VirtualDriveModel::offset},
    {whenSet(numList("perf.cache", UINT32_MAX, "-",
                     "performance monitor: cache reads, cache writes, SSC reads, SSC writes, six I/O sizes "
                     "each")),
     &VirtualDriveModel::perfCache},
    {whenSet(numList("perf.io", UINT32_MAX, "-",
                     "performance monitor: idle s, MB read, MB written, reads and writes by six sizes, "
                     "reads and writes by seven randomness ranges")),
     &VirtualDriveModel::perfIo},
    {whenSet(numList("perf.ssc", UINT32_MAX, "-",
                     "performance monitor, SSD cache volume: windows allocated, new windows, cache lines "
                     "in use, windows with them, reads, writes, 11 read- and 11 write-access counts")),
     &VirtualDriveModel::perfSsc},
};

// The id is the key and may use all 32 bits, since it comes from outside the controller. The vd
// row is just a number here: no check ties it to a virtual drive that exists, and removing that
// drive leaves the snapshot in place.
const Field<SnapshotModel> kSnapshotFields[] = {
    {num("id", 0, UINT32_MAX, "0", "the host's key"), &SnapshotModel::id},
    {num("vd", 0, 255, "0", "target id of the drive it was taken of"), &SnapshotModel::vd},
    {num("time", 0, UINT32_MAX, "0", "controller time it was taken, s"), &SnapshotModel::time},
    {text("name", 15, "", "name"), &SnapshotModel::name},
    {num("status", 0, 255, "3", "0 offline, 1 partially degraded, 2 degraded, 3 optimal"),
     &SnapshotModel::status},
    {num("state", 0, 255, "0", "0 normal, 1 rolling back"), &SnapshotModel::state},
    {num("rollback", 0, 0xFFFF, "0", "rollback progress, 65535 = 100 %"), &SnapshotModel::rollback},
    {num("used", 0, 0xFFFF, "0", "share of its space in use, 65535 = 100 %"), &SnapshotModel::used},
};

// Targets start at 64 and end at 254, so a controller has room for 191 views. The lower bound is
// also where pickFreeKey starts, so the first view added without a key gets 64. Virtual drives may
// use targets in this range too, and viewFits refuses a view whose target one of them holds.
const Field<SnapshotViewModel> kViewFields[] = {
    {num("target", 64, 254, "64", "target id (none of a virtual drive's)"), &SnapshotViewModel::target},
    {num("vd", 0, 255, "0", "target id of the drive whose snapshot it shows"), &SnapshotViewModel::vd},
    {num("snapshot.time", 0, UINT32_MAX, "0", "controller time of that snapshot, s"),
     &SnapshotViewModel::snapshotTime},
    {num("time", 0, UINT32_MAX, "0", "controller time it was made, s"), &SnapshotViewModel::time},
    {text("name", 15, "", "name"), &SnapshotViewModel::name},
    {num("blocks", 0, UINT64_MAX, "0", "capacity in blocks"), &SnapshotViewModel::blocks},
    {num("access", 0, 255, "0", "access policy byte: 0 read-write, 2 read-only, 3 blocked"),
     &SnapshotViewModel::access},
    {num("status", 0, 255, "3", "0 offline, 1 partially degraded, 2 degraded, 3 optimal"),
     &SnapshotViewModel::status},
    {num("used", 0, 0xFFFF, "0", "share in use, 65535 = 100 %"), &SnapshotViewModel::used},
    {num("os.disks", 0, 4, "1", "operating-system disks it appears as"), &SnapshotViewModel::osDisks},
};

// The key is the drive's own device id and not a number of the spare, so a drive can be a spare
// once at most: a second entry for it would be a second key of the same value.
const Field<SpareModel> kSpareFields[] = {
    {num("drive", 0, 0xFFFE, "0", "the spare's device id"), &SpareModel::drive},
    {choice("type", kSpareTypeNames, "global", "global or dedicated"), &SpareModel::type},
    {idList("arrays", 0xFFFE, "arrays a dedicated spare serves"), &SpareModel::arrays},
    {flag("revertible", "off", "copies back after a replacement"), &SpareModel::revertible},
    {flag("enclosure-affinity", "off", "prefers arrays in its own enclosure"),
     &SpareModel::enclosureAffinity},
};

// The key is the sequence number. Nearly all arg rows are written only when set, because an event
// uses just those that belong to its arg-type. The bounds of the list rows are per value; how many
// values fit is checked in eventFits.
const Field<EventModel> kEventFields[] = {
    {num("seq", 0, UINT32_MAX, "0", "sequence number"), &EventModel::sequence},
    {num("time", 0, UINT32_MAX, "0", "controller time, s"), &EventModel::time},
    {hexnum("code", 0xFFFF, "0x0", "event code"), &EventModel::code},
    {choice("class", kEventClassNames, "info", "class"), &EventModel::eventClass},
    {hexnum("locale", 0xFFFF, "0x1", "locale bits"), &EventModel::locale},
    {text("description", 127, "", "description"), &EventModel::description},
    {numList("sense", 0xFF, "-", "sense bytes of a drive's event, at most 64"), &EventModel::sense},
    // The argument area; a record with sense bytes and no type carries them as cdb-sense.
    {choice("arg-type", kEventArgTypeNames, "none", "type of the argument area"), &EventModel::argType},
    {whenSet(num("arg.pd", 0, 0xFFFF, "0", "drive device id")), &EventModel::argPd},
    {whenSet(num("arg.enclosure-index", 0, 255, "0", "drive's enclosure index")),
     &EventModel::argEnclosureIndex},
    {whenSet(num("arg.slot", 0, 255, "0", "drive's slot")), &EventModel::argSlot},
    {whenSet(num("arg.enclosure", 0, 0xFFFF, "0", "enclosure device id (pd-address)")),
     &EventModel::argEnclosure},
    {whenSet(num("arg.ld", 0, 0xFFFF, "0", "virtual drive target id")), &EventModel::argLd},
    {whenSet(num("arg.lba", 0, UINT64_MAX, "0",
                 "LBA (the virtual drive's in ld-lba-pd-lba, the bad one in pd-lba-lba)")),
     &EventModel::argLba},
    {whenSet(num("arg.pd-lba", 0, UINT64_MAX, "0", "drive LBA (ld-lba-pd-lba)")), &EventModel::argPdLba},
    {whenSet(num("arg.remapped-lba", 0, UINT64_MAX, "0", "remapped LBA (pd-lba-lba)")),
     &EventModel::argRemappedLba},
    {whenSet(num("arg.strip", 0, UINT64_MAX, "0", "strip (ld-strip)")), &EventModel::argStrip},
    {whenSet(num("arg.count", 0, UINT32_MAX, "0", "virtual drive count (ld-count)")), &EventModel::argCount},
    {whenSet(num("arg.previous", 0, UINT32_MAX, "0", "owner or state before (ld-owner, ld-state, pd-state)")),
     &EventModel::argPrevious},
    {whenSet(num("arg.new", 0, UINT32_MAX, "0", "owner or state after")), &EventModel::argNew},
    {whenSet(num("arg.error", 0, UINT32_MAX, "0", "error (pd-err)")), &EventModel::argError},
    {whenSet(numList("arg.pci", 0xFFFF, "-", "vendor, device, subsystem vendor and subsystem ids (pci)")),
     &EventModel::argPci},
    {whenSet(num("arg.rate", 0, UINT32_MAX, "0", "rate")), &EventModel::argRate},
    {whenSet(text("arg.text", 96, "", "text (str; ecc, diag-pass and diag-pass-fail keep 64 bytes)")),
     &EventModel::argText},
    {whenSet(num("arg.clock", 0, UINT32_MAX, "0", "controller time, s (time)")), &EventModel::argClock},
    {whenSet(num("arg.elapsed", 0, UINT32_MAX, "0", "seconds since power-on (time)")),
     &EventModel::argElapsed},
    {whenSet(hexnum("arg.ecar", UINT32_MAX, "0x0", "first error register (ecc)")), &EventModel::argEcar},
    {whenSet(hexnum("arg.elog", UINT32_MAX, "0x0", "second error register (ecc)")), &EventModel::argElog},
    {whenSet(
         numList("arg.old-props", 0xFF, "-",
                 "properties before (ld-prop): default cache, access, disk cache, current cache, no-BGI")),
     &EventModel::argOldProps},
    {whenSet(numList("arg.new-props", 0xFF, "-", "properties after, in the same order")),
     &EventModel::argNewProps},
    {whenSet(text("arg.old-name", 16, "", "name before (ld-prop)")), &EventModel::argOldName},
    {whenSet(text("arg.new-name", 16, "", "name after")), &EventModel::argNewName},
    {whenSet(hexnum("arg.spare-type", 0xFF, "0x0",
                    "spare type bits: 1 dedicated, 2 revertible, 4 enclosure affinity")),
     &EventModel::argSpareType},
    {whenSet(idList("arg.arrays", 0xFFFF, "arrays a spare is dedicated to (pd-spare), at most 42")),
     &EventModel::argArrays},
    {whenSet(num("arg.index", 0, UINT32_MAX, "0", "index (pd-index)")), &EventModel::argIndex},
    {whenSet(num("arg.pass-count", 0, UINT32_MAX, "0", "diagnostic pass count")), &EventModel::argPassCount},
    {whenSet(num("arg.failure-offset", 0, UINT32_MAX, "0", "offset of the failure (diag-pass-fail)")),
     &EventModel::argFailureOffset},
    {whenSet(num("arg.good-data", 0, 255, "0", "good data byte (diag-pass-fail)")), &EventModel::argGoodData},
    {whenSet(num("arg.bad-data", 0, 255, "0", "bad data byte (diag-pass-fail)")), &EventModel::argBadData},
    {whenSet(num("arg.port", 0, UINT32_MAX, "0", "port (port-phy)")), &EventModel::argPort},
    {whenSet(num("arg.phy", 0, UINT32_MAX, "0", "PHY (port-phy)")), &EventModel::argPhy},
    {whenSet(num("arg.array", 0, UINT32_MAX, "0", "array (pd-missing)")), &EventModel::argArray},
    {whenSet(num("arg.row", 0, UINT32_MAX, "0", "row (pd-missing)")), &EventModel::argRow},
    {whenSet(hexnum("arg.sas-address", UINT64_MAX, "0x0", "first SAS address (pd-address)")),
     &EventModel::argSasAddress},
    {whenSet(hexnum("arg.sas-address2", UINT64_MAX, "0x0", "second SAS address")),
     &EventModel::argSasAddress2},
    {whenSet(num("arg.value", 0, UINT32_MAX, "0", "value (path)")), &EventModel::argValue},
    {whenSet(numList("arg.cdb", 0xFF, "-", "command bytes (cdb-sense), at most 16")), &EventModel::argCdb},
    {whenSet(numList("arg.bytes", 0xFF, "-", "the argument area's bytes under the typed values, at most 96")),
     &EventModel::argBytes},
};

// Deferred values are entities of a kind of their own, so they travel through the state file and
// can be listed or removed like the others. The value is kept as the text that was given and is
// read again at the reboot. Ids start at 1, as addPending hands them out.
const Field<PendingChange> kPendingFields[] = {
    {num("id", 1, UINT32_MAX, "1", "number of the change"), &PendingChange::id},
    {text("kind", 32, "controller", "entity kind"), &PendingChange::kind},
    {text("ref", 32, "0", "the entity"), &PendingChange::ref},
    {text("field", 64, "", "field name"), &PendingChange::field},
    {text("value", 4096, "", "value it takes at reboot"), &PendingChange::value},
};

// No row serves as key, as the host has one such entity at most; it is addressed as number 0. Its
// sizes are counted in 512-byte blocks whatever the devices behind it use.
const Field<HostCacheModel> kHostCacheFields[] = {
    {choice("driver", kHostCacheDriverNames, "loaded", "the host SSD cache driver"), &HostCacheModel::driver},
    {text("name", 255, "cachegroup0", "name of the cache group"), &HostCacheModel::name},
    {num("version.major", 0, 31, "1", "driver version, major number"), &HostCacheModel::versionMajor},
    {num("version.minor", 0, 7, "0", "driver version, minor number"), &HostCacheModel::versionMinor},
    {num("limit.cache-devices", 1, 256, "8", "most configured cache devices"),
     &HostCacheModel::maxCacheDevices},
    {num("limit.vds", 1, 256, "64", "most configured virtual drives"), &HostCacheModel::maxVirtualDrives},
    {num("limit.blocks", 0, UINT64_MAX, "0", "most cache capacity, 512-byte blocks (0: no limit)"),
     &HostCacheModel::maxCacheBlocks},
    {num("queue-depth", 0, UINT32_MAX, "32", "queue depth"), &HostCacheModel::queueDepth},
    {num("used-blocks", 0, UINT64_MAX, "0", "cache in use, 512-byte blocks"), &HostCacheModel::usedBlocks},
    {num("line-blocks", 0, UINT64_MAX, "128", "cache line size, blocks"), &HostCacheModel::lineBlocks},
    {num("window-blocks", 0, UINT64_MAX, "2048", "cache window size, blocks"), &HostCacheModel::windowBlocks},
    {num("reads", 0, UINT64_MAX, "0", "reads"), &HostCacheModel::reads},
    {num("writes", 0, UINT64_MAX, "0", "writes"), &HostCacheModel::writes},
    {num("hits", 0, UINT64_MAX, "0", "cache hits"), &HostCacheModel::hits},
    {num("misses", 0, UINT64_MAX, "0", "cache misses"), &HostCacheModel::misses},
};

using HD = HostDeviceModel;
// The id is the key within the whole host, not within a controller. The busy and valid rows are
// plain state that a test can set to make changes to the device be refused.
const Field<HD> kHostDeviceFields[] = {
    {num("id", 0, 0xFFFF, "0", "number of the device"), &HD::id},
    {choice("role", kHostDeviceRoleNames, "cache", "a cache device or a virtual drive to cache"), &HD::role},
    {text("node", 255, "", "device node"), &HD::node},
    {text("path", 255, "", "mapped path"), &HD::path},
    {text("label", 63, "", "the text shown in brackets after the device node"), &HD::label},
    {text("vendor", 63, "", "vendor"), &HD::vendor},
    {text("model", 63, "", "model"), &HD::model},
    {text("scsi-id", 96, "", "SCSI id: the name that selects the device"), &HD::scsiId},
    {choice("state", kHostDeviceStateNames, "online", "online state"), &HD::state},
    {flag("configured", "off", "configured in the cache group"), &HD::configured},
    {hexnum("content", UINT32_MAX, "0x0",
            "content flags of a cache device: 0x2, 0x4, 0x8, 0x10 data, 0x20 foreign cache device"),
     &HD::content},
    {num("blocks", 0, UINT64_MAX, "0", "capacity, 512-byte blocks"), &HD::blocks},
    {flag("busy", "off", "busy: changes are refused"), &HD::busy},
    {flag("valid", "on", "the driver takes the device"), &HD::valid},
};

using LC = LibControllerModel;
// These describe controllers as seen through a separate library and have their own id, unrelated
// to the position of a ControllerModel. An id changed or added here is carried over into the
// library's list by the three libController functions further down.
const Field<LC> kLibControllerFields[] = {
    {num("id", 0, UINT32_MAX, "0", "the library's id of the controller"), &LC::id},
    {hexnum("pci.vendor", 0xFFFF, "0x1000", "vendor id"), &LC::vendorId},
    {hexnum("pci.device", 0xFFFF, "0x72", "device id (0x7e: a flash card)"), &LC::deviceId},
    {hexnum("pci.subvendor", 0xFFFF, "0x1000", "sub-vendor id"), &LC::subVendorId},
    {text("product", 79, "VX Flash 800", "product name"), &LC::product},
    {text("serial", 31, "FC00000000", "serial number"), &LC::serial},
    {hexnum("sas-address", UINT64_MAX, "0x500605b000000100", "SAS address"), &LC::sasAddress},
    {hexnum("host-interface", 0xFF, "0x2", "host interface bits: 1 PCI-X, 2 PCI Express, 4 iSCSI, 8 SAS 3G"),
     &LC::hostInterface},
    {num("ports", 0, 255, "8", "device port count"), &LC::ports},
    {hexnum("backend.sas-address", UINT64_MAX, "0x500605b000000110",
            "backend SAS address of port 0; port k has this plus k"),
     &LC::backendSasAddress},
    {text("package", 95, "10.0.1-0001", "firmware package version"), &LC::packageVersion},
    {text("app.version", 31, "1.0.0.10", "firmware version (no APP component when empty)"), &LC::appVersion},
    {text("app.build", 31, "Jan 01 2026 00:00:00", "firmware build time"), &LC::appBuild},
    {text("bios.version", 31, "2.01.00", "BIOS version (no BIOS component when empty)"), &LC::biosVersion},
    {text("nvdata.version", 31, "3.05", "NVDATA version (no NVDATA component when empty)"),
     &LC::nvdataVersion},
    {flag("battery", "off", "battery present"), &LC::battery},
    {flag("alarm", "off", "alarm present"), &LC::alarm},
    {flag("nvram", "on", "NVRAM present"), &LC::nvram},
    {flag("cluster.enabled", "off", "cluster enabled"), &LC::clusterEnabled},
    {flag("cluster.active", "off", "cluster active"), &LC::clusterActive},
    {num("coercion", 0, 255, "0", "coercion mode: 0 1 GB, 1 128 MB, 2 adaptive, 3 none"), &LC::coercion},
    {flag("ncq-disabled", "off", "native command queuing disabled"), &LC::ncqDisabled},
    {flag("ssd-guard", "off", "SSD guard enabled"), &LC::ssdGuard},
    {num("metadata-mb", 0, 0xFFFF, "512", "metadata size, MB"), &LC::metadataMb},
    {flag("shield", "off", "shield state supported"), &LC::shieldSupported},
    {flag("ssd-disk-cache-disabled", "off", "SSD disk cache disabled"), &LC::ssdDiskCacheDisabled},
    {flag("security-capable", "off", "drive security capable"), &LC::securityCapable},
    {num("card.aux-power", 0, 0xFFFF, "1", "auxiliary power: 0 not present, 255 not supported, else present"),
     &LC::auxPower},
    {num("card.life-curve", 0, 0xFFFF, "0", "life curve status"), &LC::lifeCurve},
    {num("card.life-left", 0, UINT32_MAX, "100", "SSD life left, percent"), &LC::lifeLeft},
    {num("card.status", 0, UINT32_MAX, "0", "controller status: 0 good, 1 warning, 2 error, 255 unknown"),
     &LC::cardStatus},
};

// Where a kind's entities live, and what else follows them.
enum class Scope { Host, Controller };

// The fixed description from which one KindOf works. The function pointers from afterAdd on may be
// null, which means no step or no check; list has to be set. Captureless lambdas and plain
// functions fit, so a description holds no state of its own.
template <typename T>
struct KindSpec {
    const char* name;
    Scope scope;
    // Points at one of the static tables above and is not owned. The names and default texts are
    // later viewed in place, so the table has to live as long as the kind.
    const Field<T>* fields;
    size_t fieldCount;
    int key;  // index of the key field; -1: numbered by position
    // Returns the vector that holds the entities. Kinds of the whole host ignore the second
    // argument. For the others it indexes the controllers directly, so it must be below their
    // count before this is called.
    std::vector<T>* (*list)(HostState& state, size_t controller);
    // Runs when the entity is already in its list. It gets the position but no controller number,
    // so as declared it suits kinds that belong to the host.
    void (*afterAdd)(HostState& state, size_t index);
    // Runs while the entity is still in its list, so its fields can still be read through the
    // index. It cannot refuse the removal; that is the part of usedBy.
    void (*beforeRemove)(HostState& state, size_t index);
    // Runs with the new value in place and the old one handed over, which lets it find things that
    // still carry the old name or path.
    void (*afterSet)(HostState& state, size_t index, const T& before);
    // What on controller `c` refers to `e` (so that it cannot go), or null.
    const char* (*usedBy)(const HostState& state, size_t c, const T& e);
    // Whether what `e` names on controller `c` exists and has room for it;
    // `self` is the index `e` replaces, or kNewEntity.
    bool (*check)(const HostState& state, size_t c, size_t self, const T& e, std::string& why);
};

// Stands for no position at all. The checks compare it with real positions, which never reach this
// value, so a new entity is compared with all those present and not taken for one of them.
constexpr size_t kNewEntity = SIZE_MAX;

// Does once, for a given table, what KindOf::tables does for a whole kind. controllerAdded needs
// it for the new controller's battery, at a point in the file where the battery kind is not
// declared yet.
template <typename T>
T withDefaults(const Field<T>* fields, size_t count) {
    T e = EntityFactory::blank<T>();
    std::string why;
    // The text of a failure is dropped: a default that does not read leaves its field blank, and
    // the remaining fields are still filled.
    for (size_t i = 0; i < count; ++i) setField(fields[i], e, fields[i].spec.defaultValue, why);
    return e;
}

// Cuts at the first equals sign, so a value may contain more of them: path=a=b gives the name path
// and the value a=b. An empty value is accepted here and left to the field to judge, while an
// empty name, as in =5, is refused with the message.
bool splitAssignment(const std::string& word, std::string& name, std::string& value, std::string& why) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0) {
        why = "expected FIELD=VALUE, not " + quote(word);
        return false;
    }
    name = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

// Accepts plain digits only, without sign or blanks. Six digits at most keep the number at 999999
// or below, so the multiplication cannot overflow. Leading zeros are allowed: 007 reads as 7. The
// limit is exclusive, which lets callers pass the size of a list.
bool readIndex(std::string_view text, size_t limit, size_t& out) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // The output is written before the limit is tested, so after a false answer it may hold a
    // number that is out of range. Callers use it only after true.
    out = 0;
    for (const char c : text) out = out * 10 + static_cast<size_t>(c - '0');
    return out < limit;
}

// The most fields a kind declares: what a record has named is kept in bits.
constexpr size_t kMaxFields = 512;

// What a byte is to a value in a record as the state file writes it: the
// blanks end it, '%' escapes a byte.
enum ValueByte : uint8_t { kValuePlain, kValueEnd, kValueEscape };

// Built while compiling, so that classing a byte costs one array access. The index is cast to an
// unsigned byte because char may be signed, and a byte above 127 would otherwise become a negative
// index. Bytes not named here are 0, which is kValuePlain.
constexpr std::array<uint8_t, 256> kValueByte = [] {
    std::array<uint8_t, 256> table{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[static_cast<uint8_t>(c)] = kValueEnd;
    table['%'] = kValueEscape;
    return table;
}();

// Fields a kind no longer has that older state files still write: a file
// that names them reads, and their values are dropped. (The snapshots and
// views of a virtual drive are entities of their own now.)
bool retiredField(std::string_view kind, std::string_view field) {
    // A name belongs in this list once its row has gone from the table while files with it may
    // still exist. The lookup of declared fields comes first in readFields, so a name that is
    // declared again is no longer dropped.
    static constexpr std::string_view kVd = "vd";
    static constexpr std::string_view kRetiredVdFields[] = {"snapshot.times", "snapshot.name", "view.times",
                                                            "view.name"};
    // The retired names are those of virtual drives alone. The same word in a record of another
    // kind stays an unknown field and is refused.
    if (kind != kVd) return false;
    for (std::string_view f : kRetiredVdFields)
        if (f == field) return true;
    return false;
}

// Carries out the EntityKind operations for one model type, driven by its KindSpec. Three pairs of
// branches run through the class: kinds with a key field against kinds numbered by position, kinds
// of the host against kinds kept per controller, and null against set hooks. Lists are reached
// through listOf and forEachList, and names through locate and refOf, so a change to how entities
// are addressed belongs there.
template <typename T>
class KindOf final : public EntityKind {
public:
    // Nothing is worked out here: a run pays for the kinds it reads, when it
    // reads them.
    explicit KindOf(KindSpec<T> spec) : k_(spec) {}

    // The same word starts the kind's records in the state file, names it in messages and is
    // stored in PendingChange::kind, so renaming a kind affects files and pending changes alike.
    const char* name() const override { return k_.name; }

    // Returns the prototype itself and not a copy; callers copy it before they change anything, as
    // add and locate do. The first call works out the tables.
    const T& fresh() const { return tables().prototype; }

    // Appends one line per entity to the text, controllers in order and entities in list order
    // within each. For numbered kinds this makes the numbers count up from 0, as read demands.
    void write(const HostState& state, std::string& out) const override {
        forEachList(state, [&](size_t c, const std::vector<T>& list) {
            for (size_t i = 0; i < list.size(); ++i) writeRecord(c, i, list[i], out);
        });
    }

    // The tolerant reader: it takes a record already split into words, accepts the fields in any
    // order and says what is wrong. The leading words depend on the kind: a number that continues
    // the list, a controller that exists, or nothing. readWritten handles the same records without
    // explanations.
    bool read(const StateRecord& r, HostState& state, std::string& why) const override {
        size_t c = 0;
        if (k_.key < 0) {
            size_t index = 0;
            // The number has to be that of the next free place. With two entities read, only 2 is
            // accepted; 1 would repeat a number and 3 would leave a gap, and in both cases the
            // written number would no longer match the position by which the entity is addressed.
            if (r.args.size() != 1 || !readIndex(r.args[0], SIZE_MAX, index) ||
                index != listOf(state, 0).size()) {
                why = std::string(k_.name) + "s must be numbered 0, 1, 2 ... in order";
                return false;
            }
        } else if (k_.scope == Scope::Controller) {
            // Refers to the controllers read so far, so a controller's record has to come before
            // the records of what it holds.
            if (r.args.size() != 1 || !readIndex(r.args[0], state.controllers.size(), c)) {
                why = "no such controller";
                return false;
            }
        } else if (!r.args.empty()) {
            why = std::string(k_.name) + " takes only FIELD=VALUE words";
            return false;
        }
        const Tables& t = tables();
        std::vector<T>& list = *k_.list(state, c);
        // The entity starts as a copy of the prototype, which is how fields that the record leaves
        // out get their defaults. It is filled where it will stay, and taken off again when a
        // field fails, so a refused record leaves the list as it was.
        list.push_back(t.prototype);
        if (!readFields(t, r, list.back(), why)) {
            list.pop_back();
            return false;
        }
        return true;
    }

    // The strict reader for lines in the form that writeRecord produces: one blank between words
    // and the fields in declared order. Anything else gives false without a reason and leaves the
    // state unchanged, so the line can still be given to read. In battery 0 id=0 type=3 the name
    // ends at position 7, the controller number is at 8, and the fields start at the blank at 9.
    bool readWritten(std::string_view line, HostState& state) const override {
        const Tables& t = tables();
        const std::string_view name = t.name;
        if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 || line[name.size()] != ' ')
            return false;
        // Stands on the blank after the name. The fields are read from a blank on, so a kind
        // without a leading number can go on from here, and one with a number ends up on the blank
        // behind it.
        size_t at = name.size();
        size_t c = 0;
        if (k_.key < 0 || k_.scope == Scope::Controller) {
            size_t index = 0;
            if (!writtenIndex(line, ++at, index)) return false;
            // The number means two different things: for a numbered kind it must equal the present
            // length of its list, for a kind kept per controller it must name a controller that is
            // already there.
            if (k_.key < 0 ? index != listOf(state, 0).size() : index >= state.controllers.size())
                return false;
            if (k_.key >= 0) c = index;
        }
        // Read in place at the end of its list, taken off again on a refusal.
        std::vector<T>& list = *k_.list(state, c);
        list.push_back(t.prototype);
        T& e = list.back();
        if (!readFields(line, at, t, e)) {
            list.pop_back();
            return false;
        }
        return true;
    }

    // The fields of a written record from `at` on, into `e` (`t`: the
    // kind's Tables, declared further on).
    template <typename KindTables>
    bool readFields(std::string_view line, size_t at, const KindTables& t, T& e) const {
        // Serves as storage for unescaped values, one at a time, so that its memory can be used
        // again for the next one. A value that was unescaped is a view into it and is used up
        // before the next word overwrites it.
        std::string unescaped, ignored;
        // Position next is the first field that a following word may name. It only grows, which
        // makes a whole record one pass over the table in place of a search per word.
        for (size_t next = 0; at < line.size();) {
            // Only a single blank separates words. A tab, a line end or a second blank also ends a
            // value or a word, but fails here or at the name that follows, and the line is
            // refused.
            if (line[at++] != ' ') return false;
            // The state file writes the fields in declared order, leaving
            // some out: the word's field is the next one or one after it.
            size_t i = next;
            while (i < t.names.size() && !namesField(line, at, t.names[i])) ++i;
            // No field from next on has this name. That covers unknown and retired names as well
            // as a repeated or misplaced one, since fields that were passed are not looked at
            // again.
            if (i == t.names.size()) return false;
            // Skips the name and the equals sign that namesField has seen. For id=0 with the name
            // at 10, the value starts at 13.
            at += t.names[i].size() + 1;
            const size_t from = at;
            bool escaped = false;
            // Looks for the end of the value and notes on the way whether it contains an escape.
            // The loop stops at the end of the line or at a blank; a percent sign only sets the
            // flag and is stepped over, and the bytes after it are scanned like others.
            for (;;) {
                while (at < line.size() && kValueByte[static_cast<uint8_t>(line[at])] == kValuePlain) ++at;
                if (at == line.size() || kValueByte[static_cast<uint8_t>(line[at])] == kValueEnd) break;
                escaped = true;
                ++at;
            }
            std::string_view value = line.substr(from, at - from);
            // Most values can be used straight from the line. Only one with a percent sign is
            // rewritten, and a malformed escape refuses the line.
            if (escaped) {
                if (!fieldtext::unescape(value, unescaped)) return false;
                value = unescaped;
            }
            // A value written as its default is what the prototype holds.
            if (!(t.defaultKept[i] && value == t.defaults[i]) && !setField(k_.fields[i], e, value, ignored))
                return false;
            // Setting the next start behind the field just read is what turns a second word for
            // the same field into a refusal.
            next = i + 1;
        }
        return true;
    }

    // Makes room before many records are read, so that the lists do not grow step by step. It
    // changes no contents and may be skipped. Numbered kinds and kinds of the host have a single
    // list and use the total; the rest use one count per controller.
    void reserve(HostState& state, const std::vector<size_t>& perController, size_t total) const override {
        if (k_.key < 0 || k_.scope != Scope::Controller) {
            k_.list(state, 0)->reserve(total);
            return;
        }
        // Stops at the shorter of the two, since the counts may name more controllers than the
        // state holds, or fewer.
        for (size_t c = 0; c < perController.size() && c < state.controllers.size(); ++c)
            k_.list(state, c)->reserve(perController[c]);
    }

    // The readers do not compare keys, so this has to follow once the records are in. Keys need to
    // be unique within one list only: two controllers may each have a drive 5. Kinds numbered by
    // position cannot clash and pass at once.
    bool checkKeys(const HostState& state, std::string& why) const override {
        if (k_.key < 0) return true;
        bool ok = true;
        forEachList(state, [&](size_t c, const std::vector<T>& list) {
            // The walk over the lists cannot be broken off, so after the first clash the later
            // lists are passed over here, which also keeps the first message. A list with
            // ascending numbers is settled without building the set of key texts.
            if (!ok || keysAscend(list)) return;
            std::set<std::string> seen;
            for (const T& e : list) {
                // The keys are compared as the text getField gives, the same form that locate and
                // keyFree compare, so what counts as equal here is equal there.
                const std::string key = getField(keyField(), e);
                if (ok && !seen.insert(key).second) {
                    why = std::string("two ") + k_.name + "s with " + keyField().spec.name + "=" + key +
                          (k_.scope == Scope::Controller ? " on controller " + std::to_string(c) : "");
                    ok = false;
                }
            }
        });
        return ok;
    }

    // Sums over the controllers for kinds they hold, so it is the number of records that write
    // produces for the kind.
    size_t count(const HostState& state) const override {
        size_t n = 0;
        forEachList(state, [&](size_t, const std::vector<T>& list) { n += list.size(); });
        return n;
    }

    // The result keeps pointers into both states and a reference to this kind. Neither state may
    // be changed or destroyed while the comparison is in use.
    std::unique_ptr<RecordComparison> compare(const HostState& before, const HostState& now) const override {
        return std::make_unique<Comparison>(*this, before, now);
    }

    // Hands out copies of the declarations without the member pointers, so a caller can list the
    // fields of a kind without knowing its model type.
    std::vector<FieldSpec> fields() const override {
        std::vector<FieldSpec> out;
        for (size_t i = 0; i < k_.fieldCount; ++i) out.push_back(k_.fields[i].spec);
        return out;
    }

    // Shows the fields with their defaults included, unlike the written record, which leaves some
    // out. The heading carries the reference that set and remove accept for the entity.
    void show(const HostState& state, std::ostream& out) const override {
        forEachList(state, [&](size_t c, const std::vector<T>& list) {
            for (size_t i = 0; i < list.size(); ++i) {
                out << k_.name << ' ' << refOf(c, i, list[i]) << '\n';
                for (size_t f = 0; f < k_.fieldCount; ++f)
                    out << "  " << k_.fields[f].spec.name << ": " << getField(k_.fields[f], list[i]) << '\n';
            }
        });
    }

    void describe(std::ostream& out) const override {
        out << k_.name << (k_.key < 0 ? " (named by its index)" : "") << '\n';
        for (size_t i = 0; i < k_.fieldCount; ++i) {
            const FieldSpec& f = k_.fields[i].spec;
            // The key mark compares positions, so a kind with key -1 gets none; its heading says
            // that it is named by its index. The range is worded by the same module that reads the
            // values.
            out << "  " << f.name << (static_cast<int>(i) == k_.key ? " (key)" : "") << ": " << f.meaning
                << "; " << fieldtext::describeRange(f) << "; default " << quote(f.defaultValue)
                << (f.atReboot ? "; takes effect at reboot" : "") << '\n';
        }
    }

    // Either all assignments take effect or none. The work is done on a copy of the entity and a
    // copy of the pending list, and the state is written only after the last check. With now set,
    // fields marked atReboot are stored directly, which is how the reboot applies them. For
    // example, version.bios=8 and prop.cc-rate=20 in one call change the rate at once and leave
    // the version pending.
    bool set(HostState& state, const std::string& ref, const std::vector<std::string>& assignments, bool now,
             std::string& why) const override {
        size_t c = 0, index = 0;
        if (!locate(state, ref, c, index, why)) return false;
        if (assignments.empty()) {
            why = "set needs at least one FIELD=VALUE";
            return false;
        }
        std::vector<T>& list = *k_.list(state, c);
        // Copies the whole entity, and for a controller that includes what it holds. Returning
        // early at any point below therefore needs no undoing.
        T changed = list[index];
        std::vector<PendingChange> pending = state.pending;
        bool deferred = false;
        // Taken in its full form before anything changes, so that 5 and 0/5 lead to the same
        // pending entry and not to two for one field.
        const std::string canonical = refOf(c, index, list[index]);
        for (const std::string& word : assignments) {
            std::string name, value;
            if (!splitAssignment(word, name, value, why)) return false;
            const Field<T>* f = field(name);
            if (f == nullptr) return unknownField(name, why);
            // The value is tried on a second copy. For a field that waits for the reboot this
            // checks the value now, while the caller can still be told, and the copy is then
            // dropped so that changed keeps its present value.
            T probe = changed;
            if (!setField(*f, probe, value, why)) return false;
            // The value is queued as text and is not applied to the copy, so the checks further
            // down judge the entity without it. It is judged again when the reboot sets it.
            if (f->spec.atReboot && !now) {
                addPending(pending, canonical, name, value);
                deferred = true;
                continue;
            }
            changed = std::move(probe);
        }
        // The order goes from the entity's own list outwards: first that no neighbour has the key,
        // then that nobody relies on the old key, then whether what it names exists and has room.
        // The message comes from the first that fails.
        if (k_.key >= 0 && !keyFree(list, index, changed, why)) return false;
        if (!keyMayChange(state, c, list[index], changed, ref, why)) return false;
        if (k_.check != nullptr && !k_.check(state, c, index, changed, why)) return false;
        // From here on nothing can be refused. The old value is kept just long enough for the
        // hook, which may need it to find what followed the entity before.
        const T before = std::exchange(list[index], std::move(changed));
        // Stored only when something was queued; otherwise the copy equals the list that is there.
        if (deferred) state.pending = std::move(pending);
        if (k_.afterSet != nullptr) k_.afterSet(state, index, before);
        return true;
    }

    // Builds the entity apart from the list, starting from the defaults, then the key from the
    // reference, then the assignments in their order. Fields marked atReboot are set directly,
    // since a new entity has no earlier value to keep until then. The entity enters the list only
    // after the checks.
    bool add(HostState& state, const std::string& ref, const std::vector<std::string>& assignments,
             std::string& added, std::string& why) const override {
        size_t c = 0;
        std::string key;
        if (!splitNewRef(state, ref, c, key, why)) return false;
        T e = fresh();
        // Remembers whether the key was chosen by the caller. Its value cannot tell, since a key
        // given as 0 looks the same as the default 0.
        bool keyGiven = !key.empty();
        if (keyGiven && !setField(keyField(), e, key, why)) return false;
        for (const std::string& word : assignments) {
            std::string name, value;
            if (!splitAssignment(word, name, value, why)) return false;
            const Field<T>* f = field(name);
            if (f == nullptr) return unknownField(name, why);
            if (!setField(*f, e, value, why)) return false;
            // Naming the key field among the assignments counts as choosing it. Such an assignment
            // comes after the reference and so wins over a key given there.
            keyGiven = keyGiven || (k_.key >= 0 && f == &keyField());
        }
        std::vector<T>& list = *k_.list(state, c);
        // Only a key nobody chose is picked. The choice looks at this list alone; the check below
        // may still refuse it, as spareFits does when no drive has the picked id.
        if (k_.key >= 0 && !keyGiven && !pickFreeKey(list, e, why)) return false;
        // The position passed is one past the last entity, which matches none of them, so the new
        // key is compared with the whole list.
        if (k_.key >= 0 && !keyFree(list, list.size(), e, why)) return false;
        if (k_.check != nullptr && !k_.check(state, c, kNewEntity, e, why)) return false;
        list.push_back(std::move(e));
        // The hook may still complete the entity, as controllerAdded does with path and battery,
        // so it has to run on the stored one and not on the local copy, which has been moved from.
        if (k_.afterAdd != nullptr) k_.afterAdd(state, list.size() - 1);
        added = std::string(k_.name) + ' ' + refOf(c, list.size() - 1, list.back());
        return true;
    }

    // Refuses while another entity on the controller names this one. After the removal, the later
    // entities of a numbered kind each move down by one: without controller 0, the former
    // controller 1 is addressed as 0.
    bool remove(HostState& state, const std::string& ref, std::string& why) const override {
        size_t c = 0, index = 0;
        if (!locate(state, ref, c, index, why)) return false;
        // The hook answers with a phrase such as an array, which fits into the message below, or
        // with null when the entity is free to go.
        const char* user = k_.usedBy != nullptr ? k_.usedBy(state, c, (*k_.list(state, c))[index]) : nullptr;
        if (user != nullptr) {
            why = std::string(k_.name) + " " + quote(ref) + " is used by " + user +
                  "; change or remove that first";
            return false;
        }
        // Comes before the erase because the hook finds the entity through its index; afterwards
        // that index would name the next entity or lie past the end.
        if (k_.beforeRemove != nullptr) k_.beforeRemove(state, index);
        std::vector<T>& list = *k_.list(state, c);
        list.erase(list.begin() + static_cast<long>(index));
        return true;
    }

private:
    // An entity where the state file puts its record: controller and index.
    struct Placed {
        // Stays 0 for kinds of the host, where forEachList passes that number for their single
        // list.
        size_t c;
        size_t i;
        // Points into the state's own vector and is valid only while that vector is neither
        // resized nor destroyed.
        const T* e;
    };

    // Lays out the records of two states in the order in which write puts them, so that a caller
    // can compare them by position and write out single new ones without producing the text of
    // both states.
    class Comparison final : public RecordComparison {
    public:
        Comparison(const KindOf& kind, const HostState& before, const HostState& now) : kind_(kind) {
            kind.place(before, before_);
            kind.place(now, now_);
        }
        size_t before() const override { return before_.size(); }
        size_t now() const override { return now_.size(); }
        // The first number counts in the older state and the second in the newer one. They may
        // differ, which allows records to be matched after others were inserted or removed.
        bool same(size_t i, size_t j) const override { return kind_.sameRecord(before_[i], now_[j]); }
        void write(size_t j, std::string& out) const override {
            kind_.writeRecord(now_[j].c, now_[j].i, *now_[j].e, out);
        }

    private:
        const KindOf& kind_;
        std::vector<Placed> before_;
        std::vector<Placed> now_;
    };

    // Has to walk exactly as write does, since the positions handed out stand for lines of the
    // file. A change to the order in one needs the same change in the other.
    void place(const HostState& state, std::vector<Placed>& out) const {
        forEachList(state, [&](size_t c, const std::vector<T>& list) {
            for (size_t i = 0; i < list.size(); ++i) out.push_back({c, i, &list[i]});
        });
    }

    // Writes the kind, its leading number, and the fields as name=value words, ended by a line
    // break. A drive on controller 1 starts with drive 1 id=, a controller at position 0 with
    // controller 0 path=. No kind is declared both numbered and kept per controller, so a record
    // has one leading number at most, which is what the two readers expect.
    void writeRecord(size_t c, size_t i, const T& e, std::string& out) const {
        const T& prototype = tables().prototype;
        out += k_.name;
        if (k_.key < 0) out += ' ' + std::to_string(i);
        if (k_.scope == Scope::Controller) out += ' ' + std::to_string(c);
        for (size_t f = 0; f < k_.fieldCount; ++f) {
            // Compares with the default and not with zero. Fields without the whenSet mark are
            // written even at their default, so later changes to those defaults do not alter
            // existing files.
            if (k_.fields[f].spec.writtenWhenSet && sameField(k_.fields[f], e, prototype)) continue;
            const std::string value = getField(k_.fields[f], e);
            out += ' ';
            out += k_.fields[f].spec.name;
            out += '=';
            // Keeps the value a single word. An unescaped blank or line break in a name or
            // description would end the value early and make the rest look like further fields.
            out += fieldtext::escape(value);
        }
        out += '\n';
    }

    // The record holds the declared fields and, where the kind numbers its
    // entities or keeps them per controller, the index and the controller:
    // equal in all of those, two entities write the same line. An entity
    // that compares whole is compared so (every declared field is one of
    // its members); a controller by its own fields, without what it holds.
    bool sameRecord(const Placed& a, const Placed& b) const {
        // For kinds the controllers hold, the same entity on another controller is a different
        // line, because the line carries the controller's number.
        if (k_.scope == Scope::Controller && a.c != b.c) return false;
        // The position is part of the line only for numbered kinds. A keyed entity that merely
        // moved within its list still counts as the same record.
        if (k_.key < 0 && a.i != b.i) return false;
        if constexpr (std::equality_comparable<T>) return *a.e == *b.e;
        for (size_t f = 0; f < k_.fieldCount; ++f)
            if (!sameField(k_.fields[f], *a.e, *b.e)) return false;
        return true;
    }

    // The member pointers of a field have different types, so they are kept in a variant; visiting
    // it compares the two members in their own type, without turning them into text.
    static bool sameField(const Field<T>& f, const T& a, const T& b) {
        return std::visit([&](auto m) { return a.*m == b.*m; }, f.member);
    }

    // May be called only for kinds with a key: with key -1 it would read before the table. Callers
    // test the key first, or are reached only from places that do.
    const Field<T>& keyField() const { return k_.fields[k_.key]; }

    // Exact comparison of names, used for the assignments of set and add. These are few, so a
    // plain search serves; the record readers keep track of their position and use fieldAt or
    // namesField.
    const Field<T>* field(const std::string& name) const {
        for (size_t i = 0; i < k_.fieldCount; ++i)
            if (name == k_.fields[i].spec.name) return &k_.fields[i];
        return nullptr;
    }

    // What a run works out of the declarations once, when it first needs
    // the kind: every field at its default, the text of each default, and
    // the names' lengths.
    struct Tables {
        // What new entities and records start from and what writeRecord compares with. It is
        // filled once and must not be changed afterwards, since an entity read earlier relied on
        // the same defaults.
        T prototype;
        // Views of the literal names in the declaration table. Having their lengths at hand saves
        // measuring the names again for each word of a record.
        std::vector<std::string_view> names;
        std::string_view name;
        // Each field's default text, and whether the prototype holds what it
        // reads as (a default that does not read leaves the field blank).
        std::vector<std::string_view> defaults;
        // One entry per field, in table order like names and defaults; the three are indexed with
        // the same number as the declarations.
        std::vector<uint8_t> defaultKept;
    };

    const Tables& tables() const {
        // The tables are built by the first caller that needs them, and call_once makes others
        // that arrive meanwhile wait until they are complete. After that the reference stays valid
        // for as long as the kind lives.
        std::call_once(once_, [this] {
            tables_ = std::make_unique<Tables>(Tables{EntityFactory::blank<T>(), {}, k_.name, {}, {}});
            std::string why;
            for (size_t i = 0; i < k_.fieldCount; ++i) {
                const FieldSpec& f = k_.fields[i].spec;
                tables_->names.emplace_back(f.name);
                tables_->defaults.emplace_back(f.defaultValue);
                // Stores whether the default could be read. Where it could not, the prototype
                // stays blank in that field, and readWritten must not take the default text for
                // something the prototype already holds.
                tables_->defaultKept.push_back(
                    setField(k_.fields[i], tables_->prototype, f.defaultValue, why));
            }
        });
        return *tables_;
    }

    // Whether the keys of `list` are numbers that only grow, as the state
    // file and the firmware keep most lists: then no two are alike, seen
    // without a set of their texts.
    bool keysAscend(const std::vector<T>& list) const {
        // The type of the key is known only inside the variant. Visiting it gives the member
        // pointer, so the numbers can be compared directly.
        return std::visit(
            [&](auto m) {
                using V = std::remove_cv_t<std::remove_reference_t<decltype(list.front().*m)>>;
                if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                    // Growth has to be strict, so 5, 7, 7 gives false and leaves checkKeys to find
                    // the clash by text. A list like 3, 1 also gives false though its keys differ:
                    // false means undecided here, not that there is a duplicate. Lists with no
                    // entity or one pass.
                    for (size_t i = 1; i < list.size(); ++i)
                        if (!(list[i - 1].*m < list[i].*m)) return false;
                    return true;
                } else {
                    // Keys that are not integers have no quick answer and go to the set of texts.
                    return false;
                }
            },
            keyField().member);
    }

    // Larger than a position in a table of at most kMaxFields rows can be, so it cannot be
    // mistaken for one.
    static constexpr size_t kNoField = SIZE_MAX;

    // The position of field `name`, looked for from `from` on first: the
    // state file names a record's fields in the order they are declared, so
    // the next one is found at once, whatever fields a record leaves out.
    static size_t fieldAt(const Tables& t, std::string_view name, size_t from) {
        const std::vector<std::string_view>& names = t.names;
        for (size_t i = from; i < names.size(); ++i)
            if (names[i] == name) return i;
        // The part before the starting point is searched second. This is what lets a record name
        // its fields in another order, at the price of a longer search, and it also finds a
        // repeated name, which readFields then refuses.
        for (size_t i = 0; i < from && i < names.size(); ++i)
            if (names[i] == name) return i;
        return kNoField;
    }

    // Whether the word at `at` of `line` sets field `name`: `name=...`.
    static bool namesField(std::string_view line, size_t at, std::string_view name) {
        // The length test comes first and keeps the read of the byte after the name inside the
        // line; it relies on at not being past the end. That byte must be the equals sign, so cc
        // does not match the word cc.progress=9, where a dot follows.
        return line.size() - at > name.size() && line[at + name.size()] == '=' &&
               std::memcmp(line.data() + at, name.data(), name.size()) == 0;
    }

    // The record's number at `at`, as readIndex reads a word, up to the
    // blank after it or the end of the line.
    static bool writtenIndex(std::string_view line, size_t& at, size_t& out) {
        // Moves at to the blank or the end behind the number, where the field reader goes on. In
        // 12 id=0 it reads 1, then 12, and stops at the blank.
        const size_t from = at;
        out = 0;
        for (; at < line.size() && line[at] != ' '; ++at) {
            // Refuses the seventh digit, which keeps to the six digits readIndex allows and the
            // number free of overflow.
            if (line[at] < '0' || line[at] > '9' || at - from == 6) return false;
            out = out * 10 + static_cast<size_t>(line[at] - '0');
        }
        // Without a digit nothing has moved, as when two blanks follow the name; that is refused
        // and not read as 0.
        return at > from;
    }

    // Sets the fields a record names, each straight from its word.
    bool readFields(const Tables& t, const StateRecord& r, T& e, std::string& why) const {
        // One bit per field already named, which is why countOf limits a table to kMaxFields rows.
        // Since names may come in any order here, the position alone cannot show a repetition.
        std::bitset<kMaxFields> named;
        std::string unescaped;
        size_t next = 0;
        for (const auto& [name, escaped] : r.values) {
            const size_t i = fieldAt(t, name, next);
            // Dropped without touching next or the bits, so a retired name may even occur twice.
            // The test comes after the normal lookup, and a name that is neither declared nor
            // retired fails on the next line.
            if (i == kNoField && retiredField(k_.name, name)) continue;
            if (i == kNoField) return unknownField(name, why);
            if (named.test(i)) {
                why = "empty or repeated key";
                return false;
            }
            named.set(i);
            // The next word most likely names the field behind this one, so the search starts
            // there. Unlike in the strict reader this is a hint and not a rule.
            next = i + 1;
            const Field<T>& f = k_.fields[i];
            std::string_view value = escaped;
            // Only values with an escape are copied; the others are read where they stand in the
            // record.
            if (escaped.find('%') != std::string_view::npos) {
                if (!fieldtext::unescape(escaped, unescaped)) {
                    why = std::string("bad escape in ") + f.spec.name + "=";
                    return false;
                }
                value = unescaped;
            }
            // Earlier fields have been stored already when a later one fails, so the entity is
            // then half filled. read deals with that by taking it off the list.
            if (!setField(f, e, value, why)) return false;
        }
        return true;
    }

    // Answers false in every case, so that a caller can fill in the message and return in one
    // statement.
    bool unknownField(std::string_view name, std::string& why) const {
        why = std::string(k_.name) + " has no field " + quote(name) + " (see vxsim fields " + k_.name + ")";
        return false;
    }

    // The list function takes a changeable state because add and set need one. It only returns an
    // address, so the const is dropped for that call and put back on the result; callers of listOf
    // cannot change the list.
    const std::vector<T>& listOf(const HostState& state, size_t c) const {
        return *k_.list(const_cast<HostState&>(state), c);
    }

    template <typename Fn>
    void forEachList(const HostState& state, Fn fn) const {
        // A kind of the host gets exactly one call, with 0 for the controller, even when the host
        // has no controllers. A kind kept per controller then gets no call at all.
        if (k_.scope == Scope::Host) {
            fn(0, listOf(state, 0));
            return;
        }
        for (size_t c = 0; c < state.controllers.size(); ++c) fn(c, listOf(state, c));
    }

    // The counterpart of locate: what it returns, locate finds again while the entity keeps its
    // place and key. Drive 5 on controller 1 gives 1/5, a controller gives just its number.
    std::string refOf(size_t c, size_t index, const T& e) const {
        if (k_.key < 0) return std::to_string(index);
        const std::string key = getField(keyField(), e);
        return k_.scope == Scope::Controller ? std::to_string(c) + "/" + key : key;
    }

    // REF is N for kinds numbered by position, ID or C/ID for the others.
    bool locate(HostState& state, const std::string& ref, size_t& c, size_t& index, std::string& why) const {
        // One message serves for a bad number, a missing controller and an unknown key, and it
        // quotes the reference as the user typed it.
        const std::string noSuch = std::string("there is no ") + k_.name + " " + quote(ref);
        if (k_.key < 0) {
            // The comma expression sets the message and then returns false. The number is limited
            // by the length of the list, so a true answer means that the entity exists.
            if (!readIndex(ref, listOf(state, 0).size(), index)) return why = noSuch, false;
            return true;
        }
        std::string key = ref;
        if (k_.scope == Scope::Controller) {
            // Without a slash the controller stays at the 0 that callers pass in, so 5 is short
            // for 0/5. That is why a host without controllers is refused separately: no number was
            // read that could have failed.
            const size_t slash = ref.find('/');
            if (slash != std::string::npos) {
                if (!readIndex(ref.substr(0, slash), state.controllers.size(), c)) return why = noSuch, false;
                key = ref.substr(slash + 1);
            } else if (state.controllers.empty()) {
                return why = noSuch, false;
            }
        }
        // The key is read through its own field into a spare entity and turned back into text.
        // Different spellings that the field reads as the same value then find the same entity,
        // and a key out of range simply does not exist.
        T probe = fresh();
        std::string ignored;
        if (!setField(keyField(), probe, key, ignored)) return why = noSuch, false;
        const std::string canonical = getField(keyField(), probe);
        const std::vector<T>& list = listOf(state, c);
        // Counts in the caller's variable, so it holds the position when the function returns
        // true. After a false answer it is the length of the list and must not be used.
        for (index = 0; index < list.size(); ++index)
            if (getField(keyField(), list[index]) == canonical) return true;
        return why = noSuch, false;
    }

    // The REF of `add`: empty, C/, C/ID or ID.
    bool splitNewRef(HostState& state, const std::string& ref, size_t& c, std::string& key,
                     std::string& why) const {
        // No reference at all means controller 0 and a key to be picked. Both outputs keep the
        // values they came with.
        if (ref.empty()) {
            if (k_.scope == Scope::Controller && state.controllers.empty()) {
                why = "there is no controller to add to";
                return false;
            }
            return true;
        }
        // New entities of numbered kinds go to the end of their list, so a number chosen by the
        // caller could not be kept.
        if (k_.key < 0) {
            why = std::string("a new ") + k_.name + " takes the next number; give no REF";
            return false;
        }
        // With 1/7 the controller becomes 1 and the key 7; with 1/ the key is empty, which add
        // takes as leave to pick one; with 7 alone the controller stays 0.
        key = ref;
        if (k_.scope == Scope::Controller) {
            const size_t slash = ref.find('/');
            if (slash != std::string::npos) {
                if (!readIndex(ref.substr(0, slash), state.controllers.size(), c)) {
                    why = "there is no controller " + quote(ref.substr(0, slash));
                    return false;
                }
                key = ref.substr(slash + 1);
            } else if (state.controllers.empty()) {
                why = "there is no controller to add to";
                return false;
            }
        }
        return true;
    }

    // The entity at self is passed over so that a change which keeps the key does not clash with
    // itself. add passes the length of the list, which leaves nobody out.
    bool keyFree(const std::vector<T>& list, size_t self, const T& e, std::string& why) const {
        const std::string key = getField(keyField(), e);
        for (size_t i = 0; i < list.size(); ++i) {
            if (i != self && getField(keyField(), list[i]) == key) {
                why = std::string("there is already a ") + k_.name + " with " + keyField().spec.name + "=" +
                      key;
                return false;
            }
        }
        return true;
    }

    // Others name an entity by its key: while they do, the key stays.
    bool keyMayChange(const HostState& state, size_t c, const T& before, const T& after,
                      const std::string& ref, std::string& why) const {
        // Answers at once when the kind has no key, when nothing can refer to it, or when the key
        // keeps its value. The search for users is needed only for a real change of key.
        if (k_.key < 0 || k_.usedBy == nullptr || getField(keyField(), before) == getField(keyField(), after))
            return true;
        // Asks about the old value, as that is the key others still carry. Other fields of a used
        // entity may change freely; only the key is held.
        const char* user = k_.usedBy(state, c, before);
        if (user == nullptr) return true;
        why = std::string(k_.name) + " " + quote(ref) + " is used by " + user + "; its " +
              keyField().spec.name + " cannot change";
        return false;
    }

    // Finds the lowest free key from the field's minimum on. With 0, 1 and 3 taken it tries 0 and
    // 1, finds them used, and settles on 2. The entity keeps the last value that was tried, so
    // after a false answer its key is not meaningful and the caller gives up.
    bool pickFreeKey(const std::vector<T>& list, T& e, std::string& why) const {
        std::set<std::string> used;
        for (const T& other : list) used.insert(getField(keyField(), other));
        const FieldSpec& spec = keyField().spec;
        // A list of n entities can occupy at most n of the n + 1 candidates tried, so the loop
        // needs no more to find a free one. It ends without success only when the field's range
        // runs out first, as with views once 64 to 254 are all in use.
        for (uint64_t v = static_cast<uint64_t>(spec.min); v <= spec.max && v <= spec.min + list.size();
             ++v) {
            const std::string candidate = std::to_string(v);
            std::string ignored;
            if (!setField(keyField(), e, candidate, ignored)) break;
            // Compares after the value went through the field, so both sides have the same
            // spelling.
            if (used.count(getField(keyField(), e)) == 0) return true;
        }
        why = std::string("no free ") + spec.name + " for a new " + k_.name;
        return false;
    }

    // Works on the caller's copy of the list, which set stores only when all of its checks have
    // passed.
    void addPending(std::vector<PendingChange>& pending, const std::string& ref, const std::string& fieldName,
                    const std::string& value) const {
        for (PendingChange& p : pending) {
            // A field can wait with one value only. Setting it twice before a reboot replaces the
            // text and keeps the number and place of the first request, so the last value given
            // wins.
            if (p.kind == k_.name && p.ref == ref && p.field == fieldName) {
                p.value = value;
                return;
            }
        }
        uint32_t id = 1;
        // One more than the highest number in use, so 1 and 4 lead to 5. Gaps left by removed
        // changes are not filled, and an empty list starts at 1.
        for (const PendingChange& p : pending) id = std::max(id, p.id + 1);
        pending.push_back({id, k_.name, ref, fieldName, value});
    }

    // A copy of the description. What it points to, the field table and the functions, is shared
    // and has static lifetime.
    KindSpec<T> k_;
    // A once_flag can be neither copied nor moved, so neither can a kind; the kinds are built in
    // place below and passed around by pointer. It is mutable because the tables are filled from
    // const methods.
    mutable std::once_flag once_;
    mutable std::unique_ptr<Tables> tables_;
};

// A new controller gets a device path of its own and the adapter that
// shows it, and comes with a battery as the presets' controllers do; a
// removed one takes its adapter along.
void controllerAdded(HostState& state, size_t index) {
    // Looks at all controllers including the new one. That does no harm, since the loop below runs
    // only while the new one has no path of its own.
    auto taken = [&](const std::string& path) {
        return std::any_of(state.controllers.begin(), state.controllers.end(),
                           [&](const ControllerModel& other) { return other.devicePath == path; });
    };
    ControllerModel& c = state.controllers[index];
    // Starts at the new controller's own number and goes up until a path is free. If controllers
    // with ports 0, 1 and 2 exist and the first is removed, a new one gets index 2, finds port 2
    // taken, and ends up with port 3. A path given in the assignments is kept, as the loop then
    // does not run.
    for (size_t port = index; c.devicePath.empty(); ++port) {
        const std::string path = SimAdapters::controllerPath(static_cast<unsigned>(port));
        if (!taken(path)) c.devicePath = path;
    }
    // Has to follow the choice of the path: the other two hooks find a controller's adapter by
    // comparing its port path with the controller's device path.
    state.adapters.push_back(SimAdapters::forController(c));
    if (c.batteries.empty()) c.batteries.push_back(withDefaults(kBatteryFields, std::size(kBatteryFields)));
}

// The adapter shows the controller's PCI ids and location: it follows them.
void controllerChanged(HostState& state, size_t index, const ControllerModel& before) {
    // The adapter still carries the path from before the change, so that one is looked for. With
    // the new path, a controller whose path was just changed would lose its adapter.
    for (AdapterModel& a : state.adapters) {
        if (a.portPath != before.devicePath) continue;
        AdapterModel now = SimAdapters::forController(state.controllers[index]);
        // The inquiry data is not derived from the controller and is carried over; the rest of the
        // adapter is built anew and replaces the old one.
        now.inquiry = std::move(a.inquiry);
        a = std::move(now);
    }
}

void controllerRemoved(HostState& state, size_t index) {
    // Called while the controller is still in the list. All adapters with its path go, not just
    // the first one.
    const std::string path = state.controllers[index].devicePath;
    std::erase_if(state.adapters, [&](const AdapterModel& a) { return a.portPath == path; });
}

bool holds(const std::vector<uint32_t>& ids, uint16_t id) {
    // The ids in lists are 32 bits wide and the keys 16; the comparison widens the key, so an
    // oversized number in a list cannot match by accident.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Removing an entity that others name would leave them pointing at nothing.
const char* enclosureUsed(const HostState& state, size_t c, const EnclosureModel& e) {
    // The phrase returned ends up in messages such as is used by a drive. Drives with no enclosure
    // carry 0xFFFF, which an enclosure cannot have as id, so they hold nothing back.
    for (const DriveModel& d : state.controllers[c].drives)
        if (d.enclosure == e.id) return "a drive";
    return nullptr;
}

const char* driveUsed(const HostState& state, size_t c, const DriveModel& d) {
    // Arrays are looked at before spares, so a drive named by both is reported as used by an
    // array. Other fields that hold a drive's id, such as a partner or the target of a copyback,
    // do not count as use.
    for (const ArrayModel& a : state.controllers[c].arrays)
        if (holds(a.drives, d.id)) return "an array";
    for (const SpareModel& s : state.controllers[c].spares)
        if (s.drive == d.id) return "a spare";
    return nullptr;
}

const char* arrayUsed(const HostState& state, size_t c, const ArrayModel& a) {
    // Besides the spans of virtual drives, the array lists of spares are looked through. A global
    // spare with an array in its list counts as well, since the type is not tested.
    for (const VirtualDriveModel& v : state.controllers[c].virtualDrives)
        if (holds(v.spans, a.id)) return "a virtual drive";
    for (const SpareModel& s : state.controllers[c].spares)
        if (holds(s.arrays, a.id)) return "a dedicated spare";
    return nullptr;
}

// What an entity names must exist on its controller: a drive's enclosure
// (or none) and a free slot in it, an array's drives, a virtual drive's
// arrays, a spare's drive and arrays.
constexpr uint16_t kNoEnclosure = 0xFFFF;

// The key is given as a member pointer, so one search serves enclosures, drives, arrays and
// virtual drives. The result points into the list, or is null when no entity has the id, and holds
// only until the list changes.
template <typename T, typename Key>
const T* withKey(const std::vector<T>& list, Key T::*key, uint32_t id) {
    for (const T& e : list)
        if (e.*key == id) return &e;
    return nullptr;
}

// Fills in the message and always returns false, so a check can end with it in one statement.
bool missing(const char* kind, uint32_t id, size_t c, std::string& why) {
    why =
        std::string("there is no ") + kind + " " + std::to_string(id) + " on controller " + std::to_string(c);
    return false;
}

// A controller has one battery backup unit at most.
bool batteryFits(const HostState& state, size_t c, size_t self, const BatteryModel&, std::string& why) {
    // Changing the battery that is there passes, since it adds none. Only a new one is refused,
    // and only when the controller already has a battery.
    if (self != kNewEntity || state.controllers[c].batteries.empty()) return true;
    why = "a controller has at most one battery";
    return false;
}

// The controller's table of connector names has room for eight.
constexpr size_t kConnectorRoom = 8;

bool connectorFits(const HostState& state, size_t c, size_t self, const ConnectorModel&, std::string& why) {
    // The count is taken before the new connector is added: with seven present the eighth is
    // accepted, with eight the ninth is refused. Changes to existing ones always pass.
    if (self != kNewEntity || state.controllers[c].connectors.size() < kConnectorRoom) return true;
    why = "a controller names at most " + std::to_string(kConnectorRoom) + " connectors";
    return false;
}

bool enclosureFits(const HostState& state, size_t c, size_t, const EnclosureModel& e, std::string& why) {
    // Protects the drives when an enclosure is changed: going from 8 slots to 4 is refused while a
    // drive sits in slot 5, because slots are then numbered 0 to 3. Drives outside this enclosure
    // are not looked at.
    for (const DriveModel& d : state.controllers[c].drives) {
        if (d.enclosure == e.id && d.slot >= e.slots) {
            why = "drive " + std::to_string(d.id) + " sits in slot " + std::to_string(d.slot) +
                  " of enclosure " + std::to_string(e.id) + ", which would have " + std::to_string(e.slots) +
                  " slots";
            return false;
        }
    }
    return true;
}

bool driveFits(const HostState& state, size_t c, size_t self, const DriveModel& d, std::string& why) {
    const ControllerModel& m = state.controllers[c];
    // Without an enclosure the slot number means nothing, so two such drives may have the same
    // one.
    if (d.enclosure == kNoEnclosure) return true;
    const EnclosureModel* e = withKey(m.enclosures, &EnclosureModel::id, d.enclosure);
    if (e == nullptr) return missing("enclosure", d.enclosure, c, why);
    // Slots count from 0, so an enclosure with 8 slots takes 0 to 7 and refuses 8. The subtraction
    // in the message is sound because the slots field starts at 1.
    if (d.slot >= e->slots) {
        why = "enclosure " + std::to_string(e->id) + " has slots 0 to " + std::to_string(e->slots - 1) +
              ", not slot " + std::to_string(d.slot);
        return false;
    }
    // A slot holds one drive. The drive being changed is left out of the comparison, and the
    // pulled flag is not considered, so a pulled drive keeps its slot occupied.
    for (size_t i = 0; i < m.drives.size(); ++i) {
        const DriveModel& other = m.drives[i];
        if (i != self && other.enclosure == d.enclosure && other.slot == d.slot) {
            why = "slot " + std::to_string(d.slot) + " of enclosure " + std::to_string(e->id) +
                  " holds drive " + std::to_string(other.id);
            return false;
        }
    }
    return true;
}

bool arrayFits(const HostState& state, size_t c, size_t, const ArrayModel& a, std::string& why) {
    // Names the first id in the list that has no drive on this controller. A drive of the same id
    // on another controller does not help, since arrays do not reach across controllers.
    for (uint32_t id : a.drives)
        if (withKey(state.controllers[c].drives, &DriveModel::id, id) == nullptr)
            return missing("drive", id, c, why);
    return true;
}

// Where the spans of virtual drives clash: two on one array that overlap,
// or one placed at an offset that runs past its array's end. Each clash has
// a key that names it apart from the blocks involved.
struct Clash {
    // Identifies a clash by its kind, array and target ids without block numbers. The same clash
    // before and after a change then has the same key, even when the change moved its blocks.
    std::string key;
    std::string message;
};

// Both ends are inclusive: 50 blocks from 100 read as 100 to 149. The extent must not be empty, or
// the last block would lie before the first; layoutClashes calls it only for extents with blocks.
std::string blockRange(const SpanExtent& e) {
    return std::to_string(e.start) + " to " + std::to_string(e.start + e.blocks - 1);
}

// Takes the virtual drives separately from the controller, so that virtualDriveFits can ask about
// a list that is not stored yet. Arrays and drives still come from the controller as it is.
std::vector<Clash> layoutClashes(const ControllerModel& m,
                                 const std::vector<VirtualDriveModel>& virtualDrives) {
    const std::vector<SpanExtent> extents = spanExtents(m, virtualDrives);
    std::vector<Clash> out;
    for (size_t i = 0; i < extents.size(); ++i) {
        const SpanExtent& e = extents[i];
        const std::string array = std::to_string(e.array), target = std::to_string(e.target);
        const ArrayModel* a = withKey(m.arrays, &ArrayModel::id, e.array);
        // An array that does not exist counts as having no blocks, so an extent placed on it is
        // reported as running past the end.
        const uint64_t size = a != nullptr ? arrayBlocks(m, *a) : 0;
        // Only spans with an offset of their own are tested against the end. The length is
        // compared with what is left after the start, not start plus length with the size, because
        // that sum could overflow. With 1000 blocks, a start at 900 leaves 100, so 200 blocks
        // clash. The subtraction is reached only when the start is not past the size.
        if (e.placed && e.blocks != 0 && (e.start > size || e.blocks > size - e.start))
            out.push_back({"end " + array + " " + target,
                           "virtual drive " + target + " would run past the end of array " + array +
                               " (blocks " + blockRange(e) + ", the array has " + std::to_string(size) +
                               ")"});
        // Looking back only at earlier extents compares each pair once and gives one message per
        // pair.
        for (size_t j = 0; j < i; ++j) {
            const SpanExtent& o = extents[j];
            // Two ranges are apart when one starts at or after the end of the other. Blocks 0 to
            // 99 and a start at 100 touch without clashing, while a start at 99 overlaps by one
            // block. Spans of the same virtual drive and empty ones are not compared.
            if (o.array != e.array || o.target == e.target || o.blocks == 0 || e.blocks == 0 ||
                e.start >= o.start + o.blocks || o.start >= e.start + e.blocks)
                continue;
            const std::string other = std::to_string(o.target);
            out.push_back({"overlap " + array + " " + other + " " + target,
                           "virtual drive " + target + " (blocks " + blockRange(e) +
                               ") would overlap virtual drive " + other + " (blocks " + blockRange(o) +
                               ") on array " + array});
        }
    }
    return out;
}

// A virtual drive's arrays must exist, and its spans fit them: a change
// that makes spans overlap or run past their array's end is refused. Only
// clashes the change brings about count, so a host whose drives clashed
// already can still be changed.
bool virtualDriveFits(const HostState& state, size_t c, size_t self, const VirtualDriveModel& v,
                      std::string& why) {
    const ControllerModel& m = state.controllers[c];
    // Comes before the layout is worked out, so a missing array is reported as such and not as a
    // clash.
    for (uint32_t id : v.spans)
        if (withKey(m.arrays, &ArrayModel::id, id) == nullptr) return missing("array", id, c, why);
    // The layout of one virtual drive can depend on those listed before it, so the whole list is
    // laid out again with the change in it. A new one goes to the end, where add would put it; a
    // changed one keeps its place.
    std::vector<VirtualDriveModel> after = m.virtualDrives;
    if (self == kNewEntity) after.push_back(v);
    else after[self] = v;
    std::set<std::string> before;
    // The clashes that exist already are collected first. They are looked up by key, so an old
    // overlap that merely grew or moved does not count as new.
    for (const Clash& clash : layoutClashes(m, m.virtualDrives)) before.insert(clash.key);
    for (const Clash& clash : layoutClashes(m, after)) {
        if (before.count(clash.key) != 0) continue;
        // The first new clash is enough for a refusal; further ones show up on the next attempt.
        why = clash.message;
        return false;
    }
    return true;
}

// An event's lists fit its record's argument area.
bool eventFits(const HostState&, size_t, size_t, const EventModel& e, std::string& why) {
    // Holds references to the lists of the event and not copies, which is fine as the table does
    // not outlive the call. A new list field of limited room needs a line here, since its
    // declaration bounds only the single values.
    const struct {
        const char* field;
        const std::vector<uint32_t>& values;
        size_t room;
    } lists[] = {
        {"sense", e.sense, EventArgRoom::kSense},
        {"arg.cdb", e.argCdb, EventArgRoom::kCdb},
        {"arg.bytes", e.argBytes, EventArgRoom::kBytes},
        {"arg.arrays", e.argArrays, EventArgRoom::kArrays},
        {"arg.old-props", e.argOldProps, EventArgRoom::kProps},
        {"arg.new-props", e.argNewProps, EventArgRoom::kProps},
        {"arg.pci", e.argPci, EventArgRoom::kPci},
    };
    for (const auto& l : lists) {
        // A list that fills its room exactly still fits. The first one that is too long, in the
        // order above, is reported with both numbers.
        if (l.values.size() <= l.room) continue;
        why = std::string(l.field) + " holds at most " + std::to_string(l.room) + " values, not " +
              std::to_string(l.values.size());
        return false;
    }
    return true;
}

// A view's target id is its own; the drives that snapshots and views name
// may be gone (the firmware passes such records over).
bool viewFits(const HostState& state, size_t c, size_t, const SnapshotViewModel& v, std::string& why) {
    const ControllerModel& m = state.controllers[c];
    // Views and virtual drives share one range of target ids on a controller, and KindOf compares
    // keys only within one kind. This closes the gap from the side of the views.
    if (withKey(m.virtualDrives, &VirtualDriveModel::target, v.target) != nullptr) {
        why = "target " + std::to_string(v.target) + " is a virtual drive's";
        return false;
    }
    return true;
}

bool spareFits(const HostState& state, size_t c, size_t, const SpareModel& s, std::string& why) {
    const ControllerModel& m = state.controllers[c];
    // The drive is the key of the spare as well as a reference. So when add picks a key on its
    // own, it takes the lowest id without a spare, and this check refuses it if no drive has that
    // id.
    if (withKey(m.drives, &DriveModel::id, s.drive) == nullptr) return missing("drive", s.drive, c, why);
    for (uint32_t id : s.arrays)
        if (withKey(m.arrays, &ArrayModel::id, id) == nullptr) return missing("array", id, c, why);
    return true;
}

// Takes the number of rows from the table itself, so a row added there needs no change elsewhere.
// The limit is checked while compiling, for each table that is counted through here.
template <typename T, size_t N>
constexpr size_t countOf(const Field<T> (&)[N]) {
    static_assert(N <= kMaxFields, "a record's named fields are kept in kMaxFields bits");
    return N;
}

// A host has one host SSD cache at most.
bool hostCacheFits(const HostState& state, size_t, size_t self, const HostCacheModel&, std::string& why) {
    // The same pattern as for the battery: what exists may be changed, a second one may not be
    // added.
    if (self != kNewEntity || state.hostCaches.empty()) return true;
    why = "the host already has its host cache";
    return false;
}

// A library controller described here is one the library reports: adding
// one installs the library and lists it, removing one drops it from the list.
void libControllerAdded(HostState& state, size_t index) {
    const uint32_t id = state.libControllers[index].id;
    std::vector<uint32_t>& ids = state.library.controllerIds;
    // Describing a controller is enough to make the library show up as installed. Removing the
    // last one later does not take this back: the list is then empty, but the library stays
    // present.
    state.library.present = true;
    // The list may name the id already, for instance when it was filled before the controller was
    // described. It is added only if absent, so it does not appear twice.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}
void libControllerRemoved(HostState& state, size_t index) {
    std::vector<uint32_t>& ids = state.library.controllerIds;
    // Runs before the entity is erased, so its id can still be read. Each occurrence of the id is
    // dropped from the list.
    ids.erase(std::remove(ids.begin(), ids.end(), state.libControllers[index].id), ids.end());
}
void libControllerChanged(HostState& state, size_t index, const LibControllerModel& before) {
    // Replaces the id where it stands, so the library's order of controllers is kept. If the id
    // was not listed it is not added here.
    for (uint32_t& id : state.library.controllerIds)
        if (id == before.id) id = state.libControllers[index].id;
}

// The initializers follow the members of KindSpec: name, scope, table, row count, key, list, the
// three hooks, usedBy and check. The -1 makes controllers known by their position. With no usedBy,
// a controller can be removed together with what it holds.
const KindOf<ControllerModel> kControllerKind({"controller", Scope::Host, kControllerFields,
                                               countOf(kControllerFields), -1,
                                               [](HostState& s, size_t) { return &s.controllers; },
                                               controllerAdded, controllerRemoved, controllerChanged, nullptr,
                                               nullptr});
// The key 0 in this and the following kinds is the position of the key row in the table, not a key
// value, so the key row has to stay first.
const KindOf<BatteryModel> kBatteryKind({"battery", Scope::Controller, kBatteryFields,
                                         countOf(kBatteryFields), 0,
                                         [](HostState& s, size_t c) { return &s.controllers[c].batteries; },
                                         nullptr, nullptr, nullptr, nullptr, batteryFits});
// Nothing refuses the removal of a connector. Enclosures refer to connectors by their place in the
// list and not by id, which no check follows.
const KindOf<ConnectorModel> kConnectorKind(
    {"connector", Scope::Controller, kConnectorFields, countOf(kConnectorFields), 0,
     [](HostState& s, size_t c) { return &s.controllers[c].connectors; }, nullptr, nullptr, nullptr, nullptr,
     connectorFits});
// Has both directions of protection: enclosureUsed keeps an enclosure that drives sit in, and
// enclosureFits keeps its slots large enough for them.
const KindOf<EnclosureModel> kEnclosureKind(
    {"enclosure", Scope::Controller, kEnclosureFields, countOf(kEnclosureFields), 0,
     [](HostState& s, size_t c) { return &s.controllers[c].enclosures; }, nullptr, nullptr, nullptr,
     enclosureUsed, enclosureFits});
// The checks form a chain: a drive needs its enclosure, an array its drives, a virtual drive its
// arrays. Entities therefore have to be added in that order and removed in the reverse one.
const KindOf<DriveModel> kDriveKind({"drive", Scope::Controller, kDriveFields, countOf(kDriveFields), 0,
                                     [](HostState& s, size_t c) { return &s.controllers[c].drives; }, nullptr,
                                     nullptr, nullptr, driveUsed, driveFits});
// An array is held by the virtual drives and spares that name it, and itself holds its drives. It
// has no follow-up steps, as nothing is derived from it elsewhere in the state.
const KindOf<ArrayModel> kArrayKind({"array", Scope::Controller, kArrayFields, countOf(kArrayFields), 0,
                                     [](HostState& s, size_t c) { return &s.controllers[c].arrays; }, nullptr,
                                     nullptr, nullptr, arrayUsed, arrayFits});
// Without a usedBy function a virtual drive can go at any time. Snapshots, views and cache volumes
// may then still carry its target id.
const KindOf<VirtualDriveModel> kVirtualDriveKind(
    {"vd", Scope::Controller, kVirtualDriveFields, countOf(kVirtualDriveFields), 0,
     [](HostState& s, size_t c) { return &s.controllers[c].virtualDrives; }, nullptr, nullptr, nullptr,
     nullptr, virtualDriveFits});
// Needs no check besides its key, since the drive it names may be gone.
const KindOf<SnapshotModel> kSnapshotKind({"snapshot", Scope::Controller, kSnapshotFields,
                                           countOf(kSnapshotFields), 0,
                                           [](HostState& s, size_t c) { return &s.controllers[c].snapshots; },
                                           nullptr, nullptr, nullptr, nullptr, nullptr});
// The check concerns a clash and not a reference: the target must be free of virtual drives, while
// the drive whose snapshot is shown may be missing.
const KindOf<SnapshotViewModel> kViewKind({"view", Scope::Controller, kViewFields, countOf(kViewFields), 0,
                                           [](HostState& s, size_t c) { return &s.controllers[c].views; },
                                           nullptr, nullptr, nullptr, nullptr, viewFits});
// Nothing refers to a spare, so it can be removed freely; while it exists it keeps its drive and
// the arrays it lists from being removed.
const KindOf<SpareModel> kSpareKind({"spare", Scope::Controller, kSpareFields, countOf(kSpareFields), 0,
                                     [](HostState& s, size_t c) { return &s.controllers[c].spares; }, nullptr,
                                     nullptr, nullptr, nullptr, spareFits});
// Events form an ordinary keyed list here, so a test can add and edit them like other entities.
// The sequence number serves as the key within one controller's log.
const KindOf<EventModel> kEventKind({"event", Scope::Controller, kEventFields, countOf(kEventFields), 0,
                                     [](HostState& s, size_t c) { return &s.controllers[c].events; }, nullptr,
                                     nullptr, nullptr, nullptr, eventFits});
// Kept for the whole host, since a change may concern an entity of any kind. Removing an entry
// cancels the change before the reboot.
const KindOf<PendingChange> kPendingKind({"pending", Scope::Host, kPendingFields, countOf(kPendingFields), 0,
                                          [](HostState& s, size_t) { return &s.pending; }, nullptr, nullptr,
                                          nullptr, nullptr, nullptr});

// The second kind numbered by position. As hostCacheFits admits a single one, its number is 0 for
// as long as states are built through add.
const KindOf<HostCacheModel> kHostCacheKind({"hostcache", Scope::Host, kHostCacheFields,
                                             countOf(kHostCacheFields), -1,
                                             [](HostState& s, size_t) { return &s.hostCaches; }, nullptr,
                                             nullptr, nullptr, nullptr, hostCacheFits});
// Host-wide with a key and no hooks, so its references are plain ids without a controller part.
const KindOf<HostDeviceModel> kHostDeviceKind({"hostdev", Scope::Host, kHostDeviceFields,
                                               countOf(kHostDeviceFields), 0,
                                               [](HostState& s, size_t) { return &s.hostDevices; }, nullptr,
                                               nullptr, nullptr, nullptr, nullptr});
// The only keyed kind with hooks. They keep the library's list of ids in step with this list, so
// code that edits the vector directly has to do the same by hand.
const KindOf<LibControllerModel> kLibControllerKind({"lib-controller", Scope::Host, kLibControllerFields,
                                                     countOf(kLibControllerFields), 0,
                                                     [](HostState& s, size_t) { return &s.libControllers; },
                                                     libControllerAdded, libControllerRemoved,
                                                     libControllerChanged, nullptr, nullptr});

}  // namespace

// Controllers come first on purpose: a record of a kind that controllers hold is accepted only
// when its controller has been read, so states written in this order can be read back. The entries
// point to the constants above, which are built during static initialization, and therefore must
// not be used from another file's static initializers.
const std::vector<const EntityKind*>& SimEntityKinds::all() {
    static const std::vector<const EntityKind*> kinds = {
        &kControllerKind, &kBatteryKind,      &kConnectorKind, &kEnclosureKind,  &kDriveKind,
        &kArrayKind,      &kVirtualDriveKind, &kSnapshotKind,  &kViewKind,       &kSpareKind,
        &kEventKind,      &kPendingKind,      &kHostCacheKind, &kHostDeviceKind, &kLibControllerKind};
    return kinds;
}

// Exact match on the kind's word, null when there is none. Names from outside, such as the kind of
// a pending change in a state file, may be unknown, so the result has to be tested.
const EntityKind* SimEntityKinds::find(const std::string& name) {
    for (const EntityKind* k : all())
        if (name == k->name()) return k;
    return nullptr;
}

// Applies what waited for the reboot and reports whether the state may have changed. A change that
// can no longer be made, for instance because its entity is gone, becomes a note and does not stop
// the others.
bool SimEntityKinds::reboot(HostState& state, std::vector<std::string>& notes) {
    // The list is taken out first, so that each change is applied once and a failed one does not
    // come back at the next reboot. The clear after the move is needed because a moved-from vector
    // need not be empty.
    const std::vector<PendingChange> pending = std::move(state.pending);
    state.pending.clear();
    for (const PendingChange& p : pending) {
        const EntityKind* kind = find(p.kind);
        // Remains the message when the kind is not found; otherwise set replaces it with its own
        // reason.
        std::string why = "unknown kind";
        if (kind == nullptr || !kind->set(state, p.ref, {p.field + "=" + p.value}, true, why))
            notes.push_back(p.kind + " " + p.ref + " " + p.field + ": " + why);
    }
    // What the firmware itself put off until it boots again.
    bool changed = !pending.empty();
    // The call stands before the ||, so it runs for each controller. The other way round, the
    // first true would skip the downgrade of the controllers that follow. Pending changes count as
    // a change even if they failed, as they left the list.
    for (ControllerModel& c : state.controllers) changed = FwDowngrade::atReboot(c) || changed;
    return changed;
}

// Passes each of the controller's own values through the text form and back, so the bounds that
// apply to typed values apply here too. This catches a value that code stored directly and that a
// state file would not read back. Drives, arrays and the other entities it holds are not looked
// at.
bool SimEntityKinds::valid(const ControllerModel& c, std::string& why) {
    ControllerModel probe = EntityFactory::blank<ControllerModel>();  // without entities: cheap to write into
    for (const Field<ControllerModel>& f : kControllerFields)
        if (!setField(f, probe, getField(f, c), why)) return false;
    return true;
}

// Gives a copy of the kind's prototype. Unlike add it does not choose a device path, create an
// adapter or put in a battery, since those steps belong to controllerAdded and not to the
// defaults.
template <>
ControllerModel newEntity<ControllerModel>() {
    return kControllerKind.fresh();
}
// The same declared defaults as the battery that controllerAdded puts in, there read straight from
// the table.
template <>
BatteryModel newEntity<BatteryModel>() {
    return kBatteryKind.fresh();
}
// Comes with id 0; a caller who adds several sets ids that differ, as newConnector does through
// its argument.
template <>
ConnectorModel newEntity<ConnectorModel>() {
    return kConnectorKind.fresh();
}
template <>
EnclosureModel newEntity<EnclosureModel>() {
    return kEnclosureKind.fresh();
}
// The copy has device id 0 and no enclosure. Storing it in a list by hand skips the checks of add,
// so the caller has to choose a free id and slot.
template <>
DriveModel newEntity<DriveModel>() {
    return kDriveKind.fresh();
}
// Starts without members and with 0 blocks, which stands for all that the smallest member holds.
template <>
ArrayModel newEntity<ArrayModel>() {
    return kArrayKind.fresh();
}
// The offset is -1, so the new drive lies right behind the one listed before it on the same array.
// Its place is thus settled by where it is put in the list.
template <>
VirtualDriveModel newEntity<VirtualDriveModel>() {
    return kVirtualDriveKind.fresh();
}
template <>
SnapshotModel newEntity<SnapshotModel>() {
    return kSnapshotKind.fresh();
}
// Starts at target 64, the lowest a view may have; a second view on the controller needs another
// target.
template <>
SnapshotViewModel newEntity<SnapshotViewModel>() {
    return kViewKind.fresh();
}
// The copy names drive 0 as the spare. Its key is that drive's id, so the caller replaces it
// before the spare means anything.
template <>
SpareModel newEntity<SpareModel>() {
    return kSpareKind.fresh();
}
// The sequence number 0 is a placeholder. Whoever appends the event gives it its own number, as
// checkKeys refuses two events with the same one on a controller.
template <>
EventModel newEntity<EventModel>() {
    return kEventKind.fresh();
}

// Callers that store the result themselves have to keep to one host cache, because only add asks
// hostCacheFits.
template <>
HostCacheModel newEntity<HostCacheModel>() {
    return kHostCacheKind.fresh();
}
template <>
HostDeviceModel newEntity<HostDeviceModel>() {
    return kHostDeviceKind.fresh();
}
// Does not touch the library's list of ids. The controller becomes visible there through
// libControllerAdded, which runs for add only.
template <>
LibControllerModel newEntity<LibControllerModel>() {
    return kLibControllerKind.fresh();
}

// A short way to build an array in code. The drives are given in row order and are not checked for
// existence; passing 0 blocks means that the array uses what its smallest member holds.
ArrayModel newArray(uint16_t id, std::vector<uint32_t> drives, uint64_t blocks) {
    ArrayModel a = newEntity<ArrayModel>();
    a.id = id;
    a.drives = std::move(drives);
    a.blocks = blocks;
    return a;
}

// Sets the mode directly, without the wait for a reboot that set applies to this field, because a
// connector that is just being built has no mode in effect yet.
ConnectorModel newConnector(uint8_t id, std::string name, uint8_t mode) {
    ConnectorModel c = newEntity<ConnectorModel>();
    c.id = id;
    c.name = std::move(name);
    c.mode = mode;
    return c;
}

}  // namespace sim
