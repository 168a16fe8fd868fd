// Where a hit enters a player pawn: on the client that decided it, the pawn checks it, doubles head shots, takes the
// character's armour and sends one damage call; the receivers rebuild killer, weapon and positions on every client.
// Hits by the weapons of a pawn this client controls travel with lag compensation.
#include <cmath>

#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "game/ai/monsters/monster_script.h"
#include "game/backend/asset_holders.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/core/items/inventory_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/look/dress_script.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/world/world_holder.h"

namespace velk {

namespace {

constexpr float kSpecialAfterDeath = 1;  // seconds a dead pawn holding a special weapon still takes hits
constexpr float kShooterEye = 0.7f;      // of the shooter's height
constexpr float kTraceLength = 500;
constexpr float kFootShare = 0.3f;  // of the height: below it a hit meets the foot piece

// Null when the inventory is absent or the id lies outside the table, so callers test the row
// instead of the id.
std::shared_ptr<const WeaponParamsObj> Row(int id) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, id)) return nullptr;
    return Velk::IS->weaponParams[id];
}

bool IsType(GameType type) { return Velk::BCS && Velk::BCS->gameType == type; }
bool IsMode(GameMode mode) { return Velk::BCS && Velk::BCS->gameMode == mode; }

engine::Ref<PlayerScript> PlayerOf(int id) { return Velk::BCS ? Velk::BCS->FindPlayerById(id) : nullptr; }

// Null for a call without a sender, which the receivers below answer with default positions or the
// melee type.
engine::Ref<PlayerScript> SenderPawn(const KelvorMessageInfo& info) {
    return Velk::BCS && info.sender ? Velk::BCS->FindPlayerByPP(info.sender) : nullptr;
}

float Truncate(float value) { return std::trunc(value); }

/// What `percent` % armour leaves of a hit, divided last so that 10 % of 50 is 45 and not a hair above.
double PercentLeft(double damage, double percent) { return damage * (100 - percent) / 100; }

/// Team rules of the deciding client: true when the hit is dropped.
bool TeamRulesDrop(const DamageMessage& dm, const PlayerScript& victim) {
    // A pawn's hit on itself passes before the team is compared, as its own team would otherwise
    // block it.
    if (dm.id_killer == victim.onlineId) return false;
    bool sameTeam = dm.team == victim.team;
    if (IsType(GameType::mission) && sameTeam) return true;
    if (IsMode(GameMode::teams) && sameTeam) return true;
    // Ids from 1 up belong to players, whose hits on each other are dropped here; negative ids
    // name other pawns and go through.
    if (dm.id_killer >= 1 && IsMode(GameMode::cooperative)) return true;
    if ((IsType(GameType::captureTheFlag) || IsType(GameType::dominating)) && sameTeam) return true;
    return false;
}

}  // namespace

