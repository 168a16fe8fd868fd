#pragma once

#include <string>

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

class Sprite;

/// A click target that shows its state on a widget, its own by default: a colour for each state, a sprite for each
/// state that names one, and a scale for hover and press. `click` runs only for the left button and touches.
class Button : public Component, public PointerListener, public CurrentSender<Button> {
public:
    static void Describe(Type<Button>& type);

    enum class State { Normal, Hover, Pressed, Disabled };

    Ref<Widget> target;
    Color normal = kWhite;
    Color hover = kWhite;
    Color pressed{0.8f, 0.8f, 0.8f, 1};
    Color disabled{0.5f, 0.5f, 0.5f, 1};
    std::string hoverSprite, pressedSprite, disabledSprite;  // the sprite's own is the normal one
    Vec3 hoverScale{1}, pressedScale{1};
    float duration = 0.12f;  // seconds of the scale tween
    Signal<> click;

    /// The sprite of the normal state: at first the target's own.
    const std::string& normalSprite() const { return normalSprite_; }
    void SetNormalSprite(std::string sprite);
    bool isEnabled() const { return enabled_; }
    void SetIsEnabled(bool enabled);
    State state() const { return state_; }

    void Start() override;
    void OnHover(bool over) override;
    void OnPress(bool down) override;
    void OnClick() override;

private:
    void Show();

    bool enabled_ = true;
    bool over = false;
    bool down = false;
    bool started = false;
    State state_ = State::Normal;
    std::string normalSprite_;
    bool normalSpriteSet = false;
    Vec3 baseScale{1};
};

}  // namespace engine
