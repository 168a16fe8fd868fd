/*
 * Lists a light's fields for its type description, and keeps the light registered with the scene
 * pass from Enable until Disable.
 */
#include "engine/render/light.h"

#include "engine/render/gpu/scene_pass.h"

namespace engine {

void Light::Describe(Type<Light>& type) {
    type.Base<Component>()
        .Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

void Light::Enable() { render::JoinLights(this); }
void Light::Disable() { render::LeaveLights(this); }

}  // namespace engine
