/*
 * Runs the player's pawn in a practice battle and checks its rules: damage and armour, death and
 * respawn, weapons, items, sounds and the messages between clients. The battle controller enters
 * the own pawn, and RemotePawn adds copies that stand for other players. Network calls are made
 * directly, with a KelvorMessageInfo that says who sent them and when, and state is carried by
 * writing a KelvorStream and reading it back. Spawn protection lasts about three seconds, so tests
 * that hurt a pawn mostly run 3.1 seconds first. The pawn, the battle's player table and its bonus
 * counters are shared state, and a copy has to be in that table before it can be looked up by id.
 */
#include <memory>

#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/net/kelvor_player.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/ordane_network.h"
#include "game/player/look/dress_script.h"
#include "game/player/player_script.h"
#include "game/weapons/damage_message.h"
#include "game/weapons/magic_items.h"
#include "game/weapons/pawn_link.h"
#include "game/weapons/pickups.h"
#include "game/weapons/projectiles/explosion.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_script.h"
#include "game/world/map_item.h"
#include "tests/game/battle/battle_ground.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

/// A practice battle on a floor: the controller enters the own pawn from the player template in an offline room.
class PawnTest : public SceneTest {
protected:
    // The ground comes first so that the pawn has a floor to land on. The controller needs the two
    // frames to enter the pawn; battle->ps is read after them.
    PawnTest() {
        MakeBattleGround();
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        RunFrames(2);
        pawn = battle->ps;
    }

    /// A copy of the template that this client does not control, as another player's pawn is.
    engine::Ref<PlayerScript> RemotePawn(int viewId = 2001) {
        // The copy stands 3 units to the side, clear of the own pawn. Its view id is set before
        // its first frame, so it starts under that id. The thousands of the id name the owner:
        // 2001 belongs to actor 2.
        auto made = engine::Instantiate(engine::LoadTemplate("player/player"), Vec3{3, 0.1f, 0}, {});
        made->Get<KelvorView>()->SetViewID(viewId);  // of a player who is not in this room
        RunFrames(1);
        return made->Get<PlayerScript>();
    }

