/*
 * Runs the scripts that dress a scene (drifting and turning objects, flares, backdrops, scrolling
 * textures, sky presets, cameras) in a small scene and compares them with values worked out by
 * hand. A typical test creates objects, sets the script's fields, steps the clock with RunFrames
 * or RunSeconds and then reads transforms, materials or render settings. Where a script captures
 * something as it wakes, its object is kept inactive until the fields are filled in. Quality
 * level, skybox and pointer capture are reached through static members, so they are not tied to
 * any object a test creates. The last test builds the real battle maps and measures their fog and
 * skyline.
 */
#include "engine/assets/templates.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/effects/lens_flare.h"
#include "engine/render/effects/sprite_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/world/scene_cameras.h"
#include "game/world/scene_effects.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Vec3;

class SceneDressingTest : public SceneTest {};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(SceneDressingTest, ObjectsDriftTurnFlickerAndFaceTheCamera) {
    // These objects are made before any frame has run, so the total time read below is also the
    // time they have been moving.
    auto drifter = engine::Object::Create("drifter")->Add<Movement>();
    drifter->movementVector = {0, 2, -1};
    auto turner = engine::Object::Create("turner")->Add<RotationPerFrame>();
    turner->rotPerFrame = {0, 10, 0};
    auto torch = engine::Object::Create("torch");
    auto light = torch->Add<engine::Light>();
    auto flicker = torch->Add<TorchLightScript>();
    auto camera = engine::Object::Create("camera");
    camera->SetTag("MainCamera");
    camera->Add<engine::Camera>();
    camera->SetPosition({10, 0, 0});
    auto sprite = engine::Object::Create("sprite");
    sprite->Add<BillboardScript>();
    auto editorSprite = engine::Object::Create("editor sprite");
    // The billboard on layer 14 keeps its own direction, while the other one turns to the camera
    // on the x axis.
    editorSprite->SetLayer(14);
    editorSprite->Add<BillboardScript>();

    RunFrames(6);
    float t = engine::Time::now();
    ExpectNear(drifter->object()->position(), Vec3(0, 2, -1) * t);
    ExpectNear(turner->object()->forward(), engine::Euler(0, 60, 0) * engine::kForward);  // ten degrees a frame
    // The two waves swing the light by at most 0.3 + 0.1 = 0.4 around its base i0.
    EXPECT_NEAR(light->intensity, flicker->i0 + 0.3f * std::sin(t) + 0.1f * std::sin(2.1f * t), 1e-4f);
    ExpectNear(sprite->forward(), {1, 0, 0});
    ExpectNear(editorSprite->forward(), engine::kForward);
}

