#include "engine/physics/collider.h"
#include "engine/render/effects/lens_flare.h"
#include "engine/render/effects/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using SpriteTest = RenderTest;

float Brightness(Color color) { return (color.r + color.g + color.b) / 3; }

// The column of the brightest pixel on the middle row, and that brightness.
std::pair<int, float> Peak(const Picture& picture) {
    std::pair<int, float> peak{-1, 0};
    for (int x = 0; x < picture.size.x; ++x) {
        float seen = Brightness(picture.At(x, picture.size.y / 2));
        if (seen > peak.second) peak = {x, seen};
    }
    return peak;
}

TEST_F(SpriteTest, AFlareGlowsWhereItsPointFallsUnlessHidden) {
    Ref<LensFlare> flare = Object::Create("flare")->Add<LensFlare>();
    flare->object()->SetPosition({4, 0, 17});  // 4 units right at 20 ahead
    flare->size = 0.4f;
    AddCamera({0, 0, -3});

    Picture lit = Draw();
    auto [column, peak] = Peak(lit);
    EXPECT_GT(peak, 0.7f);
    EXPECT_NEAR(column, 32 + 32 * 0.2f / std::tan(glm::radians(30.f)), 3);
    // Round and soft: the corners of its square and the far side of the picture stay dark.
    EXPECT_LT(Brightness(lit.At(column + 12, 32 - 12)), 0.05f);
    EXPECT_LT(Brightness(lit.At(4, 32)), 0.01f);

    flare->brightness = 0.4f;
    EXPECT_NEAR(Peak(Draw()).second, peak * 0.4f, 0.06f);
    flare->brightness = 1;

    // A collider on the line hides it, unless the flare looks through its layer.
    Ref<Object> wall = Object::Create("wall");
    wall->SetPosition({2, 0, 7});
    wall->Add<BoxCollider>()->SetSize({3, 3, 1});
    EXPECT_LT(Peak(Draw()).second, 0.01f);
    flare->occluders = 0;
    EXPECT_GT(Peak(Draw()).second, 0.7f);
    wall->SetActive(false);

    // Behind the camera it draws nothing, though its line through the eye meets the view.
    flare->object()->SetPosition({-4, 0, -23});
    EXPECT_LT(Peak(Draw()).second, 0.01f);
}

TEST_F(SpriteTest, ASpriteIsASquareOfItsPicture) {
    std::vector<std::uint8_t> red(16 * 8 * 4);
    for (std::size_t pixel = 0; pixel < red.size(); pixel += 4) red[pixel] = red[pixel + 3] = 255;
    Ref<SpriteRenderer> sprite = Object::Create("sprite")->Add<SpriteRenderer>();
    EXPECT_TRUE(sprite->worldBounds().empty());
    sprite->sprite = Texture::FromPixels({16, 8}, std::move(red));
    sprite->pixelsPerUnit = 8;
    sprite->object()->SetLocalScale(Vec3{0.5f});
    EXPECT_EQ(sprite->size(), (Vec2{2, 1}));
    Bounds bounds = sprite->worldBounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 1, 1e-5);
    EXPECT_NEAR(bounds.max.y - bounds.min.y, 0.5f, 1e-5);

    AddCamera({0, 0, -3});
    Picture picture = Draw();
    Color middle = picture.At(32, 32);
    EXPECT_GT(middle.r, 0.9f) << Describe(middle);
    EXPECT_LT(middle.g, 0.1f) << Describe(middle);
    // Half a unit high at 3 units: about 9 of 64 rows, and twice as wide as high.
    int redRows = 0, redColumns = 0;
    for (int i = 0; i < 64; ++i) {
        redRows += picture.At(32, i).r > 0.5f;
        redColumns += picture.At(i, 32).r > 0.5f;
    }
    EXPECT_NEAR(redRows, 64 * 0.5f / (2 * 3 * std::tan(glm::radians(30.f))), 2);
    EXPECT_NEAR(redColumns, 2 * redRows, 3);

    // Seen from behind it still shows.
    sprite->object()->SetLocalRotation(Euler({0, 180, 0}));
    EXPECT_GT(Draw().At(32, 32).r, 0.9f);

    // A material of the scene draws as it stands; the sprite still gives the size.
    sprite->SetSharedMaterial(MakeMaterial("unlit", Color::FromBytes(0, 255, 0)));
    Color green = Draw().At(32, 32);
    EXPECT_GT(green.g, 0.9f) << Describe(green);
    EXPECT_LT(green.r, 0.1f) << Describe(green);
}

}  // namespace
}  // namespace engine