    // Bone and position are left unset. A test that cares where the hit landed fills in tr and
    // damagePos itself.
    static std::shared_ptr<DamageMessage> Hit(int damage, int killer, WeaponType kind = WeaponType::Generic) {
        auto dm = std::make_shared<DamageMessage>();
        dm->damage = static_cast<std::int16_t>(damage);
        dm->id_killer = killer;
        dm->SetWeaponType(kind);
        return dm;
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<PlayerScript> pawn;
};

TEST_F(PawnTest, TheOwnPawnEntersTheBattleAliveOnItsSpawnPoint) {
    ASSERT_TRUE(pawn);
    EXPECT_EQ(pawn->type, 0);
    EXPECT_EQ(pawn->viewType, 0);
    EXPECT_EQ(pawn->health, 100);
    EXPECT_EQ(pawn->onlineId, pawn->kelvorView()->viewID());
    EXPECT_FALSE(pawn->dead);
    EXPECT_EQ(battle->FindPlayerById(pawn->onlineId), pawn);
    // A second is enough for the pawn to drop onto the floor and settle.
    RunSeconds(1);
    EXPECT_TRUE(pawn->grounded);
    EXPECT_NEAR(pawn->object()->position().y, 0, 0.1f);
}

TEST_F(PawnTest, SpawnProtectionArmourAndDeathFollowTheOwnersRules) {
    pawn->ApplyDamage(Hit(50, 7));
    EXPECT_EQ(pawn->health, 100) << "a hit during spawn protection counts";
    RunSeconds(3.1);
    // Armour is used up before health: 30 of the 50 go to the armour and 20 to the health, 100 -
    // 20 = 80. With 60 armour the next hit leaves 10 and does not touch the health.
    pawn->armor = 30;
    pawn->ApplyDamage(Hit(50, pawn->onlineId));
    EXPECT_EQ(pawn->armor, 0);
    EXPECT_EQ(pawn->health, 80);
    pawn->armor = 60;
    pawn->ApplyDamage(Hit(50, pawn->onlineId));
    EXPECT_EQ(pawn->armor, 10);
    EXPECT_EQ(pawn->health, 80);
    // 200 is more than the 10 armour and 80 health left together. The hits name the pawn as its
    // own killer, so the death goes to selfKill and not to kills.
    pawn->ApplyDamage(Hit(200, pawn->onlineId));
    EXPECT_TRUE(pawn->dead);
    EXPECT_EQ(pawn->deadTimes, 1);
    EXPECT_EQ(battle->bonusCounters.selfKill, 1);
    EXPECT_EQ(battle->bonusCounters.kills, 0) << "a kill of oneself is no kill";
    pawn->ApplyDamage(Hit(50, pawn->onlineId));
    EXPECT_EQ(pawn->deadTimes, 1) << "a dead pawn dies again";
}

TEST_F(PawnTest, TheWornPieceThatMeetsTheHitTakesItsShareAndAFullSetGuardsItsWeaponGroup) {
    engine::Ref<DressScript> dress = pawn->object()->Get<DressScript>();
    ASSERT_TRUE(dress);
    auto piece = [](float armor, ArmorDescObj::SetKind kind, ArmorDescObj::SetPerk perk) {
        auto made = std::make_shared<ArmorDescObj>();
        made->armor = armor;
        made->setKind = kind;
        made->setPerk = perk;
        made->perkAmmount = 20;
        return made;
    };
    using Kind = ArmorDescObj::SetKind;
    using Perk = ArmorDescObj::SetPerk;
    // The order in ado is helmet, vest, boots. Their armour is a percentage taken off the hit, and
    // perkAmmount is the further percentage that a full set takes off for its weapon group.
    dress->ado = {piece(25, Kind::Set1, Perk::Pistol), piece(50, Kind::Set1, Perk::Assault),
                  piece(10, Kind::Set1, Perk::Pistol)};
    float height = pawn->getHeight();
    EXPECT_EQ(pawn->ArmorPieceFor(true, 1.7f), dress->ado[0].get());
    EXPECT_EQ(pawn->ArmorPieceFor(true, 0.1f), dress->ado[0].get()) << "a head shot meets the helmet wherever";
    // For a hit that is no head shot, the border between boots and vest lies at 0.3 of the pawn's
    // height, so 0.29 meets the boots and 0.31 the vest. There is no upper border for the vest.
    EXPECT_EQ(pawn->ArmorPieceFor(false, 0.29f * height), dress->ado[2].get());
    EXPECT_EQ(pawn->ArmorPieceFor(false, 0.31f * height), dress->ado[1].get());
    EXPECT_EQ(pawn->ArmorPieceFor(false, 1.7f), dress->ado[1].get()) << "a high hit that is no head shot";

    const int pistol = 0, rifle = 5;
    dress->setKind = Kind::None;
    // The helmet takes 25 percent: 67 x 0.75 = 50.25, and the fraction is dropped.
    EXPECT_EQ(pawn->CalcArmorDamage(67, *dress->ado[0], pistol), 50) << "truncated from 50.25";
    EXPECT_EQ(pawn->CalcArmorDamage(50, *dress->ado[1], rifle), 25) << "no set, no bonus";
    dress->setKind = Kind::Set1;
    // The vest halves 50 to 25, and the set then takes 20 percent of what is left, which gives 20.
    // A pistol or a grenade is outside the Assault perk and stays at 25.
    EXPECT_EQ(pawn->CalcArmorDamage(50, *dress->ado[1], rifle), 20) << "the set's vest guards against rifles";
    EXPECT_EQ(pawn->CalcArmorDamage(50, *dress->ado[1], pistol), 25) << "but not against pistols";
    EXPECT_EQ(pawn->CalcArmorDamage(50, *dress->ado[1], static_cast<int>(WeaponType::Grenade)), 25);
    EXPECT_EQ(pawn->CalcArmorDamage(100, *dress->ado[2], pistol), 72) << "90, then 20 % of it";
    dress->setKind = Kind::None;
    // 10 less 30 percent is 7 exactly, but in floating point it can come out slightly below, and
    // plain truncation would make it 6.
    EXPECT_EQ(pawn->CalcArmorDamage(10, *piece(30, Kind::None, Perk::None), rifle), 7) << "not a hair below 7";
    EXPECT_EQ(pawn->CalcArmorDamage(5, *piece(0, Kind::None, Perk::None), rifle), 5);

    dress->ado = {nullptr, nullptr, nullptr};
    EXPECT_EQ(pawn->ArmorPieceFor(true, 1.7f), nullptr);
    dress->ado[1] = piece(50, Kind::None, Perk::None);
    EXPECT_EQ(pawn->ArmorPieceFor(true, 1.7f), dress->ado[1].get()) << "without a helmet the vest takes it";
}

TEST_F(PawnTest, TheTeamColoursTheSleevesAndBeltOfTheBodyAndNothingElse) {
    engine::Instantiate(engine::LoadTemplate("services/profile"));  // whose colours the dress takes
    engine::Ref<PlayerScript> remote = RemotePawn();
    // The team's colour is looked for in the chest's third material, while the head must keep
    // exactly two. A chest without a third material gives a default colour, which fails the
    // comparisons below.
    auto colours = [&] {
        engine::Ref<engine::MeshRenderer> chest =
            remote->object()->FindDescendant("chest")->Get<engine::MeshRenderer>();
        engine::Ref<engine::MeshRenderer> head = remote->object()->FindDescendant("head")->Get<engine::MeshRenderer>();
        EXPECT_EQ(head->sharedMaterials().size(), 2u) << "the head took a team's colour";
        return chest->sharedMaterials().size() > 2 ? chest->sharedMaterials()[2]->color() : engine::Color{};
    };
    remote->SetTeam(0);
    engine::Color red = colours();
    // The second team has to replace the first one's material. If it were added on top, index 2
    // would still hold red.
    remote->SetTeam(1);
    engine::Color blue = colours();
    EXPECT_EQ(red, engine::Color::FromBytes(0xff, 0x52, 0x52));
    EXPECT_EQ(blue, engine::Color::FromBytes(0x3d, 0x9b, 0xff));
}

TEST_F(PawnTest, AnotherPlayerLooksPaleWhileSpawnProtectedAndAnOverrideComesOffWhole) {
    engine::Ref<PlayerScript> remote = RemotePawn();
    engine::Ref<engine::MeshRenderer> chest = remote->object()->FindDescendant("chest")->Get<engine::MeshRenderer>();
    ASSERT_TRUE(remote->RespMat);
    // The copy was just made and is itself under spawn protection, so that has to run out before
    // the plain look can be checked.
    RunSeconds(3.1);
    EXPECT_EQ(remote->currentPlayerMat(), nullptr);
    remote->_Respawn({3, 0.1f, 0}, 0, KelvorMessageInfo::ForView(remote->kelvorView()));
    RunFrames(1);
    EXPECT_EQ(remote->currentPlayerMat(), remote->RespMat);
    EXPECT_EQ(chest->sharedMaterials()[0]->shader(), remote->RespMat->shader());
    RunSeconds(3.1);
    EXPECT_EQ(remote->currentPlayerMat(), nullptr) << "the protection's look outlasts it";
    // The body's own materials are kept here, so that they can be compared with what is there
    // after the override has come off.
    std::vector<std::shared_ptr<engine::Material>> own = chest->sharedMaterials();
    EXPECT_NE(own[0]->shader(), remote->RespMat->shader());

    auto red = std::make_shared<engine::Material>();
    red->SetColor(engine::Color{1, 0, 0});
    // An override keeps the number of materials and multiplies its colour into each one's own, as
    // the second material shows.
    remote->ChangeMaterial(red);
    std::vector<std::shared_ptr<engine::Material>> laid = chest->sharedMaterials();
    ASSERT_EQ(laid.size(), own.size());
    EXPECT_EQ(laid[1]->color(), (own[1]->color() * engine::Color{1, 0, 0}));
    remote->ChangeMaterial(red);
    // The vectors hold shared pointers, so equality means the very same materials: laying the same
    // override again must neither tint twice nor make new copies. After nullptr the very materials
    // from before must be back.
    EXPECT_EQ(chest->sharedMaterials(), laid) << "the same material again";
    remote->ChangeMaterial(nullptr);
    EXPECT_EQ(chest->sharedMaterials(), own);
}

TEST(PawnDamageShareTest, AHitCountsByPingAndFullyAtAPingOfZero) {
    const struct {
        int ping;
        float share;
    } cases[] = {{0, 1}, {-5, 1}, {100, 1}, {200, 0.5f}, {5000, 0.1f}};
    // Up to a ping of 100 a hit counts in full. Beyond it the share is 100 / ping, so 200 gives
    // 0.5; 5000 would give 0.02 and is held at the floor of 0.1. Zero and negative pings count in
    // full and never reach the division.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PlayerScript::DamageShare(100, c.ping), c.share) << c.ping;
}

TEST_F(PawnTest, AGhostIsTheCharacterWithTheGhostPerk) {
    EXPECT_FALSE(IsGhost(pawn->object()));
    // The description is reached through a const pointer and changed in place, so the perk is put
    // back at the end for whatever else reads it.
    auto* character = const_cast<CharDescObj*>(pawn->character());
    ASSERT_TRUE(character);
    character->setPerk = CharDescObj::CharPerk::Ghost;
    EXPECT_TRUE(IsGhost(pawn->object()));
    EXPECT_TRUE(IsGhost(pawn->head)) << "a bone of the ghost";
    character->setPerk = CharDescObj::CharPerk::None;
}

TEST_F(PawnTest, AnotherPawnsDoubleJumpPulsesWhereItsOwnerSaysItJumped) {
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    engine::Ref<PlayerScript> remote = RemotePawn();
    RunSeconds(1);
    // Finds the pulses by the start of their object's name, in the whole scene, as the pawn hands
    // none back.
    auto pulses = [] {
        std::vector<engine::Ref<engine::Object>> found;
        for (const auto& system : engine::FindAll<engine::ParticleSystem>())
            if (system->object()->name().starts_with("double_jump_pulse")) found.push_back(system->object());
        return found;
    };
    // The effect call carries whole numbers, so the position is chosen whole and can be compared
    // exactly.
    const engine::Vec3 at{5, 2, 6};
    auto jump = [&](const KelvorMessageInfo& info) { remote->_Effect(0, engine::Vector3i(at), info); };
    jump(KelvorMessageInfo::ForView(remote->kelvorView()));
    EXPECT_TRUE(pulses().empty()) << "a character without the perk";

    auto* character = const_cast<CharDescObj*>(remote->character());
    ASSERT_TRUE(character);
    character->setPerk = CharDescObj::CharPerk::DoubleJump;
    // Actor 3 does not own view 2001. The perk is already set, so the sender is the one reason
    // left for the call to be ignored.
    jump(KelvorMessageInfo{OrdaneNetwork::ServerTimestamp(), std::make_shared<KelvorPlayer>(false, 3, "stranger"),
                           remote->kelvorView()});
    EXPECT_TRUE(pulses().empty()) << "a stranger's word";
    jump(KelvorMessageInfo::ForView(remote->kelvorView()));
    // The perk goes back before the assertion below, which would leave the test on failure and
    // skip the reset.
    character->setPerk = CharDescObj::CharPerk::None;
    std::vector<engine::Ref<engine::Object>> shown = pulses();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->position(), at);
    RunSeconds(1.5);
    // Passes both when the pulse has been destroyed and when it has merely been switched off,
    // since a Ref to a destroyed object reads as false.
    EXPECT_FALSE(shown[0] && shown[0]->activeSelf()) << "the pulse lingers";
}

