/*
 * Loads game content through the engine's own loaders and checks the result. One test runs the
 * engine's check of all content and takes any reported error as a failure; the other looks into
 * effect and weapon templates for the textures and the space their particles need.
 */
#include "engine/assets/content.h"
#include "engine/assets/content_check.h"
#include "engine/assets/templates.h"
#include "engine/render/effects/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/scene_test.h"

using ContentTest = SceneTest;

TEST_F(ContentTest, AllContentLoadsWithoutAnError) {
    engine::CheckAllContent();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

// Without a texture a particle is a flat square, so a blast would be a heap of translucent boxes.
TEST_F(ContentTest, FireSmokeAndMuzzleFlashesAreRoundPuffsAndAFlashStaysAtItsBarrel) {
    for (const char* name : {"weapons/effects/explosion", "weapons/effects/grenade_explosion", "weapons/effects/fire",
                             "weapons/effects/flash", "weapons/effects/muzzle_flash"}) {
        SCOPED_TRACE(name);
        auto effect = engine::LoadTemplate(name);
        ASSERT_TRUE(effect);
        auto systems = effect->GetAllInChildren<engine::ParticleSystem>(engine::Search::All);
        ASSERT_FALSE(systems.empty());
        for (const auto& system : systems) {
            ASSERT_TRUE(system->sharedMaterial()) << system->object()->name();
            EXPECT_TRUE(system->sharedMaterial()->texture()) << system->object()->name();
        }
    }
    int flashes = 0;
    for (const std::string& file : engine::ListContent("templates/weapons")) {
        // ListContent's paths begin with templates/, which LoadTemplate does without, so
        // templates/weapons/x is loaded as weapons/x.
        auto weapon = engine::LoadTemplate(file.substr(std::string_view("templates/").size()));
        if (!weapon) continue;
        for (const char* flashName : {"MuzzleFlash", "Muzzle3rd"}) {
            auto flash = weapon->FindDescendant(flashName);
            if (!flash) continue;
            SCOPED_TRACE(file);
            ++flashes;
            auto particles = flash->Get<engine::ParticleSystem>();
            ASSERT_TRUE(particles);
            // Particles in local space move along with the flash object, so a turning weapon does
            // not leave them behind.
            EXPECT_EQ(particles->space, engine::ParticleSystem::Space::Local);
            EXPECT_FALSE(flash->GetInChildren<engine::MeshRenderer>(engine::Search::All));
        }
    }
    // Templates with neither flash object are skipped above, so this count keeps the test from
    // passing when the names no longer match.
    EXPECT_GT(flashes, 10);
}
