// Damage application on every client, the death that the victim's client announces, the vote of the others, kill and
// assist credit, the dead own player's view, the flash on the pawn and the ragdoll.
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/ai/bots/bot_script.h"
#include "game/ai/monsters/monster_script.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_config.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/game_layers.h"
#include "game/battle/modes/flags/flag_script.h"
#include "game/battle/network_object.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_dead_tab.h"
#include "game/hud/hud_events.h"
#include "game/hud/menus/battle_shop.h"
#include "game/hud/menus/battle_shop_menu.h"
#include "game/hud/ui_hud.h"
#include "game/net/kelvor_player.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/player/smooth_follow.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"

namespace velk {

namespace {

constexpr float kRespawnWait = 4;  // seconds
constexpr float kCooperativeWait = 30, kVipCooperativeWait = 10;
constexpr float kPainPerPoint = 0.02f, kDeathPainPerPoint = 0.05f;
constexpr float kAssistShare = 0.5f;                      // of the victim's health
constexpr float kDeathViewBack = 5, kDeathViewReach = 3;  // units
// The rows of the battle bonuses whose experience an assist and a kill give the weapon used.
constexpr std::size_t kAssistBonusRow = 1, kKillBonusRow = 2;

// Null stands for an unknown weapon: the item store is not up yet, or the id lies outside its
// table, as the -1 of an empty hand does. Callers must test the result before reading it.
std::shared_ptr<const WeaponParamsObj> Row(int id) {
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, id)) return nullptr;
    return Velk::IS->weaponParams[id];
}

// Gives 0 when the parameters have not loaded or the table is shorter than the row asked for, so a
// credit then adds no experience instead of failing.
int BonusExperience(std::size_t row) {
    if (!Velk::GPS || row >= Velk::GPS->bonusParams.size()) return 0;
    return Velk::GPS->bonusParams[row].experience;
}

// Null outside a battle and while the battle has no mode controller, so each use has to test it.
GameTypeControllerBase* Mode() { return Velk::BCS ? Velk::BCS->controller() : nullptr; }
bool IsMode(GameMode mode) { return Velk::BCS && Velk::BCS->gameMode == mode; }

/// Weapons that go on hurting after their owner died.
bool OutlivesOwner(int weaponType) {
    switch (static_cast<WeaponType>(weaponType)) {
        case WeaponType::AutoCanon:
        case WeaponType::Ignition:
        case WeaponType::Molotov:
        case WeaponType::LandMine:
        case WeaponType::Grenade: return true;
        default: return false;
    }
}

// A subset of the weapons in OutlivesOwner: the mine and the auto cannon may hurt after their
// owner's death too, but their hits are not checked against a recorded explosion.
bool NeedsExplosionRecord(int weaponType) {
    auto kind = static_cast<WeaponType>(weaponType);
    return kind == WeaponType::Ignition || kind == WeaponType::Molotov || kind == WeaponType::Grenade;
}

}  // namespace

