/*
 * Shows a map picture that turns around the local player's pawn inside an upright window, with
 * marks for players, mission monsters and custom points. RequireMiniMap has to succeed once before
 * anything is placed, as it supplies the picture, its world extent and the farthest distance of a
 * mark. After that each Update sets the picture's centre and yaw and hands out pooled markers in
 * order, starting again from the first. A marker can therefore stand for something else on the
 * next frame, so each user sets its colour, sprite and alpha anew. Map positions are world x and z
 * held in a two-part vector.
 */
#include "game/hud/mini_map.h"

#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/ai/monsters/monster_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_panels.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {
constexpr float kLoudSeconds = 3;
// Keeps marks held at the edge from touching the window's border.
constexpr float kEdgeMargin = 10;  // units between the window's edge and the farthest mark
constexpr float kPlayerDot = 8, kCustomDot = 16;

// The turn about the vertical axis in degrees: 0 looks along +z and 90 along +x, as the sines and
// cosines below expect.
float Heading(const engine::Object& object) { return engine::EulerAngles(object.rotation()).y; }
}  // namespace

void MiniMapPicture::Describe(engine::Type<MiniMapPicture>& type) {
    type.Base<engine::UiTexture>()
        .Field("zoom", &MiniMapPicture::zoom)
        .Property("hasPicture", [](const MiniMapPicture& picture) { return picture.texture != nullptr; })
        .Property("yaw", [](const MiniMapPicture& picture) { return picture.yaw; });
}

// The window stays upright and the picture turns under it: each corner of the window samples the picture where
// that corner lies over the world.
void MiniMapPicture::Fill(engine::DrawContext& context) {
    // The extent and the zoom are divisors below, so nothing is drawn until both are set.
    if (!texture || mapExtent.x == 0 || mapExtent.y == 0 || zoom <= 0) return;
    const engine::Rect& rect = screenRect();
    engine::Vec2 scale = screenScale();
    std::array<engine::Vec2, 4> corners{engine::Vec2{rect.x, rect.y}, engine::Vec2{rect.x + rect.width, rect.y},
                                        engine::Vec2{rect.x + rect.width, rect.y + rect.height},
                                        engine::Vec2{rect.x, rect.y + rect.height}};
    engine::Vec2 middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
    float a = glm::radians(yaw);
    engine::Vec2 forward{std::sin(a), std::cos(a)}, right{std::cos(a), -std::sin(a)};
    std::array<engine::Vec2, 4> uv{};
    for (std::size_t i = 0; i < 4; ++i) {
        // From screen to world units, zoom being window units per world unit: at scale 2 and zoom
        // 2 a corner 128 to the right of the middle lies 32 world units to the right. Window y
        // grows downwards, hence the minus before `forward`.
        engine::Vec2 window = (corners[i] - middle) / (scale * zoom);
        engine::Vec2 world = center + right * window.x - forward * window.y;
        // The map's centre falls on 0.5. With an extent of 200, a point 50 units along +x gives
        // 0.75 across, and one 50 units along +z gives 0.25 down, since the picture's top is its
        // +z side.
        uv[i] = {(world.x - mapCenter.x) / mapExtent.x + 0.5f, 0.5f - (world.y - mapCenter.y) / mapExtent.y};
    }
    context.Polygon({.texture = texture, .normalized = true}, corners, uv, finalColor());
}

void MiniMap::Describe(engine::Type<MiniMap>& type) {
    type.Field("tx", &MiniMap::tx)
        .Field("point", &MiniMap::point)
        .Field("arrow", &MiniMap::arrow)
        .Field("detector", &MiniMap::detector)
        .Field("teamPointPrefab", &MiniMap::teamPointPrefab)
        .Field("monsterColor", &MiniMap::monsterColor);
}

// Turns a world offset from the player into a place in the window. The axes must match those in
// Fill, or marks would slide off the picture as the player turns. At yaw 90 and zoom 2 the offset
// (10, 0) lies straight ahead and becomes (0, -20), above the middle.
engine::Vec2 MiniMap::WindowOffset(engine::Vec2 offset, float yaw, float zoom) {
    float a = glm::radians(yaw);
    engine::Vec2 forward{std::sin(a), std::cos(a)}, right{std::cos(a), -std::sin(a)};
    return engine::Vec2{glm::dot(offset, right), -glm::dot(offset, forward)} * zoom;
}