TEST_F(SceneDressingTest, AFlaresBrightnessFollowsTheAngleAtWhichTheCameraSeesIt) {
    struct Case {
        bool directional;
        float ahead;  // units in front of the camera
        float turn;   // of the flare about y, in degrees; 180 faces the camera
        float mul;
        float expected;  // brightness; 0 when the flare is off
    };
    // The brightness is mul times the angle's share divided by the distance, with a flare-up added
    // near full facing and a cap of 1.6. Turned by 90 degrees the share is a half and there is no
    // flare-up, so 0.5 / 4 = 0.125. With mul at 10, 10 * 2 / 4 = 5 is cut to 1.6.
    const Case cases[] = {
        {false, 2, 180, 1, 0.5f},                         // half the full angle for each unit
        {false, 20, 180, 1, 0},                           // the angle's share is under a tenth
        {false, 0.5f, 180, 1, 1.6f},                      // flares up beyond the barrier, then capped
        {true, 4, 180, 1, 0.5f},                          // (1 + the flare-up of 1) over 4 units
        {true, 4, 90, 1, 0.125f},    {true, 4, 0, 1, 0},  // seen from behind
        {true, 0.5f, 180, 1, 0},                          // nearer than a unit
        {true, 4, 180, 10, 1.6f},
    };
    auto camera = engine::Object::Create("camera")->Add<engine::Camera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.directional << " " << c.ahead << " " << c.turn);
        auto holder = engine::Object::Create("flare");
        holder->SetPosition({0, 0, c.ahead});
        holder->SetRotation(engine::Euler(0, c.turn, 0));
        auto flare = holder->Add<engine::LensFlare>();
        // No case expects a negative brightness, so a script that never writes the value cannot
        // pass by chance.
        flare->brightness = -1;
        auto lens = holder->Add<LensDir>();
        lens->lf = flare;
        lens->tr = camera;
        lens->Directional = c.directional;
        lens->mul = c.mul;
        RunFrames(1);
        EXPECT_EQ(flare->enabled(), c.expected > 0);
        // A flare that is switched off is judged by its enabled state alone, since its brightness
        // then no longer matters.
        if (c.expected > 0) EXPECT_NEAR(flare->brightness, c.expected, 1e-4f);
        // The old flare is removed and a frame passes before the next case puts its own holder in
        // the scene.
        engine::Destroy(holder);
        RunFrames(1);
    }

    // Outside a battle and the menus there is no camera to judge by, and the flare is left as it is.
    auto holder = engine::Object::Create("flare");
    holder->SetPosition({0, 0, 2});
    auto flare = holder->Add<engine::LensFlare>();
    // Unlike in the cases above, tr is left unset, so the flare must keep its starting brightness
    // of 1 and stay on.
    holder->Add<LensDir>()->lf = flare;
    RunFrames(2);
    EXPECT_TRUE(flare->enabled());
    EXPECT_EQ(flare->brightness, 1);
}

TEST_F(SceneDressingTest, ABackdropFillsTheViewAtTheDistanceItHadWhenItWoke) {
    auto camera = engine::Object::Create("camera")->Add<engine::Camera>();
    auto backdrop = engine::Object::Create("backdrop");
    // The distance is measured on waking, so the position and cam must be set before the object
    // becomes active. Here it is the root of 6 * 6 + 8 * 8, which is 10.
    backdrop->SetActive(false);
    backdrop->SetPosition({0, 6, 8});  // 10 units from the camera
    // This scale is there to be overwritten: the fitted scale below does not depend on it.
    backdrop->SetLocalScale(Vec3{3});
    auto sprite = backdrop->Add<engine::SpriteRenderer>();
    sprite->sprite = engine::Texture::FromPixels({20, 20}, std::vector<std::uint8_t>(20 * 20 * 4, 255));
    sprite->pixelsPerUnit = 10;  // 2 units square
    auto fill = backdrop->Add<FrustumBackground>();
    fill->cam = camera;
    backdrop->SetActive(true);
    EXPECT_NEAR(fill->dist, 10, 1e-4f);

    camera->object()->SetPosition({5, 1, 0});
    camera->object()->SetRotation(engine::Euler(0, 90, 0));
    RunFrames(1);
    // The camera now looks along x from (5, 1, 0), so ten units ahead is (15, 1, 0).
    ExpectNear(backdrop->position(), {15, 1, 0});
    ExpectNear(backdrop->forward(), camera->object()->forward());
    float height = 2 * 10 * std::tan(glm::radians(camera->fieldOfView / 2));
    // The sprite is square, so it takes the larger of the view's height and width. Its scale is
    // that side divided by the sprite's own 2 units.
    float side = std::max(height, height * camera->aspect());
    EXPECT_NEAR(backdrop->localScale().x, side / 2, 1e-3f);
    // The square reaches past the view's corners.
    engine::Bounds shown = sprite->worldBounds();
    // With the view along x, the corners spread over y and z, so only those two axes are compared.
    for (const Vec3& corner : fill->frustumCorners) {
        EXPECT_GE(corner.y, shown.min.y - 1e-3f);
        EXPECT_LE(corner.y, shown.max.y + 1e-3f);
        EXPECT_GE(corner.z, shown.min.z - 1e-3f);
        EXPECT_LE(corner.z, shown.max.z + 1e-3f);
    }

    // Enabled again nearer the camera, it keeps the new distance.
    backdrop->SetActive(false);
    // From the camera at (5, 1, 0) this is 4 units. The view is narrower there in proportion,
    // which gives the factor 4 / 10 = 0.4 in the scale below.
    backdrop->SetPosition({9, 1, 0});
    backdrop->SetActive(true);
    EXPECT_NEAR(fill->dist, 4, 1e-4f);
    RunFrames(1);
    EXPECT_NEAR(backdrop->localScale().x, side / 2 * 0.4f, 1e-3f);
}

