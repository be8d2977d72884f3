// The record of a version or help command: the command code, the adapter and
// the help word as typed (empty for none, "default" for the full text).
#pragma once

#include <cstdint>

#include "cli/ParsedObject.h"
#include "core/apstring.h"

class AppVersionParsedObject : public CopiedRecord<AppVersionParsedObject> {
public:
    AppVersionParsedObject(uint16_t commandId, string helpTopic, uint8_t adapterNumber);
    ~AppVersionParsedObject() override;

    string getHelpTopic() const { return helpTopic; }

private:
    string helpTopic;
};