// A living ally shows at any distance, an enemy only when loud or to a spectator. Update passes
// `loud` only together with `firedRecently`, so the distance test makes a difference for
// spectators alone.
bool MiniMap::DotVisible(bool alive, bool ally, bool firedRecently, bool loud, bool spectator, float distance,
                         float detector) {
    if (!firedRecently && !ally && distance <= detector) return false;
    return alive && (spectator || loud || ally);
}

void MiniMap::Wake() {
    // Drops a picture assigned beforehand, so that Fill draws nothing until RequireMiniMap
    // supplies the world's own.
    if (tx) tx->texture.reset();
}

// Update calls this each frame until _ready is set, so every early return just means another try.
// Because it does not get past a missing `tx`, the code that runs once _ready is set uses `tx`
// without a check.
void MiniMap::RequireMiniMap() {
    if (Velk::OH && Velk::OH->isLoading()) return;
    WorldHolderScript* world = Velk::WHS.get();
    if (!world || !world->minimap.tx || !tx) return;
    const WorldHolderScript::MiniMap& map = world->minimap;
    tx->texture = map.tx;
    tx->mapCenter = map.center;
    tx->mapExtent = map.mapscale;
    engine::Ref<engine::Widget> window = object()->Get<engine::Widget>();
    float half = window ? window->size.x / 2 : 64;
    // In world units: a window 128 wide at zoom 2 gives (64 - 10) / 2 = 27. A later change of zoom
    // would need this worked out again.
    _maxdist = (half - kEdgeMargin) / tx->zoom;
    engine::Vec2Int size = map.tx->size();
    std::string picture = fmt::format("{}x{}", size.x, size.y);
    engine::Log("{}", engine::Format("Minimap: {0} {1} {2}", picture, world->sizeX, world->sizeZ));
    engine::Log("{}", engine::Format("Minimap: {0} {1} {2}", picture, fmt::format("{},{}", map.center.x, map.center.y),
                                     fmt::format("{},{}", map.mapscale.x, map.mapscale.y)));
    _ready = true;
}

// Hands out the next marker of this pass and adds one to the pool when it runs out. The result is
// null without a prefab or when the prefab has no sprite, so callers have to check it. A new
// marker starts invisible until its user sets the alpha.
engine::Ref<engine::Sprite> MiniMap::TakeMarker() {
    engine::Ref<engine::Sprite> marker;
    if (_alloc < static_cast<int>(_points.size())) {
        marker = _points[static_cast<std::size_t>(_alloc)];
    } else if (teamPointPrefab) {
        engine::Ref<engine::Object> made = engine::Instantiate(teamPointPrefab, object());
        made->SetActive(true);
        marker = made->Get<engine::Sprite>();
        if (marker) {
            marker->alpha = 0;
            _points.push_back(marker);
        }
    }
    ++_alloc;
    return marker;
}

void MiniMap::Place(engine::Sprite& marker, engine::Vec2 offset, engine::Vec3 self, float yaw, float size,
                    const std::string& sprite, const std::string& farSprite) {
    float distance = glm::length(offset);
    bool far = distance > _maxdist;
    // Pulls a far mark in along its own direction: with _maxdist 27 the offset (30, 40), 50 long,
    // shrinks to (16.2, 21.6). This happens before turning and zooming, so such marks sit on a
    // circle around the middle.
    if (far && distance > 0) offset *= _maxdist / distance;
    marker.object()->SetName(point);
    SetSpriteIfFound(marker, far ? farSprite : sprite);
    engine::Vec2 at = WindowOffset(offset, yaw, tx->zoom);
    marker.object()->SetLocalPosition({at.x, at.y, 0});
    marker.size = {size, size};
    static_cast<void>(self);
}

