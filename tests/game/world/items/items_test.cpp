/*
 * Loads small maps with placed items, or makes single items from their templates, and checks how
 * each reads its record, stands in the world and reacts to commands. A map record supplies an
 * item's bytes, the item turns them into parameters, and a wire joins a trigger to its target by
 * their ids. Frames and seconds are then run so that delays, travel times and physics entries take
 * effect. Two probe components record the messages that pawns and trigger companions receive.
 * Spawn points, reverb, doors on hinges and camera shake are covered as well.
 */
#include <gmock/gmock.h>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/assets.h"
#include "engine/assets/templates.h"
#include "engine/audio/audio_reverb_zone.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/backend/player_config.h"
#include "game/core/velk_stream.h"
#include "game/weapons/damage_message.h"
#include "game/world/items/action_area.h"
#include "game/world/items/door.h"
#include "game/world/items/shake_source.h"
#include "game/world/items/spawn_points.h"
#include "game/world/items/trigger.h"
#include "game/world/items/zones.h"
#include "game/world/map_item.h"
#include "game/world/world_cubes.h"
#include "tests/game/world/world_fixtures.h"
#include "tests/support/scene_test.h"

namespace velk {

/// Stands in for a pawn: keeps what the map items send it.
class PawnProbe : public engine::Component {
public:
    // Messages are delivered by name, so a handler missing from this list would never be called
    // and its list would stay empty.
    static void Describe(engine::Type<PawnProbe>& type) {
        type.Base<engine::Component>()
            .Message("Teleport", &PawnProbe::Teleport)
            .Message("JumperPush", &PawnProbe::JumperPush);
    }
    void Teleport(engine::Vec3 position, engine::Vec3 rotation) { teleports.push_back({position, rotation}); }
    // Stores the force in all three components so that both lists can share one type; read it back
    // from second.x.
    void JumperPush(engine::Vec3 direction, float force) { pushes.push_back({direction, engine::Vec3(force)}); }

    std::vector<std::pair<engine::Vec3, engine::Vec3>> teleports, pushes;
};

/// Keeps the states a trigger broadcasts below it.
class StateProbe : public engine::Component {
public:
    static void Describe(engine::Type<StateProbe>& type) {
        type.Base<engine::Component>().Message("SetState", &StateProbe::SetState);
    }
    void SetState(int state) { states.push_back(state); }
    std::vector<int> states;
};

namespace {

using namespace map::testing;
using engine::Vec3;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Gt;
using ::testing::HasSubstr;
using ::testing::Lt;
using ::testing::Pointwise;

constexpr int kMapVersion = 0x0A05;
// These numbers select item templates. In a map they stand in the placed record, and Area looks
// them up directly.
constexpr int kButton = 20, kDoor = 21, kMonsterSpawn = 22, kVehicleSpawn = 23, kBombSite = 24, kJumpPad = 25;
constexpr int kAreaItem = 110, kLiftItem = 112, kFieldItem = 113, kWireItem = 116;
constexpr int kPanel = 7;

class ItemsTest : public SceneTest {
protected:
    ItemsTest() { cubes = engine::Instantiate(engine::LoadTemplate("test/items/world_cubes"))->Get<WorldCubes>(); }

    // One layer of stone at y 0 in 32 x 16 x 32 cells, so items from y 1 up stand in air.
    static map::CubeWorld Floor() {
        map::CubeWorld world(32, 16, 32);
        for (int x = 0; x < 32; ++x)
            for (int z = 0; z < 32; ++z) world.cubes.Set(x, 0, z, kStone, 0);
        return world;
    }

    bool Load(const std::vector<PlacedItem>& items) { return cubes->LoadWorld(MapFile(kMapVersion, Floor(), items)); }

    template <class T>
    engine::Ref<T> Item(std::size_t index) const {
        // The index is the record's place in the list given to Load. An index past the end throws
        // instead of returning an empty reference.
        return cubes->gameItems().at(index)->object()->Get<T>();
    }

    // An area made as the container makes one, under it, at its first corner.
    engine::Ref<ActionAreaScript> Area(int number, std::array<int, 15> p) {
        auto templates = cubes->assets->ItemTemplates();
        auto item = engine::Instantiate(templates.at(number), Vec3(p[0], p[1], p[2]), engine::Quat{}, cubes->object());
        auto area = item->Get<ActionAreaScript>();
        // The order is both corners, type, material, status, position, sound, three props and id.
        // It is longer than the map record, which has 14 bytes.
        area->SetParameters(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13],
                            p[14]);
        return area;
    }

    // Lists the slabs in the area's own order, which starts at the end a door opens toward, not at
    // the lowest coordinate.
    static std::vector<float> Coordinates(const ActionAreaScript& area, int axis) {
        std::vector<float> at;
        for (const auto& slab : area.samples()) at.push_back(slab->position()[axis]);
        return at;
    }

