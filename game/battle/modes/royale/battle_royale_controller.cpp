/*
 * Runs a last-one-standing battle: everybody drops from the camera's height, loot is dealt over
 * tagged places, and a shrinking zone hurts the pawns outside it until at most one is alive. The
 * room's code drives the shuffle of the loot and the choice of zone centres, so clients work out
 * the same layout and a pickup needs to send no more than an index. BeginGame starts the zone,
 * then deals the loot, then makes the local pawn. After that InternalUpdate steps the zone each
 * frame and, about once a second, deals damage, heals and checks for the end. Bots share the
 * static loot nodes and the zone queries.
 */
#include "game/battle/modes/royale/battle_royale_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/templates.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/mode_config.h"
#include "game/battle/modes/mode_rules.h"
#include "game/battle/modes/room_code.h"
#include "game/battle/modes/royale/loot_pickup.h"
#include "game/battle/network_object.h"
#include "game/core/aux_func.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_panels.h"
#include "game/hud/hud_values.h"
#include "game/hud/mini_map.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr float kNodeReach = 32;          // m within which loot joins a node
constexpr float kLastAliveGrace = 30;     // s after the drop before the last one alive wins
constexpr float kMaxStepOfRadius = 0.1f;  // of the radius: how far the zone shifts in one stage
constexpr float kMinScale = 0.01f;
constexpr float kDropSpread = 0.8f;  // of half the map: where a bot may land
constexpr float kDropRay = 200;
constexpr float kDropFarClip = 4096;
constexpr float kLandingReach = 8;              // m from the ground below the drop point to walkable ground
constexpr float kLandingAside = 2;              // m that walkable ground may lie aside from the drop point
constexpr engine::LayerMask kDropMask = 273;    // Default, Water and Cubes
constexpr engine::LayerMask kGroundMask = 257;  // Default and Cubes: what a dropping bot lands on
constexpr int kDropDraws = 8;                   // drop points drawn for a bot
constexpr int kHealthKind = 10;
constexpr int kDropPhysics = 1;
constexpr const char* kLootTemplate = "battle/loot";
constexpr const char* kZoneSprite = "star_minimap";
const engine::Color kYellow{1, 0.92f, 0.016f, 1};
// Stands for "no limit" in several places: the radius before the first stage, a wait with no end
// set, and the distance to the nearest pawn when there is none.
constexpr float kFar = std::numeric_limits<float>::max();
constexpr float kLootReach = 2;  // m from a loot's place to the middle of a pawn that walks into its box

// Height is left out, so the zone works as an upright cylinder: a pawn still falling high above it
// counts as inside.
float Horizontal(engine::Vec3 a, engine::Vec3 b) {
    return glm::distance(engine::Vec2(a.x, a.z), engine::Vec2(b.x, b.z));
}

// Zone damage is applied where the pawn is run, for the own player or a bot hosted here. Without
// this test each client in the room would hurt the same pawn.
bool SimulatedHere(const PlayerScript& pawn) { return pawn.type == 0 || (pawn.bot && pawn.localBot); }

float MapSize(bool x) {
    if (!Velk::WHS) return 0;
    return static_cast<float>(x ? Velk::WHS->sizeX : Velk::WHS->sizeZ);
}

}  // namespace

void BattleRoyaleConfigObj::Resps::Describe(engine::Type<Resps>& type) {
    type.Field("item", &Resps::item).Field("weaponGroup", &Resps::weaponGroup).Field("chance", &Resps::chance);
}

void BattleRoyaleConfigObj::ZoneMovement::Describe(engine::Type<ZoneMovement>& type) {
    type.Field("waitTime", &ZoneMovement::waitTime)
        .Field("moveTime", &ZoneMovement::moveTime)
        .Field("sizeCoef", &ZoneMovement::sizeCoef);
}

void BattleRoyaleConfigObj::Describe(engine::Type<BattleRoyaleConfigObj>& type) {
    type.Base<GameTypeConfigObj>()
        .Field("zoneDamage", &BattleRoyaleConfigObj::zoneDamage)
        .Field("descentTime", &BattleRoyaleConfigObj::descentTime)
        .Field("zoneWarningTime", &BattleRoyaleConfigObj::zoneWarningTime)
        .Field("regenHp", &BattleRoyaleConfigObj::regenHp)
        .Field("regenfrequency", &BattleRoyaleConfigObj::regenfrequency)
        .Field("regenDelay", &BattleRoyaleConfigObj::regenDelay)
        .Field("resps", &BattleRoyaleConfigObj::resps)
        .Field("zoneMovement", &BattleRoyaleConfigObj::zoneMovement);
}

void BattleRoyaleHelper::Describe(engine::Type<BattleRoyaleHelper>& type) {
    type.Base<engine::Component>()
        .Field("zone", &BattleRoyaleHelper::zone)
        .Needed()
        .Field("zoneCenter", &BattleRoyaleHelper::zoneCenter)
        .Needed();
}

