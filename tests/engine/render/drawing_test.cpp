/*
 * Builds small scenes of boxes, quads, lights and cameras, renders them and checks single pixels
 * against colours worked out by hand. A test sets the global RenderSettings first, adds objects
 * and cameras, then calls Draw() and reads the Picture it returns; after changing one setting it
 * often draws again and compares. The canvas tests instead run a frame themselves, issue their
 * quads and then call CaptureFrame(). Literal coordinates such as 48 and 63 fit a picture 64
 * pixels on a side, with row 0 at the top.
 */
#include "engine/host/window.h"
#include "engine/render/canvas.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using DrawingTest = RenderTest;

// Taken from the width but used as a row too, so it is the centre only while the picture is
// square.
constexpr int kMiddle = RenderTest::kSize.x / 2;

// A plain mean of the three channels with alpha left out, so a white surface under 0.1 grey
// ambient light reads 0.1.
float Brightness(Color color) { return (color.r + color.g + color.b) / 3; }

// The direction is the way the light travels, not where it comes from: it becomes the holder's
// forward axis, so kRight lights faces that look towards -x.
Ref<Light> AddSun(Vec3 direction, float intensity = 1) {
    Ref<Object> holder = Object::Create("sun");
    holder->SetRotation(LookRotation(direction));
    Ref<Light> sun = holder->Add<Light>();
    sun->kind = Light::Kind::Directional;
    sun->intensity = intensity;
    return sun;
}

// From (-2, 0, -2) the camera sees two sides of the box with their shared edge in the middle: the
// -x side on the left, the -z side on the right. The sun travels along +x, edge-on to the -z side,
// so that side keeps only the ambient 0.1 while the other adds the full sun.
TEST_F(DrawingTest, ALitBoxIsBrighterOnTheSideOfTheSun) {
    RenderSettings::ambientLight = {0.1f, 0.1f, 0.1f, 1};
    AddSun(kRight);  // shines onto the box's -x side
    AddBox({0, 0, 0}, MakeMaterial("lit"));
    Ref<Camera> camera = AddCamera({-2, 0, -2});
    camera->object()->LookAt({0, 0, 0});

    Picture picture = Draw();
    Color sunSide = picture.At(kMiddle - 8, kMiddle), farSide = picture.At(kMiddle + 8, kMiddle);
    EXPECT_GT(Brightness(sunSide), 0.9f) << Describe(sunSide);
    EXPECT_NEAR(Brightness(farSide), 0.1f, 0.02f) << Describe(farSide);
}

TEST_F(DrawingTest, APointLightReachesOnlyWithinItsRange) {
    // With no ambient light a black pixel proves that the lamp gave nothing, which lets the second
    // check ask for exact equality.
    RenderSettings::ambientLight = kBlack;
    Ref<Object> box = AddBox({0, 0, 0}, MakeMaterial("lit"));
    Ref<Light> lamp = Object::Create("lamp")->Add<Light>();
    lamp->object()->SetPosition({0, 0, -1.5f});
    lamp->range = 3;
    AddCamera();

    EXPECT_GT(Brightness(Draw().At(kMiddle, kMiddle)), 0.5f);
    // For a box one unit across, the near side is at z -0.5 and the lamp at -1.5, a distance of 1.
    // A range of 3 covers that, 0.9 just misses it.
    lamp->range = 0.9f;
    EXPECT_EQ(Draw().At(kMiddle, kMiddle), kBlack);
}

