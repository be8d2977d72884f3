// Command processor of the SSD cache commands. -CfgQuickstackAdd makes an
// SSD cache volume, a virtual drive of solid-state drives that the
// controller uses as a second cache for other virtual drives, within the
// controller's SSD caching capabilities (largest cache size, write back,
// RAID levels), and with -assign associates virtual drives with the new
// volume; -Quickstack -assign|-remove changes the associations of the
// controller's cache volume.
//
// Results: 0, kFailed, a firmware status, LdAddCp's codes 3 and 11, or 1
// when the association list cannot be read.
#pragma once

#include <cstdint>

#include "CpMgmt/CmdPro/Configuration/LdAddCp.h"

class CfgSSCDAddParsedObject;
class VdId;

class SSCDAddCp : public LdAddCp {
public:
    // Most drives an SSD cache volume may have.
    static constexpr uint8_t kMaxRowSize = 32;

    SSCDAddCp();
    ~SSCDAddCp() override;
    SSCDAddCp(const SSCDAddCp&) = delete;
    SSCDAddCp& operator=(const SSCDAddCp&) = delete;

    uint32_t execute(CpController* cpController, ParsedObject* record) override;
    bool isDone() override { return true; }

    // Plans and adds the volume on the drives of driveLists; on success the
    // processor holds the new volume's id.
    uint32_t createCacheVolume(CpController* cpController, CfgSSCDAddParsedObject* record,
                               RaidManager* manager);
    // Adds the record's virtual drives to the cache volume's association
    // list or takes them from it, and writes the list back: the new volume's
    // after a creation, else the controller's first cache volume.
    uint32_t changeCacheAssociation(CpController* cpController, CfgSSCDAddParsedObject* record,
                                    RaidManager* manager);

private:
    // Turns the record's drive list into driveLists (one list); refuses a
    // drive that is not there or is no SSD.
    uint32_t buildCacheDriveList(CpController* cpController, CfgSSCDAddParsedObject* record, int adapter);

    // The volume this command made (owned), or null.
    VdId* cacheVolumeId = nullptr;
};
