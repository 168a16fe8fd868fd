// Players in processes of their own, against one velk-server: each role below is this test program run again with
// a filter, and the first test starts the server and the roles and waits for them. The roles tell one another how far
// they are through marker files in a shared folder.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/files.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/backend/service_start.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/regions.h"
#include "tests/game/net/realtime_peer_fixture.h"
#include "tests/services/service_login.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

using testing::HasSubstr;

constexpr double kRoleSeconds = 60;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path Marker(std::string_view name) { return std::filesystem::path(Env("VELK_NET_MARKS")) / name; }
void Mark(std::string_view name) { engine::WriteFile(Marker(name), "1"); }
bool Marked(std::string_view name) { return std::filesystem::exists(Marker(name)); }

/// One player of the room, in this process, on the server that the environment names.
class NetRole : public NetTest {
protected:
    NetRole() { Object::Create("listener")->Add<NetGunner>(); }
    ~NetRole() override { OrdaneNetwork::Disconnect(); }

    void SignIn(std::string_view uid) {
        int port = std::stoi(Env("VELK_NET_PORT"));
        services::BackendLogin login = services::SignInAt("127.0.0.1", port, kSigningKey, uid);
        ASSERT_FALSE(login.token.empty());
        auto settings = std::make_shared<RealtimeSettings>();
        settings->Port = static_cast<std::uint16_t>(port);
        OrdaneNetwork::SwitchSettings(settings);
        OrdaneNetwork::SetAuthValues(
            {CustomAuthenticationType::Custom, services::LoginText(login.id, login.token), std::to_string(login.id)});
        ASSERT_TRUE(OrdaneNetwork::ConnectUsingSettings(settings, "1"));
        ASSERT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
        ChatManager::ChatInstance().LoginToService();
        ASSERT_TRUE(OrdaneNetwork::JoinOrCreateRoom("arena-1"));
        ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom() && OrdaneNetwork::ServerTimestamp() != 0; }));
    }

    /// Frames of game time, each after a little real time, until the condition holds.
    static bool Until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    static int Actor(std::string_view uidOf) {
        for (const auto& player : OrdaneNetwork::playerList())
            if (player->UserId() == uidOf) return player->ID();
        return 0;
    }
};

// The first player: he makes the room and what is in it, and is killed once the late joiner has seen it.
TEST_F(NetRole, DISABLED_First) {
    SignIn("first");
    OrdaneNetwork::room()->SetCustomProperties(Table{{"m", Value(std::int64_t{3})}});
    OrdaneNetwork::SetPlayerCustomProperties(Value(Table{{"t", Value(std::int16_t{1})}}));
    Ref<Object> gunner = OrdaneNetwork::Instantiate("test/net_gunner", engine::Vec3(1, 2, 3), {});
    ASSERT_TRUE(gunner);
    Ref<NetCrate> crate = MakeCrate(5, ViewSynchronization::Unreliable);  // the room's, run by the master
    crate->health = 33;
    Mark("first.ready");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    gunner->Get<KelvorView>()->RPC("_Fire", KelvorTargets::Others, {Value(7), Value("ready")});
    ASSERT_TRUE(Until([] { return Marked("late.seen"); }));
    Until([] { return false; });  // until the test kills this process
}

// The second player: everything of the first reaches him with its types; he takes over when the first is gone.
TEST_F(NetRole, DISABLED_Second) {
    SignIn("second");
    Ref<NetCrate> crate = MakeCrate(5, ViewSynchronization::Unreliable);
    EXPECT_EQ(OrdaneNetwork::player()->ID(), 2);
    ASSERT_TRUE(Until([] { return static_cast<bool>(KelvorView::Find(1002)); }));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::room()->CustomProperties().Has(Value("m")); }));
    EXPECT_EQ(OrdaneNetwork::room()->CustomProperties()["m"], Value(std::int64_t{3}));
    ASSERT_TRUE(Until(
        [] { return std::ranges::find(NetGunner::heard, "net_gunner: fire 7 ready") != NetGunner::heard.end(); }));
    ASSERT_TRUE(Until([&] { return crate->health == 33; }));
    std::shared_ptr<KelvorPlayer> first = OrdaneNetwork::masterClient();
    ASSERT_TRUE(first);
    ASSERT_TRUE(Until([&] { return first->CustomProperties().Has(Value("t")); }));
    EXPECT_EQ(first->CustomProperties()["t"], Value(std::int16_t{1}));
    Mark("second.ready");

    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 3; }));
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));  // the first was killed
    ASSERT_TRUE(Until([] { return !KelvorView::Find(1001); }));
    EXPECT_TRUE(OrdaneNetwork::isMasterClient());
    ChatManager::ChatInstance().SendPrivateMessage(OrdaneNetwork::otherPlayers().front()->UserId(), "well played");
    ChatManager::ChatInstance().JoinChannel(1, "arena-1-chat");
    ASSERT_TRUE(Until([] { return ChatManager::ChatInstance().CanChatChannel(1); }));
    ChatManager::ChatInstance().SendTextMessage(1, "gg", "", "");
    ASSERT_TRUE(Until([] { return Marked("late.done"); }));
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("damaged value")));
}

