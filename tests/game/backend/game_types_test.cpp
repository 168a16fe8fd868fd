/*
 * Checks three separate helpers that keep or read small tables: the game type settings with their
 * localized names, the on-screen message list, and the task table. The settings and tasks are
 * reached through a profile, whereas the messages depend on time, so that test moves the clock
 * between prints.
 */
#include "game/backend/game_types.h"

#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/progression/task_box.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using GameTypesTest = SceneTest;

TEST_F(GameTypesTest, LookUpsAndThePlaylistOfTheTable) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    profile->gameTypeConfig = {
        {.gametype = GameType::teams, .playersMax = 10, .playlistEnabled = true, .userAvailFlags = 1},
        {.gametype = GameType::bomb, .playersMax = 8, .userAvailFlags = 3}};
    EXPECT_EQ(profile->getGameTypeConfig(GameType::bomb).playersMax, 8);
    // A type missing from the table gives an empty configuration with 0 players, not an error.
    EXPECT_EQ(profile->getGameTypeConfig(GameType::duel).playersMax, 0);
    EXPECT_EQ(profile->getPlayList(), (std::vector<GameType>{GameType::teams}));
    profile->gameTypeConfig[1].playlistEnabled = true;
    EXPECT_EQ(profile->getPlayList().size(), 1u);  // worked out once
    // The number in brackets is the game type's value, so "Bomb" leads back to 8. An unknown name
    // gives -1.
    Localize::table().Load(engine::AsBytes("en_US\ngameTypeStr[4];Teams\ngameTypeStr[8];Bomb\n"));
    EXPECT_EQ(profile->getGameTypeLocales(GameTypeUserAvail::inviteMM), (std::vector<std::string>{"Bomb"}));
    EXPECT_EQ(profile->getGameTypeByLocale("Bomb"), 8);
    EXPECT_EQ(profile->getGameTypeByLocale("Golf"), -1);
}

TEST_F(GameTypesTest, MessagesDropRepeatsAndKeepSixteen) {
    MessageList list;
    // A repeat is dropped while the earlier one is recent. After 8 seconds a red one is accepted
    // again, but after 10 a white one is still held back.
    list.Print("hit", engine::Color{1, 0, 0});
    list.Print("hit", engine::Color{1, 0, 0});
    EXPECT_EQ(list.all().size(), 1u);
    RunSeconds(8);
    list.Print("hit", engine::Color{1, 0, 0});
    EXPECT_EQ(list.all().size(), 2u);
    list.Print("white", engine::kWhite);
    RunSeconds(10);
    list.Print("white", engine::kWhite);  // a white one blocks its repeat for about 14 s
    EXPECT_EQ(list.all().size(), 3u);
    // Three messages and twenty more make 23. The oldest seven go, the first three and "0" to "3",
    // so "4" is in front.
    for (int i = 0; i < 20; ++i) list.Print(std::to_string(i), engine::kWhite);
    EXPECT_EQ(list.all().size(), 16u);
    EXPECT_EQ(list.all().front().message, "4");
}

TEST_F(GameTypesTest, ATaskTableOfQuotedPairsFillsTheTaskList) {
    engine::Ref<GameParamsScript> profile = engine::Object::Create("App")->Add<GameParamsScript>();
    // Each value is quoted, numbers included, and an empty line ends the row. The semicolon inside
    // the bonus belongs to its value.
    std::string table =
        "'id':'3','order':'1','ico':'x','grp_id':'1','daily':'0','type':'4','params':'5','money':'1','gold':'0',"
        "'bonus':'i1;2'\n\n";
    ASSERT_TRUE(profile->ReadTasks(engine::AsBytes(table)));
    ASSERT_EQ(data::TaskBox::tasks().size(), 1u);
    EXPECT_EQ(data::TaskBox::tasks()[0]->id, 3);
    // The row carries no date, so this is what a task gets without one.
    EXPECT_EQ(data::TaskBox::tasks()[0]->dt, 1623628800);  // 2021-06-14
}

}  // namespace
}  // namespace velk