// Runs for each damage message. ValidateHit accepts or refuses the hit and names who is credited;
// then come the push, the blood and the running total, which concern every copy of the pawn. Only
// a pawn of type 0 goes on to the camera shake, the damage marker and TakeHealth. A bot's damage
// is handed to its brain.
void PlayerScript::_RealApplyDamage(engine::Ref<Pawn> killer, std::int16_t weaponType, std::int16_t damage,
                                    engine::Vec3 fromPos, engine::Vec3 damagePos, const KelvorMessageInfo& info) {
    if (dead) return;
    std::shared_ptr<const WeaponParamsObj> row = Row(weaponType);
    // Three things make a head shot: more damage than the first entry of the weapon's table, a hit
    // point higher above the pawn's origin than half the head height, and a weapon that fires no
    // rockets, with weapon 0 exempt from that last test. With a head height of 1.6 the hit must
    // lie more than 0.8 up.
    bool headShot = row && !row->Damage.empty() && damage > row->Damage[0] &&
                    damagePos.y - object()->position().y > _headHeight() * 0.5f &&
                    (weaponType == 0 || row->bulletGroup != BulletGroup::Rockets);
    std::optional<int> credited = ValidateHit(killer, weaponType, damage, fromPos, damagePos, info);
    if (!credited) return;
    // Only a known melee weapon gives no push. A negative or unknown weapon still pushes, with a
    // force that grows in step with the damage.
    if (weaponType < 0 || !row || row->weaponGroup != WeaponGroup::Melee) {
        ApplyForce(engine::Normalized(damagePos - fromPos) * static_cast<float>(damage), damagePos);
    }
    bool fall = weaponType == static_cast<int>(WeaponType::Gravity);
    // The perk cancels only a fall credited to the pawn itself. It returns ahead of the running
    // total, so such a fall counts nowhere in damageTaken or health.
    if (fall && *credited == onlineId && HasPerk(CharDescObj::CharPerk::Addclipandfalldamage)) return;
    bool fromHere = !info.sender || info.sender->IsLocal();
    if (!fromHere) PlayerBlood(damagePos, damagePos - fromPos, weaponType);
    // Must come before lastDamageTime is overwritten below, because the regeneration is worked out
    // from the time since the previous hit.
    CountDamageTaken(damage, info.timestamp());
    if (isMine() && weaponType == static_cast<int>(WeaponType::Ignition)) SetFire(*credited);
    lastDamageTime = info.timestamp();
    if (type != 0) {
        if (bot) {
            // The brain of a bot hosted here decides its damage.
            if (BotScript* own = brain()) own->RealApplyDamage(killer, weaponType, damage, fromPos, damagePos, info);
            return;
        }
        if (damageTaken > 2 * maxHealth()) Die(*credited, pointsForKillMe, headShot, weaponType, damage);
        return;
    }
    if (cameraComp) {
        if (engine::Ref<SmoothFollow> follow = cameraComp->object()->Get<SmoothFollow>()) {
            const PlayerConfig::ShakeCfg& shake = playerConfig->damageShake;
            // The offset is a random point in a sphere whose radius is amplitude times damage: an
            // amplitude of 0.01 and 50 damage shift the view by at most 0.5.
            follow->SetOffset(engine::Rng().InsideUnitSphere() * shake.Amplitude * static_cast<float>(damage),
                              shake.Duration);
        }
    }
    UIHUD* hud = ownHud();
    if (hud && hud->damages && !fall) {
        hud->damages->ShowDamageSprite(engine::Time::now(), fromPos);
    }
    // Spawn protection is tested only here, so a protected player still feels the push, the shake
    // and the marker but loses neither armour nor health.
    if (dead || spawnProtected()) return;
    TakeHealth(damage, *credited, headShot, weaponType);
}

// Returns the id to credit, or nothing when the hit is refused. Cooperative battles rely on
// ValidatePVEDamage alone and accept a missing killer as -1. Elsewhere a killer is required, and
// the checks run from the cheap local ones to the mode's own verdict. An accepted hit may also be
// noted in _localDamages, so call this once per hit.
std::optional<int> PlayerScript::ValidateHit(const engine::Ref<Pawn>& killer, std::int16_t weaponType,
                                             std::int16_t damage, engine::Vec3 fromPos, engine::Vec3 damagePos,
                                             const KelvorMessageInfo& info) {
    if (IsMode(GameMode::cooperative)) {
        if (!ValidatePVEDamage(killer.get(), weaponType)) return std::nullopt;
        return killer ? killer->onlineId : -1;
    }
    bool fromHere = !info.sender || info.sender->IsLocal();
    if (!killer) return engine::Log("Other damage with no killer?!"), std::nullopt;
    // A message from another client can arrive after its sender's pawn died here. It is refused
    // unless the weapon goes on hurting by itself; hits sent from this client skip the test.
    if (killer->dead && !fromHere && !OutlivesOwner(weaponType)) {
        return engine::Log("Other damage dead killer?!"), std::nullopt;
    }
    int credited = killer->onlineId;
    // Without a battle controller nothing can vouch for the explosion, so these weapons are then
    // refused outright.
    if (NeedsExplosionRecord(weaponType) &&
        !(Velk::BCS && Velk::BCS->ValidateExplosionDamage(*this, credited, object()->position(), weaponType))) {
        return std::nullopt;
    }
    if (Mode() && !Mode()->ValidateDamage(killer.get(), weaponType, damage, fromPos, damagePos, info.timestamp())) {
        return std::nullopt;
    }
    engine::Ref<PlayerScript> killerPlayer = killer.As<PlayerScript>();
    // Only damage dealt by pawns of this client is summed, and at its full value before armour.
    // CreditAssists reads the sums when the victim dies, so each client judges the assists of its
    // own pawns.
    if (killerPlayer && killerPlayer->isMine()) _localDamages[killerPlayer] += damage;
    return credited;
}

