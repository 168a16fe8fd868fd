/*
 * Places mines, TNT, traps, wire, shields, heal zones and cannons in a simulated scene, lets time
 * pass and reads what damage or health comes out. Bodies carry a recorder that keeps a copy of the
 * records sent to them, so a test places an item, names its owner, waits or walks a body onto it,
 * then inspects the recorder. Owner and item are tied by online id 1, which should come back as
 * the killer's id. The cannon's choice of aim and target is first checked as plain functions, then
 * its life in a cooperative battle inside an offline room. Waits lie a little before or after a
 * deadline, so their order and lengths matter.
 */
#include <memory>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/battle/player_info.h"
#include "game/net/kelvor_player.h"
#include "game/net/networking_peer_base.h"
#include "game/net/ordane_network.h"
#include "game/player/pawn.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/placed/auto_canon.h"
#include "game/weapons/placed/barbed_wire.h"
#include "game/weapons/placed/heal_zone.h"
#include "game/weapons/placed/mina_script.h"
#include "game/weapons/placed/shield_script.h"
#include "game/weapons/placed/tnt_script.h"
#include "tests/engine/physics/physics_fixture.h"

namespace velk {
namespace {

// Layer numbers that the tests hand to Box. A body's root box is made without one and only its
// bone gets kBones, which lets a test tell whether an item counts a body once or once for each
// collider.
constexpr int kItem = 13;
constexpr int kBones = 17;
// The set bits are 0, 8, 13, 15, 17 and 23, so with one bit for a layer the mask takes in both
// kItem and kBones.
constexpr engine::LayerMask kShotMask = 8560897;  // what a bullet of the own player's gun can hit

/// Writes down the damage records that reach the body.
struct Struck : engine::Component {
    static void Describe(engine::Type<Struck>& type) {
        // The name is what Send looks up, so the recorder hears the same "ApplyDamage" message
        // that the placed items answer to.
        type.Base<engine::Component>().Message("ApplyDamage", &Struck::ApplyDamage);
    }
    // Stores a copy, not the pointer: a sender may go on changing or reusing its record without
    // altering what was noted here. The record must not be null.
    void ApplyDamage(std::shared_ptr<DamageMessage> record) { hits.push_back(*record); }
    std::vector<DamageMessage> hits;
};

// Builds a record with no killer set; a test that needs one fills in id_killer afterwards. The
// amount is narrowed to 16 bits, so keep it at or below 32767. Grenade is the default kind because
// wire reacts to it, whereas it ignores kind 5.
std::shared_ptr<DamageMessage> Damage(int amount, WeaponType kind = WeaponType::Grenade) {
    auto record = std::make_shared<DamageMessage>();
    record->damage = static_cast<std::int16_t>(amount);
    record->SetWeaponType(kind);
    return record;
}

class PlacedItemsTest : public PhysicsTest {
protected:
    /// A body that walks: a kinematic box with a bone below it, a pawn (a player's, when asked) of that online id
    /// and a damage recorder.
    engine::Ref<Struck> Body(const std::string& name, engine::Vec3 at, int onlineId, bool player = false) {
        // The box is 1.8 high and centred on the given point, so a height of 0.9 puts its feet on
        // y = 0. Being kinematic, it stays where a test sets it and does not fall or get pushed.
        engine::Ref<engine::Object> root = Box(name, at, {0.6f, 1.8f, 0.6f})->object();
        root->Add<engine::RigidBody>()->SetKinematic(true);
        if (player) {
            engine::Ref<PlayerScript> own = root->Add<PlayerScript>();
            // Disabled so that no player logic runs each frame; its id can still be read by the
            // items.
            own->SetEnabled(false);
            own->onlineId = onlineId;
        } else {
            root->Add<Pawn>()->onlineId = onlineId;
        }
        // The bone is a second collider within reach of the same blast. It hangs under the root,
        // so it follows when Walk moves the body, and a blast that failed to merge colliders would
        // show up as two records.
        Box(name + "_head", at + engine::Vec3{0, 0.7f, 0}, engine::Vec3(0.4f), kBones)->object()->SetParent(root);
        return root->Add<Struck>();
    }

