#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class LensFlare;
class Material;
class Renderer;
class Shader;
class SpriteRenderer;
}  // namespace engine

namespace velk {

/// Scene dressing of the maps and menus that moves on its own: drifting and turning objects, flickering lamps,
/// sprites that face the camera, lens flares and backdrops that fill a view. The scenes set their values.

/// Moves its object at a constant world velocity.
class Movement : public engine::Component {
public:
    static void Describe(engine::Type<Movement>& type);
    void Update() override;

    engine::Vec3 movementVector{0};  // units per second
};

/// Turns its object about its own axes each frame, by the same angles whatever the frame's length.
class RotationPerFrame : public engine::Component {
public:
    static void Describe(engine::Type<RotationPerFrame>& type);
    void Update() override;

    engine::Vec3 rotPerFrame{0};  // Euler degrees
};

/// Makes its object's light flicker as two waves over the base intensity.
class TorchLightScript : public engine::Component {
public:
    static void Describe(engine::Type<TorchLightScript>& type);
    void Update() override;

    float i0 = 1.2f;
    float a1 = 0.3f, f1 = 1;  // amplitude, and radians a second
    float a2 = 0.1f, f2 = 2.1f;
};

/// Turns its object to look at the main camera. On an object of the editor layer, 14, it switches itself off.
class BillboardScript : public engine::Component {
public:
    static void Describe(engine::Type<BillboardScript>& type);
    void Start() override;
    void Update() override;
};

/// Scrolls a material's texture, the renderer's own copy unless the scene names one.
class MoveTexture : public engine::Component {
public:
    static void Describe(engine::Type<MoveTexture>& type);
    void Start() override;
    void Update() override;

    std::shared_ptr<engine::Material> mat;
    engine::Vec2 offsetSpeed{0};  // texture widths a second
};

/// Sets the brightness of a lens flare from the angle at which a camera sees it, switching the flare off when that
/// angle is small. Without `Directional` it compares the flare's forward axis with the camera's and fades with
/// distance; with it, it compares the flare's forward axis with the line from the camera to the flare, and it is
/// the brightness that fades with distance. The camera, unless the scene sets one, is the local player's in a
/// battle and the room camera in the main menu.
class LensDir : public engine::Component {
public:
    static void Describe(engine::Type<LensDir>& type);
    void Update() override;

    engine::Ref<engine::LensFlare> lf;
    engine::Ref<engine::Camera> tr;
    float mul = 1;
    float superBarrier = 0.9f;  // of the angle's share of 180 degrees, beyond which the flare flares up
    float superMul = 10;
    float _brightnessLimit = 1.6f;
    float _minDirectionalBrightnessDist = 1;  // units; nearer, a directional flare is off
    bool Directional = false;

private:
    /// The local player's camera, else the menu room's; none when neither exists.
    static engine::Ref<engine::Camera> FindCamera();
};

/// Keeps a sprite across a camera's whole view, at the distance from the camera that it had when it woke or was
/// last enabled: a backdrop that follows the camera.
class FrustumBackground : public engine::Component {
public:
    static void Describe(engine::Type<FrustumBackground>& type);
    void Wake() override;
    void Enable() override;
    void Update() override;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::SpriteRenderer> spr;  // the object's own when the scene sets none
    float dist = 0;                           // units from the camera
    std::array<engine::Vec3, 4>
        frustumCorners{};  // of `_rect` at `dist`: top left, bottom left, bottom right, top right

private:
    void TakeMeasures();

    engine::Vec3 _osize{0};          // the sprite's bounds at scale 1
    engine::Rect _rect{0, 0, 1, 1};  // of the viewport
};

/// Shows decorative objects only in a battle and at quality level 1 or more. The options screen calls
/// SetActiveAllObjs after it applies a new level.
class ShowObjectFromQuality : public engine::Component {
public:
    static void Describe(engine::Type<ShowObjectFromQuality>& type);
    void Start() override;
    void Destroy() override;

    /// Nothing while the application state holder is absent.
    void SetActive();
    static void SetActiveAllObjs();

    std::vector<engine::Ref<engine::Object>> targets;

private:
    bool registered = false;
};

/// Draws its renderer with the battle's cheap shader at the lowest quality level and with the renderer's own shader
/// above it; outside battles it changes nothing. The options screen calls ChangeAllMaterial after it applies a new
/// level. The renderer gets a material of its own, so others that share it keep theirs.
class ChangeMaterial : public engine::Component {
public:
    static void Describe(engine::Type<ChangeMaterial>& type);

    void Wake() override;
    void Start() override;
    void Enable() override;
    void Destroy() override;

    void ChangeMaterials();
    static void ChangeAllMaterial();
    /// Takes the object's renderer when none is set.
    void GedRendererComponent();

    /// Weapons ask it; nothing here sets it.
    static inline bool IsChangingMaterialActive = false;

    engine::Ref<engine::Renderer> renderers;

private:
    std::shared_ptr<engine::Shader> _defShader;  // the renderer's own, taken at the first switch
    bool started = false;
};

}  // namespace velk