    engine::Ref<WorldCubes> cubes;
};

TEST_F(ItemsTest, RecordsAreReadFromTheirBytesAndACutRecordEndsTheLoad) {
    std::vector<PlacedItem> items{
        {kAreaItem, 2, 3, 4, 0, {0x02, 0x03, 0x04, 0x05, 0x05, 0x06, 0x00, 0x07, 0x01, 0x00, 0x09, 0x00, 0x00, 0x0B}},
        {kButton, 10, 2, 12, 0, {0x0A, 0x02, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x05}},
        {kBombSite, 6, 1, 6, 0, {6, 1, 7}},
        {kJumpPad, 8, 1, 8, 0, {1, 2, 3, 4, 5}},  // reads none of its bytes
        {kBombSite, 9, 1, 9, 0, {9, 1, 9}},
    };
    ASSERT_TRUE(Load(items));

    auto area = Item<ActionAreaScript>(0);
    EXPECT_EQ(std::tie(area->x1, area->y1, area->z1, area->x2, area->y2, area->z2), std::make_tuple(2, 3, 4, 5, 5, 6));
    EXPECT_EQ(area->type, static_cast<int>(AAType::doorVertical));
    EXPECT_EQ(area->materialType, kPanel);
    EXPECT_EQ(area->status, 1);
    EXPECT_EQ(area->prop1, 9);
    EXPECT_EQ(area->id, 11);
    // The corners' heights are 3 and 5, so the door travels 5 - 3 = 2 cubes, while its slabs at 3,
    // 4 and 5 make three.
    EXPECT_FLOAT_EQ(area->maxHeight, 2);
    EXPECT_EQ(area->samples().size(), 3u);
    EXPECT_NEAR(area->coordState, 1.f / 255, 1e-6f);  // a fresh area starts at position 1 of 255

    auto trigger = Item<TriggerScript>(1);
    EXPECT_EQ(std::tie(trigger->x, trigger->y, trigger->z), std::make_tuple(10, 2, 12));
    EXPECT_EQ(trigger->type, static_cast<int>(TriggerType::on_off));
    EXPECT_EQ(trigger->condActivate, 3);
    EXPECT_EQ(trigger->id, 5);

    auto bomb = Item<BombRespawnScript>(2);
    // The position comes from the record's bytes, which say z 7, and not from the cube the item
    // was placed in, at z 6.
    EXPECT_EQ(std::tie(bomb->x, bomb->y, bomb->z), std::make_tuple(6, 1, 7));
    // The jump pad before it left five bytes unread. This site still gets its own bytes, so a
    // record's length, not what its item reads, decides where the next one starts.
    auto next = Item<BombRespawnScript>(4);
    EXPECT_EQ(std::tie(next->x, next->y, next->z), std::make_tuple(9, 1, 9));
    RunFrames(1);
    EXPECT_FALSE(bomb->object()->Get<engine::BoxCollider>()->enabled());  // a bomb site's box is switched off

    // Records one byte short read past their ends.
    for (const PlacedItem& cutShort :
         {PlacedItem{kAreaItem, 2, 3, 4, 0, engine::Bytes(13, 1)}, PlacedItem{kButton, 2, 3, 4, 0, engine::Bytes(8, 1)},
          PlacedItem{kBombSite, 2, 3, 4, 0, engine::Bytes(2, 1)}}) {
        // The full lengths are 14 bytes for an area, 9 for a button and 3 for a bomb site.
        SCOPED_TRACE(cutShort.number);
        auto cut = engine::Instantiate(engine::LoadTemplate("test/items/world_cubes"))->Get<WorldCubes>();
        EXPECT_FALSE(cut->LoadWorld(MapFile(kMapVersion, Floor(), {cutShort})));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("read past its record")));
        engine::Destroy(cut->object());
    }
}

TEST_F(ItemsTest, AnActionAreaRecordReachingOutsideTheWorldIsRefusedWithFileAndRecord) {
    // The floor's world is 32 x 16 x 32 cells; the corners are bytes, so a record can reach 255 on every axis.
    struct Case {
        const char* name;
        std::array<std::uint8_t, 6> corners;
        bool refused;
    };
    // Cells run from 0 to 31 on x and z and from 0 to 15 on y, so z 32 is the first refused value.
    // The accepted case gives its larger corner first, which is allowed, and covers y 14 and 15
    // with two slabs.
    for (Case c : {Case{"x far out", {2, 1, 2, 250, 3, 4}, true}, Case{"y far out", {2, 1, 2, 4, 255, 4}, true},
                   Case{"z one past the edge", {2, 1, 32, 4, 3, 4}, true},
                   Case{"the far corner of the world", {31, 15, 31, 30, 14, 30}, false}}) {
        SCOPED_TRACE(c.name);
        auto world = engine::Instantiate(engine::LoadTemplate("test/items/world_cubes"))->Get<WorldCubes>();
        auto [x1, y1, z1, x2, y2, z2] = c.corners;
        engine::Bytes record{x1, y1, z1, x2, y2, z2, 0x00, 0x07, 0x01, 0x00, 0x09, 0x00, 0x00, 0x0B};
        // A refused area does not fail the load: the map and the item remain, the area just has no
        // slabs.
        ASSERT_TRUE(
            world->LoadWorld(MapFile(kMapVersion, Floor(), {{kAreaItem, 2, 3, 4, 0, record}}), "maps/tiny.bytes"));
        auto area = world->gameItems().at(0)->object()->Get<ActionAreaScript>();
        if (c.refused) {
            // The error names the item by the id of the cube it was placed in, not by the corners
            // in its record.
            EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr("maps/tiny.bytes"),
                                                        HasSubstr(fmt::format("item {}", map::ItemId(2, 3, 4))),
                                                        HasSubstr("refused"))));
            EXPECT_TRUE(area->samples().empty());
        } else {
            EXPECT_EQ(area->samples().size(), 2u);
        }
        engine::Destroy(world->object());
    }
}

