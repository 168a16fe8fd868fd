/*
 * Puts a weapon skin's look on a model: its material, its colour effect and its extra model.
 * SkinnedDisplay::Dress swaps the materials and hands the parts to ShowSkinLook, which adds or
 * removes an effect component on each part through the static WeaponScript methods. Once bound to
 * a renderer, the two effect components write the same layer colour of its material on each
 * Update. The effects and ChangeMaterial are kept apart, so adding an effect first removes that
 * component.
 */
#include "game/weapons/skin_effects.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/time.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/weapons/weapon_script.h"
#include "game/world/scene_effects.h"

namespace velk {
namespace {

constexpr std::string_view kLayerColor = "paint";  // the layer colour of an animated skin
constexpr float kPulse = 0.7f;                     // radians per second of the alpha's pulse

using Mode = WSkinDescObj::SpecialColorMode;

void RemoveSwitcher(engine::Object& model) {
    if (auto switcher = model.Get<ChangeMaterial>()) engine::Destroy(engine::Ref<engine::Component>(switcher));
}

}  // namespace

void ShowSkinLook(const std::vector<engine::Object*>& parts, engine::Object* mount, const WSkinDescObj* skin,
                  std::map<int, engine::Ref<engine::Object>>& extras) {
    Mode mode = skin ? skin->shaderColorMode : Mode::None;
    for (engine::Object* part : parts) {
        if (!part) continue;
        engine::Ref<engine::Renderer> renderer = part->Get<engine::Renderer>();
        // A part without a renderer has nothing to colour, so it is handled as if the skin had no
        // mode.
        if (mode == Mode::None || !renderer) {
            WeaponScript::TryDestroyShaderColorModeComponent(*part);
        } else {
            WeaponScript::AddShaderShowcaseComponent(*part, renderer, static_cast<int>(mode));
        }
    }
    // The value -1 means no extra model, which relies on skin ids not being negative.
    int shown = skin && skin->AdditionalAnimationGO ? skin->id : -1;
    for (auto& [id, extra] : extras) {
        // Hiding comes before the early return, so going back to a plain skin also puts the old
        // extra model away.
        if (extra && id != shown) extra->SetActive(false);
    }
    if (shown < 0 || !mount) return;
    // The reference points into the map, so the model made below is stored for later. Dressing in
    // skin 12, then 15, then 12 again makes two models and shows the first one again.
    engine::Ref<engine::Object>& extra = extras[shown];
    if (!extra) {
        extra = engine::Instantiate(skin->AdditionalAnimationGO, engine::Ref<engine::Object>(mount));
        // A zero offset and rotation place the model exactly on the mount.
        extra->SetLocalPosition({});
        extra->SetLocalRotation({});
        extra->SetLayerInTree(mount->layer());
    }
    extra->SetActive(true);
}

void SkinnedDisplay::Describe(engine::Type<SkinnedDisplay>& type) {
    type.Base<engine::Component>().Property("dressedSkin", &SkinnedDisplay::dressedSkin);
}

void SkinnedDisplay::Dress(int weaponId, int skinId) {
    // The weapon's own materials are saved once, before the first skin replaces them. Saving them
    // on a later call would record a skin's material as the weapon's own.
    if (!_ownTaken) {
        _ownTaken = true;
        for (const auto& renderer : object()->GetAllInChildren<engine::MeshRenderer>(engine::Search::All)) {
            bool tagged = false;
            // Climbs from the renderer to this object, inclusive, and stops at the first "Skin"
            // tag. Renderers with no tagged ancestor on the way are left out and keep their look.
            for (engine::Ref<engine::Object> at = renderer->object(); at && !tagged; at = at->parent()) {
                tagged = at->tag() == "Skin";
                if (tagged && !_mount) _mount = at.get();
                if (at.get() == object()) break;
            }
            if (tagged) _own.push_back({renderer, renderer->sharedMaterials()});
        }
    }
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    // Contains is tested first because the lines after it index the registry by skin id.
    const WSkinDescObj* skin = registry && registry->Contains(skinId) && registry->weaponId(skinId) == weaponId
                                   ? registry->all()[skinId].get()
                                   : nullptr;
    // A rejected skin is stored as -1, so dressedSkin reports what is shown, not what was asked
    // for.
    _skinId = skin ? skinId : -1;
    std::shared_ptr<engine::Material> material = skin ? ResourceManager::getWeaponSkin(skinId) : nullptr;
    std::vector<engine::Object*> parts;
    for (const auto& [renderer, own] : _own) {
        if (!renderer) continue;
        // The skin's material fills each slot, so a renderer with three materials gets it three
        // times. With no skin, or no material for it, the saved ones return.
        renderer->SetSharedMaterials(material ? std::vector(own.size(), material) : own);
        parts.push_back(renderer->object());
    }
    ShowSkinLook(parts, _mount, skin, _extras);
}

void TransfusionColor::Describe(engine::Type<TransfusionColor>& type) {
    type.Base<engine::Component>().Field("_randomColorStart", &TransfusionColor::_randomColorStart);
}

void TransfusionColor::BindRenderer(engine::Ref<engine::Renderer> renderer) {
    color = engine::kWhite;
    // A random start puts the first blend somewhere along its way; the wheel starts from 0.
    timeLerp = _randomColorStart ? engine::Rng().Range(0.f, 1.f) : 0;
    _renderer = renderer;
}

// Draws until the colour differs from the last target. This ends because the set holds five
// different colours.
void TransfusionColor::NewTarget() {
    engine::Color next = _newColor;
    while (next == _newColor) next = engine::Rng().Pick(_randomColors);
    _newColor = next;
}

// One channel moves a step; the wheel from white at step 3 runs cyan, green, yellow, red, magenta, blue.
void TransfusionColor::Step() {
    struct Move {
        float engine::Color::* channel;
        float from, to;
    };
    static const std::array<Move, 6> kMoves{Move{&engine::Color::r, 0, 1}, Move{&engine::Color::g, 1, 0},
                                            Move{&engine::Color::b, 0, 1}, Move{&engine::Color::r, 1, 0},
                                            Move{&engine::Color::g, 0, 1}, Move{&engine::Color::b, 1, 0}};
    // step indexes the six moves and must stay from 0 to 5; the wrap below takes 5 back to 0.
    const Move& move = kMoves[static_cast<std::size_t>(step)];
    color.*move.channel = engine::Lerp(move.from, move.to, timeLerp);
    // The end test follows the direction of the move: a rising channel is done at 1, a falling one
    // at 0.
    bool done = move.to > move.from ? color.*move.channel >= 1 : color.*move.channel <= 0;
    if (done) {
        step = (step + 1) % 6;
        timeLerp = 0;
    }
}

void TransfusionColor::Update() {
    if (!_renderer) return;
    if (_randomColorStart) {
        // The cap of timeLerp at 1 lets the blend land on its target, and the next frame picks a
        // new one.
        if (color == _newColor) {
            NewTarget();
            timeLerp = 0;
        }
        // Blends from the current colour, not from a fixed start, so the change speeds up. With
        // timeLerp at 0.1, 0.2 and 0.3, the remaining gap falls to 0.9, 0.72 and 0.504.
        color = engine::Lerp(color, _newColor, timeLerp);
    } else {
        Step();
    }
    // Adds the frame time, so one move of the wheel takes a second at any frame rate.
    timeLerp = std::min(1.f, timeLerp + engine::Time::delta());
    if (auto material = _renderer->material()) material->SetColor(kLayerColor, color);
}

void ShaderAccumulatorShowcase::Describe(engine::Type<ShaderAccumulatorShowcase>& type) {
    type.Base<engine::Component>();
}

void ShaderAccumulatorShowcase::BindRenderer(engine::Ref<engine::Renderer> renderer) { _weaponRenderer = renderer; }

void ShaderAccumulatorShowcase::Update() {
    if (!_weaponRenderer) return;
    // The absolute value doubles the rhythm of the sine: alpha is 0 at time 0, 1 at about 2.24 s
    // and 0 again at about 4.49 s. All models read the same clock and pulse together.
    _currentShaderValue = std::abs(std::sin(kPulse * engine::Time::now()));
    if (auto material = _weaponRenderer->material()) material->SetColor(kLayerColor, {1, 1, 1, _currentShaderValue});
}

void WeaponScript::AddShaderShowcaseComponent(engine::Object& currentSkin, engine::Ref<engine::Renderer> renderer,
                                              int mode) {
    RemoveSwitcher(currentSkin);
    if (static_cast<Mode>(mode) == Mode::AlphaAccumulator) {
        // Reuses a component that is already there, so dressing again just binds the renderer
        // anew.
        currentSkin.GetOrAdd<ShaderAccumulatorShowcase>()->BindRenderer(renderer);
        return;
    }
    AddShaderColorModeComponent(currentSkin, renderer, mode);
}

void WeaponScript::AddShaderColorModeComponent(engine::Object& currentSkin, engine::Ref<engine::Renderer> renderer,
                                               int mode) {
    RemoveSwitcher(currentSkin);
    // A running TransfusionColor is left alone, so a repeated call does not restart its colours.
    if (static_cast<Mode>(mode) == Mode::Transfusion && !currentSkin.Get<TransfusionColor>())
        currentSkin.Add<TransfusionColor>()->BindRenderer(renderer);
}

void WeaponScript::TryDestroyShaderColorModeComponent(engine::Object& currentSkin) {
    if (auto transfusion = currentSkin.Get<TransfusionColor>()) {
        engine::Destroy(engine::Ref<engine::Component>(transfusion));
        // Puts back the switcher that adding the effect removed, unless the model already has one.
        if (!currentSkin.Get<ChangeMaterial>()) currentSkin.Add<ChangeMaterial>();
        return;
    }
    if (auto pulse = currentSkin.Get<ShaderAccumulatorShowcase>())
        engine::Destroy(engine::Ref<engine::Component>(pulse));
}

}  // namespace velk
