#include "game/progression/task_counters.h"

#include "engine/scene/object.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/progression/task_texts.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using data::TaskDesc;
using data::TaskType;

std::shared_ptr<TaskDesc> Task(int id, TaskType type, std::string_view params, bool daily = false) {
    auto task = std::make_shared<TaskDesc>();
    task->id = id;
    task->type = type;
    task->daily = daily;
    task->grp_id = daily ? TaskDesc::DAILY : TaskDesc::UNKNOWN_1;
    task->config = data::TaskBox::parseTaskParams(params);
    task->progress = data::TaskBox::parseTaskParams("0;0;0");
    return task;
}

class TaskCountersTest : public SceneTest {
protected:
    TaskCountersTest() { engine::Object::Create("holder")->Add<ObjectsHolderScript>(); }

    static void Activate(std::vector<std::shared_ptr<TaskDesc>> tasks) {
        Velk::OH->tasks = std::move(tasks);
        TaskBase::Validate();
    }
    static void Kill(int weapon, bool headshot) {
        Velk::OH->object()->SendDown("PlayerDeadByMe",
                                     engine::Array{engine::Value(7), engine::Value(weapon), engine::Value(headshot)});
    }
    static void End(int type, bool complete) {
        Velk::OH->object()->SendDown("EndGame", complete);
        Velk::OH->object()->SendDown("EndGameEx", engine::Array{engine::Value(type), engine::Value(complete)});
    }
};

// Each active task has one counter, however often the list is validated; a claimed task loses its counter, and so
// does one that is no longer active, which gets a new counter when it is active again, as a daily drawn anew is.
TEST_F(TaskCountersTest, ValidationKeepsOneCounterPerActiveTask) {
    std::shared_ptr<TaskDesc> story = Task(1, TaskType::killNPlayers, "5;-1;0;-1");
    std::shared_ptr<TaskDesc> daily = Task(2, TaskType::daily3, "a1;e1;c1", true);
    Activate({story, daily});
    engine::Ref<TaskBase> first = TaskBase::Get(daily);
    ASSERT_TRUE(first && TaskBase::Get(story));
    engine::Ref<engine::Object> counters = first->object();
    EXPECT_EQ(counters->name(), "Tasks");
    TaskBase::Validate();
    EXPECT_EQ(TaskBase::Get(daily), first);
    EXPECT_EQ(counters->GetAll<TaskBase>().size(), 2u);

    story->score = 1;
    Activate({story});
    RunFrames();
    EXPECT_FALSE(TaskBase::Get(story));
    EXPECT_FALSE(TaskBase::Get(daily)) << "a task no longer active keeps counting";
    EXPECT_TRUE(counters->GetAll<TaskBase>().empty());

    Activate({daily});
    EXPECT_TRUE(TaskBase::Get(daily)) << "a daily drawn again gets no counter";
}

// A battle's kills go to the parts of the daily task that they count for, once the battle is complete; a battle left
// early costs its counts. The story counter counts every kill of its kind, complete or not.
TEST_F(TaskCountersTest, ABattleFoldsItsKillsIntoTheParts) {
    std::shared_ptr<TaskDesc> story = Task(1, TaskType::killNPlayers, "5;-1;1;-1");  // headshots
    std::shared_ptr<TaskDesc> daily = Task(2, TaskType::daily3, "a1;e1;c1", true);
    Activate({story, daily});
    Kill(-3, false);  // a grenade
    Kill(5, true);
    Kill(5, false);
    End(2, true);
    EXPECT_EQ(data::TaskBox::EncodeProgress(daily->progress), "3;1;1;;;");
    EXPECT_EQ(story->progress[0].AsInt(), 1);

    Kill(5, true);
    End(0, false);
    EXPECT_EQ(data::TaskBox::EncodeProgress(daily->progress), "3;1;1;;;");
    EXPECT_EQ(story->progress[0].AsInt(), 2);
    Kill(5, false);
    End(3, true);
    EXPECT_EQ(data::TaskBox::EncodeProgress(daily->progress), "4;1;1;;;") << "the left battle's kills came back";
}

TEST(TaskTextsTest, WordFormsAndKeys) {
    const struct {
        int n, index;
    } forms[] = {{1, 1}, {5, 5}, {11, 0}, {20, 0}, {21, 1}, {112, 2}};
    for (const auto& form : forms) EXPECT_EQ(TaskTexts::calcNameIndex(form.n), form.index) << form.n;

    const struct {
        TaskType type;
        std::string_view params, key;
    } keys[] = {
        {TaskType::killNPlayers, "10;g3;1;-1", "TaskType4_g3_1_*"},
        {TaskType::endBattle, "3;1;-1", "TaskType5_1_*"},
        {TaskType::endBattle, "3", "TaskType5"},
    };
    for (const auto& key : keys) EXPECT_EQ(TaskTexts::TaskKey(*Task(1, key.type, key.params)), key.key) << key.params;
}

}  // namespace
}  // namespace velk
