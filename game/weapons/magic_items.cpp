/*
 * Carries out what a used item does: it places an object in the world, refills ammunition, health
 * or armour, or throws a grenade. Placeable items pick a spot from the player's position or camera
 * ray and share `Place`, which creates the networked copy and hands it its owner. Refills act on
 * the player directly and return null. The remaining components act on their own first frame: they
 * take their parameters by message beforehand, then create an object, restore bullets or freeze
 * what is near.
 */
#include "game/weapons/magic_items.h"

#include <cmath>

#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/bullets/special_bullets.h"
#include "game/weapons/projectiles/net_grenade.h"

namespace velk {
namespace {

// 257 is 1 + 256, so bits 0 and 8.
constexpr engine::LayerMask kWallMask = 257;  // Default and Cubes
constexpr int kHealth = 10;
constexpr int kArmor = 11;
constexpr float kCrateRadius = 0.4f;
constexpr float kThrowMass = 26;  // the throw's force per unit of the grenade's mass

}  // namespace

void MagicItem::Describe(engine::Type<MagicItem>& type) {
    type.Base<engine::Component>()
        .Field("resourceName", &MagicItem::resourceName)
        .Field("placeType", &MagicItem::placeType)
        .Field("sound", &MagicItem::sound);
}

bool MagicItem::canUse(engine::Ref<PlayerScript>) { return true; }

// The clip plays on an object of its own at the item's position, so it does not depend on how long
// the item lives.
void MagicItem::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip) return;
    engine::Ref<engine::Object> holder = engine::Object::Create("item sound");
    holder->SetPosition(object()->position());
    auto source = holder->Add<engine::AudioSource>();
    source->clip = clip;
    source->spatialBlend = 1;
    source->Play();
    engine::Destroy(holder, clip->length());
}

// Without a player config the reach is 1 unit.
std::optional<engine::RaycastHit> MagicItem::WallInReach(PlayerScript& player) const {
    float reach = player.playerConfig ? player.playerConfig->maxWallPlaceDist : 1;
    return engine::Physics::Raycast(player.getCamRay(false), reach, kWallMask);
}

// The sound plays before the copy is made, so it is heard even when the creation fails. The
// player's online id travels with the networked creation itself; the tag and the owner are set
// afterwards on the copy returned here.
engine::Ref<engine::Object> MagicItem::Place(PlayerScript& player, const std::string& name, engine::Vec3 at,
                                             engine::Quat rotation) {
    PlaySound(sound);
    engine::Ref<engine::Object> placed =
        OrdaneNetwork::Instantiate(name, at, rotation, 0, {engine::Value(player.onlineId)});
    if (!placed) return nullptr;
    placed->SetTag("ThisPlayerItem");
    placed->Send("SetOwner", engine::Ref<engine::Object>(player.object()));
    return placed;
}

engine::Ref<engine::Object> MagicItem::Use(engine::Ref<PlayerScript> player) {
    if (!player) return nullptr;
    engine::Object& body = *player->object();
    // This spot, half a unit ahead and facing up, also serves an `onAnyCube` item when no wall is
    // in reach.
    engine::Vec3 place = body.position() + body.forward() * 0.5f;
    engine::Vec3 facing = engine::kUp;
    if (placeType == ItemPlaceType::onAnyCube) {
        if (auto wall = WallInReach(*player)) {
            place = wall->point;
            facing = wall->normal;
        }
    }
    engine::Ref<engine::Object> placed = Place(*player, resourceName, place, {});
    // The target lies one normal away from the spot, so the copy looks straight out of the wall.
    // `Place` got no rotation, which is why the turn follows the creation.
    if (placed && placeType == ItemPlaceType::onAnyCube) placed->LookAt(place + facing);
    return placed;
}

void MagicThis::Describe(engine::Type<MagicThis>& type) { type.Base<MagicItem>(); }

bool MagicThis::canUse(engine::Ref<PlayerScript> player) {
    if (!player) return false;
    // Each `IMagicThis` component on the item has a veto, and a single refusal ends the check.
    for (engine::Component* component : object()->componentList()) {
        if (auto* inner = dynamic_cast<IMagicThis*>(component); inner && !inner->canUse(*player)) return false;
    }
    if (placeType != ItemPlaceType::onFloor) return true;
    engine::Object& body = *player->object();
    // The capsule stands one unit ahead, with its axis from 0.5 to 1.5 above the body's position.
    // With a radius of 0.4 its lower end stays 0.1 above that position, so level ground there does
    // not count as an obstacle.
    engine::Vec3 p = body.position() + body.forward() + engine::kUp * 0.5f;
    return engine::Physics::OverlapCapsule(p, p + body.up(), kCrateRadius, kWallMask).empty();
}