TEST_F(PawnTest, ADeadPawnRespawnsWithFullHealthOnceItsWaitIsOver) {
    RunSeconds(3.1);
    pawn->ApplyDamage(Hit(150, pawn->onlineId));
    ASSERT_TRUE(pawn->dead);
    EXPECT_EQ(pawn->respawnSecondsLeft(), 4);
    RunSeconds(2.6);
    // The counter shows whole seconds. Respawn is asked for 2.6 seconds after the death, with 1
    // still showing, and has to work by the next frame.
    EXPECT_EQ(pawn->respawnSecondsLeft(), 1);
    pawn->Respawn();
    RunFrames(1);
    EXPECT_FALSE(pawn->dead);
    EXPECT_EQ(pawn->health, 100);
    // The respawn restores health but keeps the count of deaths.
    EXPECT_EQ(pawn->deadTimes, 1);
}

TEST_F(PawnTest, ALandingFasterThanTheSafeSpeedHurtsByTheExcess) {
    RunSeconds(3.1);
    pawn->moveDir.y = -15;  // on the ground already: the step lands at once
    // Lifting the pawn by 0.02 gives it something to fall, so the next step is a landing at the
    // speed set above.
    pawn->object()->SetPosition({0, 0.02f, 0});
    RunFrames(3);
    EXPECT_EQ(pawn->health, 50) << "(15 - 10) x 10";
    // Half a second on the floor shows that the fall is paid for once, at the landing, and not
    // again in each frame that touches the ground.
    RunSeconds(0.5);
    EXPECT_EQ(pawn->health, 50) << "standing hurts";
}

TEST_F(PawnTest, ABurningPawnIsHurtInTheIgnitersNameUntilTheFireGoes) {
    engine::Ref<PlayerScript> igniter = RemotePawn();  // a fire never hurts the one who lit it
    RunSeconds(3.1);
    pawn->SetFire(igniter->onlineId);
    ASSERT_TRUE(pawn->burning());
    // The fire object is kept to show that a second SetFire leaves the burning one in place
    // instead of starting another.
    engine::Ref<engine::Object> fire = pawn->fireObj;
    pawn->SetFire(igniter->onlineId);
    EXPECT_EQ(pawn->fireObj, fire) << "a second fire while the first burns";
    RunSeconds(3);
    // Fire hurts bit by bit, so after three seconds the health is checked against a range and not
    // an exact number.
    EXPECT_LT(pawn->health, 100);
    EXPECT_GT(pawn->health, 60);
    RunSeconds(6);
    EXPECT_FALSE(pawn->burning());
    // Nine seconds after the ignition the fire is out. The health at that moment must still be the
    // same two seconds later.
    int health = pawn->health;
    RunSeconds(2);
    EXPECT_EQ(pawn->health, health) << "the fire went on hurting";
}

TEST_F(PawnTest, ATickCarriesPositionLookHealthAndAFreshDeathOnly) {
    engine::Ref<PlayerScript> remote = RemotePawn();
    ASSERT_TRUE(remote);
    pawn->rotationYmouseX = 33.4f;
    pawn->rotationXmouseY = 10.4f;
    pawn->moveDir = {0, 0, 10};
    pawn->health = 64;
    KelvorStream out(true);
    auto info = KelvorMessageInfo::ForView(pawn->kelvorView());
    pawn->OnKelvorSerializeView(out, info);
    KelvorStream in(false, out.ToArray());
    remote->OnKelvorSerializeView(in, info);
    EXPECT_EQ(remote->correctPlayerPos, pawn->object()->position());
    // The angles travel as whole degrees: 33.4 arrives as 33 and 10.4 as 10. Position and health
    // arrive exactly.
    EXPECT_EQ(remote->rotationYmouseX, 33);
    EXPECT_EQ(remote->rotationXmouseY, 10);
    EXPECT_EQ(remote->health, 64);
    // The moveDir set above is not what arrives: the pawn has not moved, and the copy works out a
    // step from its own walking speed.
    EXPECT_NEAR(glm::length(remote->moveDir), (remote->_walkSpeed + 0) * 0.5f, 1e-4f) << "a standing pawn's step";
    EXPECT_EQ(remote->lagBufferCnt, 1);
    // The same bytes with the same time stamp are read a second time, as when a packet arrives
    // twice.
    KelvorStream again(false, out.ToArray());
    remote->OnKelvorSerializeView(again, info);
    EXPECT_EQ(remote->lagBufferCnt, 1) << "a tick no newer than the last adds to the lag ring";

    // The copy respawns at a time 1000 later than the tick read next. A death stamped before a
    // respawn belongs to the life before it and must be ignored.
    KelvorMessageInfo later{info.timeInt + 1000, nullptr, remote->kelvorView()};
    remote->_Respawn({3, 0.1f, 0}, 0, later);
    pawn->dead = true;
    pawn->rotationXmouseY = -90;
    KelvorStream dying(true);
    pawn->OnKelvorSerializeView(dying, info);
    EXPECT_EQ(dying.ToArray()[4].AsInt(), 0) << "pitch -90 travels as 0";
    KelvorStream read(false, dying.ToArray());
    remote->OnKelvorSerializeView(read, info);
    EXPECT_FALSE(remote->dead) << "a death flag sent before the last respawn";
    // A stream is used up by reading, so the same bytes need a new one. Stamped 1 after the
    // respawn, the death now counts.
    KelvorStream fresh(false, dying.ToArray());
    remote->OnKelvorSerializeView(fresh, {later.timeInt + 1, nullptr, remote->kelvorView()});
    EXPECT_TRUE(remote->dead);
}

TEST_F(PawnTest, TheLagRingAnswersWhereAPawnWasAtAPastTime) {
    engine::Ref<PlayerScript> remote = RemotePawn();
    EXPECT_EQ(remote->GetLagBufferPos(5), remote->object()->position()) << "an empty ring";
    // The entries are written by hand, place first and time last, so the count has to be set by
    // hand too.
    remote->lagBuffer[0] = {{0, 0, 0}, {}, 10};
    remote->lagBuffer[1] = {{4, 0, 0}, {}, 12};
    remote->lagBufferCnt = 2;
    // Time 11 lies halfway between 10 and 12, so the answer lies halfway from x = 0 to x = 4. Past
    // the newest entry the ring gives that entry and does not run on ahead; before the oldest it
    // falls back to the present position.
    EXPECT_EQ(remote->GetLagBufferPos(11), (Vec3{2, 0, 0}));
    EXPECT_EQ(remote->GetLagBufferPos(13), (Vec3{4, 0, 0}));
    EXPECT_EQ(remote->GetLagBufferPos(9), remote->object()->position()) << "older than every entry";
}

