#pragma once

#include "engine/widgets/sprite.h"

/// The crosshair of four lines around the screen centre and a centre point. The lines' distance from the centre (the
/// spread) eases toward the target that the pawn sets from its weapon's accuracy and its movement.
namespace velk {

class HUDCrosshair : public engine::Component {
public:
    static void Describe(engine::Type<HUDCrosshair>& type);

    void Wake() override;
    void Enable() override;
    void Update() override;

    bool LinesActive() const { return _linesActive; }
    void SetLinesActive(bool active);
    /// Jumps to the spread at once; only with the dynamic crosshair option on.
    void ResetSpread(float spread);
    float currentSpread() const { return _currentSpread; }

    engine::Ref<engine::Sprite> l, r, t, b;
    engine::Ref<engine::Sprite> Point;  // optional
    float TargetSpread = 0;
    float TargetPosition = 8;  // least spread, units from the centre
    float delta = 8;           // easing rate per second

private:
    void Step(float seconds);

    float _currentSpread = 0;
    bool _linesActive = false;
};

}  // namespace velk