// The slower the connection, the less a hit counts, down to a tenth. With a damagePing of 100, a
// ping of 50 gives 1, a ping of 400 gives 0.25, and a ping of 2000 would give 0.05 but is held at
// 0.1.
float PlayerScript::DamageShare(float damagePing, int ping) {
    // A ping of 0 (a room on this machine) counts fully.
    return ping > 0 ? engine::Clamp(damagePing / static_cast<float>(ping), 0.1f, 1) : 1;
}

// Keeps an estimate of the health lost, first taking off what should have grown back since the
// last hit, then adding the new damage weighted by ping. It works from message times and so needs
// no report of the victim's real health.
void PlayerScript::CountDamageTaken(std::int16_t damage, double sent) {
    const PlayerConfig& config = *playerConfig;
    // Regeneration ticks are rounded up. With a delay of 5 seconds and a tick each second, a gap
    // of 7.5 seconds gives 3 ticks, and 10 points a tick take 30 off the total. Inside the delay
    // the result is zero or less and nothing is taken off. The points per tick lose their fraction
    // in the cast.
    int regenerated = engine::CeilToInt((sent - lastDamageTime - config.regenDelay) / config.regenfrequency);
    if (regenerated >= 1) damageTaken = std::max(0, damageTaken - regenerated * static_cast<int>(config.regenHp));
    float share = DamageShare(config.damagePing, OrdaneNetwork::GetPing());
    // When a remote pawn has sent no update for longer than the timeout, its state here is stale,
    // so the new hit adds nothing; the regeneration above still applies.
    if (lastUpdateTime + config.updatePlayerTimeoutForDamageTaken < engine::Time::now() && type != 0) share = 0;
    damageTaken = engine::Clamp(engine::RoundToInt(damageTaken + share * damage), 0, maxHealth());
}

// Armour soaks up the hit first and only the rest reaches health. With 30 armour, a hit of 50
// leaves no armour, takes 20 health and adds 0.4 to painAlpha. If that kills, the same 20 points
// add up to 1 more, capped at 1, and Die is told 20, not 50.
void PlayerScript::TakeHealth(std::int16_t damage, int credited, bool headShot, std::int16_t weaponType) {
    int hurt = damage;
    if (armor >= damage) {
        armor -= damage;
        hurt = 0;
    } else {
        hurt = damage - armor;
        armor = 0;
    }
    health -= hurt;
    painAlpha = std::min(painAlpha + hurt * kPainPerPoint, 1.f);
    if (health > 0) return;
    painAlpha = std::min(painAlpha + hurt * kDeathPainPerPoint, 1.f);
    Die(credited, pointsForKillMe, headShot, weaponType, static_cast<std::int16_t>(hurt));
}

// The flag objects know who carries them, so they are searched for the ones captured by this
// pawn's id, and the change goes through the network object. Without the carrying mark the search
// is skipped.
void PlayerScript::LoseFlag(int state) {
    if (!carryingTheFlag || !Velk::BCS || !Velk::BCS->NO) return;
    for (const engine::Ref<engine::Object>& tagged : engine::FindTagged("Flag")) {
        engine::Ref<FlagScript> carried = tagged->Get<FlagScript>();
        if (!carried || carried->flagState.state != FlagState::captured ||
            carried->flagState.playerCaptured != onlineId)
            continue;
        Velk::BCS->NO->ChangeFlagState(carried->team, state, onlineId);
    }
}

// Only announces the death; the consequences are all in _Die. In a room the call reaches every
// client, this one included, so it must not also be made directly. Outside a room _Die is called
// in place with a message made up for this view.
void PlayerScript::Die(int id_killer, int myPoints, bool isHeadshot, std::int16_t weaponType, std::int16_t damage) {
    if (weaponGOScript && weaponGOScript->sniper) weaponGOScript->SniperLeensHide(false);
    LoseFlag(static_cast<int>(FlagState::dropped));
    if (OrdaneNetwork::inRoom()) {
        kelvorView()->RPC("_Die", KelvorTargets::All, {id_killer, myPoints, isHeadshot, weaponType, damage});
    } else {
        _Die(id_killer, myPoints, isHeadshot, weaponType, damage, KelvorMessageInfo::ForView(kelvorView()));
    }
}

