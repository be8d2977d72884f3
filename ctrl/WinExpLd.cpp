#include "ctrl/WinExpLd.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Result.h"
#include "ctrl/CbxOpcodes.h"
#include "ctrl/Controller.h"
#include "ctrl/DcmdCbxDpParams.h"
#include "platform/VxScsiPassThrough.h"

namespace {

// A device identifier: the start of an identification page (0x83), its
// 4-byte header included; byte 3 is the page length.
constexpr size_t kIdSize = 64;
constexpr size_t kIdPageCode = 1;
constexpr size_t kIdPageLength = 3;
constexpr size_t kIdHeaderSize = 4;
constexpr size_t kIdFirstType = 5;  // low four bits: the first descriptor's designator type
constexpr uint8_t kNaaDesignator = 3;
constexpr uint8_t kIdentificationPage = 0x83;

// The identifier table has room for this many virtual drives or views.
constexpr size_t kMaxIds = 64;
constexpr unsigned kMaxDisks = 256;

// Virtual-drive list.
constexpr uint32_t kLdListSize = 1032;
constexpr size_t kLdListCount = 0;  // u32
constexpr size_t kLdListEntries = 8;
constexpr size_t kLdListEntrySize = 16;  // target id in byte 0
static_assert(kLdListEntries + kLdListEntrySize * kMaxIds <= kLdListSize);

// Controller information: the most virtual drives the controller allows.
constexpr uint32_t kCtrlInfoSize = 2048;
constexpr size_t kCtrlInfoMaxLds = 1343;
static_assert(kCtrlInfoMaxLds < kCtrlInfoSize);

// Virtual-drive information.
constexpr uint32_t kLdInfoSize = 384;
constexpr size_t kLdInfoIdentifier = 304;
static_assert(kLdInfoIdentifier + kIdSize <= kLdInfoSize);

// View list: a 152-byte header and room for a 152-byte record per view; the
// target id of view i sits at 73 + 144 i.
constexpr uint32_t kViewListUnit = 152;
constexpr size_t kViewListCount = 4;  // u32
constexpr size_t kViewTargetBase = 73;
constexpr size_t kViewTargetStride = 144;
static_assert(kViewListCount + 4 <= kViewTargetBase && kViewTargetBase < kViewListUnit);

// View information.
constexpr uint32_t kViewInfoSize = 144;
constexpr size_t kViewInfoIdentifier = 72;
static_assert(kViewInfoIdentifier + kIdSize <= kViewInfoSize);

// The INQUIRY of the identification page through the buffered pass-through:
// the request block, its sense area, then the data.
constexpr DWORD kSenseOffset = 60;
constexpr BYTE kSenseSize = 32;
constexpr DWORD kDataOffset = 92;
constexpr DWORD kDataSize = 96;
constexpr DWORD kTimeoutSeconds = 2;
constexpr BYTE kInquiry = 0x12;
static_assert(sizeof(SCSI_PASS_THROUGH) <= kSenseOffset && kSenseOffset + kSenseSize == kDataOffset);

struct IdEntry {
    uint32_t target = 0;
    std::array<uint8_t, kIdSize> id{};
};
using IdTable = std::vector<IdEntry>;

struct DiskEntry {
    uint32_t target = 0;
    uint32_t disk = 0;
    uint32_t pathId = 0;
    uint32_t targetId = 0;
    char name[16] = {};
};
using DiskMap = std::vector<DiskEntry>;

// How many leading bytes of an identifier count: its header and page.
size_t idLength(const uint8_t* id) { return std::min<size_t>(id[kIdPageLength] + kIdHeaderSize, kIdSize); }

uint32_t sendDcmd(Controller* controller, uint32_t opcode, uint32_t mbox0, std::vector<uint8_t>& buffer) {
    std::fill(buffer.begin(), buffer.end(), 0);
    DcmdCbxDpParams params(opcode, mbox0, 0, 0, buffer.data(), static_cast<uint32_t>(buffer.size()), 0, 0);
    return controller->execute(&params);
}

// Reads the identifier of one virtual drive or view into the table.
uint32_t addIdentifier(Controller* controller, uint32_t opcode, uint32_t target, size_t offset, uint32_t size,
                       IdTable& table) {
    std::vector<uint8_t> info(size);
    const uint32_t status = sendDcmd(controller, opcode, target, info);
    if (status != 0) return status;
    IdEntry e;
    e.target = target;
    std::copy_n(info.begin() + static_cast<long>(offset), kIdSize, e.id.begin());
    table.push_back(e);
    return 0;
}

uint32_t ldIdentifiers(Controller* controller, IdTable& table) {
    std::vector<uint8_t> list(kLdListSize);
    uint32_t status = sendDcmd(controller, kDcmdLdGetList, 0, list);
    if (status != 0) return status;
    // The firmware's count is not trusted past the table or the list.
    const size_t count = std::min<size_t>(getLe32(list.data() + kLdListCount), kMaxIds);
    std::vector<uint8_t> ctrlInfo(kCtrlInfoSize);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t target = list[kLdListEntries + kLdListEntrySize * i];
        status = sendDcmd(controller, kDcmdCtrlGetInfo, 0, ctrlInfo);
        if (status != 0) continue;
        if (target >= ctrlInfo[kCtrlInfoMaxLds]) {
            status = kFailed;
            continue;
        }
        status = addIdentifier(controller, kDcmdLdGetInfo, target, kLdInfoIdentifier, kLdInfoSize, table);
    }
    return status;
}