TEST_F(PawnTest, ADamagePositionTravelsAsItsColumn) {
    struct Case {
        Vec3 position;
        Vec3 decoded;
    };
    // The height is dropped and comes back as 0. x and z are rounded to whole numbers, halves to
    // the even one: 3.5 becomes 4 and 2.5 becomes 2. The 255 case is the largest value that a byte
    // holds.
    for (const Case& c :
         {Case{{3.5f, 9, 250.4f}, {4, 0, 250}}, Case{{2.5f, 0, 0}, {2, 0, 0}}, Case{{255, 1, 255}, {255, 0, 255}}}) {
        EXPECT_EQ(PlayerScript::decodePosXZ(PlayerScript::encodePosXZ(c.position)), c.decoded);
    }
    // x fills the low byte and z the high one: 4 + 250 x 256 = 64004, which as a signed 16 bit
    // number is -1532. Decoding therefore has to take the bytes as unsigned.
    EXPECT_EQ(PlayerScript::encodePosXZ({3.5f, 9, 250.4f}), static_cast<std::int16_t>(4 | 250 << 8));
}

TEST_F(PawnTest, WeaponExperienceIsCollectedForGunsOutsideAPrivateRoom) {
    pawn->AddWeaponExp(5, 10);   // the assault rifle
    pawn->AddWeaponExp(16, 10);  // the knife earns none
    pawn->AddWeaponExp(-3, 10);  // nor a weapon type that is no row, as fire
    EXPECT_EQ(pawn->collectedWeaponExp(), (std::map<int, int>{{5, 10}}));

    auto holder = engine::Object::Create("app")->Add<ObjectsHolderScript>();
    // The holder's temp map says what kind of room is being played. From here on it is a private
    // one, so the next call must leave the total at 10, not 20.
    holder->tempMap = std::make_shared<ObjectsHolderScript::TempMap>();
    holder->tempMap->subGameType = SubGameType::Closed;
    pawn->AddWeaponExp(5, 10);
    EXPECT_EQ(pawn->collectedWeaponExp().at(5), 10) << "a private room earns none";
}

TEST_F(PawnTest, TheLastHitsPushTheRagdollExceptAtTheLowestQuality) {
    for (bool lowest : {false, true}) {
        // Level 0 is the lowest quality, and 99 stands for the highest.
        engine::Quality::SetLevel(lowest ? 0 : 99);
        auto ragdoll = engine::Object::Create("ragdoll");
        ragdoll->SetPosition({10, 5, 10});
        ragdoll->Add<engine::BoxCollider>();
        auto body = ragdoll->Add<engine::RigidBody>();
        RunFrames(1);
        // ApplyForce only notes the force and where it hit. PopRigidDamageForce then hands what
        // was noted to the ragdoll's body, and the push shows in its velocity after the next
        // steps.
        pawn->ApplyForce({0, 0, 20}, {10, 5, 10});
        pawn->PopRigidDamageForce(*ragdoll);
        RunFrames(2);
        EXPECT_EQ(body->velocity().z > 1, !lowest) << (lowest ? "the lowest quality" : "the highest");
        // The second pass puts its ragdoll in the same spot, so the first one has to go.
        engine::Destroy(ragdoll);
    }
}

TEST_F(PawnTest, APlayerBannedFromTheRoomLeavesTheBattleAndOthersStay) {
    auto profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    profile->playerId = 42;
    // The ban list is static, so it is emptied before the test and again after it to keep other
    // tests apart from it.
    Velk::banList.clear();
    Velk::BanOther(7);
    // The pawn is checked a frame after each ban, which leaves time for the own player's pawn to
    // be removed.
    RunFrames(1);
    EXPECT_TRUE(pawn) << "another player's ban";
    EXPECT_TRUE(Velk::banList.contains("7")) << "the banned player is on the room ban list";
    Velk::BanOther(42);
    RunFrames(1);
    EXPECT_FALSE(pawn) << "the banned player's own pawn stays in the battle";
    Velk::banList.clear();
}

TEST_F(PawnTest, QuickSlotsWrapAndPassOverTheKillStreakWeapon) {
    std::vector<FastInventar> slots(PlayerScript::kQuickSlots, FastInventar(0, 0));
    slots[2] = FastInventar(InventarType::Weapons, 900);  // no row: nothing is drawn, but the slot is chosen
    slots[5] = FastInventar(InventarType::Weapons, 901);
    pawn->SetFastInventar(slots);
    // With ten slots, -8 wraps round to slot 2.
    pawn->ChoseFastInventar(-8);
    EXPECT_EQ(pawn->ChosenFastInventar(), 2);
    // Slot 5 holds the kill streak weapon. It is filled, but without kills the choice is refused
    // and stays where it was.
    pawn->ChoseFastInventar(5);
    EXPECT_EQ(pawn->ChosenFastInventar(), 2) << "slot 5 drawn without kills";
    // The wheel goes on from slot 2 past the empty slots and past slot 5, and so comes round to
    // slot 2 again.
    pawn->ChoseFastInventarWheel(1);
    EXPECT_EQ(pawn->ChosenFastInventar(), 2) << "the wheel reached slot 5 or another empty slot";
    pawn->ChoseFastInventar(12);
    EXPECT_EQ(pawn->ChosenFastInventar(), 2) << "an empty slot 0 is chosen";
}

TEST_F(PawnTest, AChatLineMustBeThePawnsNameAndTheMessage) {
    auto info = KelvorMessageInfo::ForView(pawn->kelvorView());
    std::string name = pawn->playerName();
    // The line on show has to be the pawn's name, with (RIP) after it or not, then a colon and
    // exactly the message. Another name in front or more text behind makes it differ, and the line
    // is refused.
    EXPECT_TRUE(pawn->chatFilter(name + ": hello", "hello", "", info));
    EXPECT_TRUE(pawn->chatFilter(name + "(RIP): hello", "hello", "", info));
    EXPECT_FALSE(pawn->chatFilter("Admin: you are banned", "hello", "", info));
    EXPECT_FALSE(pawn->chatFilter(name + ": hello, and more", "hello", "", info));
}

TEST_F(PawnTest, TheInputCodePacksTheControls) {
    pawn->controlForward = true;
    pawn->controlLeft = true;
    pawn->SetIsCrouch(true);
    // Each control has a bit of its own: 1 for forward, 4 for left and 512 for crouching, together
    // 517.
    EXPECT_EQ(pawn->InputCode(), 1 + 4 + 512);
}

