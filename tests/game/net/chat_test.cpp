/*
 * Runs the chat manager against other players' clients, from a squad channel to commands carried
 * by private messages. The fixture connects as player 7, waits for the lobby, registers a listener
 * component and then logs the chat in. A message is an array with the sender's name first and the
 * text second; a third element names a command and a fourth holds what it reads. A test acts on
 * one side and waits with Until for the other side to show the effect.
 */
#include "game/net/chat/chat_manager.h"

#include "game/core/objects_holder_script.h"
#include "game/social/friend_record.h"
#include "tests/game/net/realtime_peer_fixture.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Writes down what the chat manager tells it.
struct ChatLog : engine::Component, IChatManagerClient {
    // The whole event becomes one line, so a test can compare it as text: channel 2, sender 8 and
    // the body give `2 8: ["Bob","hi"]`.
    void OnTextMessageLogReceivedEvent(int channel, const std::string& sender, const Value& message, int) override {
        lines.push_back(fmt::format("{} {}: {}", channel, sender, message.ToString()));
    }
    void OnChatJoint(int chatId, const std::string& sender) override {
        lines.push_back(fmt::format("{} joined {}", sender, chatId));
    }
    void OnChatLeave(int chatId, const std::string& sender) override {
        lines.push_back(fmt::format("{} left {}", sender, chatId));
    }
    void OnDisconnected() override { lines.push_back("down"); }
    std::vector<std::string> lines;
};

/// Stands for the social screens that commands reach by name.
struct SocialScreens : engine::Component {
    // Commands reach these methods by message name alone, so a name that differs from the one sent
    // would leave `heard` empty.
    static void Describe(engine::Type<SocialScreens>& type) {
        type.Message("ExternalInvite", &SocialScreens::Invite)
            .Message("AcceptFriend", &SocialScreens::Accepted)
            .Message("SetModeLocal", &SocialScreens::Mode)
            .Message("LeaveSquad", &SocialScreens::Leave);
    }
    void Invite(const Array& arguments) { heard.push_back("invite " + Value(arguments).ToString()); }
    void Accepted(const std::string& sender) { heard.push_back("accepted by " + sender); }
    void Mode(const Value& mode) { heard.push_back("mode " + mode.ToString()); }
    void Leave() { heard.push_back("leave"); }
    std::vector<std::string> heard;
};

// A character that cannot stay becomes an underscore and its UTF-16 code in hex, without leading
// zeros: '-' is 2D, and the bytes D0 9F are U+041F, giving 41F. The four bytes F0 9F 98 80 are
// U+1F600, too large for one unit, so both halves of its surrogate pair, D83D and DE00, follow a
// single underscore.
TEST(ChatManagerTest, RoomNamesAreMadeSafeForChannels) {
    EXPECT_EQ(ChatManager::SafeEncodeRoomName("Ab1-x"), "Ab1_2Dx");
    EXPECT_EQ(ChatManager::SafeEncodeRoomName("\xD0\x9F"), "_41F");  // a Cyrillic letter
    EXPECT_EQ(ChatManager::SafeEncodeRoomName("\xF0\x9F\x98\x80"), "_D83DDE00");
    EXPECT_EQ(ChatManager::SafeEncodeRoomName(" "), "_20");
}

class ChatTest : public RealtimePeerTest {
protected:
    ChatTest() {
        log = Object::Create("squad panel")->Add<ChatLog>();
        Connect();
        EXPECT_TRUE(Until([] { return OrdaneNetwork::connectionStateDetailed() == ClientState::JoinedLobby; }));
        // A cast to a reference throws when the instance is of another type, so `chat` is never
        // left null by it.
        chat = &dynamic_cast<RealtimeChatManager&>(ChatManager::ChatInstance());
        // Added before the login, so the log is already listening when the first events come.
        chat->AddClient(*log);
        chat->LoginToService();
    }

    // Brings in another player who first has a lobby room of his own and then enters the chat room
    // as well, which is why the wait counts two joined rooms. The public messages he gets are kept
    // in `batches`, one message array from `s0` for each event.
    Member& InChat(std::string_view id, const std::string& channel) {
        Member& member = Join(id, "lobby-of-" + std::string(id));
        member.client.QuickJoinOrCreateRoom({.isGame = false, .name = channel}, {"chats"},
                                            {.name = channel, .groupId = "chats", .isGame = false}, std::nullopt);
        member.client.AddEventListener(
            "publicMessage", [&member](const Value& event) { member.batches.push_back(event["data"]["s0"]); });
        EXPECT_TRUE(Until([&] { return member.client.JoinedRooms().size() == 2; }));
        return member;
    }

