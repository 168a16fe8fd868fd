/*
 * Carries an Environment's values into the static RenderSettings and takes them back. Waking
 * copies the fields once, so changing a field afterwards does not reach the settings. Of several
 * environments the last to wake is in force.
 */
#include "engine/render/render_settings.h"

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/frame.h"

namespace engine {

// These values repeat the initialisers in the header; change both together, or a world after a
// reset will differ from the first one.
void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogStart = 0;
    fogEnd = 300;
    fogDensity = 0.01f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1};
    skybox = nullptr;
    sun = nullptr;
}

namespace {

const Environment* inForce = nullptr;
const FrameHook reset(FramePhase::Reset, &RenderSettings::Reset);

}  // namespace

void Environment::Describe(Type<Environment>& type) {
    type.Base<Component>()
        .Field("fog", &Environment::fog)
        .Field("fogMode", &Environment::fogMode)
        .Field("fogColor", &Environment::fogColor)
        .Field("fogStart", &Environment::fogStart)
        .Field("fogEnd", &Environment::fogEnd)
        .Field("fogDensity", &Environment::fogDensity)
        .Field("ambientLight", &Environment::ambientLight)
        .Field("skybox", &Environment::skybox)
        .Field("sun", &Environment::sun);
}

void Environment::Wake() {
    inForce = this;
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStart = fogStart;
    RenderSettings::fogEnd = fogEnd;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skybox = skybox;
    RenderSettings::sun = sun;
}

void Environment::Destroy() {
    // A newer environment may have woken before this one goes, and its settings must then survive.
    if (inForce != this) return;
    inForce = nullptr;
    RenderSettings::Reset();
}

}  // namespace engine
