/*
 * Pins down three helpers: broadcasts by name, the slot that locates a singleton, and one-shot
 * sounds. Listener components append what they hear to one static list, which the fixture empties
 * before a test body runs. Service registers itself in a static slot from Wake and leaves it in
 * Destroy, so ownership can be followed as components come and go. The sound test instantiates a
 * template first, because the clip it plays is reached through Velk::ASS4.
 */
#include "game/core/velk.h"

#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/backend/asset_holders.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Object;
using engine::Ref;
using engine::Value;
using testing::ElementsAre;

/// Writes down the broadcasts it hears.
struct Listener : engine::Component {
    static void Describe(engine::Type<Listener>& type) {
        type.Message("ItemsCubesUpdate", &Listener::ItemsCubesUpdate)
            .Message("UpdateName", &Listener::UpdateName)
            .Message("Take", &Listener::Take);
    }

    void ItemsCubesUpdate() { heard.push_back(object()->name() + " update"); }
    void UpdateName(const std::string& answer) { heard.push_back(object()->name() + " name " + answer); }
    void Take(const Value& argument) { heard.push_back(object()->name() + " take " + argument.ToString()); }

    // Shared by the listeners of all objects, so its order is the order of delivery across them.
    static inline std::vector<std::string> heard;
};

/// A singleton as the locator knows them.
struct Service : engine::Component {
    static void Describe(engine::Type<Service>& type) { type.Base<engine::Component>(); }
    void Wake() override { slot.Take(this); }
    // Passes itself so that the slot can tell its current owner from one already replaced.
    void Destroy() override { slot.Release(this); }

    static inline Slot<Service> slot;
};

class VelkTest : public SceneTest {
protected:
    VelkTest() { Listener::heard.clear(); }
};

TEST_F(VelkTest, ABroadcastReachesEachActiveObjectOnceWithItsArgument) {
    Ref<Object> menu = Object::Create("menu");
    menu->Add<Listener>();
    menu->Add<Service>();
    // A disabled component still hears a broadcast, hence two entries for menu; the inactive
    // object's listener stays silent.
    menu->Add<Listener>()->SetEnabled(false);
    Ref<Object> hidden = Object::Create("hidden");
    hidden->Add<Listener>();
    hidden->SetActive(false);

    Velk::SendMonoMessage("ItemsCubesUpdate");
    EXPECT_THAT(Listener::heard, ElementsAre("menu update", "menu update"));
    Listener::heard.clear();

    // An array of one arrives as its bare element, so {7} is heard as 7, while {1, "two"} and the
    // empty array arrive as arrays.
    Velk::SendMonoMessage("UpdateName", Array{"Ann"});
    Velk::SendMonoMessage("Take", Array{7});
    Velk::SendMonoMessage("Take", Array{1, "two"});
    Velk::SendMonoMessage("Take", Array{});
    EXPECT_THAT(Listener::heard,
                ElementsAre("menu name Ann", "menu name Ann", "menu take 7", "menu take 7", "menu take [1,\"two\"]",
                            "menu take [1,\"two\"]", "menu take []", "menu take []"));

    Velk::SendMonoMessage("NobodyListens", Array{1});
    // Once active, hidden is reached too; menu's listeners also hear this message, so only
    // containment is checked.
    hidden->SetActive(true);
    Velk::SendMonoMessage("Take", Array{"late"});
    EXPECT_THAT(Listener::heard, testing::Contains("hidden take late"));
}

TEST_F(VelkTest, ASlotFollowsItsLatestOwner) {
    EXPECT_FALSE(Service::slot);
    Ref<Object> first = Object::Create("first");
    Ref<Service> old = first->Add<Service>();
    EXPECT_EQ(Service::slot.get(), old.get());
    EXPECT_EQ(Service::slot.As<engine::Component>(), old);

    Ref<Service> newer = Object::Create("second")->Add<Service>();
    EXPECT_EQ(Service::slot.get(), newer.get());
    // The older owner leaves after being replaced, and its release must not empty the slot that
    // newer holds.
    engine::Destroy(first);
    RunFrames();
    EXPECT_EQ(Service::slot.get(), newer.get());

    engine::Destroy(newer);
    RunFrames();
    EXPECT_FALSE(Service::slot);
}

TEST_F(VelkTest, OneShotSoundsPlayFlatOrOnTheirObjectAndGoBackToThePool) {
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    ASSERT_TRUE(Velk::ASS4);
    std::shared_ptr<engine::AudioClip> clip = Velk::ASS4->endBattle;
    ASSERT_TRUE(clip);

    Ref<Object> flat = Velk::PlayClip(clip, 1, 1);
    ASSERT_TRUE(flat);
    auto source = flat->Get<engine::AudioSource>();
    EXPECT_EQ(source->spatialBlend, 0);
    EXPECT_EQ(source->clip, clip);

    Ref<Object> pawn = Object::Create("pawn");
    pawn->SetPosition({3, 0, 4});
    // The last argument is the length in seconds: after 0.3 the 0.25 have passed, and the copy is
    // found switched off.
    Ref<Object> carried = Velk::PlayClipAtObject(clip, pawn, 1, 1, 0.25f);
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->parent(), pawn);
    EXPECT_EQ(carried->position(), engine::Vec3(3, 0, 4));
    RunSeconds(0.3);
    EXPECT_FALSE(carried->activeSelf()) << "the copy outstayed the length it was given";

    EXPECT_FALSE(Velk::PlayClip(nullptr, 1, 1));
    EXPECT_FALSE(Velk::PlayClipAtObject(clip, Ref<Object>(), 1, 1, 0));
}

}  // namespace
}  // namespace velk
