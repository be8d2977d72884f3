/*
 * Loads the storage library once for the process and passes packets to its single entry point.
 * Construction finds the entry point and sends the initialize command; a failed step leaves an
 * object whose execute refuses everything. sendPacket is the direct path and needs just the entry
 * point, while execute also needs a successful initialization and fills in the target controller.
 */
#include "ctrl/BzUt2DataProvider.h"

#include "ctrl/BzUt2CtrlId.h"

namespace {
BzUt2DataProvider* gProvider = nullptr;
}

BzUt2DataProvider* BzUt2DataProvider::getInstance() {
    if (gProvider == nullptr) gProvider = new BzUt2DataProvider(kLibraryName, kEntryPointName);
    return gProvider;
}

void BzUt2DataProvider::release() {
    delete gProvider;
    // Without this reset the next getInstance would return the deleted object.
    gProvider = nullptr;
}

BzUt2DataProvider::BzUt2DataProvider(const char* libraryName, const char* entryPointName) {
    OsServices* os = WinOsServices::getInstance();
    library_ = os->loadLibrary(libraryName);
    if (library_ == nullptr) return;
    entry_ = reinterpret_cast<EntryPoint>(os->getProcAddress(library_, entryPointName));
    if (entry_ == nullptr) return;
    initialized_ = 1;
    uint8_t answer[kAnswerSize] = {};
    BzUt2Packet packet;
    packet.commandType = kBzUt2TypeGeneral;
    packet.command = kBzUt2CmdInitialize;
    packet.dataSize = kAnswerSize;
    packet.data = answer;
    if (sendPacket(&packet) != 0) initialized_ = 0;
    else currentId_ = 0;
}

BzUt2DataProvider::~BzUt2DataProvider() {
    if (library_ != nullptr) WinOsServices::getInstance()->freeLibrary(library_);
}

uint32_t BzUt2DataProvider::sendPacket(BzUt2Packet* packet) {
    if (entry_ == nullptr) return 1;
    return entry_(packet);
}

uint32_t BzUt2DataProvider::execute(DpParams* params) {
    if (entry_ == nullptr || library_ == nullptr || !initialized_) return 0xFFFFFFFF;
    // The cast yields null for null params and for other parameter classes, so both are refused
    // here.
    auto* libraryParams = dynamic_cast<BzUt2DpParams*>(params);
    if (libraryParams == nullptr || libraryParams->getPacket() == nullptr) return 0xFFFFFFFF;
    BzUt2Packet* packet = libraryParams->getPacket();
    // Packets of other types keep the controllerId their sender set.
    if (packet->commandType == kBzUt2TypeController) {
        auto* id = dynamic_cast<BzUt2CtrlId*>(params->getControllerId());
        packet->controllerId = id != nullptr ? id->getLibraryId() : currentId_;
    }
    return entry_(packet);
}
