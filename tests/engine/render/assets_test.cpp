/*
 * Checks materials, quality levels, textures, screenshots and the window, from loaded content to
 * drawn pixels. The MaterialTest cases look at values without drawing, while the RenderAssetsTest
 * cases mostly set up a camera, call Draw and read single pixels of the picture. Quality and the
 * window are shared by the whole program, so changes to them reach beyond the object that made
 * them. Expected failures are collected with TakeErrors.
 */
#include <cstdlib>

#include "engine/assets/assets.h"
#include "engine/base/files.h"
#include "engine/host/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using RenderAssetsTest = RenderTest;
using MaterialTest = SceneTest;

TEST_F(MaterialTest, AFileGivesEachPropertyItsKind) {
    auto material = LoadAsset<Material>("materials/test/tinted");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader()->name(), "unlit_cutout");
    EXPECT_EQ(material->shader()->blend(), Shader::Blend::Cutout);
    EXPECT_EQ(material->color(), Color::FromBytes(128, 255, 0));
    EXPECT_EQ(material->GetFloat("cutoff"), 0.25f);
    EXPECT_EQ(material->vector("glow"), Vec4(1, 2, 3, 0));
    ASSERT_TRUE(material->texture());
    EXPECT_EQ(material->texture()->size(), Vec2Int(4, 4));
    EXPECT_EQ(material->textureScale(), Vec2(2, 1));
    EXPECT_EQ(material->textureOffset(), Vec2(0.5f, 0));
    // A property that the material lacks gives 0 or white without a report: the error list below
    // holds only the two failed loads.
    EXPECT_EQ(material->GetFloat("unknown"), 0);
    EXPECT_EQ(material->color("unknown"), kWhite);

    EXPECT_FALSE(LoadAsset<Shader>("glossy"));
    EXPECT_FALSE(LoadAsset<Texture>("textures/test/missing"));
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre("There is no shader \"glossy\"", "There is no texture \"textures/test/missing\""));
}

TEST_F(MaterialTest, ARendererCopiesASharedMaterialOnlyForItself) {
    auto shared = std::make_shared<Material>();
    Ref<MeshRenderer> first = Object::Create("first")->Add<MeshRenderer>();
    Ref<MeshRenderer> second = Object::Create("second")->Add<MeshRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // The first call to material() makes the copy and puts it in place of the shared one. Later
    // calls, and sharedMaterial() too, return that same copy.
    std::shared_ptr<Material> own = first->material();
    own->SetColor(Color::FromBytes(255, 0, 0));
    EXPECT_NE(own, shared);
    EXPECT_EQ(first->material(), own);
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_EQ(second->sharedMaterial()->color(), kWhite);
    EXPECT_EQ(shared->color(), kWhite);

    // The second renderer never asked for its own material, so it still follows the shared one.
    shared->SetColor(Color::FromBytes(0, 0, 255));
    EXPECT_EQ(second->sharedMaterial()->color(), Color::FromBytes(0, 0, 255));
    // Setting the shared material drops the first renderer's copy, and the next material() has to
    // make a new one.
    first->SetSharedMaterial(shared);
    EXPECT_NE(first->material(), shared);
}

TEST_F(MaterialTest, QualityLevelsComeFromContentAndClamp) {
    ASSERT_GE(Quality::levels().size(), 2u);
    // The highest level is the one in force at the start. Levels outside the list end at its
    // nearest end: -3 becomes 0 and 99 the last.
    EXPECT_EQ(Quality::level(), static_cast<int>(Quality::levels().size()) - 1);
    Quality::SetLevel(-3);
    EXPECT_EQ(Quality::level(), 0);
    EXPECT_EQ(Quality::current().name, "low");
    Quality::SetLevel(99);
    EXPECT_EQ(Quality::level(), static_cast<int>(Quality::levels().size()) - 1);
    // The player's picture scale multiplies the level's, within 0.1 and 1.
    Quality::SetPictureScale(0.8f);
    EXPECT_FLOAT_EQ(Quality::drawnScale(), Quality::current().resolutionScale * 0.8f);
    Quality::SetPictureScale(4);
    EXPECT_FLOAT_EQ(Quality::pictureScale(), 1);
    Quality::SetPictureScale(0);
    EXPECT_FLOAT_EQ(Quality::drawnScale(), 0.1f);
    // The scale is static and would otherwise stay at its minimum after this test.
    Quality::SetPictureScale(1);
}

TEST_F(RenderAssetsTest, TexturesRunUpwardAndFollowTheirUpdates) {
    auto material = MakeMaterial("unlit");
    auto texture = LoadAsset<Texture>("textures/test/halves");
    ASSERT_TRUE(texture);
    material->SetTexture("texture", texture);
    // Scaled by 10, the quad covers both sampled pixels, so neither shows the background.
    AddBox({0, 0, 0}, material, Quad())->SetLocalScale(Vec3{10});
    AddCamera();

    Picture picture = Draw();
    EXPECT_EQ(picture.At(32, 4), Color::FromBytes(255, 0, 0));
    EXPECT_EQ(picture.At(32, 60), Color::FromBytes(0, 0, 255));

    // Four by four pixels of four bytes each. Bytes 1 and 3 of a pixel are green and alpha, and
    // the rest stay 0.
    std::vector<std::uint8_t> green(4 * 4 * 4);
    for (std::size_t at = 0; at < green.size(); at += 4) green[at + 1] = green[at + 3] = 255;
    // Replaces rows 0 and 1 only, and the change shows at picture y 4, where red was before. The
    // update reads just the first 32 of the 64 bytes.
    texture->Update({0, 0}, {4, 2}, green.data());
    EXPECT_EQ(Draw().At(32, 4), Color::FromBytes(0, 255, 0));
    // From (2, 3) a region of 4x4 would end at (6, 7), so it is refused.
    texture->Update({2, 3}, {4, 4}, green.data());
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("A region of 4x4 at (2, 3) lies outside a texture of 4x4"));
}