uint32_t viewIdentifiers(Controller* controller, IdTable& table) {
    std::vector<uint8_t> head(kViewListUnit);
    uint32_t status = sendDcmd(controller, kDcmdLdGetRepositoryInfo, 0, head);
    if (status != 0) return status;
    size_t count = std::min<size_t>(getLe32(head.data() + kViewListCount), kMaxIds);
    std::vector<uint8_t> list(count * kViewListUnit + kViewListUnit);
    status = sendDcmd(controller, kDcmdLdGetRepositoryInfo, 0, list);
    if (status != 0) return status;
    // The second answer may count more views than the first made room for.
    count = std::min<size_t>(count, getLe32(list.data() + kViewListCount));
    std::vector<uint8_t> ctrlInfo(kCtrlInfoSize);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t target = list[kViewTargetBase + kViewTargetStride * i];
        status = sendDcmd(controller, kDcmdCtrlGetInfo, 0, ctrlInfo);
        if (status != 0) continue;
        status =
            addIdentifier(controller, kDcmdLdGetViewInfo, target, kViewInfoIdentifier, kViewInfoSize, table);
    }
    return status;
}

// Closes an opened disk on every path out.
struct OpenDisk {
    HANDLE handle;
    explicit OpenDisk(const char* name)
        : handle(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr)) {}
    ~OpenDisk() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    OpenDisk(const OpenDisk&) = delete;
    OpenDisk& operator=(const OpenDisk&) = delete;
};

bool readAddress(const char* path, SCSI_ADDRESS& address) {
    OpenDisk disk(path);
    if (disk.handle == INVALID_HANDLE_VALUE) return false;
    address = SCSI_ADDRESS{};
    address.Length = sizeof address;
    DWORD returned = 0;
    return DeviceIoControl(disk.handle, IOCTL_SCSI_GET_ADDRESS, &address, sizeof address, &address,
                           sizeof address, &returned, nullptr) != FALSE;
}