// Loot nodes.

std::vector<BattleroyaleController::LootNode> BattleroyaleController::LootNode::nodes;

// Loot joins the first node within reach, not the nearest, and the node keeps the position of its
// first loot. With loot at 0, 30 and 60 m on a line, the second joins the first, while the third
// is 60 m from that node's position and opens a new one.
void BattleroyaleController::LootNode::add(const engine::Ref<engine::Object>& loot) {
    engine::Vec3 at = loot->position();
    for (LootNode& node : nodes) {
        if (glm::distance(node.pos, at) < kNodeReach) {
            node.loots.push_back(loot);
            return;
        }
    }
    nodes.push_back(LootNode{at, {loot}, loot});
}

// The pointer leads into the static vector, so it holds until the next add or clear. Emptied nodes
// are passed over, which lets a caller that has used up one node ask again and get the next.
BattleroyaleController::LootNode* BattleroyaleController::LootNode::find(engine::Vec3 position) {
    LootNode* best = nullptr;
    float bestDistance = kFar;
    for (LootNode& node : nodes) {
        if (node.loots.empty()) continue;
        float d = glm::distance(node.pos, position);
        if (d < bestDistance) best = &node, bestDistance = d;
    }
    return best;
}

// The controller.

void BattleroyaleController::Describe(engine::Type<BattleroyaleController>& type) {
    type.Base<ShooterController>()
        .Remote("pickupLoot", &BattleroyaleController::pickupLoot)
        .Property("lootCount",
                  [](const BattleroyaleController& self) { return static_cast<int>(self._lootAll.size()); })
        .Property(
            "lootLeft",
            [](const BattleroyaleController& self) {
                // Taken loot is switched off but keeps its entry in the list, so what is left has
                // to be counted by activity and not by size.
                return static_cast<int>(std::count_if(self._lootAll.begin(), self._lootAll.end(),
                                                      [](const auto& loot) { return loot && loot->activeSelf(); }));
            })
        .Property("zoneRadius", [](const BattleroyaleController& self) { return self.zoneRadiusX; })
        .Property("zoneStage", [](const BattleroyaleController& self) { return self._stage; })
        .Property("zoneCentre", [](const BattleroyaleController& self) { return self._centerStep; })
        .Property("zoneStages",
                  [](const BattleroyaleController&) { return cfg ? static_cast<int>(cfg->zoneMovement.size()) : 0; })
        .Property("initialAliveCount", [](const BattleroyaleController& self) { return self.initialAliveCount; });
}

std::vector<BattleCall> BattleroyaleController::BattleCalls() const {
    return {{"pickupLoot", CallOwner::Mode, {CallArg::Int}, {}}};
}

void BattleroyaleController::InternalAwake() {
    // The base goes first, so the flags set below have the last word.
    ShooterController::InternalAwake();
    // The nodes are static and outlive a controller; any left from an earlier battle would still
    // refer to that battle's loot.
    LootNode::nodes.clear();
    keepDisconnected = true;
    botPolicy = BotPolicy::Server;
    canUseSpecItems = false;
    canRespawn = false;
    autoRespawn = false;
    canShowShop = false;
    cfg = modes::GameConfig<BattleRoyaleConfigObj>();
    _zoneDamage = cfg->zoneDamage;
}

void BattleroyaleController::BeginGame() {
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    if (UIHUD* shown = Hud()) {
        if (HUDDeadTab* dead = shown->deadTabScript()) {
            dead->HideSets();
            if (dead->brTab) dead->brTab->object()->SetActive(true);
        }
    }
    if (Room* room = OrdaneNetwork::room(); room && OrdaneNetwork::isMasterClient()) room->SetIsVisible(false);
    // A delegate is replaced just where one is already set, so a client whose battle has none does
    // not start making bots.
    if (battle->botBalanceDelegate) battle->botBalanceDelegate = [this] { SpawnBotsStep(); };

    // Must come before DoLoot, which is given the _codeRandom stored here. It also fixes the first
    // centre, to which the bots' drop points are later tested for a path.
    StartZone(modes::RoomCode());
    if (battle->battleCamera && Velk::WHS && Velk::WHS->battleCameraPos) {
        // The camera is brought over the map and turned straight down, but its height is kept:
        // DropAt takes that height for the drops.
        engine::Vec3 at = Velk::WHS->battleCameraPos->position();
        at.x = std::clamp(at.x, 0.f, MapSize(true));
        at.z = std::clamp(at.z, 0.f, MapSize(false));
        battle->battleCamera->SetPosition(at);
        battle->battleCamera->SetRotation(engine::Euler(90, 0, 0));
    }
    if (battle->battleCamera) SetupCamera(battle->battleCamera->Get<engine::Camera>());
    DoLoot(_codeRandom);
    ShowHudTimer(true);
    RealBeginGame();
}

