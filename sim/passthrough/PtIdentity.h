// How the simulated devices identify themselves: the standard INQUIRY data
// and the device identification VPD page (0x83) of drives, enclosures and
// virtual drives, built from the model. The firmware hands the same bytes out
// elsewhere (a drive's information block carries its INQUIRY data and page
// 0x83, a virtual drive's information its identifier), so every reply that
// names a device builds them here and the device always looks the same.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/model/SimModel.h"

namespace sim::ptid {

// Standard INQUIRY data, as the devices answer it.
namespace inquiry {
constexpr size_t kDeviceType = 0;
constexpr size_t kVersion = 2;
constexpr size_t kResponseFormat = 3;
constexpr size_t kAdditionalLength = 4;
constexpr size_t kFlags6 = 6;           // bit 6: enclosure services
constexpr size_t kFlags7 = 7;           // bit 1: command queuing
constexpr size_t kVendor = 8;           // 8 bytes
constexpr size_t kProduct = 16;         // 16 bytes
constexpr size_t kRevision = 32;        // 4 bytes
constexpr size_t kVendorSpecific = 36;  // 20 bytes: the serial number
constexpr size_t kSize = 96;
static_assert(kVendor + 8 == kProduct && kProduct + 16 == kRevision && kRevision + 4 == kVendorSpecific &&
              kVendorSpecific + 20 <= kSize);
}  // namespace inquiry

std::vector<uint8_t> driveInquiry(const DriveModel& d);
std::vector<uint8_t> enclosureInquiry(const EnclosureModel& e);
// Every virtual drive of a controller shows the same identity strings.
std::vector<uint8_t> virtualDriveInquiry(const ControllerModel& c);

// The whole device identification page. Its first designator is the NAA
// name of the logical unit: a SAS drive's SAS address, a SATA drive's world
// wide name, an enclosure's logical identifier, a virtual drive's 16-byte
// name. A SAS drive adds its target port and its name as a SCSI name string
// ("naa." and the hex digits), a SATA drive its vendor identification.
std::vector<uint8_t> driveIdentification(const DriveModel& d);
std::vector<uint8_t> enclosureIdentification(const ControllerModel& c, const EnclosureModel& e);
std::vector<uint8_t> virtualDriveIdentification(const ControllerModel& c, const VirtualDriveModel& v);
// A snapshot view's, made as a virtual drive's with the view's target id.
std::vector<uint8_t> viewIdentification(const ControllerModel& c, const SnapshotViewModel& v);

// An enclosure's logical identifier (NAA), also in its configuration page.
uint64_t enclosureLogicalId(const ControllerModel& c, const EnclosureModel& e);

// The SAS-SATA bridge in front of a bridged drive: what the drive
// information names it by and what its log page (0x35) reports.
namespace bridge {
constexpr char kVendor[] = "KORVIN";
constexpr char kProduct[] = "SS-BRIDGE 7";
constexpr char kRevision[] = "B210";
constexpr char kFirmware[] = "02.10.00.07";  // 12 bytes in the page
constexpr char kBootLoader[] = "01.04.00.02";
constexpr char kConfig[] = "CFG-0033";  // 8 bytes
}  // namespace bridge

// The model number a SATA drive reports (40 characters at most): its own
// when the model names one, else vendor and product joined by a blank.
std::string ataModel(const DriveModel& d);

}  // namespace sim::ptid
