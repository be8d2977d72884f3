// Ids of the message rows that SecurityMessages.cpp defines: the security-key
// commands, key ids, secure virtual drives and instant secure erase. A row's id
// is named here once; the row and every caller use the name.
#pragma once

#include <cstdint>

namespace msg {

inline constexpr uint32_t kEncryptionDisabled = 0x36101;  // "Encryption is disabled on adapter %d \n"
// "FW already has Security key.  Can not create key but change Security key is possible. \n"
inline constexpr uint32_t kKeyAlreadyAssigned = 0x36102;
// "FW does not have Security key, create Security key first. \n"
inline constexpr uint32_t kKeyNotAssigned = 0x36103;
inline constexpr uint32_t kKeyIdTooLong = 0x36104;        // "KeyID must not exceed 256 characters. \n"
inline constexpr uint32_t kKeyOperationDone = 0x36105;    // "Adapter %d: Operation successfully done.\n"
inline constexpr uint32_t kKeyFormRule = 0x36106;         // "%s is case-sensitive. ..."
inline constexpr uint32_t kLdSecureFailed = 0x36109;      // "\nUnable to secure specified LD. \n"
inline constexpr uint32_t kLdSecureDone = 0x3610A;        // "\nMaking LD secure is successfully done. \n"
inline constexpr uint32_t kLdSecureNotAllowed = 0x3610B;  // "\nMaking LD Secure is not allowed. \n"
// "Security key is not assigned, can not destroy. \n"
inline constexpr uint32_t kNoKeyToDestroy = 0x3610C;
inline constexpr uint32_t kDestroyFailed = 0x3610E;  // "Unable to destroy Security Key on adapter %d \n"
inline constexpr uint32_t kKeyDestroyed = 0x3610F;   // "Security key has been destroyed on adapter %d \n"
// "Adapter %d: Secure Erase is not allowed on device at Enclosure - %s, Slot - %d. \n"
inline constexpr uint32_t kPdEraseNotAllowed = 0x36110;
// "Adapter %d: Pd Secure Erase is successfully done on device at Enclosure - %s, Slot - %d.\n"
inline constexpr uint32_t kPdEraseDone = 0x36111;
// "Adapter %d: Pd Secure Erase failed on device at Enclosure - %s, Slot - %d.\n"
inline constexpr uint32_t kPdEraseFailed = 0x36112;
inline constexpr uint32_t kKeyOperationFailed = 0x36113;  // "Adapter %d: Operation failed.\n"
// "Adapter %d: Security Key verification completed successfully.\n"
inline constexpr uint32_t kKeyVerified = 0x36115;
inline constexpr uint32_t kKeyVerifyFailed = 0x36116;  // "Adapter %d: Security Key verification failed.\n"
// "Unable to destroy Security Key as one or more secure VDs are present.\n"
inline constexpr uint32_t kSecureVdsPresent = 0x36118;
// "This option is deprecated So please use PdInstantSecureErase option.\n "
inline constexpr uint32_t kReprovisionDeprecated = 0x3611A;
inline constexpr uint32_t kEkmNotSupported = 0x3611D;  // "External Key Management Server is not supported\n"
// "Neither External Key Management Client nor boot agent are availbale in the system. ..."
inline constexpr uint32_t kNoKeyAgent = 0x3611F;
inline constexpr uint32_t kAdapterKeyId = 0x31F05;        // "Key ID on Adapter-%d: %s\n"
inline constexpr uint32_t kAdapterKeyIdFailed = 0x31F06;  // "Failed to get the Key ID on Adapter-%d\n"
inline constexpr uint32_t kKeyIdSet = 0x31F07;            // "Creation of Key ID on Adapter %d Successful\n"
inline constexpr uint32_t kKeyIdSetFailed = 0x31F08;      // "Failed to Create the Key ID on Adapter %d \n"
inline constexpr uint32_t kPdKeyId = 0x33508;             // "Key ID on Device(Encl-%s Slot-%d): %s\n"
inline constexpr uint32_t kPdKeyIdFailed =
    0x33509;  // "Failed to get the Key ID on Device (Encl-%s Slot-%d)\n"

}  // namespace msg