void BattleroyaleController::RealBeginGame() {
    BattleControllerScript* battle = Velk::BCS.get();
    // An existing pawn ends the call, so a repeated start does not create a second one.
    if (!battle || battle->ps) return;
    if (UIHUD* shown = Hud()) shown->DrawAsSpectator(false, true);
    std::optional<RespawnPlace> at = respawnPlace();
    if (battle->battleCamera) battle->battleCamera->SetActive(false);
    RespawnPlace place = at.value_or(RespawnPlace{});
    battle->ps = battle->CreatePlayer(place.position, engine::Euler(0, place.yaw, 0));
    // Set once the pawn exists. InternalUpdate does nothing for the zone or the damage until the
    // process is game.
    battle->gameProcess = GameProcess::game;
}

RespawnPlace BattleroyaleController::DropAt(float x, float z) {
    float height = 0;
    if (Velk::BCS && Velk::BCS->battleCamera)
        height = Velk::BCS->battleCamera->position().y;
    else if (Velk::WHS && Velk::WHS->battleCameraPos)
        height = Velk::WHS->battleCameraPos->position().y;
    return RespawnPlace{{x, height, z}, engine::Rng().Range(0.f, 360.f)};
}

std::optional<RespawnPlace> BattleroyaleController::respawnPlace() {
    // A zero vector means that no place was chosen. Otherwise x and z are shares of the map
    // measured from its middle: 0.25 on a map 200 wide gives (0.25 + 0.5) * 200 = 150.
    RespawnPlace place = dropPos == engine::Vec3{0}
                             ? RandomDrop()
                             : DropAt((dropPos.x + 0.5f) * MapSize(true), (dropPos.z + 0.5f) * MapSize(false));
    // One choice is one drop: a later battle that comes without the lobby, a bot match, draws its own.
    dropPos = engine::Vec3{0};
    // Remembered so that bots made later can keep their distance from this drop.
    _drops.push_back(place.position);
    return place;
}

// A bot drops from the camera's height as the player does (its brain keeps still until it has landed). A drop point
// whose ground has no way over the mesh to the zone's first centre, a roof or a walled yard, is given up. Of the
// points drawn, the bot takes the one farthest from everybody already in the battle, so that the room lands spread
// over the map rather than in one valley, and the first fights wait until the loot near each has been taken.
std::optional<RespawnPlace> BattleroyaleController::respawnPlaceForTeamBot(int) {
    // Earlier drop points count as well as the places where living pawns are now. A pawn may thus
    // appear twice, which does no harm because the nearest distance is what counts.
    std::vector<engine::Vec3> taken = _drops;
    if (Velk::BCS) {
        for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
            if (row && row->ps && !row->ps->dead) taken.push_back(row->ps->object()->position());
        }
    }
    auto room = [&](engine::Vec3 at) {
        float nearest = kFar;
        for (const engine::Vec3& other : taken) nearest = std::min(nearest, Horizontal(at, other));
        return nearest;
    };
    const std::shared_ptr<engine::NavMesh>& mesh = engine::ActiveNavMesh();
    std::optional<engine::Vec3> centre;
    // _centerFinal is set by StartZone from this list, so with an empty list there is no centre to
    // test against. The path check is then left out and the points are judged by distance alone.
    if (mesh && _brh && !_brh->zoneCenter.empty()) centre = WalkableBelow(*mesh, _centerFinal);
    std::optional<RespawnPlace> best;
    // Below any real distance, so a point right on top of another pawn is still accepted when
    // nothing better is drawn.
    float bestRoom = -1;
    for (int draw = 0; draw < kDropDraws; ++draw) {
        RespawnPlace place = RandomDrop();
        if (centre) {
            // The walkable ground lies under the drop point, not beside it across a gap.
            std::optional<engine::Vec3> landing = WalkableBelow(*mesh, place.position);
            // The path must be complete: a partial one means that the landing is cut off from the
            // centre. The sideways limit is needed because WalkableBelow accepts ground up to 8 m
            // from the point hit, which could be the yard beside a roof.
            if (!landing || Horizontal(*landing, place.position) > kLandingAside ||
                mesh->FindPath(*landing, *centre).status != engine::NavPathStatus::Complete) {
                continue;
            }
        }
        float around = room(place.position);
        if (around > bestRoom) best = place, bestRoom = around;
    }
    // When all the drawn points were given up, the bot gets one more random drop without the path
    // check, so it still enters the battle.
    RespawnPlace place = best.value_or(RandomDrop());
    _drops.push_back(place.position);
    return place;
}

