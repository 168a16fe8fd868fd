#include "game/social/friends/friends_menu.h"

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/core/objects_holder_script.h"
#include "game/net/chat/chat_manager.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

class FriendsMenuTest : public SceneTest {
protected:
    FriendsMenuTest() {
        ChatManager::chatMode = 0;  // no chat service
        holder = engine::Object::Create("app")->Add<ObjectsHolderScript>();
        menu = engine::Instantiate(engine::LoadTemplate("social/friends_menu"));
        menu->SetActive(true);
        RunFrames(1);
    }
    ~FriendsMenuTest() override { ChatManager::chatMode = ChatManager::kRealtimeMode; }

    void Add(int id, std::string name, int type, bool online = false) {
        auto record = std::make_shared<FriendRecord>();
        record->id = id;
        record->name = std::move(name);
        record->friendType = type;
        record->SetOnline(online);
        holder->friendList.friends.push_back(std::move(record));
    }
    /// The names of the rows, in their order, and whether each offers to accept.
    std::vector<std::string> Rows(int tab) {
        engine::Ref<FriendsMenu> friends = menu->Get<FriendsMenu>();
        friends->currentTab = tab;
        friends->Invalidate();
        RunFrames(1);
        std::vector<std::string> shown;
        for (const engine::Ref<UIFriendsItem>& item : engine::FindAll<UIFriendsItem>())
            shown.push_back(item->title->text() + (item->applyButton->activeSelf() ? " +" : ""));
        return shown;
    }
    std::string Text(std::string_view path) { return menu->Find(path)->Get<engine::Label>()->text(); }
    bool Shown(std::string_view path) { return menu->Find(path)->activeSelf(); }

    engine::Ref<ObjectsHolderScript> holder;
    engine::Ref<engine::Object> menu;
};

TEST_F(FriendsMenuTest, EachTabListsItsKindOnlineFirstAndCountsTheRequestsOnItsLabel) {
    EXPECT_TRUE(Rows(FriendsMenu::kFriendsTab).empty());
    EXPECT_TRUE(Shown("list/no_friends"));
    EXPECT_FALSE(Shown("list/no_requests"));

    Add(1, "Ann", 1);
    Add(2, "[ff0000]Bo[-]", 1, true);  // markup in a name is shown as text
    Add(3, "", 1, true);               // a profile not loaded yet is not shown
    Add(4, "Cy", 0);
    Add(5, "Di", 2);  // refused
    Add(6, "Ed", 3);  // asked by the player
    EXPECT_THAT(Rows(FriendsMenu::kFriendsTab), testing::ElementsAre("Bo", "Ann"));
    EXPECT_FALSE(Shown("list/no_friends"));
    EXPECT_EQ(Text("tabs/tabs/second/label"), "ui_friendsinvite");  // the test loads no locale
    EXPECT_THAT(Rows(FriendsMenu::kRequestsTab), testing::ElementsAre("Cy +"));
    EXPECT_EQ(Text("tabs/tabs/second/label"), "ui_friendsinvite (1)");
    EXPECT_FALSE(Shown("list/no_requests"));

    // A rebuild in the frame of another lays its rows out from the top, not after the rows that go.
    menu->Get<FriendsMenu>()->Invalidate();
    EXPECT_THAT(Rows(FriendsMenu::kRequestsTab), testing::ElementsAre("Cy +"));
    std::vector<engine::Ref<UIFriendsItem>> items = engine::FindAll<UIFriendsItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front()->object()->localPosition().y, 0);

    // Only the first 300 records count once the online ones are put first: an online friend listed last is one of
    // them, and of the offline ones at the end only as many as leave room.
    for (int id = 10; id < 310; ++id) Add(id, "Far", 1);
    Add(400, "Late", 1, true);
    std::vector<std::string> rows = Rows(FriendsMenu::kFriendsTab);
    EXPECT_EQ(rows.size(), 296u);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_THAT(std::vector(rows.begin(), rows.begin() + 3), testing::ElementsAre("Bo", "Late", "Ann"));
}

TEST_F(FriendsMenuTest, AFriendMessageChangesOnlyTheRecordOfItsSender) {
    Add(7, "Ann", 3);
    FriendsMenu::DeleteFriendRecord("8");  // no record: nothing
    FriendsMenu::InternFriendRecord("7", "Other", 1, "");
    EXPECT_EQ(holder->friendList.GetFriend(7)->friendType, 1);
    EXPECT_EQ(holder->friendList.GetFriend(7)->name, "Ann");
    FriendsMenu::DeleteFriendRecord("7");
    EXPECT_EQ(holder->friendList.GetFriend(7)->friendType, 2);
    EXPECT_EQ(holder->friendList.friends.size(), 1u);
    EXPECT_EQ(FriendsMenu::ShieldingTextHEX("A1-fG 9"), "a1f9");
}

}  // namespace
}  // namespace velk
