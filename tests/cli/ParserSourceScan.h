// Finds the classes defined in a source folder, so the registration tests can
// tell a family class that exists from one its family has not built yet.
#pragma once

#include <filesystem>
#include <cctype>
#include <set>
#include <string>

#include "support/TestSupport.h"

namespace vxtest {

// Names of the classes defined (not just declared) in the headers under
// folder, relative to the source tree.
inline std::set<std::string> classesDefinedUnder(const std::string& folder) {
    std::set<std::string> names;
    const std::filesystem::path root = std::filesystem::path(VX_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(root)) return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        const std::string text = readFile(entry.path().string());
        auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        auto skipBlanks = [&](size_t p) {
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
            return p;
        };
        for (const char* keyword : {"class ", "struct "}) {
            for (size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
                if (at > 0 && isWord(text[at - 1])) continue;
                size_t p = skipBlanks(at + std::string(keyword).size());
                const size_t start = p;
                while (p < text.size() && isWord(text[p])) ++p;
                const std::string name = text.substr(start, p - start);
                p = skipBlanks(p);
                if (text.compare(p, 5, "final") == 0) p = skipBlanks(p + 5);
                // A definition goes on with its bases or its body.
                if (!name.empty() && p < text.size() && (text[p] == ':' || text[p] == '{'))
                    names.insert(name);
            }
        }
    }
    return names;
}

}  // namespace vxtest