// The order matters: refusals that need no killer come first, then the head test and the doubling,
// then the team rules, and armour last. Only a hit that passed all of them reaches SendDamage.
void PlayerScript::ApplyDamage(std::shared_ptr<DamageMessage> dm) {
    if (!dm) return;
    if (Velk::BCS && Velk::BCS->tutorialGO) {
        engine::Log("Tutorial saves");
        return;
    }
    // Death normally ends all damage. The exception is a pawn that died holding a special weapon,
    // which can be hit for a short time longer.
    if (dead) {
        std::shared_ptr<const WeaponParamsObj> held = Row(currentWeapon);
        bool special = held && held->weaponGroup == WeaponGroup::Special;
        if (!special || engine::Time::now() - deadTime > kSpecialAfterDeath) return;
    }
    if (spawnProtected()) {
        if (Velk::WHS) Velk::WHS->PlayWorldSparks(dm->damagePos, dm->damageDir, SoundMaterialType::metal);
        return;
    }
    engine::Ref<PlayerScript> killer = PlayerOf(dm->id_killer);
    // Only the client whose own pawn dealt the hit draws its blood here.
    if (Velk::BCS && killer && killer == Velk::BCS->ps) PlayerBlood(dm->damagePos, dm->damageDir, dm->weaponType);
    engine::Vec3 position = object()->position();
    // A point of exactly zero means that the message carries none, and head height stands in for
    // it.
    engine::Vec3 hit = dm->damagePos == engine::Vec3{0} ? position + engine::kUp * _headHeight() : dm->damagePos;
    // World height of the shooter's eye. Without a killer the hit's own height is used, which
    // makes the line tested later level.
    float hf = killer ? killer->object()->position().y + kShooterEye * killer->getHeight() : hit.y;
    float h = hit.y - position.y;
    // Either the height or the struck bone makes a head shot, so a head that leans below head
    // height still counts.
    bool headBone = dm->tr && head && dm->tr.get() == head.get();
    bool headShot = h > _headHeight() || headBone;
    bool headArmor = HasPerk(CharDescObj::CharPerk::Headarmor);
    std::int16_t damage = headShot && !headArmor ? engine::Narrow<std::int16_t>(dm->damage * 2) : dm->damage;
    std::shared_ptr<const WeaponParamsObj> killerRow = killer ? Row(killer->currentWeapon) : nullptr;
    if (dm->weaponType == static_cast<int>(WeaponType::Grenade) || !killer || killer->currentWeapon == -1 ||
        (killerRow && killerRow->bulletGroup == BulletGroup::Rockets)) {
        // From here on headShot only chooses the armour piece.
        headShot = false;
    }
    // Players' turrets never hurt players in a cooperative battle; the auto cannon marks every record it sends.
    if (IsMode(GameMode::cooperative) && dm->weaponType == static_cast<std::int16_t>(WeaponType::AutoCanon)) return;
    if (TeamRulesDrop(*dm, *this)) return;
    // Told only after the drops above, so a refused hit does not count as damage to another pawn.
    if (killer && killer->type == 0) killer->DamageOther(*this);
    if (type == 0 && Velk::ASS4 && !Velk::ASS4->painSounds.empty())
        Velk::PlayClipAtPoint(Velk::ASS4->painSounds.front(), object()->position(), 1, 1, -1);
    if (const CharDescObj* own = character(); own && own->armor > 0) {
        // Rounds up, so that armour below 100 % leaves at least 1 of any hit: 25 at 30 % is 17.5
        // and becomes 18.
        damage = engine::Narrow<std::int16_t>(std::ceil(PercentLeft(damage, own->armor)));
    }
    // Works on what the character's armour left, and rounds down: 18 at 20 % is 14.4 and becomes
    // 14.
    if (const ArmorDescObj* piece = ArmorPieceFor(headShot, h))
        damage = CalcArmorDamage(damage, *piece, dm->weaponType);
    SendDamage(*dm, killer.get(), damage, hit, hf, h);
}

