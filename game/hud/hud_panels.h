#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/camera.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"
#include "game/hud/hud_values.h"

/// The per-mode panels of the battle HUD: the statistics panel of each game type with the values that the mode rules
/// write by index, the team score with its rows of player avatars, the task panel and the screen markers of world
/// points.
namespace velk {

class PlayerScript;
class HUDTimer;

/// The base of every statistics panel: its value labels, which the mode rules address by index.
class HUDStatus : public engine::Component {
public:
    static void Describe(engine::Type<HUDStatus>& type);

    /// Entry `index`, or none.
    HUDValue* Value(int index) const;

    std::vector<engine::Ref<HUDValue>> values;
};

/// A player's cell in a row of avatars: the avatar, the mark of the own player and of a dead one.
class HudAvatarItem : public engine::Component {
public:
    static void Describe(engine::Type<HudAvatarItem>& type);

    void Bind(int avatarId);

    engine::Ref<engine::Sprite> avatarSprite;
    engine::Ref<engine::Object> currentSprite, deadSprite;
};

/// The gun game's cell also shows the player's frags.
class HudGGAvatarItem : public HudAvatarItem {
public:
    static void Describe(engine::Type<HudGGAvatarItem>& type);

    engine::Ref<engine::Label> scoreLabel;
};

/// Keeps one avatar cell per pawn and lays a row out in the players table's order, taking over the cells of players
/// who joined its team. Cells of players who left are hidden, not destroyed.
struct AvatarRow {
    /// Team -1 takes every player. `step` is the x direction in which the row grows.
    void Update(engine::Object& row, const engine::Ref<engine::Object>& avatarItem, int team, float step,
                bool withScore);

    std::map<engine::Ref<PlayerScript>, engine::Ref<HudAvatarItem>> cells;
};

/// The gun game: the weapon in hand and the next one, the level, and the players' rows with their frags.
class HUDGunGame : public HUDStatus {
public:
    static void Describe(engine::Type<HUDGunGame>& type);

    void Start() override;
    void Refresh();
    void UpdateHalfSec();

    engine::Ref<engine::Object> weaponsHud;
    engine::Ref<engine::Label> nowWeapon, nextWeapon;          // the weapons' names
    engine::Ref<engine::UiTexture> nowWeaponTx, nextWeaponTx;  // and their pictures
    engine::Ref<engine::Label> levelLabel;
    engine::Ref<engine::Object> killsprite;
    engine::Ref<engine::Object> avatarItem;
    engine::Ref<engine::Object> grid;
    int killcnt = 0, level = 0;
    std::vector<FastInventar> _wlist;

private:
    AvatarRow _dict;
};

/// Battle royale: the zone's timer, the players alive and the own kills.
class HUDBattleRoyale : public HUDStatus {
public:
    static void Describe(engine::Type<HUDBattleRoyale>& type);

    void SetPlayersLabelValue(int value);
    void SetKillsLabelValue(int value);

    engine::Ref<HUDTimer> zoneInfo;
    engine::Ref<engine::Label> playersLabel, killsLabel;

    int players = -999, kills = -999;  // the values shown
};

/// Survival's screens, driven by its rules alone.
class HUDSurvival : public HUDStatus {
public:
    static void Describe(engine::Type<HUDSurvival>& type);

    engine::Ref<engine::Object> deadTabSurvival, endWaveScreen, newWaveScreen;
    engine::Ref<engine::Label> waveLabel;
};

class HUDMission : public HUDStatus {
public:
    static void Describe(engine::Type<HUDMission>& type);
};

/// Domination's row of stars, one per point, coloured by the team that holds it.
class HudStars : public HUDStatus {
public:
    static void Describe(engine::Type<HudStars>& type);

    void ShowStars(int nn);
    void ToggleStar(int index, int team);
    const std::vector<engine::Ref<engine::Sprite>>& starSprites() const { return stars; }

    engine::Ref<engine::Object> prefab;
    engine::Ref<engine::Sprite> bg;
    engine::Ref<engine::Object> grid;

private:
    std::vector<engine::Ref<engine::Sprite>> stars;
};

/// A team's score with the fill of what it still lacks to the limit.
class HUDTeamScore : public HUDValue {
public:
    static void Describe(engine::Type<HUDTeamScore>& type);

    engine::Ref<engine::Sprite> fillSprite;
};

/// The two teams' scores and their rows of avatars, which mirror each other about the centre.
class HUDTeams : public engine::Component {
public:
    static void Describe(engine::Type<HUDTeams>& type);

    void Update() override;
    void BeginGame();
    void UpdateTeam(int team) { static_cast<void>(team); }
    void UpdateGrid(int team);

    std::vector<engine::Ref<HUDTeamScore>> teams;
    std::vector<engine::Ref<engine::Object>> grids;
    engine::Ref<engine::Object> avatarItem;

private:
    AvatarRow _dict;  // one cell per pawn, under the row of its team
};

/// The task or mission panel.
class HUDTasks : public engine::Component {
public:
    static void Describe(engine::Type<HUDTasks>& type);

    engine::Ref<engine::Object> grid;
    engine::Ref<HUDTimer> timer;
    engine::Ref<HUDValue> counter;
};

/// A world point that the mode rules mark on the screen.
struct PrefabPoint {
    PrefabPoint(engine::Vec3 screen, int index) : inCamPos(screen), index(index) {}
    PrefabPoint(engine::Vec3 world, engine::Vec3 screen, int index) : pos(world), inCamPos(screen), index(index) {}

    engine::Vec3 pos{0};       // zero: not scaled by distance
    engine::Vec3 inCamPos{0};  // window pixels from the top left, and the depth
    int index = 0;             // which marker template
};

/// Places a marker over each point; a far point's marker shrinks down to `minScale`.
class HUDPoints : public engine::Component {
public:
    static void Describe(engine::Type<HUDPoints>& type);

    void Update() override;
    void ClearPoints();
    /// The scale of a marker at `distance` units.
    static float ScaleAt(float distance, float maxScaleDist, float minScale);

    std::optional<std::vector<PrefabPoint>> list;
    std::vector<engine::Ref<engine::Object>> prefab;
    float minScale = 0.4f;
    float maxScaleDist = 20;

private:
    std::optional<std::vector<engine::Ref<engine::Object>>> uipoints;
};

class HUDPointers : public engine::Component {
public:
    static void Describe(engine::Type<HUDPointers>& type) { static_cast<void>(type); }
};

/// Shows an object and its widget when it is not already so.
void ShowObject(const engine::Ref<engine::Object>& object, bool shown);
template <class T>
void ShowWidget(const engine::Ref<T>& widget, bool shown) {
    if (widget) ShowObject(widget->object(), shown);
}
/// The current viewer's camera, else the battle camera.
engine::Ref<engine::Camera> BattleCamera();
/// The battle's score limit; 0 for none.
int GameMaxScore();
/// Sets a sprite's picture when its atlas has one of that name; false, and nothing changed, otherwise.
bool SetSpriteIfFound(engine::Sprite& sprite, const std::string& name);

}  // namespace velk