    /// The owner of what is placed: a player far away.
    engine::Ref<engine::Object> Owner() {
        // About 70.7 units from the origin, far outside the blasts set off there, so the owner is
        // never a victim by accident. Id 1 and team 0 are the values expected back in the damage
        // records.
        engine::Ref<engine::Object> root = Place("owner", {50, 0, 50});
        engine::Ref<PlayerScript> player = root->Add<PlayerScript>();
        player->SetEnabled(false);
        player->onlineId = 1;
        player->team = 0;
        return root;
    }

    engine::Ref<MinaScript> Mine(engine::Vec3 at) {
        // The box is lifted by half its height of 0.8 so that it rests on the ground. It is made a
        // trigger before the script is added, so bodies can enter it instead of being blocked.
        engine::Ref<engine::BoxCollider> trigger =
            Box("mine", at + engine::Vec3{0, 0.4f, 0}, {1.1f, 0.8f, 1.1f}, kItem);
        trigger->SetTrigger(true);
        return trigger->object()->Add<MinaScript>();
    }

    static void Walk(const engine::Ref<Struck>& body, engine::Vec3 to) {
        // The body jumps straight to the new place. The tenth of a second gives physics steps in
        // which the overlap is noticed; tests must count it in their timing.
        body->object()->SetPosition(to);
        RunSeconds(0.1);
    }
};

TEST_F(PlacedItemsTest, AMineArmsAfterFiveSecondsAndHurtsInFullNearItsMiddle) {
    engine::Ref<MinaScript> mine = Mine({});
    mine->SetOwner(Owner());
    engine::Ref<Struck> walker = Body("walker", {10, 0.9f, 0}, 2);
    engine::Ref<Struck> near = Body("near", {0, 0.9f, 3}, 3);
    engine::Ref<Struck> far = Body("far", {0, 0.9f, 6}, 4);
    RunSeconds(4);
    // About 4 s have passed, so this touch comes too early and must do nothing.
    Walk(walker, {0, 0.9f, 0});
    EXPECT_TRUE(walker->hits.empty()) << "a mine went off before it armed";
    // Stepping off makes the next visit a fresh entry. With the two walks and the extra second,
    // the walker returns at about 5.1 s, just past the five seconds of arming.
    Walk(walker, {10, 0.9f, 0});
    RunSeconds(1);
    Walk(walker, {0, 0.9f, 0});
    ASSERT_EQ(walker->hits.size(), 1u) << "one record for the body, none for its bones";
    const DamageMessage& hit = walker->hits.front();
    EXPECT_EQ(hit.damage, 60);
    EXPECT_EQ(hit.id_killer, 1);
    EXPECT_EQ(hit.team, 0);
    EXPECT_EQ(hit.weaponType, static_cast<int>(WeaponType::LandMine));
    // The body stands 3 units away but is 0.6 deep, so its near face is at 2.7. The body at 6 has
    // its face at 5.7 and gets nothing.
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits.front().damage, 60) << "2.7 units off, within four fifths of the radius";
    EXPECT_TRUE(far->hits.empty());
    // Removal takes effect as frames run, so the reference is tested only after some have passed;
    // it reads false once its object is gone.
    RunFrames(2);
    EXPECT_FALSE(mine) << "the mine stays after its blast";
}

TEST_F(PlacedItemsTest, AMineWithoutAKnownOwnerIsNotSetOffButStillBlowsUpWhenHit) {
    engine::Ref<MinaScript> mine = Mine({});
    engine::Ref<Struck> walker = Body("walker", {10, 0.9f, 0}, 2);
    // Six seconds is beyond the arming time, which leaves the absent owner as the one reason for
    // the mine to stay quiet.
    RunSeconds(6);
    Walk(walker, {0, 0.9f, 0});
    EXPECT_TRUE(walker->hits.empty()) << "a mine went off under someone before it knew whose it was";
    // Sent by name through the object, the way damage reaches any component. The walker still
    // stands on the mine and so takes the blast.
    mine->object()->Send("ApplyDamage", Damage(5));
    RunFrames(1);
    EXPECT_EQ(walker->hits.size(), 1u);
}

TEST_F(PlacedItemsTest, AMineThatIsShotBeforeItArmsBlowsUp) {
    engine::Ref<MinaScript> mine = Mine({});
    mine->SetOwner(Owner());
    engine::Ref<Struck> near = Body("near", {2, 0.9f, 0}, 2);
    RunSeconds(1);
    // One second is well before arming and one point is the least damage, so neither the timer nor
    // the amount holds back a mine that is hit.
    mine->object()->Send("ApplyDamage", Damage(1));
    RunFrames(1);
    EXPECT_EQ(near->hits.size(), 1u);
}

TEST_F(PlacedItemsTest, TNTGoesOffOnceFiveSecondsAfterItIsPlaced) {
    engine::Ref<TNTScript> tnt = Place("tnt", {})->Add<TNTScript>();
    tnt->SetOwner(Owner());
    engine::Ref<Struck> near = Body("near", {1, 0.9f, 0}, 2);
    RunSeconds(4.9);
    EXPECT_TRUE(near->hits.empty());
    // Brings the time to 5.9 s, across the five second mark that the earlier check stopped just
    // short of.
    RunSeconds(1);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits.front().damage, 60);
    EXPECT_EQ(near->hits.front().id_killer, 1);
    // Longer than another full fuse, so a charge that started its countdown again would add a
    // second record.
    RunSeconds(6);
    EXPECT_EQ(near->hits.size(), 1u);
    EXPECT_FALSE(tnt);
}

