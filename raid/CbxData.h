// The per-controller cache of the firmware lists that the RAID data layer
// reads again and again: the drive list, the drive list of the JBOD query,
// the logical-drive list and the configuration image. It also reads the
// enclosure list and the target-id list (new buffers for the caller), spins
// drives up, and holds the scratch state of the configuration composers.
//
// Lists handed out by the cached getters stay owned by the instance: callers
// neither free them nor keep them across `clear`. Their layouts, and the
// count helpers that keep a reader inside them, are in raid/CbxListFormats.h;
// the optional `length` out-parameters give the bytes a list holds.
//
// Results: 0, kFailed for a failure of our own (memory, a reply whose counts
// do not fit what was read), or the firmware status of the failing command.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ArrayList.h"
#include "raid/ComposeRequests.h"

class Controller;
class PhysicalDevice;
class VirtualDisk;

class CbxData {
public:
    // As many controllers as the RAID managers can serve.
    static constexpr uint32_t kInstanceCapacity = 32;
    static constexpr uint32_t kSpinUpWaitMs = 5000;
    static constexpr uint32_t kMaxComposedSpans = 128;

    // The controller's instance, made on its first request; null when memory
    // runs out or every place of the table is taken.
    static CbxData* getInstance(Controller* controller);
    // Deletes the controller's instance: 0, or kFailed when it has none.
    static uint32_t release(Controller* controller);
    // Deletes every instance (the end of a run, and before each test).
    static void releaseAll();

    virtual ~CbxData();
    CbxData(const CbxData&) = delete;
    CbxData& operator=(const CbxData&) = delete;

    // Forgets every cached list and the composed image; always 0. Images that
    // a refreshed configuration replaced are freed here too.
    uint32_t clear();

    uint32_t getPdList(uint8_t** out, uint32_t* length = nullptr);
    // The drive list of query type 5: the JBOD drives.
    uint32_t getPdQueryList(uint8_t** out, uint32_t* length = nullptr);
    // Always cbxldlist::kLength bytes. After a failed read the list stays
    // cached empty (count 0) until `clear`.
    uint32_t getLdList(uint8_t** out);
    // A new cbxencllist::kLength-byte list that the caller frees with vxFree,
    // on failure too; null only when memory runs out.
    uint32_t getEnclosureList(uint8_t** out);
    // The configuration image; `refresh` 1 reads it again.
    uint32_t getConfig(uint8_t** out, uint8_t refresh, uint32_t* length = nullptr);
    // A new target-id list of query type 1 that the caller frees with vxFree.
    uint32_t getTargetIdList(uint8_t** out, uint32_t* length = nullptr);
    // Whether the controller keeps `targetId` in its target-id list. Only
    // controllers with snapshots keep one; a list that cannot be read counts
    // as listing every id, so that nobody takes an id that may be in use.
    bool isTargetIdListed(uint8_t targetId);
    // Sends one spin-up request for the drives and waits kSpinUpWaitMs
    // whatever the answer; `result` gets the firmware's count. A count of 0
    // sends nothing and leaves `result` alone.
    uint32_t spinUpDrives(uint32_t count, const uint16_t* deviceIds, uint32_t* result);

    // A new zeroed configuration image (vxFree) for `arrays` array records
    // and one logical drive, its header filled in; null when memory runs out.
    static uint8_t* newImage(uint32_t arrays);
    // Composers that build a configuration image of their own and send it.
    // More spans or drives than a logical drive holds are refused (kFailed)
    // before anything is built or sent.
    uint32_t addConfigFromDrives(ConfigFromDrivesRequest* request);
    // One new array per list of drives; the planned drive gives level, strip
    // size, cache policies and encryption.
    uint32_t addSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                              const SpannedSizeRequest* sizeRequest);

    // Scratch state of the configuration composers.
    struct Composition {
        uint16_t existingArrayIndex = 0;
        uint8_t usesExistingArray = 0;
        uint64_t smallestDriveSize = 0;  // blocks
        uint64_t spanSmallestSize[kMaxComposedSpans] = {};
    };
    Composition& composition() { return composition_; }
    // The image being composed (owned; vxAlloc'd), null outside a composition.
    uint8_t* composedConfig() const { return composedConfig_.get(); }
    void setComposedConfig(uint8_t* image) { composedConfig_.reset(image); }

    Controller* controller() const { return controller_; }

private:
    struct FreeBlock {
        void operator()(uint8_t* block) const;
    };
    using Block = std::unique_ptr<uint8_t[], FreeBlock>;
    struct Cached {
        Block data;
        uint32_t length = 0;
    };

    explicit CbxData(Controller* controller) : controller_(controller) {}
    template <class T, class... Args>
    friend T* vxNew(Args&&... args);

    uint32_t send(uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length);
    uint32_t readDriveList(uint32_t opcode, uint32_t queryType, Cached& cache, uint8_t** out,
                           uint32_t* length);
    uint32_t readConfig(Cached& into);
    uint32_t readPdInfo(uint16_t deviceId, uint8_t* info);
    // The first target id the controller allows that no logical drive of
    // `config` uses and the target-id list does not hold.
    uint32_t firstFreeTargetId(uint8_t* config, uint32_t length, uint8_t* out);
    uint32_t composeConfigFromDrives(ConfigFromDrivesRequest* request, const uint16_t* deviceIds,
                                     uint32_t count);
    uint32_t composeSpannedConfig(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* lists,
                                  const SpannedSizeRequest* sizeRequest);
    uint32_t sendComposed();

    Controller* controller_;
    Cached pdList_;
    Cached ldList_;
    Cached pdQueryList_;
    Cached config_;
    // Images replaced by a refresh: objects built from them may still point
    // into them, so they live until `clear` or the destructor.
    std::vector<Block> retiredConfigs_;
    Composition composition_;
    Block composedConfig_;
};