TEST_F(DrawingTest, FogReachesItsColourFarAway) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::FromBytes(200, 100, 50);
    RenderSettings::fogStart = 2;
    RenderSettings::fogEnd = 20;
    Ref<Object> near = AddBox({-1, 0, 0}, MakeMaterial("unlit"));
    Ref<Object> far = AddBox({1, 0, 0}, MakeMaterial("vertex_colored"));
    // Scaled by 20 and centred at z 60, a unit box has its near side at z 50, well past fogEnd, so
    // the fog hides its own colour completely.
    far->SetLocalScale(Vec3{20});
    far->SetPosition({20, 0, 60});
    // Replaces the material given at creation, so that both boxes are drawn by the same shader and
    // differ only in distance.
    near->Get<MeshRenderer>()->SetSharedMaterial(MakeMaterial("vertex_colored"));
    // A floor that reaches behind the camera is clear of fog where it is near.
    Ref<Object> floor = AddBox({0, -1, 0}, MakeMaterial("vertex_colored", Color::FromBytes(0, 255, 0)), Quad());
    // The turn lays the quad flat. At this size its edges are about 50 units away, so fog must be
    // right between the corners and not just at them.
    floor->SetRotation(Euler(90, 0, 0));
    floor->SetLocalScale(Vec3{100});
    // The far box ends at z 70; the clip plane has to lie beyond it, or the background would show
    // instead of fog.
    AddCamera()->farClip = 200;

    Picture picture = Draw();
    // Exact green needs a fog amount of zero, so the floor seen in the bottom row must be no
    // farther away than fogStart.
    EXPECT_EQ(picture.At(kMiddle, 63), Color::FromBytes(0, 255, 0)) << Describe(picture.At(kMiddle, 63));
    EXPECT_EQ(picture.At(kMiddle + 20, kMiddle), RenderSettings::fogColor) << Describe(picture.At(kMiddle + 20, 32));
    Color close = picture.At(kMiddle - 10, kMiddle);
    // The box is white and the fog's green is 100/255, about 0.39. Green above 0.8 therefore means
    // that less than a third of the colour came from fog.
    EXPECT_GT(close.g, 0.8f) << Describe(close);

    // With the usual exp(-density * distance), 0.5 over 50 units leaves about 1e-11 of the box's
    // colour, far less than one byte step, so equality still holds.
    RenderSettings::fogMode = RenderSettings::FogMode::Exponential;
    RenderSettings::fogDensity = 0.5f;
    EXPECT_EQ(Draw().At(kMiddle + 20, kMiddle), RenderSettings::fogColor);
}

TEST_F(DrawingTest, ACullingMaskHidesALayer) {
    Ref<Object> box = AddBox({0, 0, 0}, MakeMaterial("unlit", Color::FromBytes(0, 255, 0)));
    box->SetLayer(5);
    Ref<Camera> camera = AddCamera();
    EXPECT_EQ(Draw().At(kMiddle, kMiddle), Color::FromBytes(0, 255, 0));
    // Clears bit 5 alone and leaves the other layers visible. The black pixel is then the
    // background where the box was.
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Draw().At(kMiddle, kMiddle), kBlack);
}

TEST_F(DrawingTest, ADepthOnlyCameraDrawsOverAnother) {
    Ref<Object> front = AddBox({0, 0, 0}, MakeMaterial("unlit", Color::FromBytes(255, 0, 0)));
    Ref<Object> behind = AddBox({0, 0, 2}, MakeMaterial("unlit", Color::FromBytes(0, 0, 255)));
    behind->SetLayer(21);
    Ref<Camera> world = AddCamera();
    // The two masks share no layer, so blue can come only from the second camera and red only from
    // the first.
    world->cullingMask = ~(1u << 21);
    world->background = Color::FromBytes(0, 255, 0);
    Ref<Camera> weapon = AddCamera();
    weapon->depth = 2;
    // The blue box stands behind the red one. It wins the middle pixel only because depth is
    // cleared between the cameras, and the green at (1, 1) survives only because colour is not.
    weapon->clear = Camera::Clear::DepthOnly;
    weapon->cullingMask = 1u << 21;

    Picture picture = Draw();
    EXPECT_EQ(picture.At(kMiddle, kMiddle), Color::FromBytes(0, 0, 255));
    EXPECT_EQ(picture.At(1, 1), Color::FromBytes(0, 255, 0));
}

TEST_F(DrawingTest, AViewportDrawsOnlyItsRectangleFromTheTopLeft) {
    AddCamera()->background = Color::FromBytes(255, 0, 0);
    Ref<Camera> corner = AddCamera();
    corner->depth = 1;
    // Fractions of the target as x, y, width and height with y running down: on 64 pixels this
    // covers columns 32 to 63 and rows 0 to 31. So (48, 16) is inside and (48, 48) below it.
    corner->viewport = {0.5f, 0, 0.5f, 0.5f};
    corner->background = Color::FromBytes(0, 0, 255);
    AddBox({0, 0, 0}, MakeMaterial("unlit", Color::FromBytes(0, 255, 0)));
    // With no layer visible the corner camera contributes just its clear, which is what the pixels
    // inside the rectangle test.
    corner->cullingMask = 0;

    Picture picture = Draw();
    EXPECT_EQ(picture.At(48, 16), Color::FromBytes(0, 0, 255));
    EXPECT_EQ(picture.At(48, 48), Color::FromBytes(255, 0, 0));
    EXPECT_EQ(picture.At(32, 40), Color::FromBytes(0, 255, 0));  // the first camera's box, below the corner
    // Neither clearing nor drawing, the corner camera leaves the first camera's red background as
    // it was.
    corner->clear = Camera::Clear::Nothing;
    EXPECT_EQ(Draw().At(48, 16), Color::FromBytes(255, 0, 0));
}

