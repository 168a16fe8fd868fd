// Every callback and routine of the engine may destroy, deactivate or unload anything, or throw. Run under the
// sanitizers, these tables show that nothing freed is touched and nothing leaks.
#include "engine/assets/templates.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Where the host's probe acts: each of its callbacks, a message, a timed call, a routine step and a listener.
const std::string_view kSites[] = {"Wake",     "Enable", "Start", "PhysicsStep", "Update",  "LateUpdate",
                                   "Hear 1 x", "Timed",  "Step",  "Signal",      "Disable", "Destroy"};

class CallbackSafetyTest : public SceneTest {
protected:
    CallbackSafetyTest() { Probe::journal.clear(); }
    ~CallbackSafetyTest() override { Probe::action = nullptr; }

    /// Makes `act` run once, when the probe of "host" reaches `site`.
    void ActAt(std::string_view site, std::function<void(Probe&)> act) {
        Probe::action = [this, site, act](Probe& probe, const std::string& event) {
            if (event != site || probe.object()->name() != "host" || std::exchange(acted, true)) return;
            act(probe);
        };
    }

    /// A host with a child, a bystander, and the host's probe reaching every site in turn, until another scene
    /// replaces them.
    void Play() {
        Ref<Object> host = Object::Create("host");
        Object::Create("child", host)->Add<Probe>();
        Object::Create("other")->Add<Probe>();
        Ref<Probe> probe = host->Add<Probe>();
        if (probe) {
            probe->CallLater(0.1f, [probe] { probe->Note("Timed"); });
            probe->fired.Add(probe.get(), [probe] { probe->Note("Signal"); });
            routine = probe->StartRoutine(probe->Count(3));
        }
        RunFrames(3);
        if (host) host->Send("Hear", 1, "x");
        if (probe) probe->fired();
        RunSeconds(1.5);
        LoadScene("probes");  // the host disables and is destroyed while the scene unloads
        RunFrames(2);
    }

    bool acted = false;
    RoutineHandle routine;
};

TEST_F(CallbackSafetyTest, AnythingMayBeTornDownFromInsideAnyCallback) {
    const struct {
        std::string_view name;
        std::function<void(Probe&)> act;
        std::function<bool()> done;  // asked after the play
    } actions[] = {
        {"destroy its object", [](Probe& probe) { Destroy(probe.object()); },
         [] { return !FindObject("host", Search::All); }},
        {"destroy it twice", [](Probe& probe) { Destroy(probe.object()), Destroy(probe.object()); },
         [] { return !FindObject("host", Search::All); }},
        {"destroy its child", [](Probe& probe) { Destroy(probe.object()->child(0)); },
         [] { return !FindObject("child", Search::All); }},
        {"destroy a bystander", [](Probe&) { Destroy(FindObject("other")); },
         [] { return !FindObject("other", Search::All); }},
        {"remove itself", [](Probe& probe) { Destroy(Ref<Component>(&probe)); }, [] { return true; }},
        {"deactivate its object", [](Probe& probe) { probe.object()->SetActive(false); }, [] { return true; }},
        {"disable itself", [](Probe& probe) { probe.SetEnabled(false); }, [this] { return !routine.running(); }},
        {"stop its routines", [](Probe& probe) { probe.StopAllRoutines(); }, [this] { return !routine.running(); }},
        {"unload the scene", [](Probe&) { LoadScene("probes"); }, [] { return !FindObject("other", Search::All); }},
        {"spawn and destroy",
         [](Probe& probe) { Destroy(Instantiate(LoadTemplate("test/probe_pair"), probe.object())); },
         [] { return !FindObject("pair", Search::All); }},
        {"move its child away", [](Probe& probe) { probe.object()->child(0)->SetParent({}); },
         [] { return !FindObject("host/child", Search::All); }},
    };
    for (std::string_view site : kSites) {
        for (const auto& [name, act, done] : actions) {
            SCOPED_TRACE(fmt::format("{} in {}", name, site));
            acted = false;
            ActAt(site, act);
            Play();
            EXPECT_TRUE(acted);
            EXPECT_TRUE(done());
            // Its probe hears Destroy once, and nothing after it.
            EXPECT_EQ(std::ranges::count(Probe::journal, "host Destroy"), 1);
            auto last = std::ranges::find_if(Probe::journal | std::views::reverse,
                                             [](const std::string& event) { return event.starts_with("host "); });
            EXPECT_EQ(*last, "host Destroy");
            Probe::journal.clear();
            ResetWorld();
        }
    }
}

TEST_F(CallbackSafetyTest, AnExceptionAnywhereIsLoggedAndTheFrameGoesOn) {
    for (std::string_view site : kSites) {
        SCOPED_TRACE(site);
        acted = false;
        ActAt(site, [](Probe&) { throw std::runtime_error("boom"); });
        Play();
        EXPECT_TRUE(acted);
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(": boom")));
        int updates = static_cast<int>(std::ranges::count(Probe::journal, "first Update"));
        RunFrames();
        EXPECT_EQ(std::ranges::count(Probe::journal, "first Update"), updates + 1);
        ResetWorld();
    }

    acted = false;
    ActAt("Update", [](Probe&) { throw 7; });
    Play();
    EXPECT_THAT(TakeErrors(), ElementsAre("Exception in Probe.Update: something that is no std::exception"));
}

}  // namespace
}  // namespace engine
