/*
 * Follows content from its text to living objects: templates are loaded and copied, configurations
 * shared or cloned, scenes loaded, and handlers and fields read from YAML. Probes serve as the
 * subject, with their fields showing what was read and their static journal showing which handlers
 * ran. Errors gather in the fixture until TakeErrors collects them, so tests that provoke faults
 * take them before they end.
 */
#include "engine/assets/templates.h"

#include "engine/base/yaml.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;
using TemplatesTest = SceneTest;

TEST_F(TemplatesTest, ACopyHasTheFieldsAndItsInnerReferencesLeadIntoTheCopy) {
    Ref<Object> original = LoadTemplate("test/probe_pair");
    // Loading alone puts no probe into the scene, even for a search of everything; that takes
    // Instantiate.
    EXPECT_FALSE(FindFirst<Probe>(Search::All));

    Ref<Object> copy = Instantiate(original, {1, 0, 0}, Euler(0, 0, 90));
    Ref<Probe> probe = copy->Get<Probe>();
    Ref<Object> twin = copy->Find("twin");
    EXPECT_EQ(probe->speed, 2);
    EXPECT_EQ(probe->mode, ProbeMode::FullSpeed);
    EXPECT_EQ(probe->color.a, 0.5f);
    EXPECT_EQ(probe->partner, twin->Get<Probe>());
    // The pair refers to each other, so both directions must lead to the new objects and not back
    // into the template.
    EXPECT_EQ(probe->partner->partner, probe);
    EXPECT_EQ(probe->rows.at(0).marker, twin);
    EXPECT_EQ(twin->tag(), "twin_tag");
    EXPECT_EQ(twin->layer(), 5);
    // A quarter turn is not exact in floating point, hence the tolerance.
    EXPECT_NEAR(glm::length(twin->position()), 0, 1e-5);

    probe->fired();
    EXPECT_EQ(Probe::journal.back(), "pair Hear 4 times");
}

// References split in two when a tree is copied: one to the root or to something under it is moved
// to its counterpart in the copy, one to anything else stays as it is.
TEST_F(TemplatesTest, ACopyOfALivingTreeKeepsItsReferencesToTheOutside) {
    Ref<Object> outside = Object::Create("outside");
    Ref<Object> original = Object::Create("original");
    Ref<Object> inner = Object::Create("inner", original);
    Ref<Probe> probe = original->Add<Probe>();
    probe->partner = outside->Add<Probe>();
    probe->spawns = inner;
    probe->rows.resize(2);
    probe->rows[0].marker = outside;
    // A reference to the root itself counts as inner, so the copied row must point to the copy.
    probe->rows[1].marker = original;
    probe->speed = 4;
    probe->SetEnabled(false);

    Ref<Object> copy = Instantiate(original);
    Ref<Probe> copied = copy->Get<Probe>();
    EXPECT_EQ(copied->partner, probe->partner);
    EXPECT_EQ(copied->spawns, copy->Find("inner"));
    EXPECT_EQ(copied->rows.at(0).marker, outside);
    EXPECT_EQ(copied->rows.at(1).marker, copy);
    EXPECT_EQ(copied->speed, 4);
    EXPECT_FALSE(copied->enabled());
    EXPECT_EQ(copy->name(), "original");
}

TEST_F(TemplatesTest, AConfigurationIsSharedAndClonesAsItsFullClass) {
    auto shared = LoadAsset<ProbeSettings>("config/wide_probe");
    // Both ways of reaching the configuration give the same pointer, so a change through one would
    // show in the other. CloneAsset is the way to a separate object.
    EXPECT_EQ(shared, LoadTemplate("test/probe_pair")->Get<Probe>()->settings);
    // The argument is typed as the base, yet the cast succeeds because the clone has the full
    // class, width included.
    auto clone = std::dynamic_pointer_cast<WideProbeSettings>(CloneAsset(*shared));
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, shared);
    EXPECT_EQ(clone->width, 1.5f);
    EXPECT_FALSE(LoadAsset<ProbeSettings>("../test-content/config/wide_probe"));

    // A derived class without a description of its own is refused with null and an error, rather
    // than copied as its base.
    struct Undescribed : ProbeSettings {};
    EXPECT_FALSE(CloneAsset<ProbeSettings>(Undescribed()));
    EXPECT_THAT(TakeErrors(), ElementsAre("This ProbeSettings cannot be cloned: its own class is not described"));
}