TEST_F(DrawingTest, ARenderTextureReceivesAPictureThatOthersCanShow) {
    auto target = std::make_shared<RenderTexture>(Vec2Int{16, 8});
    Ref<Camera> offscreen = AddCamera();
    offscreen->targetTexture = target;
    offscreen->background = Color::FromBytes(0, 0, 255);
    // The yellow box and the screen quad share a position. Separate layers keep the offscreen
    // camera from seeing the quad that shows its own texture, and the main camera from seeing the
    // box.
    offscreen->cullingMask = 1u << 3;
    AddBox({0, 0, 0}, MakeMaterial("unlit", Color::FromBytes(255, 255, 0)))->SetLayer(3);

    auto shown = MakeMaterial("unlit");
    shown->SetTexture("texture", target->texture());
    Ref<Object> screen = AddBox({0, 0, 0}, shown, Quad());
    screen->SetLocalScale(Vec3{10});
    // Bit 0 alone, the layer of objects that were given none. Neither camera gets a depth here,
    // yet the target has to be filled before the quad that samples it is drawn.
    AddCamera()->cullingMask = 1;

    Picture picture = Draw();
    std::vector<std::uint8_t> pixels = target->ReadPixels();
    ASSERT_EQ(pixels.size(), 16u * 8 * 4);
    EXPECT_EQ(Color::FromBytes(pixels[0], pixels[1], pixels[2]), Color::FromBytes(0, 0, 255));
    // Four bytes a pixel, row by row: row 4, column 8 of a 16 by 8 target begins at byte (4 * 16 +
    // 8) * 4 = 288.
    std::size_t middle = (4 * 16 + 8) * 4;
    EXPECT_EQ(Color::FromBytes(pixels[middle], pixels[middle + 1], pixels[middle + 2]), Color::FromBytes(255, 255, 0));
    EXPECT_EQ(picture.At(kMiddle, kMiddle), Color::FromBytes(255, 255, 0));
    EXPECT_EQ(picture.At(1, 1), Color::FromBytes(0, 0, 255));
}

TEST_F(DrawingTest, BlendedAndAdditiveQuadsMixWithWhatIsBehind) {
    struct Case {
        const char* shader;
        Color color;
        Color expected;
    };
    // Over blue, half-transparent white gives 0.5 + 0.5 * 0 = 128 in red and green and keeps blue
    // full. Additive red adds 1 * 0.5 and takes nothing from the blue. The cutout either drops the
    // pixel (alpha 0.4) or writes it whole (0.6). The expected alpha of 153 is not compared below.
    const Case cases[] = {
        {"unlit_transparent", {1, 1, 1, 0.5f}, Color::FromBytes(128, 128, 255)},
        {"additive", {1, 0, 0, 0.5f}, Color::FromBytes(128, 0, 255)},
        {"unlit_cutout", {1, 1, 1, 0.4f}, Color::FromBytes(0, 0, 255)},
        {"unlit_cutout", {1, 1, 1, 0.6f}, Color::FromBytes(255, 255, 255, 153)},
    };
    Ref<Camera> camera = AddCamera();
    camera->background = Color::FromBytes(0, 0, 255);
    // Starts without a material; the loop sets one before each Draw().
    Ref<Object> quad = AddBox({0, 0, 0}, nullptr, Quad());
    for (const Case& test : cases) {
        quad->Get<MeshRenderer>()->SetSharedMaterial(MakeMaterial(test.shader, test.color));
        Color seen = Draw().At(kMiddle, kMiddle);
        EXPECT_NEAR(seen.r, test.expected.r, 0.01f) << test.shader << " " << Describe(seen);
        EXPECT_NEAR(seen.g, test.expected.g, 0.01f) << test.shader << " " << Describe(seen);
        EXPECT_NEAR(seen.b, test.expected.b, 0.01f) << test.shader << " " << Describe(seen);
    }
}