// Picks the smallest call from which the receivers can still rebuild the hit. The trace form comes
// first, then the one naming its killer, then full coordinates, and last the two packed forms.
void PlayerScript::SendDamage(const DamageMessage& dm, PlayerScript* killer, std::int16_t damage, engine::Vec3 hit,
                              float hf, float h) {
    // The direction points from the hit back to the shooter, so following it for the hit's
    // distance gives the place the shot came from.
    engine::Vec3 from = dm.damagePos + dm.damageDir * dm.dist;
    std::int16_t efromPos = encodePosXZ(from);
    std::int16_t edmgPos = encodePosXZ(dm.damagePos);
    // Hundredths of a unit above the victim's origin: 1.5 travels as 150. The receiver adds the
    // victim's height on its own client.
    std::int16_t h100 = engine::Narrow<std::int16_t>(Truncate(h * 100));
    // The killer sends this one, because the positions it is packed against are the killer's. A
    // negative weapon type cannot take this way.
    if (killer && killer->viewType == 0 && dm.weaponType >= 0) {
        return killer->TraceDamage(*this, damage, engine::Narrow<std::int16_t>(Truncate(dm.dist)), dm.weaponType);
    }
    if (!OrdaneNetwork::inRoom() || OrdaneNetwork::offlineMode()) {
        // The form that names its killer: the compact ones credit the sender's own pawn, which offline is always the
        // local player's, whoever dealt the hit.
        return _ApplyDamage0(static_cast<std::int16_t>(dm.id_killer), dm.weaponType, dm.damage, engine::Vector3i(from),
                             engine::Vector3i(hit), KelvorMessageInfo::ForView(kelvorView()));
    }
    bool valid = CheckValidDamageVector(efromPos, edmgPos, hf, hit.y);
    // The victim's client is speaking for someone else's shot here. The packed forms credit the
    // sender's pawn, so they would name the victim as its own killer; when it really is, they are
    // right and this stays false.
    bool ownVictim = type == 0 && killer != this;
    // With a weapon type of 0 or more such a bot has already left through TraceDamage, so this
    // catches its hits with a negative type.
    bool localBotKiller = killer && killer->viewType == 0 && killer->type != 0;
    if (ownVictim || localBotKiller || dm.id_killer < 0) {
        kelvorView()->RPC("_ApplyDamage0", KelvorTargets::All,
                          {static_cast<std::int16_t>(dm.id_killer), dm.weaponType, damage, engine::Vector3i(from),
                           engine::Vector3i(hit)});
    } else if (!valid) {
        kelvorView()->RPC("_ApplyDamageX", KelvorTargets::All,
                          {dm.weaponType, damage, engine::Vector3i(from), engine::Vector3i(hit)});
    } else if (killer && dm.weaponType == killer->currentWeapon) {
        kelvorView()->RPC("_ApplyDamage", KelvorTargets::All, {damage, efromPos, edmgPos, h100});
    } else {
        kelvorView()->RPC("_ApplyDamage2", KelvorTargets::All, {dm.weaponType, damage, efromPos, edmgPos, h100});
    }
}

// A head shot without a head piece falls through to the body piece, and so does a low hit without
// a foot piece. With a height of 1.8 the foot zone ends at 0.54. The result may be null and
// belongs to the DressScript, so it must not be kept.
const ArmorDescObj* PlayerScript::ArmorPieceFor(bool headShot, float h) const {
    engine::Ref<DressScript> dress = object()->Get<DressScript>();
    if (!dress) return nullptr;
    enum { kHead, kBody, kFoot };
    if (headShot && dress->ado[kHead]) return dress->ado[kHead].get();
    if (h < kFootShare * getHeight() && dress->ado[kFoot]) return dress->ado[kFoot].get();
    return dress->ado[kBody].get();
}

// Cuts the fraction after each step: 50 at 30 % leaves 35, and a perk of 10 % then leaves 31.5,
// which becomes 31.
std::int16_t PlayerScript::CalcArmorDamage(std::int16_t damage, const ArmorDescObj& ado, int weaponType) const {
    double r = std::trunc(PercentLeft(damage, ado.armor));
    engine::Ref<DressScript> dress = object()->Get<DressScript>();
    ArmorDescObj::SetKind worn = dress ? dress->setKind : ArmorDescObj::SetKind::None;
    std::shared_ptr<const WeaponParamsObj> row = weaponType >= 0 ? Row(weaponType) : nullptr;
    // The perk counts only if the whole set is worn, the piece belongs to that set and the perk
    // matches the weapon's group. The last test compares numbers across two enums, so their values
    // have to stay aligned.
    if (worn != ArmorDescObj::SetKind::None && row && worn == ado.setKind &&
        static_cast<int>(ado.setPerk) == static_cast<int>(row->weaponGroup)) {
        r = std::trunc(PercentLeft(r, ado.perkAmmount));
    }
    return engine::Narrow<std::int16_t>(r);
}

