#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/social/friend_record.h"

/// "dialog_squadQD": the confirmed friends or the own clan's members with their presence, of whom the player ticks
/// up to four and invites them into his squad, which it makes when he is in none.
namespace velk {

/// A row of an invitation list.
class InviteItem : public engine::Component {
public:
    static void Describe(engine::Type<InviteItem>& type);

    int id = 0;
    engine::Ref<engine::Label> title;
    std::string uid;
    engine::Ref<engine::Object> mode;  // the row's mark, on once clicked
    engine::Ref<engine::Toggle> toggle;
};

class InviteOnlineDialog : public engine::Component {
public:
    static void Describe(engine::Type<InviteOnlineDialog>& type);

    static constexpr std::size_t kMostRows = 300;
    static constexpr int kSquadCodeLetters = 7;

    /// Opened by the home tab, the squad panel's invitation row and the play menu's friends game.
    static void Open(bool squad);

    engine::Ref<engine::Grid> container;
    std::string rowTemplate = "social/invite_row";
    std::vector<engine::Ref<engine::Object>> tabs;  // 0 the friends, 1 the clan's members
    engine::Ref<engine::Label> emptyLabel;
    int invitePlayersCount = 5;  // ids of a selection, the own one included

    /// The ids of the ticked rows, then the own id.
    std::vector<std::string> getSelected() const;
    void onInviteButtonClick();
    void OnOnvite();
    void onFilterClick();
    void onItemClick();
    void onSquaIDClick();
    void OnUpdatedFriendList();
    void Invalidate();
    /// Online first; among two of one state with names, the later name first.
    static bool SortFriendRecord(const FriendRecord& x, const FriendRecord& y);
    /// A new squad's code: seven capital letters.
    static std::string NewSquadCode();
    const std::vector<std::shared_ptr<FriendRecord>>& listItems() const;

    void Enable() override;

private:
    void TakeFriends();
    void TakeClanmates();

    std::vector<std::shared_ptr<FriendRecord>> _listItemsFriends, _listItemsClanmates;
    int _currentTab = 0;
    std::map<int, engine::Ref<engine::Object>> _xref;
};

}  // namespace velk
