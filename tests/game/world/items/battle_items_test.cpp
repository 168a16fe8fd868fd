/*
 * Runs map items against a real practice battle: a killing zone, the rules for placing cubes, the
 * battle camera and the two kinds of camera shake. The fixture builds floor and spawn point first,
 * then the battle, and takes the pawn from the battle once it has entered. Tests then move that
 * pawn, change the battle's mode or call a trigger's handler directly, and read the effect from
 * the pawn, its camera or the world service. Items whose settings are read when they start are
 * added to an inactive object, set up, and then activated.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/templates.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/world/items/action_area.h"
#include "game/world/items/shake_source.h"
#include "game/world/items/trigger.h"
#include "game/world/items/zones.h"
#include "game/world/world_holder.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

/// The map items in a practice battle on a floor, with the own pawn entered and its spawn protection over.
class BattleItemsTest : public SceneTest {
protected:
    BattleItemsTest() {
        auto floor = engine::Object::Create("floor");
        floor->Add<engine::BoxCollider>()->SetSize({60, 1, 60});
        // The box is one unit thick, so its upper face lies at y 0.
        floor->SetPosition({0, -0.5f, 0});
        auto spawn = engine::Object::Create("spawn");
        spawn->SetTag("Respawn");
        spawn->SetPosition({0, 0.1f, 0});
        battle = engine::Object::Create("battle")->Add<BattleControllerScript>();
        // The battle needs these frames to bring in its pawn; before them ps cannot be relied on.
        RunFrames(2);
        pawn = battle->ps;
        RunSeconds(3.1);
    }

    engine::Ref<BattleControllerScript> battle;
    engine::Ref<PlayerScript> pawn;
};

TEST_F(BattleItemsTest, AKillingZoneKillsOnlyAPawnThisClientControls) {
    ASSERT_TRUE(pawn);
    engine::Instantiate(engine::LoadTemplate("items/killing_zone"), Vec3{10, 0.5f, 10}, {});
    pawn->viewType = 1;  // as if another client controlled it
    pawn->object()->SetPosition({10, 0.1f, 10});
    RunFrames(3);
    EXPECT_FALSE(pawn->dead);
    // The pawn leaves before it changes hands, so the zone sees a new entry by a pawn that this
    // client controls.
    pawn->object()->SetPosition({0, 0.1f, 0});
    RunFrames(3);
    pawn->viewType = 0;
    pawn->object()->SetPosition({10, 0.1f, 10});
    RunFrames(3);
    EXPECT_TRUE(pawn->dead);
}

TEST_F(BattleItemsTest, PlacingFollowsTheBattlesModeAndTheOwnTeam) {
    auto world = engine::Object::Create("world")->Add<WorldHolderScript>();
    TakeErrors();  // no map to build here
    auto red = engine::Object::Create("red");
    red->SetTag("RespawnRed");
    red->SetPosition({20, 0, 0});
    // The red spawn point is one unit from the tested cube. It blocks team 0 and leaves team 1
    // free to build there.
    battle->gameMode = GameMode::teams;
    pawn->team = 0;
    EXPECT_FALSE(world->canMount({21, 0, 0}));
    pawn->team = 1;
    EXPECT_TRUE(world->canMount({21, 0, 0}));
    battle->gameMode = GameMode::cooperative;
    // In the cooperative mode even the cube at the spawn point itself can be built on.
    EXPECT_TRUE(world->canMount({0, 0, 0}));
    battle->gameMode = GameMode::shooter;
    // Four units from the spawn point is still too near.
    EXPECT_FALSE(world->canMount({0, 0, 4}));  // the spawn point of the practice battle
}

TEST_F(BattleItemsTest, TheWorldServicePlacesTheBattleCamera) {
    auto camera = engine::Object::Create("battle camera");
    battle->battleCamera = camera;
    auto spot = engine::Object::Create("spot");
    spot->SetPosition({5, 30, -4});
    spot->SetRotation(engine::Euler(40, 10, 0));
    auto holder = engine::Object::Create("world");
    // Kept inactive until battleCameraPos is set, because the camera is placed when the script
    // starts.
    holder->SetActive(false);
    holder->Add<WorldHolderScript>()->battleCameraPos = spot;
    holder->SetActive(true);
    RunFrames(1);
    TakeErrors();  // no map to build here
    EXPECT_EQ(camera->position(), Vec3(5, 30, -4));
    // Compares viewing directions, since two quaternions of opposite sign describe the same
    // rotation. Roll about the view axis is not covered.
    EXPECT_NEAR(glm::dot(camera->forward(), spot->forward()), 1, 1e-5f);
}

TEST_F(BattleItemsTest, AShakeSourceShakesTheOwnCameraByDistanceAndALiftLiftsTheOwnPawn) {
    ASSERT_TRUE(pawn && pawn->cameraComp);
    engine::Ref<engine::Object> camera = pawn->cameraComp->object();
    Vec3 rest = camera->localPosition();
    auto blast = engine::Object::Create("blast");
    // Duration and position have to be in place before the source starts its shake.
    blast->SetActive(false);
    auto source = blast->Add<ShakeSource>();
    source->duration = 1;
    blast->SetPosition(pawn->object()->position() + Vec3{10, 0, 0});
    blast->SetActive(true);
    float furthest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        Vec3 off = camera->localPosition() - rest;
        furthest = std::max({furthest, std::abs(off.x), std::abs(off.y)});
    }
    EXPECT_GT(furthest, 0);
    // The strength falls as one over the distance, and the bound is checked per axis for x and y.
    EXPECT_LE(furthest, source->magnitude / 10 + 1e-5f);  // a tenth at ten units
    RunSeconds(1);
    // The shake lasts 1 s and must then put the camera back exactly, with no drift left over.
    EXPECT_EQ(camera->localPosition(), rest);

    auto lift = engine::Object::Create("lift")->Add<LiftScript>();
    lift->status = 1;
    float before = pawn->moveDir.y;
    // Calls the handler that physics would call while the pawn stays inside, so the lift needs no
    // volume here. Status 1 means switched on.
    lift->OnTriggerStay(pawn->object()->Get<engine::Collider>());
    EXPECT_GT(pawn->moveDir.y, before);
}

TEST_F(BattleItemsTest, AShakeTriggerShakesTheOwnCameraOnceWithinItsAmplitude) {
    ASSERT_TRUE(pawn && pawn->cameraComp);
    engine::Ref<engine::Object> camera = pawn->cameraComp->object();
    auto shake = engine::Object::Create("shake")->Add<TriggerShake>();
    shake->Amplitude = 0.2f;
    shake->Duration = 1;
    auto collider = pawn->object()->Get<engine::Collider>();
    ASSERT_TRUE(collider);
    // The trigger goes by the tag of the object that carries the collider.
    collider->object()->SetTag("Player");
    shake->OnTriggerEnter(collider);
    std::vector<Vec3> offsets;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        offsets.push_back(camera->localPosition());
    }
    // Sorted by x, the first and last entries are the extremes, and their difference is the full
    // swing.
    std::sort(offsets.begin(), offsets.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; });
    EXPECT_GT(offsets.back().x - offsets.front().x, 0.01f);
    // This is the length of the camera's whole local position, not of its distance from a resting
    // place.
    for (Vec3 offset : offsets) EXPECT_LE(glm::length(offset), 0.2f + 1e-4f);
    // Entering again does not start a second shake.
    shake->OnTriggerEnter(collider);
    RunSeconds(1.5);
    Vec3 settled = camera->localPosition();
    RunSeconds(0.5);
    EXPECT_EQ(camera->localPosition(), settled);
}

}  // namespace
}  // namespace velk
