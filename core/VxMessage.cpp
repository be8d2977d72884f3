#include "core/VxMessage.h"

#include <cstdarg>

#include "core/FileIOLibStdC.h"
#include "core/MessageTable.h"
#include "core/TextTable.h"
#include "core/VxAlloc.h"
#include "core/VxFormat.h"
#include "core/VxPrint.h"

VxMessage::~VxMessage() { delete text_; }

string* VxMessage::getText() {
    delete text_;
    const char* row = MessageTable::instance().find(id_);
    text_ = vxNew<string>(row ? row : "");
    return text_;
}

void printMessage(uint32_t id, ...) {
    VxMessage* message = vxNew<VxMessage>(id);
    if (!message) return;
    string* text = message->getText();
    if (text && text->length() > 0) {
        char buffer[kConsoleMessageBufferSize] = {};
        va_list ap;
        va_start(ap, id);
        vxFormatV(buffer, sizeof buffer, text->c_str(), ap);
        va_end(ap);
        OsVxPrint::getInstance()->print(string(buffer));
    }
    delete message;
}

uint32_t printMessageToFile(FileHandle* file, uint32_t id, ...) {
    VxMessage message(id);
    string* text = message.getText();
    if (!text || text->length() == 0) return 0;
    char buffer[kFileMessageBufferSize] = {};
    va_list ap;
    va_start(ap, id);
    vxFormatV(buffer, sizeof buffer, text->c_str(), ap);
    va_end(ap);
    return FileIOLibStdC::getInstance()->printf(file, "%s", buffer) == -1 ? 0xFFFFFFFFu : 0u;
}

const string& getToolMessageText(uint16_t id) {
    static const TextTable table{
        {0x0001, "Fatal error - Command Tool invoked with wrong parameters"},
        {0x0101, "Error - Invalid option %s specified"},
    };
    return table.get(id);
}

void printToolMessage(unsigned id, ...) {
    const string& text = getToolMessageText(static_cast<uint16_t>(id));
    if (text.length() == 0) return;
    char buffer[kFileMessageBufferSize] = {};
    va_list ap;
    va_start(ap, id);
    vxFormatV(buffer, sizeof buffer, text.c_str(), ap);
    va_end(ap);
    OsVxPrint::getInstance()->print(string(buffer));
}
