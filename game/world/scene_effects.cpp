/*
 * Runs the small per-frame behaviours of the scenes and lets two components follow the quality
 * level. Most components here work alone: Update reads the state of its object, camera or material
 * and writes the next one. ShowObjectFromQuality and ChangeMaterial instead enter themselves in
 * static lists, so that one static call reaches all listed instances after the level changes.
 * Those lists hold raw pointers, which is why both components remove themselves in Destroy. Both
 * also do nothing while Velk::OH is unset.
 */
#include "game/world/scene_effects.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/effects/lens_flare.h"
#include "engine/render/effects/sprite_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/backend/asset_holders.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"
#include "game/ui/menus/main_menu.h"
#include "game/world/items/local_player.h"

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

// Steps by whole texture widths, so 1.25 becomes 0.25 and -0.25 becomes 0.75, while 0 and 1
// themselves stay. On a repeating texture the jump can't be seen, and the offset stays small
// enough to keep its float precision however long the scroll runs.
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

// The new turn is multiplied on the right, which makes it act about the object's own axes; on the
// left it would turn about the parent's.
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
    // Computed from the clock, not accumulated, so lamps with equal values flicker in step. The
    // defaults keep the intensity within 1.2 ± 0.4, from 0.8 to 1.6.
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
    // The material itself holds the scroll position: it is read back each frame, so two movers on
    // one material add their speeds.
    engine::Vec2 offset = mat->textureOffset() + offsetSpeed * engine::Time::delta();
    mat->SetTextureOffset("texture", {Wrap01(offset.x), Wrap01(offset.y)});
}

void LensDir::Describe(engine::Type<LensDir>& type) {
    type.Base<engine::Component>()
        .Field("lf", &LensDir::lf)
        .Field("tr", &LensDir::tr)
        .Field("mul", &LensDir::mul)
        .Field("superBarrier", &LensDir::superBarrier)
        .Field("superMul", &LensDir::superMul)
        .Field("_brightnessLimit", &LensDir::_brightnessLimit)
        .Field("_minDirectionalBrightnessDist", &LensDir::_minDirectionalBrightnessDist)
        .Field("Directional", &LensDir::Directional);
}

engine::Ref<engine::Camera> LensDir::FindCamera() {
    if (engine::Ref<engine::Object> player = LocalPlayerObject()) {
        // A player without a PlayerScript gives no camera; the menu's is not tried in that case.
        if (auto pawn = player->Get<PlayerScript>()) return pawn->GetCamera();
        return {};
    }
    engine::Ref<MainMenu> menu = MainMenu::meinMenu();
    return menu ? menu->roomCamera() : engine::Ref<engine::Camera>{};
}

void LensDir::Update() {
    // Repeated each frame while there is no camera, since the player or the menu may appear later
    // than the flare.
    if (!tr) tr = FindCamera();
    if (!tr || !lf) return;
    engine::Vec3 flare = object()->position(), eye = tr->object()->position();
    float distance = glm::length(flare - eye);
    float a = 0, brightness = 0;
    bool mayShow = true;
    if (Directional) {
        // `a` is 1 when the flare points straight at the camera. With the defaults, 171 degrees
        // gives a = 0.95 and c = 0.05 * 10 = 0.5, so at 5 units the brightness is 1.45 / 5 = 0.29.
        // The floor of 1 on the distance stops the division from brightening near flares.
        a = engine::Angle(flare - eye, object()->forward()) / 180;
        float c = a > superBarrier ? (a - superBarrier) * superMul : 0;
        brightness = (a * mul + c) / std::max(distance, 1.f);
        mayShow = distance >= _minDirectionalBrightnessDist;
    } else {
        // Here the distance divides the angle itself, so it also counts in both thresholds: even
        // at 180 degrees, `a` is down to 0.1 at 10 units and the flare is off from there on.
        a = engine::Angle(object()->forward(), tr->object()->forward()) / 180 / std::max(distance, 1.f);
        float c = a > superBarrier ? (a - superBarrier) * superMul : 0;
        brightness = mul * a + c;
    }
    bool shown = a > 0.1f && mayShow;
    lf->SetEnabled(shown);
    if (shown) lf->brightness = std::min(brightness, _brightnessLimit);
}

void FrustumBackground::Describe(engine::Type<FrustumBackground>& type) {
    type.Base<engine::Component>()
        .Field("cam", &FrustumBackground::cam)
        .Field("spr", &FrustumBackground::spr)
        .Field("dist", &FrustumBackground::dist);
}

void FrustumBackground::Wake() { TakeMeasures(); }

void FrustumBackground::Enable() { TakeMeasures(); }

void FrustumBackground::TakeMeasures() {
    if (!spr) spr = object()->Get<engine::SpriteRenderer>();
    if (cam) dist = glm::length(object()->position() - cam->object()->position());
    // The scale goes back to 1 before the bounds are read, because Update's scale is a ratio to
    // the size at 1.
    object()->SetLocalScale(engine::Vec3{1});
    if (spr) _osize = spr->localBounds().max - spr->localBounds().min;
}

void FrustumBackground::Update() {
    if (!cam) return;
    // The order matters below: corners 0 and 1 differ only in y and give the height, corners 0 and
    // 3 only in x and give the width.
    const engine::Vec2 corners[] = {
        _rect.min(), {_rect.x, _rect.y + _rect.height}, _rect.max(), {_rect.x + _rect.width, _rect.y}};
    for (std::size_t i = 0; i < frustumCorners.size(); ++i)
        frustumCorners[i] = cam->ViewportToWorldPoint({corners[i], dist});
    engine::Object& eye = *cam->object();
    object()->SetPosition(eye.position() + eye.forward() * dist);
    // Parallel to the view, so the picture reads the right way round from the camera.
    object()->SetRotation(eye.rotation());
    float height = glm::length(frustumCorners[1] - frustumCorners[0]);
    float width = glm::length(frustumCorners[3] - frustumCorners[0]);
    // One scale for all axes, taken from the longer side: a view of 16 by 9 units and a sprite 4
    // wide give 16 / 4 = 4. Without a sprite `_osize` is 0, and the test avoids the division.
    if (_osize.x > 0) object()->SetLocalScale(engine::Vec3{std::max(height, width) / _osize.x});
}

void ShowObjectFromQuality::Describe(engine::Type<ShowObjectFromQuality>& type) {
    type.Base<engine::Component>().Field("targets", &ShowObjectFromQuality::targets);
}

void ShowObjectFromQuality::Start() {
    // The flag keeps a second Start from listing the instance twice.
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
    // These tests come before material(), which gives the renderer a copy of its own, so outside
    // battles no copy is made.
    if (!renderers || !Velk::BCS || !Velk::OH) return;
    auto material = renderers->material();
    if (!material) return;
    // Must be taken before the first switch and only once; a later reading could record the cheap
    // shader as the renderer's own.
    if (!_defShader) _defShader = material->shader();
    const auto& low = Velk::ASS3 ? Velk::ASS3->lowMaterial : nullptr;
    // Without a low material the renderer keeps its own shader even at level 0.
    auto wanted = engine::Quality::level() < 1 && low ? low->shader() : _defShader;
    if (material->shader() != wanted) material->SetShader(wanted);
}

void ChangeMaterial::ChangeAllMaterial() {
    // Walks a copy, so an instance that wakes during the loop can't invalidate the iteration.
    for (ChangeMaterial* change : std::vector(Changing())) change->ChangeMaterials();
}

}  // namespace velk
