/*
 * Fills the battle HUD's panels from the shared battle state and offers the small helpers for
 * showing objects and swapping sprites that they rely on. Some panels poll: HUDTeams and HUDPoints
 * refresh in Update, and HUDGunGame refreshes its avatars from a repeating call set up in Start.
 * Others change only when called, such as the battle royale counters, the stars and
 * HUDGunGame::Refresh. Both kinds of avatar row go through AvatarRow, which reuses cells between
 * passes. The battle may be absent, so the code that reads Velk::BCS tests it first and falls back
 * to zero, null or no update.
 */
#include "game/hud/hud_panels.h"

#include <algorithm>
#include <cmath>

#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/resource_manager.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    // Comparing first keeps the panels that call this on each update from setting a state that
    // already holds.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool SetSpriteIfFound(engine::Sprite& sprite, const std::string& name) {
    if (name.empty() || !sprite.atlas || !sprite.atlas->Find(name)) return false;
    sprite.sprite = name;
    return true;
}

engine::Ref<engine::Camera> BattleCamera() {
    return Velk::BCS ? Velk::BCS->GetCamera() : engine::Ref<engine::Camera>();
}

// Zero also stands for no battle at all, so callers must test it before dividing by it.
int GameMaxScore() { return Velk::BCS ? Velk::BCS->_gameMaxScore : 0; }

namespace {
// An object without a widget counts as zero wide, so AvatarRow then places its cells just one unit
// apart.
float WidthOf(const engine::Object& object) {
    engine::Ref<engine::Widget> widget = object.Get<engine::Widget>();
    return widget ? widget->size.x : 0;
}
}  // namespace

void HUDStatus::Describe(engine::Type<HUDStatus>& type) { type.Field("values", &HUDStatus::values); }

// Null can come from a valid index too, when that entry was left unset. The pointer is borrowed
// from values.
HUDValue* HUDStatus::Value(int index) const {
    if (!engine::IsIndexOf(values, index)) return nullptr;
    return values[static_cast<std::size_t>(index)].get();
}

void HudAvatarItem::Describe(engine::Type<HudAvatarItem>& type) {
    type.Field("avatarSprite", &HudAvatarItem::avatarSprite)
        .Field("currentSprite", &HudAvatarItem::currentSprite)
        .Field("deadSprite", &HudAvatarItem::deadSprite);
}

// An avatar that the atlas lacks leaves the face as it was.
void HudAvatarItem::Bind(int avatarId) {
    if (avatarSprite) SetSpriteIfFound(*avatarSprite, std::to_string(avatarId));
}

void HudGGAvatarItem::Describe(engine::Type<HudGGAvatarItem>& type) {
    type.Base<HudAvatarItem>().Field("scoreLabel", &HudGGAvatarItem::scoreLabel);
}

void AvatarRow::Update(engine::Object& row, const engine::Ref<engine::Object>& avatarItem, int team, float step,
                       bool withScore) {
    if (!Velk::BCS) return;
    // Each cell now in the row starts as stale, and the ones that a listed player uses are struck
    // off below. Whatever remains is hidden at the end, which covers players who left as well as
    // those who now belong to another team.
    std::vector<engine::Ref<HudAvatarItem>> stale;
    for (const engine::Ref<engine::Object>& child : row.children()) {
        if (engine::Ref<HudAvatarItem> cell = child->Get<HudAvatarItem>()) stale.push_back(cell);
    }
    float x = 0;
    for (const auto& info : Velk::BCS->playersInfo) {
        if (!info || !info->ps) continue;
        if (team >= 0 && info->Team != team) continue;
        // This is a reference into the map, so the cell made below is remembered for the next
        // pass. A first lookup inserts an empty entry.
        engine::Ref<HudAvatarItem>& cell = cells[info->ps];
        if (!cell && avatarItem) {
            engine::Ref<engine::Object> made = engine::Instantiate(avatarItem, engine::Ref<engine::Object>(&row));
            cell = made->Get<HudAvatarItem>();
        }
        if (!cell) continue;
        // A player who changed team moves rows.
        if (cell->object()->parent().get() != &row) cell->object()->SetParent(engine::Ref<engine::Object>(&row));
        ShowObject(cell->object(), true);
        cell->Bind(info->ps->avaId());
        ShowObject(cell->currentSprite, info->ps->type == 0 && !info->ps->bot);
        ShowObject(cell->deadSprite, info->ps->dead);
        if (withScore) {
            // The template decides the cell's type, so a plain HudAvatarItem simply shows no score
            // even when one is asked for.
            if (auto* gg = dynamic_cast<HudGGAvatarItem*>(cell.get()); gg && gg->scoreLabel) {
                gg->scoreLabel->SetText(std::to_string(info->Frags));
            }
        }
        std::erase(stale, cell);
        // The extra 1 is the gap between cells. Only the sign of step matters: cells 40 wide are
        // centred at 20.5 and 61.5 when growing right, and at -20.5 and -61.5 when growing left.
        float width = WidthOf(*cell->object()) + 1;
        cell->object()->SetLocalPosition({step < 0 ? x - width / 2 : x + width / 2, 0, 0});
        x += step < 0 ? -width : width;
    }
    for (const engine::Ref<HudAvatarItem>& cell : stale) ShowObject(cell->object(), false);
}