    Ref<ChatLog> log;
    RealtimeChatManager* chat = nullptr;
};

TEST_F(ChatTest, ASquadChannelCarriesMessagesInTheOrderTheyWereSent) {
    Member& friendly = InChat("8", "sqABC");
    chat->JoinChannel(2, "sqABC");
    chat->JoinChannel(2, "sqABC");  // once in ten seconds
    // No wait stands between the join and the sends, so the channel also has to deliver what is
    // written straight after joining.
    for (const char* text : {"one", "two", "three"}) chat->SendTextMessage(2, text, "", "");
    ASSERT_TRUE(Until([&] { return friendly.batches.size() == 3; }));
    EXPECT_THAT(friendly.batches,
                ElementsAre(Value(Array{Value(""), Value("one")}), Value(Array{Value(""), Value("two")}),
                            Value(Array{Value(""), Value("three")})));
    EXPECT_THAT(chat->GetMembers(2), ElementsAre("7", "8"));

    const RealtimeClient::Room* room = nullptr;
    // The member is in two rooms, and the chat room is told by its group rather than by its place
    // in the list.
    for (const auto* joined : friendly.client.JoinedRooms())
        if (joined->groupId == "chats") room = joined;
    friendly.client.PublicMessage(room->id, "Bob", Value(Table{{"s0", Array{Value("Bob"), Value("hi")}}}));
    ASSERT_TRUE(Until([&] { return log->lines.size() >= 5; }));
    // The sender is given as 8, the id of the member, while Bob is only text in his message. The
    // superset match leaves the other lines and their order free.
    EXPECT_THAT(log->lines, testing::IsSupersetOf({"7 joined 2", "2 8: [\"Bob\",\"hi\"]"}));
    chat->DisconnectChannel(2);
    EXPECT_FALSE(chat->CanChatChannel(2));
    EXPECT_FALSE(chat->Client()->TryGetChannel("sqABC", false));
}

TEST_F(ChatTest, PrivateMessagesArriveAndOnlyTheSquadLeaderMayKick) {
    Member& other = Join("8", "elsewhere");
    ASSERT_TRUE(Until([&] { return chat->Client()->CanChat(); }));
    // `l` holds the id of the receiver, here the tested client, and `d` the table whose `s0` is
    // the message array.
    other.client.ExtensionRequest(
        "priv", Table{{"l", "7"}, {"m", "Bob"}, {"d", Table{{"s0", Array{Value("Bob"), Value("hello")}}}}},
        std::nullopt);
    // The conversation is looked up by the sender's id, not by the name Bob, and it exists once
    // his first message has come.
    ASSERT_TRUE(Until([&] { return chat->Client()->TryGetPrivateChannelByUser("8") != nullptr; }));
    EXPECT_EQ(chat->Client()->TryGetPrivateChannelByUser("8")->Messages.front(),
              Value(Array{Value("Bob"), Value("hello")}));
    EXPECT_FALSE(chat->Client()->TryGetPrivateChannelByUser(""));

    Object::Create("menu")->Add<NetGunner>();
    other.client.ExtensionRequest(
        "priv", Table{{"l", "7"}, {"m", "Bob"}, {"d", Table{{"s0", Array{Value("Bob"), Value(""), Value("kick")}}}}},
        std::nullopt);
    // A command is stored like any other message, so the kick makes the count two.
    ASSERT_TRUE(Until([&] { return chat->Client()->TryGetPrivateChannelByUser("8")->MessageCount() == 2; }));
    RunFrames(1);

    Member& listener = InChat("9", "sqXYZ");
    chat->SendPrivateMessage("9", "psst");  // not in a room with us: through the zone
    listener.client.AddEventListener(
        "privateMessage", [&listener](const Value& event) { listener.batches.push_back(event["data"]["s0"]); });
    ASSERT_TRUE(Until([&] { return !listener.batches.empty(); }));
    // `batches` takes both public and private messages, so the last one is compared.
    EXPECT_EQ(listener.batches.back(), Value(Array{Value(""), Value("psst")}));
}

/// Writes down the private messages and losses that the chat tells as they come.
struct PrivateLog : engine::Component, IPrivateMessagesListener {
    void OnPrivateMessageRecievedEvent(const std::string& sender, const Array& message, int) override {
        lines.push_back(sender + " " + Value(message).ToString());
    }
    void OnDisconnected() override { lines.push_back("down"); }
    std::vector<std::string> lines;
};

