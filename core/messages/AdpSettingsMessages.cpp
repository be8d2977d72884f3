// The rows of the settings file and the settings verification.
#include "core/messages/AdpSettingsMessages.h"

#include "core/MessageTable.h"

namespace {

const MessageRow kRows[] = {
    {msg::kSettingsInvalidKey, 0, "\nInvalid Key: %s\n"},
    {msg::kSettingsInvalidValue, 0, "\nFailed to Program the Adapter because of invalid value of key: %s.\n"},
};

}  // namespace

VX_DEFINE_MESSAGE_FAMILY(AdpSettingsMessages, kRows)