void HUDGunGame::Describe(engine::Type<HUDGunGame>& type) {
    type.Base<HUDStatus>()
        .Field("weaponsHud", &HUDGunGame::weaponsHud)
        .Field("nowWeapon", &HUDGunGame::nowWeapon)
        .Field("nextWeapon", &HUDGunGame::nextWeapon)
        .Field("nowWeaponTx", &HUDGunGame::nowWeaponTx)
        .Field("nextWeaponTx", &HUDGunGame::nextWeaponTx)
        .Field("levelLabel", &HUDGunGame::levelLabel)
        .Field("killsprite", &HUDGunGame::killsprite)
        .Field("avatarItem", &HUDGunGame::avatarItem)
        .Field("grid", &HUDGunGame::grid);
}

void HUDGunGame::Start() {
    ShowObject(weaponsHud, true);
    if (grid) {
        // Cells that came with the grid belong to no player in _dict, so they are removed before
        // the first row is laid out.
        for (const engine::Ref<engine::Object>& child : grid->children()) engine::Destroy(child);
    }
    CallRepeatedly(1, 0.5f, [this] { UpdateHalfSec(); });
}

// Shows entry `level` of _wlist and the one after it, counting from 0. With 5 weapons, level 2
// shows entries 2 and 3 and passes 3 and 5 to the label. At level 4 the next index is clamped, so
// both places show the last weapon.
void HUDGunGame::Refresh() {
    int n = static_cast<int>(_wlist.size());
    auto nameOf = [&](int at) {
        // The empty list must be caught before the clamp, whose upper bound would be -1, below its
        // lower bound.
        if (n == 0) return std::string();
        FastInventar item = _wlist[static_cast<std::size_t>(std::clamp(at, 0, n - 1))];
        return item.type == InventarType::Weapons && item.num >= 0
                   ? Localize::T(fmt::format("weaponNames[{}]", item.num))
                   : std::string();
    };
    if (nowWeapon) nowWeapon->SetText(nameOf(level));
    if (nextWeapon) nextWeapon->SetText(nameOf(level + 1));
    auto pictureOf = [&](int at) -> std::shared_ptr<engine::Texture> {
        if (n == 0) return nullptr;
        return Velk::RM.getTextureByFI(_wlist[static_cast<std::size_t>(std::clamp(at, 0, n - 1))], 0);
    };
    if (nowWeaponTx) nowWeaponTx->texture = pictureOf(level);
    if (nextWeaponTx) nextWeaponTx->texture = pictureOf(level + 1);
    // The mark is lit on an odd kill count and goes out on an even one.
    ShowObject(killsprite, killcnt % 2 != 0);
    if (levelLabel) levelLabel->SetText(Localize::Format("ui_gungamelevel", level + 1, n));
}

void HUDGunGame::UpdateHalfSec() {
    if (grid) _dict.Update(*grid, avatarItem, -1, 1, true);
}