// Asks whether the line between the packed positions, as a receiver would decode them, is clear of
// solid geometry. False makes SendDamage use full coordinates, which a battle royale does for
// every hit that gets this far.
bool PlayerScript::CheckValidDamageVector(std::int16_t efromPos, std::int16_t edmgPos, float hf, float hd) {
    if (IsType(GameType::battleroyale)) return false;
    auto sixteenths = [](float value) {
        // Going through an unsigned 16-bit value keeps a negative height from filling the upper
        // bits and spoiling the other parts of the key.
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(engine::Narrow<std::int16_t>(value * 16)));
    };
    // Four 16-bit fields side by side: start, hit, and the two heights in sixteenths of a unit.
    // Only the last key and its answer are kept, so repeated hits along one line cast a single
    // ray.
    std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint16_t>(efromPos)) |
                        static_cast<std::uint64_t>(static_cast<std::uint16_t>(edmgPos)) << 16 | sixteenths(hf) << 32 |
                        sixteenths(hd) << 48;
    if (key == _cahcedHit) return _cahcedHitResult;
    _cahcedHit = key;
    engine::Vec3 a = decodePosXZ(efromPos) + engine::kUp * hf;
    engine::Vec3 b = decodePosXZ(edmgPos) + engine::kUp * hd;
    float length = glm::length(b - a);
    bool result = true;
    // Equal ends give the ray no direction, and nothing can stand between them.
    if (length > 0) {
        std::optional<engine::RaycastHit> blocked =
            engine::Physics::Raycast({a, b - a}, length, GameLayerMask::solid, engine::QueryTriggers::Ignore);
        // The hit lies on or near a surface and was rounded, so an obstacle close to the end is
        // accepted. With a rayCastDist of 1 and a length of 20, a block at 19.5 passes and one at
        // 12 does not.
        if (blocked && std::abs(blocked->distance - length) > playerConfig->rayCastDist) result = false;
    }
    _cahcedHitResult = result;
    return result;
}

// One byte per axis in whole units, x low and z high: x 44 and z 5 give 44 + 5 * 256 = 1324. Only
// 0 to 255 survives the trip; an x of 300 also packs to 44.
std::int16_t PlayerScript::encodePosXZ(engine::Vec3 damagePos) {
    int x = engine::RoundToInt(damagePos.x) & 0xff;
    int z = engine::RoundToInt(damagePos.z) & 0xff;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(x | z << 8));
}

engine::Vec3 PlayerScript::decodePosXZ(std::int16_t damagePos) {
    // Read as unsigned, because a z of 128 or more sets the sign bit and would come back negative.
    // The height is 0 and left to the caller.
    auto bits = static_cast<std::uint16_t>(damagePos);
    return {static_cast<float>(bits & 0xff), 0, static_cast<float>(bits >> 8)};
}

// Runs on the shooter and calls the victim. GetReliablePosRot must come before deltaVector: it may
// move the reference that the deltas are measured from, and both have to describe the same one.
void PlayerScript::TraceDamage(PlayerScript& victim, std::int16_t damage, std::int16_t dist, std::int16_t weaponType) {
    engine::Value reliable = GetReliablePosRot(dist);
    engine::Vector5b delta = deltaVector();
    engine::Array arguments{static_cast<std::int16_t>(onlineId), damage, delta, weaponType, reliable};
    if (OrdaneNetwork::inRoom() && victim.kelvorView()) {
        victim.kelvorView()->RPC("_TraceDamage", KelvorTargets::All, arguments);
    } else {
        victim._TraceDamage(static_cast<std::int16_t>(onlineId), damage, delta, weaponType, reliable,
                            KelvorMessageInfo::ForView(victim.kelvorView()));
    }
}

