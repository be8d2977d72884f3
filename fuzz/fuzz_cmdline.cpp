// The whole command-line path: tokenizer, keyword scanner, grammar check, the
// parser of every registered command word, the global options, the help
// words, and the run on the simulated host. The first byte picks the host
// preset; the rest are the argument words, separated by NUL bytes (no
// argument can hold one), joined by the tool with blanks.
//
// What must hold for every line:
//  - a refused line leaves no record behind: the parse gives no records, no
//    heap block outlives it, and the run sends nothing to a controller;
//  - an accepted line gives records (none null), and nothing of the parse
//    outlives their deletion;
//  - the value of SECURITYKEY, PASSPHRASE, OLDSECURITYKEY or OLDPASSPHRASE
//    appears neither on the console (printer and standard output) nor in any
//    file the run writes.
//
// Every file a command names is kept in the temporary directory: '/' and '\'
// in the input become '_', so no name can leave it.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/VexaroManager.h"
#include "cli/Parser.h"
#include "cli/ParserFactory.h"
#include "cli/Tokenizer.h"
#include "core/VxPrint.h"
#include "fuzz/FuzzSupport.h"
#include "sim/SimHost.h"
#include "sim/model/SimPresets.h"

namespace {

// Below the scanner's longest lexeme, which ends the process by design.
constexpr size_t kMaxInput = 4096;
constexpr size_t kMaxWords = 300;

struct Line {
    size_t preset = 0;
    std::vector<std::string> words;  // argv[1..]
    std::string joined;              // as the tool joins them
};

Line lineOf(const uint8_t* data, size_t size) {
    Line line;
    line.preset = data[0] % sim::SimPresets::all().size();
    std::string word;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            if (line.words.size() < kMaxWords) line.words.push_back(word);
            word.clear();
            continue;
        }
        char c = static_cast<char>(data[i]);
        word += (c == '/' || c == '\\') ? '_' : c;
    }
    for (const auto& w : line.words) line.joined += w + ' ';
    return line;
}

void freshProcessState(size_t preset) { vxfuzz::freshProcessState(sim::SimPresets::all()[preset].build()); }

// Tokenizes and parses the line as the run driver does, without running the
// records. True when the line was accepted.
bool parseOnly(const Line& line) {
    OsVxPrint::getInstance()->setOutputMode(VxPrint::kConsoleOn);
    Tokenizer tokenizer;
    ArrayList<Token*>* tokens = tokenizer.tokenize(line.joined.c_str());
    if (!tokens) return false;
    uint16_t code = tokens->get(0) ? tokens->get(0)->getCode() : 0;
    Parser* parser = ParserFactory::getInstance()->create(code);
    if (!parser) return false;
    VexaroManager::getInstance()->applyGlobalOptions(tokens);
    OsVxPrint::getInstance()->setOutputMode(VxPrint::kConsoleOn);
    ArrayList<ParsedObject*>* records = parser->parse(tokens);
    delete parser;
    if (!records) return false;
    VX_FUZZ_CHECK(records->getCount() > 0, line.joined);
    for (uint8_t i = 0; i < records->getCount(); ++i) {
        ParsedObject* record = records->get(i);
        VX_FUZZ_CHECK(record != nullptr, line.joined);
        delete record;
    }
    delete records;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a secret, by the rule the masking documents: every word after
// a secret option word, up to the next word that starts with a minus.
std::vector<std::pair<size_t, size_t>> secretWords(const std::string& joined) {
    std::vector<std::pair<size_t, size_t>> spans;
    bool inSecret = false;
    for (size_t p = 0; p < joined.size();) {
        if (isBlank(joined[p])) {
            ++p;
            continue;
        }
        size_t start = p;
        while (p < joined.size() && !isBlank(joined[p])) ++p;
        std::string word = joined.substr(start, p - start);
        if (inSecret && word[0] != '-') {
            spans.emplace_back(start, p - start);
            continue;
        }
        std::string upper = word[0] == '-' ? word.substr(1) : word;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        inSecret = upper == "SECURITYKEY" || upper == "PASSPHRASE" || upper == "OLDSECURITYKEY" ||
                   upper == "OLDPASSPHRASE";
    }
    return spans;
}

// Same length, same character classes, different text: letters rotate by 13,
// digits by 5.
std::string disguise(const std::string& word) {
    std::string out = word;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 13) % 26);
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + 13) % 26);
        else if (c >= '0' && c <= '9') c = static_cast<char>('0' + (c - '0' + 5) % 10);
    }
    return out;
}

// Runs the tool on the words; returns its result and everything it showed
// or wrote.
uint32_t runTool(const Line& line, std::string& shown) {
    const uint32_t result = vxfuzz::runTool(sim::SimPresets::all()[line.preset].build(), line.words);
    shown = vxfuzz::consoleText();
    for (const auto& [name, content] : vxfuzz::writtenFiles()) shown += "\n--- " + name + "\n" + content;
    return result;
}

// The line with every secret word equal to `word` replaced by `other`, as
// argument words (the replacement keeps the word boundaries).
Line replaceSecret(const Line& line, const std::string& word, const std::string& other) {
    Line out = line;
    std::string joined = line.joined;
    for (auto [start, length] : secretWords(line.joined))
        if (line.joined.compare(start, length, word) == 0) joined.replace(start, length, other);
    // Words keep their lengths, so the argument words are cut again at the
    // same places.
    size_t at = 0;
    for (auto& w : out.words) {
        w = joined.substr(at, w.size());
        at += w.size() + 1;
    }
    out.joined = joined;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::restoreSupportedIds();
    vxfuzz::captureConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > kMaxInput) return 0;
    vxfuzz::InTempDir inTemp;
    const Line line = lineOf(data, size);

    // The parse alone, twice: the first run creates whatever lives for the
    // whole process, the second must give back every block it takes.
    freshProcessState(line.preset);
    parseOnly(line);
    freshProcessState(line.preset);
    const size_t before = __sanitizer_get_current_allocated_bytes();
    const bool accepted = parseOnly(line);
    const size_t after = __sanitizer_get_current_allocated_bytes();
    VX_FUZZ_CHECK(after == before, (accepted ? "accepted: " : "refused: ") + line.joined);

    std::string shown;
    const uint32_t result = runTool(line, shown);
    // VXFUZZ_SHOW=1 shows what a run printed and wrote (reading a crash input).
    static const bool show = std::getenv("VXFUZZ_SHOW") != nullptr;
    if (show)
        std::fprintf(stderr, "[%s] accepted=%d result=%u\n%s\n", line.joined.c_str(), accepted, result,
                     shown.c_str());
    if (!accepted) {
        VX_FUZZ_CHECK(result != 0, line.joined);
        VX_FUZZ_CHECK(sim::SimHost::instance().trace().empty(), line.joined);
    }

    // A secret word that shows is a leak when a different secret of the same
    // shape shows in its place.
    for (auto [start, length] : secretWords(line.joined)) {
        if (length < 4) continue;
        const std::string word = line.joined.substr(start, length);
        const std::string other = disguise(word);
        if (other == word || shown.find(word) == std::string::npos) continue;
        const Line changed = replaceSecret(line, word, other);
        std::string rest = changed.joined;
        for (auto [s, l] : secretWords(changed.joined)) rest.replace(s, l, std::string(l, ' '));
        if (rest.find(other) != std::string::npos) continue;
        std::string shownChanged;
        runTool(changed, shownChanged);
        VX_FUZZ_CHECK(shownChanged.find(other) == std::string::npos,
                      "secret '" + other + "' shown for: " + changed.joined + "\n" + shownChanged);
    }
    return 0;
}