// The late joiner: he sees what was made before him, and hears the chat.
TEST_F(NetRole, DISABLED_Late) {
    SignIn("late");
    EXPECT_EQ(OrdaneNetwork::player()->ID(), 3);
    ASSERT_TRUE(Until([] { return static_cast<bool>(KelvorView::Find(1001)); }));
    EXPECT_EQ(KelvorView::Find(1001)->object()->position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(KelvorView::Find(1001)->OwnerActorNr(), 1);
    // A damaged event is dropped by everybody, who go on.
    auto* peer = dynamic_cast<RealtimePeer*>(OrdaneNetwork::networkingPeer());
    peer->RTS()->ExtensionRequest(
        "rpc", Table{{"e", std::uint8_t{9}}, {"o", Value(engine::Bytes{200})}, {"p", std::uint8_t{0}}},
        *peer->GameLastJoinedRoom);
    Mark("late.seen");
    ASSERT_TRUE(Until([] { return OrdaneNetwork::playerList().size() == 2; }));
    ASSERT_TRUE(Until([] { return !KelvorView::Find(1001); }));
    EXPECT_EQ(OrdaneNetwork::masterClient()->ID(), 2);
    auto& chat = dynamic_cast<RealtimeChatManager&>(ChatManager::ChatInstance());
    ASSERT_TRUE(Until([&] { return chat.Client() && !chat.Client()->PrivateChannels.empty(); }));
    EXPECT_EQ(chat.Client()->PrivateChannels.begin()->second.Messages.front()[1], Value("well played"));
    chat.JoinChannel(1, "arena-1-chat");
    ASSERT_TRUE(Until([&] {
        ChatChannel* channel = chat.Client()->TryGetChannel("arena-1-chat", false);
        return channel && channel->MessageCount() > 0;
    }));
    EXPECT_EQ(chat.Client()->TryGetChannel("arena-1-chat", false)->Messages.back()[1], Value("gg"));
    Mark("late.done");
}

// A player who presses the quick match on a velk-server: the backend's matchmaking brings him into one room with the
// other player who pressed it.
TEST_F(NetRole, DISABLED_QuickPlay) {
    int port = std::stoi(Env("VELK_NET_PORT"));
    std::string uid = Env("VELK_NET_UID");
    services::BackendLogin login = services::SignInAt("127.0.0.1", port, kSigningKey, uid);
    ASSERT_FALSE(login.token.empty());
    SetServiceStart({.backendAddress = fmt::format("http://127.0.0.1:{}/", port),
                     .realtimeHost = "127.0.0.1",
                     .realtimePort = port,
                     .signingKey = kSigningKey});
    // The server's one region at its own port, as its login lists it: matchmaking takes no other.
    CloudRegions::SetListed("127.0.0.1", port, {{0, 0}});
    Ref<Object> services = Object::Create("services");
    auto profile = services->Add<GameParamsScript>();
    profile->playerId = static_cast<int>(login.id);
    profile->playerName = uid;
    profile->playerLevelIndex = 4;
    auto backend = services->Add<ServerScript>();
    backend->phpServer = fmt::format("http://127.0.0.1:{}/", port);
    ASSERT_TRUE(backend->SetSigningKey(kSigningKey));
    backend->secret_token = login.token;
    auto manager = Object::Create("online")->Add<OnlineManager>();
    manager->QuickPlay(-1);
    ASSERT_TRUE(Until([] { return OrdaneNetwork::inRoom() && OrdaneNetwork::playerList().size() == 2; }));
    EXPECT_EQ(RoomKey::Decode(OrdaneNetwork::room()->Name())->gameType, 0);
    Mark(uid + ".met");
    ASSERT_TRUE(Until([] { return Marked("a.met") && Marked("b.met"); }));
}

/// The players' roles are this test program run again, on the fixture's server.
class NetPlayersTest : public ServerProcessesTest {
protected:
    std::unique_ptr<BackgroundProgram> Role(const std::string& filter, const std::string& uid = "") const {
        std::map<std::string, std::string> environment{{"VELK_NET_PORT", std::to_string(port)},
                                                       {"VELK_NET_MARKS", marks.path().string()}};
        if (!uid.empty()) environment["VELK_NET_UID"] = uid;
        return std::make_unique<BackgroundProgram>(
            "velk-tests",
            std::vector<std::string>{"--gtest_also_run_disabled_tests", "--gtest_filter=NetRole.DISABLED_" + filter},
            environment);
    }
};

TEST_F(NetPlayersTest, TwoPlayersPressQuickMatchAndMeet) {
    auto a = Role("QuickPlay", "a");
    auto b = Role("QuickPlay", "b");
    EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
    EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
    EXPECT_THAT(a->Output(), HasSubstr("[  PASSED  ] 1 test."));
}

TEST_F(NetPlayersTest, ThreePlayersMeetAndGoOnWhenTheMasterIsKilled) {
    services::BackendLogin probe = services::SignInAt("127.0.0.1", port, kSigningKey, "probe");
    EXPECT_EQ(services::RealtimeLoginAt("127.0.0.1", port, services::LoginText(probe.id, "forged")), "loginError");
    auto until = [](const std::function<bool()>& done) { return Until(done, 30); };
    auto first = Role("First");
    ASSERT_TRUE(until([&] { return marks.Has("first.ready"); })) << first->Output();
    auto second = Role("Second");
    ASSERT_TRUE(until([&] { return marks.Has("second.ready"); })) << second->Output();
    auto late = Role("Late");
    ASSERT_TRUE(until([&] { return marks.Has("late.seen"); })) << late->Output();
    first->Kill();
    EXPECT_EQ(late->Wait(kRoleSeconds), 0) << late->Output();
    EXPECT_EQ(second->Wait(kRoleSeconds), 0) << second->Output();
    EXPECT_THAT(second->Output(), HasSubstr("malformed content of event 9"));
    EXPECT_THAT(late->Output(), HasSubstr("[  PASSED  ] 1 test."));
    EXPECT_THAT(second->Output(), HasSubstr("[  PASSED  ] 1 test."));
}

}  // namespace
}  // namespace velk
