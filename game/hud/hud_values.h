#pragma once

#include <string>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/callback.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The small displays that the battle HUD, the mode panels and the mode rules write into: a gauge with its number, a
/// label of any value, minutes-and-seconds labels, the ammunition counter, countdowns and the shooting range's points.
/// Their setters redraw only on a change, so callers may write them every frame.
namespace velk {

/// A filled bar with its number; `format` is a locale-style pattern with {0} for the value, empty for the plain number.
class HUDBar : public engine::Component {
public:
    static void Describe(engine::Type<HUDBar>& type);

    float value() const { return _value; }
    void SetValue(float value);
    float maxvalue() const { return _maxvalue; }
    void SetMaxValue(float value);

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Sprite> bar;
    std::string format;
    bool showOneMinus = false;  // the label shows maximum - value

private:
    void Redraw();

    float _value = -1;
    float _maxvalue = 100;
};

/// A label that shows whatever it is given: a text or a number.
class HUDValue : public engine::Component {
public:
    static void Describe(engine::Type<HUDValue>& type);

    /// A null value is kept and leaves the label as it was.
    void SetValue(const engine::Value& value);
    const engine::Value& value() const { return _cachedValue; }

    engine::Ref<engine::Label> lable;
    engine::Ref<engine::Sprite> sprite;  // optional; some modes fill it

private:
    engine::Value _cachedValue;
    bool _hasValue = false;
};

/// Whole seconds as "mm:ss"; minutes grow past 99.
class HUDTimer : public engine::Component {
public:
    static void Describe(engine::Type<HUDTimer>& type);

    int timer() const { return _timer; }
    void SetTimer(int seconds);
    engine::Color color() const;
    void SetColor(engine::Color color);

    engine::Ref<engine::Label> label;

private:
    int _timer = 0;
    bool _drawn = false;
};

/// The rounds in the magazine, "/" and the reserve, and the sprite of the bullet type.
class HUDAmmo : public engine::Component {
public:
    static void Describe(engine::Type<HUDAmmo>& type);

    void Show(int clips, int bullets, int bulletsType);

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> labeltotal;  // optional
    engine::Ref<engine::Sprite> sprite;
    std::vector<std::string> names;  // sprite per bullet type
};

/// The game time since it was enabled, as "mm:ss".
class Timer : public engine::Component {
public:
    static void Describe(engine::Type<Timer>& type);

    void Enable() override;
    void Update() override;

    engine::Ref<engine::Label> label;
    int waittimer = 0;  // whole seconds of game time when enabled
};

/// A fill that runs out over `timer` seconds of physics steps and then calls back once.
class UITimer : public engine::Component {
public:
    using TimerCallback = engine::Callback<void()>;
    static void Describe(engine::Type<UITimer>& type);

    void Start() override;
    void PhysicsStep() override;
    void Initialize(TimerCallback cb) { callback = std::move(cb); }
    bool done() const { return _done; }

    engine::Ref<engine::Sprite> BackGroundFillSprite;
    float timer = 10;  // seconds left

private:
    TimerCallback callback;
    bool _done = false;
    float _startTime = 10;
};

/// Counts whole seconds down to 0 in its label.
class SecondsTimer : public engine::Component {
public:
    static void Describe(engine::Type<SecondsTimer>& type);

    void Update() override;

    int timersecond = 0;
    float secondgametime = 0;
    engine::Ref<engine::Label> label;
};

/// The own pawn's points in the shooting range.
class HUDPointShootingRange : public engine::Component {
public:
    static void Describe(engine::Type<HUDPointShootingRange>& type);

    void Start() override;
    void Update() override;

    engine::Ref<engine::Label> label;
    int point = 0;
};

/// The general number form with up to seven significant digits; an integral value has no decimals.
std::string GeneralNumber(float value);
/// "mm:ss" of whole seconds; minutes are not wrapped, a negative time shows 00:00.
std::string MinutesSeconds(int seconds);

}  // namespace velk
