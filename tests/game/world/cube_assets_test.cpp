/*
 * Checks that the game's own block types, atlases and chunk meshes agree with each other, and then
 * uses a small table built by hand to show how Types refuses a bad entry and works again once that
 * entry fits.
 */
#include "game/world/cube_assets.h"

#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CubeAssetsTest : public SceneTest {};

TEST_F(CubeAssetsTest, TheGamesCubesDrawFromTheirAtlasesAndCollideOnTheCubeLayer) {
    auto assets = engine::LoadAsset<CubeAssets>("world/cube_assets");
    ASSERT_TRUE(assets);
    auto types = assets->Types();
    ASSERT_TRUE(types);
    ASSERT_GE(types->blocks.size(), 257u);
    for (int type = 1; type < 154; ++type) {
        map::CubeDrawTypes draw = types->DrawType(type);
        int atlas = types->Block(type).atlas;
        // Solid cubes may use atlas 0 or 2 and transparent ones only atlas 1; types drawn in
        // another way are not held to an atlas by this loop.
        if (draw == map::CubeDrawTypes::Solid) EXPECT_TRUE(atlas == 0 || atlas == 2) << type;
        if (draw == map::CubeDrawTypes::Transparent) EXPECT_EQ(atlas, 1) << type;
    }
    EXPECT_EQ(types->Block(map::kLavaType).atlas, -2);
    for (int atlas = 0; atlas < 3; ++atlas) {
        ASSERT_TRUE(engine::IsIndexOf(assets->atlases, atlas));
        ASSERT_TRUE(assets->atlases[atlas]);
        // The tiles' texture coordinates assume 8 x 8 tiles of 16 pixels.
        auto texture = assets->atlases[atlas]->texture();
        ASSERT_TRUE(texture) << atlas;
        EXPECT_EQ(texture->size(), engine::Vec2Int(128, 128)) << atlas;
    }
    for (const auto& mesh : {assets->solidMesh, assets->transparentMesh}) {
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->layer(), 8);
        EXPECT_TRUE(mesh->Get<engine::MeshCollider>());
    }
    for (const auto& mesh : {assets->waterMesh, assets->lavaMesh}) {
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->Get<engine::MeshCollider>());
    }
}

TEST_F(CubeAssetsTest, AnEntryOutsideTheTableIsRefused) {
    CubeAssets assets;
    assets.blockTypes = {{.type = 5, .itemId = 3}, {.type = 257, .itemId = 1}};
    // The default table covers types 0 to 256, so 257 is one too far. A single bad entry refuses
    // the whole table, although type 5 is valid.
    EXPECT_FALSE(assets.Types());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Block type 257 lies outside the table of 257 types")));
    assets.typeCount = 300;
    // The earlier refusal is not remembered: Types goes by the current typeCount, and 257 fits
    // below 300.
    ASSERT_TRUE(assets.Types());
    EXPECT_EQ(assets.Types()->Block(257).itemId, 1);
}

}  // namespace
}  // namespace velk