void HUDBattleRoyale::Describe(engine::Type<HUDBattleRoyale>& type) {
    // Both counters are registered as properties rather than fields, so a write by name goes
    // through the setter and updates the label's text as well.
    type.Base<HUDStatus>()
        .Field("zoneInfo", &HUDBattleRoyale::zoneInfo)
        .Field("playersLabel", &HUDBattleRoyale::playersLabel)
        .Field("killsLabel", &HUDBattleRoyale::killsLabel)
        .Property(
            "playersLabelValue", [](const HUDBattleRoyale& panel) { return panel.players; },
            &HUDBattleRoyale::SetPlayersLabelValue)
        .Property(
            "killsLabelValue", [](const HUDBattleRoyale& panel) { return panel.kills; },
            &HUDBattleRoyale::SetKillsLabelValue);
}

void HUDBattleRoyale::SetPlayersLabelValue(int value) {
    // Equal values skip the text update. The shown values start at -999, so a first count of 0 is
    // still written.
    if (value == players) return;
    players = value;
    if (playersLabel) playersLabel->SetText(std::to_string(value));
}

void HUDBattleRoyale::SetKillsLabelValue(int value) {
    if (value == kills) return;
    kills = value;
    if (killsLabel) killsLabel->SetText(std::to_string(value));
}

void HUDSurvival::Describe(engine::Type<HUDSurvival>& type) {
    type.Base<HUDStatus>()
        .Field("deadTabSurvival", &HUDSurvival::deadTabSurvival)
        .Field("endWaveScreen", &HUDSurvival::endWaveScreen)
        .Field("newWaveScreen", &HUDSurvival::newWaveScreen)
        .Field("waveLabel", &HUDSurvival::waveLabel);
}

void HUDMission::Describe(engine::Type<HUDMission>& type) { type.Base<HUDStatus>(); }

void HudStars::Describe(engine::Type<HudStars>& type) {
    type.Base<HUDStatus>().Field("prefab", &HudStars::prefab).Field("bg", &HudStars::bg).Field("grid", &HudStars::grid);
}

void HudStars::ShowStars(int nn) {
    if (!grid) return;
    for (const engine::Ref<engine::Object>& child : grid->children()) engine::Destroy(child);
    // The list is emptied together with the destroyed objects, so that ToggleStar cannot reach a
    // star of the previous row.
    stars.clear();
    constexpr float kStarWidth = 40;
    for (int i = 0; i < nn && prefab; ++i) {
        engine::Ref<engine::Object> star = engine::Instantiate(prefab, grid);
        star->SetActive(true);
        // Centres the row on the grid: 3 stars stand at -40, 0 and 40, and 4 stars at -60, -20, 20
        // and 60.
        star->SetLocalPosition({(static_cast<float>(i) - (static_cast<float>(nn) - 1) / 2) * kStarWidth, 0, 0});
        stars.push_back(star->Get<engine::Sprite>());
    }
    // A negative count makes no stars, and the max keeps the background's width at 0 instead of
    // below it.
    if (bg) bg->size.x = static_cast<float>(std::max(nn, 0)) * kStarWidth;
}

void HudStars::ToggleStar(int index, int team) {
    if (!engine::IsIndexOf(stars, index) || !stars[static_cast<std::size_t>(index)]) return;
    engine::Sprite& star = *stars[static_cast<std::size_t>(index)];
    // Without pictures of its own the star takes the holder's team colour, and white again once nobody holds it.
    if (SetSpriteIfFound(star, "star_" + std::to_string(team + 1))) return;
    bool held = Velk::BCS && engine::IsIndexOf(Velk::BCS->teamColor, team);
    star.color = held ? Velk::BCS->teamColor[static_cast<std::size_t>(team)] : engine::kWhite;
}

void HUDTeamScore::Describe(engine::Type<HUDTeamScore>& type) {
    type.Base<HUDValue>().Field("fillSprite", &HUDTeamScore::fillSprite);
}

void HUDTeams::Describe(engine::Type<HUDTeams>& type) {
    type.Field("teams", &HUDTeams::teams).Field("grids", &HUDTeams::grids).Field("avatarItem", &HUDTeams::avatarItem);
}

void HUDTeams::BeginGame() {
    for (const engine::Ref<HUDTeamScore>& score : teams) ShowWidget(score, true);
}