TEST_F(PawnTest, CallsThatOnlyTheOwnerMaySendAreIgnoredFromAnyoneElse) {
    RunSeconds(3.1);
    auto stranger = std::make_shared<KelvorPlayer>(false, 2, "stranger");
    // The time and the view are right and just the sender is wrong, so a refusal can come from
    // nothing but the check of the sender.
    KelvorMessageInfo forged{OrdaneNetwork::ServerTimestamp(), stranger, pawn->kelvorView()};
    pawn->_RcvInput(1, forged);
    EXPECT_FALSE(pawn->controlForward);
    pawn->_SetFire(pawn->onlineId, forged);
    EXPECT_FALSE(pawn->burning()) << "a stranger set the pawn burning";
    // The skin asked for is one higher than the present one, so a call that got through would
    // show.
    int skin = pawn->playerSkin;
    pawn->_PlayerDressSkin(skin + 1, "1;2;3", forged);
    EXPECT_EQ(pawn->playerSkin, skin) << "a stranger dressed the pawn";
    pawn->ApplyDamage(Hit(150, pawn->onlineId));
    ASSERT_TRUE(pawn->dead);
    pawn->_Respawn({5, 0.1f, 5}, 0, forged);
    EXPECT_TRUE(pawn->dead) << "a stranger respawned the pawn";

    engine::Ref<PlayerScript> remote = RemotePawn();
    // The id is set by hand and the table rebuilt, so that the battle can find the copy by it.
    remote->onlineId = 2001;
    battle->RebuildPlayersTable(true);
    remote->lastUpdateTime = engine::Time::now();  // its ticks arrive
    // The hit names the own pawn as its shooter: only this client, which controls that pawn, may send it.
    remote->_TraceDamage(static_cast<std::int16_t>(pawn->onlineId), 40, {}, 0, {}, forged);
    EXPECT_EQ(remote->damageTaken, 0);
    remote->_TraceDamage(static_cast<std::int16_t>(pawn->onlineId), 40, {}, 0, {},
                         KelvorMessageInfo::ForView(pawn->kelvorView()));
    EXPECT_EQ(remote->damageTaken, 40);
}

TEST_F(PawnTest, AHitThatNamesItsKillerCountsOnlyFromTheVictimsOrTheKillersClient) {
    RunSeconds(3.1);
    engine::Ref<PlayerScript> remote = RemotePawn();
    remote->onlineId = 2001;
    battle->RebuildPlayersTable(true);
    auto killer = static_cast<std::int16_t>(pawn->onlineId);
    // Makes a call from a given actor about the copy's view. Actor 2 owns that view, and actor 3
    // owns neither of the two pawns.
    auto from = [&](int actor) {
        auto sender = std::make_shared<KelvorPlayer>(false, actor, "peer");
        return KelvorMessageInfo{OrdaneNetwork::ServerTimestamp(), sender, remote->kelvorView()};
    };
    struct Case {
        KelvorMessageInfo info;
        int damageTaken;
    };
    // The cases share one victim, so the damage adds up: 30 from the third client is dropped, 30
    // from the killer's client counts, and 20 from the victim's own brings it to 50.
    for (const Case& c : {Case{from(3), 0},                                          // a third runs neither
                          Case{KelvorMessageInfo::ForView(pawn->kelvorView()), 30},  // the killer's client
                          Case{from(2), 50}}) {                                      // the victim's own
        remote->lastUpdateTime = engine::Time::now();                                // its ticks arrive
        remote->_ApplyDamage0(killer, 0, c.damageTaken == 50 ? 20 : 30, {}, {}, c.info);
        EXPECT_EQ(remote->damageTaken, c.damageTaken) << "from actor " << (c.info.sender ? c.info.sender->ID() : 0);
    }
}

TEST_F(PawnTest, AReloadLoadsWhatTheReserveHoldsAfterTheReloadTime) {
    constexpr int kRifle = 5;  // a clip of 30; a full reload takes 2.2 s, one with cartridges left 1.8 s
    pawn->GetNewWeapon(kRifle, 3, 25, std::nullopt, false, false, true, true);
    RunFrames(2);
    ASSERT_EQ(pawn->currentWeapon, kRifle);
    engine::Ref<WeaponScript> rifle = pawn->weaponGO();
    ASSERT_TRUE(rifle);
    ASSERT_EQ(rifle->clipSize, 30);
    // clips is the number of rounds loaded and bullets is the reserve, whatever the names suggest.
    // Here 25 are loaded and 3 are left, so the reload can reach 28 of the 30 and no more.
    rifle->clips = 25;
    rifle->bullets = 3;
    pawn->ReloadGun();
    EXPECT_TRUE(pawn->rechargingWeapon());
    // 1.7 seconds is just short of the short reload's 1.8, and the 0.2 more go just past it.
    RunSeconds(1.7);
    EXPECT_EQ(rifle->clips, 25) << "loaded before the short reload time";
    RunSeconds(0.2);
    EXPECT_FALSE(pawn->rechargingWeapon());
    EXPECT_EQ(rifle->clips, 28);
    EXPECT_EQ(rifle->bullets, 0);
    pawn->ReloadGun();
    EXPECT_FALSE(pawn->rechargingWeapon()) << "a reload with an empty reserve";
}

TEST_F(PawnTest, AimingThroughASightNarrowsTheViewBeyondTheAimZoom) {
    constexpr int kRifle = 5, kScope = 5, kHolo = 4;  // the holographic sight narrows by 6; the scope aims as a sniper
    // Puts a sight on the rifle, aims and returns the view angle. The second index of the array is
    // the sight, with -1 for none. The waits of a second let the zoom settle, and the aim is
    // lowered again so that the next call starts from the plain view.
    auto aimedView = [&](int sight) {
        pawn->GetNewWeapon(kRifle, 30, 30, std::array<int, 7>{-1, sight, 0, 0, 0, 0, 0}, false, false, true, true);
        RunSeconds(1);
        pawn->SetAimMode(true);
        RunSeconds(1);
        float fov = pawn->cameraComp->fieldOfView;
        pawn->SetAimMode(false);
        RunSeconds(1);
        return fov;
    };
    EXPECT_NEAR(aimedView(-1), pawn->fieldOfViewAim, 0.1f);
    EXPECT_NEAR(aimedView(kHolo), pawn->fieldOfViewAim - 6, 0.1f);
    // A scope replaces the aiming angle with fieldOfViewZoom, whereas the holographic sight takes
    // its 6 off the usual one.
    EXPECT_NEAR(aimedView(kScope), pawn->fieldOfViewZoom, 0.1f);
    EXPECT_NEAR(pawn->cameraComp->fieldOfView, pawn->fieldOfView, 0.1f);
}

TEST_F(PawnTest, RecoilAndSpreadGrowWithTheShotsOfABurst) {
    constexpr int kRifle = 5;
    pawn->GetNewWeapon(kRifle, 90, 30, std::nullopt, false, false, true, true);
    RunFrames(2);
    ASSERT_TRUE(pawn->weaponGO());
    WeaponScript& rifle = *pawn->weaponGO();
    rifle.noAimRecoil = {0, 2, 1};
    // The value of the weapon's row is the most that the spread can reach here; WeaponAccuracy
    // holds the part of it in force for a shot.
    float rowAccuracy = pawn->cw()->Accuracy;
    std::vector<float> pitch, accuracy, roll;
    // No frame runs between the shots, so nothing recovers in the meantime.
    for (int shot = 0; shot < 4; ++shot) {
        pawn->SetRecoilAndAccuracy();
        pitch.push_back(pawn->rotationShotOffset.y);
        roll.push_back(pawn->rotationShotOffset.z);
        accuracy.push_back(rifle.WeaponAccuracy);
    }
    // A recoil of 2 is reached in quarters over four shots, 0.5 for each. The spread starts at 0
    // for the first shot and then follows the same quarters: 2/4, 3/4 and 4/4 of the row's value.
    EXPECT_THAT(pitch, testing::ElementsAre(-0.5f, -1.f, -1.5f, -2.f));
    EXPECT_THAT(accuracy, testing::ElementsAre(0, 0.5f * rowAccuracy, 0.75f * rowAccuracy, rowAccuracy));
    EXPECT_LT(roll[0] * roll[1], 0) << "the roll kick alternates its side";
    EXPECT_EQ(pawn->shotsInRow, 4);
}