engine::Ref<engine::Object> MagicThis::Use(engine::Ref<PlayerScript> player) {
    if (!player) return nullptr;
    engine::Object& body = *player->object();
    // The same spot, one unit ahead, around which `canUse` looked for free space. Keep the two in
    // step.
    engine::Vec3 place = body.position() + body.forward();
    engine::Vec3 facing = engine::kUp;
    if (placeType == ItemPlaceType::onAnyCube) {
        if (auto wall = WallInReach(*player)) {
            place = wall->point;
            facing = wall->normal;
        }
    }
    engine::Quat rotation{};
    if (placeType == ItemPlaceType::onFloor) rotation = engine::LookRotation(body.forward(), engine::kUp);
    if (placeType == ItemPlaceType::onAnyCube) rotation = engine::LookRotation(facing, engine::kUp);
    // The item is its own template, so the copy is made by the name that template was loaded under.
    std::string_view loadedAs = engine::TemplateName(*object());
    // An item with no recorded template name falls back on its object's name. The field is
    // overwritten on each use, so a value set in content does not last.
    resourceName = loadedAs.empty() ? object()->name() : std::string(loadedAs);
    return Place(*player, resourceName, place, rotation);
}

void MagicAmmo::Describe(engine::Type<MagicAmmo>& type) {
    type.Base<MagicItem>().Field("amount", &MagicAmmo::amount).Field("bulletGroup", &MagicAmmo::bulletGroup);
}

engine::Ref<engine::Object> MagicAmmo::Use(engine::Ref<PlayerScript> player) {
    if (!player) return nullptr;
    PlaySound(sound);
    player->GetNewBullets(static_cast<int>(bulletGroup), amount);
    // Null means that nothing was placed, not that the use failed. A caller cannot tell it from a
    // missing player by the result.
    return nullptr;
}

void MagicAmmoKit::Describe(engine::Type<MagicAmmoKit>& type) {
    type.Base<MagicItem>().Field("bulletGroup", &MagicAmmoKit::bulletGroup);
}

engine::Ref<engine::Object> MagicAmmoKit::Use(engine::Ref<PlayerScript> player) {
    if (!player) return nullptr;
    PlaySound(sound);
    // The kit has no amount of its own and passes 0; what that grants is up to `GetNewBullets`.
    for (BulletGroup group : bulletGroup) player->GetNewBullets(static_cast<int>(group), 0);
    return nullptr;
}

void MagicHealth::Describe(engine::Type<MagicHealth>& type) {
    type.Base<MagicItem>().Field("amount", &MagicHealth::amount);
}

engine::Ref<engine::Object> MagicHealth::Use(engine::Ref<PlayerScript> player) {
    if (!player) return nullptr;
    PlaySound(sound);
    // Health and armour go through the same call, and the first argument tells them apart.
    player->GiveHealth(kHealth, amount);
    return nullptr;
}

void MagicArmor::Describe(engine::Type<MagicArmor>& type) {
    type.Base<MagicItem>().Field("amount", &MagicArmor::amount);
}

engine::Ref<engine::Object> MagicArmor::Use(engine::Ref<PlayerScript> player) {
    if (!player) return nullptr;
    PlaySound(sound);
    player->GiveHealth(kArmor, amount);
    return nullptr;
}

void MagicGrenade::Describe(engine::Type<MagicGrenade>& type) {
    type.Base<engine::Component>()
        .Field("grenadeGO", &MagicGrenade::grenadeGO)
        .Field("damage", &MagicGrenade::damage)
        .Field("damageType", &MagicGrenade::damageType);
}

// Call it before `Use`, which sends the stored id and damage with the grenade. An id out of range,
// or one whose description is not a grenade, leaves the damage set in content, but the id is
// stored all the same.
void MagicGrenade::Prepare(int itemId) {
    if (Velk::IS && itemId >= 0 && static_cast<std::size_t>(itemId) < Velk::IS->itemDesc.size()) {
        if (auto grenade = std::dynamic_pointer_cast<GrenadeItemDesc>(Velk::IS->itemDesc[itemId])) {
            damage = grenade->damage;
            damageType = static_cast<WeaponType>(grenade->damageType);
        }
    }
    _itemId = itemId;
}