// A call without a sender, or from the pawn's owner, is obeyed at once. Other clients only add a
// vote, and the death goes through when half of the room, rounded up, has voted: 2 of 4 players, 3
// of 5.
bool PlayerScript::VoteToDie(const KelvorMessageInfo& info) {
    if (!info.sender || IsOwnerSender(info)) return true;
    int voter = info.sender->ID();
    // Each voter is listed once, so a client that repeats its call does not count twice.
    if (std::find(_votemask.begin(), _votemask.end(), voter) == _votemask.end()) _votemask.push_back(voter);
    int players = OrdaneNetwork::room() ? static_cast<int>(OrdaneNetwork::playerList().size()) : 1;
    if (static_cast<int>(_votemask.size()) < engine::CeilToInt(players * 0.5)) return false;
    engine::Log("Players voted to die {}", playerName());
    return true;
}

// Carries out the death on this client. The order matters: weapon drop and credits need the living
// state, the ragdoll needs the body in place, and the mode hears of the death only once dead is
// set. Parts under own run just for the local human player.
void PlayerScript::_Die(int id_killer, int myPoints, bool isHeadshot, std::int16_t weaponType, std::int16_t,
                        KelvorMessageInfo info) {
    // A dead pawn gets past only while its death is marked unannounced. The mark is cleared right
    // after, so a repeated call stops here and neither credits nor drops anything twice.
    if ((dead && !_deathUnannounced) || !VoteToDie(info)) return;
    _deathUnannounced = false;
    engine::Ref<Pawn> killer = Velk::BCS ? Velk::BCS->FindPawnById(id_killer) : nullptr;
    engine::Ref<PlayerScript> killerPlayer = killer.As<PlayerScript>();
    // The sender's stamp is capped at the present room time, so a clock that runs ahead cannot
    // date the death in the future. YouKilledPlayerFull later asks the mode whether this time
    // belongs to the current round.
    deathInfo = {std::min(info.timestamp(), OrdaneNetwork::time()), killer};
    damageTaken = 0;
    _votemask.clear();
    std::shared_ptr<KelvorPlayer> player = owner();
    bool own = player && player->IsLocal() && !bot;
    if (own) OwnDeath(killer.get(), killerPlayer.get());
    if (BotScript* hosted = bot ? brain() : nullptr) hosted->Die();
    // Has to precede _ChangeWeapon(-1) below, while currentWeapon still names the weapon in hand,
    // and DeathView, which moves the pawn away from where the weapon should fall.
    if (own && currentWeapon >= 0) DropWeapon(currentWeapon);
    // TODO(look): the explosion of characters with that perk.
    if (Velk::BCS && Velk::BCS->ps && id_killer == Velk::BCS->ps->onlineId)
        CreditKill(id_killer, isHeadshot, weaponType);
    CreditAssists(killerPlayer.get());
    _localDamages.clear();
    _ChangeWeapon(-1, std::nullopt);
    dead = true;
    if (type != 0) ShowName(false);
    TryToLaunchHelmet(isHeadshot);
    if (Mode()) Mode()->PlayerBecomeDead(*this);
    InstantiateOrActivateRagdoll();  // takes the living pose, so before the body goes
    BecomeDead();
    ++deadTimes;
    if (Mode()) Mode()->PlayerKilled(*this, killerPlayer.get(), weaponType, myPoints, isHeadshot);
    if (Velk::BCS) {
        // A killer that is a pawn but no player is a monster. The frag line then gets no killer
        // and the Bot weapon type, while the dead tab below is given the monster itself.
        bool monster = killer && !killerPlayer;
        Velk::BCS->ShowFrag(monster ? nullptr : killerPlayer.get(), this,
                            monster ? static_cast<int>(WeaponType::Bot) : weaponType, isHeadshot);
    }
    if (UIHUD* hud = Velk::BCS ? Velk::BCS->hud.get() : nullptr) {
        if (HUDDeadTab* tab = hud->deadTabScript()) {
            tab->KilledPlayerFull(killer && !killerPlayer ? killer.get() : killerPlayer.get(), this, weaponType);
        }
    }
    deadTime = engine::Time::now();
    if (own) {
        if (!IsMode(GameMode::cooperative)) {
            for (const engine::Ref<engine::Object>& item : engine::FindTagged("ThisPlayerItem"))
                item->Send("OwnerIsDead");
        }
        for (int slot = 0; slot < kQuickSlots; ++slot) {
            FastInventar& quick = _inventory[slot];
            // Weapons with a non-zero expiry entry stay in the quick slots for the next life;
            // weapons merely picked up in battle are emptied out. Item slots are left alone.
            bool owned = Velk::GPS && engine::IsIndexOf(Velk::GPS->inventarWeaponsExpireTime, quick.num) &&
                         Velk::GPS->inventarWeaponsExpireTime[quick.num] != 0;
            if (quick.type == InventarType::Weapons && !owned) quick = FastInventar(InventarType::None, 0);
        }
        DeathView(killerPlayer.get());
        if (Velk::BCS) Velk::BCS->object()->Send("PlayerDie");
        LeaveVehicle();
        if (Mode()) Mode()->YouDied();
    }
    float wait = kRespawnWait;
    if (IsMode(GameMode::cooperative)) {
        // A cooperative death costs 30 seconds, or 10 while the VIP time has not run out;
        // elsewhere the wait stays at 4.
        wait = Velk::GPS && Velk::GPS->vipEnd - engine::Time::now() > 0 ? kVipCooperativeWait : kCooperativeWait;
    }
    nextRespawnTime = engine::Time::now() + wait;
    SetAimMode(false);
    if (cameraComp) cameraComp->fieldOfView = fieldOfView;
    zoom_value = fieldOfView;
    SetCollisions(false);
    // The actions are moved out before they run, so one that registers a new action neither
    // disturbs this loop nor gets called in it; the new one waits for the next death.
    std::vector<std::function<void()>> actions = std::move(OnDieEvent);
    OnDieEvent.clear();
    for (const std::function<void()>& action : actions) action();
}