// Casts from the drop height through water to the ground, then looks for the mesh near the point
// hit. Empty means either no ground within the ray or no mesh close enough to it.
std::optional<engine::Vec3> BattleroyaleController::WalkableBelow(const engine::NavMesh& mesh, engine::Vec3 at) {
    engine::Ray down{{at.x, DropAt(at.x, at.z).position.y, at.z}, -engine::kUp};
    std::optional<engine::RaycastHit> ground = engine::Physics::Raycast(down, kDropRay, kGroundMask);
    if (!ground) return std::nullopt;
    std::optional<engine::NavHit> walkable = mesh.SamplePosition(ground->point, kLandingReach);
    if (!walkable) return std::nullopt;
    return walkable->position;
}

RespawnPlace BattleroyaleController::RandomDrop() {
    float sx = MapSize(true), sz = MapSize(false);
    auto& rng = engine::Rng();
    // The spread leaves a margin at the edges: on a map 100 wide x is 50 plus or minus 40, so
    // between 10 and 90.
    float x = sx / 2 + rng.Range(-1.f, 1.f) * kDropSpread * sx / 2;
    float z = sz / 2 + rng.Range(-1.f, 1.f) * kDropSpread * sz / 2;
    RespawnPlace place = DropAt(x, z);
    engine::Ray down{place.position, -engine::kUp};
    std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(down, kDropRay, kDropMask);
    // The mask includes water, so the ray stops at its surface and the layer tells a lake from
    // land. The second point is drawn nearer the middle, between 25 and 75 on a map 100 wide, and
    // is taken without another test.
    if (hit && hit->collider && hit->collider->object()->layer() == GameLayer::Water) {
        place = DropAt(sx / 2 * (1 + rng.Range(-0.5f, 0.5f)), sz / 2 * (1 + rng.Range(-0.5f, 0.5f)));
    }
    return place;
}

void BattleroyaleController::PlayerSpawned(PlayerScript& pawn) {
    ShooterController::PlayerSpawned(pawn);
    SetupCamera(pawn.cameraComp);
    pawn.setPhy(kDropPhysics);
}

void BattleroyaleController::SetupCamera(const engine::Ref<engine::Camera>& camera) {
    // The drop starts high over the map: all of it stays in view on the way down.
    if (camera) camera->farClip = kDropFarClip;
}

std::vector<FastInventar> BattleroyaleController::MakeInventory(std::vector<FastInventar> fi) {
    // The melee weapon of the loadout (slot 2) and slot 6 stay; the rest is found on the map.
    fi = ShooterController::MakeInventory(std::move(fi));
    // Grown before the slots are written by index, since the loadout may be shorter; a longer one
    // keeps its length.
    fi.resize(std::max<std::size_t>(fi.size(), PlayerScript::kQuickSlots), FastInventar::NONE);
    // The two kinds of empty slot are not equal. NONE is what a bot's target search compares slot
    // 0 with to find itself unarmed, whereas None with -1 does not match it.
    fi[0] = fi[1] = FastInventar::NONE;
    for (int slot : {3, 4, 5, 7}) fi[static_cast<std::size_t>(slot)] = FastInventar(InventarType::None, -1);
    return fi;
}

// The answers are the four slots that MakeInventory empties for items. Three items have a slot of
// their own; all others share slot 3.
int BattleroyaleController::FindSlotForItem(const PlayerScript&, FastInventar item) const {
    switch (item.num) {
        case 12: return 5;
        case 13: return 4;
        case 62: return 7;
        default: return 3;
    }
}

int BattleroyaleController::MaxUseCnt(int itemNum) const {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->itemDesc, itemNum) || !Velk::IS->itemDesc[itemNum]) return 0;
    // The cap is the second entry of the list; a list with fewer than two gives 0.
    const std::vector<int>& caps = Velk::IS->itemDesc[itemNum]->maxUseCnt;
    return caps.size() > 1 ? caps[1] : 0;
}

// Loot.

int BattleroyaleController::PeekWeapon(const std::vector<std::shared_ptr<WeaponParamsObj>>& rows, int current,
                                       WeaponGroup group) {
    int count = static_cast<int>(rows.size());
    auto fits = [&](int i) {
        return rows[static_cast<std::size_t>(i)] && rows[static_cast<std::size_t>(i)]->weaponGroup == group;
    };
    // The search goes round the table from the row after the last pick, so that weapons of a group
    // take turns. With fitting rows 2 and 5, a last pick of 2 gives 5, and 5 wraps round to 2. The
    // second pass covers the whole table, so a group's single weapon is found again; -1 means that
    // none fits.
    int start = current + 1 < count && current + 1 >= 0 ? current + 1 : 0;
    for (int i = start; i < count; ++i)
        if (fits(i)) return i;
    for (int i = 0; i < count; ++i)
        if (fits(i)) return i;
    return -1;
}