TEST_F(PawnTest, TheReconnectRecordBringsBackSlotsRoundsAndTheChosenWeapon) {
    constexpr int kRifle = 5, kPistol = 0;
    // The rifle goes into slot 0 without being drawn, and the pistol into slot 1 and into the
    // hand, so the record has a chosen slot other than the first.
    pawn->GetNewWeapon(kRifle, 40, 17, std::nullopt, false, false, false, true);
    pawn->GetNewWeapon(kPistol, 12, 6, std::nullopt, false, false, true, true);
    RunFrames(2);
    ASSERT_EQ(pawn->ChosenFastInventar(), 1);
    KelvorStream out(true);
    pawn->OnReconnectSerialize(out);

    engine::Ref<PlayerScript> successor = RemotePawn();
    KelvorStream in(false, out.ToArray());
    // One method does both directions, and the stream's flag says which. The reading order
    // therefore has to match the writing order.
    successor->OnReconnectSerialize(in);
    RunFrames(1);
    EXPECT_EQ(successor->fastInventar()[0], FastInventar(InventarType::Weapons, kRifle));
    EXPECT_EQ(successor->fastInventar()[1], FastInventar(InventarType::Weapons, kPistol));
    EXPECT_EQ(successor->ChosenFastInventar(), 1);
    ASSERT_EQ(successor->currentWeapon, kPistol);
    ASSERT_TRUE(successor->weaponGO());
    // The numbers given to GetNewWeapon come back in the same fields: 12 in reserve and 6 loaded.
    EXPECT_EQ(successor->weaponGO()->bullets, 12);
    EXPECT_EQ(successor->weaponGO()->clips, 6);
}

TEST_F(PawnTest, OnlyTheViewedPawnGoesToFirstPerson) {
    engine::Ref<PlayerScript> remote = RemotePawn();
    EXPECT_TRUE(remote->view3face());
    // First person is refused for a pawn that the battle is not watching, with an error in the
    // log. TakeErrors empties that log, so the check at the end sees just what came later.
    remote->SetView(false);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("bad viewer")));
    EXPECT_TRUE(remote->bones->activeSelf()) << "the refused view hid the body";
    // SetViewer moves the battle's view to the copy and pushes the own pawn back to third person.
    // After that the same SetView call is allowed.
    battle->SetViewer(remote.get());
    EXPECT_TRUE(pawn->view3face()) << "the previous viewer goes to third person";
    remote->SetView(false);
    EXPECT_FALSE(remote->view3face());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PawnTest, AKillCreditsTheKillerAndTheLocalPlayersBonuses) {
    engine::Ref<PlayerScript> victim = RemotePawn();
    // The killer comes as an id, so the table has to know the pawn before the announcement is
    // handled.
    battle->RebuildPlayersTable(true);
    KelvorMessageInfo announced{OrdaneNetwork::ServerTimestamp(), nullptr, victim->kelvorView()};
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, true, 5, 40, announced);
    EXPECT_TRUE(victim->dead);
    EXPECT_EQ(victim->deadTimes, 1);
    EXPECT_EQ(pawn->frags, 1);
    EXPECT_EQ(battle->bonusCounters.kills, 1);
    EXPECT_EQ(battle->bonusCounters.headshots, 1);
    EXPECT_EQ(battle->bonusCounters.selfKill, 0);
    // The death is announced again as it stands. The victim has been counted for this life, so
    // neither frags nor bonuses may grow.
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, true, 5, 40, announced);
    EXPECT_EQ(pawn->frags, 1) << "a second announcement of one death";
}

TEST_F(PawnTest, KillsAndAssistsGiveTheWeaponUsedTheExperienceOfTheirBonusRows) {
    engine::Instantiate(engine::LoadTemplate("services/profile"));  // whose rows 1 and 2 give 5 and 10
    constexpr std::int16_t kRifle = 5;
    KelvorMessageInfo announced{OrdaneNetwork::ServerTimestamp(), nullptr, nullptr};
    // Kills a victim with a given weapon. One message is reused, so its view has to be pointed at
    // each victim in turn.
    auto die = [&](const engine::Ref<PlayerScript>& victim, int killer, WeaponType kind) {
        announced.kelvorView = victim->kelvorView();
        victim->_Die(killer, victim->pointsForKillMe, false, static_cast<std::int16_t>(kind), 40, announced);
    };
    engine::Ref<PlayerScript> shot = RemotePawn(2001), blown = RemotePawn(3001), helped = RemotePawn(4001);
    battle->RebuildPlayersTable(true);
    die(shot, pawn->onlineId, static_cast<WeaponType>(kRifle));
    EXPECT_EQ(pawn->collectedWeaponExp(), (std::map<int, int>{{kRifle, 10}}));
    die(blown, pawn->onlineId, WeaponType::Grenade);
    // The grenade is no row that can gain experience, so the kill counts but the rifle stays at
    // 10.
    EXPECT_EQ(pawn->collectedWeaponExp(), (std::map<int, int>{{kRifle, 10}})) << "a blast earns none";

    RunSeconds(3.1);
    helped->lastUpdateTime = engine::Time::now();
    auto hit = Hit(60, pawn->onlineId, static_cast<WeaponType>(kRifle));
    hit->tr = helped->chest;
    hit->damagePos = helped->chest->position();
    // The assist is paid to the weapon the pawn used last, so that is set as if the rifle had just
    // fired.
    pawn->lastWeaponIndex = kRifle;
    helped->ApplyDamage(hit);
    // The pawn's 60 damage did not kill; another player's shot does. The pawn gets the assist, and
    // 10 + 5 makes 15.
    die(helped, shot->onlineId, static_cast<WeaponType>(kRifle));
    EXPECT_EQ(battle->bonusCounters.helpKill, 1);
    EXPECT_EQ(pawn->collectedWeaponExp(), (std::map<int, int>{{kRifle, 15}})) << "the assist's 5";
}

// The state stream goes unreliably and the announcement of the death reliably, so on a lossy link the victim's tick
// with the death in it can come first: the kill must still be credited, and once only.
TEST_F(PawnTest, AKillIsCreditedWhenTheVictimsTickShowedTheDeathBeforeItsAnnouncementCame) {
    engine::Ref<PlayerScript> victim = RemotePawn();
    battle->RebuildPlayersTable(true);
    KelvorMessageInfo announced{OrdaneNetwork::ServerTimestamp(), nullptr, victim->kelvorView()};
    // The victim writes a tick as if dead, is set alive again and then reads its own tick, so one
    // pawn plays both the sender and the receiver.
    victim->dead = true;
    KelvorStream tick(true);
    victim->OnKelvorSerializeView(tick, announced);
    victim->dead = false;
    KelvorStream read(false, tick.ToArray());
    victim->OnKelvorSerializeView(read, announced);
    ASSERT_TRUE(victim->dead);
    // The tick makes the pawn dead but counts nothing. Counting is left to _Die, which therefore
    // cannot use the dead flag alone to tell a repeat.
    EXPECT_EQ(victim->deadTimes, 0);
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, false, 5, 40, announced);
    EXPECT_EQ(victim->deadTimes, 1);
    EXPECT_EQ(pawn->frags, 1);
    EXPECT_EQ(battle->bonusCounters.kills, 1);
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, false, 5, 40, announced);
    EXPECT_EQ(pawn->frags, 1) << "a second announcement of one death";
    EXPECT_EQ(victim->deadTimes, 1);
}