void HUDTeams::UpdateGrid(int team) {
    if (!engine::IsIndexOf(grids, team) || !grids[static_cast<std::size_t>(team)]) return;
    // Team 0's row grows toward the left edge, team 1's toward the right, so the two mirror about the score.
    _dict.Update(*grids[static_cast<std::size_t>(team)], avatarItem, team, team == 0 ? -1.f : 1.f, false);
}

void HUDTeams::Update() {
    if (!Velk::BCS) return;
    // The warm-up scores nothing, so its boxes read the score that the battle starts from rather than nothing.
    for (std::size_t t = 0; t < teams.size(); ++t) {
        // The avatars are laid out before the score box is tested, so a team without a box still
        // gets its row.
        UpdateGrid(static_cast<int>(t));
        if (!teams[t]) continue;
        int score = t < Velk::BCS->teamScore.size() ? Velk::BCS->teamScore[t] : 0;
        teams[t]->SetValue(engine::Value(score));
        int max = GameMaxScore();
        if (teams[t]->fillSprite && max > 0) {
            // The fill shows what is still missing: at a limit of 100, a score of 30 gives 0.7.
            teams[t]->fillSprite->fillAmount = static_cast<float>(max - score) / static_cast<float>(max);
        }
    }
}

void HUDTasks::Describe(engine::Type<HUDTasks>& type) {
    type.Field("grid", &HUDTasks::grid).Field("timer", &HUDTasks::timer).Field("counter", &HUDTasks::counter);
}

void HUDPoints::Describe(engine::Type<HUDPoints>& type) {
    type.Field("prefab", &HUDPoints::prefab)
        .Field("minScale", &HUDPoints::minScale)
        .Field("maxScaleDist", &HUDPoints::maxScaleDist);
}

// Markers keep full size up to maxScaleDist and shrink in inverse proportion beyond it. With 20
// and a minimum of 0.4, a distance of 10 gives 1, 40 gives 0.5, and 100 gives 0.2, raised to 0.4.
// The test of d avoids dividing by zero when both distances are 0.
float HUDPoints::ScaleAt(float distance, float maxScaleDist, float minScale) {
    float d = std::max(distance, maxScaleDist);
    return d > 0 ? std::clamp(maxScaleDist / d, minScale, 1.f) : 1.f;
}

void HUDPoints::ClearPoints() {
    // The list is emptied but not reset: Update returns at once without a list, whereas an empty
    // one lets it go on and destroy the old markers.
    if (list) list->clear();
    uipoints.reset();
}

void HUDPoints::Update() {
    if (!list) return;
    // A changed count drops the markers and builds them anew. While the count stays the same,
    // marker i is kept and follows point i.
    if (!uipoints || uipoints->size() != list->size()) {
        uipoints.emplace(list->size());
        for (const engine::Ref<engine::Object>& child : object()->children()) engine::Destroy(child);
    }
    engine::Vec3 camera{0};
    if (engine::Ref<engine::Camera> cam = BattleCamera()) camera = cam->object()->position();
    std::vector<engine::Ref<engine::UiRoot>> roots = engine::UiRoot::roots();
    float pixelScale = roots.empty() ? 1 : roots.front()->pixelScale();
    engine::Vec2 window = engine::Vec2(engine::UiRoot::windowSize());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const PrefabPoint& point = (*list)[i];
        engine::Ref<engine::Object>& marker = (*uipoints)[i];
        if (!marker && engine::IsIndexOf(prefab, point.index) && prefab[static_cast<std::size_t>(point.index)]) {
            marker = engine::Instantiate(prefab[static_cast<std::size_t>(point.index)], object());
        }
        if (!marker) continue;
        // Turns window pixels from the top left into interface units from the centre. In a 1920 by
        // 1080 window with a pixel scale of 2, the point (1440, 270) becomes (240, -135).
        engine::Vec2 units = (engine::Vec2(point.inCamPos) - window / 2.f) / pixelScale;
        // A point behind the camera has no true place on the screen, so its marker is hidden but
        // kept for when the point comes back into view.
        ShowObject(marker, point.inCamPos.z > 0);
        marker->SetLocalPosition({units.x, units.y, 0});
        if (point.pos != engine::Vec3(0)) {
            float scale = ScaleAt(glm::length(camera - point.pos), maxScaleDist, minScale);
            marker->SetLocalScale(engine::Vec3(scale));
        }
    }
}

}  // namespace velk
