/*
 * Checks how TaskBox turns task records into a sorted list, and which tasks it then offers at a
 * given time. Most tests build records from a complete default, override a few members, parse the
 * list, and call selectTasks with a fixed clock. Selection is not a pure query: it resets old
 * daily tasks, stamps the drawn one and lights badges in HotMarker. The list and the preferences
 * are reached through static calls, so tests set up what they depend on.
 */
#include "game/progression/task_box.h"

#include "engine/base/date.h"
#include "engine/base/json.h"
#include "engine/host/preferences.h"
#include "game/ui/framework/hot_marker.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

using testing::ElementsAre;

/// 2027-03-10 12:00 on the server's wall clock.
constexpr std::int64_t kNow = 1804680000;

engine::Value Json(std::string_view text) {
    std::optional<engine::Value> value = engine::ParseJson(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(engine::Value());
}

/// A record with every required key; `extra` members replace or add.
std::string Task(int id, int order, std::string_view extra = "") {
    // Order and gold are written as strings on purpose, since the parser has to accept numbers in
    // that form.
    engine::Value record = Json(fmt::format(
        R"({{"id": {}, "order": "{}", "name": "t{}", "ico": "ico", "score": null, "dt": null, "grp_id": 1,
            "daily": null, "type": 4, "params": "10", "progress": null, "money": 5, "gold": "1", "bonus": null}})",
        id, order, id));
    // The extra members come without braces and are merged as parsed values, so a replaced key
    // appears once in the record.
    engine::Value changes = Json(fmt::format("{{{}}}", extra));
    for (const auto& [key, value] : changes.AsTable()) {
        record.EditTable().Set(key, value);
    }
    return engine::WriteJson(record);
}

engine::Value List(std::initializer_list<std::string> tasks) {
    std::string text = "[";
    for (const std::string& task : tasks) text += (text.size() > 1 ? "," : "") + task;
    return Json(text + "]");
}

// The seconds are formatted as UTC, with no zone shift, so the text shows the same wall clock as
// kNow: Stamp(kNow - 3600) ends in 11:00:00.
std::string Stamp(std::int64_t wallSeconds) {
    return engine::Date::Utc(static_cast<double>(wallSeconds)).ToString("yyyy-MM-dd HH:mm:ss");
}

class TaskBoxTest : public SceneTest {
protected:
    // Stored preferences can outlast a test; a ContractMarker left by one would change which
    // contracts light the badge in another.
    TaskBoxTest() { engine::Preferences::DeleteAll(); }
};

TEST_F(TaskBoxTest, ReadsRecordsSortedWithTheirDefaults) {
    // The records are passed with order 2 before order 1, so finding task 3 first proves the
    // sorting.
    ASSERT_TRUE(TaskBox::parse(List({Task(7, 2, R"("progress": "3;1", "bonus": "w5;1;i12;3;w5;2;x")"),
                                     Task(3, 1, R"("params": null, "dataStart": "2027-03-01 00:00:00")")})));
    ASSERT_EQ(TaskBox::tasks().size(), 2u);
    const TaskDesc& first = *TaskBox::tasks()[0];
    EXPECT_EQ(first.id, 3);
    EXPECT_EQ(first.config, (engine::Array{0, 0}));
    // Progress that is null becomes four zeros, but a progress text is split into six places whose
    // unused ones stay empty rather than 0.
    EXPECT_EQ(first.progress, (engine::Array{0, 0, 0, 0}));
    EXPECT_FALSE(first.bonus);
    EXPECT_EQ(first.startDate, 1803859200);
    const TaskDesc& second = *TaskBox::tasks()[1];
    EXPECT_EQ(second.progress, (engine::Array{3, 1, {}, {}, {}, {}}));
    EXPECT_EQ(second.gold, 1);
    // A repeated item keeps its first place and its last count; an odd last field is dropped.
    EXPECT_THAT(*second.bonus, ElementsAre(std::pair{FastInventar(InventarType::Weapons, 5), 2},
                                           std::pair{FastInventar(InventarType::Items, 12), 3}));
    EXPECT_TRUE(TaskBox::isValid());
}

