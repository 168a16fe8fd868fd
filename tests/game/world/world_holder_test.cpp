/*
 * Checks how the world holder turns the map of its scene into a world: its size, item list, spawn
 * lists and lookups, a button wired to a door, and the distance rule for placing things. Loading a
 * scene is not enough; frames must run before the world and its lists are there to read. The
 * holder is reached through Velk::WHS, a slot that it fills when it becomes active and leaves
 * empty once it is destroyed.
 */
#include <set>

#include "engine/audio/audio_reverb_zone.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "game/core/velk.h"
#include "game/world/cube_world.h"
#include "game/world/items/action_area.h"
#include "game/world/items/spawn_points.h"
#include "game/world/items/trigger.h"
#include "game/world/items/zones.h"
#include "game/world/map_item.h"
#include "game/world/map_reader.h"
#include "game/world/world_cubes.h"
#include "game/world/world_holder.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

class WorldHolderTest : public SceneTest {
protected:
    // The items map and its scene: every kind of map item, a scene spawn point and a wired button.
    WorldHolderScript& LoadItemsScene() {
        engine::LoadScene("items");
        RunFrames(2);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in a
        // void function.
        EXPECT_TRUE(Velk::WHS);
        return *Velk::WHS.get();
    }
};

TEST_F(WorldHolderTest, BuildsTheMapOfItsSceneWithEveryKindOfItem) {
    WorldHolderScript& holder = LoadItemsScene();
    ASSERT_TRUE(holder.worldCubes());
    EXPECT_EQ(holder.worldCubes()->object()->name(), "WorldCubes");
    EXPECT_EQ(std::make_tuple(holder.sizeX, holder.sizeY, holder.sizeZ), std::make_tuple(32, 8, 32));
    EXPECT_TRUE(holder.worldCubes()->Block(1, 1));

    // A set, since a kind may occur many times on the map. The superset match lets the map gain
    // new kinds without a change here.
    std::set<int> kinds;
    for (const auto& item : holder.gameItems()) kinds.insert(item->type);
    EXPECT_THAT(kinds,
                IsSupersetOf({100, 101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112, 113, 114, 115, 200, 202}));
    // A shake zone keeps no item props, so it stays off the item list.
    EXPECT_TRUE(holder.worldCubes()->object()->GetInChildren<TriggerShake>());

    // Items are found by an id packed from their cube, whereas FindAA goes by the number that an
    // action area carries.
    auto button = holder.FindItem(map::ItemId(10, 2, 12));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Get<ItemPropsScript>()->type, 100);
    EXPECT_EQ(button->Get<TriggerScript>()->id, 5);
    auto door = holder.FindAA(11);
    ASSERT_TRUE(door);
    EXPECT_EQ(door->Get<ActionAreaScript>()->x2, 16);
    EXPECT_FALSE(holder.FindAA(5));  // the button's id, but no action area
    EXPECT_FALSE(holder.FindItem(map::ItemId(11, 1, 10)));
    EXPECT_EQ(holder.GetCubePhysType({2.5f, 0.5f, 3.5f}), CubePhys::air);
}

// ElementsAre compares in order, so this fails if the map's points are listed before the scene's,
// even with the same positions.
TEST_F(WorldHolderTest, ListsSpawnPointsOfTheSceneAndOfTheMapInCreationOrder) {
    WorldHolderScript& holder = LoadItemsScene();
    std::vector<engine::Vec3> monsters, vehicles;
    for (const auto& spawn : holder.monsterRespawnS) monsters.push_back(spawn->object()->position());
    for (const auto& spawn : holder.transportRespawnS) vehicles.push_back(spawn->object()->position());
    // The scene's own point comes first; the map's were made when the world was built.
    EXPECT_THAT(monsters, ElementsAre(engine::Vec3(20, 1, 4), engine::Vec3(4, 1, 4)));
    EXPECT_THAT(vehicles, ElementsAre(engine::Vec3(6, 1, 4)));
}

TEST_F(WorldHolderTest, TheButtonOpensItsWiredDoor) {
    WorldHolderScript& holder = LoadItemsScene();
    auto door = holder.FindAA(11)->Get<ActionAreaScript>();
    EXPECT_EQ(door->status, 0);
    RunSeconds(1);  // a trigger fires at most once in half a second, counted from the start
    holder.FindItem(map::ItemId(10, 2, 12))->Send("Command_Toggle");
    // 0.1 s is less than the wire's delay of 0.2 s, so the door must still be closed.
    RunSeconds(0.1);
    EXPECT_EQ(door->status, 0);  // the wire waits a fifth of a second
    // Long enough for the rest of the delay and for the whole movement: coordState has reached its
    // end value of 1.
    RunSeconds(2);
    EXPECT_EQ(door->status, 1);
    EXPECT_FLOAT_EQ(door->coordState, 1);
}