TEST_F(ItemsTest, DoorsStandBetweenTheirCornersClosedPartlyOpenAndOpen) {
    struct Case {
        const char* name;
        std::array<int, 15> p;
        int axis;
        float maxHeight;
        std::vector<float> closed, half, open;
    };
    // x1 y1 z1 x2 y2 z2 type material status position sound prop1 prop2 prop3 id
    std::vector<Case> cases{
        {"vertical",
         {3, 2, 3, 4, 5, 4, 0, kPanel, 0, 0, 0, 0, 0, 0, 1},
         1,
         3,
         {5, 4, 3, 2},
         {5, 4, 3.5f, 3.5f},
         {5, 5, 5, 5}},
        // The corners in the other order: the closed door still fills its box.
        {"vertical, corners upside down",
         {3, 5, 3, 4, 2, 4, 0, kPanel, 0, 0, 0, 0, 0, 0, 1},
         1,
         3,
         {5, 4, 3, 2},
         {5, 4, 3.5f, 3.5f},
         {5, 5, 5, 5}},
        {"horizontal to -x",
         {4, 1, 2, 7, 2, 2, 1, kPanel, 0, 0, 0, 0, 2, 0, 1},
         0,
         -3,
         {4, 5, 6, 7},
         {4, 5, 5.5f, 5.5f},
         {4, 4, 4, 4}},
        {"horizontal to -z",
         {3, 1, 10, 3, 1, 14, 1, kPanel, 0, 0, 0, 0, 3, 0, 1},
         2,
         -4,
         {10, 11, 12, 13, 14},
         {10, 11, 12, 12, 12},
         {10, 10, 10, 10, 10}},
        {"horizontal to +x",
         {4, 1, 2, 7, 2, 2, 1, kPanel, 0, 0, 0, 0, 0, 0, 1},
         0,
         3,
         {7, 6, 5, 4},
         {7, 6, 5.5f, 5.5f},
         {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto area = Area(kAreaItem, c.p);
        EXPECT_FLOAT_EQ(area->maxHeight, c.maxHeight);
        EXPECT_THAT(Coordinates(*area, c.axis), ElementsAreArray(c.closed));
        // The position is the tenth value, where 255 is fully open. The zeros passed as corners do
        // not move the door, and no frame has to run before the slabs are placed.
        area->UpdateParameters(0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0);
        EXPECT_THAT(Coordinates(*area, c.axis), ElementsAreArray(c.open));
        // 127 / 255 of a travel of 3 is 1.494, so the vertical door's lower edge stands at 2 +
        // 1.494 = 3.494. Slabs at 5 and 4 are above it and stay; those at 3 and 2 are pushed up to
        // it. The tolerance covers the gap to 3.5.
        area->UpdateParameters(0, 0, 0, 0, 0, 0, 0, 0, 0, 127, 0, 0, 0, 0, 0);  // just short of half way
        EXPECT_THAT(Coordinates(*area, c.axis), Pointwise(FloatNear(0.02f), c.half));
        area->UpdateParameters(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_THAT(Coordinates(*area, c.axis), ElementsAreArray(c.closed));
        engine::Destroy(area->object());
    }
}

TEST_F(ItemsTest, ADoorMovesTowardItsStatusOverItsTravelTime) {
    // A full travel of (9 + 1) / 10 = 1 s; loaded open, it starts at position 1 of 255.
    auto area = Area(kAreaItem, {3, 2, 3, 3, 4, 3, 0, kPanel, 1, 1, 0, 9, 0, 0, 4});
    // Position 1 of 255 lifts the lowest slab by 2 / 255, about 0.008, which the tolerance of 0.01
    // allows.
    EXPECT_THAT(Coordinates(*area, 1), Pointwise(FloatNear(0.01f), std::vector<float>{4, 3, 2}));
    RunSeconds(0.5);
    EXPECT_NEAR(area->coordState, 0.5f, 0.03f);
    RunSeconds(0.6);
    // After 1.1 s the state stops at exactly 1 and does not run on past the end of the travel.
    EXPECT_FLOAT_EQ(area->coordState, 1);
    EXPECT_THAT(Coordinates(*area, 1), ElementsAre(4, 4, 4));

    // A status beyond 0 and 1 stands the door closed and still.
    area->UpdateParameters(0, 0, 0, 0, 0, 0, 0, 0, 2, 255, 0, 9, 0, 0, 0);
    RunFrames(3);
    EXPECT_FLOAT_EQ(area->coordState, -1);
    EXPECT_THAT(Coordinates(*area, 1), ElementsAre(4, 3, 2));
}

TEST_F(ItemsTest, TheFirstSetUpAlwaysBuildsAndAnAreaWithoutSlabsPlacesNothing) {
    // At cube (0, 0, 0) with material 0 every value equals the stored zeros.
    auto origin = Area(kAreaItem, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
    EXPECT_EQ(origin->samples().size(), 1u);
    // A horizontal door with no known end gets no slabs, and neither placing nor moving touches any.
    auto none = Area(kAreaItem, {2, 1, 2, 4, 1, 2, 1, kPanel, 1, 0, 0, 0, 7, 0, 5});
    EXPECT_TRUE(none->samples().empty());
    RunFrames(5);
    // The command still flips the status from 1 to 0, although there is nothing to move.
    none->Command_Toggle();
    RunFrames(5);
    EXPECT_EQ(none->status, 0);
}

TEST_F(ItemsTest, SlabMeshesHoldOnlyTheOuterFaces) {
    engine::Mesh slab;
    // The box runs half a unit beyond its first and last cube, 3 x 1 x 2 cubes in all. Its 22
    // outer squares take six unshared vertices each.
    map::GenerateAAMesh(slab, Vec3(-0.5f), Vec3(2.5f, 0.5f, 1.5f), {});
    EXPECT_EQ(slab.vertexCount(), 22 * 6);  // 2 * 3 * 2 on top and bottom, 2 * 3 on +-z, 2 * 2 on +-x
    EXPECT_EQ(slab.bounds().min, Vec3(-0.5f));
    EXPECT_EQ(slab.bounds().max, Vec3(2.5f, 0.5f, 1.5f));

    engine::Mesh box;
    // One quad per side however large the box is, so 6 * 6 = 36 vertices for 3 x 2 x 1 cubes. The
    // last argument is the origin taken off the positions: x 1.5 becomes -0.5.
    map::GenerateCubeMesh(box, Vec3(1.5f, -0.5f, -0.5f), Vec3(4.5f, 1.5f, 0.5f), 0.5f, Vec3(2, 0, 0));
    EXPECT_EQ(box.vertexCount(), 36);
    EXPECT_EQ(box.bounds().min, Vec3(-0.5f, -0.5f, -0.5f));
    // The +y face repeats its texture once per cube: 1 along z, 3 along x.
    EXPECT_EQ(box.uv()[2], engine::Vec2(3, 1));
}

TEST_F(ItemsTest, ALiftSizesItsParticlesAndVolumeAndCommandsSwitchThem) {
    auto lift = Area(kLiftItem, {2, 1, 2, 4, 2, 4, 2, 0, 1, 0, 0, 0, 0, 0, 6});
    auto on = lift->object()->Find("on")->Get<engine::ParticleSystem>();
    auto off = lift->object()->Find("off")->Get<engine::ParticleSystem>();
    EXPECT_EQ(on->object()->position(), Vec3(3, 1.5f, 3));
    // The scale counts cubes including both corners: x 2 to 4 is 3, y 1 to 2 is 2.
    EXPECT_EQ(on->object()->localScale(), Vec3(3, 2, 3));
    // The rates grow with the volume of 3 * 2 * 3 = 18 cubes: one particle per cube a second when
    // off, three when on.
    EXPECT_FLOAT_EQ(off->rate, 18);
    EXPECT_FLOAT_EQ(on->rate, 54);
    auto volume = lift->object()->Get<engine::BoxCollider>();
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->isTrigger());
    // The volume reaches half a cube past the corner cubes' centres, so it encloses them whole.
    EXPECT_EQ(volume->bounds().min, Vec3(1.5f, 0.5f, 1.5f));
    EXPECT_EQ(volume->bounds().max, Vec3(4.5f, 2.5f, 4.5f));
    EXPECT_TRUE(on->isPlaying());
    EXPECT_FALSE(off->isPlaying());

    lift->Command_Off();
    EXPECT_EQ(lift->status, 0);
    EXPECT_FALSE(on->isPlaying());
    EXPECT_TRUE(off->isPlaying());
}

TEST_F(ItemsTest, AForceFieldStandsWhileOnAndCommandsShowOrHideIt) {
    auto field = Area(kFieldItem, {2, 1, 2, 4, 3, 2, 3, 0, 1, 255, 0, 0, 0, 0, 8});
    // Unlike a door, a field three cubes high is a single slab over its whole box.
    ASSERT_EQ(field->samples().size(), 1u);
    auto slab = field->samples()[0];
    EXPECT_TRUE(slab->active());
    auto collider = slab->Get<engine::MeshCollider>();
    // Six sides of two triangles make 36 unshared corners.
    EXPECT_EQ(collider->positions().size(), 36u);
    EXPECT_EQ(collider->bounds().min, Vec3(1.5f, 0.5f, 1.5f));
    EXPECT_EQ(collider->bounds().max, Vec3(4.5f, 3.5f, 2.5f));

    field->Command_Toggle();
    // The slab is deactivated and not destroyed, so its collider goes with it and the next command
    // can bring both back.
    EXPECT_FALSE(slab->active());
    field->Command_On();
    EXPECT_TRUE(slab->active());
}

TEST_F(ItemsTest, AButtonsTriggerSendsThroughItsWireToADoorThatOpensAndCloses) {
    // An on_off button with id 3 and a vertical door with id 4 over y 1 to 3, travel 0.1 s.
    ASSERT_TRUE(Load({{kButton, 6, 2, 6, 0, {6, 2, 6, 0, 0, 0, 2, 0, 3}},
                      {kAreaItem, 3, 1, 3, 0, {3, 1, 3, 3, 3, 3, 0, kPanel, 0, 0, 0, 0, 0, 4}}}));
    auto button = Item<TriggerScript>(0);
    auto door = Item<ActionAreaScript>(1);
    // A child of the button, because the trigger broadcasts its state to the objects below it.
    auto listener = engine::Object::Create("lamp", button->object())->Add<StateProbe>();
    auto wire = engine::Instantiate(cubes->assets->ItemTemplates().at(kWireItem), cubes->object())->Get<WireScript>();
    // The trigger's id comes first, the delay third, then the target's kind and id. The wire looks
    // both ids up and adds itself to the trigger, so the map must already be loaded.
    wire->SetParameters(3, 0, 10, static_cast<int>(TriggerTargetType::AA), 4, 0, 0, 0);
    ASSERT_EQ(button->wires.size(), 1u);
    EXPECT_EQ(wire->targetObj, door->object());
    // Lets the door run from its starting position of 1 in 255 down to fully closed.
    RunSeconds(1);
    EXPECT_FLOAT_EQ(door->coordState, 0);

    button->object()->Send("Command_On");
    EXPECT_EQ(button->state, 1);
    RunSeconds(1.9);  // the wire's delay is 10 fifths of a second
    EXPECT_EQ(door->status, 0);
    // Together 2.2 s after the press: 2 s of delay and 0.1 s of travel, with a little to spare.
    RunSeconds(0.3);
    EXPECT_EQ(door->status, 1);
    EXPECT_THAT(Coordinates(*door, 1), ElementsAre(3, 3, 3));

    // On an on_off button a second Command_On switches back to 0, which closes the door.
    button->object()->Send("Command_On");
    button->object()->Send("Command_On");  // too soon after the first: nothing
    RunSeconds(2.2);
    EXPECT_EQ(door->status, 0);
    EXPECT_THAT(Coordinates(*door, 1), ElementsAre(3, 2, 1));
    // Two entries for three presses: the ignored one does not reach the companions either.
    EXPECT_THAT(listener->states, ElementsAre(1, 0));
}

TEST_F(ItemsTest, AWireOfTheSceneFindsTheMapsTriggerAndTarget) {
    ASSERT_TRUE(Load({{kButton, 6, 2, 6, 0, {6, 2, 6, 1, 0, 0, 2, 0, 3}},
                      {kAreaItem, 3, 1, 3, 0, {3, 1, 3, 3, 3, 3, 0, kPanel, 0, 0, 0, 0, 0, 4}}}));
    auto wire = engine::Object::Create("wire")->Add<WireScript>();
    wire->triggerId = 3;
    wire->targetId = 4;
    wire->targetType = static_cast<int>(TriggerTargetType::AA);
    wire->delay = 2.5f;
    // A wire that was given no parameters looks for its trigger and target by id while the frames
    // run.
    RunFrames(2);
    EXPECT_THAT(Item<TriggerScript>(0)->wires, ElementsAre(wire));
    EXPECT_EQ(wire->targetObj, cubes->gameItems()[1]->object());
    // A wire's delay is in seconds. The division by five belongs to the map's parameters and is
    // not applied to a value set here.
    EXPECT_FLOAT_EQ(wire->delay, 2.5f);
}

TEST_F(ItemsTest, ATeleportTriggerSendsItsPlayerToTheWiredCubeFacingAsBefore) {
    ASSERT_TRUE(Load({{kButton, 6, 2, 6, 0, {6, 2, 6, 3, 0, 0, 2, 0, 3}}}));
    auto trigger = Item<TriggerScript>(0);
    auto wire = engine::Instantiate(cubes->assets->ItemTemplates().at(kWireItem), cubes->object())->Get<WireScript>();
    // For a target of coordinates the three numbers after the kind are the cube, 4, 10, 7, and no
    // object is looked up.
    wire->SetParameters(3, 0, 0, static_cast<int>(TriggerTargetType::coords), 4, 10, 7, 0);
    auto pawn = engine::Object::Create("pawn")->Add<PawnProbe>();
    pawn->object()->SetRotation(engine::Euler(0, 135, 0));
    RunSeconds(1);

    trigger->TriggerToggleLocal({});  // nobody entered it: nothing is sent
    // Waits out the half second between firings, so that the next one is not dropped for coming
    // too soon.
    RunSeconds(0.6);
    EXPECT_TRUE(pawn->teleports.empty());

    trigger->lastGOInTrigger = pawn->object();  // as the local player's entry sets it
    trigger->TriggerToggleLocal(pawn->object());
    RunFrames(2);
    ASSERT_EQ(pawn->teleports.size(), 1u);
    EXPECT_EQ(pawn->teleports[0].first, Vec3(4, 10, 7));
    // The message carries the player's own rotation as angles in degrees, so the yaw of 135
    // survives the jump.
    EXPECT_NEAR(pawn->teleports[0].second.y, 135, 1e-3f);
}

TEST_F(ItemsTest, TriggersFireAtMostEveryHalfSecondAndOnlySomeTypesCommand) {
    ASSERT_TRUE(Load({{kButton, 6, 2, 6, 0, {6, 2, 6, 1, 0, 0, 2, 0, 7}}}));
    auto trigger = Item<TriggerScript>(0);
    auto target = engine::Object::Create("target");
    auto probe = target->Add<ActionAreaScript>();  // an area of its own, outside the world
    probe->status = 0;
    auto wire = engine::Object::Create("wire")->Add<WireScript>();
    wire->targetObj = target;
    // Joined by hand, so no ids have to match and the target need not belong to the map.
    trigger->wires.push_back(wire);
    RunSeconds(1);

    struct Case {
        TriggerType type;
        int expected;  // the target's status after the firing
    };
    // The order matters, as the target keeps its status from case to case. After on_off leaves it
    // at 1, period turns the trigger's own state to 0 but sends no command, so the target stays at
    // 1.
    for (Case c : {Case{TriggerType::on, 1}, Case{TriggerType::off, 0}, Case{TriggerType::on_off, 1},
                   Case{TriggerType::period, 1}, Case{TriggerType::onByTime, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        trigger->type = static_cast<int>(c.type);
        trigger->TriggerToggleLocal({});
        RunSeconds(0.3);
        // If this firing counted, on_off would flip back and leave the target at 0.
        trigger->TriggerToggleLocal({});  // 0.3 s later: nothing
        RunSeconds(0.3);
        EXPECT_EQ(probe->status, c.expected);
    }
    EXPECT_EQ(trigger->state, 1);  // each firing kept its state: on 1, off 0, on_off 1, period 0, onByTime 1
}

TEST_F(ItemsTest, TriggerCompanionsFollowTheStateBroadcastBelowTheTrigger) {
    struct Case {
        bool onceEnter, onceExit;
        std::vector<std::string> played;  // after enter, exit, enter, exit
    };
    // With onceExit, the second enter no longer starts walk, so idle stays. With onceEnter, the
    // second enter still plays, but the exit after it does not.
    for (const Case& c :
         {Case{false, true, {"walk", "idle", "idle", "idle"}}, Case{true, false, {"walk", "idle", "walk", "walk"}}}) {
        auto figure = engine::Instantiate(engine::LoadTemplate("test/box_figure"));
        auto clips = figure->Add<engine::ClipPlayer>();
        // Otherwise a clip could already be playing before the companion has chosen one.
        clips->playAutomatically = false;
        for (const char* name : {"walk", "idle", "jump"})
            clips->clips.push_back(engine::LoadAsset<engine::AnimationClip>(fmt::format("animations/figure/{}", name)));
        auto companion = figure->Add<TriggerAnimation>();
        companion->animationON = "walk";
        companion->animationOFF = "idle";
        companion->onceEnter = c.onceEnter;
        companion->onceExit = c.onceExit;
        std::vector<std::string> played;
        for (int state : {1, 0, 1, 0}) {
            figure->SendDown("SetState", state);
            played.push_back(clips->IsPlaying("walk") ? "walk" : clips->IsPlaying("idle") ? "idle" : "none");
        }
        EXPECT_EQ(played, c.played) << c.onceEnter << c.onceExit;
    }

    auto lamp = engine::Object::Create("lamp");
    auto renderer = lamp->Add<engine::MeshRenderer>();
    auto change = lamp->Add<TriggerChangeMaterial>();
    change->onMaterial = std::make_shared<engine::Material>();
    change->offMaterial = std::make_shared<engine::Material>();
    lamp->Send("SetState", 1);
    // Both materials are new and alike, so the comparison is by identity and not by content.
    EXPECT_EQ(renderer->sharedMaterial(), change->onMaterial);
    lamp->Send("SetState", 0);
    EXPECT_EQ(renderer->sharedMaterial(), change->offMaterial);
}

TEST_F(ItemsTest, AShakeIsFeltByDistanceAndNeedsALocalPlayer) {
    auto source = engine::Object::Create("blast")->Add<ShakeSource>();
    source->object()->SetPosition({5, 0, 0});
    struct Case {
        Vec3 at;
        std::optional<float> felt;
    };
    // At 10 units 0.35 falls to 0.035. Nearer than 1 unit the division would raise it, so at 0.5
    // the full 0.35 is felt and no more. At 20 units nothing is felt, though 19.9 still gives 0.35
    // / 19.9.
    for (const Case& c : {Case{{15, 0, 0}, 0.035f}, Case{{5.5f, 0, 0}, 0.35f}, Case{{25, 0, 0}, std::nullopt},
                          Case{{5, 19.9f, 0}, 0.35f / 19.9f}}) {
        auto felt = source->MagnitudeAt(c.at, 0.35f);
        ASSERT_EQ(felt.has_value(), c.felt.has_value());
        if (felt) EXPECT_FLOAT_EQ(*felt, *c.felt);
    }
    RunFrames(2);  // it starts without a battle: no local player, nothing to shake and nothing logged
}

TEST_F(ItemsTest, HingedDoorsOpenAwayFromTheirSideAndSoundOnlyAfterTheMapIsUp) {
    ASSERT_TRUE(Load({{kDoor, 5, 1, 5, 0, {}}}));
    auto door = Item<DoorScript>(0);
    auto props = cubes->gameItems()[0];
    auto leaf = door->object()->Find("leaf");
    auto pawn = engine::Object::Create("pawn")->Add<PawnProbe>();
    // The search takes in inactive objects too, so a sound that was made but not started would
    // also be found.
    auto sounds = [] { return engine::FindObject("door_open", engine::Search::All) ? 1 : 0; };
    RunFrames(1);

    pawn->object()->SetPosition({7, 1, 5});  // on the door's local +x side
    door->object()->Send("Activate", engine::Ref<engine::Component>(pawn));
    EXPECT_EQ(props->state, 1);
    // State 1 turns the leaf by -90 degrees, read back as 270, so that it swings away from the
    // pawn.
    EXPECT_NEAR(engine::EulerAngles(leaf->localRotation()).y, 270, 1e-3f);
    EXPECT_EQ(sounds(), 0);  // within 5 s of the map being set up

    RunSeconds(5.1);
    door->object()->Send("Activate", engine::Ref<engine::Component>(pawn));
    EXPECT_EQ(props->state, 0);
    EXPECT_NEAR(engine::EulerAngles(leaf->localRotation()).y, 0, 1e-3f);
    EXPECT_TRUE(engine::FindObject("door_close"));

    pawn->object()->SetPosition({5, 1, 5});  // in the door's plane
    door->object()->Send("Activate", engine::Ref<engine::Component>(pawn));
    // State 2 is open the other way. A pawn at offset 0 counts as standing on the side opposite to
    // +x.
    EXPECT_EQ(props->state, 2);
    EXPECT_NEAR(engine::EulerAngles(leaf->localRotation()).y, 90, 1e-3f);
    EXPECT_TRUE(engine::FindObject("door_open"));

    // A monster's hit moves the door with a chance of 1 in doorStrength; with 1 the drawn number is always 0.
    auto Moves = [&](int strength) {
        door->doorStrength = strength;
        int moves = 0;
        for (int hit = 0; hit < 1000; ++hit) {
            int before = props->state;
            door->MonsterHit({4, 1, 5});
            moves += props->state != before;
        }
        return moves;
    };
    EXPECT_EQ(Moves(1), 0);
    // About 100 of 1000 hits are expected, with a standard deviation of about 9.5. The limits lie
    // over four deviations away, so a chance failure is rare.
    EXPECT_THAT(Moves(10), AllOf(Gt(60), Lt(140)));

    // Without its leaves a door still keeps the state.
    auto bare = engine::Object::Create("bare");
    auto bareProps = bare->Add<ItemPropsScript>();
    bare->Add<DoorDoubleScript>();
    // With no leaf to turn and no sound to play, the state must still arrive in the item's props.
    bare->Send("ChangeItemState", 1);
    EXPECT_EQ(bareProps->state, 1);

    auto doubleDoor = engine::Instantiate(engine::LoadTemplate("items/door_double"));
    doubleDoor->Send("ChangeItemState", 1);
    EXPECT_NEAR(engine::EulerAngles(doubleDoor->Find("left")->localRotation()).y, 270, 1e-3f);
    EXPECT_NEAR(engine::EulerAngles(doubleDoor->Find("right")->localRotation()).y, 270, 1e-3f);
}

TEST_F(ItemsTest, SpawnPointsAreFoundInTheOrderOfCreationWithTheirCubesAndIds) {
    ASSERT_TRUE(Load({{kMonsterSpawn, 9, 1, 3, 0, {}},
                      {kVehicleSpawn, 4, 1, 8, 0, {}},
                      {kMonsterSpawn, 2, 1, 2, 0, {}},
                      {kVehicleSpawn, 7, 2, 1, 0, {}},
                      {kMonsterSpawn, 5, 1, 9, 0, {}}}));
    RunFrames(1);
    std::vector<std::array<int, 3>> monsters, vehicles;
    std::vector<int> vehicleIds;
    for (const auto& spawn : engine::FindAll<MonsterRespawnScript>()) {
        // The search for monster spawns also returns vehicle spawns, whose class derives from
        // theirs, so they are told apart by a cast.
        if (auto vehicle = spawn.As<TransportRespawnScript>()) {
            vehicles.push_back({vehicle->x, vehicle->y, vehicle->z});
            vehicleIds.push_back(vehicle->id);
        } else {
            monsters.push_back({spawn->x, spawn->y, spawn->z});
        }
    }
    using Cell = std::array<int, 3>;
    EXPECT_THAT(monsters, ElementsAre(Cell{9, 1, 3}, Cell{2, 1, 2}, Cell{5, 1, 9}));
    EXPECT_THAT(vehicles, ElementsAre(Cell{4, 1, 8}, Cell{7, 2, 1}));
    // Vehicle spawns take the packed id of their own cube, which tells two of them in one map
    // apart.
    EXPECT_THAT(vehicleIds, ElementsAre(map::ItemId(4, 1, 8), map::ItemId(7, 2, 1)));
    EXPECT_EQ(engine::FindFirst<MonsterRespawnScript>()->secToRespawn[7], 99999999);
}

TEST_F(ItemsTest, VolumesTeleportAndPushOnlyWhomTheyShould) {
    auto teleport = engine::Instantiate(engine::LoadTemplate("items/teleport"), Vec3(10, 1, 10), engine::Quat{});
    teleport->Find("check_point")->SetLocalRotation(engine::Euler(0, 90, 0));
    auto pad = engine::Instantiate(engine::LoadTemplate("items/jump_pad"), Vec3(20, 1, 10), engine::Quat{});

    // The rigid body and the probe sit on the parent and the collider on a child, so a volume has
    // to get from the collider it met to the pawn.
    auto Pawn = [](const char* name, const char* tag, const char* layer, Vec3 at) {
        auto pawn = engine::Object::Create(name);
        pawn->SetTag(tag);
        pawn->SetLayer(*engine::LayerNamed(layer));
        pawn->SetPosition(at);
        pawn->Add<engine::RigidBody>()->SetKinematic(true);
        auto body = engine::Object::Create("body", pawn);
        body->Add<engine::CapsuleCollider>();
        return pawn->Add<PawnProbe>();
    };
    // The two differ in both tag and layer. The remote pawn is on the layer named Player but does
    // not carry that tag.
    auto player = Pawn("player", "Player", "ThisPlayer", {0, 1, 0});
    auto remote = Pawn("remote", "Untagged", "Player", {0, 1, 5});
    player->object()->SetLocalScale(Vec3(2));
    player->object()->SetRotation(engine::Euler(0, 90, 0));
    // Both stand clear of the volumes at first, so the later moves are real entries.
    RunFrames(2);

    player->object()->SetPosition({10, 1, 10});
    remote->object()->SetPosition({10, 1, 10});
    RunFrames(2);
    // Exactly one message although two frames ran inside: entering sends it, staying does not. The
    // probe does not move the pawn, so it remains in the volume.
    ASSERT_EQ(player->teleports.size(), 1u);
    EXPECT_EQ(player->teleports[0].first, Vec3(10, 1, 13));
    EXPECT_NEAR(player->teleports[0].second.y, 90, 1e-3f);
    EXPECT_TRUE(remote->teleports.empty());

    player->object()->SetPosition({20, 1, 10});
    remote->object()->SetPosition({20, 1, 10});
    RunFrames(2);
    ASSERT_EQ(player->pushes.size(), 1u);
    EXPECT_NEAR(player->pushes[0].first.x, 2, 1e-4f);  // forward through the transform, scale and all
    EXPECT_FLOAT_EQ(player->pushes[0].second.x, 12);
    EXPECT_TRUE(remote->pushes.empty());
}

TEST_F(ItemsTest, AReverbZoneIsHeardWhileAPlayersBodyIsInsideItsVolume) {
    auto hall = engine::Object::Create("hall");
    hall->SetPosition({10, 1, 10});
    hall->Add<engine::BoxCollider>()->SetTrigger(true);
    auto zone = hall->Add<engine::AudioReverbZone>();
    // Starts switched off, so that hearing it later can only come from the script.
    zone->SetEnabled(false);
    hall->Add<ReverbScript>()->reverb = zone;
    auto Body = [](const char* layer) {
        auto body = engine::Object::Create(layer);
        body->SetLayer(*engine::LayerNamed(layer));
        body->Add<engine::RigidBody>()->SetKinematic(true);
        body->Add<engine::CapsuleCollider>();
        return body;
    };
    auto own = Body("ThisPlayer");
    auto other = Body("Player");
    RunFrames(2);

    own->SetPosition({10, 1, 10});
    RunFrames(2);
    EXPECT_FALSE(zone->enabled());  // the zone listens for bodies on the players' layer only
    other->SetPosition({10, 1, 10});
    RunFrames(2);
    EXPECT_TRUE(zone->enabled());
    // The own body is still inside when the other leaves, and the zone must switch off all the
    // same, because that body was never counted.
    other->SetPosition({0, 1, 0});
    RunFrames(2);
    EXPECT_FALSE(zone->enabled());
}

TEST_F(ItemsTest, AKillingZoneDealsTenTimesTheGreatestHealthAndAnAmmoSpawnerSumsItsWeights) {
    auto damage = KillingZone::DamageFor({3, 4, 5}, 77);
    // Ten times the greatest health a fresh configuration allows, so a pawn at full health does
    // not survive it.
    EXPECT_EQ(damage->damage, 10 * PlayerConfig{}.maxHealth);
    EXPECT_EQ(damage->weaponType, -1);
    EXPECT_EQ(damage->id_killer, 77);
    EXPECT_EQ(damage->team, -1);
    EXPECT_EQ(damage->damagePos, Vec3(3, 4, 5));

    auto spawner = engine::Object::Create("ammo");
    // The ranges are worked out from the weights when the script starts, so the weights must be
    // set before the object becomes active.
    spawner->SetActive(false);
    auto ammo = spawner->Add<BulletsRespawnScript>();
    ammo->respawnRandomWeight = {1, 3};
    spawner->SetActive(true);
    RunFrames(1);
    // Running sums that begin with 0: weights 1 and 3 give the bounds 0, 1, 4. There is one more
    // bound than there are weights, and entry i spans bounds i to i + 1.
    EXPECT_THAT(ammo->respawnRandomRange, ElementsAre(0, 1, 4));
    EXPECT_FLOAT_EQ(ammo->respawnSumWeight, 4);
}

}  // namespace
}  // namespace velk