void BattleroyaleController::DoLoot(std::uint32_t code) {
    for (const engine::Ref<engine::Object>& loot : _lootAll)
        if (loot) engine::Destroy(loot);
    _lootAll.clear();
    LootNode::nodes.clear();
    std::vector<engine::Ref<engine::Object>> places = engine::FindTagged("Loot");
    // Rows and weapons are copies: dealing uses up the chances and the shuffle reorders the
    // weapons, while the config must stay whole for the next deal and other code finds weapons in
    // the original table by id.
    std::vector<BattleRoyaleConfigObj::Resps> rows = cfg ? cfg->resps : std::vector<BattleRoyaleConfigObj::Resps>{};
    std::vector<std::shared_ptr<WeaponParamsObj>> weapons;
    if (Velk::IS) weapons = Velk::IS->weaponParams;
    // Both lists are shuffled with the room's code and not the local generator. Clients that start
    // from lists in the same order then give each index the same place and content, which
    // pickupLoot depends on.
    RandomExtensions::ShuffleCode(std::span<std::shared_ptr<WeaponParamsObj>>(weapons), code);
    RandomExtensions::ShuffleCode(std::span<engine::Ref<engine::Object>>(places), code);
    // Turns a share of the places into a number of them. A chance of 0.25 over 10 places is 2.5;
    // one is taken off for each loot while the rest is above 0, so 2.5, 1.5 and 0.5 yield three.
    for (auto& row : rows) row.chance *= static_cast<float>(places.size());
    engine::Ref<engine::Object> original = engine::LoadTemplate(kLootTemplate);
    int last = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Rows are used up in their order in the config; the scatter over the map comes from the
        // shuffled places. Once no row has anything left, the remaining places get no loot.
        auto row = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.chance > 0; });
        if (row == rows.end()) break;
        row->chance -= 1;
        engine::Ref<engine::Object> loot =
            original ? engine::Instantiate(original, places[i]->position(), places[i]->rotation())
                     : engine::Object::Create("");
        loot->SetName("loot" + std::to_string(i));
        engine::Ref<FastWorldPickup> pickup = loot->Get<FastWorldPickup>();
        if (!pickup) pickup = loot->Add<FastWorldPickup>();
        if (!row->item) {
            int e = PeekWeapon(weapons, last, row->weaponGroup);
            // A table without a weapon of the group leaves the place empty; the loot keeps its index all the same.
            if (e >= 0) {
                // The id is passed on, not e, because the shuffle has parted a weapon's position
                // in this copy from its id.
                pickup->Drop(static_cast<int>(i), weapons[static_cast<std::size_t>(e)]->id);
                last = e;
            } else {
                pickup->index = static_cast<int>(i);
                loot->SetActive(false);
            }
        } else {
            pickup->Drop(static_cast<int>(i), *row->item);
        }
        // An empty place stays out of the nodes, where bots would look for it, but still enters
        // _lootAll so that list position and loot index agree.
        if (loot->activeSelf()) LootNode::add(loot);
        _lootAll.push_back(loot);
    }
}

// The taker's client hides the loot at once and tells the room: only a client that runs a pawn standing at that loot,
// as this client sees it (his own player, or a bot that he hosts), may hide it here.
void BattleroyaleController::pickupLoot(int index, const KelvorMessageInfo& info) {
    // The index arrives with a call, so both its range and the object behind it are checked before
    // use.
    if (!engine::IsIndexOf(_lootAll, index) || !_lootAll[static_cast<std::size_t>(index)]) return;
    engine::Ref<engine::Object> loot = _lootAll[static_cast<std::size_t>(index)];
    if (info.sender && !TakerStandsAt(info.sender, loot->position())) {
        return engine::LogPeerWarning(info.sender->ID(),
                                      "Ignored the pickup of loot {} by actor {}, who has no pawn at it", index,
                                      info.sender->ID());
    }
    // Hidden and not destroyed: the list keeps its indices, and a repeated call for the same loot
    // changes nothing.
    loot->SetActive(false);
}

bool BattleroyaleController::TakerStandsAt(const std::shared_ptr<KelvorPlayer>& sender, engine::Vec3 loot) {
    if (!Velk::BCS) return false;
    for (const std::shared_ptr<PlayerInfo>& row : Velk::BCS->playersInfo) {
        PlayerScript* pawn = row ? row->ps.get() : nullptr;
        if (!pawn) continue;
        // Both tests must hold for the same pawn. The reach is widened by the stream lag because
        // the pawn seen here may trail its position on the sender's client.
        if (pawn->SeenDistance(loot) <= kLootReach + PlayerScript::kStreamLagReach &&
            NetworkObject::SpeaksFor(sender, pawn->onlineId))
            return true;
    }
    return false;
}

// Walks the node, drops loot that is gone or taken, and stops at each remaining one with even
// odds; if no draw succeeds, the last one seen is returned. Three pieces thus come up with odds of
// 1/2, 1/4 and 1/4, which keeps bots from all running to the same one. A node with nothing left
// ends up empty and yields null, after which LootNode::find skips it.
engine::Ref<engine::Object> BattleroyaleController::FindLoot(engine::Vec3 position) {
    LootNode* node = LootNode::find(position);
    if (!node) return {};
    engine::Ref<engine::Object> candidate;
    for (auto it = node->loots.begin(); it != node->loots.end();) {
        if (!*it || !(*it)->activeSelf()) {
            it = node->loots.erase(it);
            continue;
        }
        candidate = *it;
        if (engine::Rng().Range(0.f, 1.f) < 0.5f) return candidate;
        ++it;
    }
    return candidate;
}

