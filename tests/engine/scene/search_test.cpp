/*
 * Checks how the scene finds objects and components, how messages travel through a tree of
 * objects, and how references behave inside a Value. The search test compares paths in order, so
 * it pins down which match wins as well as which objects match. The message test reads the lines
 * that Probe components write to one static journal. That journal outlives a single test, so the
 * fixture clears it on construction.
 */
#include "engine/assets/templates.h"
#include "engine/base/json.h"
#include "engine/scene/scene.h"
#include "tests/engine/scene/probe.h"
#include "tests/support/scene_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

// Target's Describe does not name this interface as a base, yet searches for Shootable must still
// find Targets.
struct Shootable {
    virtual ~Shootable() = default;
};

struct Target : Component, Shootable {
    static void Describe(Type<Target>& type) { type.Base<Component>(); }
};

struct MovingTarget : Target {
    static void Describe(Type<MovingTarget>& type) { type.Base<Target>(); }
};

// Takes both lists of objects and lists of component or interface references, and keeps their
// order so that ElementsAre can check it.
std::vector<std::string> Paths(const auto& found) {
    std::vector<std::string> paths;
    for (const auto& each : found) {
        if constexpr (std::same_as<std::remove_cvref_t<decltype(each)>, Ref<Object>>) {
            paths.push_back(each->path());
        } else {
            paths.push_back(each.template As<Component>()->object()->path());
        }
    }
    return paths;
}

class SearchTest : public SceneTest {
protected:
    SearchTest() { Probe::journal.clear(); }

    // Empties the journal as it reads it, so an expectation sees just the lines since the last
    // call.
    static std::vector<std::string> Journal() { return std::exchange(Probe::journal, {}); }
};

TEST_F(SearchTest, ObjectsAreFoundByNamePathTagAndClassInCreationOrder) {
    Ref<Object> base = Object::Create("base");
    Ref<Object> hidden = Object::Create("hidden", base);
    hidden->SetActive(false);
    Object::Create("gate", hidden)->Add<MovingTarget>();
    Object::Create("gate", base)->Add<Target>();
    Ref<Object> tower = Object::Create("tower");
    tower->Add<MovingTarget>();
    tower->SetTag("Respawn");
    base->SetTag("Respawn");
    LoadTemplate("test/probe_pair");

    // The gate under the inactive object was created first, but the default search passes over it.
    // Search::All lets it win.
    EXPECT_EQ(FindObject("gate")->path(), "base/gate");
    EXPECT_EQ(FindObject("gate", Search::All)->path(), "base/hidden/gate");
    EXPECT_EQ(FindObject("hidden/gate", Search::All)->path(), "base/hidden/gate");
    EXPECT_FALSE(FindObject("hidden/gate"));
    // A leading slash ties the path to a root object; without one, "hidden/gate" matches the end
    // of a longer path.
    EXPECT_EQ(FindObject("/base/gate")->path(), "base/gate");
    EXPECT_FALSE(FindObject("/gate"));
    EXPECT_FALSE(FindObject("pair", Search::All));  // templates are outside the scene
    // Tower was tagged before base, so this order comes from creation and not from tagging.
    EXPECT_THAT(Paths(FindTagged("Respawn")), ElementsAre("base", "tower"));

    EXPECT_THAT(Paths(FindAll<Target>()), ElementsAre("base/gate", "tower"));
    EXPECT_THAT(Paths(FindAll<Shootable>(Search::All)), ElementsAre("base/hidden/gate", "base/gate", "tower"));
    EXPECT_THAT(Paths(FindAll<MovingTarget>(Search::All)), ElementsAre("base/hidden/gate", "tower"));
    EXPECT_THAT(Paths(FindAll(TypeOf<Target>(), Search::All)), ElementsAre("base/hidden/gate", "base/gate", "tower"));
    EXPECT_EQ(FindFirst<Shootable>().As<Component>()->object()->path(), "base/gate");
    EXPECT_FALSE(FindFirst<Probe>());

    EXPECT_EQ(base->Find("hidden/../gate")->path(), "base/gate");
    EXPECT_EQ(base->Find("./hidden/gate")->path(), "base/hidden/gate");
    // The path goes to gate, back to base, then above it, where a root object has no parent.
    EXPECT_FALSE(base->Find("gate/../.."));
    EXPECT_EQ(base->GetInChildren<MovingTarget>(), nullptr);
    EXPECT_TRUE(base->GetInChildren<MovingTarget>(Search::All));
    EXPECT_THAT(Paths(base->GetAllInChildren<Shootable>(Search::All)), ElementsAre("base/hidden/gate", "base/gate"));
    // The search starts at the object itself, which is why the gate finds its own component and
    // hidden, with no Target on itself or on base, finds nothing.
    EXPECT_EQ(hidden->child(0)->GetInParents<Target>()->object()->path(), "base/hidden/gate");
    EXPECT_FALSE(hidden->GetInParents<Target>());
    EXPECT_EQ(base->FindDescendant("gate")->path(), "base/gate");
}

