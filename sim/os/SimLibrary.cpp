/*
 * Plays the storage library in process: the loading calls hand out one fixed module handle and one
 * entry point, processPacket, which passes each packet to the current host's SimLibrary. process
 * decodes the packet, insists on an earlier initialize packet, runs answer inside a host
 * transaction and records the packet with its status. answer tries scripted faults first, then the
 * controller list, then the handlers that work on the host model. The socket calls only keep a
 * count of starts.
 */
#include "sim/os/SimLibrary.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "ctrl/BzUt2Commands.h"
#include "platform/VxLibrary.h"
#include "sim/SimHost.h"
#include "sim/os/SimHostCache.h"

namespace sim {

namespace {

// Packet layout: type, command, controller id, parameter byte, data size,
// data buffer. The controller list answer: a count and up to 16 ids.
constexpr size_t kType = 0;
constexpr size_t kCommand = 1;
constexpr size_t kControllerId = 4;
constexpr size_t kDataSize = 28;
constexpr size_t kData = 32;
// A count in the first four bytes, then 16 ids of four bytes: 4 + 16 * 4 = 68.
constexpr uint32_t kListAnswerSize = 68;
constexpr size_t kListCapacity = 16;

bool libraryInstalled(std::vector<uint32_t>* ids) {
    bool present = false;
    std::string error;
    SimHost::instance().transact(
        [&](HostState& state, bool&) {
            // `present` starts out false, so if the transaction never runs this callback the
            // library counts as not installed.
            present = state.library.present;
            if (ids != nullptr) *ids = state.library.controllerIds;
        },
        error, StateParts::WithoutEvents);
    return present;
}

// The module handle of the one library there is.
HMODULE const kModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7D000000));

}  // namespace

SimLibrary& SimLibrary::instance() { return SimHost::instance().library(); }

uint32_t SimLibrary::processPacket(void* packet) { return instance().process(static_cast<uint8_t*>(packet)); }

uint32_t SimLibrary::process(uint8_t* p) {
    if (p == nullptr) return kBadBuffer;
    LibraryPacket rec;
    rec.type = p[kType];
    rec.command = p[kCommand];
    rec.controllerId = getLe32(p + kControllerId);
    rec.dataSize = getLe32(p + kDataSize);
    uint8_t* data = nullptr;
    // The packet carries a raw pointer. Copying its bytes avoids an unaligned read, as the packet
    // is only known as a byte pointer.
    std::memcpy(&data, p + kData, sizeof data);

    uint32_t status = 0;
    if (rec.type == kBzUt2TypeGeneral && rec.command == kBzUt2CmdInitialize) {
        // Initialization is handled without touching the host state, so scripted faults and the
        // answer hook do not apply to it. Repeating it succeeds again.
        initialized_ = true;
    } else if (!initialized_) {
        status = kNotInitialized;
    } else {
        std::string error;
        const bool read = SimHost::instance().transact(
            [&](HostState& state, bool& changed) { status = answer(state, rec, data, changed); }, error,
            StateParts::WithoutEvents);
        // Replaces whatever status the callback may have set, so a failed transaction is never
        // reported as success.
        if (!read) status = kBadBuffer;
        // Runs after the transaction and only on success, so what the hook writes changes the
        // caller's buffer, not the host model.
        if (status == 0 && data != nullptr && answerHook_ != nullptr)
            answerHook_(static_cast<uint32_t>(rec.type) << 8 | rec.command, data, rec.dataSize);
    }
    rec.status = status;
    // Refused packets are recorded too; only a null packet, turned away at the top, leaves no
    // record.
    packets_.push_back(rec);
    return status;
}

uint32_t SimLibrary::answer(HostState& state, const LibraryPacket& rec, uint8_t* data, bool& changed) {
    const uint32_t opcode = static_cast<uint32_t>(rec.type) << 8 | rec.command;
    Fault fault;
    // Comes before the other checks, so a fault can also answer a packet with an unknown
    // controller or command. The opcode joins type and command: type 11 with command 3 is 11 * 256
    // + 3 = 2819.
    if (state.takeFault({FaultKind::LibraryStatus, Fault::kAnyController, opcode}, fault, changed))
        return fault.error;
    const std::vector<uint32_t>& ids = state.library.controllerIds;
    const bool known = std::find(ids.begin(), ids.end(), rec.controllerId) != ids.end();
    if (rec.type == kBzUt2TypeGeneral &&
        (rec.command == kBzUt2CmdListControllers || rec.command == kBzUt2CmdControllerList)) {
        if (data == nullptr || rec.dataSize < kListAnswerSize) return kBadBuffer;
        std::memset(data, 0, kListAnswerSize);
        // Ids beyond the sixteenth are dropped and the count says 16; a longer list would run past
        // the 68 bytes checked above.
        const size_t n = std::min(ids.size(), kListCapacity);
        data[0] = static_cast<uint8_t>(n);
        for (size_t i = 0; i < n; ++i) putLe32(data + 4 + 4 * i, ids[i]);
        return 0;
    }
    if (rec.type == kBzUt2TypeControllerInfo && rec.command == kBzUt2CmdControllerInfo)
        return known ? libControllerInfo(state, rec.controllerId, data, rec.dataSize) : kUnknownController;
    if (rec.type == kBzUt2TypeFlashCard && rec.command == kBzUt2CmdCardStatus)
        return known ? flashCardStatus(state, rec.controllerId, data, rec.dataSize) : kUnknownController;
    if (rec.type == kBzUt2TypeController)
        return known ? hostCacheCommand(state, rec.command, data, rec.dataSize, changed) : kUnknownController;
    return kUnknownCommand;
}

}  // namespace sim

using sim::SimLibrary;

HMODULE LoadLibraryExA(const char* fileName, HANDLE, DWORD) {
    // Only the built-in library answers to its name; nothing is read from disk.
    if (fileName == nullptr || strcasecmp(fileName, SimLibrary::kFileName) != 0 ||
        !sim::libraryInstalled(nullptr)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // Every successful load returns this same handle, and loads are not counted.
    return sim::kModule;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    if (module != sim::kModule) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The entry point's name is case-sensitive, unlike the file name in LoadLibraryExA.
    if (procName == nullptr || std::strcmp(procName, SimLibrary::kEntryPoint) != 0) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(&SimLibrary::processPacket);
}

BOOL FreeLibrary(HMODULE module) {
    if (module != sim::kModule) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Nothing is unloaded: the handle keeps working and the library stays initialized.
    return TRUE;
}

int WSAStartup(WORD versionRequested, WSADATA* data) {
    if (data != nullptr) {
        data->wVersion = versionRequested;
        data->wHighVersion = 0x0202;
    }
    // Each start adds one and each WSACleanup takes one away, so balanced calls bring the count
    // back to where it was.
    SimLibrary::instance().socketsUp(1);
    return 0;
}

int WSACleanup() {
    SimLibrary::instance().socketsUp(-1);
    return 0;
}
