/*
 * Collects what the console printer prints into a string and prepares the expected texts to hold
 * against it. A capture hooks into the shared OsVxPrint and SimConsole instances for its lifetime,
 * so captures must not overlap: a second one takes over the sink and, when it ends, removes it. On
 * the expected side, readPieces builds on readGolden, splits each table line and passes the text
 * through decodeEscapes. The pieces still hold their placeholders, which withProgramName fills in
 * before findFrom searches the captured text.
 */
#include "help/HelpTestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/VxPrint.h"
#include "sim/os/SimConsole.h"

namespace helptest {

ConsoleCapture::ConsoleCapture(uint8_t outputMode) {
    OsVxPrint* printer = OsVxPrint::getInstance();
    // The reset comes first so that it can't undo the mode and the sink set after it.
    printer->reset();
    printer->setOutputMode(outputMode);
    // The printer keeps the address of this object as context, which is why a capture can't be
    // copied and must unhook itself before it dies.
    printer->setConsoleSink(&ConsoleCapture::sink, this);
    sim::SimConsole::instance().reset();
    sim::SimConsole::instance().setFeedOnly(true);
}

ConsoleCapture::~ConsoleCapture() {
    OsVxPrint::getInstance()->setConsoleSink(nullptr, nullptr);
    OsVxPrint::getInstance()->reset();
    sim::SimConsole::instance().reset();
}

// Swapping leaves text_ empty, so one capture can serve several prints, each taken on its own.
std::string ConsoleCapture::take() {
    std::string out;
    out.swap(text_);
    return out;
}

void ConsoleCapture::sink(const char* data, size_t size, void* context) {
    static_cast<ConsoleCapture*>(context)->text_.append(data, size);
}

// Opened in binary mode so that line ends stay as they are in the file for byte comparisons. An
// unreadable file throws instead of passing as an empty text.
std::string readGolden(const std::string& name) {
    const std::string path = std::string(VX_SOURCE_DIR) + "/tests/help/golden/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string decodeEscapes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        switch (next) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'x':
                // Takes exactly two hex digits: for \x41 the substring is "41", the byte is 0x41,
                // and i moves on by 2 to the last digit. Text that doesn't start with a hex number
                // makes stoi throw.
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
                break;
            default: out += next; break;  // \\ and \"
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> readPieces(const std::string& name) {
    std::vector<std::pair<std::string, std::string>> pieces;
    std::istringstream lines(readGolden(name));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Only the first tab separates word and piece. Tabs inside a piece are written as \t and
        // appear only after decoding; a line without a tab is skipped.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        pieces.emplace_back(line.substr(0, tab), decodeEscapes(line.substr(tab + 1)));
    }
    return pieces;
}

// Other uses of '%' pass through unchanged: "%s 5%% %d" with the name X becomes "X 5% %d".
std::string withProgramName(const std::string& piece, const std::string& name) {
    std::string out;
    for (size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == '%' && i + 1 < piece.size() && piece[i + 1] == 's') {
            out += name;
            ++i;
        } else if (piece[i] == '%' && i + 1 < piece.size() && piece[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += piece[i];
        }
    }
    return out;
}

size_t findFrom(const std::string& hay, const std::string& needle, size_t from) {
    return from > hay.size() ? std::string::npos : hay.find(needle, from);
}

}  // namespace helptest
