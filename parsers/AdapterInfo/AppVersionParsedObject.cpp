/*
 * Stores the help word in the record and leaves command code and adapter to the base.
 */
#include "parsers/AdapterInfo/AppVersionParsedObject.h"

#include "core/VxAlloc.h"

AppVersionParsedObject::AppVersionParsedObject(uint16_t commandId, string helpTopic, uint8_t adapterNumber)
    : CopiedRecord(commandId, adapterNumber), helpTopic(helpTopic) {}

AppVersionParsedObject::~AppVersionParsedObject() = default;
