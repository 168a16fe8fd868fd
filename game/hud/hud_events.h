#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The HUD's event displays: the red indicators that point from the screen centre toward where a hit came from, the
/// kill feed of recent deaths, the kill banner, the list of bonuses just earned and the centre line of system
/// messages.
namespace velk {

class BonusItem;  // a bonus cell: its picture and its name

/// A ring of indicators; each hit takes the next and fades over `damageDelay` seconds. An indicator is an object placed
/// on a circle round the screen centre in the direction of the hit, with the red sprite on or below it.
class DamageSprite : public engine::Component {
public:
    struct Entry {
        engine::Ref<engine::Object> Rotate;
        engine::Ref<engine::Sprite> sprite;
        float lastDamageTime = -100;
        engine::Vec3 lastDamagePos{};
    };
    static void Describe(engine::Type<DamageSprite>& type);

    void Wake() override;

    void Update() override;
    void ShowDamageSprite(float time, engine::Vec3 position);
    /// Degrees about the screen's z axis of a source at `position`, as the own pawn sees it.
    static float AngleTo(const engine::Object& pawn, engine::Vec3 position);

    std::vector<engine::Ref<engine::Object>> indicators;
    std::vector<Entry> damages;
    int index = 0;
    float damageDelay = 2;
    float radius = 120;  // units from the centre

private:
    void Place(const Entry& entry, const engine::Object& pawn) const;
};

/// One line of the kill feed.
class KilledItem : public engine::Component {
public:
    static void Describe(engine::Type<KilledItem>& type);

    engine::Ref<engine::Label> label;     // killer
    engine::Ref<engine::Label> label1;    // victim
    engine::Ref<engine::Sprite> icon;     // the weapon's picture
    engine::Ref<engine::Label> iconName;  // the weapon's name where the atlas has no picture for it
    engine::Ref<engine::Object> headshot;
    engine::Ref<engine::Sprite> colorYouSprite;
    engine::Color colorBg{1, 0.3f, 0.2f, 0.6f};
    engine::Color defaultColorBg{0, 0, 0, 0.5f};
    float beginShowTime = 0;
};

/// Up to five lines, newest on top; each stays `bonusShowTime` seconds and a sixth pushes the oldest out.
class HUDKills : public engine::Component {
public:
    static void Describe(engine::Type<HUDKills>& type);

    void Start() override;
    void Update() override;
    void Add(const std::string& killer, const std::string& victim, int weaponId, engine::Color c1, engine::Color c2,
             bool headshoot, bool isMine);
    const std::vector<engine::Ref<KilledItem>>& shown() const { return showBonuses; }

    /// The sprite name of a kill's picture: a kill without a weapon (below 0) by its cause, else the weapon's HUD
    /// icon; empty for none.
    std::string IconName(int weaponId) const;
    /// Moves the feed below the team battle's score bar, which would otherwise run into its first lines.
    void SetBelowTeamBar(bool below);

    engine::Ref<engine::Object> itemPrefab;
    float bonusShowTime = 1.5f;
    float lineHeight = 40;    // units between lines
    float teamBarHeight = 0;  // units the feed moves down in a team battle
    std::string grenade_sprite, landmine_sprite;
    std::string default_sprite = "dead_dead_1";
    std::string turrel_sprite = "turel_killog";

private:
    void RemoveOne(bool force);
    void Reposition();

    std::vector<engine::Ref<KilledItem>> showBonuses;
    std::vector<engine::Ref<KilledItem>> _itemPool;
    std::optional<float> _ownTop;  // the feed's own height, before any move below the team bar
};

/// Shown to the killer: the victim's name and title fade in over ten frames, stay 2.5 s after the kill and fade out.
class KillBanner : public engine::Component {
public:
    static void Describe(engine::Type<KillBanner>& type);

    void Update() override;
    void Disable() override;
    void ShowKillBanner(const std::string& name, int avaId, int titulId, int levelIndex);

    engine::Ref<engine::Label> _nameLabel, _titulLabel;
    engine::Ref<engine::Sprite> _avaSprite;

private:
    engine::Widget* panel() const;

    float _showTime = 0;
};

/// The bonuses just earned, each for `bonusShowTime` seconds.
class HUDBonus : public engine::Component {
public:
    struct ShowBonusesStruct {
        float beginShowTime = 0;
        int bonusType = 0;
        engine::Ref<BonusItem> item;
    };
    static void Describe(engine::Type<HUDBonus>& type);

    void Start() override;
    void Update() override;
    void ShowBonus(int id, int cnt);
    std::size_t shownCount() const { return showBonuses.size(); }

    engine::Ref<engine::Object> itemPrefab;
    float bonusShowTime = 1.5f;
    float lineHeight = 32;  // units between cells

private:
    void Reposition();

    std::vector<ShowBonusesStruct> showBonuses;
    engine::Widget* panel = nullptr;
};

/// The centre line of news: `ShowMessage` replaces everything queued, `PushMessage` stacks an entry, and the newest
/// pushed shows first.
class SystemMessages : public engine::Component {
public:
    struct EntryDelay {
        float time = 0;  // seconds
        std::string text;
        engine::Color color;
    };
    static void Describe(engine::Type<SystemMessages>& type);

    void Start() override;
    void Update() override;
    void ShowMessage(const std::string& text, engine::Color color, float time);
    void PushMessage(const std::string& text, engine::Color color, float time);

    engine::Ref<engine::Widget> panel;
    engine::Ref<engine::Label> label;
    std::vector<engine::Color> colors;

private:
    std::vector<EntryDelay> _list;
    float _nextPop = 0;
};

/// The lines printed for the player (`GameParamsScript::printMessage`): the newest few, oldest at the top, each in its
/// colour on its own strip, for the message time after its stamp. The strips are the parents of `lines`.
class PrintedMessages : public engine::Component {
public:
    static void Describe(engine::Type<PrintedMessages>& type);

    void Update() override;

    std::vector<engine::Ref<engine::Label>> lines;
};

/// The name of a kill's weapon or cause as the feed and the death screen show it; empty for an unknown one.
std::string KillWeaponName(int weaponId);

/// The item of the catalogue that a kill without a weapon names: the turret, the fire bottle of a burning or the
/// grenade of a blast; -1 for other causes and for an item that the catalogue lacks.
int KillItem(int weaponType);

}  // namespace velk
