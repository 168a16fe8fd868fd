/*
 * Exercises the world holder in the items scene: the sounds and sparks it plays for hits, and the
 * slot tables that map a cube to a trigger or spawn point. The holder answers a hit by leaving
 * objects in the scene, so the tests scan the scene for sources that play and particle systems
 * that exist, and compare their names. The quality level is static state shared by the tests,
 * which lower it only after the earlier effects have gone.
 */
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/effects/particle_system.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "game/backend/asset_holders.h"
#include "game/core/velk.h"
#include "game/core/velk_quality.h"
#include "game/world/items/spawn_points.h"
#include "game/world/items/trigger.h"
#include "game/world/map_reader.h"
#include "game/world/world_holder.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

/// The items map, whose scene holds the battle's sound and effect holders.
class WorldHitsTest : public SceneTest {
protected:
    void SetUp() override {
        engine::LoadScene("items");
        RunFrames(2);
        // A fatal failure in SetUp makes googletest skip the test body, so a body can use holder
        // without a null check.
        ASSERT_TRUE(Velk::WHS && Velk::ASS4 && Velk::ASS3);
        holder = Velk::WHS.get();
    }
    // cachedLevel is static and outlives a test; left at LOW, it would silence the hits of the
    // next one.
    void TearDown() override { VelkQuality::cachedLevel = VelkQuality::HI; }

    /// The names of the clips that play now.
    static std::vector<std::string> Playing() {
        std::vector<std::string> clips;
        // Duplicates stay in the list, so a test can count the copies of one clip. The clip is
        // checked before its name is read, since a source may have none.
        for (const auto& source : engine::FindAll<engine::AudioSource>())
            if (source->isPlaying() && source->clip && source->object()->name() == "sound_3d")
                clips.push_back(source->clip->name());
        return clips;
    }
    /// The names of the effect objects that fly now.
    static std::vector<std::string> Flying() {
        std::vector<std::string> effects;
        // One entry per particle system, whether or not it still emits, so an empty list means
        // that the effect objects themselves are gone.
        for (const auto& system : engine::FindAll<engine::ParticleSystem>())
            if (system->object()->name().starts_with("sparks")) effects.push_back(system->object()->name());
        return effects;
    }
    // With a null material the collider keeps its default, which stands for a surface without a
    // known material.
    static engine::Ref<engine::Object> Wall(const char* material) {
        auto wall = engine::Object::Create("wall");
        auto box = wall->Add<engine::BoxCollider>();
        if (material) box->SetMaterial(engine::LoadAsset<engine::PhysicsMaterial>(material));
        return wall;
    }

    WorldHolderScript* holder = nullptr;
};

// Six calls leave three clips. The second wood hit in the same frame is dropped, the unknown
// rubber falls back to impact_ground, and the axe and footstep calls add no further name.
TEST_F(WorldHitsTest, ABulletSoundsLikeTheMaterialItHitsOncePerClipAndFrame) {
    auto wood = engine::LoadAsset<engine::PhysicsMaterial>("physics/wood");
    auto metal = engine::LoadAsset<engine::PhysicsMaterial>("physics/metal");
    engine::PhysicsMaterial rubber{.name = "rubber"};
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::bullet, wood.get());
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::bullet, wood.get());
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::bullet, metal.get());
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::bullet, &rubber);
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::axe, metal.get());
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::footSteps, nullptr);
    EXPECT_THAT(Playing(), UnorderedElementsAre("impact_wood", "impact_metal", "impact_ground"));

    RunFrames(1);
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::bullet, wood.get());  // a new frame plays it again
    // Two, because the copy from the frame before still sounds beside the new one.
    EXPECT_EQ(std::ranges::count(Playing(), "impact_wood"), 2);

    RunSeconds(1);  // played out, the copies went back to the pool
    EXPECT_TRUE(Playing().empty());
    // Lowered only once nothing plays, so the empty list below can only mean that the new hit was
    // not played.
    VelkQuality::cachedLevel = VelkQuality::LOW;
    holder->PlayWorldHit({1, 1, 1}, SoundHitType::bullet, wood.get());
    EXPECT_TRUE(Playing().empty());
}

