// A small configuration on the drives of the simulated `levels` host, for
// the commands that print the model's texts of virtual drives and drives
// whole, and those texts written out by hand.
//
// Six arrays, in this order: 0 {drive 0} with two RAID 0 virtual drives
// (targets 0 and 1), 1 {drive 1} with RAID 0 target 3, 2 {drive 31} with SSD
// cache volume 2, 3 {2, 3} and 4 {7, 8} with RAID 10 target 4 over both, and
// 5 {drive 32} with SSD cache volume 5. Drive 34 stays a global hot spare,
// drive 35 (enclosure 253, slot 11) a spare dedicated to array 1. Drives 0
// to 3, 7 and 8 are SAS disks of 2 TB in enclosure 252, slot = id; 31 and 32
// SAS SSDs of 240 GB in enclosure 253, slots 7 and 8.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/SimEntityKinds.h"
#include "sim/model/SimModel.h"

namespace vxtest {

inline void useSmallConfiguration(sim::ControllerModel& c) {
    c.arrays = {sim::newArray(0, {0}),    sim::newArray(1, {1}),    sim::newArray(2, {31}),
                sim::newArray(3, {2, 3}), sim::newArray(4, {7, 8}), sim::newArray(5, {32})};
    c.virtualDrives.clear();
    auto add = [&c](const char* name, sim::RaidLevel level, std::vector<uint32_t> spans, uint64_t gb,
                    bool ssdCache, sim::WritePolicy write) {
        sim::VirtualDriveModel v = sim::newEntity<sim::VirtualDriveModel>();
        v.target = static_cast<uint16_t>(c.virtualDrives.size());
        v.name = name;
        v.level = static_cast<uint8_t>(level);
        v.stripKb = 256;
        v.spans = std::move(spans);
        v.blocks = gb * 1953125;  // decimal gigabytes in 512-byte blocks
        v.ssdCache = ssdCache;
        v.writePolicy = static_cast<uint8_t>(write);
        c.virtualDrives.push_back(std::move(v));
    };
    using L = sim::RaidLevel;
    constexpr sim::WritePolicy kWb = sim::WritePolicy::WriteBack;
    add("scratch", L::Raid0, {0}, 1000, false, kWb);
    add("temp", L::Raid0, {0}, 500, false, kWb);
    add("cache-wb", L::Raid0, {2}, 200, true, kWb);
    add("boot", L::Raid0, {1}, 1000, false, kWb);
    add("db", L::Raid10, {3, 4}, 1800, false, kWb);
    add("cache-wt", L::Raid0, {5}, 200, true, sim::WritePolicy::WriteThrough);
}

// Sizes below: blocks / 2 KiB, cut to whole MiB, then shown in the largest
// unit with three fraction digits cut (not rounded) from the remainder in
// 1024ths; an exact fraction loses its trailing zeros.
inline std::string smallConfigVdText(uint16_t target) {
    const std::string policies =
        "Default Cache Policy: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n"
        "Current Cache Policy: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n"
        "Default Access Policy: Read/Write\n"
        "Current Access Policy: Read/Write\n"
        "Disk Cache Policy   : Disk's Default\n"
        "Encryption Type     : None\n"
        "Default Power Savings Policy: Controller Defined\n"
        "Current Power Savings Policy: Controller Defined\n"
        "Can spin up in 1 minute: No\n"
        "LD has drives that support T10 power conditions: No\n"
        "LD's IO profile supports MAX power savings with cached writes: No\n"
        "Bad Blocks Exist: No\n"
        "Is VD Cached: No\n";
    const auto raid0 = [&](const char* name, const char* size) {
        return std::string("Name                :") + name +
               "\nRAID Level          : Primary-0, Secondary-0, RAID Level Qualifier-0\n"
               "Size                : " +
               size +
               "\nSector Size         : 512\nIs VD emulated      : No\nParity Size         : 0\n"
               "State               : Optimal\nStrip Size          : 256 KB\n"
               "Number Of Drives    : 1\nSpan Depth          : 1\n" +
               policies;
    };
    const auto cache = [](const char* name, const char* write) {
        // 200 GB: 390625000 blocks, 190734 MiB = 186 GiB + 270/1024.
        const std::string policy = std::string(write) + ", ReadAhead, Direct, No Write Cache if Bad BBU\n";
        return std::string("Virtual Drive Type    : Quickstack \nName          : ") + name +
               "\nRAID Level        : Primary-0, Secondary-0\nState             : Optimal\n"
               "Size          : 186.263 GB\nTarget Id of the Associated LDs : None \n"
               "Default Cache Policy  : " +
               policy + "Current Cache Policy  : " + policy;
    };
    switch (target) {
        // 1000 GB: 1953125000 blocks, 953674 MiB = 931 GiB + 330/1024.
        case 0: return raid0("scratch", "931.322 GB");
        // 500 GB: 976562500 blocks, 476837 MiB = 465 GiB + 677/1024.
        case 1: return raid0("temp", "465.661 GB");
        case 2: return cache("cache-wb", "WriteBack");
        case 3: return raid0("boot", "931.322 GB");
        // 1800 GB: 3515625000 blocks, 1716613 MiB, 1676 GiB = 1 TiB + 652/1024;
        // a mirror holds as much again.
        case 4:
            return "Name                :db\n"
                   "RAID Level          : Primary-1, Secondary-3, RAID Level Qualifier-0\n"
                   "Size                : 1.636 TB\nSector Size         : 512\nIs VD emulated      : No\n"
                   "Mirror Data         : 1.636 TB\nState               : Optimal\n"
                   "Strip Size          : 256 KB\nNumber Of Drives per span:2\nSpan Depth          : 2\n" +
                   policies;
        case 5: return cache("cache-wt", "WriteThrough");
        default: return "";
    }
}

// The three texts of a drive of the configuration, printed one after the
// other. Its position counts the disk groups in array order, of every kind.
inline std::string smallConfigDriveText(uint16_t id) {
    struct Row {
        uint16_t id;
        const char* enclosure;
        const char* slot;
        const char* position;
        const char* address;  // WWN and SAS address: 5000c50000, enclosure, id << 4
        const char* serial;
        const char* temperature;
        bool ssd;
    };
    static const Row kRows[] = {
        {0, "252", "0", "DiskGroup: 0, Span: 0, Arm: 0", "fc0000", "VX5000FC00", "31C (87.80 F)", false},
        {1, "252", "1", "DiskGroup: 2, Span: 0, Arm: 0", "fc0010", "VX5001FC01", "32C (89.60 F)", false},
        {2, "252", "2", "DiskGroup: 3, Span: 0, Arm: 0", "fc0020", "VX5002FC02", "33C (91.40 F)", false},
        {3, "252", "3", "DiskGroup: 3, Span: 0, Arm: 1", "fc0030", "VX5003FC03", "34C (93.20 F)", false},
        {7, "252", "7", "DiskGroup: 3, Span: 1, Arm: 0", "fc0070", "VX5007FC07", "32C (89.60 F)", false},
        {8, "252", "8", "DiskGroup: 3, Span: 1, Arm: 1", "fc0080", "VX5008FC08", "33C (91.40 F)", false},
        {31, "253", "7", "DiskGroup: 1, Span: 0, Arm: 0", "fd01f0", "VX501FFD07", "28C (82.40 F)", true},
        {32, "253", "8", "DiskGroup: 4, Span: 0, Arm: 0", "fd0200", "VX5020FD08", "29C (84.20 F)", true},
    };
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (r.id == id) row = &r;
    if (row == nullptr) return "";
    std::string wwn = row->address;
    for (char& ch : wwn) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // 2 TB disk: 3907029168 blocks, 1907729 MiB, 1863 GiB = 1 TiB + 839/1024;
    // coerced to whole 128 MiB units, 3906994176 blocks, the same 1.819 TB.
    // 240 GB SSD: 468862128 blocks, 228936 MiB = 223 GiB + 584/1024; coerced,
    // 468713472 blocks, 228864 MiB = 223 GiB + 512/1024.
    const std::string sizes =
        row->ssd
            ? "Raw Size: 223.570 GB [0x1bf244b0 Sectors]\nNon Coerced Size: 223.570 GB [0x1bf244b0 Sectors]\n"
              "Coerced Size: 223.5 GB [0x1bf00000 Sectors]\n"
            : "Raw Size: 1.819 TB [0xe8e088b0 Sectors]\nNon Coerced Size: 1.819 TB [0xe8e088b0 Sectors]\n"
              "Coerced Size: 1.819 TB [0xe8e00000 Sectors]\n";
    return std::string("Enclosure Device ID: ") + row->enclosure + "\nSlot Number: " + row->slot +
           "\nDrive's position: " + row->position +
           "\nEnclosure position: 1\nDevice Id: " + std::to_string(id) + "\nWWN: 5000C50000" + wwn +
           "\nSequence Number: 1\nMedia Error Count: 0\nOther Error Count: 0\n"
           "Predictive Failure Count: 0\nLast Predictive Failure Event Seq Number: 0\nPD Type: SAS\n\n" +
           sizes +
           "Sector Size:  512\nLogical Sector Size:  512\nPhysical Sector Size:  512\n"
           "Firmware state: Online, Spun Up\nDevice Firmware Level: A001\nShield Counter: 0\n"
           "Successful diagnostics completion on :  N/A\nSAS Address(0): 0x5000c50000" +
           row->address + "\nConnected Port Number: 0(path0) \nInquiry Data: VXSIM   " +
           (row->ssd ? "SAS SSD 240G    " : "SAS HDD 2T      ") + "A001" + row->serial +
           "          \n"
           "FDE Capable: Not Capable\nFDE Enable: Disable\nSecured: Unsecured\nLocked: Unlocked\n"
           "Needs EKM Attention: No\nForeign State: None \nDevice Speed: 6.0Gb/s \nLink Speed: 6.0Gb/s \n"
           "Media Type: " +
           (row->ssd ? "Solid State Device" : "Hard Disk Device") +
           "\nDrive Temperature :" + row->temperature +
           "\nPI Eligibility:  No \nDrive is formatted for PI information:  No\nPI: No PI\nPort-0 :\n"
           "Port status: Active\nPort's Linkspeed: 6.0Gb/s \nDrive has flagged a S.M.A.R.T alert : No\n\n\n\n";
}

}  // namespace vxtest