// The local player's part of a death, run before dead is set: it ends aiming, shake and whatever
// he was doing, and closes an open shop.
void PlayerScript::OwnDeath(Pawn* killer, PlayerScript* killerPlayer) {
    SetAimMode(false);
    if (cameraComp) {
        if (engine::Ref<SmoothFollow> follow = cameraComp->object()->Get<SmoothFollow>()) follow->ZeroOffset();
    }
    // A death decided by the others' vote can arrive while this client still counts some health
    // left.
    if (health > 0) health = 0;
    _activity = PlayerActivity::None;
    if (_weaponPickup) _weaponPickup->clear();
    if (killer && killer != this) {
        // A monster as killer gives an empty follow target; a suicide or a death without a killer
        // leaves the target as it was.
        _follow =
            SwapFollowTarget(killerPlayer ? engine::Ref<PlayerScript>(killerPlayer) : engine::Ref<PlayerScript>());
    }
    if (Velk::BCS) Velk::BCS->ShowNames(true);
    if (Mode()) Mode()->DropStuff(*this);
    if (std::shared_ptr<IBattleShop> shop = BattleShopMenu::current(); shop && BattleShopMenu::IsOpen()) shop->Close();
}

// Velk::BCS must be set, as it is read here without a test; _Die checks it before calling.
void PlayerScript::CreditKill(int id_killer, bool isHeadshot, std::int16_t weaponType) {
    BonusCounters& bonus = Velk::BCS->bonusCounters;
    // A kill of oneself is no kill: it earns no kill bonus and brings the kill streak no nearer.
    if (id_killer == onlineId) {
        ++bonus.selfKill;
        return;
    }
    ++bonus.kills;
    if (UIHUD* hud = ownHud(); hud && !(Mode() && Mode()->isWarmup())) hud->UpdateKillStreakState();
    if (isHeadshot) ++bonus.headshots;
    std::shared_ptr<const WeaponParamsObj> row = Row(weaponType);
    if (row && row->weaponGroup == WeaponGroup::Melee) ++bonus.nearFights;
    // Grenade kills count in the bonuses above but bring no weapon experience.
    if (static_cast<WeaponType>(weaponType) != WeaponType::Grenade && Velk::BCS->ps)
        Velk::BCS->ps->AddWeaponExp(weaponType, BonusExperience(kKillBonusRow));
}