// Returns a new reference position and rotation, or an empty value while the last one is close
// enough for deltas. The first call, before the lag buffer has an entry, always gives a new one.
engine::Value PlayerScript::GetReliablePosRot(float distFactor) {
    // A bot's brain turns the body and writes the pitch; its camera, which nobody looks through, stays level.
    engine::Vec2 angles = bot ? engine::Vec2{engine::EulerAngles(object()->rotation()).y, rotationXmouseY}
                              : engine::Vec2{rotationYmouseX, rotationXmouseY};
    engine::Vec3 position = object()->position();
    if (lagBufferCnt >= 1) {
        // A squared length, so rPosposDelta is a squared limit: 4 would allow 2 units.
        float moved = engine::LengthSquared(_reliableTrace.pos - position);
        float turned = glm::length(engine::Vec2{engine::DeltaAngle(_reliableTrace.rot.x, angles.x),
                                                engine::DeltaAngle(_reliableTrace.rot.y, angles.y)});
        // A shot from closer than 5 units may turn twice as far before a new reference is sent.
        float turnLimit = playerConfig->rPosrotDelta * (distFactor < 5 ? 2 : 1);
        if (moved <= playerConfig->rPosposDelta && turned <= turnLimit) return {};
    }
    _reliableTrace = {position, angles, static_cast<float>(OrdaneNetwork::time())};
    return engine::Value(engine::Array{position, angles});
}

// Tenths in one signed byte per value: 1.26 units travels as 12 and is read as 1.2. A byte reaches
// from -12.8 to 12.7 and wraps beyond that, so the limits in GetReliablePosRot must keep positions
// well inside.
engine::Vector5b PlayerScript::deltaVector() {
    engine::Vec3 d = object()->position() - _reliableTrace.pos;
    auto tenth = [](float value) { return static_cast<std::int8_t>(static_cast<int>(std::trunc(value * 10)) & 0xff); };
    _deltaVector = {tenth(d.x), tenth(d.y), tenth(d.z), tenth(rotationYmouseX - _reliableTrace.rot.x),
                    tenth(rotationXmouseY - _reliableTrace.rot.y)};
    return _deltaVector;
}

// Finds where this pawn stood at a given time, from the newest entry backwards. Between entries at
// 10.0 and 10.1 seconds, a time of 10.05 gives the point halfway.
engine::Vec3 PlayerScript::GetLagBufferPos(float timestamp) const {
    if (lagBufferCnt <= 0) return object()->position();
    int entries = std::min(lagBufferCnt, LAGBUFFERSIZE);
    for (int i = 0; i < entries; ++i) {
        const LagBufferData& entry = lagBuffer[(lagBufferCnt - 1 - i) & LAGBUFFERMASK];
        if (entry.time > timestamp) continue;
        // Nothing newer exists to blend with, and the position is not extrapolated.
        if (i == 0) return entry.pos;
        const LagBufferData& newer = lagBuffer[(lagBufferCnt - i) & LAGBUFFERMASK];
        float span = newer.time - entry.time;
        float t = span > 0 ? engine::Clamp01((timestamp - entry.time) / span) : 0;
        return engine::Lerp(entry.pos, newer.pos, t);
    }
    // The time is older than all that is kept, so the present position has to do.
    return object()->position();
}