engine::Ref<engine::Object> MagicGrenade::Use(engine::Ref<PlayerScript> player) {
    if (!player || grenadeGO.empty()) return nullptr;
    engine::Vec3 direction = player->getCamRay(false).direction;
    float angle = player->playerConfig ? player->playerConfig->ThrowAngle : 0.5f;
    // Order matters to whoever reads this: the thrower's online id first, then the item id as a
    // 16-bit value.
    engine::Array data{engine::Value(player->onlineId), engine::Value(static_cast<std::int16_t>(_itemId))};
    engine::Ref<engine::Object> grenade = OrdaneNetwork::Instantiate(grenadeGO, player->throwGrenadePos(), {}, 0, data);
    if (!grenade) return nullptr;
    auto body = grenade->Get<engine::RigidBody>();
    // A grenade without a body counts as mass 1.
    float mass = body ? body->mass() : 1;
    // The upward share lifts the throw: a level look with 0.5 leaves at about 27 degrees. Scaling
    // by mass makes up for heavier grenades, so mass 2 gets a factor of 52 where mass 1 gets 26.
    if (auto thrown = grenade->Get<NetGrenadeScript>())
        thrown->Throw((direction + engine::kUp * angle) * (mass * kThrowMass));
    auto record = std::make_shared<DamageMessage>();
    record->id_killer = player->onlineId;
    record->team = player->team;
    // The fraction is dropped, so 80.9 becomes 80.
    record->damage = static_cast<std::int16_t>(std::trunc(damage));
    record->SetWeaponType(damageType);
    grenade->Send("SetDamageParam", record);
    return grenade;
}

void MagicNetworkInst::Describe(engine::Type<MagicNetworkInst>& type) {
    type.Base<engine::Component>()
        .Field("resourceName", &MagicNetworkInst::resourceName)
        .Message("SetParametersPos", &MagicNetworkInst::SetParametersPos)
        .Message("SetParametersPoint", &MagicNetworkInst::SetParametersPoint)
        .Message("SetParameters", &MagicNetworkInst::SetParameters);
}

// Where the ids match, this client makes the networked object; elsewhere the carrier just removes
// itself, so one shot does not create a copy per client. `playerId` and both points must have
// arrived before this runs.
void MagicNetworkInst::Start() {
    if (Velk::BCS && playerId == Velk::BCS->playerOnlineId()) {
        engine::Quat facing = engine::LookRotation(shotPoint - pos);
        // The owner is sent as null when the local player has no pawn at that moment.
        if (auto made = OrdaneNetwork::Instantiate(resourceName, pos, facing, 0))
            made->Send("SetOwner", Velk::BCS->ps ? engine::Ref<engine::Object>(Velk::BCS->ps->object()) : nullptr);
    }
    engine::Destroy(object());
}

void MagicBullets::Describe(engine::Type<MagicBullets>& type) {
    type.Base<engine::Component>()
        .Field("bulletsToRestore", &MagicBullets::bulletsToRestore)
        .Message("SetParameters", &MagicBullets::SetParameters);
}

// The player whose id matches gets the bullets, and there the object moves to the pawn so that the
// sound comes from it. On other clients it plays where it was created.
void MagicBullets::Start() {
    if (Velk::BCS && Velk::BCS->ps && playerId == Velk::BCS->playerOnlineId()) {
        Velk::BCS->ps->RestoreBullets(bulletsToRestore);
        object()->SetPosition(Velk::BCS->ps->object()->position());
    }
    if (auto source = object()->Get<engine::AudioSource>()) {
        // Stopping first makes a source that is already playing start again from the beginning.
        source->Stop();
        source->Play();
    }
    // The second of delay leaves the sound time to play.
    engine::Destroy(object(), 1);
}

void MagicFreezeScript::Describe(engine::Type<MagicFreezeScript>& type) {
    type.Base<engine::Component>()
        .Field("explosionRadius", &MagicFreezeScript::explosionRadius)
        .Field("freezeTime", &MagicFreezeScript::freezeTime)
        .Message("SetDamageParam", &MagicFreezeScript::SetDamageParam);
}

// Must arrive before `Start`, which uses the killer's id to spare the thrower. Nothing else of the
// record is kept.
void MagicFreezeScript::SetDamageParam(std::shared_ptr<DamageMessage> dm) {
    if (!dm) return;
    _killer = dm->id_killer;
    _team = dm->team;
}

// Freezes once, on the first frame, whatever has a collider within the radius. The thrower is
// recognised by a `PlayerScript` on the collider's own object, and the message goes to that same
// object. Team mates are not filtered out here; the team travels in the payload for the receiver
// to judge.
void MagicFreezeScript::Start() {
    for (const auto& collider : engine::Physics::OverlapSphere(object()->position(), explosionRadius)) {
        if (auto pawn = collider->object()->Get<PlayerScript>(); pawn && pawn->onlineId == _killer) continue;
        collider->object()->Send("Freeze", std::make_shared<FreezeStruct>(FreezeStruct{_team, freezeTime}));
    }
}

}  // namespace velk