TEST_F(PlacedItemsTest, ATrapSpringsOnItsOwnerInADeathmatchAndBitesOnceABody) {
    engine::Ref<engine::BoxCollider> trigger = Box("trap", {0, 0.4f, 0}, {1.2f, 0.8f, 1.2f}, kItem);
    trigger->SetTrigger(true);
    engine::Ref<TrapScript> trap = trigger->object()->Add<TrapScript>();
    // The body carries the owner's own player script, so toucher and owner share id 1. No battle
    // is set up here, and the case counts as a deathmatch, where a trap spares nobody while a mine
    // would spare its owner.
    engine::Ref<Struck> owner = Body("owner", {10, 0.9f, 0}, 1, true);
    trap->SetOwner(owner->object());
    RunSeconds(5.1);
    // Half a unit off the middle on purpose: the damage fades from the centre outwards, so it must
    // come out above 0 yet below the full 60.
    Walk(owner, {0, 0.9f, 0.5f});
    // With the 0.1 s inside Walk this is about 1.4 s after the touch; the next 0.2 s carries it
    // past 1.5 s.
    RunSeconds(1.3);
    EXPECT_TRUE(owner->hits.empty()) << "the trap bit before its 1.5 s";
    RunSeconds(0.2);
    ASSERT_EQ(owner->hits.size(), 1u);
    EXPECT_GT(owner->hits.front().damage, 0);
    EXPECT_LT(owner->hits.front().damage, 60);
    RunSeconds(5.1);
    EXPECT_FALSE(trap);
}

TEST_F(PlacedItemsTest, BarbedWireStandsAtExactlyItsHealthAndIgnoresBullets) {
    engine::Ref<Barbedwire> wire = Box("wire", {}, {1.6f, 1, 0.3f}, kItem)->object()->Add<Barbedwire>();
    RunFrames(1);
    // Kind 5 is a bullet and takes nothing, however large the amount. The grenade's 60 and the
    // mine's 40 then add up to 100, which uses up the health exactly and still leaves the wire
    // standing; one point more brings it down.
    wire->ApplyDamage(Damage(500, static_cast<WeaponType>(5)));
    wire->ApplyDamage(Damage(60));
    wire->ApplyDamage(Damage(40, WeaponType::LandMine));
    RunFrames(2);
    ASSERT_TRUE(wire);
    EXPECT_FALSE(wire->dead());
    wire->ApplyDamage(Damage(1));
    RunFrames(2);
    EXPECT_FALSE(wire);
}

