/*
 * Turns a message id into finished text: the row is looked up, vxFormat fills a fixed stack buffer
 * from the packed arguments, and the result goes to the console printer or an open file. An empty
 * text ends the call before any argument is read. Tool messages take the same path from a static
 * table of their own.
 */
#include "core/VxMessage.h"

#include "core/FileIOLibStdC.h"
#include "core/MessageTable.h"
#include "core/TextTable.h"
#include "core/VxAlloc.h"
#include "core/VxFormat.h"
#include "core/VxPrint.h"

VxMessage::~VxMessage() { delete text_; }

// Each call frees the text of the one before, so a pointer got earlier must not be used after it.
string* VxMessage::getText() {
    delete text_;
    const char* row = MessageTable::instance().find(id_);
    text_ = vxNew<string>(row ? row : "");
    return text_;
}

void printMessagePacked(uint32_t id, FormatArgs& args) {
    VxMessage* message = vxNew<VxMessage>(id);
    if (!message) return;
    string* text = message->getText();
    if (text && text->length() > 0) {
        char buffer[kConsoleMessageBufferSize] = {};
        vxFormat(buffer, sizeof buffer, text->c_str(), args);
        OsVxPrint::getInstance()->print(string(buffer));
    }
    delete message;
}

uint32_t printMessageToFilePacked(FileHandle* file, uint32_t id, FormatArgs& args) {
    VxMessage message(id);
    string* text = message.getText();
    if (!text || text->length() == 0) return 0;
    char buffer[kFileMessageBufferSize] = {};
    vxFormat(buffer, sizeof buffer, text->c_str(), args);
    // Passed through "%s" so that a percent sign in the finished text is not read as a conversion
    // again.
    return FileIOLibStdC::getInstance()->printf(file, "%s", buffer) == -1 ? 0xFFFFFFFFu : 0u;
}

const string& getToolMessageText(uint16_t id) {
    static const TextTable table{
        {0x0001, "Fatal error - Command Tool invoked with wrong parameters"},
        {0x0101, "Error - Invalid option %s specified"},
    };
    return table.get(id);
}

void printToolMessagePacked(uint16_t id, FormatArgs& args) {
    const string& text = getToolMessageText(id);
    if (text.length() == 0) return;
    char buffer[kFileMessageBufferSize] = {};
    vxFormat(buffer, sizeof buffer, text.c_str(), args);
    OsVxPrint::getInstance()->print(string(buffer));
}
