#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/social/clans.h"
#include "game/ui/widgets/popup_menu.h"

namespace engine {
class Label;
class TextInput;
class UiTexture;
}  // namespace engine

/// The member lists of the clan page: the members, and for the own clan the join requests, each a row with the
/// member's role and presence; the popup on a row and the role dialog "dialog_editclanmember". Who sees which button
/// follows the player's role, and the backend checks the same again.
namespace velk {

class ClanMenu;
class LRButton;

class MemberItem : public engine::Component {
public:
    static void Describe(engine::Type<MemberItem>& type);

    void OnClickItem();
    void OnClickYes();
    void OnClickNo();

    engine::Ref<engine::Object> yes, no;
    engine::Ref<engine::Label> title, prc, postLabel, onlineLabel;
    engine::Ref<engine::UiTexture> rankIcon;  // the league of the member's rating
    data::ClanMember info;
};

class MemberTab : public engine::Component {
public:
    static void Describe(engine::Type<MemberTab>& type);

    void Enable() override;

    void SetItems(std::vector<data::ClanMember> items);
    /// The rows anew, each member's row kept by his id.
    void Invalidate();
    void BuyNewMapDone() { Invalidate(); }

    /// The presence's text, as the profiles tell it.
    static std::string formatImhere(double imhere, double now);
    /// The away colour past ten minutes, else the present one.
    engine::Color colorImhere(double imhere, double now) const;

    bool onlyPopup = true;
    std::shared_ptr<data::ClanInfo> clan;
    engine::Ref<engine::Object> container;
    std::string itemTemplate = "social/clans/member_row";
    engine::Color presentColor = engine::Color::FromBytes(0x4c, 0xd9, 0x7b);
    engine::Color awayColor = engine::Color::FromBytes(0x93, 0xa1, 0xb8);

protected:
    virtual void internalEnable() {}
    virtual std::vector<data::ClanMember> filteredItems() { return _items; }

    std::vector<data::ClanMember> _items;

private:
    void ShowPresence(MemberItem& row);

    std::map<int, engine::Ref<engine::Object>> _hash;
};

/// The join requests, with a name filter; each showing asks the backend for the requests after those held.
class RequestTab : public MemberTab {
public:
    static void Describe(engine::Type<RequestTab>& type);

    void Update() override;
    void onInput() { _invalid = true; }
    void onReqUpdate(const engine::Value& json);

    engine::Ref<engine::TextInput> inputLabel;

    /// The names that hold the filter in any letter case; all with an empty filter.
    static std::vector<data::ClanMember> Filter(const std::vector<data::ClanMember>& items, std::string_view text);

protected:
    void internalEnable() override;
    std::vector<data::ClanMember> filteredItems() override;

private:
    bool _invalid = false;
    double _nextInvalidate = 0;
    static constexpr double kFilterPause = 0.5;  // seconds between redraws while the filter is typed
};

/// The popup on a member's row: his profile, and by the caller's role his role dialog and his removal.
class UIPopupClanMember : public UIPopupMenu {
public:
    static void Describe(engine::Type<UIPopupClanMember>& type);

    void Show(const engine::Ref<ClanMenu>& owner, const engine::Ref<MemberItem>& item, data::ClanRole role);
    void Enable() override;

    void onProfileClick();
    void onEditClick();
    void onDeleteClick();

    /// Which buttons a caller of `role` sees on a member of `member`; `self` when the row is the player's own.
    struct Buttons {
        bool edit = false, remove = false;
    };
    static Buttons ButtonsFor(data::ClanRole role, data::ClanRole member, bool self);

    engine::Ref<engine::Label> nickLabel;
    engine::Ref<engine::Object> profileButton, editButton, deleteButton;

private:
    void ShowButtons();

    engine::Ref<ClanMenu> _ownerMenu;
    engine::Ref<MemberItem> _item;
    data::ClanRole _role = data::ClanRole::def;
};

/// "dialog_editclanmember": gives a member another role, up to admin and never above the player's own.
class EditClanMemberDialog : public engine::Component {
public:
    static void Describe(engine::Type<EditClanMemberDialog>& type);

    void OpenOtherProfile(const data::ClanMember& other);
    void Enable() override;
    void onSaveButtonClick();

    /// The roles offered: the member's own alone when he outranks the player, else def to admin.
    static std::vector<data::ClanRole> selectRoles(data::ClanRole mine, data::ClanRole theirs);

    engine::Ref<engine::Label> nickLabel;
    engine::Ref<LRButton> changePost;

private:
    data::ClanRole indextorole() const;

    data::ClanMember _other;
    std::vector<std::pair<data::ClanRole, std::string>> _xref;
};

}  // namespace velk
