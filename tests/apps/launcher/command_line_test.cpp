/*
 * Turns lists of words into argv and hands them to the parsers of the game and of the driver, then
 * looks at the variant that comes back: the options of a good line, or an int to exit with. The
 * strings belong to Line and the parsers get bare pointers into them, so a Line has to stay alive
 * for the whole call.
 */
#include "apps/launcher/command_line.h"

#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// argv as a program gets it, its name first.
struct Line {
    // The parameter hides the field and is empty after the move, so the body goes through
    // this->words. The pointers are taken last, because inserting the program's name moves the
    // strings and would leave earlier pointers stale.
    explicit Line(std::vector<std::string> words) : words(std::move(words)) {
        this->words.insert(this->words.begin(), "program");
        for (std::string& word : this->words) pointers.push_back(word.data());
    }
    int count() const { return static_cast<int>(pointers.size()); }
    char** data() { return pointers.data(); }

    std::vector<std::string> words;
    std::vector<char*> pointers;
};

TEST(CommandLineTest, TheGameTakesADataFolderAServerAndAWindowSize) {
    Line line({"--data-dir", "here", "--server", "example.org:9933", "--signing-key",
               "00112233445566778899aabbccddeeff", "--window", "800x600"});
    auto parsed = ParseGameCommandLine(line.count(), line.data());
    ASSERT_TRUE(std::holds_alternative<GameOptions>(parsed));
    const GameOptions& options = std::get<GameOptions>(parsed);
    EXPECT_EQ(options.launch.dataDir, "here");
    EXPECT_EQ(options.launch.server, "example.org:9933");
    EXPECT_EQ(options.launch.signingKey, "00112233445566778899aabbccddeeff");
    EXPECT_EQ(options.windowSize, engine::Vec2Int(800, 600));

    Line none({});
    EXPECT_EQ(std::get<GameOptions>(ParseGameCommandLine(none.count(), none.data())).windowSize,
              engine::Vec2Int(1280, 720));
}

TEST(CommandLineTest, AWrongLineEndsWithAFailingStatus) {
    // A window needs two sizes above zero; a server needs a host and a port from 1 to 65535, so
    // 65536 is the first one too high. A key needs 32 hex digits: "0011" is too short, and the
    // last one has the right length but starts with a g.
    const std::vector<std::vector<std::string>> wrong{
        {"--window", "800x"},      {"--window", "0x600"},
        {"--window", "wide"},      {"--server", "example.org"},
        {"--server", ":80"},       {"--server", "h:0"},
        {"--server", "h:65536"},   {"--no-such-option"},
        {"--signing-key", "0011"}, {"--signing-key", "g0112233445566778899aabbccddeeff"},
    };
    for (const std::vector<std::string>& words : wrong) {
        Line line(words);
        auto parsed = ParseGameCommandLine(line.count(), line.data());
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << words.front() << " " << words.back();
        EXPECT_NE(std::get<int>(parsed), 0) << words.front() << " " << words.back();
    }
}

TEST(CommandLineTest, TheDriverHandsEverythingFromTheScriptOnToTheScript) {
    // For the driver --window is a bare flag, so play.lua after it is the script and not a size.
    // The second --window comes after the script and is passed on unread.
    Line line({"--seed", "5", "--window", "play.lua", "first", "--window", "-x"});
    auto parsed = ParseDriveCommandLine(line.count(), line.data());
    ASSERT_TRUE(std::holds_alternative<DriveOptions>(parsed));
    const DriveOptions& options = std::get<DriveOptions>(parsed);
    EXPECT_EQ(options.seed, 5u);
    EXPECT_TRUE(options.window);
    EXPECT_FALSE(options.realTime);
    EXPECT_EQ(options.script, "play.lua");
    EXPECT_THAT(options.arguments, testing::ElementsAre("first", "--window", "-x"));

    // Naming a server turns real time on without a flag of its own.
    Line joining({"--server", "example.org:9933", "play.lua"});
    EXPECT_TRUE(std::get<DriveOptions>(ParseDriveCommandLine(joining.count(), joining.data())).realTime);
    Line scriptless({"--seed", "5"});
    EXPECT_EQ(std::get<int>(ParseDriveCommandLine(scriptless.count(), scriptless.data())), 2);
}

}  // namespace
}  // namespace velk
