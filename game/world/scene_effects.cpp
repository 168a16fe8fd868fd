#include "game/world/scene_effects.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/core/velk.h"

namespace velk {

namespace {

constexpr int kEditorLayer = 14;

// The live instances, in the order they started.
std::vector<ShowObjectFromQuality*>& Shown() {
    static std::vector<ShowObjectFromQuality*> all;
    return all;
}

// The live instances, in the order they woke.
std::vector<ChangeMaterial*>& Changing() {
    static std::vector<ChangeMaterial*> all;
    return all;
}

float Wrap01(float value) {
    while (value > 1) value -= 1;
    while (value < 0) value += 1;
    return value;
}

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

void MoveTexture::Describe(engine::Type<MoveTexture>& type) {
    type.Base<engine::Component>().Field("mat", &MoveTexture::mat).Field("offsetSpeed", &MoveTexture::offsetSpeed);
}

void MoveTexture::Start() {
    if (mat) return;
    if (auto renderer = object()->Get<engine::Renderer>()) mat = renderer->material();
}

void MoveTexture::Update() {
    if (!mat) return;
    engine::Vec2 offset = mat->textureOffset() + offsetSpeed * engine::Time::delta();
    mat->SetTextureOffset("texture", {Wrap01(offset.x), Wrap01(offset.y)});
}

void ShowObjectFromQuality::Describe(engine::Type<ShowObjectFromQuality>& type) {
    type.Base<engine::Component>().Field("targets", &ShowObjectFromQuality::targets);
}

void ShowObjectFromQuality::Start() {
    if (!registered) Shown().push_back(this);
    registered = true;
    SetActive();
}

void ShowObjectFromQuality::Destroy() {
    if (registered) std::erase(Shown(), this);
}

void ShowObjectFromQuality::SetActive() {
    if (!Velk::OH) return;
    bool visible = engine::Quality::level() >= 1 && Velk::BCS;
    for (const auto& target : targets)
        if (target) target->SetActive(visible);
}

void ShowObjectFromQuality::SetActiveAllObjs() {
    for (ShowObjectFromQuality* shown : Shown()) shown->SetActive();
}

void ChangeMaterial::Describe(engine::Type<ChangeMaterial>& type) {
    type.Base<engine::Component>()
        .Field("renderers", &ChangeMaterial::renderers)
        .Message("GedRendererComponent", &ChangeMaterial::GedRendererComponent);
}

void ChangeMaterial::Wake() { Changing().push_back(this); }

void ChangeMaterial::Destroy() { std::erase(Changing(), this); }

void ChangeMaterial::Start() {
    started = true;
    if (!renderers) renderers = object()->Get<engine::Renderer>();
    ChangeMaterials();
}

// Enable runs before Start, which finds the renderer first.
void ChangeMaterial::Enable() {
    if (started) ChangeMaterials();
}

void ChangeMaterial::GedRendererComponent() {
    if (!renderers) renderers = object()->Get<engine::Renderer>();
    if (!renderers) engine::LogWarning("No renderer {}", object()->name());
}

void ChangeMaterial::ChangeMaterials() {
    if (!renderers || !Velk::BCS || !Velk::OH) return;
    auto material = renderers->material();
    if (!material) return;
    if (!_defShader) _defShader = material->shader();
    const auto& low = Velk::ASS3 ? Velk::ASS3->lowMaterial : nullptr;
    auto wanted = engine::Quality::level() < 1 && low ? low->shader() : _defShader;
    if (material->shader() != wanted) material->SetShader(wanted);
}

void ChangeMaterial::ChangeAllMaterial() {
    for (ChangeMaterial* change : std::vector(Changing())) change->ChangeMaterials();
}

}  // namespace velk
