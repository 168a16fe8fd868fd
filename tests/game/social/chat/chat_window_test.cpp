// The menu's chat window as content builds it, over the chat that sends nothing: its rules for what it takes, shows
// and counts, with the chat service's deliveries called directly.
#include <gtest/gtest.h>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/net/chat/chat_manager.h"
#include "game/social/chat/friends_chat_tab.h"
#include "game/social/chat/squad_chat_tab.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Array;
using engine::Value;

// Builds the window from its template under a UI root, with player 7 as the profile and a friends
// list that starts empty. The tests hand messages straight to the two tabs and compare the tabs'
// unread counts with the window's.
class ChatWindowTest : public SceneTest {
protected:
    ChatWindowTest() {
        // Set before the window exists, so that it is built over the chat that sends nothing.
        ChatManager::chatMode = 0;
        engine::UiRoot::SetWindowSize({1280, 720});
        engine::Ref<engine::Object> app = engine::Object::Create("app");
        profile = app->Add<GameParamsScript>();
        profile->playerId = 7;
        profile->playerName = "Me";
        holder = engine::Object::Create("holder")->Add<ObjectsHolderScript>();
        engine::Ref<engine::Object> ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        outside = engine::Object::Create("outside", ui);
        // The tabs are found by position: table 0 belongs to friends, table 1 to the squad.
        window = engine::Instantiate(engine::LoadTemplate("social/chat/chat_window"), ui)->Get<ChatNew>();
        friends = window->tables[0]->Get<FriendsChatTab>();
        squad = window->tables[1]->Get<SquadChatTab>();
        RunFrames(2);
    }
    // The mode is static and would outlast the test, so it is put back for the tests that follow.
    ~ChatWindowTest() override { ChatManager::chatMode = ChatManager::kRealtimeMode; }

    // Puts a record straight into the friends list. Type 1 is a confirmed friend, type 0 a request
    // still open.
    void Befriend(int id, int type) {
        auto record = std::make_shared<FriendRecord>();
        record->id = id;
        record->name = "Friend " + std::to_string(id);
        record->friendType = type;
        holder->friendList.friends.push_back(record);
    }
    // Counts only active children that carry a ChatItem, so hidden rows and other objects in the
    // friends table are left out.
    int Rows() const {
        int rows = 0;
        for (const auto& row : window->tables[0]->children()) rows += row->active() && row->Get<ChatItem>();
        return rows;
    }

    engine::Ref<GameParamsScript> profile;
    engine::Ref<ObjectsHolderScript> holder;
    engine::Ref<engine::Object> outside;
    engine::Ref<ChatNew> window;
    engine::Ref<FriendsChatTab> friends;
    engine::Ref<SquadChatTab> squad;
};

// Line breaks become spaces, runs of spaces shrink to one and the ends are trimmed. The limit
// counts characters: the last case holds three letters of two bytes each, and a limit of 2 keeps
// four bytes.
TEST(ChatLineTest, ALineIsCleanedAndCutToTheInputsLimit) {
    const struct {
        std::string text;
        int limit;
        std::string sent;
    } cases[] = {
        {"  two\nwords  ", 100, "two words"},
        {"a   b \r\n c", 100, "a b c"},
        {"abcdef", 4, "abcd"},
        {"\xD0\x9F\xD0\x9F\xD0\x9F", 2, "\xD0\x9F\xD0\x9F"},  // characters, not bytes
    };
    for (const auto& one : cases) EXPECT_EQ(ChatNew::CleanLine(one.text, one.limit), one.sent) << one.text;
}

TEST_F(ChatWindowTest, OpeningListensToClicksClosingStopsAndOnlyAClickOutsideCloses) {
    // Several rounds show up a subscription that is added on opening but not removed on closing,
    // since the event lists checked at the end would then not be empty.
    for (int round = 0; round < 3; ++round) {
        window->OpenOrCloseChat();
        ASSERT_TRUE(window->IsOpened());
        engine::UiEvents::onClick()(window->window);  // inside: it stays
        EXPECT_TRUE(window->IsOpened());
        engine::UiEvents::onPress()(outside, false);  // a release outside: it stays
        EXPECT_TRUE(window->IsOpened());
        // A drag that starts outside closes the window just as a click there would, while the
        // release before it does not.
        engine::UiEvents::onDragStart()(outside);
        EXPECT_FALSE(window->IsOpened());
        EXPECT_FALSE(window->window->activeSelf());
    }
    // Closed, it listens to nothing, however often it opened.
    EXPECT_TRUE(engine::UiEvents::onClick().empty());
    EXPECT_TRUE(engine::UiEvents::onPress().empty());
    EXPECT_TRUE(engine::UiEvents::onDragStart().empty());
}