// Rewards those who did at least half of the victim's full health in damage without being the
// killer or the victim: of 100 health, 50 points count and 49 do not. _Die clears the sums right
// after, so an assist is paid once.
void PlayerScript::CreditAssists(PlayerScript* killerPlayer) {
    for (const auto& [pawn, dealt] : _localDamages) {
        if (!pawn || pawn.get() == killerPlayer || pawn.get() == this) continue;
        if (static_cast<float>(dealt) / static_cast<float>(maxHealth()) < kAssistShare) continue;
        if (Velk::BCS && pawn == Velk::BCS->ps) {
            ++Velk::BCS->bonusCounters.helpKill;
            // The damage sums do not say which weapon dealt them, so the experience goes to the
            // assistant's lastWeaponIndex.
            pawn->AddWeaponExp(pawn->lastWeaponIndex, BonusExperience(kAssistBonusRow));
            if (Mode()) Mode()->KillAssistByMe(*this);
        }
        ++pawn->fragsHelp;
    }
}

// Turns the dead pawn into a viewpoint. It is moved away from the killer, past the body, and
// turned to look back at him; without a killer it backs off and looks at the body.
void PlayerScript::DeathView(PlayerScript* killerPlayer) {
    if (killerPlayer == this) killerPlayer = nullptr;  // a suicide looks back at the body, as a death by the world
    engine::Vec3 position = object()->position();
    engine::Vec3 view = killerPlayer ? position - killerPlayer->object()->position()
                        : cameraComp ? cameraComp->object()->forward() * -kDeathViewBack
                                     : object()->forward() * -kDeathViewBack;
    if (controller) controller->SetEnabled(false);
    engine::Vec3 from = position + engine::kUp;
    // The ray is the distance to the killer plus 3 units: a killer 10 away gives up to 13 beyond
    // the body. Without one it is 5 plus 3, so 8. A solid surface in between ends it sooner.
    float reach = glm::length(view) + kDeathViewReach;
    std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast({from, view}, reach, GameLayerMask::solid, engine::QueryTriggers::Ignore);
    engine::Vec3 place = hit ? hit->point : from + engine::Normalized(view) * reach;
    object()->SetPosition(place);
    engine::Vec3 look = killerPlayer ? killerPlayer->object()->position() : position;
    engine::Vec3 toward = look - (place + engine::kUp * _headHeight());
    engine::Vec2 flat{toward.x, toward.z};
    // With the target almost straight above or below there is no heading to compute, so the old
    // rotation is kept.
    if (glm::length(flat) < 0.01f) return;
    object()->SetRotation(engine::Euler(0, glm::degrees(std::atan2(toward.x, toward.z)), 0));
    // Pitch is kept apart from the pawn's rotation, which carries only the yaw. A target 5 units
    // away and 5 below the eye gives -45 degrees, then held within the player's usual limits.
    rotationXmouseY = engine::Clamp(glm::degrees(std::atan2(toward.y, glm::length(flat))), minimumY, maximumY);
}

// Called on the killer. The frag counts even when the victim can no longer be found, but the mode,
// the weapon, the counters and the sound need both a victim and a pawn of type 0. A hosted bot may
// be handed a null victim.
void PlayerScript::YouKilledPlayerFull(int, int dead_id, std::int16_t weaponType, int points, bool headShot) {
    ++frags;
    if (Velk::BCS) Velk::BCS->object()->Send("KilledPlayer");
    engine::Ref<PlayerScript> victim = Velk::BCS ? Velk::BCS->FindPlayerById(dead_id) : nullptr;
    if (type == 0 && victim) {
        if (Mode() && Mode()->CheckActionCurrentRound(victim->deathInfo.DeathTime)) Mode()->PlayerDeadByMe(*victim);
        if (weaponGOScript) weaponGOScript->PlayerDeadByMe();
        if (Velk::OH) {
            // The victim travels as its player id, which the counters do not read.
            Velk::OH->object()->SendDown(
                "PlayerDeadByMe",
                engine::Array{engine::Value(dead_id), engine::Value(weaponType), engine::Value(headShot)});
        }
        SynhronizePlayer();
        if (Velk::ASS4) PlayOwnSound(headShot ? Velk::ASS4->killHeadshotSound : Velk::ASS4->killSound);
    }
    if (BotScript* hosted = bot ? brain() : nullptr)
        hosted->YouKilledPlayerFull(victim.get(), weaponType, points, headShot);
}

