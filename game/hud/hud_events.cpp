/*
 * Feeds the HUD's short-lived notices from calls made by other code, and lets per-frame `Update`
 * methods age and remove them. Each display stamps what it is given with engine time and compares
 * the stamp with the current time every frame. Kill lines are recycled through a pool, bonus cells
 * are created and destroyed, and damage indicators are reused in a ring. Weapon ids share one
 * convention throughout: below 0 is a cause without a weapon, 0 and up an index into the weapon
 * table. Widgets and the `Velk` globals are mostly tested for null before use, so a partly wired
 * HUD shows less.
 */
#include "game/hud/hud_events.h"

#include <cmath>

#include "engine/assets/templates.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/bonus_counters.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/hud/end/end_round_menu.h"
#include "game/hud/hud_panels.h"
#include "game/hud/menus/item_tiles.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"

namespace velk {

namespace {
// The number of lines created in `HUDKills::Start`. The pool never grows later, so this is also
// the most the feed can show at once.
constexpr int kFeedLines = 5;
constexpr float kBannerSeconds = 2.5f;
// Fades that use this step run by frames, not seconds: 0 to 1 takes ten frames, so a higher frame
// rate makes them shorter.
constexpr float kFadeStep = 0.1f;  // of alpha per frame
}  // namespace

// Found by the item's name in the catalogue, so that a kill never names whatever item holds a number elsewhere.
int KillItem(int weaponType) {
    std::string_view desc;
    switch (static_cast<WeaponType>(weaponType)) {
        case WeaponType::AutoCanon: desc = "turret"; break;
        case WeaponType::Ignition:
        case WeaponType::Molotov: desc = "molotov"; break;
        case WeaponType::LandMine: desc = "land_mine"; break;
        case WeaponType::Grenade: desc = "frag_grenade"; break;
        default: return -1;
    }
    if (!Velk::IS) return -1;
    const auto& items = Velk::IS->itemDesc;
    // The result is the position in `itemDesc`, and `KillWeaponName` uses the same number as the
    // index into the localized item names, so the two must keep the same order. Null rows are
    // skipped but still count as positions.
    auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item && item->desc == desc; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

std::string KillWeaponName(int weaponId) {
    if (weaponId < 0) {
        int item = KillItem(weaponId);
        return item < 0 ? std::string() : Localize::T(fmt::format("gameItemsNames[{}]", item));
    }
    // The range is checked before the key is built, so an id outside the weapon table gives an
    // empty name and no lookup.
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weaponId)) return {};
    return Localize::T(fmt::format("weaponNames[{}]", weaponId));
}

void DamageSprite::Describe(engine::Type<DamageSprite>& type) {
    // The registered name "damages" fills `indicators`; the member `damages` is the runtime ring
    // that `Wake` builds from it.
    type.Field("damages", &DamageSprite::indicators)
        .Field("damageDelay", &DamageSprite::damageDelay)
        .Field("radius", &DamageSprite::radius);
}

// Rebuilds the ring from the wired objects and hides them. Empty slots are dropped, so `damages`
// may be shorter than `indicators`, and wrapping must go by the size of `damages`.
void DamageSprite::Wake() {
    damages.clear();
    for (const engine::Ref<engine::Object>& rotate : indicators) {
        if (!rotate) continue;
        damages.push_back({rotate, rotate->GetInChildren<engine::Sprite>(engine::Search::All)});
        rotate->SetActive(false);
    }
}

float DamageSprite::AngleTo(const engine::Object& pawn, engine::Vec3 position) {
    // The inverse rotation turns the world offset into the pawn's own axes, and the height (y) is
    // ignored. A source at local (0, 0, 5) gives 90 degrees, one at (5, 0, 0) gives 0 and one at
    // (0, 0, -5) gives -90.
    engine::Vec3 q = glm::inverse(pawn.rotation()) * (position - pawn.position());
    return glm::degrees(std::atan2(q.z, q.x));
}