TEST_F(TemplatesTest, ASceneReplacesWhatIsNotKeptAndCanBeAddedTo) {
    Ref<Object> kept = Object::Create("kept");
    Ref<Object> dropped = Object::Create("dropped");
    kept->KeepAcrossScenes();
    auto load = LoadScene("probes");
    // LoadScene changes nothing at once: the old object is still alive and the load unfinished
    // until frames have run.
    EXPECT_TRUE(dropped && !load->done());
    RunFrames();

    EXPECT_TRUE(kept && !dropped && load->done());
    EXPECT_EQ(FindObject("first")->Get<Probe>()->speed, 5);
    EXPECT_EQ(FindObject("second")->Get<Probe>()->speed, 2);
    EXPECT_EQ(FindObject("watcher")->Get<Probe>()->partner->object()->path(), "second");
    EXPECT_FALSE(FindObject("second/twin"));
    EXPECT_EQ(FindTagged("twin_tag", Search::All).size(), 2u);

    LoadScene("probes", SceneMode::Add);
    LoadScene("missing");
    RunFrames();
    // Each loaded copy of the scene brings three probes that this search counts, so two copies
    // give six. The unknown scene adds an error and leaves the loaded objects in place.
    EXPECT_EQ(FindAll<Probe>().size(), 6u);
    EXPECT_THAT(TakeErrors(), ElementsAre("There is no scene \"missing\""));
}

TEST_F(TemplatesTest, AHandlerCallsTheNearestReceiverOrTheObjectItNames) {
    Ref<Object> top = Object::Create("top");
    Ref<Probe> sender = Object::Create("sender", top)->Add<Probe>();
    top->Add<Probe>();
    Object::Create("other", top)->Add<Probe>();
    // The short form names no target and reaches the sender's own probe before the one on its
    // parent. The long form finds "other" by a path that starts from the sender.
    Value fields =
        *ParseYaml("fired: [Probe.Hear 1 near, {call: Probe.Hear, target: ../other, with: [2, far]}]", "handlers.yaml");
    ASSERT_TRUE(sender->type().ReadFields(sender->instance(), fields.AsTable(), sender->object()));
    // The journal is shared by the probes and outlives them, so earlier entries are cleared before
    // the call.
    Probe::journal.clear();
    sender->fired();
    EXPECT_THAT(Probe::journal, ElementsAre("sender Hear 1 near", "other Hear 2 far"));
}

TEST_F(TemplatesTest, AFaultNamesItsFileLineAndField) {
    const std::pair<std::string, std::string> cases[] = {
        {"sped: 1", "bad.yaml:2: Probe has no field \"sped\""},
        {"speed: fast", "bad.yaml:2: Probe.speed: expected a number, not \"fast\""},
        {"mode: reverse", "bad.yaml:2: Probe.mode: expected one of its choices, not \"reverse\""},
        {"partner: ./nobody", "bad.yaml:2: Probe.partner: expected an object that exists, not \"./nobody\""},
        {"settings: nothing", "bad.yaml:2: Probe.settings: expected an asset that exists, not \"nothing\""},
        {"fired: Probe.Shout", "bad.yaml:2: Probe.fired: expected a handler that exists, not \"Probe.Shout\""},
    };
    Ref<Probe> probe = Object::Create("probe")->Add<Probe>();
    for (const auto& [line, error] : cases) {
        Value fields = *ParseYaml("enabled: true\n" + line, "bad.yaml");
        EXPECT_FALSE(probe->type().ReadFields(probe->instance(), fields.AsTable(), probe->object()));
        // Taking the errors in each round leaves none behind for the next case.
        EXPECT_THAT(TakeErrors(), ElementsAre(error));
    }
}

}  // namespace
}  // namespace engine
