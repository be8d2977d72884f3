// Keys and pass phrases as real runs of the tool leave no trace in the clear:
// not on the console, in the state file, in the firmware trace, nor in the
// console-copy, command and debug logs.
#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Every regular file of directory `dir`, by name.
std::map<std::string, std::string> filesIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return files;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        files[name] = vxtest::readFile(dir + "/" + name);
    }
    closedir(d);
    return files;
}

TEST(SecurityProcess, KeysAndPassPhrasesAreNeverKeptInTheClear) {
    vxtest::ScopedTempDir here;
    const std::map<std::string, std::string> env = {{"VXSIM_STATE", here.file("host.state")},
                                                    {"VXSIM_TRACE", here.file("host.trace")}};
    ASSERT_EQ(vxtest::runSim({"init", "default"}, env).status, 0);
    ASSERT_EQ(vxtest::runSim({"trace", "on"}, env).status, 0);

    const std::string key = "Qw3rty!Key", phrase = "Pa55!Phrase", next = "N3xt!Key#", wrong = "Wr0ng!Key";
    const std::vector<std::vector<std::string>> runs = {
        {"-CreateSecurityKey", "-SecurityKey", key, "-Passphrase", phrase, "-a0", "-SetDbgLevel", "0"},
        {"-VerifySecurityKey", "-SecurityKey", wrong, "-a0", "-SetDbgLevel", "0"},
        {"-ChangeSecurityKey", "-OldSecurityKey", key, "-SecurityKey", next, "-a0", "-SetDbgLevel", "0"},
        {"-VerifySecurityKey", "-SecurityKey", next, "-a0", "-AppLogFile", "app.txt"},
        {"-CreateSecurityKey", "-SecurityKey", "Sh0rt!", "-a0", "-LogFile", "copy.txt"},
    };
    std::string console;
    for (const auto& args : runs) {
        auto r = vxtest::runTool(args, "", env);
        console += r.out + r.err;
    }
    // The runs did reach the controller: the change went through.
    EXPECT_NE(console.find("Adapter 0: Security Key verification completed successfully.\n"),
              std::string::npos)
        << console;
    const std::map<std::string, std::string> files = filesIn(here.path());
    EXPECT_TRUE(files.count("host.trace") == 1 && !files.at("host.trace").empty());
    EXPECT_TRUE(files.count("TorvaSAS.log") == 1);
    for (const std::string& secret : {key, phrase, next, wrong, std::string("Sh0rt!")}) {
        EXPECT_EQ(console.find(secret), std::string::npos) << secret;
        for (const auto& [name, text] : files)
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << name;
    }
}

}  // namespace