// Interface widgets do not turn, so the indicator goes round the centre instead: 90 degrees (straight ahead) is above
// it, and the screen's y runs down.
void DamageSprite::Place(const Entry& entry, const engine::Object& pawn) const {
    float angle = glm::radians(AngleTo(pawn, entry.lastDamagePos));
    // With radius 120, 90 degrees lands at (0, -120), above the centre, and 0 degrees at (120, 0).
    entry.Rotate->SetLocalPosition({radius * std::cos(angle), -radius * std::sin(angle), 0});
}

void DamageSprite::ShowDamageSprite(float time, engine::Vec3 position) {
    // The test for an empty ring also guards the modulo below, which would otherwise divide by
    // zero.
    if (!Velk::BCS || !Velk::BCS->ps || Velk::BCS->ps->dead || damages.empty()) return;
    if (index < 0 || index >= static_cast<int>(damages.size())) index = 0;
    Entry& entry = damages[static_cast<std::size_t>(index)];
    entry.lastDamageTime = time;
    entry.lastDamagePos = position;
    if (entry.Rotate) {
        entry.Rotate->SetActive(true);
        Place(entry, *Velk::BCS->ps->object());
    }
    // Once every entry has been used, the next hit overwrites the oldest one, even if it is still
    // fading.
    index = (index + 1) % static_cast<int>(damages.size());
}

void DamageSprite::Update() {
    if (!Velk::BCS || !Velk::BCS->ps) return;
    const engine::Object& pawn = *Velk::BCS->ps->object();
    float now = engine::Time::now();
    for (Entry& entry : damages) {
        if (!entry.Rotate) continue;
        // Tested before the alpha is worked out, which keeps the fade from going below 0. The
        // initial stamp of -100 makes unused entries count as expired from the start.
        if (now > entry.lastDamageTime + damageDelay) {
            entry.Rotate->SetActive(false);
            continue;
        }
        // Placed again each frame from the stored world position, so the indicator keeps pointing
        // at the source while the pawn turns or moves.
        Place(entry, pawn);
        // A linear fade: with a delay of 2, half a second after the hit the alpha is 1 - 0.5 / 2 =
        // 0.75. The stamp passed to `ShowDamageSprite` must therefore come from the same clock as
        // `Time::now`.
        if (entry.sprite) entry.sprite->alpha = 1 - (now - entry.lastDamageTime) / damageDelay;
    }
}

void KilledItem::Describe(engine::Type<KilledItem>& type) {
    type.Field("label", &KilledItem::label)
        .Field("label1", &KilledItem::label1)
        .Field("icon", &KilledItem::icon)
        .Field("iconName", &KilledItem::iconName)
        .Field("headshot", &KilledItem::headshot)
        .Field("colorYouSprite", &KilledItem::colorYouSprite)
        .Field("colorBg", &KilledItem::colorBg)
        .Field("defaultColorBg", &KilledItem::defaultColorBg);
}

void HUDKills::Describe(engine::Type<HUDKills>& type) {
    type.Field("itemPrefab", &HUDKills::itemPrefab)
        .Field("bonusShowTime", &HUDKills::bonusShowTime)
        .Field("lineHeight", &HUDKills::lineHeight)
        .Field("teamBarHeight", &HUDKills::teamBarHeight)
        .Field("grenade_sprite", &HUDKills::grenade_sprite)
        .Field("landmine_sprite", &HUDKills::landmine_sprite)
        .Field("default_sprite", &HUDKills::default_sprite)
        .Field("turrel_sprite", &HUDKills::turrel_sprite);
}

std::string HUDKills::IconName(int weaponId) const {
    switch (weaponId) {
        case -11: return turrel_sprite;
        case -5: return landmine_sprite;
        case -3: return grenade_sprite;
        default: break;
    }
    if (weaponId < 0) return default_sprite;
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weaponId)) return {};
    const auto& row = Velk::IS->weaponParams[static_cast<std::size_t>(weaponId)];
    return row ? row->hudicon : std::string();
}

