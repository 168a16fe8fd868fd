/*
 * Exercises deferred calls and restartable coroutines, and above all what ends them. A deferred
 * call has an owner and runs on a host component; if the owner is no component, the host is the
 * one registered in Velk::appHost. Machine counts its starts and steps, so the tests can tell a
 * resumed run from a restarted one. The clock moves only when a test runs frames.
 */
#include "game/core/velk_task.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/core/velk.h"
#include "tests/support/scene_test.h"

namespace velk::data {
namespace {

using engine::Object;
using engine::Ref;
using testing::ElementsAre;

/// A state machine that counts its beginnings and steps.
struct Machine : engine::Component {
    static void Describe(engine::Type<Machine>& type) { type.Base<engine::Component>(); }

    // The wait is read anew before each step, so a test can change the pace of later steps.
    engine::Routine Steps() {
        ++begun;
        for (int step = 0; step < 3; ++step) {
            co_await engine::Seconds(wait);
            ++steps;
        }
    }
    // The request is made from inside Update, where a call deferred to the next frame could
    // wrongly run in the same one.
    void Update() override {
        if (deferFromUpdate) {
            deferFromUpdate = false;
            VelkTask::ExecuteNextFrame({this, [this] { calledInFrame = engine::Time::frame(); }});
            askedInFrame = engine::Time::frame();
        }
    }

    float wait = 1;
    int begun = 0;
    int steps = 0;
    bool deferFromUpdate = false;
    // -1 means that it has not happened yet, as frame numbers are not negative.
    int askedInFrame = -1;
    int calledInFrame = -1;
};

/// What the application state holder does for the deferred calls of plain objects.
struct AppHost : engine::Component {
    static void Describe(engine::Type<AppHost>& type) { type.Base<engine::Component>(); }
    void Wake() override { Velk::appHost.Take(this); }
    void Destroy() override { Velk::appHost.Release(this); }
};

// Being a Referent lets a deferred call notice that its owner is gone before it uses the pointer.
struct Plain : engine::Referent {
    void Hit() { hits.push_back(engine::Time::now()); }
    std::vector<float> hits;
};

using VelkTaskTest = SceneTest;

TEST_F(VelkTaskTest, ACallOfAPlainObjectWaitsOnTheAppHostAcrossAScene) {
    Ref<Object> holder = Object::Create("holder");
    // The pending call lives on the host component, so the host's object has to outlast the scene
    // change.
    holder->KeepAcrossScenes();
    holder->Add<AppHost>();
    Plain plain;
    float start = engine::Time::now();
    VelkTask::Execute({&plain, &Plain::Hit}, 0.5f);
    engine::LoadScene("probes");
    RunSeconds(0.45);
    EXPECT_TRUE(plain.hits.empty());
    RunSeconds(0.1);
    ASSERT_EQ(plain.hits.size(), 1u);
    // A call runs on the first frame at or after its time, so it may be late by one frame of 1/60
    // second.
    EXPECT_NEAR(plain.hits[0] - start, 0.5f, 1 / 60.f + 1e-4f);

    // Gone owners and gone hosts drop their calls.
    {
        // The owner is destroyed at the end of this block, well before its 0.1 seconds are over.
        Plain brief;
        VelkTask::Execute({&brief, &Plain::Hit}, 0.1f);
    }
    Ref<Machine> machine = Object::Create("machine")->Add<Machine>();
    VelkTask::Execute(*machine, {&plain, &Plain::Hit}, 0.2f);
    // The host was named explicitly, and disabling it drops the call although its owner still
    // exists.
    machine->SetEnabled(false);
    RunSeconds(1);
    EXPECT_EQ(plain.hits.size(), 1u);

    engine::Destroy(holder);
    // A frame has to pass so that the destroyed host releases its registration.
    RunFrames();
    VelkTask::ExecuteNextFrame({&plain, &Plain::Hit});
    EXPECT_THAT(TakeErrors(), ElementsAre("A deferred call has no component to run on"));
}

TEST_F(VelkTaskTest, NextFrameMeansTheNextFrame) {
    Ref<Machine> machine = Object::Create("machine")->Add<Machine>();
    RunFrames();
    machine->deferFromUpdate = true;
    RunFrames();
    // The request was made during this frame, so the call must still be pending at its end.
    EXPECT_EQ(machine->calledInFrame, -1);
    RunFrames();
    EXPECT_EQ(machine->calledInFrame, machine->askedInFrame + 1);

    bool late = false;
    VelkTask::ExecuteEndOfFrame({machine.get(), [&] { late = true; }});
    EXPECT_FALSE(late);
    RunFrames();
    EXPECT_TRUE(late);
}

TEST_F(VelkTaskTest, ASingleCoroutineRestartsFromItsBeginning) {
    Ref<Machine> machine = Object::Create("machine")->Add<Machine>();
    VelkTask field;
    VelkTask::StartSingleCoroutine(field, {machine.get(), &Machine::Steps}, machine.get());
    RunSeconds(1.5);
    EXPECT_EQ(machine->steps, 1);
    VelkTask::StartSingleCoroutine(field, {machine.get(), &Machine::Steps}, machine.get());
    // The restart runs the coroutine up to its first wait at once.
    EXPECT_EQ(machine->begun, 2);
    RunSeconds(1.5);
    // The second run made its step at 2.5 seconds. Had the first gone on, its step at 2 seconds
    // would have counted too.
    EXPECT_EQ(machine->steps, 2);  // the first one runs no longer
    RunSeconds(3);
    // One step of the first run and three of the second make 4; the finished task leaves the field
    // empty.
    EXPECT_EQ(machine->steps, 4);
    EXPECT_FALSE(field);
}

TEST_F(VelkTaskTest, TheWatchDogRestartsATaskThatStoppedStepping) {
    Ref<Machine> machine = Object::Create("machine")->Add<Machine>();
    // The wait is much longer than the watchdog's limit, so the task looks stuck.
    machine->wait = 100;
    VelkTask task = VelkTask::StartCoroutine({machine.get(), &Machine::Steps}, "steps");
    EXPECT_EQ(task.alias(), "steps");
    RunSeconds(10);
    // Ten seconds without a step are within the limit of 30, so the task is left alone.
    EXPECT_TRUE(task.WatchDog(30));
    EXPECT_EQ(machine->begun, 1);
    RunSeconds(21);
    // After 31 seconds the limit has passed: the answer is false and the task has been started
    // again.
    EXPECT_FALSE(task.WatchDog(30));
    EXPECT_EQ(machine->begun, 2);
    EXPECT_TRUE(task);

    machine->wait = 0.1f;
    task.Run();
    RunSeconds(1);
    EXPECT_FALSE(task);
    // A task that has finished is not a stalled one, so the watchdog does not restart it.
    EXPECT_TRUE(task.WatchDog(30));
    EXPECT_EQ(machine->begun, 3);

    task.Run();
    task.Stop();
    EXPECT_FALSE(task.Alive());
    RunSeconds(1);
    // The three steps belong to the completed run; the stopped one adds none.
    EXPECT_EQ(machine->steps, 3);
}

}  // namespace
}  // namespace velk::data