// Measures from _centerStep, which during a stage is already the point where the zone will stop,
// but with the radius of this moment.
bool BattleroyaleController::IsSafe(engine::Vec3 position) const {
    return Horizontal(_centerStep, position) <= zoneRadiusX;
}

// The result can be the zone object itself instead of loot, or null without a helper. Loot is
// picked near the centre but not tested against the radius, so a caller has to check both.
engine::Ref<engine::Object> BattleroyaleController::NearestSafe() {
    if (engine::Ref<engine::Object> loot = FindLoot(_centerStep)) return loot;
    return _brh ? _brh->zone : engine::Ref<engine::Object>{};
}

// The zone.

void BattleroyaleController::StartZone(std::uint32_t code) {
    _brh = engine::FindFirst<BattleRoyaleHelper>(engine::Search::All);
    // Until the first stage begins the radius has no limit: every position is safe and no pawn
    // takes zone damage.
    zoneRadiusX = kFar;
    _codeRandom = code;
    _stage = 0;
    _moving = false;
    _waitTime = kFar;
    _zoneDamage = cfg ? cfg->zoneDamage : 1;
    if (_brh && _brh->zone) {
        engine::Object& zone = *_brh->zone;
        zone.SetActive(false);
        // Missing centres go first, so that the remainder below picks a valid one: code 7 with
        // three centres gives index 1.
        std::erase_if(_brh->zoneCenter, [](const auto& centre) { return !centre; });
        if (!_brh->zoneCenter.empty()) {
            engine::Vec3 centre = _brh->zoneCenter[_codeRandom % _brh->zoneCenter.size()]->position();
            _centerStep = _centerFinal = {centre.x, zone.position().y, centre.z};
            zone.SetPosition(_centerStep);
        }
    }
    // Without stages the wait stays endless, so the HUD shows no countdown.
    if (cfg && !cfg->zoneMovement.empty() && Velk::BCS)
        _waitTime = Velk::BCS->gameTime() + cfg->zoneMovement[0].waitTime;
}

// The width of the visible shape is preferred, so the rule matches what players see; half the
// scale serves when there is no mesh or its bounds are empty.
float BattleroyaleController::ZoneRadiusNow() const {
    if (!_brh || !_brh->zone) return kFar;
    if (engine::Ref<engine::MeshRenderer> shape =
            _brh->zone->GetInChildren<engine::MeshRenderer>(engine::Search::All)) {
        engine::Bounds bounds = shape->worldBounds();
        if (!bounds.empty()) return bounds.size().x / 2;
    }
    return std::abs(_brh->zone->localScale().x) / 2;
}

void BattleroyaleController::ZoneStep() {
    BattleControllerScript* battle = Velk::BCS.get();
    // After the last stage this returns at once, and the zone keeps its final size and place.
    if (!battle || !cfg || !_brh || !_brh->zone || _stage >= static_cast<int>(cfg->zoneMovement.size())) return;
    const BattleRoyaleConfigObj::ZoneMovement& row = cfg->zoneMovement[static_cast<std::size_t>(_stage)];
    engine::Object& zone = *_brh->zone;
    float now = battle->gameTime();
    if (!_moving) {
        if (now < _waitTime) return;
        // No wait is pending while the zone moves, which also hides the countdown in UpdateHUD;
        // the end of the stage sets the next one.
        _waitTime = kFar;
        _moveEnd = now + row.moveTime;
        zone.SetActive(true);
        // A stage with no move time would otherwise divide by zero in the two speeds below.
        float moveTime = std::max(row.moveTime, 1e-3f);
        // Scale lost per second: from 100 to a sizeCoef of 40 in 30 s is 2.
        _sizeSpeed = (zone.localScale().x - row.sizeCoef) / moveTime;
        // Derived from the code and the stage, so clients choose alike: code 7 in stage 2 gives
        // 16, which with three centres is index 1. Stage 0 gives index 0 whatever the code.
        std::uint32_t at = static_cast<std::uint32_t>((_codeRandom + 1u) * static_cast<std::uint32_t>(_stage));
        engine::Vec3 next =
            _brh->zoneCenter.empty() ? zone.position() : _brh->zoneCenter[at % _brh->zoneCenter.size()]->position();
        zoneRadiusX = ZoneRadiusNow();
        engine::Vec3 move = next - zone.position();
        move.y = 0;
        // Keeps the direction but caps the distance: with a radius of 200 the zone shifts by at
        // most 20 m, so a far centre is approached over several stages.
        float limit = kMaxStepOfRadius * zoneRadiusX;
        if (glm::length(move) > limit) move = engine::Normalized(move) * limit;
        _dirSpeed = move / moveTime;
        // The end point is fixed at the start of the stage, so bots and the minimap can aim for it
        // while the zone is still on its way.
        _centerStep = {zone.position().x + move.x, _centerFinal.y, zone.position().z + move.z};
        _moving = true;
        return;
    }
    if (now < _moveEnd) {
        float dt = engine::Time::delta();
        _centerStep.y = zone.position().y;
        engine::Vec3 scale = zone.localScale();
        auto shrink = [&](float s) {
            s -= _sizeSpeed * dt;
            // A tiny remainder becomes 0, which also stops the scale from turning negative.
            return s < kMinScale ? 0.f : s;
        };
        zone.SetLocalScale({shrink(scale.x), scale.y, shrink(scale.z)});
        zone.SetPosition(zone.position() + _dirSpeed * dt);
        zoneRadiusX = ZoneRadiusNow();
        return;
    }
    // The stage ends where it was meant to, whatever the frames left over.
    zone.SetLocalScale({row.sizeCoef, zone.localScale().y, row.sizeCoef});
    zone.SetPosition({_centerStep.x, zone.position().y, _centerStep.z});
    zoneRadiusX = ZoneRadiusNow();
    _moving = false;
    ++_stage;
    // Each finished stage adds one point per tick: a start of 3 becomes 5 after two stages.
    ++_zoneDamage;
    if (_stage < static_cast<int>(cfg->zoneMovement.size()))
        _waitTime = now + cfg->zoneMovement[static_cast<std::size_t>(_stage)].waitTime;
}

