/*
 * Pins down when components hear their callbacks, using probes that write "object event" lines
 * into one static journal. A test changes the scene, runs frames and compares the journal, which
 * reading also empties. Changes made between frames show their immediate callbacks before the next
 * RunFrames and the deferred ones after it.
 */
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LifeTest : public SceneTest {
protected:
    LifeTest() { Probe::journal.clear(); }
    // The hooks capture locals of the test body by reference, so the static must not carry one
    // into the next test.
    ~LifeTest() override { Probe::action = nullptr; }

    // Takes the journal and leaves it empty, so a check sees just the events since the last read.
    static std::vector<std::string> Journal() { return std::exchange(Probe::journal, {}); }
};

TEST_F(LifeTest, CallbacksRunInTheirOrderAndDestructionWaitsForTheEndOfTheFrame) {
    Ref<Object> object = Object::Create("a");
    Ref<Probe> probe = object->Add<Probe>();
    EXPECT_THAT(Journal(), ElementsAre("a Wake", "a Enable"));
    RunFrames();
    EXPECT_THAT(Journal(), ElementsAre("a Start", "a Update"));

    probe->SetEnabled(false);
    RunFrames();
    probe->SetEnabled(true);
    RunFrames();
    // The frame run while disabled leaves no Update, and enabling again brings no second Start.
    EXPECT_THAT(Journal(), ElementsAre("a Disable", "a Enable", "a Update"));

    Destroy(object);
    // A repeated request is harmless: the journal below holds a single Destroy.
    Destroy(object);
    EXPECT_TRUE(object && probe);
    RunFrames();
    EXPECT_FALSE(object || probe);
    // The object still gets its Update in the frame that ends with its destruction.
    EXPECT_THAT(Journal(), ElementsAre("a Update", "a Disable", "a Destroy"));
    // A Ref to something destroyed tests false and throws when followed, yet Destroy accepts it.
    EXPECT_THROW(probe->speed = 1, std::logic_error);
    Destroy(object);
}

TEST_F(LifeTest, PhysicsStepsAreFixedAndAStalledFrameSlowsTheGameDown) {
    Object::Create("body")->Add<Probe>();
    std::vector<float> deltas;
    Probe::action = [&](Probe&, const std::string& event) {
        // Inside a physics step Time::delta() is the fixed step, not the length of the frame.
        if (event == "PhysicsStep") deltas.push_back(Time::delta());
    };
    RunSeconds(1);
    EXPECT_EQ(deltas.size(), 50u);
    EXPECT_THAT(deltas, testing::Each(Time::kPhysicsStep));
    EXPECT_NEAR(Time::now(), 1, 1e-4);

    deltas.clear();
    RunFrame(2.0);  // a stall: the game moves on by a quarter of a second at most
    EXPECT_NEAR(Time::now(), 1.25, 1e-4);
    EXPECT_NEAR(Time::unscaledNow(), 3, 1e-4);
    // A quarter of a second holds 12 whole steps of 0.02 s, with 0.01 s left over. Unscaled time
    // counts the full 2 s, hence 1 + 2 = 3 above.
    EXPECT_EQ(deltas.size(), 12u);
}

TEST_F(LifeTest, AnInactiveTreeSleepsUntilActivatedAndADisabledComponentOnlyWakes) {
    Ref<Object> parent = Object::Create("parent");
    parent->SetActive(false);
    Ref<Object> child = Object::Create("child", parent);
    child->Add<Probe>();
    Ref<Probe> disabled = child->Add<Probe>();
    disabled->SetEnabled(false);
    EXPECT_FALSE(child->active());
    EXPECT_TRUE(child->activeSelf());
    RunFrames();
    EXPECT_THAT(Journal(), IsEmpty());

    parent->SetActive(true);
    // The second probe is disabled, so it wakes without Enable. It also gets no Start or Update
    // below, and no Disable when the parent goes to sleep.
    EXPECT_THAT(Journal(), ElementsAre("child Wake", "child Enable", "child Wake"));
    RunFrames();
    EXPECT_THAT(Journal(), ElementsAre("child Start", "child Update"));
    parent->SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("child Disable"));
}