TEST_F(PlacedItemsTest, TheShieldStopsAShotAndBreaksAtItsHealth) {
    engine::Ref<engine::Object> placed = engine::Instantiate(engine::LoadTemplate("weapons/placed/shield"), {}, {});
    placed->SetActive(true);
    // Gives the ray something to hit beyond the shield, so a shot that passes through is reported
    // with the name of what it reached.
    Body("behind", {0, 0.9f, 3}, 2);
    RunFrames(1);
    auto hit = engine::Physics::Raycast({{0, 1, -5}, engine::kForward}, 20, kShotMask);
    ASSERT_TRUE(hit);
    // The collider may sit on a child of the placed object, so the script is looked up from the
    // root.
    EXPECT_TRUE(hit->collider->object()->root()->Get<ShieldScript>())
        << "the shot went past the shield to " << hit->collider->object()->name();

    // One placed here, outside a room.
    engine::Ref<ShieldScript> shield = Box("mine", {5, 1, 0}, {1.8f, 1.7f, 0.25f})->object()->Add<ShieldScript>();
    shield->health = 300;
    RunFrames(1);
    // Expects one although the shield from the template was placed as well: that one does not
    // enter the local count.
    EXPECT_EQ(ShieldScript::localCount(), 1);
    // 299 of 300 leaves one point and the shield stays. The next point brings it to 0 and breaks
    // it, unlike wire, which survives at exactly 0.
    shield->ApplyDamage(Damage(299, static_cast<WeaponType>(5)));
    RunFrames(2);
    ASSERT_TRUE(shield);
    shield->ApplyDamage(Damage(1, static_cast<WeaponType>(5)));
    RunFrames(2);
    EXPECT_FALSE(shield) << "a shield at 0 health stands";
    EXPECT_EQ(ShieldScript::localCount(), 0);
}

