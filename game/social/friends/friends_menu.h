#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/social/friend_record.h"

namespace engine {
class Grid;
class Label;
class ScrollView;
class Sprite;
class TextInput;
class Toggle;
}  // namespace engine

/// The friends tab "Friends_menuQD": the confirmed friends and the requests that wait for the player, each a row, the
/// player's own id to give to others, and the friend messages that other players send through the chat. A relation
/// changes here first and is confirmed by the backend; what another player's message claims is never taken as it
/// stands, the backend's friend list is asked instead.
namespace velk {

class FriendsMenu;

/// One friend or request of the friends tab.
class UIFriendsItem : public engine::Component {
public:
    static void Describe(engine::Type<UIFriendsItem>& type);

    /// Shows the record: its name without markup, its avatar, its online mark, and the apply button for a request.
    void Show(std::shared_ptr<FriendRecord> shown);

    void OnClick();
    void onApply();
    void onReject();
    void DeleteFriend();

    engine::Ref<engine::Label> title, idLabel, rating;
    engine::Ref<engine::Sprite> avatar;
    engine::Ref<engine::Object> applyButton, rejectButton, onlineMark;
    std::shared_ptr<FriendRecord> record;
    engine::Ref<FriendsMenu> owner;
};

class FriendsMenu : public engine::Component {
public:
    static void Describe(engine::Type<FriendsMenu>& type);

    static constexpr std::size_t kMostRows = 300;
    enum Tab { kFriendsTab = 0, kRequestsTab = 1 };

    /// The menu while its object exists.
    static engine::Ref<FriendsMenu> Instance;

    // What the chat's friend messages do, whether the menu exists or not. Each asks the backend's friend list first.

    /// Another player asked to be friends: once the backend lists his request, the invitation box asks the player.
    static void ExternalInvite(const std::string& sender, const std::string& curchar, const std::string& nick);
    /// Another player says that he accepted: he is a friend only when the backend's list says so.
    static void AcceptedBy(const std::string& sender);
    static void InternFriendRecord(const std::string& stringId, const std::string& name, int type,
                                   const std::string& curchar);
    static void DeleteFriendRecord(const std::string& strId);
    /// Request 907 with the new type, answered to `ans907`.
    static void FastAck(int id, int type);
    static void ans907(const std::string& text);
    /// Online first, the list's order kept otherwise.
    static std::vector<std::shared_ptr<FriendRecord>> OnlineSort(std::vector<std::shared_ptr<FriendRecord>> records);

    void Wake() override;
    void Enable() override;
    void Start() override;
    void Disable() override;
    void Destroy() override;

    void SetType(UIFriendsItem& item, int type);
    /// The rows anew for the current tab.
    void Invalidate();
    /// Asks for the friend list (at most every 15 s) and rebuilds the rows.
    void SelectTab();
    void onToggle();
    void onSendReq();
    void onItemClick();
    void onInviteSN();
    void OnCopyCode();
    /// Lower case, and only the digits and the letters a to f.
    static std::string ShieldingTextHEX(std::string_view input);
    void FrindProfilesUpdate();

    engine::Ref<engine::ScrollView> scroll;
    engine::Ref<engine::Grid> grid;  // found among the scroll view's children when not set
    std::string itemTemplate = "social/friend_row";
    engine::Ref<engine::Object> noFriendsLabel, noRequestsLabel;
    engine::Ref<engine::Label> myIdLabel, requestsTabLabel;
    engine::Ref<engine::TextInput> idInput;
    /// The id input's row: it opens the other player's profile.
    engine::Ref<engine::Object> sendRequest;
    engine::Ref<engine::Object> inviteSN;
    /// Each carries an IndexItem with its tab's index.
    std::vector<engine::Ref<engine::Toggle>> tabs;
    int currentTab = kFriendsTab;

private:
    static void Refresh();
    static void OfferRequest(int id, const std::string& shown, bool again);
    void ShowPresence();
    static int ParseId(const std::string& text);
};

/// Hears the chat's friend messages for the whole run, on the application's lasting object, and hands them to the
/// friends menu's operations.
class FriendMessages : public engine::Component {
public:
    static void Describe(engine::Type<FriendMessages>& type);

    /// The sender, his look and his nickname.
    void ExternalInvite(const engine::Array& arguments);
    void AcceptFriend(const std::string& sender) { FriendsMenu::AcceptedBy(sender); }
    void DeleteFriendRecord(const std::string& sender) { FriendsMenu::DeleteFriendRecord(sender); }
};

}  // namespace velk