TEST_F(ChatWindowTest, ACancelledKeyboardEndsTheWaitAndTheNextSendOpensAnother) {
    window->OpenOrCloseChat();
    // With no input showing, the first call opens the input field instead of sending anything.
    window->SendToChat();
    RunFrames(2);
    ASSERT_TRUE(window->input->object()->active());
    EXPECT_TRUE(window->input->focused());
    engine::UiEvents::Select({});  // the keyboard goes without "done"
    RunFrames(2);
    EXPECT_FALSE(window->input->object()->active());
    // The delay between sends also holds back reopening the input, even though nothing was sent.
    window->SendToChat();  // within the delay: nothing
    RunFrames(1);
    EXPECT_FALSE(window->input->object()->active());
    // The extra tenth of a second steps clearly past the end of the delay.
    RunSeconds(friends->SendingDelay + 0.1);
    window->SendToChat();
    RunFrames(2);
    EXPECT_TRUE(window->input->object()->active());
}

TEST_F(ChatWindowTest, OnlyConfirmedFriendsAreHeardAndShortOrForeignMessagesAreDropped) {
    Befriend(20, 1);
    Befriend(30, 0);  // asked, not yet a friend
    friends->OnPrivateMessageRecievedEvent("30", Array{Value("Asker"), Value("hi")}, 1);
    // A message needs both a name and a text, so one value is too few, and in the next call two
    // numbers do not count as strings.
    friends->OnPrivateMessageRecievedEvent("20", Array{Value("Friend")}, 1);
    friends->OnPrivateMessageRecievedEvent("20", Array{Value(5), Value(6)}, 1);
    // Four well-formed strings from a confirmed friend are still dropped here; the last one is the
    // player's own id.
    friends->OnPrivateMessageRecievedEvent("20", Array{Value("Friend"), Value("x"), Value("messageLog"), Value("7")},
                                           1);
    friends->OnPrivateMessageRecievedEvent("99", Array{Value("Stranger"), Value("hi")}, 1);
    EXPECT_EQ(friends->UnreadedMessagesCount(), 0);
    EXPECT_EQ(window->UnreadedMessages(), 0);

    // The first message to pass all the checks. Its colour tags are there to show that the text is
    // stripped of markup.
    friends->OnPrivateMessageRecievedEvent("20", Array{Value("[ff0000]Fr[-]iend"), Value("[00ff00]hello[-]")}, 1);
    EXPECT_EQ(friends->UnreadedMessagesCount(), 1);
    EXPECT_EQ(window->UnreadedMessages(), 1);
    window->OpenOrCloseChat();
    RunFrames(1);
    // Opening the window alone is not what the test relies on: the message counts as read once
    // this friend's conversation is open.
    friends->OpenDialogWithFriend("20");
    RunFrames(1);
    EXPECT_EQ(window->UnreadedMessages(), 0);
    ASSERT_EQ(Rows(), 1);
    const ChatItem& row = *friends->MessagesOf("20")->Log.front();
    EXPECT_EQ(row.text->text(), "hello");
    EXPECT_EQ(row.name->text(), "Friend 20");  // the friends list's name, not the one the message claims
}

TEST_F(ChatWindowTest, InvitationsReplaceEachOtherWhileWaitingAndTheLogKeepsItsLimit) {
    Befriend(20, 1);
    // The four values are the sender's name, a squad name, the invitation mark and the sender's
    // id.
    Array invite{Value("Friend"), Value("SQ1"), Value("inviteSq"), Value("20")};
    friends->OnPrivateMessageRecievedEvent("20", invite, 1);
    friends->OnPrivateMessageRecievedEvent("20", invite, 2);
    // The second invitation takes the place of the first, so both the queue and the unread count
    // stay at one.
    EXPECT_EQ(friends->UnreadedMessagesCount(), 1);
    EXPECT_EQ(friends->MessagesOf("20")->Cached.size(), 1u);

    window->OpenOrCloseChat();
    RunFrames(1);
    friends->OpenDialogWithFriend("20");
    // The loop sends one line more than the limit, on top of the invitation already in the
    // conversation. With a limit of 60 the numbers run from 0 to 60, and the newest line must
    // survive at the back of the log.
    for (int i = 0; i < friends->_messagesLimit + 1; ++i)  // far enough apart for the spam filter
        friends->OnPrivateMessageRecievedEvent("20", Array{Value("Friend"), Value("line " + std::to_string(i))},
                                               100 + 10 * i);
    RunFrames(1);
    const auto& log = friends->MessagesOf("20")->Log;
    EXPECT_EQ(std::ssize(log), friends->_messagesLimit);
    EXPECT_EQ(log.back()->text->text(), "line 60");
}

