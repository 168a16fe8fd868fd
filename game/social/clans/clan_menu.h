#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/social/clans.h"

namespace engine {
class Label;
class Sprite;
class Toggle;
}  // namespace engine

/// The clan page: one clan's name and tag, link, type, rating, war record, places, top place and entry rank, with
/// tab toggles over its pages. "otherclan_menu" (`ClanMenu`) shows any clan and lets a clanless player join it;
/// "myclan_menu" (`MyClanMenu`) is the player's own, with its settings, upgrade, leaving, dissolving and members'
/// management. "dialog_upgradeclan" buys a clan more places.
namespace velk {

class MemberItem;
class MemberTab;
class UIPopupClanMember;

/// What the settings dialog calls when it saves an existing clan.
class IClanMenu {
public:
    virtual ~IClanMenu() = default;
    virtual void updateClan(std::shared_ptr<data::ClanInfo> info) = 0;
};

class ClanMenu : public engine::Component, public IClanMenu {
public:
    static void Describe(engine::Type<ClanMenu>& type);

    // The pages whose places the code knows.
    static constexpr std::size_t kMembersPage = 0;
    static constexpr std::size_t kWarsPage = 1;
    static constexpr std::size_t kRequestsPage = 4;

    void Start() override;

    void Show(int id);
    void Show(std::shared_ptr<data::ClanInfo> info);
    /// Request 832: without fields for the own clan, else by its id.
    void LoadAndShow();
    void onLoaded(const std::string& response);
    void join(int id);
    void onJoined(const engine::Value& json);
    void onSubmitClick();
    void updateClan(std::shared_ptr<data::ClanInfo> info) override;
    void changeMember(int id, int type);
    void onYesMember(MemberItem& item);
    void onNoMember(MemberItem& item);
    void onMember(const engine::Ref<MemberItem>& item, bool canEdit);
    void onEdit();
    void onUpgrade();
    void onDelete();
    /// After a role change or an upgrade: the member list from the record, then the page.
    void BuyNewMapDone();

    virtual void Invalidate();

    const std::shared_ptr<data::ClanInfo>& info() const { return _info; }
    bool isOwnClan() const;

    /// The win share of the war record: 1 for a clan without a war.
    static float WinShare(int wins, int loses);

    std::vector<engine::Ref<engine::Toggle>> filters;
    std::vector<engine::Ref<engine::Object>> tabs;
    engine::Ref<engine::Object> submitButton, submitOpenButton, loadingGO;
    engine::Ref<engine::Label> clanname, clanInfo, clanTypeLabel, rating, wins, loses, winPercentLabel, players,
        topPlace, minRang, clanBlockLabel;
    engine::Ref<engine::Sprite> winPercentForeSprite;
    engine::Ref<UIPopupClanMember> clanMemberPopup;

protected:
    /// The page that was removed from its clan, or whose clan is gone.
    void Kicked();
    void ShowPage(std::size_t index);

    std::shared_ptr<data::ClanInfo> _info = std::make_shared<data::ClanInfo>();
    bool _mine = false;  // a MyClanMenu
};

class MyClanMenu : public ClanMenu {
public:
    static void Describe(engine::Type<MyClanMenu>& type);

    void Wake() override;
    void Enable() override;
    void Invalidate() override;
    void onLeaveClick();

    engine::Ref<engine::Object> leave, settingsButton, upgradeButton, deleteButton;
};

class UpgradeClanDialog : public engine::Component {
public:
    static void Describe(engine::Type<UpgradeClanDialog>& type);

    void Enable() override;
    void onUpgradeClick();

    engine::Ref<engine::Label> textLabel, priceLabel;

private:
    int _price = 0;
};

}  // namespace velk
