/*
 * Checks when routines and timed calls advance and what ends them. The routines append a label and
 * the current frame number to a log, so one comparison covers both order and timing. A probe
 * usually hosts them, and the tests then disable, destroy or slow things down and look at which
 * lines still arrive.
 */
#include "engine/scene/routine.h"

#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

using Log = std::vector<std::string>;

void Note(Log* log, std::string_view what) { log->push_back(fmt::format("{} {}", what, Time::frame())); }

Routine Part(Log* log) {
    Note(log, "part");
    co_await NextFrame();
    Note(log, "part done");
}

Routine Waits(Log* log, const bool* flag) {
    Note(log, "begin");
    co_await NextFrame();
    Note(log, "frame");
    co_await Seconds(0.5f);
    Note(log, "seconds");
    co_await EndOfFrame();
    Note(log, "end of frame");
    // Reads the flag through a pointer, so the caller's variable must outlive the routine.
    co_await Until([flag] { return *flag; });
    Note(log, "until");
    co_await Part(log);
    Note(log, "after part");
}

// `name` is taken by value because the routine outlives the call: a reference to a temporary
// string would dangle after the first wait.
Routine Forever(Log* log, std::string name) {
    while (true) {
        Note(log, name);
        co_await NextFrame();
    }
}

/// A component whose routine belongs to it, wherever it runs.
struct Walker : Component {
    Routine Walk(Log* log) {
        while (true) {
            Note(log, "walk");
            co_await NextFrame();
        }
    }
};

class RoutineTest : public SceneTest {
protected:
    Log log;
};

TEST_F(RoutineTest, ARoutineWaitsForFramesSecondsTheEndOfTheFrameConditionsAndParts) {
    Ref<Probe> host = Object::Create("host")->Add<Probe>();
    bool flag = false;
    RoutineHandle handle = host->StartRoutine(Waits(&log, &flag));
    // StartRoutine runs the routine up to its first wait at once, before any frame.
    EXPECT_THAT(log, ElementsAre("begin 0"));
    RunFrames(33);
    // Half a second is 30 frames at 60 a second, so the wait begun in frame 1 ends in frame 31,
    // and the end of that same frame follows.
    EXPECT_THAT(log, ElementsAre("begin 0", "frame 1", "seconds 31", "end of frame 31"));
    EXPECT_TRUE(handle.running());
    // The last step was in frame 31 of 33. Asking the unmet condition in the two frames since does
    // not count as a step.
    EXPECT_EQ(handle.lastStepTime(), Time::now() - 2 / 60.f);
    flag = true;
    RunFrames(3);
    // The flag is seen in frame 34, where the awaited part also begins. When the part ends in
    // frame 35, its caller goes on in the same frame.
    EXPECT_THAT(log, ElementsAre("begin 0", "frame 1", "seconds 31", "end of frame 31", "until 34", "part 34",
                                 "part done 35", "after part 35"));
    EXPECT_FALSE(handle.running());
}

TEST_F(RoutineTest, ARoutineEndsWithItsHostsDisablingDeactivationOrDestruction) {
    Ref<Probe> host = Object::Create("host")->Add<Probe>();
    // A destruction waits for the end of the frame, so the routine takes one more step.
    const std::tuple<std::string, std::function<void()>, int> endings[] = {
        {"stopped", [&] { host->StopAllRoutines(); }, 3},
        {"disabled", [&] { host->SetEnabled(false); }, 3},
        {"deactivated", [&] { host->object()->SetActive(false); }, 3},
        {"destroyed", [&] { Destroy(host->object()); }, 4},
    };
    // One step on starting and two in the frames before the ending make 3. The log is kept across
    // the endings, so lines are told apart by their prefix.
    for (const auto& [name, end, steps] : endings) {
        RoutineHandle handle = host->StartRoutine(Forever(&log, name));
        RunFrames(2);
        end();
        RunFrames(2);
        EXPECT_FALSE(handle.running()) << name;
        EXPECT_EQ(std::ranges::count_if(log, [&](const std::string& line) { return line.starts_with(name); }), steps)
            << name;
        // Revives the host for the next ending. Destruction leaves nothing to revive, so it has to
        // stay last in the table.
        if (host) {
            host->SetEnabled(true);
            host->object()->SetActive(true);
        }
    }
    EXPECT_FALSE(host);
}

TEST_F(RoutineTest, AMemberRoutineEndsWithItsOwnObjectWhoeverHostsIt) {
    Ref<Probe> host = Object::Create("host")->Add<Probe>();
    Ref<Walker> walker = Object::Create("walker")->Add<Walker>();
    RoutineHandle walking = host->StartRoutine(walker->Walk(&log));
    RoutineHandle other = host->StartRoutine(Forever(&log, "other"));
    RunFrames();
    Destroy(walker->object());
    RunFrames(3);
    EXPECT_FALSE(walking.running());
    EXPECT_TRUE(other.running());
    // One step on starting, one in the first frame and one in the frame that destroys the walker.
    // The host lives on, and so does its other routine.
    EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("walk"); }), 3);

    host->SetEnabled(false);
    // A disabled host refuses a routine quietly: the handle is not running and no error is logged.
    EXPECT_FALSE(host->StartRoutine(Forever(&log, "refused")).running());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(RoutineTest, TimedCallsRunOnGameTimeEvenAsleepAndEndWithTheirComponent) {
    Ref<Probe> probe = Object::Create("probe")->Add<Probe>();
    probe->CallLater(0.5f, [&] { Note(&log, "later"); });
    // The first call comes after 0.1 s and the others 0.25 s apart: 0.1, 0.35 and 0.6 s are frames
    // 6, 21 and 36. The last argument is the name by which calls are found and cancelled.
    probe->CallRepeatedly(0.1f, 0.25f, [&] { Note(&log, "repeat"); }, "repeat");
    probe->CallLater(0.2f, [&] { Note(&log, "cancelled"); }, "cancelled");
    EXPECT_TRUE(probe->HasCall("cancelled"));
    probe->CancelCalls("cancelled");
    EXPECT_FALSE(probe->HasCall("cancelled"));
    EXPECT_TRUE(probe->HasCall());
    probe->object()->SetActive(false);
    RunSeconds(0.6);
    EXPECT_THAT(log, ElementsAre("repeat 6", "repeat 21", "later 30", "repeat 36"));

    Time::SetScale(0.5f);
    RunSeconds(0.5);
    // At half speed the next 0.25 s of game time take 30 frames, so the call falls in frame 66.
    EXPECT_THAT(log, ElementsAre("repeat 6", "repeat 21", "later 30", "repeat 36", "repeat 66"));
    Time::SetScale(1);
    Destroy(Ref<Component>(probe));
    RunSeconds(1);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(RoutineTest, ARoutineCanAwaitASceneLoad) {
    struct Loader {
        static Routine Load(Log* log) {
            auto load = LoadScene("probes", SceneMode::Add);
            // `load` is a local of the routine and so stays alive through the wait on the pointer
            // taken from it.
            co_await load.get();
            Note(log, fmt::format("loaded {}", FindAll<Probe>().size()));
        }
    };
    Ref<Probe> host = Object::Create("host")->Add<Probe>();
    host->object()->KeepAcrossScenes();
    host->StartRoutine(Loader::Load(&log));
    RunFrames(2);
    // The host's own probe and the scene's three make 4, counted in frame 1.
    EXPECT_THAT(log, ElementsAre("loaded 4 1"));
}

}  // namespace
}  // namespace engine
