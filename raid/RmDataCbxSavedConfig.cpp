// Saving the configuration to a file and restoring it from one. The file's
// layout and its checks are raid/SavedConfigFile's; here the image is fitted
// to the drives that are present and sent.
#include <cstdint>
#include <unordered_map>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/WinExpLd.h"
#include "raid/Adapter.h"
#include "raid/CbxData.h"
#include "raid/CbxListFormats.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"
#include "raid/RmDataCbx.h"
#include "raid/SavedConfigFile.h"

namespace {

using DrivesById = std::unordered_map<uint16_t, PhysicalDevice*>;

// The first drive of the list with each device id, as a walk of the list in
// order would find it; one lookup per member whatever the number of drives.
DrivesById indexDrives(ArrayList<PhysicalDevice*>* devices) {
    DrivesById byId;
    for (uint8_t i = 0; i < devices->getCount(); ++i) {
        uint16_t id = 0;
        if (devices->get(i) != nullptr && devices->get(i)->getDeviceId(&id) == 0)
            byId.emplace(id, devices->get(i));
    }
    return byId;
}

PhysicalDevice* find(const DrivesById& byId, uint16_t deviceId) {
    auto found = byId.find(deviceId);
    return found != byId.end() ? found->second : nullptr;
}

// Gives a record the present drive's sequence number in place of the one
// the file kept. 0, the drive's failing status, or kFailed without a drive.
uint32_t takeSequence(PhysicalDevice* pd, uint8_t* sequenceField) {
    if (pd == nullptr) return kFailed;
    uint16_t sequence = 0;
    const uint32_t status = pd->getSequenceNumber(&sequence);
    if (status == 0) putLe16(sequenceField, sequence);
    return status;
}

// Fits a checked image to the drives present: members and spares carry the
// drives' current sequence numbers, the logical drives none. A member or
// spare whose drive is absent refuses the image (a missing member, device
// id 0xFFFF, stays as it is). Sends nothing.
uint32_t fitImage(uint8_t* image, const DrivesById& byId) {
    const uint32_t arrays = getLe16(image + cbxcfg::kArrayCount);
    const uint32_t lds = getLe16(image + cbxcfg::kLdCount);
    const uint32_t spares = getLe16(image + cbxcfg::kSpareCount);
    for (uint32_t a = 0; a < arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image, a);
        for (uint32_t m = 0; m < cbxarray::memberCount(record); ++m) {
            uint8_t* slot = cbxarray::member(record, m);
            const uint16_t id = getLe16(slot + cbxarray::kMemberDeviceId);
            PhysicalDevice* pd = find(byId, id);
            if (pd == nullptr && id == cbxarray::kMissingDrive) continue;
            const uint32_t status = takeSequence(pd, slot + cbxarray::kMemberSequence);
            if (status != 0) return status;
        }
    }
    for (uint32_t l = 0; l < lds; ++l) putLe16(cbxcfg::ldRecord(image, l) + cbxldrec::kSequence, 0);
    for (uint32_t s = 0; s < spares; ++s) {
        uint8_t* record = cbxcfg::spareRecord(image, s);
        const uint32_t status =
            takeSequence(find(byId, getLe16(record + cbxspare::kDeviceId)), record + cbxspare::kSequence);
        if (status != 0) return status;
    }
    return 0;
}

// Spins up every present member, in array and row order; the first failure
// stops the walk.
uint32_t spinUpMembers(uint8_t* image, const DrivesById& byId) {
    const uint32_t arrays = getLe16(image + cbxcfg::kArrayCount);
    for (uint32_t a = 0; a < arrays; ++a) {
        uint8_t* record = cbxcfg::arrayRecord(image, a);
        for (uint32_t m = 0; m < cbxarray::memberCount(record); ++m) {
            const uint16_t id = getLe16(cbxarray::member(record, m) + cbxarray::kMemberDeviceId);
            if (id == cbxarray::kMissingDrive) continue;
            PhysicalDevice* pd = find(byId, id);
            const uint32_t status = pd != nullptr ? pd->spinUp() : kFailed;
            if (status != 0) return status;
        }
    }
    return 0;
}

}  // namespace

uint32_t RmDataCbx::saveConfig(const char* fileName) {
    uint8_t* image = nullptr;
    uint32_t length = 0;
    uint32_t status = data_->getConfig(&image, 0, &length);
    if (status != 0) return status;
    uint8_t properties[savedcfg::kPropertiesSize] = {};
    status = sendDcmd(kDcmdCtrlGetProperties, 0, properties, sizeof properties);
    if (status != 0) return status;
    // The file takes as many bytes as the image's size word says: never more
    // than were read, nor fewer than its header.
    const uint32_t size = getLe32(image + cbxcfg::kSize);
    if (size < cbxcfg::kHeaderSize || size > length) return kFailed;
    return SavedConfigFile::write(fileName, image, properties);
}

uint32_t RmDataCbx::restoreConfig(const char* fileName) {
    SavedConfigFile file;
    if (file.read(fileName) != 0) return kFailed;
    RaidManager* manager = RaidManager::getInstance(getController());
    if (manager == nullptr) return kFailed;
    manager->refresh();
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || adapter == nullptr) return kFailed;
    ArrayList<PhysicalDevice*>* devices = nullptr;
    if (getDeviceList(&devices) != 0 || devices == nullptr) return kFailed;

    const DrivesById byId = indexDrives(devices);
    uint8_t* image = file.image();
    uint32_t status = fitImage(image, byId);
    // The property block's sequence number is read before anything changes
    // (adding the configuration leaves it as it is): a failed read then
    // leaves the controller without a configuration half restored.
    uint16_t sequence = 0;
    if (status == 0) status = adapter->getPropertiesSeqNum(&sequence);
    if (status == 0) status = spinUpMembers(image, byId);
    if (status == 0) status = sendDcmd(kDcmdCfgAdd, 0, image, file.imageSize());
    if (status == 0) {
        WinExpLd::getInstance(0)->exposeLds(getController(), 0, 0);
        putLe16(file.properties() + savedcfg::kPropertiesSeqNum, sequence);
        status = sendDcmd(kDcmdCtrlSetProperties, 0, file.properties(), savedcfg::kPropertiesSize);
    }
    deleteListAndMembers(devices);
    return status;
}
