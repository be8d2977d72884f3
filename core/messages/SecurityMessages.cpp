// The rows of the drive-security commands: the controller's security key,
// key ids, secure virtual drives and instant secure erase.
#include "core/messages/SecurityMessages.h"

#include "core/MessageTable.h"

namespace {

// Outcomes of security-key, key-id and secure-erase requests are mapped here from ids to
// printf-style texts. The rows only describe a result: the 256-character limit and the key form
// rule are wording, so editing them changes no check. Where an adapter number appears it is the
// first value, and the drive key-id rows start with the enclosure string instead. kPdKeyId
// therefore takes string, integer, string, while kAdapterKeyId takes integer, string.
const MessageRow kRows[] = {
    {msg::kEncryptionDisabled, 0, "Encryption is disabled on adapter %d \n"},
    {msg::kKeyAlreadyAssigned, 0,
     "FW already has Security key.  Can not create key but change Security key is possible. \n"},
    {msg::kKeyNotAssigned, 0, "FW does not have Security key, create Security key first. \n"},
    {msg::kKeyIdTooLong, 0, "KeyID must not exceed 256 characters. \n"},
    {msg::kKeyOperationDone, 0, "Adapter %d: Operation successfully done.\n"},
    {msg::kKeyFormRule, 0,
     "%s is case-sensitive.  It must be between eight and thirty-two \ncharacters and contain at least one "
     "number, one lowercase letter, one \nuppercase letter and one non-alphanumeric character(e.g. < > @ +). \n"},
    {msg::kLdSecureFailed, 0, "\nUnable to secure specified LD. \n"},
    {msg::kLdSecureDone, 0, "\nMaking LD secure is successfully done. \n"},
    {msg::kLdSecureNotAllowed, 0, "\nMaking LD Secure is not allowed. \n"},
    {msg::kNoKeyToDestroy, 0, "Security key is not assigned, can not destroy. \n"},
    {msg::kDestroyFailed, 0, "Unable to destroy Security Key on adapter %d \n"},
    {msg::kKeyDestroyed, 0, "Security key has been destroyed on adapter %d \n"},
    {msg::kPdEraseNotAllowed, 0,
     "Adapter %d: Secure Erase is not allowed on device at Enclosure - %s, Slot - %d. \n"},
    {msg::kPdEraseDone, 0,
     "Adapter %d: Pd Secure Erase is successfully done on device at Enclosure - %s, Slot - %d.\n"},
    {msg::kPdEraseFailed, 0, "Adapter %d: Pd Secure Erase failed on device at Enclosure - %s, Slot - %d.\n"},
    {msg::kKeyOperationFailed, 0, "Adapter %d: Operation failed.\n"},
    {msg::kKeyVerified, 0, "Adapter %d: Security Key verification completed successfully.\n"},
    {msg::kKeyVerifyFailed, 0, "Adapter %d: Security Key verification failed.\n"},
    {msg::kSecureVdsPresent, 0, "Unable to destroy Security Key as one or more secure VDs are present.\n"},
    {msg::kReprovisionDeprecated, 0,
     "This option is deprecated So please use PdInstantSecureErase option.\n "},
    {msg::kEkmNotSupported, 0, "External Key Management Server is not supported\n"},
    {msg::kNoKeyAgent, 0,
     "Neither External Key Management Client nor boot agent are availbale in the system.\n Hence the requested "
     "operation can not be performed.\n"},
    {msg::kAdapterKeyId, 0, "Key ID on Adapter-%d: %s\n"},
    {msg::kAdapterKeyIdFailed, 0, "Failed to get the Key ID on Adapter-%d\n"},
    {msg::kKeyIdSet, 0, "Creation of Key ID on Adapter %d Successful\n"},
    {msg::kKeyIdSetFailed, 0, "Failed to Create the Key ID on Adapter %d \n"},
    {msg::kPdKeyId, 0, "Key ID on Device(Encl-%s Slot-%d): %s\n"},
    {msg::kPdKeyIdFailed, 0, "Failed to get the Key ID on Device (Encl-%s Slot-%d)\n"},
};

}  // namespace

// Ids have gaps and are not ascending, as 0x3611F is followed by 0x31F05, so a row's position says
// nothing about its id. Some ids also sit beside those of other families: 0x33508 follows 0x33507
// in the spare-drive messages, so compare all the headers before choosing a new one. In
// kKeyFormRule the adjacent literals join into one string, and the space ending the first piece
// keeps "one" and "number" apart.
VX_DEFINE_MESSAGE_FAMILY(SecurityMessages, kRows)
