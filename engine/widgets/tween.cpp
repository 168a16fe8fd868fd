/*
 * Animates one property of an object: Update turns elapsed time into a place in the cycle, Eased
 * bends it, and the subclass's Apply writes the value. Each Begin reads the present state as the
 * start, sets up the object's tween of that kind and plays it.
 */
#include "engine/widgets/tween.h"

#include "engine/scene/time.h"

namespace engine {
namespace {

template <class T, class Value>
Ref<T> BeginTween(Object& object, float duration, Value from, Value to, Ease ease) {
    // A tween of this type already on the object is redirected rather than joined by a second one.
    // Its ignoreTimeScale and finished listeners carry over, as nothing here resets them.
    Ref<T> tween = object.GetOrAdd<T>();
    tween->from = from;
    tween->to = to;
    tween->duration = duration;
    tween->delay = 0;
    tween->ease = ease;
    tween->style = TweenStyle::Once;
    tween->Play();
    return tween;
}

}  // namespace

float Eased(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::EaseIn: return t * t * t;
        case Ease::EaseOut: return 1 - (1 - t) * (1 - t) * (1 - t);
        // The two halves meet at 0.5, where both give 0.5; at 0.75 the second gives 1 - 0.125 / 2
        // = 0.9375.
        case Ease::EaseInOut: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::Linear: break;
    }
    return t;
}

void Tween::Describe(Type<Tween>& type) {
    type.Field("duration", &Tween::duration)
        .Field("delay", &Tween::delay)
        .Field("ease", &Tween::ease)
        .Field("style", &Tween::style)
        .Field("ignoreTimeScale", &Tween::ignoreTimeScale)
        .Field("finished", &Tween::finished);
}

void Tween::Play() {
    elapsed = 0;
    progress_ = 0;
    SetEnabled(true);
    // With a delay the start value is not applied yet, so the object keeps its look until the
    // delay is over.
    if (delay <= 0) Apply(Eased(ease, 0));
}

void Tween::Finish() {
    elapsed = delay + duration;
    Update();
}

void Tween::Update() {
    elapsed += ignoreTimeScale ? Time::unscaledDelta() : Time::delta();
    float running = std::max(0.f, elapsed - delay);
    if (elapsed < delay) return;
    // A zero duration counts as one whole cycle, so a Once tween ends on its first update after
    // the delay.
    float cycles = duration > 0 ? running / duration : 1;
    bool done = style == TweenStyle::Once && cycles >= 1;
    // The fraction of exactly 1 cycle is 0, which would throw a finished tween back to its start;
    // hence the fixed 1.
    float t = done ? 1 : cycles - std::floor(cycles);
    // Odd cycles run backwards: 1.25 cycles give 0.25, turned into 0.75.
    if (style == TweenStyle::PingPong && static_cast<int>(cycles) % 2 == 1) t = 1 - t;
    progress_ = t;
    Apply(Eased(ease, t));
    if (done) {
        // Switched off before the signal, so a listener that calls Play again is not undone.
        SetEnabled(false);
        finished();
    }
}

void TweenPosition::Describe(Type<TweenPosition>& type) {
    type.Base<Tween>().Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
}
Ref<TweenPosition> TweenPosition::Begin(Object& object, float duration, Vec3 to, Ease ease) {
    return BeginTween<TweenPosition>(object, duration, object.localPosition(), to, ease);
}
void TweenPosition::Apply(float t) { object()->SetLocalPosition(from + (to - from) * t); }

void TweenScale::Describe(Type<TweenScale>& type) {
    type.Base<Tween>().Field("from", &TweenScale::from).Field("to", &TweenScale::to);
}
Ref<TweenScale> TweenScale::Begin(Object& object, float duration, Vec3 to, Ease ease) {
    // Play applies this start value at once, so interrupting a running scale causes no jump.
    return BeginTween<TweenScale>(object, duration, object.localScale(), to, ease);
}
void TweenScale::Apply(float t) { object()->SetLocalScale(from + (to - from) * t); }

void TweenColor::Describe(Type<TweenColor>& type) {
    type.Base<Tween>().Field("from", &TweenColor::from).Field("to", &TweenColor::to);
}
Ref<TweenColor> TweenColor::Begin(Object& object, float duration, Color to, Ease ease) {
    Ref<Widget> widget = object.Get<Widget>();
    // Without a widget both ends are the target colour, and Apply then writes nothing.
    return BeginTween<TweenColor>(object, duration, widget ? widget->color : to, to, ease);
}
void TweenColor::Apply(float t) {
    if (Ref<Widget> widget = object()->Get<Widget>()) widget->color = Lerp(from, to, t);
}

void TweenAlpha::Describe(Type<TweenAlpha>& type) {
    type.Base<Tween>().Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
}
Ref<TweenAlpha> TweenAlpha::Begin(Object& object, float duration, float to, Ease ease) {
    Ref<Widget> widget = object.Get<Widget>();
    return BeginTween<TweenAlpha>(object, duration, widget ? widget->alpha : to, to, ease);
}
void TweenAlpha::Apply(float t) {
    if (Ref<Widget> widget = object()->Get<Widget>()) widget->alpha = Lerp(from, to, t);
}

}  // namespace engine
