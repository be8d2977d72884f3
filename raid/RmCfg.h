// One configuration of a controller as objects: its disk groups, arrays,
// virtual drives and spares, as the configuration builder made and linked
// them. The record pointers of their data objects point into the image the
// configuration was built from, which must outlive it: the controller's own
// image is kept by the list cache, a foreign one is handed to the
// configuration and freed with it.
//
// Deleting the configuration deletes everything it made: the arrays first
// (each unlinks itself from its dedicated spares), the disk groups, the
// virtual drives, then every spare once, global or dedicated (a spare shared
// by several arrays included). The spares' drives belong to the drive cache
// and stay.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"

class Array;
class DiskGroup;
class Spare;
class VirtualDisk;

class RmCfg {
public:
    RmCfg() = default;
    virtual ~RmCfg();
    RmCfg(const RmCfg&) = delete;
    RmCfg& operator=(const RmCfg&) = delete;

    // Each setter takes over the list and what it holds; always 0.
    uint32_t setDiskGroupList(ArrayList<DiskGroup*>* list);
    uint32_t setArrayList(ArrayList<Array*>* list);
    uint32_t setVdList(ArrayList<VirtualDisk*>* list);
    // The global spares; dedicated ones are reached through their arrays.
    uint32_t setSpareList(ArrayList<Spare*>* list);
    // A raw image allocated with vxAlloc, freed with the configuration.
    uint32_t setConfigBuffer(uint8_t* image);
    uint32_t setIsForeign(uint8_t foreign);

    // The lists as set (null when not).
    ArrayList<DiskGroup*>* getDiskGroupList() const { return diskGroups_; }
    ArrayList<Array*>* getArrayList() const { return arrays_; }
    ArrayList<VirtualDisk*>* getVdList() const { return virtualDisks_; }
    ArrayList<Spare*>* getSpareList() const { return spares_; }
    uint8_t isForeign() const { return isForeign_; }

private:
    ArrayList<DiskGroup*>* diskGroups_ = nullptr;
    ArrayList<Array*>* arrays_ = nullptr;
    ArrayList<VirtualDisk*>* virtualDisks_ = nullptr;
    ArrayList<Spare*>* spares_ = nullptr;
    uint8_t* configBuffer_ = nullptr;
    uint8_t isForeign_ = 0;
};
