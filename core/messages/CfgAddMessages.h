// Ids of the message rows that CfgAddMessages.cpp defines and the program prints by
// name. A row's id is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

// plus the rule code 1..12 of a refused drive list: the rows 0x35051..0x3505C
inline constexpr uint32_t kDriveListRuleBase = 0x35050;
inline constexpr uint32_t kNotADisk = 0x35071;         // "\nDevice at [%s : %d] is not Disk\n"
inline constexpr uint32_t kConfigureFailed = 0x35073;  // "\nAdapter %d: Configure Adapter Failed\n"
inline constexpr uint32_t kConfigured = 0x35074;       // "\nAdapter %d: Configured the Adapter!!\n"
// "\nAdapter %d: Slicing spanned arrays is not supported..."
inline constexpr uint32_t kNoSpanSlicing = 0x35076;
// "\nAt least two arrays must be specified to configure spanned VD.\n"
inline constexpr uint32_t kTwoArraysNeeded = 0x35077;
// "\nConfiguration is currently not possible on adapter %d.\n"
inline constexpr uint32_t kConfigNotPossible = 0x35078;
inline constexpr uint32_t kCreatedVd = 0x3507A;  // "Adapter %d: Created VD %d\n"
// "Encryption Type does not match with existing VD(s)..."
inline constexpr uint32_t kEncryptionMismatch = 0x35088;
// "\nAtleast one drive in the disk group selected is secured by FDE..."
inline constexpr uint32_t kSecuredDriveInGroup = 0x35089;
// "Adapter %d: This configuration shall not be backwards compatible..."
inline constexpr uint32_t kNotBackwardsCompatible = 0x36043;
inline constexpr uint32_t kAddToOsFailed = 0x36067;  // "Failed while adding the configuration to OS.\n"
inline constexpr uint32_t kSpinningUp = 0x36069;  // "\nSpun Down PD's are being Spun Up for Configuration\n"
// "Out of %d PD's Spun Down %d PD's are Spun Up so far\n"
inline constexpr uint32_t kSpinUpProgress = 0x36070;
inline constexpr uint32_t kSpunUpOnly = 0x36071;   // "\n Only %d Spun Up out of %d drives\n"
inline constexpr uint32_t kOtherSpinUp = 0x36072;  // "\nAnother set of PD's is being Spun Up by Controller\n"
inline constexpr uint32_t kSpinUpDone = 0x36073;   // "\nSpin up of %d drives is successful\n"
inline constexpr uint32_t kSpinUpFailed = 0x36074;  // "\n Failed to spin up PD's\n"

}  // namespace msg
