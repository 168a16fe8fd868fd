#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace engine {

class Light;
class Material;

/// The scene's light, fog and sky, which every camera draws with. ResetWorld puts them back to these defaults.
struct RenderSettings {
    enum class FogMode { Linear, Exponential };

    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogStart = 0;        // units, linear fog
    static inline float fogEnd = 300;        // units, linear fog
    static inline float fogDensity = 0.01f;  // per unit, exponential fog
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    /// A material of the "sky" shader; cameras that clear to the sky draw it.
    static inline std::shared_ptr<Material> skybox;
    /// Without one the first live directional light is the sun.
    static inline Ref<Light> sun;

    static void Reset();
};

/// Sets the scene's RenderSettings from content when it wakes. When it goes with its scene, the defaults come back,
/// so that a scene without one is not drawn in the light of the last.
class Environment : public Component {
public:
    static void Describe(Type<Environment>& type);

    bool fog = false;
    RenderSettings::FogMode fogMode = RenderSettings::FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    float fogDensity = 0.01f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    std::shared_ptr<Material> skybox;
    Ref<Light> sun;

    void Wake() override;
    void Destroy() override;
};

}  // namespace engine