TEST_F(PawnTest, TheCorpseLooksLikeWhoeverDiedAndGoesAfterAWhile) {
    engine::Instantiate(engine::LoadTemplate("services/profile"));  // whose colours the dress takes
    engine::Ref<PlayerScript> victim = RemotePawn();
    constexpr int kScoutArctic = 3;
    // Team and skin are both changed from what the template gives, so a corpse built from the
    // template alone would not match.
    victim->SetTeam(1);
    victim->_PlayerDressSkin(kScoutArctic, "", KelvorMessageInfo::ForView(victim->kelvorView()));
    auto renderer = [](engine::Object& root, std::string_view bone) {
        return root.FindDescendant(bone)->Get<engine::MeshRenderer>();
    };
    engine::Ref<engine::MeshRenderer> chest = renderer(*victim->object(), "chest");
    KelvorMessageInfo announced{OrdaneNetwork::ServerTimestamp(), nullptr, victim->kelvorView()};
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, false, 5, 40, announced);
    // The corpse is found by its body and by a name that begins with ragdoll, as the death call
    // returns nothing.
    std::vector<engine::Ref<engine::RigidBody>> bodies = engine::FindAll<engine::RigidBody>();
    auto corpse = std::find_if(bodies.begin(), bodies.end(),
                               [](const auto& body) { return body->object()->name().starts_with("ragdoll"); });
    ASSERT_NE(corpse, bodies.end());
    engine::Ref<engine::MeshRenderer> lying = renderer(*(*corpse)->object(), "chest");
    ASSERT_TRUE(lying);
    EXPECT_EQ(lying->mesh, chest->mesh);
    EXPECT_EQ(lying->sharedMaterials(), chest->sharedMaterials()) << "the team's colour";
    ASSERT_TRUE(victim->RagdollAutoDestroy());
    engine::Ref<engine::Object> body = (*corpse)->object();
    RunSeconds(16);
    // After its time the corpse is switched off, not destroyed, and so its Ref still works. It is
    // destroyed together with its player.
    EXPECT_FALSE(body->activeSelf()) << "the corpse lies for ever";
    engine::Destroy(victim->object());
    RunFrames(1);
    EXPECT_FALSE(body) << "the corpse outlives its player";
}

TEST_F(PawnTest, TheCorpseOfAPlayerWhoseActivityChangesGoesAtOnce) {
    engine::Ref<PlayerScript> victim = RemotePawn();
    auto player = std::make_shared<KelvorPlayer>(false, 7, "away");
    // TagObject leads from the network player to the pawn, and that is the link the battle has to
    // follow to find the corpse.
    player->TagObject = engine::Ref<engine::Component>(victim);
    KelvorMessageInfo announced{OrdaneNetwork::ServerTimestamp(), nullptr, victim->kelvorView()};
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, false, 5, 40, announced);
    ASSERT_TRUE(victim->RagdollAutoDestroy());
    engine::Ref<engine::Object> body = victim->RagdollAutoDestroy()->object();
    // The corpse must still lie there after a frame, or the check below would prove nothing about
    // the change of activity.
    RunFrames(1);
    ASSERT_TRUE(body->activeSelf());
    battle->OnKelvorPlayerActivityChanged(player);
    EXPECT_FALSE(body->activeSelf()) << "the corpse waits for no delay";
}

TEST_F(PawnTest, TheOwnPlayerHearsItsPainItsHitsAndItsKills) {
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    engine::Ref<PlayerScript> victim = RemotePawn();
    battle->RebuildPlayersTable(true);
    ASSERT_TRUE(Velk::ASS4);
    RunSeconds(3.1);
    // Lists the clips that are sounding from objects of one name, so a test sees both which sound
    // plays and that no other plays beside it.
    auto playing = [](const std::string& holder) {
        std::vector<std::string> clips;
        for (const auto& source : engine::FindAll<engine::AudioSource>())
            if (source->isPlaying() && source->clip && source->object()->name() == holder)
                clips.push_back(source->clip->name());
        return clips;
    };
    victim->lastUpdateTime = engine::Time::now();
    victim->ApplyDamage(Hit(10, pawn->onlineId));
    EXPECT_EQ(playing("damage_sound"), std::vector<std::string>{"hit_marker"});
    EXPECT_TRUE(playing("sound_3d").empty()) << "another player's pawn does not cry out";
    KelvorMessageInfo announced{OrdaneNetwork::ServerTimestamp(), nullptr, victim->kelvorView()};
    // The kill is announced as a head shot. Its sound takes the place of the hit marker on the
    // same object, so the list holds one clip again.
    victim->_Die(pawn->onlineId, victim->pointsForKillMe, true, 5, 40, announced);
    EXPECT_EQ(playing("damage_sound"), std::vector<std::string>{"kill_headshot"});
    pawn->ApplyDamage(Hit(10, 7));
    EXPECT_EQ(playing("sound_3d"), std::vector<std::string>{"pain"});
}

TEST_F(PawnTest, AFootstepSoundsLikeTheFloorsMaterial) {
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    RunFrames(1);
    ASSERT_TRUE(Velk::ASS4);
    // Hands the pawn a made-up contact with a floor of the given material, then asks for a step.
    // The normal points straight up, as it would under the feet. An empty string means that no
    // clip was chosen.
    auto step = [&](std::shared_ptr<engine::PhysicsMaterial> material) {
        auto floor = engine::Object::Create("plate")->Add<engine::BoxCollider>();
        floor->SetMaterial(std::move(material));
        engine::ControllerColliderHit hit;
        hit.collider = floor;
        hit.normal = {0, 1, 0};
        pawn->OnControllerColliderHit(hit);
        pawn->PlayStepSound();
        auto source = pawn->object()->Get<engine::AudioSource>();
        return source && source->clip ? source->clip->name() : std::string();
    };
    EXPECT_EQ(step(nullptr), "step");
    EXPECT_EQ(step(engine::LoadAsset<engine::PhysicsMaterial>("physics/metal")), "step_metal");
    EXPECT_EQ(step(engine::LoadAsset<engine::PhysicsMaterial>("physics/wood")), "step")
        << "wood has no steps of its own";
}

