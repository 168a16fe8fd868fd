/*
 * Checks how a text of bot names becomes a room's list: the text is split at its line ends, put in
 * an order that depends on the room's number, and given a code made from that number. RoomBotNames
 * is called directly with text and number, so no scene is needed.
 */
#include <gtest/gtest.h>

#include "game/ai/bots/bot_script.h"

namespace velk {
namespace {

using Names = std::vector<std::string>;

TEST(BotNamesTest, EveryClientOfARoomGetsTheSameOrderAndOtherRoomsAnother) {
    const std::string text = "Brick\nPixel\nCobble\nSandy\nFlint\nMarble";
    Names first = BotScript::RoomBotNames(text, 1234);
    EXPECT_EQ(BotScript::RoomBotNames(text, 1234), first);
    EXPECT_NE(BotScript::RoomBotNames(text, 77), first);
    Names sorted = first;
    std::sort(sorted.begin(), sorted.end());
    // Sorting takes the room's order out, so this shows that the shuffle neither loses nor doubles
    // a name.
    EXPECT_EQ(sorted, (Names{"Brick", "Cobble", "Flint", "Marble", "Pixel", "Sandy"}));
}

TEST(BotNamesTest, LineEndsOfAnyKindSplitAlikeAndATrailingOneAddsAnEmptyName) {
    Names unix = BotScript::RoomBotNames("A\nB\nC", 5);
    EXPECT_EQ(BotScript::RoomBotNames("A\r\nB\r\nC", 5), unix);
    EXPECT_EQ(BotScript::RoomBotNames("A\rB\rC", 5), unix);
    Names trailing = BotScript::RoomBotNames("A\nB\nC\n", 5);
    ASSERT_EQ(trailing.size(), 4u);
    // The empty name is shuffled in with the rest, so it is counted instead of being expected
    // last.
    EXPECT_EQ(std::count(trailing.begin(), trailing.end(), ""), 1);
}

TEST(BotNamesTest, TheRoomsCodeGoesIntoTheFirstTwentyNames) {
    std::string text;
    for (int i = 0; i < 25; ++i) text += "Bot{0}-" + std::to_string(i) + (i < 24 ? "\n" : "");
    Names names = BotScript::RoomBotNames(text, 70000);  // the code counts modulo 65536
    for (std::size_t i = 0; i < names.size(); ++i) {
        bool formatted = names[i].find("{0}") == std::string::npos;
        EXPECT_EQ(formatted, i < 20) << names[i];
        // 70000 - 65536 = 4464, the code that replaces {0}.
        if (formatted) EXPECT_EQ(names[i].rfind("Bot4464-", 0), 0u) << names[i];
    }
}

}  // namespace
}  // namespace velk
