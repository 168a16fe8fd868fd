/*
 * Checks how a command line becomes ServiceOptions or, when it is wrong, a failing exit status.
 * Parse turns a list of words into the argc and argv that ParseServerCommandLine takes, and each
 * test then looks at which side of the returned variant is held. The first two tests read given
 * and default options; the last goes through lines that must be refused.
 */
#include "services/server/server_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

// The words come by value because argv needs writable text that lives through the call. The
// program name goes in first, as argv[0], so Parse({}) still passes an argc of 1. The pointers are
// gathered only after that insertion, since inserting may move the strings.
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

TEST(ServerProgramTest, EachRegionIsServedOnItsPortAndTheFirstMayTakeTheMainOne) {
    // The code comes from the region's name in either case, not from its position: "EU" gives 0,
    // and jp is third on the line but gets 3.
    auto parsed = Parse({"--region", "EU", "--region", "us=9001", "--region", "jp=9002"});
    ASSERT_TRUE(std::holds_alternative<ServiceOptions>(parsed));
    const std::vector<wire::ListedRegion>& regions = std::get<ServiceOptions>(parsed).regions;
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_EQ(regions[0].code, 0);
    EXPECT_EQ(regions[0].port, 0);  // the backend's own number
    EXPECT_EQ(regions[1].code, 1);
    EXPECT_EQ(regions[1].port, 9001);
    EXPECT_EQ(regions[2].code, 3);
    EXPECT_TRUE(std::get<ServiceOptions>(Parse({})).regions.empty());  // one region, eu, on the main port
}

TEST(ServerProgramTest, AWrongLineEndsWithAFailingStatus) {
    // The values sit just outside the rules: 65536 is one past the largest port, "0011" is too
    // short for a key, "zz" is not hexadecimal, and a region may not come twice even with
    // different ports.
    const std::vector<std::vector<std::string>> wrong{
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "many"},
        {"--signing-key", "0011"},
        {"--signing-key", "zz112233445566778899aabbccddeeff"},
        {"--no-such-option"},
        {"--region", "mars"},
        {"--region", "eu=0"},
        {"--region", "eu=70000"},
        {"--region", "eu/1"},
        {"--region", "eu", "--region", "eu=9001"},
        {"--region", "eu=9001", "--region", "us=9001"},
        {"--region", "eu", "--region", "us"},  // only the first takes the main port
    };
    for (const std::vector<std::string>& words : wrong) {
        auto parsed = Parse(words);
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << words.front() << " " << words.back();
        EXPECT_NE(std::get<int>(parsed), 0) << words.front() << " " << words.back();
    }
}

}  // namespace
}  // namespace services