// Only the height changes: the side is the left-handed option's.
void HUDKills::SetBelowTeamBar(bool below) {
    engine::Vec3 at = object()->localPosition();
    // Remembered on the first call only, so repeated calls do not add up: with an own top of 10
    // and a bar height of 50, the feed is at 60 or 10 however often this runs. Any later change of
    // y made elsewhere is overwritten here.
    if (!_ownTop) _ownTop = at.y;
    at.y = *_ownTop + (below ? teamBarHeight : 0);
    object()->SetLocalPosition(at);
}

void HUDKills::Start() {
    if (!itemPrefab) return;
    for (int i = 0; i < kFeedLines; ++i) {
        engine::Ref<engine::Object> line = engine::Instantiate(itemPrefab, object());
        line->SetActive(false);
        if (auto item = line->Get<KilledItem>()) _itemPool.push_back(item);
    }
}

void HUDKills::Add(const std::string& killer, const std::string& victim, int weaponId, engine::Color c1,
                   engine::Color c2, bool headshoot, bool isMine) {
    // An empty pool means all lines are showing, so the oldest is forced back into it. It is still
    // empty afterwards if `Start` made no lines, and then the kill is dropped.
    if (_itemPool.empty()) RemoveOne(true);
    if (_itemPool.empty()) return;
    engine::Ref<KilledItem> item = _itemPool.front();
    _itemPool.erase(_itemPool.begin());
    item->object()->SetActive(true);
    if (item->colorYouSprite) item->colorYouSprite->color = isMine ? item->colorBg : item->defaultColorBg;
    if (item->label) {
        item->label->SetText(killer);
        item->label->color = c1;
    }
    if (item->label1) {
        item->label1->SetText(victim);
        item->label1->color = c2;
    }
    if (item->headshot) item->headshot->SetActive(headshoot);
    bool pictured = false;
    if (item->icon) {
        // The pictures are baked at the line's shape, so the template's size holds.
        item->icon->sprite.clear();
        // Whether a picture was found decides between the icon and the written name below.
        pictured = SetSpriteIfFound(*item->icon, IconName(weaponId));
        ShowObject(item->icon->object(), pictured);
    }
    // Set in both cases, because a recycled line still holds the text of its previous kill.
    if (item->iconName) item->iconName->SetText(pictured ? std::string() : KillWeaponName(weaponId));
    item->beginShowTime = engine::Time::now();
    // Appending keeps the list in order of age, which `RemoveOne` and `Reposition` both rely on.
    showBonuses.push_back(item);
    Reposition();
}

void HUDKills::Update() { RemoveOne(false); }

// Retires at most one line per call: the first expired one, or with `force` simply the first,
// which is the oldest. Lines that expire together therefore leave on successive frames. It returns
// right after the erase, since the iterator is no longer valid.
void HUDKills::RemoveOne(bool force) {
    float now = engine::Time::now();
    for (auto it = showBonuses.begin(); it != showBonuses.end(); ++it) {
        if (!force && (*it)->beginShowTime + bonusShowTime >= now) continue;
        (*it)->object()->SetActive(false);
        _itemPool.push_back(*it);
        showBonuses.erase(it);
        Reposition();
        return;
    }
}

void HUDKills::Reposition() {
    float y = 0;
    // Walks from newest to oldest: with a line height of 40, three lines get y 0, 40 and 80, the
    // newest at 0.
    for (auto it = showBonuses.rbegin(); it != showBonuses.rend(); ++it, y += lineHeight) {
        (*it)->object()->SetLocalPosition({0, y, 0});
    }
}

void KillBanner::Describe(engine::Type<KillBanner>& type) {
    type.Field("nameLabel", &KillBanner::_nameLabel)
        .Field("titulLabel", &KillBanner::_titulLabel)
        .Field("avaSprite", &KillBanner::_avaSprite);
}

