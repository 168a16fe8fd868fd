#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/social/clans.h"
#include "game/social/clans/clan_menu.h"

namespace engine {
class Label;
class ScrollView;
class TextInput;
}  // namespace engine

/// The clan finder "findclan_menu" for a clanless player: clans by type and entry rank, or by a searched text, a check
/// whether an earlier join request was accepted, and the clan settings dialog "dialog_myclan", which founds a clan from
/// here and edits the own clan's settings from its page.
namespace velk {

class LRButton;

class ClanItem : public engine::Component {
public:
    static void Describe(engine::Type<ClanItem>& type);

    /// Hands the row to the list that holds it.
    void OnClick();

    int id = 0;
    std::shared_ptr<data::ClanInfo> info;
    engine::Ref<engine::Label> titleLabel, tagLabel, ratingLabel, playersLabel;
};

class ClansListTab : public engine::Component {
public:
    static void Describe(engine::Type<ClansListTab>& type);

    void Start() override;
    void Enable() override;
    void Update() override;

    void Filter(int typeIndex, int rankIndex, bool accept);
    void LoadItems();
    void Find(const std::string& text);
    void onLoaded(const engine::Value& response);
    /// A drag of the list that ends shows another hundred rows, when there are more.
    void onScroll();
    void onItemClick(const ClanItem& item);
    /// The rows anew, in answer order, at most `visibleLimit`.
    void Invalidate();

    static constexpr int kRowsStep = 100;

    engine::Ref<engine::ScrollView> container;
    engine::Ref<engine::Object> rows;
    engine::Ref<engine::Object> emptyLabel;  // shown while the answer lists no clan
    std::string itemTemplate = "social/clans/clan_row";
    int visibleLimit = kRowsStep;

private:
    std::vector<std::shared_ptr<data::ClanInfo>> items;
    bool loaded = false;
    int _clanType = -1;
    int _rankType = -1;
    bool _accept = false;
    bool valid = false;
    std::map<int, engine::Ref<engine::Object>> _hash;
};

class FindClanMenu : public engine::Component, public IClanMenu {
public:
    static void Describe(engine::Type<FindClanMenu>& type);

    void Start() override;
    void Enable() override;

    void onCheckReq(const std::string& json);
    void onFindClick();
    void onChangeTypeClick();
    void onChangeRangClick();
    void onCreateClanClick();
    void createClan(const data::ClanInfo& info);
    void onCreated(const engine::Value& answer);
    void updateClan(std::shared_ptr<data::ClanInfo>) override {}

    engine::Ref<engine::TextInput> findInput;
    engine::Ref<LRButton> typeFilter, rangFilter;
    engine::Ref<ClansListTab> clansTab;

private:
    void SetFilter();
};

/// What the settings dialog finds wrong with the settings typed, as a locale key; empty for none. The tag check of the
/// last clan list is skipped for an edited clan that keeps its tag.
std::string ClanSettingsFault(std::string_view name, std::string_view tag, std::string_view home,
                              const data::ClanInfo* edited);

class MyClanDialog : public engine::Component {
public:
    static void Describe(engine::Type<MyClanDialog>& type);

    void Start() override;
    /// None: create mode.
    void SetInfo(std::shared_ptr<data::ClanInfo> value);
    void onJoin();

    engine::Ref<engine::TextInput> title, shortName, home;
    engine::Ref<LRButton> typeClan, needRang;
    engine::Ref<engine::Object> create, save;
    engine::Ref<engine::Label> createLabel;
    IClanMenu* owner = nullptr;  // the finder or the own clan page, which outlive the dialog's opening
    engine::Ref<engine::Component> ownerComponent;

    static constexpr std::size_t kLongestTag = 5;
    static constexpr std::size_t kShortest = 3;

private:
    void Init();

    std::shared_ptr<data::ClanInfo> _info;
    bool _init = false;
};

}  // namespace velk
