#include "parsers/AdapterInfo/AppVersionParsedObject.h"

#include "core/VxAlloc.h"

AppVersionParsedObject::AppVersionParsedObject(uint16_t commandId, string helpTopic, uint8_t adapterNumber)
    : ParsedObject(commandId, adapterNumber), helpTopic(helpTopic) {}

AppVersionParsedObject::~AppVersionParsedObject() = default;

ParsedObject* AppVersionParsedObject::clone() {
    return vxNew<AppVersionParsedObject>(commandId, helpTopic, adapterNumber);
}
