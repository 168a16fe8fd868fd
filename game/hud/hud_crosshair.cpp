#include "game/hud/hud_crosshair.h"

#include <cmath>

#include "engine/base/math.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"

namespace velk {

void HUDCrosshair::Describe(engine::Type<HUDCrosshair>& type) {
    type.Field("l", &HUDCrosshair::l)
        .Field("r", &HUDCrosshair::r)
        .Field("t", &HUDCrosshair::t)
        .Field("b", &HUDCrosshair::b)
        .Field("Point", &HUDCrosshair::Point)
        .Field("TargetPosition", &HUDCrosshair::TargetPosition)
        .Field("delta", &HUDCrosshair::delta)
        .Property("LinesActive", &HUDCrosshair::LinesActive)
        .Property("currentSpread", &HUDCrosshair::currentSpread);
}

void HUDCrosshair::Wake() {
    if (l) TargetSpread = _currentSpread = -l->object()->localPosition().x;
}

// A battle needs its crosshair, so enabling shows the lines and the point rather than leaving them to the settings
// preview; the stored crosshair style is the settings screen's to apply.
void HUDCrosshair::Enable() {
    SetLinesActive(true);
    if (Point) Point->object()->SetActive(true);
}

void HUDCrosshair::SetLinesActive(bool active) {
    _linesActive = active;
    for (const auto& line : {l, r, t, b}) {
        if (line) line->object()->SetActive(active);
    }
}

void HUDCrosshair::ResetSpread(float spread) {
    if (Velk::OH && !Velk::OH->DynamicCrosshair) return;
    TargetSpread = _currentSpread = spread;
    Step(engine::Time::delta());
}

void HUDCrosshair::Update() {
    if (_linesActive) Step(engine::Time::delta());
}

void HUDCrosshair::Step(float seconds) {
    float s = engine::Lerp(_currentSpread, TargetSpread, std::min(1.f, delta * seconds));
    if (s < TargetPosition || !std::isfinite(s)) s = TargetPosition;
    _currentSpread = s;
    if (l) l->object()->SetLocalPosition({-s, 0, 0});
    if (r) r->object()->SetLocalPosition({s, 0, 0});
    if (t) t->object()->SetLocalPosition({0, -s, 0});  // y runs down on the screen
    if (b) b->object()->SetLocalPosition({0, s, 0});
}

}  // namespace velk