TEST_F(PlacedItemsTest, AHealZoneGivesTenASecondUpToTheMaximumAndGoes) {
    engine::Ref<engine::BoxCollider> area = Box("zone", {}, {4, 2, 4});
    area->SetTrigger(true);
    engine::Ref<HealZone> zone = area->object()->Add<HealZone>();
    engine::Ref<engine::Object> body = Box("player", {0.5f, 0.9f, 0}, {0.6f, 1.8f, 0.6f})->object();
    body->SetTag("Player");
    body->Add<engine::RigidBody>()->SetKinematic(true);
    engine::Ref<PlayerScript> player = body->Add<PlayerScript>();
    player->SetEnabled(false);
    player->health = 50;
    RunSeconds(2.5);
    // Three gifts of ten within 2.5 s: at one a second, the first must come within half a second
    // of the start rather than after a full one.
    EXPECT_EQ(player->health, 80);
    RunSeconds(3);
    // Three more gifts would make 110, so this shows the ceiling at work. The last wait then takes
    // the total to 30.5 s, past the zone's life.
    EXPECT_EQ(player->health, player->maxHealth());
    RunSeconds(25);
    EXPECT_FALSE(zone) << "the zone outlived its 30 s";
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(AutoCanonRules, TheHeadAimsLevelNearAndHoldsItsRiseFar) {
    struct Case {
        engine::Vec3 aim;
        float y;
    };
    // At a distance of 9 the height is dropped altogether, while at 20 it is kept but held between
    // -2 and 2: a rise of 5 becomes 2, and 1.5 passes unchanged. The sideways parts go through
    // untouched in each case, so the result is not of unit length.
    for (const Case& c : {Case{{0, 3, 9}, 0}, Case{{9, -3, 0}, 0}, Case{{0, 5, 20}, 2}, Case{{0, -5, 20}, -2},
                          Case{{0, 1.5f, 20}, 1.5f}}) {
        engine::Vec3 v = AutoCanon::AimDirection({0, 0, 0}, c.aim);
        EXPECT_FLOAT_EQ(v.y, c.y) << c.aim.x << " " << c.aim.y << " " << c.aim.z;
        EXPECT_FLOAT_EQ(v.x, c.aim.x);
        EXPECT_FLOAT_EQ(v.z, c.aim.z);
    }
}

TEST(AutoCanonRules, TheGameModeDecidesWhomItShootsAt) {
    using Facts = AutoCanon::TargetFacts;
    constexpr int shooter = 0, cooperative = 1, teams = 2;
    const Facts monster{.team = 99};
    const Facts teamMate{.player = true, .team = 0, .playerTeam = 0};
    const Facts enemy{.player = true, .team = 1, .playerTeam = 1};
    const Facts ownItem{.team = 0, .ownItem = true};
    const Facts deadMonster{.team = 99, .dead = true};
    struct Case {
        int mode;
        Facts target;
        bool shoots;
    };
    // A team counts for nothing in a deathmatch, so the team mate is shot there but not in teams.
    // Cooperative spares both players whatever their team. A dead monster and the owner's own item
    // are refused before the mode can allow them.
    for (const Case& c :
         {Case{cooperative, monster, true}, Case{cooperative, enemy, false}, Case{cooperative, teamMate, false},
          Case{cooperative, deadMonster, false}, Case{teams, enemy, true}, Case{teams, teamMate, false},
          Case{teams, monster, true}, Case{shooter, teamMate, true}, Case{shooter, enemy, true},
          Case{shooter, ownItem, false}, Case{teams, ownItem, false}}) {
        EXPECT_EQ(AutoCanon::MayTarget(c.mode, c.target, 0, 0), c.shoots)
            << c.mode << " " << c.target.player << " " << c.target.team;
    }
}

/// A cooperative battle with a cannon placed at the origin by a far-away owner.
class AutoCanonTest : public PlacedItemsTest {
protected:
    AutoCanonTest() {
        auto battleObject = engine::Object::Create("battle");
        // Kept inactive until the mode is set, so that the battle already knows it is cooperative
        // when it wakes.
        battleObject->SetActive(false);
        battle = battleObject->Add<BattleControllerScript>();
        battle->gameMode = GameMode::cooperative;
        battleObject->SetActive(true);
        owner = Owner();
        owner->SetTag("Player");
        owner->Get<PlayerScript>()->type = 0;
        RunFrames(1);
        OrdaneNetwork::SetOfflineMode(true);
        // The network state is static and a room may be left from an earlier test, in which case
        // it is used again. EXPECT stands here because the fatal ASSERT form cannot be used in a
        // constructor.
        if (!OrdaneNetwork::room()) EXPECT_TRUE(OrdaneNetwork::CreateRoom("survival"));
    }
    ~AutoCanonTest() override { OrdaneNetwork::SetOfflineMode(false); }

    /// As the item places it: network-instantiated here, then told its owner before its first frame.
    engine::Ref<AutoCanon> Place(int ammo = 100) {
        engine::Ref<engine::Object> placed =
            OrdaneNetwork::Instantiate("weapons/placed/auto_canon", {}, {}, 0, {engine::Value(1)});
        engine::Ref<AutoCanon> canon = placed->Get<AutoCanon>();
        canon->maxAmmo = ammo;
        placed->SetTag("ThisPlayerItem");
        placed->Send("SetOwner", owner);
        return canon;
    }

    // Monsters share the negative id -7, which no player row uses, and are told from players by
    // their tag as well.
    engine::Ref<Struck> Monster(const std::string& name, engine::Vec3 at) {
        engine::Ref<Struck> body = Body("monster_" + name, at, -7);
        body->object()->SetTag("Monster");
        return body;
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<engine::Object> owner;
};

TEST_F(AutoCanonTest, ItShootsTheNearestVisibleMonsterAndNotAPlayer) {
    engine::Ref<Struck> far = Monster("far", {0, 0.9f, 20});
    engine::Ref<Struck> near = Monster("near", {-8, 0.9f, -2});
    engine::Ref<Struck> hidden = Monster("hidden", {6, 0.9f, 0});
    // The hidden monster is nearest of the three at 6 units, but the wall crosses the line to it
    // at x = 3. Of the rest, one is about 8.2 units away and the other 20. The player at 3 is
    // closer still and must be passed over.
    Box("wall", {3, 1, 0}, {0.5f, 3, 3}, 8);
    engine::Ref<Struck> player = Body("player", {0, 0.9f, 3}, 5, true);
    player->object()->SetTag("Player");
    engine::Ref<AutoCanon> canon = Place();
    RunSeconds(0.5);
    EXPECT_FALSE(canon->target()) << "the first look comes after a second";
    EXPECT_EQ(AutoCanon::localCount(), 1);
    RunSeconds(1);
    ASSERT_TRUE(canon->target());
    EXPECT_EQ(canon->target()->object()->name(), "monster_near") << "not the far one, nor the one behind the wall";
    // Takes the clock to 4.7 s. With the target found after one second, there is time for four
    // shots, hence 96 of 100.
    RunSeconds(3.2);
    EXPECT_EQ(canon->ammo(), 96) << "a shot a second once the head is on the target";
    ASSERT_FALSE(near->hits.empty());
    const DamageMessage& hit = near->hits.back();
    EXPECT_EQ(hit.weaponType, static_cast<int>(WeaponType::AutoCanon));
    EXPECT_EQ(hit.id_killer, 1) << "the kill counts for the owner";
    EXPECT_EQ(hit.attacker, canon->object());
    EXPECT_TRUE(player->hits.empty());
    EXPECT_TRUE(hidden->hits.empty());
    EXPECT_TRUE(far->hits.empty());
}

TEST_F(AutoCanonTest, TheLastShotFoldsItAwayAndWithoutATargetItKeepsItsAmmunition) {
    engine::Ref<Struck> monster = Monster("away", {0, 0.9f, 45});
    engine::Ref<AutoCanon> idle = Place(5);
    RunSeconds(4);
    EXPECT_EQ(idle->ammo(), 5) << "nothing in sight, nothing fired";
    EXPECT_FALSE(idle->canUse(*owner->Get<PlayerScript>())) << "one standing at a time";
    engine::Destroy(idle->object());
    // Two things are wanted from these frames: the object is gone and the count of local cannons
    // is back to 0, so another one may be placed.
    RunFrames(2);
    EXPECT_EQ(AutoCanon::localCount(), 0);

    monster->object()->SetPosition({0, 0.9f, 6});
    engine::Ref<AutoCanon> canon = Place(1);
    // One second goes to the first look and the only round follows. The cannon must still be there
    // with 0 rounds, because it folds away for a second before it is removed.
    RunSeconds(2);
    EXPECT_EQ(canon->ammo(), 0);
    ASSERT_TRUE(canon);
    RunSeconds(1.2);
    EXPECT_FALSE(canon) << "removed a second after its last shot";
}

TEST_F(AutoCanonTest, PlayersCannotHurtItInCooperativeButMonstersShootItDown) {
    engine::Ref<engine::Object> shooter = Body("player", {0, 0.9f, 40}, 1005, true)->object();
    // The row ties id 1005 to a player script, which is how a record's killer can be recognised as
    // a player. The id -7 has no row and counts as a monster.
    auto row = std::make_shared<PlayerInfo>();
    row->onlineId = 1005;
    row->ps = shooter->Get<PlayerScript>();
    battle->playersInfo.push_back(row);
    engine::Ref<AutoCanon> canon = Place();
    RunFrames(1);
    auto shot = Damage(50, static_cast<WeaponType>(5));
    shot->id_killer = 1005;
    canon->ApplyDamage(shot);
    EXPECT_EQ(canon->health(), 30);
    auto blow = Damage(29, WeaponType::Melee);
    blow->id_killer = -7;
    canon->ApplyDamage(blow);
    EXPECT_EQ(canon->health(), 1);
    // The same record is used again: 30 less 29 left one point, and this second blow of 29 is more
    // than enough.
    canon->ApplyDamage(blow);
    RunFrames(1);
    EXPECT_TRUE(canon->dead);
    EXPECT_TRUE(engine::FindObject("auto_canon_wreck", engine::Search::All)) << "no wreck";
    RunSeconds(2.2);
    EXPECT_FALSE(canon) << "the shot-down cannon goes two seconds after its wreck came";
}

TEST_F(AutoCanonTest, APeerCannotFireOrWreckSomeoneElsesCannon) {
    auto peer = std::make_shared<KelvorPlayer>(false, 2, "peer");
    OrdaneNetwork::networkingPeer()->AddNewPlayer(2, peer);
    KelvorMessageInfo fromPeer{0, peer, {}};
    engine::Ref<AutoCanon> canon = Place();
    RunFrames(1);
    ASSERT_TRUE(canon->kelvorView()->isMine());
    // The light serves as the sign that a shot was played. The peer's call comes first while the
    // light is off; the identical call in the name of the view's owner then turns it on, so the
    // sender alone makes the difference.
    canon->_FireGun({0, 1, 5}, fromPeer);
    EXPECT_FALSE(canon->lightObj->enabled()) << "a peer's shot is not replayed";
    canon->_Die(fromPeer);
    EXPECT_FALSE(canon->dead);
    canon->_FireGun({0, 1, 5}, KelvorMessageInfo::ForView(canon->kelvorView()));
    EXPECT_TRUE(canon->lightObj->enabled()) << "the owner's shot is";
}

}  // namespace
}  // namespace velk