void BattleroyaleController::InternalUpdate() {
    ShooterController::InternalUpdate();
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle || battle->gameProcess != GameProcess::game || battle->isReconnecting()) return;
    ZoneStep();
    if (engine::Time::now() < _nextDamage) return;
    // Counted from now and not from the last due time, so a long frame is followed by one tick,
    // not by several to catch up.
    _nextDamage = engine::Time::now() + 1;
    DamageTick();
}

// Expects a battle to exist; InternalUpdate has checked that before the call.
void BattleroyaleController::DamageTick() {
    BattleControllerScript& battle = *Velk::BCS.get();
    auto record = std::make_shared<DamageMessage>();
    record->weaponType = -1;
    record->damage = static_cast<std::int16_t>(_zoneDamage);
    // Health per tick, rounded down: 10 over a frequency of 4 gives 2. A frequency of 0 turns
    // healing off.
    int regen = cfg && cfg->regenfrequency > 0 ? static_cast<int>(std::floor(cfg->regenHp / cfg->regenfrequency)) : 0;
    double now = OrdaneNetwork::time();
    int alive = 0;
    // Damage goes by where the zone stands at this moment, unlike IsSafe, which looks to the end
    // of the stage.
    engine::Vec3 zoneAt = _brh && _brh->zone ? _brh->zone->position() : _centerStep;
    // Loops over a copy, because damage can kill a pawn and PlayerBecomeDead then refreshes the
    // table while the loop is still running.
    for (const std::shared_ptr<PlayerInfo>& row : std::vector<std::shared_ptr<PlayerInfo>>(battle.playersInfo)) {
        engine::Ref<PlayerScript> pawn = row ? row->ps : nullptr;
        if (!pawn) continue;
        if (SimulatedHere(*pawn) && !pawn->dead) {
            bool outside = Horizontal(pawn->object()->position(), zoneAt) > zoneRadiusX;
            pawn->isDamageZone = outside;
            if (outside) {
                // Each victim gets a message of its own, since position and killer differ. The
                // pawn is entered as its own attacker, as no other player dealt the damage.
                auto hit = std::make_shared<DamageMessage>(*record);
                hit->damagePos = pawn->object()->position();
                hit->attacker = pawn->object();
                hit->id_killer = pawn->onlineId;
                pawn->ApplyDamage(hit);
            }
        }
        // Counted after the damage, so a pawn that dies in this tick is no longer among the
        // living.
        if (!pawn->dead) ++alive;
        bool rested =
            cfg && BattleControllerScript::SafeServerTimeDiff(now, pawn->lastDamageTime + cfg->regenDelay) > 0;
        if (!pawn->dead && rested && regen > 0) pawn->GiveHealth(kHealthKind, regen);
    }
    // With a descentTime of 20 s the battle cannot end this way before 50 s, which leaves time for
    // pawns to appear. If the last ones die together, nobody is alive and each of them has lost.
    if (alive <= 1 && cfg && battle.gameTime() > cfg->descentTime + kLastAliveGrace) {
        bool lost = !battle.ps || battle.ps->dead;
        EndGame(true, lost ? EndGameType::lose : EndGameType::win);
    }
}