void MiniMap::Update() {
    if (!_ready) RequireMiniMap();
    // Without an own pawn the whole pass is skipped, and the marks keep their last place and
    // alpha.
    if (!_ready || !Velk::BCS || !Velk::BCS->ps) return;
    const PlayerScript& own = *Velk::BCS->ps;
    engine::Vec3 p = own.object()->position();
    float yaw = Heading(*own.object());
    tx->center = {p.x, p.z};
    tx->yaw = yaw;
    _alloc = 0;
    int side = Velk::BCS->gameMode == GameMode::shooter ? 0 : own.team;
    bool spectator = Velk::BCS->isSpectator();
    float now = engine::Time::now();
    for (const auto& info : Velk::BCS->playersInfo) {
        // Taken before the pawn is looked at, so a record without one uses up its marker and hides
        // it, and the records after it keep theirs.
        engine::Ref<engine::Sprite> marker = TakeMarker();
        if (!marker) continue;
        const PlayerScript* pawn = info ? info->ps.get() : nullptr;
        if (!pawn || (pawn->type == 0 && !pawn->bot)) {
            marker->alpha = 0;
            continue;
        }
        engine::Vec3 q = pawn->object()->position();
        engine::Vec2 d{q.x - p.x, q.z - p.z};
        bool fired = pawn->lastShotTime + kLoudSeconds > now;
        bool loud = fired && pawn->weaponGOScript && pawn->currentWeapon != -1 && !pawn->weaponGOScript->isSilencer;
        if (loud) {
            // A weapon index with no row in the table counts as silent, just like a melee weapon.
            const auto* table = Velk::IS ? &Velk::IS->weaponParams : nullptr;
            const WeaponParamsObj* row = table && engine::IsIndexOf(*table, pawn->currentWeapon)
                                             ? (*table)[static_cast<std::size_t>(pawn->currentWeapon)].get()
                                             : nullptr;
            loud = row && row->weaponGroup != WeaponGroup::Melee;
        }
        // In shooter mode -1 never equals the side 0 set above, so nobody is an ally there.
        int team = Velk::BCS->gameMode == GameMode::shooter ? -1 : pawn->team;
        bool ally = team == side;
        const std::vector<engine::Color>& colors = Velk::BCS->teamColor;
        if (!colors.empty()) {
            // Team 1 takes the second colour if there is one; other teams take the first.
            marker->color = colors[static_cast<std::size_t>(pawn->team == 1 && colors.size() > 1 ? 1 : 0)];
        }
        Place(*marker, d, p, yaw, kPlayerDot, point, arrow);
        // Judged by the true distance, not the one Place may have shortened. Hiding by alpha keeps
        // the marker in the pool.
        marker->alpha = DotVisible(!pawn->dead, ally, fired, loud, spectator, glm::length(d), detector) ? 1.f : 0.f;
    }
    if (Velk::BCS->gameType == GameType::mission) MarkMonsters(p, yaw);
    for (const Point2D& custom : customPoints) {
        engine::Ref<engine::Sprite> marker = TakeMarker();
        if (!marker) continue;
        marker->color = custom.color;
        const std::string& sprite = custom.spriteName.empty() ? point : custom.spriteName;
        // The same sprite serves near and far, so a custom point keeps its look at the edge
        // instead of becoming an arrow.
        Place(*marker, {custom.position.x - p.x, custom.position.z - p.z}, p, yaw, kCustomDot, sprite, sprite);
        marker->object()->SetName(sprite);
        marker->alpha = 1;
    }
    // Markers left over from a fuller pass: if the last one used five and this one three, the
    // fourth and fifth are hidden here.
    for (std::size_t i = static_cast<std::size_t>(_alloc); i < _points.size(); ++i) {
        if (!_points[i]) continue;
        _points[i]->alpha = 0;
        _points[i]->object()->SetName("cache");
    }
}

// A mission is won by finding its monsters: each living one is a dot, and one beyond the window's edge an arrow at
// the edge that points the way.
void MiniMap::MarkMonsters(engine::Vec3 self, float yaw) {
    for (const engine::Ref<engine::Object>& found : engine::FindTagged("Monster")) {
        engine::Ref<MonsterScript> monster = found->Get<MonsterScript>();
        if (!monster || monster->isDead()) continue;
        // Taken only for living monsters, so after a death the later ones move to other markers;
        // colour, sprite and alpha are therefore all set again.
        engine::Ref<engine::Sprite> marker = TakeMarker();
        if (!marker) continue;
        engine::Vec3 q = found->position();
        marker->color = monsterColor;
        Place(*marker, {q.x - self.x, q.z - self.z}, self, yaw, kPlayerDot, point, arrow);
        marker->alpha = 1;
    }
}

void MiniMap::DrawPoint(engine::Vec3, engine::Color) {
    throw std::logic_error("MiniMap::DrawPoint is not implemented");
}

void PointingArrow::Describe(engine::Type<PointingArrow>& type) {
    type.Field("distToHide", &PointingArrow::distToHide);
}

void PointingArrow::Update() {
    if (!Velk::BCS || !Velk::BCS->ps) return;
    engine::Ref<engine::MeshRenderer> renderer = object()->Get<engine::MeshRenderer>();
    if (!renderer) return;
    float distance = glm::length(Velk::BCS->ps->object()->position() - object()->position());
    // Only the renderer is switched, so this component stays active and can show the arrow again
    // once the player moves away. The distance includes height, unlike the map's.
    renderer->SetEnabled(distance > distToHide);
}

}  // namespace velk