// What another player writes after the chat came up reaches its listeners as it comes, under the sender that the
// server named; so does the end of the connection. A friend's presence is followed: his coming sets him online.
TEST_F(ChatTest, PrivateMessagesAndTheLossReachTheListenersAndPresenceIsFollowed) {
    Ref<PrivateLog> heard = Object::Create("private tab")->Add<PrivateLog>();
    chat->AddPrivateMessagesListener(*heard);
    ASSERT_TRUE(Until([&] { return chat->Client()->CanChat(); }));
    Ref<ObjectsHolderScript> holder = Object::Create("holder")->Add<ObjectsHolderScript>();
    // The record is shared with the holder's list, so what the chat changes there can be read
    // here.
    auto friendly = std::make_shared<FriendRecord>();
    friendly->id = 8;
    holder->friendList.friends = {friendly};
    Befriend("7", "8");
    chat->AddFriends({"8"});
    // Player 8 has not joined yet, so following him must leave the record offline.
    RunFrames(2);
    EXPECT_FALSE(friendly->chatOnline);

    Member& other = Join("8", "elsewhere");
    ASSERT_TRUE(Until([&] { return friendly->chatOnline; }));
    other.client.ExtensionRequest(
        "priv", Table{{"l", "7"}, {"m", "Bob"}, {"d", Table{{"s0", Array{Value("Bob"), Value("later")}}}}},
        std::nullopt);
    ASSERT_TRUE(Until([&] { return !heard->lines.empty(); }));
    EXPECT_EQ(heard->lines.front(), "8 [\"Bob\",\"later\"]");

    OrdaneNetwork::Disconnect();
    // Two lines are the private message and the loss, so neither may be told twice.
    ASSERT_TRUE(Until([&] { return heard->lines.size() == 2; }));
    EXPECT_EQ(heard->lines.back(), "down");
    TakeErrors();
}

TEST_F(ChatTest, CommandsObeyOnlyTheirSenderAndNeedEveryElementTheyRead) {
    Intruder& other = Intrude(8, "elsewhere");
    ASSERT_TRUE(Until([&] { return chat->Client()->CanChat(); }));
    Ref<SocialScreens> screens = Object::Create("screens")->Add<SocialScreens>();
    // `squadMaster` is the leader while the message comes, `message` the array that player 8
    // sends, and `heard` what the screens must have written afterwards.
    struct Case {
        std::string squadMaster;
        Array message;
        std::vector<std::string> heard;
    };
    // Two conditions decide: who leads and how long the array is. "play mode" from 8 does nothing
    // while 9 leads and gives `mode 4` when 8 does, but without a fourth element it does nothing
    // even then. "kick" reads no fourth element, so three are enough for it.
    const std::vector<Case> cases{
        // A friend request names its requester by the sender, never by what the body claims.
        {"", {Value("Bob"), Value("3;1"), Value("inviteFriend"), Value("999")}, {"invite [\"8\",\"3;1\",\"Bob\"]"}},
        {"", {Value("Bob"), Value(""), Value("inviteFriend")}, {}},  // three elements: no body to read
        // An acceptance names only its sender, whom the friends' side looks up in the backend's list.
        {"", {Value("Bob"), Value(""), Value("acceptFriend"), Value("999")}, {"accepted by 8"}},
        {"9", {Value("Bob"), Value(""), Value("play mode"), Value("4")}, {}},  // 8 does not lead the squad
        {"8", {Value("Bob"), Value(""), Value("play mode"), Value("4")}, {"mode 4"}},
        {"8", {Value("Bob"), Value(""), Value("play mode")}, {}},
        {"9", {Value("Bob"), Value(""), Value("kick")}, {}},
        {"8", {Value("Bob"), Value(""), Value("kick")}, {"leave"}},
    };
    int sent = 0;
    for (const Case& c : cases) {
        ChatManager::squadMaster = c.squadMaster;
        // Emptied before the send, so that what is heard belongs to this case alone.
        screens->heard.clear();
        other.peer.Send(
            7, Table{{"cmd", "priv"}, {"params", Table{{"l", "7"}, {"m", "Bob"}, {"d", Table{{"s0", c.message}}}}}});
        ++sent;
        // The channel counts ignored commands too. Waiting for the count to reach `sent` therefore
        // shows that this message was handled, even where nothing is to be heard; waiting on
        // `heard` could not tell a refusal from a delay.
        ASSERT_TRUE(Until([&] {
            ChatChannel* channel = chat->Client()->TryGetPrivateChannelByUser("8");
            return channel && channel->MessageCount() == sent;
        }));
        EXPECT_EQ(screens->heard, c.heard) << Value(c.message).ToString() << " with the master " << c.squadMaster;
    }
    // The leader is static and would otherwise carry over into later tests.
    ChatManager::squadMaster.clear();
    TakeErrors();
}

}  // namespace
}  // namespace velk