void BattleroyaleController::SpawnBotsStep() {
    BattleControllerScript* battle = Velk::BCS.get();
    Room* room = OrdaneNetwork::room();
    if (!battle) return;
    // A negative number means not worked out yet. It is set once, so later joins or leaves do not
    // change it. The free places are divided by the players present, up to 4: 20 places with 8
    // players give 12 / 8 = 1.
    if (_botsWanted < 0) {
        int count = room ? room->PlayerCount() : 1;
        int most = room ? room->MaxPlayers() : 0;
        if (most <= 0 && Velk::GPS) most = Velk::GPS->getGameTypeConfig(battle->gameType).playersMax;
        _botsWanted = count > 0 ? std::clamp((most - count) / count, 0, 4) : 0;
    }
    if (_botsMade >= _botsWanted) {
        battle->botBalanceDelegate = nullptr;
        return;
    }
    ++_botsMade;
    // One bot per call spreads the cost of making them; once the number is reached, the delegate
    // is cleared and the calls end.
    battle->SpawnBot(-1, std::nullopt);
}

// Deaths and places.

void BattleroyaleController::PlayerBecomeDead(PlayerScript& pawn) {
    ShooterController::PlayerBecomeDead(pawn);
    // The score is the place reached: with 10 at the start, the first to die gets 10 and the next
    // 9. The dead count must therefore rise after this line, and the table be refreshed after
    // both.
    pawn.score = initialAliveCount - _brDeadCount;
    ++_brDeadCount;
    BattleControllerScript* battle = Velk::BCS.get();
    if (!battle) return;
    battle->RefreshPlayersTable();
    // The card belongs to the local player; bots hosted here and other players' pawns stop here.
    if (pawn.type != 0 || pawn.bot) return;
    UIHUD* shown = Hud();
    HUDDeadTab* dead = shown ? shown->deadTabScript() : nullptr;
    if (!dead || !dead->brTab) return;
    if (dead->brTab->killsLabel) dead->brTab->killsLabel->SetText(std::to_string(pawn.frags));
    if (dead->brTab->scoreLabel)
        dead->brTab->scoreLabel->SetText(std::to_string(pawn.score) + "/" + std::to_string(initialAliveCount));
}

int BattleroyaleController::PiSort(const PlayerInfo& a, const PlayerInfo& b) {
    // A low score is a good place, so it counts against the key, and one place weighs as much as
    // two frags. Place 1 with 3 frags gives 1, place 4 with 5 frags gives -3. SortPlayers reverses
    // the ascending order, which puts the highest key on top.
    int ka = a.Frags - 2 * a.Score, kb = b.Frags - 2 * b.Score;
    return (ka > kb) - (ka < kb);
}

void BattleroyaleController::SortPlayers(std::vector<std::shared_ptr<PlayerInfo>>& players) {
    modes::StableSort(players, [](const auto& a, const auto& b) { return PiSort(*a, *b) < 0; });
    std::reverse(players.begin(), players.end());
    // Holds the largest table seen so far. It does not drop when players leave, so places already
    // given out stay consistent with the total shown.
    initialAliveCount = std::max(static_cast<int>(players.size()), initialAliveCount);
}

// The HUD.

void BattleroyaleController::LegacyUpdate() {
    UpdateHUD();
    ShooterController::LegacyUpdate();
}

void BattleroyaleController::UpdateHUD() {
    BattleControllerScript* battle = Velk::BCS.get();
    UIHUD* shown = Hud();
    if (!battle || !shown) return;
    // Another panel may be showing; its labels are then left alone, but the minimap below is still
    // updated.
    if (auto* panel = dynamic_cast<HUDBattleRoyale*>(shown->curstat())) {
        panel->SetPlayersLabelValue(battle->currentNumPlayers - battle->currentNumDeadPlayers);
        panel->SetKillsLabelValue(battle->ps ? battle->ps->frags : 0);
        if (panel->zoneInfo) {
            float left = _waitTime - battle->gameTime();
            // Only for a player still in the battle: the death card lies where the countdown would be.
            bool alive = battle->ps && !battle->ps->dead;
            bool show = alive && cfg && _waitTime < kFar && left < static_cast<float>(cfg->zoneWarningTime);
            if (panel->zoneInfo->object()->activeSelf() != show) panel->zoneInfo->object()->SetActive(show);
            // Rounded up, so 0.3 s left still shows 1, and held at 0 when the wait has just run
            // out.
            if (show) panel->zoneInfo->SetTimer(std::max(0, static_cast<int>(std::ceil(left))));
        }
    }
    if (MiniMap* map = shown->miniMapScript()) {
        // The list is rebuilt on each update; without the clear, old zone marks would pile up as
        // the centre moves.
        map->customPoints.clear();
        map->customPoints.emplace_back(kZoneSprite, _centerStep, kYellow);
    }
}

}  // namespace velk
