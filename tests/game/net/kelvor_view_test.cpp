/*
 * Checks that a view writes the state of its observed components and that another view reads it
 * back, and what a bot player takes over from its owner. One component method serves both
 * directions and asks the stream which it is.
 */
#include "game/net/kelvor_view.h"

#include "tests/game/net/net_test_support.h"

namespace velk {
namespace {

using engine::Object;
using engine::Ref;
using engine::Table;
using engine::Value;
using testing::ElementsAre;
using testing::SizeIs;

/// Streams its health and place, as a networked script does.
struct NetBody : Kelvor::Behaviour, IKvnObservable {
    static void Describe(engine::Type<NetBody>& type) {
        type.Base<Kelvor::Behaviour>().Field("health", &NetBody::health);
    }

    // Values carry no names in the stream, so both branches must keep the same order: health, then
    // place. Swapped on one side, the place would be read as a number.
    void OnKelvorSerializeView(KelvorStream& stream, const KelvorMessageInfo&) override {
        if (stream.isWriting()) {
            stream.SendNext(health);
            stream.SendNext(object()->position());
        } else {
            health = stream.ReceiveNext().AsInt();
            object()->SetPosition(stream.ReceiveNext().AsVec3());
        }
    }

    int health = 0;
};

using KelvorViewTest = NetTest;

TEST_F(KelvorViewTest, ObservedComponentsStreamTheirStateInOrder) {
    EnterOfflineRoom();
    auto make = [](const char* name) {
        Ref<Object> object = Object::Create(name);
        auto view = object->Add<KelvorView>();
        auto body = object->Add<NetBody>();
        // The reader walks its own list, so both views need the same components in the same order.
        view->ObservedComponents = {body, object->Add<NetGunner>()};  // the gunner streams nothing
        return body;
    };
    auto owner = make("owner");
    auto copy = make("copy");
    owner->health = 80;
    owner->object()->SetPosition(engine::Vec3(3, 4, 5));
    EXPECT_EQ(owner->kelvorView(), owner->object()->Get<KelvorView>());

    KelvorStream stream(true);
    KelvorMessageInfo info = KelvorMessageInfo::ForView(owner->kelvorView());
    owner->kelvorView()->SerializeView(stream, info);
    // Health and place only: the gunner logs an error and takes no slot, so the reader stays in
    // step.
    ASSERT_THAT(stream.ToArray(), SizeIs(2));
    KelvorStream reading(false, stream.ToArray());
    copy->kelvorView()->DeserializeView(reading, info);
    EXPECT_EQ(copy->health, 80);
    EXPECT_EQ(copy->object()->position(), engine::Vec3(3, 4, 5));
    // One error from writing and one from reading, both for the gunner.
    EXPECT_THAT(TakeErrors(), ElementsAre("Observed type is not serializable: NetGunner",
                                          "Type of observed is unknown when receiving."));
}

TEST_F(KelvorViewTest, ABotPlayerBelongsToTheClientThatRunsIt) {
    EnterOfflineRoom();
    KelvorBotPlayer bot("Bot", OrdaneNetwork::player(), "b1", Table{{"t", 2}}, 12);
    EXPECT_EQ(bot.NickName(), "Bot");
    EXPECT_EQ(bot.UserId(), "b1");
    EXPECT_EQ(bot.CustomProperties()["t"], Value(2));
    EXPECT_EQ(bot.sceneViewId, 12);
    // The bot is not local even though its owner is this client's player.
    EXPECT_FALSE(bot.IsLocal());

    KelvorBotPlayer orphan("Lost", nullptr, "b2", Table{{"t", 2}}, 13);
    EXPECT_THAT(TakeErrors(), ElementsAre("Owner lost"));
    // Without an owner the name is still kept, but the id and the properties stay empty.
    EXPECT_EQ(orphan.NickName(), "Lost");
    EXPECT_TRUE(orphan.UserId().empty());
    EXPECT_TRUE(orphan.CustomProperties().empty());
}

}  // namespace
}  // namespace velk