TEST_F(LifeTest, ComponentsComeAndGoWhileTheFrameRuns) {
    Ref<Object> spawner = Object::Create("spawner");
    Ref<Object> target = Object::Create("target");
    spawner->Add<Probe>();
    RunFrames();
    Journal();

    Ref<Probe> added;
    Probe::action = [&](Probe& probe, const std::string& event) {
        // The test on `added` keeps the spawner from adding another probe in its later updates.
        if (event == "Update" && probe.object() == spawner.get() && !added) added = target->Add<Probe>();
    };
    RunFrames();
    // A component added during Update wakes, enables and starts within that frame, but has its
    // first Update in the next.
    EXPECT_THAT(Journal(), ElementsAre("spawner Update", "target Wake", "target Enable", "target Start"));
    RunFrames();
    EXPECT_THAT(Journal(), ElementsAre("spawner Update", "target Update"));

    // Destroying the component leaves its object alive. As with objects, one more Update comes
    // before the end of the frame.
    Destroy(Ref<Component>(added));
    RunFrames();
    EXPECT_FALSE(added);
    EXPECT_FALSE(target->Get<Probe>());
    EXPECT_TRUE(target);
    EXPECT_THAT(FindAll<Probe>(), ElementsAre(spawner->Get<Probe>()));
    EXPECT_THAT(Journal(), ElementsAre("spawner Update", "target Update", "target Disable", "target Destroy"));
}

TEST_F(LifeTest, APooledTreeWakesAndStartsAgain) {
    Ref<Object> pooled = Object::Create("shot");
    Object::Create("trail", pooled)->Add<Probe>();
    pooled->Add<Probe>();
    RunFrames();
    Journal();

    pooled->SetActive(false);
    // Called on the root while asleep, this reaches the child too: both probes wake and start
    // again.
    pooled->ForgetWaking();
    RunFrames();
    pooled->SetActive(true);
    EXPECT_THAT(Journal(),
                ElementsAre("shot Disable", "trail Disable", "shot Wake", "shot Enable", "trail Wake", "trail Enable"));
    RunFrames();
    // Both Starts come before the first Update, parent before child, although the child's probe
    // was added first.
    EXPECT_THAT(Journal(), ElementsAre("shot Start", "trail Start", "shot Update", "trail Update"));

    // Without forgetting, a reactivation only enables.
    pooled->SetActive(false);
    pooled->SetActive(true);
    RunFrames();
    EXPECT_THAT(Journal(), ElementsAre("shot Disable", "trail Disable", "shot Enable", "trail Enable", "shot Update",
                                       "trail Update"));
}

TEST_F(LifeTest, AReplacingSceneKeepsOnlyWhatIsKeptAndAnnouncesItself) {
    Ref<Object> kept = Object::Create("kept");
    kept->KeepAcrossScenes();
    Ref<Object> keptChild = Object::Create("keptChild", kept);
    Ref<Object> dropped = Object::Create("dropped");
    dropped->Add<Probe>();
    std::vector<std::string> loaded;
    // The listener is tied to `kept`, and stops hearing loads once that object is destroyed.
    OnSceneLoaded({kept.get(), [&](const std::string& name) {
                       loaded.push_back(name + " " + std::to_string(FindAll<Probe>().size()));
                   }});

    LoadScene("probes");
    RunFrames();
    EXPECT_TRUE(kept && keptChild);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(SceneName(), "probes");
    // The three probes are the scene's own. The one on `dropped` is already gone when the listener
    // runs, or the count would be 4.
    EXPECT_THAT(loaded, ElementsAre("probes 3"));
    Journal();

    Destroy(kept);
    RunFrames();
    LoadScene("probes", SceneMode::Add);
    RunFrames();
    // Adding leaves the first scene's three probes in place beside three new ones.
    EXPECT_EQ(FindAll<Probe>().size(), 6u);
    EXPECT_THAT(loaded, ElementsAre("probes 3"));  // its owner has gone
}

}  // namespace
}  // namespace engine
