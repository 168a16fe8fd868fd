/*
 * Checks what the phone's social adapters answer: their page addresses, an empty friends list, no
 * missions, and what a logout removes. A probe component registers its methods under message
 * names, the tests hand its object to an adapter or a delegate, and then read what the probe
 * collected.
 */
#include "game/platform/mobile_base.h"

#include <stdexcept>

#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class FriendsProbe : public engine::Component {
public:
    // The names are the contract: an adapter reaches the probe by text alone, so each must match
    // the string that a test passes.
    static void Describe(engine::Type<FriendsProbe>& type) {
        type.Message("GotFriends", &FriendsProbe::GotFriends).Message("LoadDataFromNetwork", &FriendsProbe::Loaded);
    }
    void GotFriends(engine::Value friends) { lists.push_back(std::move(friends)); }
    void Loaded() { ++loads; }

    std::vector<engine::Value> lists;
    int loads = 0;
};

/// What a network adapter is left with when it supplies only what every adapter must.
class BareAdapter : public SocialNetBase {
public:
    using SocialNetBase::SocialNetBase;
    void Init(AuthCallback, engine::Action, engine::Action) override {}
    void FillFriendsRating(engine::Ref<engine::Object>, std::string) override {}
    std::vector<SnMissionDesc> getMissions() override { return {}; }
};

class MobileBaseTest : public SceneTest {
protected:
    DataFolderScope device;
};

TEST_F(MobileBaseTest, ThePhonesAdaptersKnowTheGamesPagesAndNoFriendsOrMissions) {
    engine::Ref<FriendsProbe> probe = engine::Object::Create("state")->Add<FriendsProbe>();
    MobileBase guest(nullptr, probe);
    EXPECT_EQ(guest.public_url, "https://velk.example/community");  // from its configuration file
    EXPECT_TRUE(guest.sn_url && guest.sn_url->starts_with("https://"));
    EXPECT_TRUE(guest.getMissions().empty());
    EXPECT_FALSE(guest.playerUID);

    guest.FillFriendsRating(probe->object(), "GotFriends");
    ASSERT_EQ(probe->lists.size(), 1u);
    EXPECT_TRUE(probe->lists[0].isArray());
    EXPECT_EQ(probe->lists[0].size(), 0u);

    // The order matters, as one stored value serves both checks: the guest's logout must leave it,
    // and only then may the Apple adapter's remove it.
    engine::Preferences::SetText("apl.userID", "apple-7");
    guest.Logout();
    EXPECT_TRUE(engine::Preferences::Has("apl.userID"));
    MobileApple apple(nullptr, probe);
    apple.Logout();
    EXPECT_FALSE(engine::Preferences::Has("apl.userID"));
}

TEST_F(MobileBaseTest, AnAdapterWithoutALogoutSaysSoAndAMessageCallbackSendsWithoutArgument) {
    engine::Ref<FriendsProbe> probe = engine::Object::Create("loader")->Add<FriendsProbe>();
    BareAdapter web(nullptr, probe);
    // BareAdapter overrides no Logout, so the base class's own answers, by throwing.
    EXPECT_THROW(web.Logout(), std::logic_error);

    engine::Action load = SocialNetBase::messageToDelegate(probe->object(), "LoadDataFromNetwork");
    load();
    load();
    EXPECT_EQ(probe->loads, 2);
    // The delegate outlives its target here. A frame runs so that the destruction has been carried
    // out before the last call, which passes by simply returning.
    engine::Destroy(probe->object());
    RunFrames(1);
    load();  // the object is gone: nothing to send to
}

}  // namespace
}  // namespace velk