TEST_F(SceneDressingTest, AScrollingTextureMovesItsOwnCopyAndWrapsRound) {
    auto shared = std::make_shared<engine::Material>();
    auto object = engine::Object::Create("water");
    // The renderer must have its shared material before the script wakes; the test then expects
    // mat to be a different material from the shared one.
    object->SetActive(false);
    object->Add<engine::MeshRenderer>()->SetSharedMaterial(shared);
    object->Add<MoveTexture>()->offsetSpeed = {0.6f, -0.3f};
    object->SetActive(true);
    RunSeconds(2);
    auto mat = object->Get<MoveTexture>()->mat;
    ASSERT_TRUE(mat);
    float t = engine::Time::now();
    EXPECT_NE(mat, shared);
    EXPECT_EQ(shared->textureOffset(), engine::Vec2(0));
    engine::Vec2 offset = mat->textureOffset();
    EXPECT_TRUE(offset.x >= 0 && offset.x <= 1 && offset.y >= 0 && offset.y <= 1) << offset.x << " " << offset.y;
    // After about two seconds x has moved 1.2 and wraps to 0.2, while y has moved -0.6 and wraps
    // to 0.4. Both are well away from the wrap, where values near 0 and near 1 would compare as
    // far apart.
    EXPECT_NEAR(offset.x, std::fmod(0.6f * t, 1.f), 0.02f);
    EXPECT_NEAR(offset.y, 1 - std::fmod(0.3f * t, 1.f), 0.02f);
}

TEST_F(SceneDressingTest, DecorationsHideOutsideABattleOnceTheApplicationRuns) {
    auto decoration = engine::Object::Create("decoration");
    auto shown = engine::Object::Create("switch")->Add<ShowObjectFromQuality>();
    shown->targets = {decoration};
    RunFrames(1);
    EXPECT_TRUE(decoration->activeSelf());  // nothing without the application state holder

    auto holder = engine::Object::Create("holder")->Add<ObjectsHolderScript>();
    // The highest level is chosen so that a low quality setting cannot be the reason the
    // decoration is hidden.
    engine::Quality::SetLevel(static_cast<int>(engine::Quality::levels().size()) - 1);
    // The static call updates the decorations at once, so no frame is needed before the check.
    ShowObjectFromQuality::SetActiveAllObjs();
    EXPECT_FALSE(decoration->activeSelf());  // no battle: hidden whatever the level
    engine::Destroy(holder->object());
    RunFrames(1);
}

TEST_F(SceneDressingTest, OutsideABattleTheLowShaderIsNeverSwitchedIn) {
    auto holder = engine::Object::Create("holder")->Add<ObjectsHolderScript>();
    auto shared = std::make_shared<engine::Material>();
    auto object = engine::Object::Create("decoration");
    // As with the scrolling texture, the renderer gets its material before the script beside it
    // wakes.
    object->SetActive(false);
    auto renderer = object->Add<engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    object->Add<ChangeMaterial>();
    object->SetActive(true);
    // The lowest level is where a switch to the low shader would be expected, so an unchanged
    // material here shows that being outside a battle decides.
    engine::Quality::SetLevel(0);
    RunFrames(1);
    ChangeMaterial::ChangeAllMaterial();
    EXPECT_EQ(renderer->sharedMaterials().front(), shared);  // the menus keep every renderer's own material
    // The level is not held by any object in the scene, so the low one set above is replaced
    // before the test ends.
    engine::Quality::SetLevel(static_cast<int>(engine::Quality::levels().size()) - 1);
    engine::Destroy(holder->object());
    RunFrames(1);
}