void PlayerScript::_TraceDamage(std::int16_t killerId, std::int16_t damage, engine::Vector5b vec,
                                std::int16_t weaponType, engine::Value reliablePosRot, KelvorMessageInfo info) {
    engine::Ref<PlayerScript> shooter = PlayerOf(killerId);
    if (!shooter) return;
    // The call names its shooter: only the client that controls the shooter may send it.
    std::shared_ptr<KelvorPlayer> controlling = shooter->kelvorView() ? shooter->kelvorView()->owner() : nullptr;
    if (info.sender && controlling && info.sender->ID() != controlling->ID()) return;
    bool fromHere = !info.sender || info.sender->IsLocal();
    float sent = static_cast<float>(info.timestamp());
    // A reference in the call has to be stored before the deltas are applied, as they were
    // measured from it. Without one, the reference of an earlier call still holds.
    if (reliablePosRot.isArray() && reliablePosRot.AsArray().size() >= 2) {
        engine::Vec3 pos = reliablePosRot.AsArray()[0].AsVec3();
        engine::Vec2 rot = reliablePosRot.AsArray()[1].AsVec2();
        shooter->_reliableTrace = {pos, rot, sent};
        // The client that sent the call already has the true place and look of its pawn; writing
        // them back would undo movement made since.
        if (!fromHere) {
            shooter->correctPlayerPos = pos;
            shooter->correctPlayerRot = engine::Euler(0, shooter->rotationYmouseX, 0);
            shooter->rotationXmouseY = rot.y;
            shooter->rotationYmouseX = rot.x;
        }
    }
    engine::Vec3 eye = shooter->_reliableTrace.pos + engine::Vec3{vec.x, vec.y, vec.z} * 0.1f;
    float yaw = shooter->_reliableTrace.rot.x + vec.mx * 0.1f;
    float pitch = shooter->_reliableTrace.rot.y + vec.my * 0.1f;
    // Deltas are relative to the last announced place; a rebuilt point is not one.
    engine::Vec3 muzzle = shooter->_camPos * shooter->object()->localScale();
    engine::Vec3 from = eye + engine::Euler(0, yaw, 0) * muzzle;
    engine::Vec3 direction = engine::Euler(-pitch, yaw, 0) * engine::kForward;
    // Aims at the middle of the victim, where this client had it when the shot was sent.
    engine::Vec3 q = GetLagBufferPos(sent) + engine::kUp * getHeight() * 0.5f;
    // Takes the point of the shot's line closest to the victim. From the origin along z, a victim
    // at (1, 0, 20) gives 20 and a hit at (0, 0, 20). Whether the shot hit is not asked again; the
    // clamp only keeps the point in front of the shooter and within range.
    float along = engine::Clamp(glm::dot(q - from, direction), 0, kTraceLength);
    engine::Vec3 hit = from + direction * along;
    _RealApplyDamage(shooter, weaponType, damage, from, hit, info);
}

// Fills in the weapon from the sender's pawn and passes on; an unarmed or unknown sender counts as
// melee.
void PlayerScript::_ApplyDamage(std::int16_t damage, std::int16_t efromPos, std::int16_t edmgPos, std::int16_t h,
                                KelvorMessageInfo info) {
    engine::Ref<PlayerScript> shooter = SenderPawn(info);
    std::int16_t weaponType = shooter && shooter->currentWeapon >= 0 ? static_cast<std::int16_t>(shooter->currentWeapon)
                                                                     : static_cast<std::int16_t>(WeaponType::Melee);
    _ApplyDamage2(weaponType, damage, efromPos, edmgPos, h, std::move(info));
}

void PlayerScript::_ApplyDamage2(std::int16_t weaponType, std::int16_t damage, std::int16_t efromPos,
                                 std::int16_t edmgPos, std::int16_t h, KelvorMessageInfo info) {
    engine::Ref<PlayerScript> shooter = SenderPawn(info);
    engine::Vec3 from = decodePosXZ(efromPos);
    // The packed form carries no shooter height, so it is taken from where the sender's pawn
    // stands on this client.
    from.y = shooter ? shooter->object()->position().y + kShooterEye * shooter->getHeight() : 0;
    engine::Vec3 hit = decodePosXZ(edmgPos);
    // Relative to the victim as this client sees it: 150 means 1.5 above its origin, wherever that
    // is now.
    hit.y = h / 100.f + object()->position().y;
    _ApplyDamage3(weaponType, damage, from, hit, std::move(info));
}

