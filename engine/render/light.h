#pragma once

#include "engine/scene/component.h"

namespace engine {

/// A sun that shines along its object's forward axis, or a point light that reaches `range` units. The lit shader
/// takes the scene's sun and the nearest point lights of each renderer.
class Light : public Component {
public:
    enum class Kind { Directional, Point };

    static void Describe(Type<Light>& type);

    Kind kind = Kind::Point;
    Color color = kWhite;
    float intensity = 1;
    float range = 10;

    void Enable() override;
    void Disable() override;
};

}  // namespace engine