TEST_F(SceneDressingTest, ASkyPresetEasesTheLightFirstAndThenSwitchesTheSky) {
    auto day = std::make_shared<engine::Material>(), night = std::make_shared<engine::Material>();
    // The night sky is in place before the presets wake, and the first frame then shows the night
    // fog as the current colour.
    engine::RenderSettings::skybox = night;
    auto object = engine::Object::Create("presets");
    object->SetActive(false);
    auto light = object->Add<engine::Light>();
    light->intensity = 0.2f;
    auto presets = object->Add<PromotionManager>();
    presets->keyLight = light;
    presets->sunnyMat = day;
    presets->nightMat = night;
    presets->dayFog = engine::Color(0.9f, 0.8f, 0.7f, 1);
    presets->nightFog = engine::Color(0.1f, 0.1f, 0.2f, 1);
    object->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(presets->currentfogColor, presets->nightFog);

    // The change runs in stages. The fog colour is set by the first frame, while the light climbs
    // from 0.2 towards 1 and dayState stays 1. Once the light is almost there the skybox changes,
    // currentfogColor follows and dayState returns to 0.
    presets->DayButton(1);
    RunFrames(1);
    EXPECT_GT(light->intensity, 0.2f);
    EXPECT_LT(light->intensity, 0.99f);
    EXPECT_EQ(engine::RenderSettings::fogColor, presets->dayFog);
    EXPECT_EQ(engine::RenderSettings::skybox, night);
    EXPECT_EQ(presets->dayState, 1);
    RunSeconds(2);
    EXPECT_NEAR(light->intensity, 1, 0.01f);
    EXPECT_EQ(engine::RenderSettings::skybox, day);
    EXPECT_EQ(presets->dayState, 0);
    EXPECT_EQ(presets->currentfogColor, presets->dayFog);
}

TEST_F(SceneDressingTest, TheOrbitCameraMakesItsTargetAndZoomsTowardIt) {
    // An angle beyond a full turn is wrapped before it is limited: -400 becomes -40, which is
    // inside the range. 100 needs no wrapping and stops at 80.
    EXPECT_FLOAT_EQ(MaxCam::ClampAngle(-400, -80, 80), -40);
    EXPECT_FLOAT_EQ(MaxCam::ClampAngle(100, -80, 80), 80);

    auto camera = engine::Object::Create("camera");
    camera->SetPosition({1, 2, 3});
    auto orbit = camera->Add<MaxCam>();
    // The target exists as soon as the component is added, before any frame, five units ahead of
    // the camera: z goes from 3 to 8.
    auto target = engine::FindObject("Cam Target");
    ASSERT_TRUE(target);
    ExpectNear(target->position(), {1, 2, 8});
    EXPECT_FLOAT_EQ(orbit->currentDistance, 5);

    engine::Input::Queue({.kind = engine::Input::Event::Kind::Wheel, .delta = {0, 5}});
    RunFrames(1);
    // The wheel changes only the wanted distance directly; the current one eases towards it over
    // the following frames.
    EXPECT_LT(orbit->desiredDistance, 5);
    RunSeconds(2);
    EXPECT_NEAR(orbit->currentDistance, orbit->desiredDistance, 1e-3f);
    ExpectNear(camera->position(), Vec3(1, 2, 8 - orbit->currentDistance));  // still looking at the target
}