TEST_F(WorldHolderTest, EachBattleSceneBuildsItsMap) {
    for (const char* map : {"dockyard", "oasis", "snowbase"}) {
        engine::LoadScene(map);
        RunFrames(2);
        ASSERT_TRUE(Velk::WHS) << map;
        EXPECT_EQ(std::make_tuple(Velk::WHS->sizeX, Velk::WHS->sizeY, Velk::WHS->sizeZ), std::make_tuple(64, 24, 96))
            << map;
        // Exactly one, so loading a scene has also removed the world of the map before it.
        EXPECT_EQ(engine::FindAll<WorldCubes>().size(), 1u) << map;
        // The baked minimap, two pixels a cell, and where the battle's camera stands.
        ASSERT_TRUE(Velk::WHS->minimap.tx) << map;
        // For 64 by 96 cells at two pixels each: 2 * 64 = 128 and 2 * 96 = 192.
        EXPECT_EQ(Velk::WHS->minimap.tx->size(), engine::Vec2Int(128, 192)) << map;
        EXPECT_TRUE(Velk::WHS->battleCameraPos) << map;
    }
    // The dockyard's warehouses echo, but only while someone is inside.
    engine::LoadScene("dockyard");
    RunFrames(2);
    auto echoes = engine::FindAll<ReverbScript>();
    ASSERT_EQ(echoes.size(), 2u);
    for (const auto& echo : echoes) {
        ASSERT_TRUE(echo->reverb);
        EXPECT_FALSE(echo->reverb->enabled());
    }
}

TEST_F(WorldHolderTest, WithoutAMapNoWorldIsBuiltAndTheSlotIsGivenBack) {
    auto object = engine::Object::Create("world");
    // The component is added while the object is inactive, so that the later activation is what
    // starts it.
    object->SetActive(false);
    auto holder = object->Add<WorldHolderScript>();
    object->SetActive(true);
    // No frame has run yet, so the slot is filled by the activation itself and not by the building
    // of the world.
    EXPECT_EQ(Velk::WHS.get(), holder.get());
    RunFrames(1);
    EXPECT_THAT(TakeErrors(), ElementsAre(::testing::HasSubstr("no map")));
    EXPECT_FALSE(holder->worldCubes());
    // Without a world the holder still answers: no items, size 0 and an empty reference from a
    // lookup.
    EXPECT_TRUE(holder->gameItems().empty());
    EXPECT_EQ(holder->sizeX, 0);
    EXPECT_FALSE(holder->FindItem(0));
    engine::Destroy(object);
    RunFrames(1);
    EXPECT_FALSE(Velk::WHS);
}

TEST_F(WorldHolderTest, PlacingKeepsFiveUnitsFromTheSpawnPointsOfTheMode) {
    auto holder = engine::Object::Create("world")->Add<WorldHolderScript>();
    // This holder has no map either; errors logged so far are taken out and not examined, as only
    // the distance rule matters here.
    TakeErrors();
    // The tag decides which mode and team a point counts for; the object's name merely repeats it.
    auto place = [](const char* tag, engine::Vec3 at) {
        auto object = engine::Object::Create(tag);
        object->SetTag(tag);
        object->SetPosition(at);
    };
    place("Respawn", {0, 0, 0});
    place("RespawnRed", {20, 0, 0});
    place("RespawnBlue", {40, 0, 0});
    struct Case {
        engine::Vec3 at;
        MountMode mode;
        int team;
        bool can;
    };
    // Shooter mode looks at "Respawn" alone: exactly 5 units is far enough, 4.99 is not.
    // Cooperative mode allows even distance 0. In teams mode "Respawn" doesn't count; team 0 is
    // kept from the red point at x = 20 and team 3 from the blue one at x = 40, while team 1 may
    // build 1 unit from the red point and team 0 as near to the blue one.
    for (const Case& c : std::vector<Case>{
             {{5, 0, 0}, MountMode::shooter, 0, true},
             {{4.99f, 0, 0}, MountMode::shooter, 0, false},
             {{0, 0, 0}, MountMode::cooperative, 0, true},
             {{20, 0, 1}, MountMode::shooter, 0, true},
             {{20, 0, 1}, MountMode::teams, 0, false},
             {{20, 0, 1}, MountMode::teams, 1, true},
             {{40, 0, 1}, MountMode::teams, 0, true},
             {{40, 0, 1}, MountMode::teams, 3, false},
             {{0, 0, 0}, MountMode::teams, 0, true},
         })
        EXPECT_EQ(holder->canMount(c.at, c.mode, c.team), c.can)
            << c.at.x << " " << c.at.z << " mode " << static_cast<int>(c.mode) << " team " << c.team;
}

}  // namespace
}  // namespace velk