TEST_F(WorldHitsTest, SparksFollowTheMaterialOfTheHitAndTheQuality) {
    holder->PlayWorldSparks({1, 1, 1}, {0, 0, -1}, SoundHitType::bullet, Wall("physics/metal"));
    holder->PlayWorldSparks({1, 1, 1}, {0, 0, -1}, SoundHitType::axe, Wall("physics/wood"));
    // A collider without a material and a null object both end in the ground sparks, hence the
    // same name twice below.
    holder->PlayWorldSparks({1, 1, 1}, {0, 0, -1}, SoundHitType::bullet, Wall(nullptr));
    holder->PlayWorldSparks({1, 1, 1}, {0, 0, -1}, SoundHitType::bullet, nullptr);
    EXPECT_THAT(Flying(),
                UnorderedElementsAre("sparks_metal", "sparks_wood", "sparks_ground_bullet", "sparks_ground_bullet"));
    // All four calls pass the same direction, so it makes no difference which of their sparks
    // comes last. For unit vectors a dot product of 1 means that the effect faces along that
    // direction.
    auto sparks = engine::FindAll<engine::ParticleSystem>().back();
    EXPECT_NEAR(glm::dot(sparks->object()->forward(), engine::Vec3(0, 0, -1)), 1, 1e-5f);

    RunSeconds(3);
    EXPECT_TRUE(Flying().empty());
    VelkQuality::cachedLevel = VelkQuality::LOW;
    holder->PlayWorldSparks({1, 1, 1}, {0, 1, 0}, SoundHitType::bullet, Wall("physics/metal"));
    EXPECT_TRUE(Flying().empty());
    // A blade's sparks do not ask the quality.
    holder->PlayWorldSparks({1, 1, 1}, {0, 1, 0}, SoundMaterialType::metal);
    holder->PlayWorldSparks({1, 1, 1}, {0, 1, 0}, SoundMaterialType::wood);
    holder->PlayWorldSparks({1, 1, 1}, {0, 1, 0}, SoundMaterialType::body);
    // Three calls leave two names, so one of them made no object whose name starts with "sparks".
    EXPECT_THAT(Flying(), UnorderedElementsAre("sparks_metal", "sparks_ground_knife"));
}

TEST_F(WorldHitsTest, TheSlotTablesFindFillAndEmptyByCube) {
    auto make = [](engine::Vec3 at, auto add) {
        auto object = engine::Object::Create("slot");
        object->SetPosition(at);
        add(*object);
        return object;
    };
    // The position and the first three parameters name the same cube, so a lookup by either finds
    // this trigger.
    auto trigger =
        make({3, 1, 4}, [](engine::Object& o) { o.Add<TriggerScript>()->SetParameters(3, 1, 4, 0, 0, 0, 1, 0, 9); });
    auto other =
        make({5, 1, 5}, [](engine::Object& o) { o.Add<TriggerScript>()->SetParameters(5, 1, 5, 0, 0, 0, 1, 0, 8); });
    auto plain = make({0, 0, 0}, [](engine::Object&) {});
    // Exactly three free slots, whatever the map had put there. The ids below are indices into
    // this table.
    holder->triggerS.assign(3, nullptr);
    EXPECT_EQ(holder->GetNewTriggerId(plain), 0);  // a free slot, but nothing to put in it
    EXPECT_EQ(holder->GetNewTriggerId(trigger), 0);
    EXPECT_EQ(holder->GetNewTriggerId(other), 1);
    EXPECT_EQ(holder->GetTriggerId(5, 1, 5), 1);
    // A cube that no entry stands on gives -1, which can't be mistaken for a slot.
    EXPECT_EQ(holder->GetTriggerId(5, 1, 6), -1);
    EXPECT_EQ(holder->GetTriggerPos(0), engine::Vec3(3, 1, 4));
    // An empty slot answers with the zero vector and an index past the end with an empty
    // reference, so neither needs a check beforehand.
    EXPECT_EQ(holder->GetTriggerPos(2), engine::Vec3(0));
    EXPECT_EQ(holder->GetTriggerGO(1).get(), other.get());
    EXPECT_FALSE(holder->GetTriggerGO(7));
    holder->DeleteTrigger(3, 1, 4);
    EXPECT_EQ(holder->GetTriggerId(3, 1, 4), -1);
    engine::Destroy(other);
    RunFrames(1);
    EXPECT_EQ(holder->GetTriggerId(5, 1, 5), -1);  // a destroyed entry leaves its slot empty
    // The same trigger may take several slots: each call fills the first free one, 0, 1 and 2, and
    // a full table gives -1.
    EXPECT_EQ(holder->GetNewTriggerId(trigger), 0);
    EXPECT_EQ(holder->GetNewTriggerId(trigger), 1);
    EXPECT_EQ(holder->GetNewTriggerId(trigger), 2);
    EXPECT_EQ(holder->GetNewTriggerId(trigger), -1);

    // The items map has one vehicle spawn point, at (6, 1, 4).
    ASSERT_EQ(holder->transportRespawnS.size(), 1u);
    // The tables are separate: the cube that holds a vehicle point is unknown to the monster
    // table.
    EXPECT_EQ(holder->GetTransportRespawnId(6, 1, 4), 0);
    EXPECT_EQ(holder->GetMonsterRespawnId(6, 1, 4), -1);
    // The first three numbers find the entry by its present cube, the last three are where it
    // goes. Later lookups must use the new cube, as the deletion below does.
    holder->MoveTransportRespawn(6, 1, 4, 7, 2, 8);
    EXPECT_EQ(holder->GetTransportRespawnPos(0), engine::Vec3(7, 2, 8));
    auto vehicles = make({9, 1, 9}, [](engine::Object& o) { o.Add<TransportRespawnScript>(); });
    EXPECT_EQ(holder->GetNewMonsterRespawnId(vehicles), -1);  // no slot is free, and it is no monster's
    // Frees the table's only slot, so the new vehicle point gets id 0.
    holder->DeleteTransportRespawn(7, 2, 8);
    EXPECT_EQ(holder->GetNewTransportRespawnId(vehicles), 0);
    EXPECT_EQ(holder->GetTransportRespawnGO(0).get(), vehicles.get());
}

}  // namespace
}  // namespace velk
