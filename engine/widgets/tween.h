#pragma once

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };
enum class TweenStyle { Once, Loop, PingPong };

/// 0..1 on a curve.
float Eased(Ease ease, float t);

/// Moves a value from `from` to `to` over `duration` seconds after `delay`, then switches itself off. Menus tween on
/// unscaled time, so a paused game still animates them.
class Tween : public Component {
public:
    static void Describe(Type<Tween>& type);

    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = true;
    Signal<> finished;

    /// From the beginning, switched on.
    void Play();
    /// Jumps to the end.
    void Finish();
    float progress() const { return progress_; }

    void Update() override;

protected:
    virtual void Apply(float t) = 0;

private:
    float elapsed = 0;
    float progress_ = 0;
};

/// The object's local position.
class TweenPosition : public Tween {
public:
    static void Describe(Type<TweenPosition>& type);
    /// Starts from where the object is now.
    static Ref<TweenPosition> Begin(Object& object, float duration, Vec3 to, Ease ease = Ease::EaseOut);

    Vec3 from{}, to{};

protected:
    void Apply(float t) override;
};

/// The object's local scale.
class TweenScale : public Tween {
public:
    static void Describe(Type<TweenScale>& type);
    static Ref<TweenScale> Begin(Object& object, float duration, Vec3 to, Ease ease = Ease::EaseInOut);

    Vec3 from{1}, to{1};

protected:
    void Apply(float t) override;
};

/// The colour of the widget on the object.
class TweenColor : public Tween {
public:
    static void Describe(Type<TweenColor>& type);
    static Ref<TweenColor> Begin(Object& object, float duration, Color to, Ease ease = Ease::EaseOut);

    Color from, to;

protected:
    void Apply(float t) override;
};

/// The alpha of the widget on the object, which its children inherit.
class TweenAlpha : public Tween {
public:
    static void Describe(Type<TweenAlpha>& type);
    static Ref<TweenAlpha> Begin(Object& object, float duration, float to, Ease ease = Ease::EaseOut);

    float from = 1, to = 1;

protected:
    void Apply(float t) override;
};

}  // namespace engine