TEST_F(PawnTest, ASpecialItemWorksOncePerLifeOnTheGroundForAnOwnerAndWhereItMayBePlaced) {
    engine::Instantiate(engine::LoadTemplate("world/battle_assets"));
    engine::Instantiate(engine::LoadTemplate("services/profile"));
    RunSeconds(1);
    constexpr int kKit = 5;  // beyond the catalogue, which a new life marks spent
    auto kit = engine::Object::Create("medical kit");
    kit->SetActive(false);  // a template
    kit->Add<MagicHealth>()->amount = 30;
    engine::Ref<ItemPropsScript> props = kit->Add<ItemPropsScript>();
    props->placeType = ItemPlaceType::justUse;
    // Both tables are indexed by item number, so for item 5 they need six entries.
    Velk::ASS3->specItemsGO.assign(kKit + 1, nullptr);
    Velk::ASS3->specItemsGO[kKit] = kit;
    Velk::GPS->inventarSpecItems.assign(kKit + 1, 0);
    const int full = pawn->health;
    // Returns the health gained: 30 when the kit worked and 0 when it was refused. The health is
    // set back to 50 below full each time, so that the calls do not depend on each other.
    auto use = [&] {
        pawn->health = full - 50;
        pawn->DoUseSpec(kKit);
        return pawn->health - (full - 50);
    };
    ASSERT_TRUE(pawn->grounded);
    ASSERT_TRUE(pawn->canUse(FastInventar(InventarType::Spec, kKit)));
    EXPECT_EQ(use(), 0) << "the player owns none";
    Velk::GPS->inventarSpecItems[kKit] = 1;
    // No frame runs while the flag is false, as the pawn's own movement would set it again.
    pawn->grounded = false;
    EXPECT_EQ(use(), 0) << "in the air";
    pawn->grounded = true;
    props->placeType = ItemPlaceType::onAnyCube;
    EXPECT_EQ(use(), 0) << "nothing in reach to place it on";
    auto wall = engine::Object::Create("wall");
    wall->Add<engine::BoxCollider>()->SetSize({4, 4, 0.2f});
    engine::Ray view = pawn->getCamRay(false);
    // The thin wall is put half a unit along the line of sight and turned with the pawn, so that
    // the view meets its face. The frame after it makes the collider known before the item looks
    // for a place.
    wall->SetPosition(view.At(0.5f));
    wall->SetRotation(pawn->object()->rotation());
    RunFrames(1);
    EXPECT_EQ(use(), 30);
    EXPECT_FALSE(pawn->canUse(FastInventar(InventarType::Spec, kKit)));
    EXPECT_EQ(use(), 0) << "a second use in one life";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PawnTest, ALotOfDropHandsWeaponsAndItemsToTheOwner) {
    constexpr int kShotgun = 4;
    // Another client cannot arm the pawn.
    auto stranger = std::make_shared<KelvorPlayer>(false, 2, "stranger");
    pawn->_GiveLotOfDrop({1, kShotgun}, {OrdaneNetwork::ServerTimestamp(), stranger, pawn->kelvorView()});
    RunFrames(2);
    EXPECT_NE(pawn->currentWeapon, kShotgun);
    // The list has one real weapon and a number without a row. The unknown one must be skipped
    // without spoiling the other.
    pawn->GiveLotOfDrop(std::vector<FastInventar>{FastInventar(InventarType::Weapons, kShotgun),
                                                  FastInventar(InventarType::Weapons, 999)});
    RunFrames(2);
    EXPECT_EQ(pawn->currentWeapon, kShotgun) << "the weapon is drawn, the number without a row skipped";
    ASSERT_TRUE(pawn->weaponGO());
    // The reserve is half of the weapon's pick-up amount, rounded up: 7 would give 4.
    EXPECT_EQ(pawn->weaponGO()->bullets, (pawn->cw()->puckupAmount + 1) / 2);
    pawn->GiveLotOfDrop(std::vector<FastInventarCnt>{{FastInventar(InventarType::Items, 7), 2}});
    EXPECT_EQ(pawn->fastInventar()[3], FastInventar(InventarType::Items, 7));
}

TEST_F(PawnTest, ADroppedWeaponFallsToTheFloorAheadNotOntoTheDroppersHead) {
    constexpr int kRifle = 5;
    pawn->GetNewWeapon(kRifle, 30, 30, std::nullopt, false, false, true, true);
    RunSeconds(1);
    pawn->DropWeapon(kRifle);
    // The time lets the dropped weapon come to rest, so that its height tells what it landed on.
    RunSeconds(2);
    std::vector<engine::Ref<WeaponWorld>> drops = engine::FindAll<WeaponWorld>();
    ASSERT_EQ(drops.size(), 1u);
    engine::Vec3 lying = drops[0]->object()->position();
    EXPECT_LT(lying.y, 0.4f) << "it rests on the capsule in front of the eyes";
}

TEST_F(PawnTest, AFlashInSightWhitensTheScreenThenFadesAndASecondRestartsTheWhite) {
    engine::Ref<engine::Object> eye = pawn->cameraComp->object();
    pawn->ApplyFlash(eye->position() - eye->forward() * 3.f);
    EXPECT_FALSE(pawn->flashed()) << "a flash behind the player";
    pawn->ApplyFlash(eye->position() + eye->forward() * 3.f);
    EXPECT_EQ(pawn->flashOpacity(), 1);
    // The second flash comes 1.5 seconds into the first. At the next check 3.4 seconds have gone
    // since the first but 1.9 since the second, so full white shows that the time was started
    // anew.
    RunSeconds(1.5);
    pawn->ApplyFlash(eye->position() + eye->forward() * 3.f);
    RunSeconds(1.9);
    EXPECT_EQ(pawn->flashOpacity(), 1) << "the second flash's white";
    RunSeconds(0.5);
    // The figures fit two seconds of white and one of fading: 2.4 seconds after the flash 0.4 has
    // gone, which leaves 0.6, and at 3.1 seconds nothing is left.
    EXPECT_NEAR(pawn->flashOpacity(), 0.6f, 0.05f) << "fading";
    RunSeconds(0.7);
    EXPECT_FALSE(pawn->flashed());
    EXPECT_EQ(pawn->flashOpacity(), 0);
}

TEST_F(PawnTest, AHeadHitDoesTwiceTheDamageOfABodyHit) {
    engine::Ref<PlayerScript> victim = RemotePawn();
    battle->RebuildPlayersTable(true);
    RunSeconds(3.1);
    auto shot = [&](const engine::Ref<engine::Object>& bone) {
        victim->lastUpdateTime = engine::Time::now();  // its ticks arrive
        auto dm = Hit(25, pawn->onlineId, static_cast<WeaponType>(5));
        // The bone decides whether this is a head shot. The same 25 count once on the chest and
        // twice on the head, so the total goes from 25 to 75.
        dm->tr = bone;
        dm->damagePos = bone->position();
        victim->ApplyDamage(dm);
    };
    shot(victim->chest);
    EXPECT_EQ(victim->damageTaken, 25);
    shot(victim->head);
    EXPECT_EQ(victim->damageTaken, 75);
}

// The result has a sign, which tells which of the two times came first even when the clock has
// started again from 0 in between.
TEST(PawnRules, ServerTimesAreComparedAcrossTheClocksWrap) {
    EXPECT_EQ(BattleControllerScript::SafeServerTimeDiff(10, 4), 6);
    EXPECT_EQ(BattleControllerScript::SafeServerTimeDiff(5, 4294967290.0), 10);
    EXPECT_EQ(BattleControllerScript::SafeServerTimeDiff(4294967290.0, 5), -10);
}

TEST(PawnRules, WeaponExperienceTextSkipsWhatDoesNotRead) {
    // The text is pairs of weapon type and experience. A type that does not read is skipped alone,
    // so in the second text 3 and 40 still form a pair, while an amount that does not read counts
    // as 0 and keeps its weapon.
    EXPECT_EQ(PlayerScript::ParseWeaponExp("3;40;7;5;"), (std::map<int, int>{{3, 40}, {7, 5}}));
    EXPECT_EQ(PlayerScript::ParseWeaponExp("x;3;40;"), (std::map<int, int>{{3, 40}}));
    EXPECT_EQ(PlayerScript::ParseWeaponExp("3;y;"), (std::map<int, int>{{3, 0}}));
}

}  // namespace
}  // namespace velk
