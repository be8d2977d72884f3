// The rows of the host SSD cache command.
#include "core/messages/HostCacheMessages.h"

#include "core/MessageTable.h"

namespace {

// Supplies the texts of the host SSD cache command: refusals, results, device descriptions, the
// configuration summary and the performance statistics. Each report is one multi-line format
// filled by a single call, so its arguments must match the conversions in number, order and type.
// The statistics row takes twelve: a string, three unsigned ints, two size strings already
// formatted by the caller, and six unsigned long long values from the cache line size to the
// misses. The labels are padded by hand to line up the colons, so a renamed label needs its spaces
// adjusted.
const MessageRow kRows[] = {
    {msg::kHcDriverNotLoaded, 0, "\n Orbisync driver not loaded. \n"},
    {msg::kHcAlreadyConfigured, 0, "\n Device \"%s\" is already configured. \n"},
    {msg::kHcDeviceHasData, 0,
     "\n Cache device \"%s\" has filesystem / MBR / LVM / root / swap. \n All the data in the cache device will "
     "be permanently erased. \n Use 'force' option, if you still want to proceed. \n"},
    {msg::kHcDeviceNotValid, 0, "\n Device \"%s\" is not valid. \n"},
    {msg::kHcCacheLimitReached, 0, "\n Maximum cache device limit or cache capacity reached. \n"},
    {msg::kHcVdsConfigured, 0,
     "\n VDs configured, unable to remove cache device \"%s\". \n Remove all VDs before removing the last cache "
     "device. \n"},
    {msg::kHcNoCacheDevice, 0,
     "\n No cache device configured. Configure cache device before configuring VD. \n"},
    {msg::kHcVdLimitReached, 0, "\n Maximum VD limit reached. \n"},
    {msg::kHcDeviceChanged, 0, "\n Device \"%s\" %s successfully. \n"},
    {msg::kHcDevice, 0,
     "\n Vendor: %s\n Model: %s\n Device Node: %s [%s]\n SCSI ID: %s\n Capacity: %s\n Device state: %s\n Mapped "
     "Path: %s\n"},
    {msg::kHcDeviceConfigured, 0,
     "\n Vendor: %s\n Model: %s\n Device Node: %s [%s]\n SCSI ID: %s\n Capacity: %s\n Device state: %s\n "
     "Configured: %s\n Mapped Path: %s\n"},
    {msg::kHcConfigInfo, 0,
     "\n Orbisync Version Number             : %d.%d\n Name of the Cache Group            : %s\n Number of "
     "configured VDs           : %d\n Number of configured Cache Devices : %d\n"},
    {msg::kHcPerfStats, 0,
     "\n Name of the Cache Group : %s\n Number of VDs           : %u\n Number of Cache Devices : %u\n Queue "
     "Depth             : %u\n Total Cache Size        : %s\n Cache Size in use       : %s\n Cache Line Size    "
     "     : %llu blocks\n Cache Window Size       : %llu blocks\n Number of reads         : %llu\n Number of "
     "writes        : %llu\n Number of Cache Hits    : %llu\n Number of Cache Misses  : %llu\n"},
    {msg::kHcCleared, 0, "\n Clear configuration succeeded. \n"},
    {msg::kHcNotConfigured, 0, "\n Device %s not configured. \n"},
    {msg::kHcDeviceBusy, 0, "\n Device %s Busy. \n"},
    {msg::kHcForeignCacheDevice, 0,
     "\n Identified foreign cache device. \n All the data in the cache device will be permanently erased. \n Use "
     "'force' option, if you still want to proceed. \n"},
};

}  // namespace

// The two device rows are not interchangeable: the plain one takes eight strings, the other nine,
// with the configured state placed before the mapped path. Eight arguments given to the longer row
// would print the path as the configured state and leave the last conversion without a value.
VX_DEFINE_MESSAGE_FAMILY(HostCacheMessages, kRows)