bool readIdentification(const char* path, uint8_t (&data)[kDataSize]) {
    OpenDisk disk(path);
    if (disk.handle == INVALID_HANDLE_VALUE) return false;
    alignas(SCSI_PASS_THROUGH) uint8_t buffer[kDataOffset + kDataSize] = {};
    SCSI_PASS_THROUGH spt{};
    spt.Length = sizeof spt;
    spt.CdbLength = 6;
    spt.SenseInfoLength = kSenseSize;
    spt.DataIn = SCSI_IOCTL_DATA_IN;
    spt.DataTransferLength = kDataSize;
    spt.TimeOutValue = kTimeoutSeconds;
    spt.DataBufferOffset = kDataOffset;
    spt.SenseInfoOffset = kSenseOffset;
    const BYTE cdb[6] = {kInquiry, 0x01, kIdentificationPage, 0x00, static_cast<BYTE>(kDataSize), 0x00};
    std::memcpy(spt.Cdb, cdb, sizeof cdb);
    std::memcpy(buffer, &spt, sizeof spt);
    DWORD returned = 0;
    if (!DeviceIoControl(disk.handle, IOCTL_SCSI_PASS_THROUGH, buffer, sizeof spt, buffer, sizeof buffer,
                         &returned, nullptr))
        return false;
    std::memcpy(data, buffer + kDataOffset, kDataSize);
    return true;
}

// Walks the disks in number order. Every disk carrying a table entry's
// identifier adds a map entry, so a virtual drive reached over two paths
// has two; the walk ends once every entry has a disk.
uint32_t mapDisks(const IdTable& table, DiskMap& map) {
    std::vector<bool> found(table.size(), false);
    size_t foundCount = 0;
    uint32_t status = 0;
    for (unsigned n = 0; n < kMaxDisks; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "\\\\.\\PhysicalDrive%u", n);
        SCSI_ADDRESS address{};
        uint8_t data[kDataSize] = {};
        status = kFailed;
        if (!readAddress(path, address) || !readIdentification(path, data)) continue;
        if (data[kIdPageCode] != kIdentificationPage || (data[kIdFirstType] & 0x0F) != kNaaDesignator)
            continue;
        status = 0;
        const size_t length = idLength(data);
        for (size_t i = 0; i < table.size(); ++i) {
            const IdEntry& e = table[i];
            if (e.id[kIdPageLength] != data[kIdPageLength] || std::memcmp(e.id.data(), data, length) != 0)
                continue;
            DiskEntry d;
            d.target = e.target;
            d.disk = n;
            d.pathId = address.PathId;
            d.targetId = address.TargetId;
            std::snprintf(d.name, sizeof d.name, "%s %u", "Disk", n);
            map.push_back(d);
            if (!found[i]) {
                found[i] = true;
                ++foundCount;
            }
            break;
        }
        if (foundCount == table.size()) return 0;
    }
    return status;
}

uint32_t nameOf(uint32_t (*identifiers)(Controller*, IdTable&), uint32_t targetId, char* name,
                Controller* controller) {
    if (name == nullptr) return kFailed;
    std::snprintf(name, ExpLd::kNameSize, "%s", "NULL");
    if (controller == nullptr) return kFailed;
    IdTable table;
    uint32_t status = identifiers(controller, table);
    if (status != 0 || table.empty()) return status;
    DiskMap map;
    status = mapDisks(table, map);
    for (const DiskEntry& d : map) {
        if (d.target != targetId) continue;
        std::snprintf(name, ExpLd::kNameSize, "%s", d.name);
        break;
    }
    return status;
}

}  // namespace

WinExpLd* WinExpLd::getInstance(uint8_t) {
    static WinExpLd instance;
    return &instance;
}

namespace {
WinExpLd::ExposeAnswer gExposeAnswer = nullptr;
}  // namespace

void WinExpLd::setExposeAnswer(ExposeAnswer answer) { gExposeAnswer = answer; }

uint32_t WinExpLd::exposeLds(Controller*, uint32_t targetId, uint32_t mode) {
    return gExposeAnswer != nullptr ? gExposeAnswer(targetId, mode) : 0;
}

uint32_t WinExpLd::getLdOsDriveName(uint32_t targetId, char* name, Controller* controller) {
    return nameOf(ldIdentifiers, targetId, name, controller);
}

uint32_t WinExpLd::getViewOsDriveName(uint32_t targetId, char* name, Controller* controller) {
    return nameOf(viewIdentifiers, targetId, name, controller);
}
