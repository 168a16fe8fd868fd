#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace velk {

/// Shakes the local player's camera when it starts, an explosion or a quake nearby: the nearer, the harder, and not
/// at all from `_distance` on.
class ShakeSource : public engine::Component {
public:
    static void Describe(engine::Type<ShakeSource>& type);

    void Start() override { ShakeCamera(duration, magnitude, noize); }
    /// Nothing while there is no local player.
    void ShakeCamera(float duration, float magnitude, float noize);
    /// The magnitude felt at a point: `magnitude` over the distance, the distance taken as at least 1. None from
    /// `_distance` on.
    std::optional<float> MagnitudeAt(engine::Vec3 point, float magnitude) const;

    float duration = 0.5f;  // seconds
    float magnitude = 0.35f;
    float noize = 0.025f;  // seconds between jolts
    float _distance = 20;
};

}  // namespace velk
