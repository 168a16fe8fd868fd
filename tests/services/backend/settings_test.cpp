/*
 * Checks which settings files ReadBackendSettings takes and which it refuses by returning an empty
 * optional. The first test reads the game's own backend.yaml from the content folder; the second
 * writes small texts to one file in a temporary folder and reads each back. The faulty texts are
 * put together from shared fragments, and the two good texts at the end use the same fragments,
 * which shows that these are accepted by themselves.
 */
#include "services/backend/settings.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"

namespace services {
namespace {

TEST(BackendSettingsTest, TheGamesSettingsRead) {
    // The path starts at the program's folder, not the working folder, so the content must lie
    // beside the test program.
    std::optional<BackendSettings> settings =
        ReadBackendSettings(engine::ProgramFolder() / "content" / "config" / "backend.yaml");
    // An assertion, not an expectation: the lines below dereference the optional, which must not
    // be empty then.
    ASSERT_TRUE(settings);
    // Zero is among the refused values in the test below, so a file that reads has a threshold of
    // at least 1.
    EXPECT_GT(settings->losePoints.botMatchThreshold, 0);
    EXPECT_FALSE(settings->newPlayer.weapons.empty());
    EXPECT_TRUE(settings->tasks.isArray());
    EXPECT_GT(settings->battle.cards, 0);
    EXPECT_GT(settings->battle.fullLength, 0) << "a battle's rewards are not bounded by its length";
    EXPECT_FALSE(settings->battle.prizes.empty());
    EXPECT_GE(settings->missions.list.size(), 8u);
}

TEST(BackendSettingsTest, FaultySettingsAreRefused) {
    // Holds the missions as well as the lose points, since a file without missions is refused. Its
    // mission has the id 2, so a task added to it must take another id, such as the 4 and 7 used
    // below.
    constexpr std::string_view kLosePoints =
        "losePoints: {endGameAccrue: 1, kdAccrue: 1, botMatchThreshold: 3, maximum: 6}\n"
        "missions: {unlockPrice: 100, list: [{id: 2, map: dockyard, type: 3, maxscore: 10, shortest: 5}]}\n";
    // Left open on purpose: the entry still lacks its img, and each use adds that and the closing
    // brackets.
    constexpr std::string_view kNews = "news: [{dt: \"2026-12-20 12:00:00\", title: a, url: \"https://a.example\", ";
    // The lose points without missions, for the cases that bring a missions block of their own;
    // with the longer fragment the key would stand twice in the text.
    constexpr std::string_view kPoints =
        "losePoints: {endGameAccrue: 1, kdAccrue: 1, botMatchThreshold: 3, maximum: 6}\n";
    // Each text is a whole file, and the line breaks inside the strings matter, as every top-level
    // key has to start its own line. A new setting that must be present has to go into the shared
    // fragments too, or the good texts at the end fail.
    const std::string cases[] = {
        "newPlayer: {silver: -5}\n" + std::string(kLosePoints),
        "newPlayer: {weapons: [0, x]}\n" + std::string(kLosePoints),
        "newPlayer: {items: {a: 1}}\n" + std::string(kLosePoints),
        "newPlayer: {}\nlosePoints: {endGameAccrue: 1, kdAccrue: 1, botMatchThreshold: 0, maximum: 6}\n",
        "newPlayer: {}\nlosePoints: {endGameAccrue: 1, kdAccrue: 1, maximum: 6}\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "tasks: {}\n",
        // Tasks that the game cannot read: one without its type, two of one id.
        "newPlayer: {}\n" + std::string(kLosePoints) +
            "tasks: [{id: 7, order: 1, ico: x, grp_id: 1, daily: ~, params: ~, money: 0, gold: 0, bonus: ~}]\n",
        "newPlayer: {}\n" + std::string(kLosePoints) +
            "tasks: [{id: 4, order: 1, ico: x, grp_id: 1, daily: ~, type: 4, params: \"1\", money: 0, gold: 0, bonus: "
            "~}, {id: 4, order: 1, ico: x, grp_id: 1, daily: ~, type: 4, params: \"1\", money: 0, gold: 0, bonus: "
            "~}]\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "battle: {cards: 3}\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "battle: {cards: 1, prizes: [\"w5;1\"]}\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "battle: {cards: 1, prizes: [\"$;-100\"]}\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "badWords: [1]\n",
        // The missions: none, a repeated id, a task's id, a kind past the table, no map, no best score, no shortest
        // length, no price, the tutorial's id.
        "newPlayer: {}\n" + std::string(kPoints),
        "newPlayer: {}\n" + std::string(kPoints) + "missions: {unlockPrice: 100, list: []}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {unlockPrice: 100, list: [{id: 2, map: a, type: 1, maxscore: 9, shortest: 5}, {id: 2, map: b, "
            "type: 1, maxscore: 9, shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "tasks: [{id: 4, order: 1, ico: x, grp_id: 1, daily: ~, type: 4, params: \"1\", money: 0, gold: 0, bonus: "
            "~}]\nmissions: {unlockPrice: 100, list: [{id: 4, map: a, type: 1, maxscore: 9, "
            "shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {unlockPrice: 100, list: [{id: 2, map: a, type: 9, maxscore: 9, shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {unlockPrice: 100, list: [{id: 2, type: 1, maxscore: 9, shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {unlockPrice: 100, list: [{id: 2, map: a, type: 1, shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {unlockPrice: 100, list: [{id: 2, map: a, type: 1, maxscore: 9}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {list: [{id: 2, map: a, type: 1, maxscore: 9, shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kPoints) +
            "missions: {unlockPrice: 100, list: [{id: 1, map: a, type: 1, maxscore: 9, shortest: 5}]}\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "market: {commission: -1, highestPrice: 10}\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + "market: {commission: 0.1, highestPrice: 0}\n",
        // A news picture is a .png of the content, named below its folder.
        "newPlayer: {}\n" + std::string(kLosePoints) + std::string(kNews) + "img: ../secret.png}]\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + std::string(kNews) + "img: /etc/a.png}]\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + std::string(kNews) + "img: maps/a.yaml}]\n",
        "newPlayer: {}\n" + std::string(kLosePoints) + std::string(kNews) + "img: \"maps/a b.png\"}]\n",
        "[1, 2]\n",
    };
    engine::TemporaryFolder folder;
    for (const std::string& text : cases) {
        // Each text replaces the last under the same name. The write is asserted because after a
        // failed one the read would meet the previous faulty text, or no file, and be refused for
        // the wrong reason.
        ASSERT_TRUE(engine::WriteFile(folder.path() / "backend.yaml", text));
        // The text is printed on failure, as the cases have no names.
        EXPECT_FALSE(ReadBackendSettings(folder.path() / "backend.yaml")) << text;
    }
    // The counterpart of the refused items {a: 1}: the key 12 is a number, so the entry arrives as
    // item 12, count 2. No tasks, battle, market or news are given, so a file may leave those out.
    ASSERT_TRUE(
        engine::WriteFile(folder.path() / "backend.yaml", "newPlayer: {items: {12: 2}}\n" + std::string(kLosePoints)));
    std::optional<BackendSettings> good = ReadBackendSettings(folder.path() / "backend.yaml");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->newPlayer.items, (std::map<int, int>{{12, 2}}));
    // Differs from the refused news texts only in its img, so the picture's name is what they are
    // refused for: a folder, an underscore and a digit pass, while "..", a leading slash, a space
    // or another ending do not.
    ASSERT_TRUE(engine::WriteFile(folder.path() / "backend.yaml", "newPlayer: {}\n" + std::string(kLosePoints) +
                                                                      std::string(kNews) + "img: maps/a_1.png}]\n"));
    good = ReadBackendSettings(folder.path() / "backend.yaml");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->news.at(0).img, "maps/a_1.png");
    // Nothing was written under this name: a file that is not there gives the same empty result as
    // a faulty one.
    EXPECT_FALSE(ReadBackendSettings(folder.path() / "missing.yaml"));
}

}  // namespace
}  // namespace services