TEST_F(SearchTest, MessagesReachAnObjectItsAncestorsOrItsDescendants) {
    Ref<Object> top = Object::Create("top");
    Ref<Object> mid = Object::Create("mid", top);
    Ref<Object> low = Object::Create("low", mid);
    Ref<Object> asleep = Object::Create("asleep", mid);
    for (const Ref<Object>& object : {top, mid, low, asleep}) object->Add<Probe>();
    mid->Add<Probe>()->SetEnabled(false);
    mid->Add<Target>();
    asleep->SetActive(false);
    // Drops whatever the probes wrote while they were set up.
    Journal();

    EXPECT_TRUE(mid->Send("Hear", 1, "x"));
    // Two lines, because a disabled component still gets messages; the Target has no handler and
    // does no harm.
    EXPECT_THAT(Journal(), ElementsAre("mid Hear 1 x", "mid Hear 1 x"));
    EXPECT_TRUE(mid->SendUp("Hear", 2, "up"));
    EXPECT_THAT(Journal(), ElementsAre("mid Hear 2 up", "mid Hear 2 up", "top Hear 2 up"));
    // The surplus argument is dropped, and the inactive child is passed over.
    EXPECT_TRUE(mid->SendDown("Hear", 3, "down", "extra"));
    EXPECT_THAT(Journal(), ElementsAre("mid Hear 3 down", "mid Hear 3 down", "low Hear 3 down"));
    EXPECT_TRUE(low->Send("Hear"));
    // Missing arguments arrive as 0 and an empty string.
    EXPECT_THAT(Journal(), ElementsAre("low Hear 0 "));
    EXPECT_FALSE(asleep->Send("Hear", 4, "x"));
    EXPECT_FALSE(mid->Send("Unheard"));
    EXPECT_TRUE(Broadcast("Hear", Array{5, "all"}));
    // Components answer in the order they were added, so mid's second probe comes last.
    EXPECT_THAT(Journal(), ElementsAre("top Hear 5 all", "mid Hear 5 all", "low Hear 5 all", "mid Hear 5 all"));

    ProbeSettings settings;
    settings.count = 6;
    EXPECT_TRUE(low->Send("Configure", settings));
    EXPECT_TRUE(low->Send("Hear", nullptr, "null"));
    EXPECT_THAT(Journal(), ElementsAre("low Configure 6", "low Hear 0 null"));

    // True means that a handler was found, not that it ran: the arguments do not fit, and the
    // journal gets no line from this call.
    EXPECT_TRUE(low->Send("Hear", "one", 1));
    EXPECT_THAT(TakeErrors(), ElementsAre("Probe.Hear does not take [\"one\",1]"));

    EXPECT_TRUE(low->Send("Count", 2));
    EXPECT_THAT(Journal(), ElementsAre("low Step"));
    RunSeconds(3);
    EXPECT_EQ(std::ranges::count(Journal(), "low Step"), 1);
}

TEST_F(SearchTest, AReferenceTravelsInAValueWithinTheProcessOnly) {
    Ref<Probe> probe = Object::Create("probe")->Add<Probe>();
    Value carried = ToValue(probe);
    EXPECT_EQ(FromValue<Ref<Probe>>(carried), probe);
    EXPECT_EQ(FromValue<Ref<Object>>(carried), probe->object());
    // A reference to the wrong class gives no value at all, unlike the destroyed probe below,
    // which gives a value holding an empty reference.
    EXPECT_FALSE(FromValue<Ref<Target>>(carried));
    EXPECT_EQ(WriteJson(Array{carried, ToValue(ProbeMode::FullSpeed)}), "[null,7]");
    Destroy(probe->object());
    RunFrames();
    EXPECT_EQ(FromValue<Ref<Probe>>(carried), std::optional(Ref<Probe>()));
}

}  // namespace
}  // namespace engine
