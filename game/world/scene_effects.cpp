#include "game/world/scene_effects.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/time.h"

namespace velk {

namespace {

constexpr int kEditorLayer = 14;

}  // namespace

void Movement::Describe(engine::Type<Movement>& type) {
    type.Base<engine::Component>().Field("movementVector", &Movement::movementVector);
}

void Movement::Update() { object()->SetPosition(object()->position() + movementVector * engine::Time::delta()); }

void RotationPerFrame::Describe(engine::Type<RotationPerFrame>& type) {
    type.Base<engine::Component>().Field("rotPerFrame", &RotationPerFrame::rotPerFrame);
}

void RotationPerFrame::Update() { object()->SetLocalRotation(object()->localRotation() * engine::Euler(rotPerFrame)); }

void TorchLightScript::Describe(engine::Type<TorchLightScript>& type) {
    type.Base<engine::Component>()
        .Field("i0", &TorchLightScript::i0)
        .Field("a1", &TorchLightScript::a1)
        .Field("f1", &TorchLightScript::f1)
        .Field("a2", &TorchLightScript::a2)
        .Field("f2", &TorchLightScript::f2);
}

void TorchLightScript::Update() {
    auto light = object()->Get<engine::Light>();
    if (!light) return;
    float t = engine::Time::now();
    light->intensity = i0 + a1 * std::sin(f1 * t) + a2 * std::sin(f2 * t);
}

void BillboardScript::Describe(engine::Type<BillboardScript>& type) { type.Base<engine::Component>(); }

void BillboardScript::Start() {
    if (object()->layer() == kEditorLayer) SetEnabled(false);
}

void BillboardScript::Update() {
    if (auto camera = engine::Camera::main()) object()->LookAt(camera->object()->position());
}

}  // namespace velk
