#pragma once

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

class Sprite;

/// A value from 0 to 1 set by pressing or dragging along the widget on its object. The foreground's fill shows it,
/// and the thumb, a child, moves along.
class Slider : public Component, public PointerListener, public CurrentSender<Slider> {
public:
    static void Describe(Type<Slider>& type);

    enum class Direction { Horizontal, Vertical };

    Direction direction = Direction::Horizontal;
    int steps = 0;  // 0: any value; otherwise that many values, 0 and 1 among them
    Ref<Sprite> foreground;
    Ref<Object> thumb;
    /// Runs only when the value changes.
    Signal<float> changed;

    float value() const { return value_; }
    void SetValue(float value);

    void Start() override;
    void OnPress(bool down) override;
    bool WantsDrag() const override { return true; }
    void OnDrag(Vec2 delta) override;

private:
    void SetFromPointer();
    void Show();

    float value_ = 1;
};

}  // namespace engine
