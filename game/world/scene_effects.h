#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
class Renderer;
class Shader;
}  // namespace engine

namespace velk {

/// Scene dressing of the maps and menus that moves on its own: drifting and turning objects, flickering lamps and
/// sprites that face the camera. The scenes set their values.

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