TEST_F(ChatWindowTest, WhatWaitsForAClosedConversationIsBoundedByItsLimit) {
    Befriend(20, 1);
    for (int i = 0; i < friends->_messagesLimit + 10; ++i)
        friends->OnPrivateMessageRecievedEvent("20", Array{Value("Friend"), Value("line " + std::to_string(i))},
                                               100 + 10 * i);
    EXPECT_EQ(std::ssize(friends->MessagesOf("20")->Cached), friends->_messagesLimit);
    EXPECT_EQ(friends->MessagesOf("20")->Cached.front().text, "line 10");
    // The unread count follows what is still kept, not the 70 lines that arrived.
    EXPECT_EQ(window->UnreadedMessages(), friends->_messagesLimit);
}

TEST_F(ChatWindowTest, TheSquadTabHidesCommandsStripsMarkupAndCountsWhatWaits) {
    // Three messages that must not be shown or counted: a command with four values, one without a
    // text, and one with first argument 1 instead of 2, although its name and text are complete.
    squad->OnTextMessageLogReceivedEvent(2, "8", Value(Array{Value("Bob"), Value("ready"), Value("ready"), Value("")}),
                                         1);
    squad->OnTextMessageLogReceivedEvent(2, "8", Value(Array{Value("Bob")}), 2);
    squad->OnTextMessageLogReceivedEvent(1, "8", Value(Array{Value("Bob"), Value("battle")}), 3);
    EXPECT_EQ(squad->UnreadedMessagesCount(), 0);
    // The text of 300 letters is longer than the input allows, so the row built from it later must
    // be cut to the window's limit.
    squad->OnTextMessageLogReceivedEvent(2, "8", Value(Array{Value("[ff0000]Bob[-]"), Value(std::string(300, 'a'))}),
                                         4);
    squad->OnTextMessageLogReceivedEvent(2, "8", Value(Array{Value("Bob"), Value("[00ff00]go[-]")}), 40);
    EXPECT_EQ(squad->UnreadedMessagesCount(), 2);
    EXPECT_EQ(window->UnreadedMessages(), 2);

    window->OpenOrCloseChat();
    // Switching to the second tab is what marks the squad's messages as read and gives them rows
    // in the log.
    window->toggles[1]->SetValue(true);
    RunFrames(2);
    EXPECT_EQ(window->UnreadedMessages(), 0);
    ASSERT_EQ(squad->messagesLog().size(), 2u);
    EXPECT_EQ(squad->messagesLog()[0]->name->text(), "Bob");
    EXPECT_EQ(std::ssize(squad->messagesLog()[0]->text->text()), window->inputLimit());
    EXPECT_EQ(squad->messagesLog()[1]->text->text(), "go");
    EXPECT_EQ(window->chatLockedLabel->text(), Localize::T("ui_chatsquadlock"));  // in no squad
}

TEST_F(ChatWindowTest, AMemberWhoIsNeitherFriendNorClanMateIsOfflineInRed) {
    engine::Ref<ChatMemberItem> row =
        engine::Instantiate(engine::LoadTemplate("social/chat/member"), window->object())->Get<ChatMemberItem>();
    // Id 555 is in neither the friends list nor a clan, so the row has nothing to take a status
    // from and starts offline.
    row->Bind("555", "[ff0000]Nobody[-]", "3;1", true);
    EXPECT_EQ(row->status(), ChatMemberItem::Status::Offline);
    EXPECT_EQ(row->onlineLabel->text(), Localize::T("ui_offline"));
    EXPECT_EQ(row->onlineLabel->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(row->nameLabel->text(), "Nobody");
    // A status reported later for the same id overrides the offline state.
    row->CheckOnlineStatus("555", 2);
    EXPECT_EQ(row->status(), ChatMemberItem::Status::Online);
}

}  // namespace
}  // namespace velk