TEST_F(TaskBoxTest, ADamagedListChangesNothing) {
    ASSERT_TRUE(TaskBox::parse(List({Task(1, 1)})));
    // The three cases are a record lacking keys, an id that is no number, and an object in place
    // of the list. None may replace the list read before, and each logs one error.
    for (std::string_view damaged : {R"([{"id": 2}])", R"([{"id": "x", "order": 1}])", R"({"id": 2})"}) {
        EXPECT_FALSE(TaskBox::parse(Json(damaged))) << damaged;
        EXPECT_EQ(TaskBox::tasks().size(), 1u);
        EXPECT_EQ(TaskBox::tasks()[0]->id, 1);
    }
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(TaskBoxTest, ParametersAndProgressKeepTheirForms) {
    // Numbers become integers, a part such as g1 stays text, and the missing places up to six are
    // left empty.
    EXPECT_EQ(TaskBox::parseTaskParams("10;g1;1;4"), (engine::Array{10, "g1", 1, 4, {}, {}}));
    // Empty places are written as nothing between separators, while a 0 is written out, so the two
    // remain distinct.
    EXPECT_EQ(TaskBox::EncodeProgress(engine::Array{5, 0, 3, 0, {}, {}}), "5;0;3;0;;");
    struct Case {
        std::string_view text;
        std::optional<SubTaskDesc> sub;
    };
    // The letter gives the type. With a colon, the number before it is the kind and the one after
    // it the target; without one, as in a15, the number is the target and the kind is 0. A target
    // that is no number spoils the whole text.
    for (const Case& c :
         {Case{"b3:20", SubTaskDesc{SubTaskType::killBy, 3, 20}}, Case{"a15", SubTaskDesc{SubTaskType::kill, 0, 15}},
          Case{"", std::nullopt}, Case{"m5:x", std::nullopt}}) {
        std::optional<SubTaskDesc> sub = SubTaskDesc::Parse(c.text);
        // This has to stop the test on a mismatch, because the comparison below reads the expected
        // value whenever a result exists.
        ASSERT_EQ(sub.has_value(), c.sub.has_value()) << c.text;
        if (sub)
            EXPECT_EQ(std::tie(sub->type, sub->kind, sub->target), std::tie(c.sub->type, c.sub->kind, c.sub->target));
    }
}

TEST_F(TaskBoxTest, CompletionAndClaimsByKind) {
    TaskDesc daily;
    daily.type = TaskType::daily3;
    daily.daily = true;
    daily.config = {"a10", "b3:5", "c2"};
    daily.progress = {10, 1, 0};
    // The score of a daily task is a set of bits, one for each claimed part: 3 means that the
    // first two are claimed. Here only the first part has reached its target, 10 of 10.
    daily.score = 3;
    EXPECT_FALSE(daily.isCompleted());
    EXPECT_FALSE(daily.isFinished());  // the reached part was claimed, the others are not reached
    // Score 2 leaves the bit of the first part unset, so a reached reward is waiting and the task
    // counts as finished.
    daily.score = 2;
    EXPECT_TRUE(daily.isFinished());
    // 7 is 1 + 2 + 4, all three parts claimed.
    daily.score = 7;
    EXPECT_TRUE(daily.isCompleted());

    TaskDesc contract;
    contract.type = TaskType::contracts;
    contract.config = {"a10"};
    contract.progress = {10};
    EXPECT_TRUE(contract.isFinished());
    // Claiming moves a contract from finished to completed; it is not both at once.
    contract.score = 1;
    EXPECT_TRUE(contract.isCompleted());
    EXPECT_FALSE(contract.isFinished());
}

TEST_F(TaskBoxTest, AStoryTaskPassedOverShowsAsReachedAndIsSelected) {
    // Task 2 has a score while task 1, earlier in order, has none. Task 1 is therefore raised to
    // its target of 10, and task 3, which comes later, stays at 0.
    ASSERT_TRUE(TaskBox::parse(List({Task(1, 1), Task(2, 2, R"("score": 5)"), Task(3, 3)})));
    EXPECT_EQ(TaskBox::tasks()[0]->progress[0], engine::Value(10));
    EXPECT_EQ(TaskBox::tasks()[2]->progress[0], engine::Value(0));
    std::vector<std::shared_ptr<TaskDesc>> active = TaskBox::selectTasks(kNow);
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active[0]->id, 1);
}

TEST_F(TaskBoxTest, TheDailyTaskOfTodayStaysAndOldOnesAreReset) {
    std::string daily = R"("grp_id": 99, "daily": 1, "type": 10, "score": 3, "progress": "4;4;4")";
    ASSERT_TRUE(TaskBox::parse(List({Task(1, 1, fmt::format(R"({}, "dt": "{}")", daily, Stamp(kNow - 3600))),
                                     Task(2, 2, fmt::format(R"({}, "dt": "{}")", daily, Stamp(kNow - 2 * 86400)))})));
    std::vector<std::shared_ptr<TaskDesc>> active = TaskBox::selectTasks(kNow);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->id, 1);
    EXPECT_EQ(active[0]->score, 3);
    // Selecting cuts the stamp to the start of its day: 11:00 becomes midnight, twelve hours
    // before kNow.
    EXPECT_EQ(active[0]->dt, kNow - 12 * 3600);
    const TaskDesc& old = *TaskBox::GetTaskById(2);
    // Yesterday's limit is long past for this task, so its score and progress are cleared even
    // though it is not the one selected.
    EXPECT_EQ(old.score, 0);
    EXPECT_EQ(old.progress, (engine::Array{0, 0, 0, 0}));
}