TEST_F(DrawingTest, TheCanvasDrawsOverTheSceneAndItsClipCuts) {
    AddCamera()->background = Color::FromBytes(0, 0, 255);
    auto white = [](Rect rect) {
        std::vector<Canvas::Vertex> quad;
        // The corners go round the rectangle from the top left. Swapping two neighbours would
        // cross the outline and leave parts of it unfilled.
        for (const Vec2& corner : {rect.min(), Vec2{rect.max().x, rect.y}, rect.max(), Vec2{rect.x, rect.max().y}})
            quad.push_back({corner, {0, 0}, kWhite});
        Canvas::DrawQuads(nullptr, quad);
    };
    // Run directly instead of through Draw(), so that the canvas calls fall after the frame has
    // run and before CaptureFrame() finishes the picture.
    engine::RunFrame(1.0 / 60, true);
    // Starts at x 8 and is 24 wide, so columns 8 to 31 are kept and 32 is the first one cut.
    Canvas::SetClip({8, 0, 24, 64});
    white({0, 0, 64, 64});
    // Without this the second square, at columns 48 to 55, would lie wholly outside the clip.
    Canvas::ClearClip();
    white({48, 48, 8, 8});

    Picture picture = CaptureFrame();
    EXPECT_EQ(picture.At(4, 10), Color::FromBytes(0, 0, 255));
    EXPECT_EQ(picture.At(8, 10), kWhite);
    EXPECT_EQ(picture.At(31, 10), kWhite);
    EXPECT_EQ(picture.At(32, 10), Color::FromBytes(0, 0, 255));
    EXPECT_EQ(picture.At(50, 50), kWhite);
}

TEST_F(DrawingTest, ACanvasTextureMayGoBeforeTheFrameIsFinished) {
    AddCamera();
    engine::RunFrame(1.0 / 60, true);
    auto texture = Texture::FromPixels({1, 1}, {255, 0, 0, 255});
    const Canvas::Vertex quad[] = {
        {{0, 0}, {0, 0}, kWhite}, {{64, 0}, {1, 0}, kWhite}, {{64, 64}, {1, 1}, kWhite}, {{0, 64}, {0, 1}, kWhite}};
    Canvas::DrawQuads(texture.get(), quad);
    // The canvas got a raw pointer, and the test lets go of its texture while the quad still waits
    // to be drawn. Finishing the frame must cope with that; only the picture's size is checked,
    // not its colours.
    texture.reset();
    EXPECT_EQ(CaptureFrame().size, kSize);
}

TEST_F(DrawingTest, TheSkyRunsFromTheHorizonUp) {
    auto sky = MakeMaterial("sky");
    sky->SetColor("top", Color::FromBytes(0, 0, 255));
    sky->SetColor("horizon", Color::FromBytes(255, 255, 255));
    sky->SetColor("bottom", Color::FromBytes(0, 0, 0));
    RenderSettings::skybox = sky;
    AddCamera()->clear = Camera::Clear::Sky;

    // The camera looks level, so the middle row is the horizon, row 0 looks up and row 63 down.
    // Upwards red falls from 1 towards 0 while blue stays full, as both colours have it; downwards
    // blue fades towards black.
    Picture picture = Draw();
    Color horizon = picture.At(kMiddle, kMiddle), high = picture.At(kMiddle, 0), low = picture.At(kMiddle, 63);
    EXPECT_GT(horizon.r, 0.9f) << Describe(horizon);
    EXPECT_LT(high.r, 0.6f) << Describe(high);
    EXPECT_GT(high.b, 0.9f) << Describe(high);
    EXPECT_LT(low.b, 0.6f) << Describe(low);
}

TEST_F(DrawingTest, AMeshWithAnIndexBeyondItsVerticesIsNotDrawn) {
    auto mesh = Quad();
    // Vertices 0 and 1 exist and 7 does not. The whole mesh is left out, not just the bad corner,
    // and the single expected message also means that the error is reported once.
    mesh->SetIndices({0, 1, 7});
    AddBox({0, 0, 0}, MakeMaterial("unlit"), mesh);
    AddCamera();
    EXPECT_EQ(Draw().At(kMiddle, kMiddle), kBlack);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("A mesh of 4 vertices has an index beyond them, and is not drawn"));
}

}  // namespace
}  // namespace engine
