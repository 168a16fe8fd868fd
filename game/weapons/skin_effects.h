#pragma once

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
class MeshRenderer;
class Object;
class Renderer;
}  // namespace engine

/// Skins that animate their colour: one cycles or blends the colour of its model's layer, another pulses its alpha.
/// While either is on a model it takes the place of the model's material-quality switcher.
namespace velk {

struct WSkinDescObj;

/// The look of a skin beyond its material, shared by the weapons in hands and the menus' previews: each renderer
/// under `parts` gets the colour effect of the skin's mode (taken off for a skin, or no skin, without one), and the
/// skin's extra model is shown under `mount`. Extra models are made once per skin, kept in `extras` by skin id, on
/// the mount's layer; those of other skins are hidden.
void ShowSkinLook(const std::vector<engine::Object*>& parts, engine::Object* mount, const WSkinDescObj* skin,
                  std::map<int, engine::Ref<engine::Object>>& extras);

/// A weapon's display model in the menus (the preview room's, the home stand's) dressed in a skin: the renderers under
/// its parts tagged "Skin" take the skin's material, or their own again for no skin, and the skin's look of
/// `ShowSkinLook`, its extra model mounted on the first tagged part.
class SkinnedDisplay : public engine::Component {
public:
    static void Describe(engine::Type<SkinnedDisplay>& type);

    /// A skin that belongs to another weapon shows the weapon's own look.
    void Dress(int weaponId, int skinId);
    int dressedSkin() const { return _skinId; }

private:
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::vector<std::shared_ptr<engine::Material>>>> _own;
    bool _ownTaken = false;
    engine::Object* _mount = nullptr;
    std::map<int, engine::Ref<engine::Object>> _extras;
    int _skinId = -1;
};

/// Gives its colour to a renderer's own material.
class IShaderColorChanger {
public:
    virtual ~IShaderColorChanger() = default;
    virtual void BindRenderer(engine::Ref<engine::Renderer> renderer) = 0;
};

/// Steps round the colour wheel one channel a second, or blends between random colours of a small set.
class TransfusionColor : public engine::Component, public IShaderColorChanger {
public:
    static void Describe(engine::Type<TransfusionColor>& type);

    void BindRenderer(engine::Ref<engine::Renderer> renderer) override;
    void Update() override;

    bool _randomColorStart = false;
    engine::Color color = engine::kWhite;
    int step = 3;
    float timeLerp = 0;

private:
    void Step();
    void NewTarget();

    engine::Ref<engine::Renderer> _renderer;
    std::array<engine::Color, 5> _randomColors{engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1},
                                               engine::Color{0, 0, 1, 1}, engine::Color{1, 1, 0, 1},
                                               engine::Color{1, 0, 1, 1}};
    engine::Color _newColor{1, 0, 0, 1};
};

/// Pulses the alpha of its model's layer.
class ShaderAccumulatorShowcase : public engine::Component, public IShaderColorChanger {
public:
    static void Describe(engine::Type<ShaderAccumulatorShowcase>& type);

    void BindRenderer(engine::Ref<engine::Renderer> renderer) override;
    void Update() override;

    float _currentShaderValue = 0;

private:
    engine::Ref<engine::Renderer> _weaponRenderer;
};

}  // namespace velk