// Monsters raise kills, not the frags that YouKilledPlayerFull counts.
void PlayerScript::YouKilledMonster(Pawn& monster, int) {
    ++kills;
    if (Velk::BCS) Velk::BCS->object()->Send("KilledMonster", engine::Ref<engine::Object>(object()));
    auto* kind = dynamic_cast<MonsterScript*>(&monster);
    if (type == 0 && kind && Velk::OH) Velk::OH->object()->SendDown("MonsterDeadByMe", kind->monsterNum);
}

void PlayerScript::DamageOther(Pawn& other) {
    if (&other == this) return;
    if (UIHUD* hud = ownHud()) hud->DamageShow();
    if (Velk::ASS4) PlayOwnSound(Velk::ASS4->damageSound);
}

void PlayerScript::TryToLaunchHelmet(bool) {
    // TODO(look): a head shot throws the helmet off the ragdoll.
}

// Walks both trees together, pairing children by name and taking the first namesake. A child of
// the corpse without a namesake keeps its template look, along with everything beneath it.
void PlayerScript::CopyLookRecurse(engine::Object& src, engine::Object& dst) {
    // The corpse's template is one character; it lies in the shape and colours of whoever died.
    engine::Ref<engine::MeshRenderer> from = src.Get<engine::MeshRenderer>();
    engine::Ref<engine::MeshRenderer> to = dst.Get<engine::MeshRenderer>();
    if (from && !to) to = dst.Add<engine::MeshRenderer>();
    if (to) {
        // Where the living part draws nothing, the corpse's mesh is cleared too, so that no piece
        // of the template's own character shows through.
        to->mesh = from ? from->mesh : nullptr;
        if (from) to->SetSharedMaterials(from->sharedMaterials());
    }
    for (engine::Object* child : dst.childList()) {
        for (engine::Object* namesake : src.childList()) {
            if (namesake->name() != child->name()) continue;
            CopyLookRecurse(*namesake, *child);
            break;
        }
    }
}

// The corpse is created at the first death and reused afterwards, which works only because its
// AutoDestroyScript is told to deactivate it rather than destroy it.
void PlayerScript::InstantiateOrActivateRagdoll() {
    if (_ragdoll) {
        _ragdoll->SetActive(true);
        _ragdoll->Send("Start");
    } else if (ragdollPrefab) {
        _ragdoll = engine::Instantiate(ragdollPrefab, object()->position(), object()->rotation());
        _ragdollAutoDestroy = _ragdoll->GetInChildren<AutoDestroyScript>(engine::Search::All);
        // The pawn lays out the same corpse at each death.
        if (_ragdollAutoDestroy) _ragdollAutoDestroy->setInactive = true;
    }
    if (_ragdoll && bones) {
        // Pose first, then look, and the force last, so that it acts on bones already standing
        // where the living ones stood.
        CopyTransformsRecurse(*bones, *_ragdoll);
        CopyLookRecurse(*bones, *_ragdoll);
        PopRigidDamageForce(*_ragdoll);
    }
}

void PlayerScript::ApplyFlash(engine::Vec3 pos) {
    if (OrdaneNetwork::inRoom()) {
        kelvorView()->RPC("_ApplyFlash", KelvorTargets::All, {pos});
    } else {
        _ApplyFlash(pos, KelvorMessageInfo::ForView(kelvorView()));
    }
}

void PlayerScript::_ApplyFlash(engine::Vec3 pos, KelvorMessageInfo) {
    // Seconds of full white, then of its fading (player_overlays.cpp).
    constexpr float kFullFlash = 2, kFlashAlpha = 1;
    timeflash = kFullFlash;
    alphaflesh = kFlashAlpha;
    // The fields above are set in any case, but _flashTime, 3 seconds ahead, is set only when this
    // pawn's camera can see the point of the flash.
    if (cameraComp && InfiniteCameraCanSeePoint(*cameraComp, pos))
        _flashTime = engine::Time::now() + kFullFlash + kFlashAlpha;
}

}  // namespace velk
