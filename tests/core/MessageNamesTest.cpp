// The names of message ids: each id is named once, in the header beside the
// message file whose table holds its row (core/MessageIds.h for the shared
// ones), and every named id has a row. A second name for an id, or a name
// whose row went away, would let the callers and the table drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/MessageTable.h"
#include "support/TestSupport.h"

namespace {

struct Name {
    std::string name;
    std::string header;
};

std::vector<std::string> nameHeaders() {
    const std::filesystem::path root(VX_SOURCE_DIR);
    std::vector<std::string> headers = {(root / "core/MessageIds.h").string()};
    for (const auto& entry : std::filesystem::directory_iterator(root / "core/messages"))
        if (entry.path().extension() == ".h") headers.push_back(entry.path().string());
    return headers;
}

TEST(MessageNames, EachIdIsNamedOnceAndHasARow) {
    const std::regex declaration(R"(inline constexpr uint32_t (k\w+) = (0x[0-9A-Fa-f]+);)");
    std::map<uint32_t, Name> byId;
    std::map<std::string, std::string> byName;
    size_t names = 0;
    for (const std::string& header : nameHeaders()) {
        const std::string text = vxtest::readFile(header);
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const uint32_t id = static_cast<uint32_t>(std::stoul((*it)[2], nullptr, 16));
            ++names;
            auto [atName, newName] = byName.emplace(name, header);
            EXPECT_TRUE(newName) << name << " is declared in " << atName->second << " and " << header;
            auto [atId, newId] = byId.emplace(id, Name{name, header});
            EXPECT_TRUE(newId) << std::hex << "0x" << id << " is named " << atId->second.name << " in "
                               << atId->second.header << " and " << name << " in " << header;
            // A name ending in "Base" is the start of a numbered run of rows
            // (base + n), not a row itself.
            const bool base = name.size() > 4 && name.compare(name.size() - 4, 4, "Base") == 0;
            if (!base) {
                EXPECT_NE(nullptr, MessageTable::instance().find(id))
                    << name << " (0x" << std::hex << id << ") in " << header << " has no row";
            }
        }
    }
    // The headers were found and read: the shared ones alone are a few dozen.
    EXPECT_GT(names, 20u);

    // A row of a named id uses the name, so that the number is written once.
    const std::regex literalRow(R"(\{\s*(0x[0-9A-Fa-f]+)\s*,)");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VX_SOURCE_DIR) / "core/messages")) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string text = vxtest::readFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), literalRow), end; it != end; ++it) {
            const uint32_t id = static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16));
            const auto named = byId.find(id);
            if (named != byId.end())
                ADD_FAILURE() << entry.path().filename().string() << " writes the row of "
                              << named->second.name << " as a number";
        }
    }
}

// The program's sources print ids by their names: neither a number nor a
// name of their own for an id.
TEST(MessageNames, SourcesPrintIdsByName) {
    const std::regex numbered(R"(printMessage\(\s*0x[0-9A-Fa-f]+|constexpr uint32_t kMsg\w* = 0x)");
    const std::filesystem::path root(VX_SOURCE_DIR);
    for (const char* folder : {"core", "ctrl", "raid", "cli", "parsers", "help", "CpMgmt", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h") continue;
            const std::string text = vxtest::readFile(entry.path().string());
            std::smatch found;
            if (std::regex_search(text, found, numbered))
                ADD_FAILURE() << entry.path().lexically_relative(root).string() << ": " << found.str();
        }
    }
}

}  // namespace
