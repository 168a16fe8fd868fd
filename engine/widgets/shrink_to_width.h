#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Scales its widget, and all inside it, down to the width of its parent widget where the parent is narrower, so that
/// a panel laid out for a wide window still fits a 4:3 one whole; it never enlarges. It follows the parent's width at
/// each layout, one frame behind a resize.
class ShrinkToWidth : public Component {
public:
    static void Describe(Type<ShrinkToWidth>& type);

    /// The scale that fits `width` units into `available` units: below 1 only when they do not fit.
    static float FitScale(float width, float available);

    void LateUpdate() override;
};

}  // namespace engine