TEST_F(SceneDressingTest, TheFlyCameraMovesOnlyWhileThePointerIsCaptured) {
    // Angles just under a full turn come back as small negative ones, 350 as -10. 400 is returned
    // unchanged and not reduced to 40, so this is no general wrap.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{350, -10}, {90, 90}, {400, 400}})
        EXPECT_FLOAT_EQ(FlyCamera::MakeRelative(in), out) << in;

    auto camera = engine::Object::Create("camera")->Add<FlyCamera>();
    camera->Speed = 3;
    RunFrames(1);
    EXPECT_TRUE(engine::Input::pointerCaptured());
    // No release is queued, so the key stays down for the rest of the test. One second at speed 3
    // gives z = 3.
    engine::Input::Queue({.kind = engine::Input::Event::Kind::Key, .key = "w", .down = true});
    RunSeconds(1);
    EXPECT_NEAR(camera->object()->position().z, 3, 0.1f);
    engine::Input::Queue({.kind = engine::Input::Event::Kind::Key, .key = "`", .down = true});
    RunFrames(1);
    EXPECT_FALSE(engine::Input::pointerCaptured());
    // The position is read after the frame that frees the pointer. The w key is still held, so a z
    // that stays put shows that the capture, not the key, gates the movement.
    float z = camera->object()->position().z;
    RunSeconds(1);
    EXPECT_FLOAT_EQ(camera->object()->position().z, z);
    // A failed EXPECT does not end the test, so the pointer is freed here even if the backquote
    // key did not do it.
    engine::Input::SetPointerCaptured(false);
}

// A map is a place: beyond its walls stands a skyline tall enough to show over them, and the fog fades the far world
// into the colour of the sky's horizon, so that no flat wall meets a plain sky.
TEST_F(SceneDressingTest, EachBattleMapHasASkylineOverItsWallsAndFogOfItsHorizon) {
    struct Map {
        const char* name;
        Vec3 size;  // cells, the walls' top as y
    };
    for (Map map :
         {Map{"dockyard", {64, 23, 96}}, Map{"oasis", {64, 23, 96}}, Map{"snowbase", {64, 23, 96}},
          Map{"bh_rooftops", {48, 15, 112}}, Map{"sr_polygon", {48, 15, 96}}, Map{"sr_tutorial", {48, 15, 128}}}) {
        SCOPED_TRACE(map.name);
        auto scene = engine::BuildScene(map.name, true);
        // A failed ASSERT leaves the whole test, so the maps after the failing one are not
        // checked; the trace names the one at fault.
        ASSERT_TRUE(scene);
        auto environment = scene->GetInChildren<engine::Environment>(engine::Search::All);
        ASSERT_TRUE(environment && environment->skybox);
        EXPECT_TRUE(environment->fog);
        engine::Color horizon = environment->skybox->color("horizon"), fog = environment->fogColor;
        EXPECT_NEAR(fog.r, horizon.r, 1e-3f);
        EXPECT_NEAR(fog.g, horizon.g, 1e-3f);
        EXPECT_NEAR(fog.b, horizon.b, 1e-3f);
        // The far end of the map is hazed, and the skyline is not yet lost in the fog.
        EXPECT_LT(environment->fogStart, map.size.z * 0.5f);
        // For the dockyard, 96 cells long, the fog must start before 48 and end beyond 144.
        EXPECT_GT(environment->fogEnd, map.size.z * 1.5f);

        auto skyline = scene->FindDescendant("skyline");
        ASSERT_TRUE(skyline);
        // The box grows over every renderer under the skyline, so the checks below hold for the
        // group as a whole and not for each building.
        engine::Bounds bounds;
        for (const auto& renderer : skyline->GetAllInChildren<engine::MeshRenderer>(engine::Search::All)) {
            engine::Bounds part = renderer->worldBounds();
            bounds.Include(part.min);
            bounds.Include(part.max);
        }
        // A skyline object without meshes would leave the box empty and its limits without
        // meaning, so that is ruled out first.
        ASSERT_FALSE(bounds.empty());
        constexpr float kBeyond = 20;  // units outside the walls on every side
        // The map's near corner is at the origin, so the low sides are compared with -20 and the
        // high sides with the size plus 20. For the dockyard that means x beyond 84, z beyond 116
        // and a top above 2 * 23 = 46.
        EXPECT_LT(bounds.min.x, -kBeyond);
        EXPECT_LT(bounds.min.z, -kBeyond);
        EXPECT_GT(bounds.max.x, map.size.x + kBeyond);
        EXPECT_GT(bounds.max.z, map.size.z + kBeyond);
        EXPECT_GT(bounds.max.y, 2 * map.size.y);
    }
}

}  // namespace
}  // namespace velk
