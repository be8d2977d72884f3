// Carries storage-library packets (parameter kind 4) to the library's entry
// point.
#pragma once

#include <cstdint>

#include "ctrl/BzUt2DpParams.h"
#include "ctrl/DataProvider.h"
#include "ctrl/OsServices.h"

class BzUt2DataProvider : public DataProvider {
public:
    static constexpr const char* kLibraryName = "brinvexut-2";
    static constexpr const char* kEntryPointName = "ProcessLibCommandUT2";
    static constexpr uint32_t kAnswerSize = 0x44;

    // Made on the first call: loads the library, finds its entry point and
    // initializes it. The provider exists even when any of that fails.
    static BzUt2DataProvider* getInstance();
    // Unloads the library; the next getInstance starts over.
    static void release();

    // 0xFFFFFFFF unless the library is loaded and initialized; otherwise the
    // library's status. A controller command (type 11) carries the library id
    // of the controller that sends it, or the current id when sent without one.
    uint32_t execute(DpParams* params) override;
    bool supportsKind(uint32_t kind) override { return kind == kDpKindLibrary; }
    ~BzUt2DataProvider() override;

    // The entry point's status; 1 when there is no entry point.
    uint32_t sendPacket(BzUt2Packet* packet);
    void setControllerId(uint32_t id) { currentId_ = id; }
    uint32_t getControllerId() const { return currentId_; }
    bool isInitialized() const { return initialized_ != 0; }

private:
    BzUt2DataProvider(const char* libraryName, const char* entryPointName);

    using EntryPoint = uint32_t (*)(void* packet);
    ModuleHandle library_ = nullptr;
    EntryPoint entry_ = nullptr;
    uint32_t currentId_ = 0;
    uint8_t initialized_ = 0;
};
