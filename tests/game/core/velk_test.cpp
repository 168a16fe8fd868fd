#include "game/core/velk.h"

#include "engine/scene/component.h"
#include "engine/scene/object.h"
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

    static inline std::vector<std::string> heard;
};

/// A singleton as the locator knows them.
struct Service : engine::Component {
    static void Describe(engine::Type<Service>& type) { type.Base<engine::Component>(); }
    void Wake() override { slot.Take(this); }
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
    menu->Add<Listener>()->SetEnabled(false);
    Ref<Object> hidden = Object::Create("hidden");
    hidden->Add<Listener>();
    hidden->SetActive(false);

    Velk::SendMonoMessage("ItemsCubesUpdate");
    EXPECT_THAT(Listener::heard, ElementsAre("menu update", "menu update"));
    Listener::heard.clear();

    Velk::SendMonoMessage("UpdateName", Array{"Ann"});
    Velk::SendMonoMessage("Take", Array{7});
    Velk::SendMonoMessage("Take", Array{1, "two"});
    Velk::SendMonoMessage("Take", Array{});
    EXPECT_THAT(Listener::heard,
                ElementsAre("menu name Ann", "menu name Ann", "menu take 7", "menu take 7", "menu take [1,\"two\"]",
                            "menu take [1,\"two\"]", "menu take []", "menu take []"));

    Velk::SendMonoMessage("NobodyListens", Array{1});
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
    engine::Destroy(first);
    RunFrames();
    EXPECT_EQ(Service::slot.get(), newer.get());

    engine::Destroy(newer);
    RunFrames();
    EXPECT_FALSE(Service::slot);
}

}  // namespace
}  // namespace velk