// Starts from defaults built on the sender's and the victim's present places, then replaces each
// one whose argument has a fitting kind. An argument of another kind leaves its default standing.
void PlayerScript::_ApplyDamageX(engine::Value weaponType, engine::Value damage, engine::Value fromPos,
                                 engine::Value damagePos, KelvorMessageInfo info) {
    engine::Ref<PlayerScript> shooter = SenderPawn(info);
    std::int16_t kind = shooter && shooter->currentWeapon >= 0 ? static_cast<std::int16_t>(shooter->currentWeapon)
                                                               : static_cast<std::int16_t>(WeaponType::Melee);
    engine::Vec3 from =
        shooter ? shooter->object()->position() + engine::kUp * kShooterEye * shooter->getHeight() : engine::Vec3{0};
    engine::Vec3 hit = object()->position() + engine::kUp * kShooterEye * getHeight();
    using Kind = engine::Value::Kind;
    if (weaponType.kind() == Kind::Int16 || weaponType.kind() == Kind::Byte) {
        kind = static_cast<std::int16_t>(weaponType.AsInt());
    }
    auto position = [](const engine::Value& value, engine::Vec3& out) {
        if (value.kind() == Kind::Vec3 || value.kind() == Kind::Vector3i) out = value.AsVec3();
    };
    position(fromPos, from);
    position(damagePos, hit);
    _ApplyDamage3(kind, engine::Narrow<std::int16_t>(damage.AsInt()), from, hit, std::move(info));
}

void PlayerScript::_ApplyDamage3(std::int16_t weaponType, std::int16_t damage, engine::Vec3 fromPos,
                                 engine::Vec3 damagePos, KelvorMessageInfo info) {
    engine::Ref<PlayerScript> killer = SenderPawn(info);
    _RealApplyDamage(killer, weaponType, damage, fromPos, damagePos, info);
}

void PlayerScript::_ApplyDamage0(std::int16_t killerId, std::int16_t weaponType, std::int16_t damage,
                                 engine::Vector3i fromPos, engine::Vector3i damagePos, KelvorMessageInfo info) {
    engine::Ref<Pawn> killer;
    if (Velk::BCS)
        killer = killerId < 0 ? Velk::BCS->FindPawnById(-killerId) : engine::Ref<Pawn>(PlayerOf(killerId).get());
    // The form that names its killer: the victim's own client may say who hit it, and otherwise only the client that
    // runs the killer, so that nobody deals a hit in another's name.
    engine::Ref<KelvorView> killerView = killer ? killer->kelvorView() : nullptr;
    if (info.sender && !IsOwnerSender(info) && !(killerView && killerView->IsRunBy(*info.sender))) {
        return engine::LogPeerWarning(info.sender->ID(),
                                      "Dropped a hit of actor {} that names killer {}, whom he does not run",
                                      info.sender->ID(), killerId);
    }
    _RealApplyDamage(killer, weaponType, damage, fromPos.ToVec3(), damagePos.ToVec3(), info);
}

// Sets the same reference that _TraceDamage uses, but without a hit. It is taken only from the
// pawn's owner, since every later delta builds on it.
void PlayerScript::_SendReliablePosRot(engine::Vec3 pos, engine::Vec2 rot, KelvorMessageInfo info) {
    if (!IsOwnerSender(info)) return;
    _reliableTrace = {pos, rot, static_cast<float>(info.timestamp())};
    // The owner's own client needs only the reference; its pawn is already where the call says.
    if (!info.sender || info.sender->IsLocal()) return;
    correctPlayerPos = pos;
    correctPlayerRot = engine::Euler(0, rotationYmouseX, 0);
    rotationXmouseY = rot.y;
    rotationYmouseX = rot.x;
}

// Limits how far off a monster's melee blow may land. Anything that is not a monster passes, a
// null killer included, because the cast then gives null; so does a monster of type 0.
bool PlayerScript::ValidatePVEDamage(Pawn* killer, std::int16_t weaponType) const {
    constexpr float kReachPerRunSpeed = 0.25f;  // what a running monster covers while its blow is under way
    auto* monster = dynamic_cast<MonsterScript*>(killer);
    if (!monster || killer == this || monster->type == 0) return true;
    // Reach is a blow's: a monster's spit and blast hit from afar, as their own ranges decide.
    if (weaponType != static_cast<std::int16_t>(WeaponType::Melee)) return true;
    float distance = glm::distance(object()->position(), monster->object()->position());
    // A monster with a distToHit of 2 and a runSpeed of 6 reaches 2 + 0.25 * 6 = 3.5 units,
    // measured between the two origins.
    return distance <= monster->distToHit + kReachPerRunSpeed * monster->runSpeed;
}

}  // namespace velk
