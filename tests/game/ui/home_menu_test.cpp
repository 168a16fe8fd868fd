/*
 * Feeds TaskBox two tasks and checks which of them a clan progress reply may change.
 * HomeMenu::ApplyClanTaskProgress writes into the same stored tasks that TaskBox::GetTaskById
 * returns, so the test reads its results there.
 */
#include "game/ui/menus/home_menu.h"

#include "engine/base/json.h"
#include "game/progression/task_box.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

engine::Value Json(std::string_view text) {
    std::optional<engine::Value> value = engine::ParseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(engine::Value());
}

// The doubled braces are fmt escapes. Progress goes in as the text "1" and is expected back as the
// number 1.
std::string Task(int id, int order) {
    return fmt::format(R"({{"id": {}, "order": "{}", "name": "t{}", "ico": "ico", "score": null, "dt": null,
        "grp_id": 101, "daily": null, "type": 4, "params": "10", "progress": "1", "money": 5, "gold": "1",
        "bonus": null}})",
                       id, order, id);
}

using HomeMenuTest = SceneTest;

TEST_F(HomeMenuTest, TheClanTaskProbeGivesProgressOnlyToKnownTasks) {
    ASSERT_TRUE(data::TaskBox::parse(Json("[" + Task(3, 1) + "," + Task(7, 2) + "]")));
    // Only the entry for task 7 applies; an unknown id, a plain string and a non-numeric id are
    // skipped without stopping the rest.
    HomeMenu::ApplyClanTaskProgress(
        Json(R"([{"task": 7, "progress": 4}, {"task": 99, "progress": 8}, "junk", {"task": "x", "progress": 9}])"));
    EXPECT_EQ(data::TaskBox::GetTaskById(3)->progress.at(0), engine::Value(1));
    EXPECT_EQ(data::TaskBox::GetTaskById(7)->progress.at(0), engine::Value(4));
    // A bare object instead of an array changes nothing.
    HomeMenu::ApplyClanTaskProgress(Json(R"({"task": 3, "progress": 5})"));
    EXPECT_EQ(data::TaskBox::GetTaskById(3)->progress.at(0), engine::Value(1));
}

}  // namespace
}  // namespace velk