TEST_F(RenderAssetsTest, ALowerResolutionScaleStillFillsTheWindow) {
    Quality::SetLevel(0);
    // If the lowest level drew at full size, the test would prove nothing.
    ASSERT_LT(Quality::current().resolutionScale, 1);
    AddBox({0, 0, 0}, MakeMaterial("unlit", Color::FromBytes(0, 255, 0)));
    AddCamera()->background = Color::FromBytes(0, 0, 255);
    Picture picture = Draw();
    // The picture has the size of the window, not the smaller one that was drawn. Centre and
    // corner then show that the image was stretched over all of it.
    EXPECT_EQ(picture.size, kSize);
    EXPECT_EQ(picture.At(32, 32), Color::FromBytes(0, 255, 0));
    EXPECT_EQ(picture.At(2, 2), Color::FromBytes(0, 0, 255));
}

TEST_F(RenderAssetsTest, AScreenshotIsAPngOfTheLastFrame) {
    AddCamera()->background = Color::FromBytes(0, 0, 255);
    Draw();
    TemporaryFolder folder;
    // The folder "shots" is not made here, so saving has to create it.
    ASSERT_TRUE(SaveScreenshot(folder.path() / "shots/frame.png"));
    std::string png = ReadFile(folder.path() / "shots/frame.png").value_or("");
    // A PNG starts with 8 bytes of signature, then 4 of chunk length and 4 of chunk type. Width
    // and height follow at 16 and 20, so the test reads up to byte 23.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto word = [&](std::size_t at) {
        // PNG numbers have their highest byte first: 0, 0, 1, 0 is 256. Without the casts, a byte
        // above 127 could turn negative where char is signed and spoil the sum.
        return (std::uint8_t(png[at]) << 24) | (std::uint8_t(png[at + 1]) << 16) | (std::uint8_t(png[at + 2]) << 8) |
               std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(word(16), kSize.x);
    EXPECT_EQ(word(20), kSize.y);
}

TEST_F(RenderAssetsTest, APictureFromOutsideLargerThanAllowedIsRefusedUndecoded) {
    AddCamera()->background = Color::FromBytes(0, 0, 255);
    Draw();
    TemporaryFolder folder;
    ASSERT_TRUE(SaveScreenshot(folder.path() / "frame.png"));
    std::string png = ReadFile(folder.path() / "frame.png").value_or("");
    // The limit is inclusive: a picture exactly as wide as allowed loads, and one pixel less
    // refuses it.
    std::shared_ptr<Texture> fits = Texture::FromImageBytes(png, "frame.png", kSize.x);
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size(), kSize);
    EXPECT_FALSE(Texture::FromImageBytes(png, "frame.png", kSize.x - 1));
    EXPECT_FALSE(Texture::FromImageBytes("not a picture", "junk", kSize.x));
    // One for the picture over the limit and one for the bytes that are no picture.
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(RenderAssetsTest, TheWindowTellsOfFocusAndSizeOnlyWhenTheyChange) {
    Window& window = Window::Instance();
    std::vector<std::string> heard;
    Ref<Object> listener = Object::Create("listener");
    window.focusChanged.Add(listener.get(), [&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
    window.resized.Add(listener.get(), [&](Vec2Int size) { heard.push_back(fmt::format("{}x{}", size.x, size.y)); });
    // Whether the window has focus at this point depends on the machine, so the events are chosen
    // from its present state. The first repeats that state and must stay silent, the second flips
    // it and is heard.
    bool focused = window.focused();
    window.Handle(focused ? Window::Event::FocusGained : Window::Event::FocusLost);
    window.Handle(focused ? Window::Event::FocusLost : Window::Event::FocusGained);
    window.Handle(Window::Event::Resized, {40, 30});
    // The same size again, which must not be announced twice.
    window.Handle(Window::Event::Resized, {40, 30});
    EXPECT_THAT(heard, testing::ElementsAre(focused ? "blur" : "focus", "40x30"));
    EXPECT_EQ(window.size(), Vec2Int(40, 30));

    AddCamera()->background = Color::FromBytes(0, 0, 255);
    EXPECT_EQ(Draw().size, Vec2Int(40, 30));
    // The window is shared, so it gets its usual size back, and the next picture must follow.
    window.SetSize(kSize);
    EXPECT_EQ(Draw().size, kSize);
}

TEST_F(RenderAssetsTest, WithoutADisplayOpeningAWindowSaysSoAndFails) {
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, which tells it apart from one set to an empty
        // string.
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    EXPECT_FALSE(Window::Instance().Open("no display", kSize, Window::Mode::Shown));
    EXPECT_FALSE(Window::Instance().isOpen());
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::StartsWith("Cannot draw: there is no display"));
    for (const auto& [name, value] : kept) {
        // Variables that were not set before stay unset.
        if (value) setenv(name.c_str(), value->c_str(), 1);
    }

    // With no window open there is no frame to save, so the call fails with an error.
    EXPECT_FALSE(SaveScreenshot("never.png"));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("There is no drawn frame for the screenshot never.png"));
}

}  // namespace
}  // namespace engine