engine::Widget* KillBanner::panel() const { return object()->Get<engine::Widget>().get(); }

void KillBanner::ShowKillBanner(const std::string& name, int avaId, int titulId, int levelIndex) {
    if (_avaSprite) SetSpriteIfFound(*_avaSprite, std::to_string(avaId));
    _showTime = engine::Time::now() + kBannerSeconds;
    // Starting from 0 makes the fade-in begin again even when an earlier banner is still visible.
    if (engine::Widget* widget = panel()) widget->alpha = 0;
    if (_nameLabel) _nameLabel->SetText(name);
    if (_titulLabel) _titulLabel->SetText(Velk::GPS ? Velk::GPS->GetTitul(titulId, levelIndex + 1) : std::string());
}

void KillBanner::Update() {
    engine::Widget* widget = panel();
    if (!widget) return;
    // `_showTime` is the moment the banner starts to leave, not when it appeared. The fade-in runs
    // inside that span and the fade-out after it.
    if (engine::Time::now() < _showTime) {
        if (widget->alpha < 1) widget->alpha = std::min(1.f, widget->alpha + kFadeStep);
    } else if (widget->alpha > 0) {
        widget->alpha = std::max(0.f, widget->alpha - kFadeStep);
    }
}

void KillBanner::Disable() {
    if (engine::Widget* widget = panel()) widget->alpha = 0;
}

void HUDBonus::Describe(engine::Type<HUDBonus>& type) {
    type.Field("itemPrefab", &HUDBonus::itemPrefab)
        .Field("bonusShowTime", &HUDBonus::bonusShowTime)
        .Field("lineHeight", &HUDBonus::lineHeight);
}

void HUDBonus::Start() { panel = object()->Get<engine::Widget>().get(); }

// The picture is a glyph of the icon font, from the bonus's row; a counted bonus shows how often it was earned.
void HUDBonus::ShowBonus(int id, int cnt) {
    if (!itemPrefab) return;
    // Each bonus gets its own cell, which `Update` destroys on expiry; there is no limit on how
    // many show at once.
    engine::Ref<engine::Object> cell = engine::Instantiate(itemPrefab, object());
    cell->SetActive(true);
    engine::Ref<BonusItem> item = cell->Get<BonusItem>();
    std::span<const BonusParams> rows;
    if (Velk::GPS) rows = Velk::GPS->bonusParams;
    // Without `GPS` the span is empty, so no id counts as known and the row lookups below are
    // skipped.
    bool known = id >= 0 && id < static_cast<int>(rows.size());
    if (item && item->label) {
        const std::vector<std::string>& names = Localize::TT("bonusName");
        // The localized name comes first, then the name in the bonus row, and an id found in
        // neither gives an empty text.
        std::string name = engine::IsIndexOf(names, id) ? names[static_cast<std::size_t>(id)]
                           : known                      ? rows[static_cast<std::size_t>(id)].name
                                                        : std::string();
        bool counted = known && rows[static_cast<std::size_t>(id)].trigger;
        item->label->SetText(counted ? BonusText(name, cnt) : name);
    }
    if (engine::Ref<engine::Object> icon = cell->Find("icon")) {
        if (engine::Ref<engine::Label> glyph = icon->Get<engine::Label>()) glyph->SetText(BonusIcon(rows, id));
    }
    showBonuses.push_back({engine::Time::now(), id, item});
    Reposition();
}

void HUDBonus::Reposition() {
    float y = 0;
    // Oldest first, the reverse of the kill feed: with a height of 32, cells sit at 0, 32 and 64,
    // and when the first expires the others move to 0 and 32.
    for (const ShowBonusesStruct& entry : showBonuses) {
        if (!entry.item) continue;
        entry.item->object()->SetLocalPosition({0, y, 0});
        y += lineHeight;
    }
}

