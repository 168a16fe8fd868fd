#include "services/server/server_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

std::variant<ServiceOptions, int> Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "velk-server");
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    return ParseServerCommandLine(static_cast<int>(pointers.size()), pointers.data());
}

TEST(ServerProgramTest, TheLineSetsAddressPortDataFolderAndKey) {
    auto parsed = Parse({"--listen", "0.0.0.0", "--port", "9000", "--data-dir", "/tmp/here", "--signing-key",
                         "00112233445566778899AABBCCDDEEFF"});
    ASSERT_TRUE(std::holds_alternative<ServiceOptions>(parsed));
    const ServiceOptions& options = std::get<ServiceOptions>(parsed);
    EXPECT_EQ(options.listenAddress, "0.0.0.0");
    EXPECT_EQ(options.port, 9000);
    EXPECT_EQ(options.dataFolder, "/tmp/here");
    EXPECT_EQ(options.signingKey, "00112233445566778899AABBCCDDEEFF");
    EXPECT_FALSE(options.console);

    const ServiceOptions defaults = std::get<ServiceOptions>(Parse({}));
    EXPECT_EQ(defaults.listenAddress, "127.0.0.1");
    EXPECT_EQ(defaults.port, 9933);
    EXPECT_FALSE(defaults.signingKey);
    EXPECT_EQ(defaults.dataFolder.filename(), "velk-server");
}

TEST(ServerProgramTest, AWrongLineEndsWithAFailingStatus) {
    const std::vector<std::vector<std::string>> wrong{
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "many"},
        {"--signing-key", "0011"},
        {"--signing-key", "zz112233445566778899aabbccddeeff"},
        {"--no-such-option"},
    };
    for (const std::vector<std::string>& words : wrong) {
        auto parsed = Parse(words);
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << words.front() << " " << words.back();
        EXPECT_NE(std::get<int>(parsed), 0) << words.front() << " " << words.back();
    }
}

}  // namespace
}  // namespace services