TEST_F(TaskBoxTest, ADailyTaskUnderEightHoursOldIsNotRenewed) {
    // Yesterday at 20:00; now 03:00.
    std::int64_t now = kNow - 9 * 3600;
    std::int64_t stamp = kNow - 16 * 3600;
    // The stamp is seven hours old but falls on the previous date, so the task is neither today's
    // nor ready to be drawn again.
    ASSERT_TRUE(TaskBox::parse(
        List({Task(1, 1, fmt::format(R"("grp_id": 99, "daily": 1, "type": 10, "dt": "{}")", Stamp(stamp)))})));
    EXPECT_TRUE(TaskBox::selectTasks(now).empty());
    EXPECT_TRUE(HotMarker::IsMarked("daily"));
    // At 05:00 it may be drawn again, and it is the only one.
    std::vector<std::shared_ptr<TaskDesc>> active = TaskBox::selectTasks(now + 2 * 3600);
    ASSERT_EQ(active.size(), 1u);
    // The renewed task is stamped with the start of the day, not with the hour of the draw.
    EXPECT_EQ(active[0]->dt, kNow - 12 * 3600);
}

TEST_F(TaskBoxTest, ContractsShowInTheirWindowAndLightBadgesPastTheMarker) {
    std::string contract =
        fmt::format(R"("grp_id": 3, "type": 11, "params": "a10", "dataStart": "{}", "dataEnd": "{}")",
                    Stamp(kNow - 86400), Stamp(kNow - 3600));
    // Both contracts ended an hour ago. Task 4 has reached its target of 10 with the reward
    // unclaimed, and task 5 has no progress.
    ASSERT_TRUE(TaskBox::parse(List({Task(4, 1, contract + R"(, "progress": "10")"), Task(5, 2, contract)})));
    const TaskDesc& waiting = *TaskBox::GetTaskById(4);
    const TaskDesc& ended = *TaskBox::GetTaskById(5);
    EXPECT_TRUE(TaskBox::CheckShowContract(waiting, kNow));  // two more days to claim
    EXPECT_FALSE(TaskBox::CheckShowContract(ended, kNow));
    // The badge reacts to contract ids above the marker: 4 is not above 4, but it is above 3.
    engine::Preferences::SetInt("ContractMarker", 4);
    EXPECT_THAT(TaskBox::selectTasks(kNow), testing::SizeIs(2));
    EXPECT_FALSE(HotMarker::IsMarked("contract"));
    engine::Preferences::SetInt("ContractMarker", 3);
    TaskBox::selectTasks(kNow);
    EXPECT_TRUE(HotMarker::IsMarked("contract"));
    HotMarker::ToggleMark("contract", false);
}

TEST_F(TaskBoxTest, AppendKeepsKnownRecordsAndLookUpsSkipUnknownIds) {
    ASSERT_TRUE(TaskBox::parse(List({Task(1, 1), Task(2, 2)})));
    std::shared_ptr<TaskDesc> kept = TaskBox::GetTaskById(2);
    kept->progress[0] = 7;
    // The appended list decides which tasks remain: 1 is absent and goes, 3 is new, and 2 stays
    // the same object, so pointers held elsewhere and its counted progress stay good.
    ASSERT_TRUE(TaskBox::append(List({Task(2, 5), Task(3, 1)})));
    EXPECT_FALSE(TaskBox::GetTaskById(1));
    EXPECT_EQ(TaskBox::GetTaskById(2), kept);
    EXPECT_EQ(TaskBox::tasks()[1], kept);
    // An unknown id finds nothing, so that no answer writes into another task.
    EXPECT_FALSE(TaskBox::FindTaskById(99));
    EXPECT_EQ(TaskBox::FindTaskById(3)->id, 3);

    TaskBox::updateTask(3, 9);
    EXPECT_EQ(TaskBox::GetTaskById(3)->score, 9);
    // The argument is a group, not a task id: both remaining tasks, 2 and 3, have grp_id 1 and are
    // removed.
    TaskBox::removeStory(1);
    EXPECT_TRUE(TaskBox::tasks().empty());
    EXPECT_FALSE(TaskBox::FindTaskById(3));
}

}  // namespace
}  // namespace velk::data