void HUDBonus::Update() {
    float now = engine::Time::now();
    for (auto it = showBonuses.begin(); it != showBonuses.end(); ++it) {
        if (it->beginShowTime + bonusShowTime >= now) continue;
        if (it->item) engine::Destroy(it->item->object());
        showBonuses.erase(it);
        Reposition();
        // Leaves the loop because the erase invalidated the iterator, but not the method: the
        // panel's alpha must still follow the new list in this frame.
        break;
    }
    if (panel) panel->alpha = showBonuses.empty() ? 0.f : 1.f;
}

void SystemMessages::Describe(engine::Type<SystemMessages>& type) {
    type.Field("panel", &SystemMessages::panel)
        .Field("label", &SystemMessages::label)
        .Field("colors", &SystemMessages::colors);
}

void SystemMessages::Start() {
    if (panel) panel->alpha = 0;
}

void SystemMessages::ShowMessage(const std::string& text, engine::Color color, float time) {
    _list.clear();
    PushMessage(text, color, time);
    // Ends the current message's time, so the next `Update` shows the new one at once unless a
    // round screen is open. `PushMessage` leaves `_nextPop` alone, so its entry waits for the
    // current message to finish.
    _nextPop = 0;
}

void SystemMessages::PushMessage(const std::string& text, engine::Color color, float time) {
    _list.push_back({time, text, color});
}

void SystemMessages::Update() {
    // The screens between rounds cover the middle of the HUD, and the round screen names the round's end itself;
    // what waits is shown once they have gone.
    if (EndRoundMenu::IsOpen()) {
        if (panel) panel->alpha = 0;
        return;
    }
    float now = engine::Time::now();
    if (now < _nextPop) {
        // Fades only in the last second: a message of 3 seconds taken at 10 begins to fade after
        // 12. One shorter than a second starts fading on the frame after it appears.
        if (panel && _nextPop - now < 1) panel->alpha = std::max(0.f, panel->alpha - kFadeStep);
        return;
    }
    if (_list.empty()) {
        if (panel) panel->alpha = 0;
        return;
    }
    // Copied before `pop_back`, which destroys the element. Taking from the back means that A, B
    // and C pushed together show as C, B, A.
    EntryDelay entry = _list.back();
    _list.pop_back();
    if (label) {
        label->SetText(entry.text);
        label->color = entry.color;
    }
    if (panel) panel->alpha = 1;
    _nextPop = now + entry.time;
}

void PrintedMessages::Describe(engine::Type<PrintedMessages>& type) { type.Field("lines", &PrintedMessages::lines); }

void PrintedMessages::Update() {
    // Holds pointers into the message list, used only within this call, so nothing may change that
    // list before the loop below ends.
    std::vector<const MessagesStruct*> live;
    if (Velk::GPS) {
        float now = engine::Time::now();
        for (const MessagesStruct& message : Velk::GPS->MessagesStrs.all()) {
            if (now < message.time + MessageList::messageTime) live.push_back(&message);
        }
    }
    // Drops the oldest when there are more messages than lines: 7 live on 4 lines skips 3 and
    // shows indexes 3 to 6. The comparison comes first because an unsigned subtraction would wrap
    // when there are fewer.
    std::size_t skipped = live.size() > lines.size() ? live.size() - lines.size() : 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const engine::Ref<engine::Label>& line = lines[row];
        if (!line) continue;
        std::size_t at = skipped + row;
        bool shown = at < live.size();
        if (shown) {
            line->SetText(live[at]->message);
            line->color = live[at]->color;
        }
        engine::Ref<engine::Object> strip = line->object()->parent();
        // Switched only on a change. Rows past the last live message are hidden, so without `GPS`
        // all the strips go.
        if (strip && strip->activeSelf() != shown) strip->SetActive(shown);
    }
}

}  // namespace velk
